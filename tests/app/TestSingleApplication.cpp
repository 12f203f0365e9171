/*
 * Starts copies of this test program as child processes and checks what they decide when another
 * instance runs or a lock file is held. RunSuite picks the role: with --instance the process
 * becomes an application that reports on its standard output, otherwise it runs the tests.
 * nextLine reads those reports one by one, so the order of the printed lines matters. Parent and
 * children meet in one temporary folder, passed on through TMPDIR, and cleanup ends the children
 * before the next test or data row.
 */
#include "TestSuites.h"

#include "app/core/InstanceGuard.h"
#include "app/core/SingleInstanceMessageReader.h"
#include "app/core/SingleInstanceServer.h"
#include "app/ui/SingleApplication.h"
#include "device/core/DemoMode.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using Reader = SingleInstanceMessageReader;

namespace {

// Child mode "--instance": builds the application object as the program
// does, reports what it decided ("outcome <n> demo <0|1> listening <0|1>"),
// then every file a message asks for ("load <file>"), and ends when its
// standard input closes.
int runInstance(int argc, char **argv)
{
    // Set before the application object exists, because its constructor can already warn: the
    // parent expects the warning line ahead of the outcome line.
    SingleApplication::SetWarningHandler([](const QString &, const QString &text) {
        std::printf("warning %s\n", qPrintable(text));
        // Standard output is a pipe here and therefore block-buffered; unflushed, the line would
        // stay in this process while the parent waits for it.
        std::fflush(stdout);
    });
    SingleApplication app(argc, argv);
    std::printf("outcome %d demo %d listening %d key %s\n", int(app.Outcome()), IsDemoMode() ? 1 : 0,
                app.Server() && app.Server()->IsListening() ? 1 : 0, qPrintable(app.InstanceKey()));
    std::fflush(stdout);
    QObject::connect(&app, &SingleApplication::sig_LoadFile, [](const QString &file) {
        std::printf("load %s\n", qPrintable(file));
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            app.quit();
    });
    return app.exec();
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void secondInstanceRunsInDemoMode();
    void sdkProcessWarnsOnceAndSkipsTheServer();
    void messagesAreAnsweredOk_data();
    void messagesAreAnsweredOk();

private:
    QProcess *startInstance();
    static QByteArray nextLine(QProcess *process);

    QTemporaryDir m_tmp;
    // Owned here until cleanup deletes them, so a test that stops at a failed check still leaves
    // no child running.
    QList<QProcess *> m_children;
};

void TestSingleApplication::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // The markers and the socket lie in the temporary folder: a private one
    // for the children and for this process, which connects to them.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestSingleApplication::cleanup()
{
    for (QProcess *child : qAsConst(m_children)) {
        // End of input makes the child quit by itself; kill is for one that has not ended in 5
        // seconds. The second wait keeps the QProcess from being destroyed while its process still
        // runs.
        child->closeWriteChannel();
        if (!child->waitForFinished(5000))
            child->kill();
        child->waitForFinished();
        delete child;
    }
    m_children.clear();
}

QProcess *TestSingleApplication::startInstance()
{
    auto *child = new QProcess;
    m_children << child;
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), TestSuites::ChildArguments({"--instance"}));
    child->waitForStarted();
    return child;
}

QByteArray TestSingleApplication::nextLine(QProcess *process)
{
    QElapsedTimer waited;
    waited.start();
    // Output can arrive as part of a line, so this waits for a line end. After 30 seconds it
    // returns what has come, which fails the caller's comparison instead of blocking the run.
    while (!process->canReadLine() && waited.elapsed() < 30000)
        process->waitForReadyRead(100);
    return process->readLine().trimmed();
}

void TestSingleApplication::secondInstanceRunsInDemoMode()
{
    QProcess *first = startInstance();
    QCOMPARE(nextLine(first), QByteArray("outcome 0 demo 0 listening 1 key TestSingleApplication"));
    QProcess *second = startInstance();
    // No warning: a second instance just continues in demo mode.
    QCOMPARE(nextLine(second), QByteArray("outcome 1 demo 1 listening 0 key TestSingleApplication"));
    QTest::qWait(200);
    QCOMPARE(second->state(), QProcess::Running);

    // A first instance that dies leaves nothing that keeps the next start out.
    first->kill();
    // The process must be gone before the next start. The second one still runs, so the third
    // result also shows that an instance in demo mode does not occupy the place.
    first->waitForFinished();
    QProcess *third = startInstance();
    QCOMPARE(nextLine(third), QByteArray("outcome 0 demo 0 listening 1 key TestSingleApplication"));
}

void TestSingleApplication::sdkProcessWarnsOnceAndSkipsTheServer()
{
    platform::ExclusiveFileLock sdk;
    QVERIFY(sdk.tryLock(QDir::tempPath() + "/ZeltoLASDK_PROC"));
    QProcess *child = startInstance();
    QCOMPARE(nextLine(child), "warning " + SingleApplication::SdkWarningText().toUtf8());
    QCOMPARE(nextLine(child), QByteArray("outcome 2 demo 1 listening 0 key TestSingleApplication"));
    QLocalSocket socket;
    socket.connectToServer("TestSingleApplication");
    QVERIFY(!socket.waitForConnected(500));
}

void TestSingleApplication::messagesAreAnsweredOk_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("loaded");

    QTest::newRow("program and a file")
        << Reader::Compose({"/usr/bin/launcher", "/data/run.LNW"}) << QStringList{"/data/run.LNW"};
    QTest::newRow("two files and a stranger")
        << Reader::Compose({"x", "/a.lnw", "/b.txt", "/c.lnw"}) << QStringList{"/a.lnw", "/c.lnw"};
    QTest::newRow("one string") << Reader::Compose({"/data/run.lnw"}) << QStringList();
    QTest::newRow("wrong markers") << Reader::Compose({"x", "/data/run.lnw"}, 7, 8) << QStringList();
    // The length is given because the literal starts with a NUL, where the constructor would
    // otherwise stop.
    QTest::newRow("short") << QByteArray("\x00\x00\x00", 3) << QStringList();
}

void TestSingleApplication::messagesAreAnsweredOk()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, loaded);

    QProcess *instance = startInstance();
    // The outcome line is printed after the server has begun to listen, so the connection below
    // cannot come too early.
    QVERIFY(nextLine(instance).startsWith("outcome 0"));
    QLocalSocket socket;
    socket.connectToServer("TestSingleApplication");
    QVERIFY(socket.waitForConnected(5000));
    socket.write(message);
    socket.flush();
    // A message too short to finish is answered when its time is up.
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (answer.size() < 2 && waited.elapsed() < 15000) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    QCOMPARE(answer, QByteArray("OK"));
    QStringList got;
    // mid(5) strips the word and its space: "load /a.lnw" becomes "/a.lnw".
    for (int i = 0; i < loaded.size(); ++i)
        got << QString::fromUtf8(nextLine(instance)).mid(5);
    QCOMPARE(got, loaded);
    // Once the child has ended, its output is complete, and a load line beyond the expected ones
    // would show up in the rest.
    instance->closeWriteChannel();
    QVERIFY(instance->waitForFinished(10000));
    QVERIFY(!instance->readAll().contains("load"));
}

static int RunSuite(int argc, char **argv)
{
    // Comes before the QCoreApplication below, since a process may hold one application object and
    // the child builds its own.
    if (argc >= 2 && qstrcmp(argv[1], "--instance") == 0)
        return runInstance(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

LUMIDEX_TEST_ENTRY(TestSingleApplication, RunSuite)
#include "TestSingleApplication.moc"
