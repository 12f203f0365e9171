// The stacking link on a scripted driver: every driver call off the GUI
// thread in the road's order, the waits a stop reaches, the records of a
// read (sizes, trigger sample, input flags), a failed read, and the one
// scope that a second page takes from the first.

#include "DsoLinkFixture.h"
#include "ScriptedStackDso.h"
#include "TestSuites.h"

#include "dso/core/CurrentStackDso.h"
#include "dso/core/DsoStackLink.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Keeps the changes a link reports, so that a test can ask what its page would have been told
// last. Attach comes before the stacking or the cancel under test, because a change reported
// earlier is not collected.
struct Reports
{
    QList<LaScopeLink::Change> changes;
    void Attach(DsoStackLink &link)
    {
        // The lambda holds this, so the changes land in this very object; a copy of a Reports
        // would receive none.
        link.SetChangeHandler([this](const LaScopeLink::Change &c) { changes << c; });
    }
    // Writes the last change as model/channels/records/report, for instance "SCRIPT 4000/4/1/1". A
    // dropped scope gives "/0/0/1" with an empty model, which stays distinct from "none", where
    // nothing was reported at all.
    QString Last() const
    {
        if (changes.isEmpty())
            return QStringLiteral("none");
        const LaScopeLink::Change &c = changes.last();
        return QStringLiteral("%1/%2/%3/%4").arg(c.model).arg(c.channels).arg(c.records).arg(c.report);
    }
};

} // namespace

