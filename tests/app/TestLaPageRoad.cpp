#include "DeviceBindingFixture.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "app/ui/vxnStartMenu.h"
#include "device/core/DeviceLib.h"
#include "device/ui/PADeviceDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/ui/WaveformArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The user's road under a real X server: the start page, Add Logic
// Analyzer (the demo model, as no instrument is listed), a capture with its
// "Demo Mode" notice, the waveform drawn, and the device dialog of the
// toolbar's connect button. Screenshots of each step land in build/<flavour>/screens.
class TestLaPageRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startPageToDrawnCapture();

private:
    QImage shoot(const QString &name);
    // Runs action on the next modal window once it is shown and drawn.
    void onNextModal(const std::function<void(QWidget *)> &action);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    QString m_screens;
};

void TestLaPageRoad::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    m_screens = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(m_screens));
    m_home.reset(new TestHome);
    QVERIFY(m_home->UseSettingsFolderAsWorkingDirectory());
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(m_standIn);
    QVERIFY(DeviceLib::Load());
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                  [](VXNMainWindow *w) { return new LaSubWindow(w); });
}

void TestLaPageRoad::cleanupTestCase()
{
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
    DeviceBindingFixture::Restore(m_standIn);
}

QImage TestLaPageRoad::shoot(const QString &name)
{
    return ShootScreen(m_screens + "/" + name + ".png");
}

void TestLaPageRoad::onNextModal(const std::function<void(QWidget *)> &action)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        QWidget *modal = QApplication::activeModalWidget();
        // Shown for a moment first, so that the screenshot has it drawn.
        if (modal && modal->isVisible() && ++*tries > 30) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*tries > 3000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

void TestLaPageRoad::startPageToDrawnCapture()
{
    VXNMainWindow window;
    window.fFirstStart = false;
    window.OnStartupBuild();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.move(0, 0);
    QTest::qWait(300);
    shoot("la-road-1-start-page");

    // Add Logic Analyzer on the start page.
    auto *add = window.StartMenu()->findChild<QToolButton *>(QStringLiteral("bnAddLA"));
    QVERIFY(add);
    add->click();
    QTRY_COMPARE(window.PageCount(), 1);
    auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    QVERIFY(page);
    QVERIFY(page->iVMIndex < 10);         // bound to the demo model
    QVERIFY(page->strDeviceSN.isEmpty()); // no listed instrument
    // Without a window manager the maximised window keeps its size.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 0, -100, -60));
    QTRY_VERIFY_WITH_TIMEOUT(page->pToolBar->isEnabled(), 3000);
    QCOMPARE(page->ConnectionLabel()->text(), QStringLiteral("Device not found"));
    QVERIFY(page->DeviceLabel()->text().startsWith(QStringLiteral("Demo mode-")));
    QTest::qWait(200);
    shoot("la-road-2-new-page");

    // Start: the demo notice first, then the capture runs.
    QString notice;
    onNextModal([this, &notice](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box)
            notice = box->windowTitle();
        shoot("la-road-3-demo-notice");
        if (box && !box->buttons().isEmpty())
            box->buttons().first()->click();
        else
            modal->close();
    });
    page->pToolBar->Form()->bnLaStart->click();
    QCOMPARE(notice, QStringLiteral("Demo Mode"));
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 60000);
    QVERIFY(!page->Area()->Store()->IsEmpty());
    QVERIFY(page->fDataChanged);
    QTest::qWait(500);
    const QImage drawn = shoot("la-road-4-waveform-drawn");

    // The waveform area shows more than its background: the traces.
    const QRect view =
        QRect(page->Area()->mapTo(&window, page->Area()->ViewRect.topLeft()), page->Area()->ViewRect.size())
            .translated(window.geometry().topLeft());
    QSet<QRgb> colours;
    for (int y = view.top(); y < view.bottom(); y += 3) {
        for (int x = view.left(); x < view.right(); x += 3) {
            if (drawn.rect().contains(x, y))
                colours.insert(drawn.pixel(x, y));
        }
    }
    QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));

    // The toolbar's connect button opens the device selection dialog.
    QString dialogClass;
    onNextModal([this, &dialogClass](QWidget *modal) {
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        shoot("la-road-5-device-dialog");
        modal->close();
    });
    page->pToolBar->Form()->bnConnectDevLa->click();
    QCOMPARE(dialogClass, QStringLiteral("PADeviceDlg"));
    page->SetDataChanged(false);
}

LUMIDEX_TEST_MAIN(TestLaPageRoad)
#include "TestLaPageRoad.moc"
