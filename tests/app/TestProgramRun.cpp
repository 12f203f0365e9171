#include "ScreenShot.h"
#include "TestSuites.h"

#include "app/core/SingleInstanceMessageReader.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The program itself under a real X server: the splash, then the main window
// with its start page; a second process in demo mode beside the first; the
// first instance answering another program's message. Screenshots land in
// the build folder's "screens".
class TestProgramRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void splashThenStartPage();
    void secondInstanceRunsInDemoMode();

private:
    QProcess *startProgram(const QStringList &arguments = {});
    QImage shoot(const QString &name);
    // Takes shots until one shows what `seen` looks for (at most 20 s).
    static int countColour(const QImage &image, const QColor &colour, int tolerance);

    QTemporaryDir m_home;
    QString m_screens;
    QList<QProcess *> m_programs;
};

void TestProgramRun::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY(m_home.isValid());
    m_screens = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(m_screens));
    // A working directory of its own, so the first start asks for none.
    const QString settings = m_home.path() + "/Documents/PCBased/LUMIDEX/";
    QVERIFY(QDir().mkpath(settings));
    QFile env(settings + "EnvSettings.vxr");
    QVERIFY(env.open(QIODevice::WriteOnly));
    env.write("[Working Directory]\r\n" + settings.toUtf8() + ";\r\n");
    QFile recent(settings + "SystemEnv.vxr");
    QVERIFY(recent.open(QIODevice::WriteOnly));
    recent.write("[Recent File Count]\r\n2;\r\n[Recent Files#1]\r\n" + m_home.path().toUtf8() +
                 "/captures/board-7/run2.VKW;\r\n[Recent Files#2]\r\n" + m_home.path().toUtf8() +
                 "/captures/run1.VKW;\r\n");
}

void TestProgramRun::cleanup()
{
    for (QProcess *program : qAsConst(m_programs)) {
        program->kill();
        program->waitForFinished();
        delete program;
    }
    m_programs.clear();
}

QProcess *TestProgramRun::startProgram(const QStringList &arguments)
{
    auto *program = new QProcess;
    m_programs << program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home.path());
    env.insert("XDG_CONFIG_HOME", m_home.path() + "/.config");
    env.insert("TMPDIR", m_home.path());
    env.remove("QT_QPA_PLATFORM");
    program->setProcessEnvironment(env);
    program->start(QCoreApplication::applicationDirPath() + "/LUMIDEX", arguments);
    program->waitForStarted();
    return program;
}

QImage TestProgramRun::shoot(const QString &name)
{
    return ShootScreen(m_screens + "/" + name + ".png");
}

int TestProgramRun::countColour(const QImage &image, const QColor &colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

void TestProgramRun::splashThenStartPage()
{
    QProcess *program = startProgram();
    // The start-up worker waits 3 s before the window is built: the splash
    // is up meanwhile. A loaded machine (or the sanitizer build) may take a
    // while to show it, so the screen is looked at until it appears.
    // The splash picture's deep blue title text and its teal frame:
    QVERIFY(ShootScreenUntil(m_screens + "/1-splash.png", [](const QImage &image) {
        return countColour(image, QColor(30, 80, 160), 20) > 200;
    }));
    QCOMPARE(program->state(), QProcess::Running);
    // The start page fills the window with its background colour.
    QVERIFY(ShootScreenUntil(m_screens + "/2-main-window-start-page.png", [](const QImage &image) {
        return countColour(image, QColor(201, 229, 229), 3) > 50000;
    }));
    QCOMPARE(program->state(), QProcess::Running);
}

void TestProgramRun::secondInstanceRunsInDemoMode()
{
    QProcess *first = startProgram();
    QTest::qWait(1000);
    QProcess *second = startProgram();
    second->setReadChannel(QProcess::StandardError);
    QElapsedTimer waited;
    waited.start();
    QByteArray log;
    while (!log.contains("demo mode") && waited.elapsed() < 15000) {
        second->waitForReadyRead(100);
        log += second->readAllStandardError();
    }
    QVERIFY2(log.contains("Another instance owns the instrument; this one runs in demo mode."),
             log.constData());
    QTest::qWait(5000);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(second->state(), QProcess::Running);
    shoot("3-two-instances");

    // Another program asks the first instance to open files.
    qputenv("TMPDIR", m_home.path().toLocal8Bit());
    QLocalSocket socket;
    socket.connectToServer("LUMIDEX");
    QVERIFY(socket.waitForConnected(5000));
    socket.write(SingleInstanceMessageReader::Compose({"/usr/bin/launcher", "/no/such/run.lnw"}));
    socket.flush();
    QByteArray answer;
    waited.restart();
    while (answer.size() < 2 && waited.elapsed() < 10000) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    QCOMPARE(answer, QByteArray("OK"));
    QTest::qWait(1500);
    shoot("4-message-answered");
    QCOMPARE(first->state(), QProcess::Running);
}

LUMIDEX_TEST_MAIN(TestProgramRun)
#include "TestProgramRun.moc"
