/*
 * Checks the order in which cStartupThread prepares, shows the instruments, asks for the build and
 * finishes. The device library is replaced by small functions, so a test can choose the counts and
 * names. One test calls process() directly on its own thread; the other runs it in a real thread
 * to see that it holds back its end until the window has started.
 */
#include "TestSuites.h"

#include "app/core/cStartupThread.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

class TestcStartupThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sequence_data();
    void sequence();
    void waitsUntilTheWindowHasStarted();
};

void TestcStartupThread::initTestCase()
{
    // The default must be checked before it is changed. The delay is static, so the 0 set next
    // holds for both tests and keeps them quick.
    QCOMPARE(cStartupThread::StartupDelay(), 3000);
    cStartupThread::SetStartupDelay(0);
}

void TestcStartupThread::sequence_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("no instrument") << 0 << 0 << QStringList();
    // Positions count from 0, but the text counts from 1: position 0 shows as Device#1 with M0 and
    // S0.
    QTest::newRow("two instruments") << 2 << 2 << QStringList{"Device#1 M0-S0", "Device#2 M1-S1"};
    // A record that could not be read leaves the count lower: the later
    // positions beyond the count show empty names.
    QTest::newRow("third record unread")
        << 3 << 1 << QStringList{"Device#1 M0-S0", "Device#2 M1-S1", "Device#3 -"};
    QTest::newRow("library error") << -1 << -1 << QStringList();
}

void TestcStartupThread::sequence()
{
    QFETCH(int, listed);
    QFETCH(int, count);
    QFETCH(QStringList, texts);

    cStartupThread::DeviceList devices;
    devices.query = [=] { return listed; };
    devices.count = [=] { return count; };
    devices.model = [](int i) { return QStringLiteral("M%1").arg(i); };
    devices.serial = [](int i) { return QStringLiteral("S%1").arg(i); };
    // The window counts as started from the outset, so process() returns without waiting for it.
    cStartupThread worker(devices, [] { return true; });
    QStringList order;
    worker.SetPreparation([&] { order << "prepare"; });
    // With no receiver object the lambdas run directly in the emitting thread, so the list is
    // complete when process() returns.
    connect(&worker, &cStartupThread::sig_ShowStartupText, [&](const QString &t) { order << t; });
    connect(&worker, &cStartupThread::sig_OnStartupBuild, [&] { order << "build"; });
    connect(&worker, &cStartupThread::finished, [&] { order << "finished"; });
    worker.process();
    QCOMPARE(order, QStringList("prepare") + texts + QStringList({"build", "finished"}));
}

void TestcStartupThread::waitsUntilTheWindowHasStarted()
{
    // Atomic because the worker's thread reads it while this one sets it.
    std::atomic<bool> started{false};
    cStartupThread::DeviceList devices;
    devices.query = [] { return 0; };
    devices.count = [] { return 0; };
    auto *worker = new cStartupThread(devices, [&] { return started.load(); });
    QThread thread;
    std::atomic<QThread *> preparedOn{nullptr};
    worker->SetPreparation([&] { preparedOn.store(QThread::currentThread()); });
    worker->moveToThread(&thread);
    QSignalSpy build(worker, &cStartupThread::sig_OnStartupBuild);
    QSignalSpy finished(worker, &cStartupThread::finished);
    connect(&thread, &QThread::started, worker, &cStartupThread::process);
    // Quit from the worker's thread: queued to this thread, the quit could
    // wait behind the wait below for ever.
    connect(worker, &cStartupThread::finished, &thread, &QThread::quit, Qt::DirectConnection);
    thread.start();
    QTRY_COMPARE(build.count(), 1);
    // Preparation comes before the build signal, so the thread is already recorded here.
    QCOMPARE(preparedOn.load(), &thread);
    // Gives a worker that ignores the flag time to finish too early and be caught.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    started.store(true);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(thread.wait(5000));
    // Deleting from this thread is allowed only once the worker's own thread has stopped.
    delete worker;
}

LUMIDEX_TEST_GUILESS_MAIN(TestcStartupThread)
#include "TestcStartupThread.moc"
