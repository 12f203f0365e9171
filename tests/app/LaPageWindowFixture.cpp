/*
 * Gives each test a home of its own and puts back the settings that outlive a test. init() makes
 * the folders, writes the settings naming the work folder and restores the device binding before
 * it loads the device library and registers the page creator. cleanup() takes back the creator and
 * the read buffer limit, which are set on the classes and not on a window.
 */
#include "LaPageWindowFixture.h"

#include "DeviceBindingFixture.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"

#include <QDir>
#include <QFile>
#include <QtTest>

void LaPageWindowFixture::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
}

void LaPageWindowFixture::init()
{
    // The old home is destroyed first; reset(new TestHome) alone would construct the second while
    // the first still exists.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    QDir().mkpath(m_home->path() + QStringLiteral("/work"));
    writeEnvSettings(m_home->settingsFolder(), m_home->path() + QStringLiteral("/work/"), false);
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(DeviceLib::Load());
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                  [](VXNMainWindow *w) { return new LaSubWindow(w); });
}

void LaPageWindowFixture::cleanup()
{
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
    KDN_LaCapture::SetReadBufferLimit(0);
}

void LaPageWindowFixture::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}

void LaPageWindowFixture::start(VXNMainWindow &window)
{
    window.fFirstStart = false;
    window.OnStartupBuild();
}

QByteArray LaPageWindowFixture::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool LaPageWindowFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void LaPageWindowFixture::writeEnvSettings(const QString &folder, const QString &work, bool loadLast)
{
    writeFile(folder + QStringLiteral("EnvSettings.vxr"),
              "[Working Directory]\r\n" + work.toUtf8() +
                  ";\r\n[Load Last Environment on Software Start]\r\n" + QByteArray(loadLast ? "1" : "0") +
                  ";\r\n");
    // writeFile() closes its QFile on return, so the bytes are written out before this reload.
    ReloadEnvSettings();
}
