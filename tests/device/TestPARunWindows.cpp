// The logger and monitor windows on their states: what they show each tick,
// how a run opens and closes them, and the stop they report.

#include "TestSuites.h"

#include "device/ui/cPALogger.h"
#include "device/ui/cPAMonitor.h"

#include "TestHome.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Needs no device and no page: the tests set the values an engine would set through State() and
// call UpdateUI() in place of a timer tick.
class TestPARunWindows : public QObject
{
    Q_OBJECT

private slots:
    void loggerFollowsItsRun();
    void loggerTick();
    void monitorFollowsItsRun();
    void monitorTick();

private:
    TestHome home;
};

namespace {
// findChild matches both type and name and gives null otherwise. Callers use the result directly,
// so the name must be that of an existing child of type T.
template <typename T> T *Find(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}
} // namespace

void TestPARunWindows::loggerFollowsItsRun()
{
    cPALogger window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Protocol Logger"));
    // The spies are connected before BeginRun(), or the run's first signal would be missed.
    QSignalSpy stops(&window, &cPALogger::sig_LoggerStop);
    QSignalSpy runs(&window, &cPALogger::sig_Run);
    window.State()->SetFilePrefix(QStringLiteral("TestBus.Fast"));
    // The engine's start of logging shows the window.
    window.State()->BeginRun();
    // Waiting runs the event loop, so the window may open directly or through a queued signal.
    QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }));
    QCOMPARE(runs.count(), 1);
    QCOMPARE(Find<QLabel>(&window, "m_lbProtocol")->text(), QStringLiteral("TestBus.Fast"));
    // No tick has filled the fields yet, so elapsed time and disk space still show their
    // placeholders.
    QCOMPARE(Find<QLabel>(&window, "m_lbElapsed")->text(), QStringLiteral("---"));
    QCOMPARE(Find<QLabel>(&window, "m_lbDisk")->text(), QStringLiteral("--"));
    // Stop: the button goes off, the window closes, the page hears once.
    QTest::mouseClick(Find<QPushButton>(&window, "m_btnStop"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QVERIFY(!Find<QPushButton>(&window, "m_btnStop")->isEnabled());
    QCOMPARE(stops.count(), 1);
    // The end of the run comes back to the window after the click. It must not be reported as a
    // second stop.
    window.On_Run(false);
    QCOMPARE(stops.count(), 1);
}

void TestPARunWindows::loggerTick()
{
    cPALogger window;
    PALoggerState *state = window.State();
    state->SetFolder(home.path());
    state->SetFilePrefix(QStringLiteral("TestBus"));
    state->BeginRun();
    // Swapping the last four characters for ".LOG" gives the name expected in the window, whatever
    // ending the file has while it is being written.
    const QString name = state->MakeLogFileName(false);
    QFile part(name);
    // Creates the file, still empty, so the first tick finds it under the name the state has just
    // made.
    QVERIFY(part.open(QIODevice::WriteOnly));
    window.UpdateUI();
    QCOMPARE(Find<QLineEdit>(&window, "m_edFileName")->text(), name.chopped(4) + QStringLiteral(".LOG"));
    QCOMPARE(Find<QLabel>(&window, "m_lbFileSize")->text(), QStringLiteral("---")); // nothing logged yet
    // 5 * 1048576 + 100 is 5,242,980 bytes. Divided by 1024 that is 5,120.1, shown as "5,120 K
    // Bytes" without the remainder.
    state->SetFileSize(5 * 1048576 + 100);
    window.UpdateUI();
    QCOMPARE(Find<QLabel>(&window, "m_lbFileSize")->text(), QStringLiteral("5,120 K Bytes"));
    QCOMPARE(Find<QLabel>(&window, "m_lbRate")->text(), QStringLiteral("---")); // within the first second
    QTest::qWait(1100);
    window.UpdateUI();
    // All 5,120 KB arrived since the start. Divided by the 1.1 seconds waited they would give
    // about 4,654, so the expected text shows that whole seconds are used: 5,120 / 1.
    QCOMPARE(Find<QLabel>(&window, "m_lbRate")->text(), QStringLiteral("5,120 KB/S"));
    QVERIFY2(Find<QLabel>(&window, "m_lbDisk")->text().contains(QLatin1String(" GB free of ")),
             qPrintable(Find<QLabel>(&window, "m_lbDisk")->text()));
    QVERIFY(Find<QLabel>(&window, "m_lbElapsed")->text().startsWith(QLatin1String("00:00:0")));
    QVERIFY(window.isVisible());
}

void TestPARunWindows::monitorFollowsItsRun()
{
    cPAMonitor window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Protocol Monitor"));
    QSignalSpy stops(&window, &cPAMonitor::sig_MonitorStop);
    PAMonitorState *state = window.State();
    state->SetProtocolName(QStringLiteral("TestBus"));
    state->BeginRun();
    QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }));
    QCOMPARE(Find<QLabel>(&window, "m_lbState")->text(), QStringLiteral("Preparing..."));
    QCOMPARE(Find<QLabel>(&window, "m_lbProtocol")->text(), QStringLiteral("TestBus"));
    // The engine's full memory reaches the page through the window.
    emit state->sig_MonitorStop();
    QCOMPARE(stops.count(), 1);
    // Stop closes the window and reports once.
    QTest::mouseClick(Find<QPushButton>(&window, "m_btnStop"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    // One stop was passed on from the state and one came from the button.
    QCOMPARE(stops.count(), 2);
    window.On_Run(false);
    QCOMPARE(stops.count(), 2);
}

void TestPARunWindows::monitorTick()
{
    cPAMonitor window;
    PAMonitorState *state = window.State();
    // With this action and a wait of 1 second, the run has to end one second after the trigger
    // without a click.
    state->SetTriggeredAction(PAMonitorState::WaitThenStop);
    state->SetWaitSeconds(1);
    state->BeginRun();
    QVERIFY(QTest::qWaitFor([&] { return window.isVisible(); }));
    state->SetMemoryFill(37);
    // The activity bar compares write pointers between ticks. The first tick sees the move to 300
    // and shows 100; the second finds 300 again and shows 0.
    state->SetWritePointer(300);
    state->SetState(PAMonitorState::PostTrigger);
    // Connected after the run has begun, so the start is not counted and the first entry is the
    // stop.
    QSignalSpy runs(state, &PAMonitorState::sig_Run);
    window.UpdateUI();
    QCOMPARE(Find<QLabel>(&window, "m_lbState")->text(), QStringLiteral("Post-Trigger..."));
    QCOMPARE(Find<QProgressBar>(&window, "m_pbMemory")->value(), 37);
    QCOMPARE(Find<QProgressBar>(&window, "m_pbActivity")->value(), 100);
    // One tick counts as half a second. Both UpdateUI() calls follow at once, so the wait is
    // measured in ticks and not by the clock.
    QCOMPARE(runs.count(), 0);
    window.UpdateUI();
    QCOMPARE(Find<QProgressBar>(&window, "m_pbActivity")->value(), 0);
    // Two ticks make the second after the trigger: the run is told to stop.
    QCOMPARE(runs.count(), 1);
    QCOMPARE(runs[0][0].toBool(), false);
    QVERIFY(QTest::qWaitFor([&] { return !window.isVisible(); }));
}

LUMIDEX_TEST_MAIN(TestPARunWindows)
#include "TestPARunWindows.moc"