// Each test installs a script first, then stacks on a link through StackOnLink, then compares the
// calls the scripted driver logged. Take returns the log and empties it, while Count leaves it as
// it is.
class TestDsoStackLink : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after every test and every data row, failed ones too. The current driver is
    // static state, so without the reset the next row would start with this row's scope.
    void cleanup()
    {
        CurrentStackDso::Set(nullptr);
        ScriptedStackDso::Uninstall();
    }

    void armingRunsOffTheGuiThreadInTheRoadsOrder_data()
    {
        QTest::addColumn<bool>("triggerInput");
        // armedAfter is the number of the RunState poll that answers armed: 3 gives three RunState
        // calls in the log, 1 gives one. With the trigger input neither Arm nor RunState may
        // appear.
        QTest::addColumn<int>("armedAfter");
        QTest::addColumn<QString>("calls");
        QTest::newRow("armed at the third poll") << false << 3 << "SampleRate ClearState Arm RunState RunState RunState";
        QTest::newRow("armed at once") << false << 1 << "SampleRate ClearState Arm RunState";
        QTest::newRow("trigger input arms nothing") << true << 1 << "SampleRate ClearState";
    }
    void armingRunsOffTheGuiThreadInTheRoadsOrder()
    {
        QFETCH(bool, triggerInput);
        QFETCH(int, armedAfter);
        QFETCH(QString, calls);
        DsoScript script;
        script.armedAfter = armedAfter;
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandTektronix));
        // Empties the log of what the stacking itself called, so that the comparison below sees
        // the arming alone.
        shared->Take();
        link.Arm(triggerInput, true);
        // Arm returns while its driver calls still run elsewhere; the log and the run state are
        // complete only once the link is idle.
        QVERIFY(link.WaitIdle(5000));
        QCOMPARE(shared->Take(), calls);
        // The armed bit must follow a real arming: in the trigger input row nothing was armed, so
        // it has to stay clear.
        QCOMPARE(bool(link.LastRunState() & StackDso::RunStateArmed), !triggerInput);
        QCOMPARE(shared->guiCalls.load(), 0);
    }

    void stopEndsTheWaitForAScopeThatNeverArms()
    {
        DsoScript script;
        // With -1 the scope never answers armed, so only the stop can end the polling.
        script.armedAfter = -1;
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandAgilent));
        link.Arm(false, true);
        // Leaves time for several polls. The count is checked as at least three, since the exact
        // number depends on the scheduling.
        QTest::qWait(350);
        QVERIFY(link.LastRunState() == 0);
        QVERIFY(shared->Count(QStringLiteral("RunState")) >= 3);
        // An arming that still runs is not started twice.
        link.Arm(false, false);
        // WaitIdle would accept up to 1000 ms, but the clock demands less than 500, so a stop that
        // is noticed late still fails the test.
        QElapsedTimer clock;
        clock.start();
        link.RequestStop();
        QVERIFY(link.WaitIdle(1000));
        QVERIFY(clock.elapsed() < 500);
        // Counted after the link is idle, so a second arming that was merely queued behind the
        // first would show here as 2.
        QCOMPARE(shared->Count(QStringLiteral("Arm")), 1);
    }

    void aScopeGoneAtArmingIsTold()
    {
        DsoScript script;
        script.armOk = false;
        // Takes effect only after the stacking, which still has to succeed below. The failed Arm
        // together with the lost connection is what makes the link report the scope as gone.
        script.connectedLater = false;
        ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandHameg));
        link.Arm(false, true);
        QVERIFY(link.WaitIdle(5000));
        QVERIFY(link.IsGone());
        QCOMPARE(link.LastRunState(), 0u);
    }

    void dataWaitAsksTwentyOneTimesThenGivesUp()
    {
        DsoScript script;
        script.readyAfter = -1;
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandLeCroy));
        link.Arm(false, true);
        QVERIFY(link.WaitIdle(5000));
        shared->Take();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(WaitLinkData(link), LaScopeLink::Data::NotReady);
        // Twenty-one questions have twenty pauses between them, so 1900 ms means pauses of about
        // 95 ms or more on average.
        QVERIFY(clock.elapsed() >= 1900);
        QCOMPARE(shared->Count(QStringLiteral("IsDataReady")), 21);
        QCOMPARE(shared->Count(QStringLiteral("ReadWaveforms")), 0);
        // The next tick waits again, 21 more.
        QCOMPARE(WaitLinkData(link), LaScopeLink::Data::NotReady);
        // Count does not empty the log, so the second round adds to the first: 21 + 21 = 42. A
        // wait that has given up therefore starts again with its full number of questions.
        QCOMPARE(shared->Count(QStringLiteral("IsDataReady")), 42);
    }

    void stopEndsTheDataWaitAndOneLastPollDecides()
    {
        DsoScript script;
        // Left alone, this wait would come to a ready scope after a few questions; NotReady at the
        // end shows that the stop cut it short.
        script.readyAfter = 4;
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandLeCroy));
        link.Arm(false, true);
        QVERIFY(link.WaitIdle(5000));
        shared->Take();
        // The first PollData starts the wait and answers Waiting at once, which leaves this thread
        // free to request the stop.
        QCOMPARE(link.PollData(), LaScopeLink::Data::Waiting);
        QTest::qWait(150);
        link.RequestStop();
        QCOMPARE(WaitLinkData(link, 1000), LaScopeLink::Data::NotReady);
        QVERIFY(shared->Count(QStringLiteral("IsDataReady")) <= 4);
        QCOMPARE(shared->Count(QStringLiteral("ReadWaveforms")), 0);
    }

    void readFillsOneRecordPerChannel_data()
    {
        // Flags follow from two columns: bandwidth 1 gives 1 and 0 gives 2, then coupling 1 adds 4
        // and 2 adds 8. So coupling 1 with bandwidth 1 is 5, and coupling 2 with bandwidth 0 is
        // 10.
        QTest::addColumn<int>("brand");
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("trigger");
        QTest::addColumn<int>("coupling");
        QTest::addColumn<int>("bandwidth");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("triggerSample");
        QTest::addColumn<int>("flags");
        // Brand 1 has two bytes a sample, so 1000 samples are 2000 bytes, and its trigger counts
        // from the start: 10 % of 1000 is sample 100.
        QTest::newRow("brand 1, 10 %") << 1 << 1000 << 10.0 << 1 << 1 << 2000 << 100 << 5;
        // Here the trigger counts from the centre and the fraction is dropped: -10.9 becomes -10
        // %, so 500 - 100 = 400. Keeping the fraction would give 391.
        QTest::newRow("brand 7, -10 %") << 7 << 1000 << -10.9 << 1 << 0 << 1000 << 400 << 6;
        QTest::newRow("brand 2, 0: centre") << 2 << 1000 << 0.0 << 0 << 1 << 1000 << 500 << 1;
        QTest::newRow("brand 1, 0: start") << 1 << 1000 << 0.0 << 0 << 0 << 2000 << 0 << 2;
        // 2000000 * 5000 is 10^10, beyond a 32-bit int, so the product needs 64 bits before the
        // division by 100. The result of 10^8 is then held at the record length.
        QTest::newRow("brand 1, far past the end: 64-bit, clamped") << 1 << 2000000 << 5000.0 << 2 << 0 << 4000000
                                                                   << 2000000 << 10;
        // 500 - 5000 would be sample -4500, which is held at 0.
        QTest::newRow("brand 6, far before the start: clamped") << 6 << 1000 << -500.0 << 0 << 0 << 1000 << 0 << 2;
        // Converting a NaN to an integer is undefined in C++, so it has to be caught first; as 0 %
        // it lands on the centre, 500.
        QTest::newRow("not a number: 0") << 3 << 1000 << qQNaN() << 0 << 0 << 1000 << 500 << 2;
    }
    void readFillsOneRecordPerChannel()
    {
        QFETCH(int, brand);
        QFETCH(int, length);
        QFETCH(double, trigger);
        QFETCH(int, coupling);
        QFETCH(int, bandwidth);
        DsoScript script;
        script.channels = 3;
        script.recordLength = length;
        script.triggerPosition = trigger;
        script.coupling = coupling;
        script.bandwidthLimit = bandwidth;
        // These values come back in other units: 2.5e-9 s as 2500 ps, a level scale of 39062.5 as
        // 39.0625 mV and an offset of 1500 as 1.5 mV.
        script.samplePeriod = 2.5e-9;
        script.levelScale = 39062.5;
        script.voltOffset = 1500;
        script.probeFactor = 10;
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, brand));
        link.Arm(false, true);
        QVERIFY(link.WaitIdle(5000));
        shared->Take();
        QCOMPARE(WaitLinkData(link), LaScopeLink::Data::Ready);
        // One ReadWaveforms serves all three channels, and length, trigger position and period are
        // asked after it.
        QCOMPARE(shared->Take(),
                 QStringLiteral("IsDataReady ReadWaveforms RecordLength TriggerPosition SamplePeriod"));
        QVector<LA_DSO_CHANNEL> records;
        QVector<QByteArray> samples;
        QVERIFY(link.TakeWaveforms(records, samples));
        QCOMPARE(records.size(), 3);
        for (const LA_DSO_CHANNEL &r : records) {
            // QTEST compares with the column of that name in the current row, which is why bytes,
            // triggerSample and flags are not fetched above.
            QTEST(r.SampleBytes, "bytes");
            QTEST(r.TriggerSample, "triggerSample");
            QTEST(int(r.InputFlags), "flags");
            QCOMPARE(r.SampleFormat, brand);
            QCOMPARE(r.SamplePeriodPs, qint64(2500));
            QCOMPARE(r.MilliVoltsPerLevel, 39.0625);
            QCOMPARE(r.OffsetMilliVolts, 1.5);
            QCOMPARE(r.ProbeFactor, 10);
            QCOMPARE(r.DisplayOffset, 0.0);
            QVERIFY(r.Samples);
        }
        QCOMPARE(samples[1].size(), records[1].SampleBytes);
        // A record points into its byte array and holds no samples of its own, so samples must
        // live as long as records is used.
        QVERIFY(records[1].Samples == samples[1].constData());
    }

    void failedReadLeavesTheUnreadChannelsEmpty()
    {
        DsoScript script;
        script.readOk = false;
        // Channels 0 and 1 are delivered before the read fails.
        script.readChannels = 2;
        ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandTektronix));
        link.Arm(false, true);
        // Ready says only that the wait and the read are over; whether the read succeeded is told
        // by TakeWaveforms.
        QCOMPARE(WaitLinkData(link), LaScopeLink::Data::Ready);
        QVector<LA_DSO_CHANNEL> records;
        QVector<QByteArray> samples;
        QVERIFY(!link.TakeWaveforms(records, samples));
        // A failed read still gives one record per channel, so an index keeps meaning the same
        // channel. The unread ones have zero bytes.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[1].SampleBytes, 1000);
        QCOMPARE(records[2].SampleBytes, 0);
        QCOMPARE(records[3].SampleBytes, 0);
        QVERIFY(!records[3].Samples);
    }

    void acceptingReportsTheModelAndCancelDropsTheDriver()
    {
        auto shared = ScriptedStackDso::Install();
        DsoStackLink link;
        Reports reports;
        reports.Attach(link);
        QVERIFY(StackOnLink(link, DsoBrandKeysight));
        QCOMPARE(reports.Last(), QStringLiteral("SCRIPT 4000/4/1/1"));
        QVERIFY(link.HasDriver() && link.IsEnabled());
        link.Reject();
        QCOMPARE(reports.Last(), QStringLiteral("/0/0/1"));
        QVERIFY(!link.HasDriver());
        // HasDriver is false at once, but the driver object may go a little later, so alive is
        // checked only when the link is idle.
        QVERIFY(link.WaitIdle(2000));
        QCOMPARE(shared->alive.load(), 0);
    }

    void aDriverDeletedWhileArmingStaysUntilItsCallEnds()
    {
        DsoScript script;
        script.armedAfter = -1;
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandTektronix));
        link.Arm(false, true);
        // Gives the arming time to start, so that the Accept below meets a driver call in
        // progress.
        QTest::qWait(150);
        DsoStackSettings emulation;
        link.Accept(emulation); // "Emulation" while the scope is being armed
        QVERIFY(!link.HasDriver());
        QVERIFY(link.WaitIdle(2000));
        QCOMPARE(shared->alive.load(), 0);
        // Without a driver there is nothing to wait for, so the answer must not be Waiting.
        QCOMPARE(link.PollData(), LaScopeLink::Data::NotReady);
    }

    void aSecondPageTakesTheOneScope()
    {
        auto shared = ScriptedStackDso::Install();
        DsoStackLink first;
        DsoStackLink second;
        Reports one;
        Reports two;
        one.Attach(first);
        two.Attach(second);
        QVERIFY(StackOnLink(first, DsoBrandRohdeSchwarz));
        QVERIFY(StackOnLink(second, DsoBrandHameg));
        // The first link may hear of its loss a little after the second one has stacked, hence the
        // retrying comparison.
        QTRY_COMPARE(one.Last(), QStringLiteral("/0/0/1"));
        QCOMPARE(two.Last(), QStringLiteral("SCRIPT 4000/4/1/1"));
        QVERIFY(!first.HasDriver());
        QVERIFY(second.HasDriver());
        QTRY_COMPARE(shared->alive.load(), 1);
        // The first page's next capture runs without a scope.
        first.Arm(false, true);
        QCOMPARE(first.PollData(), LaScopeLink::Data::NotReady);
        // A cancel on the first page leaves the second one's scope alone.
        first.Reject();
        // Reject may drop only the link's own driver; clearing the shared current one here would
        // take the scope from the other page.
        QVERIFY(second.HasDriver());
        QCOMPARE(shared->alive.load(), 1);
    }

    void aSecondTestOfTheSameBrandReusesTheDriver()
    {
        auto shared = ScriptedStackDso::Install();
        DsoStackLink link;
        QVERIFY(StackOnLink(link, DsoBrandLeCroy));
        shared->Take();
        DsoStackLink::TestResult result;
        QVERIFY(StackOnLink(link, DsoBrandLeCroy, &result));
        QVERIFY(result.reused);
        // IsConnected is the whole second test: the driver is neither created nor connected again,
        // and created stays at 1.
        QCOMPARE(shared->Take(), QStringLiteral("IsConnected"));
        QCOMPARE(shared->created.load(), 1);
    }

    void aTestIsRefusedWhatTheRoadCannotStack_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<int>("lastError");
        QTest::addColumn<bool>("connected");
        QTest::newRow("12 channels") << 12 << true << 0 << true;
        // The driver connects here without an error, so the refusal comes from the channel count
        // alone; 12 is the largest accepted.
        QTest::newRow("13 channels") << 13 << true << 0 << false;
        QTest::newRow("no scope") << 4 << false << 1 << false;
        QTest::newRow("no library") << 4 << false << 2 << false;
    }
    void aTestIsRefusedWhatTheRoadCannotStack()
    {
        QFETCH(int, channels);
        QFETCH(bool, connects);
        QFETCH(int, lastError);
        QFETCH(bool, connected);
        DsoScript script;
        script.channels = channels;
        script.connects = connects;
        script.lastError = lastError;
        script.reports << QStringLiteral("ErrorCode: 0x3FFF0015");
        auto shared = ScriptedStackDso::Install(script);
        DsoStackLink link;
        DsoStackLink::TestResult result;
        QCOMPARE(StackOnLink(link, DsoBrandTektronix, &result), connected);
        QCOMPARE(result.lastError, lastError);
        // The driver's reports must reach the caller in the accepted row as well as in the refused
        // ones.
        QVERIFY(result.reports.contains(QStringLiteral("ErrorCode: 0x3FFF0015")));
        QCOMPARE(bool(CurrentStackDso::Get()), connected);
        // A refused driver must be deleted, not just left out of CurrentStackDso. The deletion may
        // come after the test's result, so the count is retried.
        QTRY_COMPARE(shared->alive.load(), connected ? 1 : 0);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestDsoStackLink)
#include "TestDsoStackLink.moc"
