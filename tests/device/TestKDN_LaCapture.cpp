// The acquisition controller against the instrument stand-in, stepped by a
// fake clock: the call sequence of a capture, captures of every raw form
// against a plain reference, the device-lost ending and the configuration
// rules.

#include "DeviceBindingFixture.h"
#include "FakeCaptureTiming.h"
#include "FakeLaCapturePage.h"
#include "LaReference.h"
#include "StandInControl.h"
#include "StoreFileFaults.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/core/CaptureSettingsWriter.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr qint64 kMiB = 1048576;
const char kTraffic[] = "seed 7\n"
                        "counter CNT channels=0-7 every=64\n"
                        "clock CLK channel=8 period=1000 high=500\n"
                        "random N channels=9-15 hold=5000\n";

// Everything one controller needs, with a fake page in place of the dialogs and a fake clock that
// moves when a test calls Tick. A Rig starts without an instrument; tests of plain settings use it
// that way and never call Connect.
struct Rig
{
    explicit Rig(StandInControl &standIn, const QString &settings = QStringLiteral("[device]\nmodel = 320\n"))
    {
        DeviceBindingFixture::Restore(standIn);
        standIn.configure(settings);
        standIn.setTraffic(QLatin1String(kTraffic));
        DeviceLib::Load();
        capture = std::make_unique<KDN_LaCapture>(&page, &timing);
        capture->SetStores(&store, &summary);
    }
    bool Connect(int device = 0, int demoModel = 0)
    {
        // ConnectDevice writes the slot it got into the page. The controller learns of it through
        // setVMIndex, so a failed connection leaves the controller as it was.
        if (!DeviceLib::ConnectDevice(&page.slot, device, demoModel, DeviceLib::ProductLine()))
            return false;
        capture->setVMIndex(page.slot);
        return true;
    }
    void SetMemory(qint64 bytes, bool transitional = false)
    {
        // The page has to be filled in before onMemoryChanged, because the controller takes its
        // values from there. For the same reason tests set page.memoryChannels before they call
        // SetMemory.
        page.memoryBytes = bytes;
        page.memoryTransitional = transitional;
        capture->onMemoryChanged(&parent);
    }
    // Starts a capture and ticks until it ends (finished or lost); false
    // when it does not end within the ticks given.
    bool RunCapture(int maxTicks = 20)
    {
        // The spies exist before BeginCapture, so no ending can slip by. They cover two endings,
        // finished and device lost. A capture that ends with sig_CaptureUnread is not recognised
        // here and would run into the long wait below, so a test of that ending has to tick by
        // itself.
        QSignalSpy finished(capture.get(), &KDN_LaCapture::ClearRunning);
        QSignalSpy lost(capture.get(), &KDN_LaCapture::sig_CaptureDeviceLost);
        if (!capture->BeginCapture())
            return false;
        // The first loop ticks until the device is armed, the second until polling is over. They
        // are separate because IsRunning is false both before arming and after polling, so a
        // single loop on it would stop at once.
        for (int i = 0; i < maxTicks && capture->IsRunning() == false && timing.Tick(); ++i) {
        }
        for (int i = 0; i < maxTicks && capture->IsRunning(); ++i)
            timing.Tick();
        // After the last tick the conversion still works on its thread, and its end arrives
        // through the event loop, which wait() runs. The counts are looked at first because wait()
        // reports a new emission, not one that has already come.
        return finished.count() > 0 || lost.count() > 0 || finished.wait(180000) || lost.count() > 0;
    }

    FakeLaCapturePage page;
    FakeCaptureTiming timing;
    WaveformStore store;
    ActivitySummaryStore summary;
    QWidget parent;
    // Declared last and so destroyed first: the controller stops its thread while the page, the
    // clock and the stores it points to still exist.
    std::unique_ptr<KDN_LaCapture> capture;
};

// Computes what the capture should hold without any device: the generator renders the same traffic
// at the same rate, and the masks clear the channels that are not recorded, such as 0xFFFF for 16
// channels. The rows are allocated in one vector with an int size, so count must fit an int.
QVector<SampleRow> TrafficSamples(quint64 rate, quint64 first, quint64 count, quint64 lo, quint64 hi)
{
    TrafficDescription description;
    std::string error;
    TrafficDescription::Parse(kTraffic, &description, &error);
    TrafficGenerator generator;
    generator.Setup(description, rate, &error);
    QVector<SampleRow> rows(static_cast<int>(count));
    generator.Render(first, size_t(count), rows.data());
    for (SampleRow &row : rows) {
        row.lo &= lo;
        row.hi &= hi;
    }
    return rows;
}

// Cuts out the calls between two lines, both included: found at 3 and 7, they give 7 - 3 + 1 = 5
// lines. The end is searched from the start position on, so an earlier equal call does not close
// the range. If either line is missing, the result is empty and a comparison with the wanted calls
// fails.
QStringList Calls(const QStringList &log, const QString &from, const QString &to)
{
    const int begin = log.indexOf(from);
    const int end = log.indexOf(to, begin);
    return begin < 0 || end < 0 ? QStringList() : log.mid(begin, end - begin + 1);
}

} // namespace

class TestKDN_LaCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }
    // The limit is static and so shared by all controllers. Resetting it after every test function
    // and data row keeps a test that failed halfway, before its own reset, from starving the next
    // ones of memory.
    void cleanup() { KDN_LaCapture::SetReadBufferLimit(0); }

    void firstCaptureCallSequence();
    void readsInBufferChunks();
    void captureEveryRawForm_data();
    void captureEveryRawForm();
    void demoModelIsNotPolled();
    void unplugWhilePollingEndsDeviceLost();
    void unplugWhileReadingEndsDeviceLost();
    void pageTakesTheSlotOfAnUnpluggedCapture_data();
    void pageTakesTheSlotOfAnUnpluggedCapture();
    void captureWithoutReadBufferEndsUnread_data();
    void captureWithoutReadBufferEndsUnread();
    void completesWithoutTriggeredBit();
    void stopRequestReadsWhatWasCaptured();
    void destroyedDuringConversion();
    void leadInSkipOfAShortFirstRead();
    void triggerOffsetsOfLargeMemories();
    void channelMasksSent_data();
    void channelMasksSent();
    void triggerPositionOutsideRange();
    void thresholdGroupOutOfRangeIgnored();
    void sampleRateAndClockMode();
    void memoryRequirementAndMaxRate();
    void fitChannelCount_data();
    void fitChannelCount();
    void transitionalCountOfAPageWithoutInstrument();
    void glitchFilterDialog();
    void captureSettingsRoundTripThroughController();
    void softwareFilterOnePerPage();
    void filterChangedDuringARunRunsAgainAfterIt_data();
    void filterChangedDuringARunRunsAgainAfterIt();
    void quickEnvironment_data();
    void quickEnvironment();
    void finishingAStoreThatCannotBeMapped_data();
    void finishingAStoreThatCannotBeMapped();
    void triggerCallLogs_data();
    void triggerCallLogs();

private:
    TestHome home;
    StandInControl standIn;
};

void TestKDN_LaCapture::firstCaptureCallSequence()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    const QString s = QString::number(rig.page.slot);
    int logAtSleep = -1;
    // The fake pause calls this hook instead of waiting. The size of the log at that moment is the
    // index of the next call to be logged, which lets the checks below name the calls just before
    // and just after the pause. The log is cleared before the run, so the index fits the copy
    // taken afterwards.
    rig.timing.onSleep = [&](int) { logAtSleep = standIn.log().size(); };
    standIn.clearLog();
    QVERIFY(rig.RunCapture());

    const QStringList log = standIn.log();
    // Step 10 of a first capture: no block yet, so the no-trigger block is
    // built and sent before the device is programmed.
    const QStringList expected = {
        "paSetTrigIn(S, 0)",
        "paEnablePureLAMode(S, 0)",
        "paEnableLAMode(S, 0)",
        "paEnableExtPin(S, 0)",
        "paSetWatchDog(S, 0)",
        "paSelectProtocol(S, 1300)",
        "paSetWatchDog(S, 1)",
        "paGetInfo(S, 9, buf)",
        "paSetSampleRate(S, 200000000)",
        "paGetInfo(S, 19, buf)",
        "paGetInfo(S, 10, buf)",
        "paSetPassCnt(S, 0)",
        "paSendCmd(S, 1, [412 bytes], 412)",
        "paSetStateModeEx(S, 0, [36 bytes])",
        "laStop(S)",
        "paSetWatchDog(S, 0)",
        "paSelectProtocolEx(S, 1300, 200000000, 0)",
        "paSetWatchDog(S, 1)",
        "paSetWatchDog(S, 0)",
        "paSetSampleRate(S, 200000000)",
        "paGetInfo(S, 10, buf)",
        "paSetChWidth(S, 16)",
        "paEnablePureLAMode(S, 1)",
        "paEnableLAMode(S, 1)",
        "paSetSchmittEnable(S, 0)",
        "paSetLAThresholdEx(S, 1600, 0)",
        "paSetLAThresholdEx(S, 1600, 1)",
        "paSetLAThresholdEx(S, 1600, 2)",
        "paSetLAThresholdEx(S, 1600, 3)",
        "paSetLAThresholdEx(S, 1600, 4)",
        "paSetLAThresholdEx(S, 1600, 5)",
        "paSetLAThresholdEx(S, 1600, 6)",
        "paSetLAThresholdEx(S, 1600, 7)",
        "paSetTrigDelay(S, 0)",
        "paSetChannelDeskew(S, [128 bytes], 128)",
        "paSetPassCnt(S, 0)",
        "paSetChMaskLo(S, 65535)",
        "paSetChMaskHi(S, 0)",
        "paSetDDRParam(S, 0, 0)",
        "paSetDDRParam(S, 3, 0)",
        "paEnableExtPin(S, 0)",
        "paSetGlitchFilter(S, [16 bytes], 16, 0)",
        "paSetTrigOutBehavior(S, 0, 0)",
        "laSetTrigState(S, 0)",
        "laSetTrigPos(S, 2, 50)",
        "paSendCmd(S, 1, [412 bytes], 412)",
        "laRun(S)",
        "laReadFWInfo(S, buf, 1024)",
    };
    QStringList want;
    // The slot is known only at run time, so the table has S for it. Replacing it together with
    // the bracket leaves a capital S inside a function name, as in paSetSampleRate, alone.
    for (const QString &line : expected)
        want << QString(line).replace(QLatin1String("(S"), QStringLiteral("(") + s);
    // The range ends at the first laReadFWInfo after the start, the one made while arming, so the
    // polls that follow do not get into the comparison.
    const QStringList got = Calls(log, want.first(), want.last());
    QCOMPARE(got, want);

    // The pause: after the second block went out, before laRun.
    QCOMPARE(rig.timing.sleeps, QList<int>{200});
    QCOMPARE(log.at(logAtSleep - 1), QStringLiteral("paSendCmd(%1, 1, [412 bytes], 412)").arg(s));
    QCOMPARE(log.at(logAtSleep), QStringLiteral("laRun(%1)").arg(s));

    // Polled at 100 ms: the status steps pre-trigger, waiting, triggered,
    // complete; the tick after the complete one starts the conversion.
    QCOMPARE(rig.timing.DataTimer()->interval, 100);
    const int run = log.indexOf(QStringLiteral("laRun(%1)").arg(s));
    // QStringList::indexOf matches a regular expression against the whole string, hence the
    // trailing wildcard. The escaped bracket keeps laReadFWInfo from being taken for a read of the
    // data.
    const int firstRead = log.indexOf(QRegularExpression(QStringLiteral("laRead\\(.*")), run);
    QVERIFY2(firstRead > run, qPrintable(log.mid(run).join(QLatin1Char('\n'))));
    // Four status reads for the four steps: one in the arming tick, straight after laRun, and
    // three from the polling ticks. The tick that starts the conversion reads none.
    QCOMPARE(log.mid(run, firstRead - run).filter(QStringLiteral("laReadFWInfo")).size(), 4);
    // The memory of 2 MiB is smaller than the read buffer, so a single laRead fetches all of it.
    QCOMPARE(log.at(firstRead), QStringLiteral("laRead(%1, buf, 2097152)").arg(s));
    QVERIFY(log.contains(QStringLiteral("paStop(%1)").arg(s)));
    QCOMPARE(rig.capture->DeviceTrigBlock().size(), LaDeviceTrigBlock::kSize);
}

void TestKDN_LaCapture::readsInBufferChunks()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(42 * kMiB);
    QSignalSpy progress(rig.capture.get(), &KDN_LaCapture::UpdateCaptureProgress);
    standIn.clearLog();
    QVERIFY(rig.RunCapture());
    const QString s = QString::number(rig.page.slot);
    // The buffer holds 20 MiB, so 42 MiB are read as 20 + 20 + 2. The last request is cut to what
    // is left and does not ask for a full buffer again.
    QCOMPARE(standIn.log({QStringLiteral("laRead")}),
             QStringList({QStringLiteral("laRead(%1, buf, 20971520)").arg(s),
                          QStringLiteral("laRead(%1, buf, 20971520)").arg(s),
                          QStringLiteral("laRead(%1, buf, 2097152)").arg(s)}));
    // Transfer progress per chunk, then processing, then finished.
    QVector<int> states;
    // Argument 1 of the progress signal is the state; collecting it in the order of arrival lets
    // the order of the phases be checked.
    for (const QList<QVariant> &p : progress)
        states << p.at(1).toInt();
    QVERIFY(states.contains(LaStateTransfer));
    QCOMPARE(states.indexOf(LaStateProcessing) < states.indexOf(LaStateFinished), true);
    QCOMPARE(states.last(), int(LaStateFinished));
    // The last record marks the end of the capture and not a sample. 42 MiB at 16 channels are
    // 22020096 samples, numbered from 0, and 5000 ps each puts the end at 110100480000 ps, one
    // period after the last sample.
    QCOMPARE(rig.store.TimestampAt(rig.store.RecordCount() - 1), quint64(42 * kMiB * 8 / 16) * 5000);
    QVERIFY(rig.summary.EntryCount() > 0);
}

// Each row is a different layout of the raw data and so a different way through the conversion.
// The transitional row keeps 16 as its channel count, but the check of the count is left out for
// it because the device decides the width.
void TestKDN_LaCapture::captureEveryRawForm_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("transitional");
    QTest::newRow("packed 16") << 16 << false;
    QTest::newRow("packed 32") << 32 << false;
    QTest::newRow("64 channels") << 64 << false;
    QTest::newRow("128 channels") << 128 << false;
    QTest::newRow("transitional") << 16 << true;
}

void TestKDN_LaCapture::captureEveryRawForm()
{
    QFETCH(int, channels);
    QFETCH(bool, transitional);
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.page.memoryChannels = channels;
    rig.SetMemory(2 * kMiB, transitional);
    QSignalSpy trigger(rig.capture.get(), &KDN_LaCapture::UpdateTrigCursorPos);
    QVERIFY(rig.RunCapture());
    // Transitional storage runs at the device's transitional channel width.
    if (!transitional)
        QCOMPARE(rig.capture->ChannelCount(), channels);

    // Times are in picoseconds: at the 200 MHz a new controller starts with, one sample lasts
    // 5000.
    const quint64 period = 5000;
    const QVector<ReferenceRow> got = StoreRows(rig.store);
    if (transitional) {
        // 24 channel bits per word at the base rate; the stand-in renders
        // four samples per memory byte and idles to the end of the memory.
        const QVector<SampleRow> samples = TrafficSamples(200000000, 0, 2 * kMiB * 4, 0xFFFFFF, 0);
        // 2 MiB x 4 samples per byte are 8388608 samples. The mask 0xFFFFFF keeps the 24 channel
        // bits, and the rows are 4 bytes wide to match the 32 channels of the store.
        QVector<ReferenceRow> want = ReferenceRows(samples, 4, period);
        // The reference closes with an end row whose time is not fixed in advance for this form.
        // It is taken off, the rows before it must be equal, and the store's one extra row is
        // checked loosely: not earlier than the row before, with the same bytes as the last one in
        // the reference.
        want.removeLast();
        QCOMPARE(rig.store.ChannelCapacity(), quint16(32));
        QCOMPARE(got.mid(0, want.size()), want);
        QCOMPARE(got.size(), want.size() + 1);
        QVERIFY(got.last().time >= got.at(got.size() - 2).time);
        QCOMPARE(got.last().bytes, want.last().bytes);
        QCOMPARE(trigger.count(), 1);
        QCOMPARE(trigger.at(0).at(1).toBool(), true);
        return;
    }
    // A store row has at least 32 channels, so a 16-channel capture is compared in rows of 4 bytes
    // with the upper half zero.
    const int storeChannels = channels < 32 ? 32 : channels;
    // The memory is shared out among the channels: 2 MiB hold 1048576 samples of 16 channels, but
    // 131072 of 128.
    const quint64 count = quint64(2 * kMiB) * 8 / quint64(channels);
    // From 64 channels on the mask is written out, because shifting a 64-bit value by 64 is
    // undefined. 16 channels give 0xFFFF.
    const quint64 mask = channels >= 64 ? ~quint64(0) : (quint64(1) << channels) - 1;
    const QVector<SampleRow> samples =
        TrafficSamples(200000000, 0, count, mask, channels == 128 ? ~quint64(0) : 0);
    QCOMPARE(rig.store.ChannelCapacity(), quint16(storeChannels));
    QCOMPARE(got, ReferenceRows(samples, storeChannels / 8, period));
    // Offsets A (memory x position, plus fine offset A) and B from the status.
    const qint64 a = (128 / channels) * (((2 * 50 * kMiB) / 100) / 16) + 3;
    QCOMPARE(rig.capture->TriggerOffsetA(), a);
    QCOMPARE(rig.capture->TriggerOffsetB(), qint64(5));
    QCOMPARE(trigger.count(), 1);
    // The cursor time is both offsets in samples times the period: for 16 channels (524291 + 5) x
    // 5000 = 2621480000 ps. The flag in argument 1 says that the position is valid.
    QCOMPARE(trigger.at(0).at(0).toULongLong(), quint64(a + 5) * period);
    QCOMPARE(trigger.at(0).at(1).toBool(), true);
}

void TestKDN_LaCapture::demoModelIsNotPolled()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect(-303, 303));
    rig.page.modelInfo5 = 0;
    rig.SetMemory(2 * kMiB);
    standIn.clearLog();
    QVERIFY(rig.RunCapture());
    const QStringList log = standIn.log();
    const int run = log.indexOf(QRegularExpression(QStringLiteral("laRun.*")));
    QVERIFY(run >= 0);
    // The read right after laRun is the only status read.
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^laReadFWInfo"))).size(), 1);
    // The conversion still reads the whole memory.
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^laRead\\("))).size(), 1);
    QVERIFY(rig.store.RecordCount() > 2);
}

void TestKDN_LaCapture::unplugWhilePollingEndsDeviceLost()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    QSignalSpy progress(rig.capture.get(), &KDN_LaCapture::UpdateCaptureProgress);
    QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
    QSignalSpy lost(rig.capture.get(), &KDN_LaCapture::sig_CaptureDeviceLost);
    QSignalSpy reset(rig.capture.get(), &KDN_LaCapture::sig_ResetDevice);
    QVERIFY(rig.capture->BeginCapture());
    rig.timing.Tick();
    QVERIFY(rig.capture->IsRunning());
    // The capture is armed and polls by now. A single failed poll does not end it, so the loop
    // allows ten ticks, more than the five failures it takes.
    standIn.setAttached(0, false);
    for (int i = 0; i < 10 && rig.capture->IsRunning(); ++i)
        rig.timing.Tick();
    QVERIFY(!rig.capture->IsRunning());
    QCOMPARE(lost.count(), 1);
    // Here the controller is the first to notice the loss, so it asks the page for a reset. When
    // the page itself gives up the slot, it must not.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(finished.count(), 0);
    // Slot 10 means that no device is held; it is the same number the page passes to setVMIndex to
    // give up its slot.
    QCOMPARE(rig.capture->DeviceSlot(), 10);
    QCOMPARE(progress.last().at(1).toInt(), int(LaStateDeviceLost));
    for (const QList<QVariant> &p : progress)
        QVERIFY(p.at(1).toInt() != LaStateFinished);
    QVERIFY(!rig.timing.DataTimer()->active);
}

void TestKDN_LaCapture::unplugWhileReadingEndsDeviceLost()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
    QSignalSpy lost(rig.capture.get(), &KDN_LaCapture::sig_CaptureDeviceLost);
    QVERIFY(rig.capture->BeginCapture());
    // Until the tick that sees the data complete; the next one converts.
    for (int i = 0; i < 4; ++i)
        rig.timing.Tick();
    QVERIFY(rig.capture->IsRunning());
    standIn.setAttached(0, false);
    rig.timing.Tick();
    // Now the loss is met by the conversion thread and not by a poll. Its signal comes through the
    // event loop, so the test has to wait, while in the polling case the tick itself ends the
    // capture.
    QVERIFY(lost.wait(10000));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(rig.capture->DeviceSlot(), 10);
}

void TestKDN_LaCapture::pageTakesTheSlotOfAnUnpluggedCapture_data()
{
    // The phase of the capture when the page's connection tick sees the
    // unplug first (before five failed polls) and gives the slot up.
    QTest::addColumn<int>("phase");
    QTest::addColumn<bool>("lost");
    QTest::newRow("before arming") << 0 << true;
    QTest::newRow("polling") << 1 << true;
    QTest::newRow("reading") << 2 << true;
    // Everything was read before the unplug: the capture is complete.
    QTest::newRow("read whole") << 3 << false;
}

void TestKDN_LaCapture::pageTakesTheSlotOfAnUnpluggedCapture()
{
    QFETCH(int, phase);
    QFETCH(bool, lost);
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    QSignalSpy progress(rig.capture.get(), &KDN_LaCapture::UpdateCaptureProgress);
    QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
    QSignalSpy ended(rig.capture.get(), &KDN_LaCapture::sig_CaptureDeviceLost);
    QSignalSpy reset(rig.capture.get(), &KDN_LaCapture::sig_ResetDevice);
    QVERIFY(rig.capture->BeginCapture());
    // The number of ticks that leads to each phase: none leaves the device unarmed, 1 arms it, 4
    // reach complete data and 5 start the conversion.
    const int ticks[] = {0, 1, 4, 5};
    for (int i = 0; i < ticks[phase]; ++i)
        rig.timing.Tick();
    QCOMPARE(rig.capture->IsRunning(), phase == 1 || phase == 2);
    if (phase == 3) {
        // The conversion has read everything; its end is not handled yet.
        QElapsedTimer clock;
        clock.start();
        // Sleeping instead of waiting with QTRY is deliberate: no event is handled, so the thread
        // can end while its notice stays in the queue. That is the state this row needs, and
        // running the event loop here would finish the capture before the unplug.
        while (rig.capture->IsBusy() && clock.elapsed() < 10000)
            QThread::msleep(5);
        QVERIFY(!rig.capture->IsBusy());
    }
    standIn.setAttached(0, false);
    if (phase == 2)
        rig.timing.Tick(); // the conversion starts on a device that is gone
    // The page's tick: stop request, then the slot is given up.
    rig.capture->RequestStop();
    rig.capture->setVMIndex(10);
    // Runs whatever timer is still active until Tick reports nothing more to do; the capture has
    // to end without the page's help.
    for (int i = 0; i < 10 && rig.timing.Tick(); ++i) {
    }
    QTRY_VERIFY_WITH_TIMEOUT(!rig.capture->IsCaptureActive(), 10000);
    // Gives late events time to arrive, so that a second ending or a reset would show in the
    // counts below.
    QTest::qWait(50);
    QCOMPARE(ended.count(), lost ? 1 : 0);
    // Exactly one of the two endings may come. A capture whose data was read whole counts as
    // finished although the device is gone.
    QCOMPARE(finished.count(), lost ? 0 : 1);
    // The page gave the slot up itself: no reset is asked of it.
    QCOMPARE(reset.count(), 0);
    QVERIFY(!rig.capture->IsBusy());
    // A timer left running would go on polling a slot that the page may have given to another
    // device.
    QVERIFY(!rig.timing.DataTimer()->active && !rig.timing.ScopeTimer()->active);
    if (!lost)
        return;
    QCOMPARE(progress.last().at(1).toInt(), int(LaStateDeviceLost));
    for (const QList<QVariant> &p : progress)
        QVERIFY(p.at(1).toInt() != LaStateFinished);
}

void TestKDN_LaCapture::completesWithoutTriggeredBit()
{
    Rig rig(standIn, QStringLiteral("[device]\nmodel = 320\n[faults]\nno-triggered-bit = yes\n"));
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
    QVERIFY(rig.RunCapture());
    QCOMPARE(finished.count(), 1);
    QVERIFY(rig.store.RecordCount() > 2);
}

void TestKDN_LaCapture::stopRequestReadsWhatWasCaptured()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
    QVERIFY(rig.capture->BeginCapture());
    // The first tick arms, the second polls once. The status read by the stop request is therefore
    // the third.
    rig.timing.Tick();
    rig.timing.Tick();
    standIn.clearLog();
    rig.capture->RequestStop();
    const QString s = QString::number(rig.page.slot);
    // Arming sends trigger state 0 and the stop request sends 1. The log is cleared in between, so
    // this call comes from the stop.
    QVERIFY(standIn.log().contains(QStringLiteral("laSetTrigState(%1, 1)").arg(s)));
    for (int i = 0; i < 5 && rig.capture->IsRunning(); ++i)
        rig.timing.Tick();
    QVERIFY(finished.wait(10000));
    // The fill the stop read (the third status step, three quarters of the
    // memory) plus ten units of 16 bytes, in whole kilobytes.
    const QStringList reads = standIn.log({QStringLiteral("laRead")});
    QCOMPARE(reads.size(), 1);
    // Three quarters of 2 MiB are 1572864 bytes, and the ten units make it 1573024. Rounded down
    // to whole kilobytes this is 1572864 again, so the added units vanish in the rounding, but the
    // read is well below the full 2097152.
    QCOMPARE(reads.first(),
             QStringLiteral("laRead(%1, buf, %2)").arg(s).arg((3 * kMiB / 2 + 160) / 1024 * 1024));
}

void TestKDN_LaCapture::destroyedDuringConversion()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    // 400 MiB take twenty reads of 20 MiB, which keeps the conversion at work when the sixth tick,
    // one after its start, has passed. With a small memory the thread could be done before the
    // controller is destroyed.
    rig.SetMemory(400 * kMiB);
    QVERIFY(rig.capture->BeginCapture());
    for (int i = 0; i < 6; ++i)
        rig.timing.Tick();
    QVERIFY(rig.capture->IsBusy());
    // The destructor stops the thread and waits for it; the store outlives
    // the controller here, as it does on the page.
    rig.capture.reset();
    // Getting here is the actual check: the destructor neither hung nor left a thread writing to
    // the store.
    QVERIFY(true);
}

void TestKDN_LaCapture::leadInSkipOfAShortFirstRead()
{
    Rig rig(standIn, QStringLiteral("[device]\nmodel = 320\nusb = 2\n"));
    QVERIFY(rig.Connect());
    rig.page.modelInfo5 = 2;
    rig.SetMemory(2 * kMiB);
    QVERIFY(rig.capture->BeginCapture());
    rig.timing.Tick();
    // A first chunk shorter than the 512 lead-in bytes of this connection:
    // all of it is skipped, nothing is delivered and nothing goes negative.
    quint8 buffer[256];
    // The length goes in as the bytes wanted and comes back as the bytes delivered. It is
    // unsigned, so taking 512 from 256 would not give a negative number but 18446744073709551360,
    // and a caller would read far past the buffer.
    quint64 length = sizeof(buffer);
    rig.capture->ReadDeviceData(buffer, length);
    QCOMPARE(length, quint64(0));
}

void TestKDN_LaCapture::triggerOffsetsOfLargeMemories()
{
    Rig rig(standIn, QStringLiteral("[device]\nmodel = 321\n"));
    QVERIFY(rig.Connect());
    rig.page.memoryChannels = 8;
    rig.SetMemory(4000 * kMiB);
    // 99 is the highest position that is sent to the device, so with this memory the offset gets
    // as large as it can.
    rig.capture->TriggerRecord().TrigPosition = 99;
    QVERIFY(rig.capture->BeginCapture());
    for (int i = 0; i < 5; ++i)
        rig.timing.Tick();
    // 16 x ((4000 MiB x 99 / 100) / 16) + 3 passes 2^31.
    const qint64 a = 16 * (((4000 * 99 * kMiB) / 100) / 16) + 3;
    // Checks the numbers of the test itself. 4000 MiB x 99 / 100 are 4152360960 bytes, and at 8
    // channels each byte is one sample, so A is 4152360963. That is beyond 2147483647, so a signed
    // 32-bit step in the calculation would show as a wrong value.
    QVERIFY(a > std::numeric_limits<qint32>::max());
    QCOMPARE(rig.capture->TriggerOffsetA(), a);
}

void TestKDN_LaCapture::channelMasksSent_data()
{
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<bool>("podB");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("schmitt");
    QTest::addColumn<quint64>("maskLow");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    // Channels 4 to 7 of the mask 0xF0 come out as bits 32 to 35: with pod-B mapping at this rate
    // the mask moves up by 28 bits. The upper word stays 0 here and in the other rows, as none has
    // more than 64 channels.
    QTest::newRow("pod-B at 2 GHz") << qint64(2000000000) << true << 0 << 16 << false << quint64(0xF0)
                                    << quint64(0x0000000F00000000ull) << quint64(0);
    // 64 channels are asked for with a full mask, but the Schmitt input leaves channels 0 to 15,
    // so 0xFFFF is sent.
    QTest::newRow("Schmitt keeps 0-15")
        << qint64(200000000) << false << 0 << 64 << true << ~quint64(0) << quint64(0xFFFF) << quint64(0);
    // Trigger type 8 takes the top four channels out of the mask: bits 60 to 63 are cleared and 60
    // remain.
    QTest::newRow("protocol trigger") << qint64(200000000) << false << 8 << 64 << false << ~quint64(0)
                                      << quint64(0x0FFFFFFFFFFFFFFFull) << quint64(0);
    QTest::newRow("64 channels") << qint64(200000000) << false << 0 << 64 << false << ~quint64(0)
                                 << ~quint64(0) << quint64(0);
}

void TestKDN_LaCapture::channelMasksSent()
{
    QFETCH(qint64, rate);
    QFETCH(bool, podB);
    QFETCH(int, type);
    QFETCH(int, channels);
    QFETCH(bool, schmitt);
    QFETCH(quint64, maskLow);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.page.memoryChannels = channels;
    rig.SetMemory(2 * kMiB);
    if (podB) {
        // Pod-B mapping is a stored setting: load it from a section.
        LaCaptureSettings settings = rig.capture->Settings();
        settings.podBMapping = true;
        QByteArray bytes;
        {
            vXDataStream out(&bytes, QIODevice::WriteOnly);
            QVERIFY(CaptureSettingsWriter().Write(out, settings, true));
        }
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        QVERIFY(rig.capture->ReadCaptureSettings(in, nullptr));
    }
    // These calls follow the loading of the section, so that its stored values cannot replace
    // them.
    rig.capture->setSampleRate(rate);
    rig.capture->setChannelMode(channels);
    rig.capture->TriggerRecord().TrigType = type;
    rig.capture->onUpdateSchmitt(schmitt);
    rig.capture->setChannelMask(maskLow);
    standIn.clearLog();
    QVERIFY(rig.capture->BeginCapture());
    // The masks are sent while the device is being armed, so one tick is enough and the capture
    // need not end.
    rig.timing.Tick();
    const QString s = QString::number(rig.page.slot);
    // The log has the masks in decimal: 0xFFFF appears as 65535 and 0x0000000F00000000 as
    // 64424509440.
    QVERIFY(standIn.log().contains(QStringLiteral("paSetChMaskLo(%1, %2)").arg(s).arg(low)));
    QVERIFY(standIn.log().contains(QStringLiteral("paSetChMaskHi(%1, %2)").arg(s).arg(high)));
}

void TestKDN_LaCapture::triggerPositionOutsideRange()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.SetMemory(2 * kMiB);
    // Valid positions run from 1 to 99. A value of 100 is brought down to 99 for the device, but
    // no trigger offset is worked out from it: A is -1, and the cursor goes to 0 with its flag
    // false.
    rig.capture->TriggerRecord().TrigPosition = 100;
    QSignalSpy trigger(rig.capture.get(), &KDN_LaCapture::UpdateTrigCursorPos);
    standIn.clearLog();
    QVERIFY(rig.RunCapture());
    const QString s = QString::number(rig.page.slot);
    QVERIFY(standIn.log().contains(QStringLiteral("laSetTrigPos(%1, 2, 99)").arg(s)));
    QCOMPARE(rig.capture->TriggerOffsetA(), qint64(-1));
    QCOMPARE(trigger.count(), 1);
    QCOMPARE(trigger.at(0).at(0).toULongLong(), quint64(0));
    QCOMPARE(trigger.at(0).at(1).toBool(), false);
}

void TestKDN_LaCapture::thresholdGroupOutOfRangeIgnored()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    standIn.clearLog();
    // The thresholds are a table of 16, so groups outside 0 to 15 must be dropped before they are
    // used as an index. Neither the device nor the table may see them.
    for (int group : {-1, 16, 1000, -7})
        rig.capture->setThreshold(900, group);
    // Group 15 is the last valid one. The log must hold this single call, which shows that the
    // four before it sent nothing.
    rig.capture->setThreshold(1200, 15);
    QCOMPARE(standIn.log({QStringLiteral("paSetLAThresholdEx")}),
             QStringList{QStringLiteral("paSetLAThresholdEx(%1, 1200, 15)").arg(rig.page.slot)});
    for (int g = 0; g < 15; ++g)
        QCOMPARE(rig.capture->Settings().thresholds[size_t(g)], 1600);
    QCOMPARE(rig.capture->Settings().thresholds[15], 1200);
}

void TestKDN_LaCapture::sampleRateAndClockMode()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    QSignalSpy podB(rig.capture.get(), &KDN_LaCapture::sig_UpdatePodBMapping);
    QSignalSpy memory(rig.capture.get(), &KDN_LaCapture::sig_UpdateMemory);
    // A state clock and a rate above 250 MHz do not go together, and the later call wins. Choosing
    // 500 MHz puts the clock mode back to 0; choosing mode 3 at 500 MHz lowers the rate to 250
    // MHz.
    rig.capture->setClockMode(3);
    rig.capture->setSampleRate(500000000);
    QCOMPARE(rig.capture->ClockMode(), 0);
    rig.capture->setClockMode(3);
    QCOMPARE(rig.capture->SampleRate(), quint64(250000000));
    QCOMPARE(podB.last().at(0).toBool(), false);

    rig.SetMemory(2000 * kMiB);
    // Setting the memory has already sent this signal. Clearing the spy makes the value checked
    // below come from the change of the clock mode.
    memory.clear();
    rig.capture->setClockMode(1);
    // Clock mode 1 halves the memory, from 2000 MiB to 1000, and the page hears of it in whole
    // megabytes.
    QCOMPARE(rig.capture->MemorySize(), qint64(1000 * kMiB));
    QCOMPARE(memory.last().at(0).toInt(), 1000);
    QCOMPARE(rig.capture->Settings().stateClock.Qualified, quint8(1));
    // In the mask of this mode bit 0 is cleared and the other 63 are set.
    QCOMPARE(rig.capture->Settings().stateClock.Mask(1), ~quint64(1));

    rig.capture->setClockMode(0);
    // The memory has to be set again, because going back to clock mode 0 cannot be relied on to
    // undo the halving.
    rig.SetMemory(2000 * kMiB);
    rig.page.acceptState = true;
    // With raw saving chosen in the accepted dialog the memory is not halved: mode 6 keeps the
    // 2000 MiB.
    rig.page.stateSaveRaw = true;
    rig.capture->setClockMode(6);
    QCOMPARE(rig.capture->MemorySize(), qint64(2000 * kMiB));
}

void TestKDN_LaCapture::memoryRequirementAndMaxRate()
{
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    rig.page.memoryChannels = 32;
    rig.SetMemory(250 * kMiB);
    QCOMPARE(rig.capture->RequiredMemoryMB(), 75);
    QCOMPARE(rig.capture->ChannelWidth(), 32);
    // Item 19 of this model is 264.
    QCOMPARE(rig.capture->MaxSampleRate(16, false), quint64(2000000000));
    QCOMPARE(rig.capture->MaxSampleRate(40, false), quint64(1000000000));
    QCOMPARE(rig.capture->MaxSampleRate(200, false), quint64(200000000));
}

void TestKDN_LaCapture::fitChannelCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("fitted");
    // A count between two widths goes up to the next one, 40 to 64. One beyond the model's largest
    // width takes the largest, so 100 becomes 64. A width that exists is kept.
    QTest::newRow("40 -> 64") << 40 << 64;
    QTest::newRow("100 -> last") << 100 << 64;
    QTest::newRow("16 stays") << 16 << 16;
}

void TestKDN_LaCapture::fitChannelCount()
{
    QFETCH(int, count);
    QFETCH(int, fitted);
    // Model 303: 64 channels; at 500 MHz the limits are (64, 2).
    Rig rig(standIn, QStringLiteral("[device]\nmodel = 303\n"));
    QVERIFY(rig.Connect());
    rig.page.memoryChannels = count;
    rig.SetMemory(2 * kMiB);
    // The count is on the page before the rate changes; raising the rate to 500 MHz is what makes
    // the controller fit it to the limits of that rate.
    rig.capture->setSampleRate(500000000);
    QCOMPARE(rig.capture->ChannelCount(), fitted);
}

void TestKDN_LaCapture::transitionalCountOfAPageWithoutInstrument()
{
    // A page converted from a protocol capture opens with transitional
    // storage and 128 channels before any instrument was asked for item 19.
    Rig rig(standIn);
    // This is what the width formula gives when item 19 is 0: -8 / 4 = -2. Such a width must not
    // replace the 128 channels the page opened with, and the check below fails if it does.
    rig.page.forcedTransitionalWidth = (0 - 8) / 4;
    rig.capture->TriggerRecord().Flags |= TrigRecord::kTransitional;
    rig.capture->setChannelMode(128);
    rig.capture->setSampleRate(1000000000);
    QCOMPARE(rig.capture->ChannelCount(), 128);

    // Connected, the count is the instrument's width ((264 - 8) / 4), and
    // the capture records all of it.
    rig.page.forcedTransitionalWidth.reset();
    // Connecting changes the count from 128 to 64 and so the memory the capture needs, which the
    // page has to be told; the spy must exist before Connect.
    QSignalSpy memory(rig.capture.get(), &KDN_LaCapture::sig_UpdateMemory);
    QVERIFY(rig.Connect());
    QCOMPARE(rig.capture->ChannelCount(), 64);
    QVERIFY(memory.count() > 0);
    standIn.clearLog();
    QVERIFY(rig.capture->BeginCapture());
    rig.timing.Tick();
    QVERIFY(standIn.log().contains(
        QStringLiteral("paSetChMaskLo(%1, %2)").arg(rig.page.slot).arg(~quint64(0))));
}

void TestKDN_LaCapture::glitchFilterDialog()
{
    Rig rig(standIn);
    rig.capture->setSampleRate(250000000);
    QSignalSpy text(rig.capture.get(), &KDN_LaCapture::sig_UpdateGlitchFilter);
    rig.page.acceptGlitch = true;
    // The page's glitch member plays the dialog: its content is what the user would have entered,
    // and acceptGlitch tells whether the dialog was confirmed. At 250 MHz a sample lasts 4 ns, so
    // a width of 3 is shown as 12 ns.
    rig.page.glitch.Width = 3;
    rig.page.glitch.SetChannel(5, true);
    rig.capture->onGlitchFilterChanged(&rig.parent);
    QCOMPARE(rig.page.shownGlitchRate, quint64(250000000));
    QCOMPARE(text.last().at(0).toString(), QStringLiteral("12 ns"));
    QCOMPARE(text.last().at(1).toBool(), false);
    // A cancelled dialog must change nothing, although the page offers a new width of 5: the
    // stored width stays 3.
    rig.page.acceptGlitch = false;
    rig.page.glitch.Width = 5;
    rig.capture->onGlitchFilterChanged(&rig.parent);
    QCOMPARE(rig.capture->Settings().glitch.Width, quint8(3));
}

void TestKDN_LaCapture::captureSettingsRoundTripThroughController()
{
    Rig rig(standIn);
    rig.capture->setThreshold(700, 3);
    rig.capture->setClockMode(4);
    // Position 0 is below the valid range. It is written as it stands and brought up to 1 when it
    // is read, which the check on the second controller shows.
    rig.capture->TriggerRecord().TrigPosition = 0;
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(rig.capture->WriteCaptureSettings(out, nullptr, false));
    }
    // A second controller reads the section, so the values it ends up with can only come from the
    // bytes and are not left over from the writer.
    Rig other(standIn);
    QSignalSpy info(other.capture.get(), &KDN_LaCapture::sig_UpdateCaptureInfo);
    QSignalSpy memory(other.capture.get(), &KDN_LaCapture::sig_UpdateMemory);
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(other.capture->ReadCaptureSettings(in, nullptr));
    QCOMPARE(other.capture->Settings().thresholds[3], 700);
    QCOMPARE(other.capture->ClockMode(), 4);
    QCOMPARE(other.capture->TriggerRecord().TrigPosition, qint64(1));
    QCOMPARE(info.count(), 1);
    QCOMPARE(memory.last().at(0).toInt(), 250);
}

void TestKDN_LaCapture::softwareFilterOnePerPage()
{
    // Two pages filter their own captures; each keeps its own unfiltered rows.
    Rig first(standIn);
    Rig second(standIn);
    const auto fill = [](WaveformStore &store, int pulse) {
        // 16 channels make rows of 2 bytes, as in the table. Channel 0 goes high at 1000000 ps and
        // low again 100 ps later. The last row differs between the two stores, which later tells
        // whose rows came back. Mapping for reading follows the last append.
        store.SetGeometry(16);
        const quint8 rows[4][2] = {{0, 0}, {1, 0}, {0, 0}, {quint8(pulse), 0}};
        const quint64 times[4] = {0, 1000000, 1000100, 2000000};
        for (int i = 0; i < 4; ++i)
            store.AppendRecord(times[i], rows[i]);
        store.MapForReading();
    };
    fill(first.store, 1);
    fill(second.store, 0);
    bool enables[128] = {};
    enables[0] = true;
    for (Rig *rig : {&first, &second}) {
        // The rows were put into the store directly, so the controller has to be told that it
        // holds data not filtered yet, as it would be after a capture.
        rig->capture->SetNewData(true);
        rig->capture->SetDataPresent(true);
        QSignalSpy done(rig->capture.get(), &KDN_LaCapture::sig_UpdateWFTConvertProgress);
        // Pulses shorter than 500 ns are removed on the enabled channels; the 100 ps pulse on
        // channel 0 is far below that.
        rig->capture->onSWFilterUpdate(enables, SwFilterSetting::Nanoseconds, 500);
        QTRY_VERIFY(!rig->capture->IsBusy());
        QTRY_COMPARE(done.last().at(1).toInt(), int(LaStateSWFilterFinish));
    }
    // The 100 ps pulse of row 1 is gone in both.
    quint8 row[2];
    first.store.GetSampleRow(1, row);
    QCOMPARE(row[0], quint8(0));
    QVERIFY(!first.capture->UnfilteredRowsPath().isEmpty());
    QVERIFY(first.capture->UnfilteredRowsPath() != second.capture->UnfilteredRowsPath());
    // Switching the filter off restores each page's own rows.
    bool none[128] = {};
    for (Rig *rig : {&first, &second}) {
        QSignalSpy done(rig->capture.get(), &KDN_LaCapture::sig_UpdateWFTConvertProgress);
        rig->page.acceptSw = true;
        // The dialog returns the setting in use with every channel switched off. No channel left
        // to filter means that the filter is closed, and the run ends with a state of its own
        // instead of the finish state.
        rig->page.sw = rig->capture->Settings().swFilter;
        std::fill(std::begin(rig->page.sw.Enables), std::end(rig->page.sw.Enables), quint8(0));
        rig->capture->onSWGlitchFilterChanged(&rig->parent);
        QTRY_VERIFY(!rig->capture->IsBusy());
        QTRY_COMPARE(done.last().at(1).toInt(), int(LaStateSWFilterClosed));
        Q_UNUSED(none);
    }
    // Row 3 was 1 in the first store and 0 in the second. If both pages kept their unfiltered rows
    // in one place, one of these two values would be wrong.
    first.store.GetSampleRow(3, row);
    QCOMPARE(row[0], quint8(1));
    second.store.GetSampleRow(3, row);
    QCOMPARE(row[0], quint8(0));
    first.store.GetSampleRow(1, row);
    QCOMPARE(row[0], quint8(1));
    // Once the rows are restored there is no backup to point to, so the path is empty again.
    QVERIFY(first.capture->UnfilteredRowsPath().isEmpty());
}

void TestKDN_LaCapture::filterChangedDuringARunRunsAgainAfterIt_data()
{
    QTest::addColumn<bool>("threadEnded");
    QTest::newRow("while it filters") << false;
    // Its thread has ended, but its end is not handled yet: the backup it
    // wrote is not yet taken for valid.
    QTest::newRow("before its end is handled") << true;
}

// The setting changed in the dialog while a run works on the store: the
// run in progress is left alone, and one more run follows it with the
// latest setting.
void TestKDN_LaCapture::filterChangedDuringARunRunsAgainAfterIt()
{
    QFETCH(bool, threadEnded);
    Rig rig(standIn);
    rig.store.SetGeometry(16);
    const quint8 rows[4][2] = {{0, 0}, {1, 0}, {0, 0}, {1, 0}};
    const quint64 times[4] = {0, 1000000, 1000100, 2000000};
    for (int i = 0; i < 4; ++i)
        rig.store.AppendRecord(times[i], rows[i]);
    rig.store.MapForReading();
    rig.capture->SetNewData(true);
    rig.capture->SetDataPresent(true);
    QSignalSpy progress(rig.capture.get(), &KDN_LaCapture::sig_UpdateWFTConvertProgress);
    bool enables[128] = {};
    enables[0] = true;
    rig.capture->onSWFilterUpdate(enables, SwFilterSetting::Nanoseconds, 500);
    QVERIFY(rig.capture->IsBusy());
    if (threadEnded)
        QThread::msleep(300); // four rows: long done, events not yet handled
    // Channel 1 only: channel 0's pulse comes back.
    rig.page.acceptSw = true;
    rig.page.sw = rig.capture->Settings().swFilter;
    std::fill(std::begin(rig.page.sw.Enables), std::end(rig.page.sw.Enables), quint8(0));
    rig.page.sw.Enables[1] = 1;
    rig.capture->onSWGlitchFilterChanged(&rig.parent);
    // Lists the states sent so far in their order, so that the checks can count the endings and
    // compare their positions.
    const auto ends = [&progress] {
        QVector<int> states;
        for (const QList<QVariant> &p : progress)
            states << p.at(1).toInt();
        return states;
    };
    QTRY_COMPARE_WITH_TIMEOUT(ends().count(LaStateSWFilterFinish), 2, 10000);
    QTRY_VERIFY(!rig.capture->IsBusy());
    // A third run, started by mistake, would need the event loop to show itself. The pause gives
    // it the chance before the endings are counted.
    QTest::qWait(50);
    const QVector<int> states = ends();
    QCOMPARE(states.count(LaStateSWFilterFinish) + states.count(LaStateSWFilterClosed), 2);
    // The second run started only after the first had ended.
    const int firstEnd = states.indexOf(LaStateSWFilterFinish);
    // The search for a start begins at the first finish, so a start found there belongs to the
    // second run, and two runs at work on the store together would fail the check.
    QVERIFY(states.indexOf(LaStateSWFilterStart, firstEnd) > firstEnd);
    QCOMPARE(states.last(), int(LaStateSWFilterFinish));
    quint8 row[2];
    rig.store.GetSampleRow(1, row);
    // The second run must begin from the unfiltered rows. The first had removed the pulse on
    // channel 0, and filtering its result with channel 1 alone could not bring it back.
    QCOMPARE(row[0], quint8(1));
    QCOMPARE(rig.capture->Settings().swFilter.Enables[0], quint8(0));
    QCOMPARE(rig.capture->Settings().swFilter.Enables[1], quint8(1));
}

void TestKDN_LaCapture::quickEnvironment_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("channels");
    // The highest channel in the list decides the count, which goes up to the next width: channel
    // 7 fits in 16, channel 20 needs 32 and channel 40 needs 64. Model 121 ends at 32 channels, so
    // there channel 40 gives 32 as well.
    QTest::newRow("channel 20 of 128") << "320" << 20 << 32;
    QTest::newRow("channel 20 of 32") << "121" << 20 << 32;
    QTest::newRow("channel 40 of 32") << "121" << 40 << 32;
    QTest::newRow("channel 40 of 128") << "320" << 40 << 64;
    QTest::newRow("channel 7") << "320" << 7 << 16;
}

void TestKDN_LaCapture::quickEnvironment()
{
    QFETCH(QString, model);
    QFETCH(int, highest);
    QFETCH(int, channels);
    Rig rig(standIn, QStringLiteral("[device]\nmodel = %1\n").arg(model));
    QVERIFY(rig.Connect());
    QSignalSpy podB(rig.capture.get(), &KDN_LaCapture::sig_UpdatePodBMapping);
    const QVector<int> list{0, 5, highest};
    QVERIFY(rig.capture->ApplyQuickEnvironment(0, 1, 200000000, 3, &list, false, 1800, false));
    QCOMPARE(rig.capture->ChannelCount(), channels);
    QCOMPARE(rig.capture->TriggerRecord().TrigType, 1);
    QCOMPARE(rig.capture->Settings().thresholds[0], 1800);
    QVERIFY(rig.capture->TriggerRecord().Flags & TrigRecord::kFilled);
    // The quick environment's own no-trigger setting: bit 0 at byte 668.
    QCOMPARE(reinterpret_cast<const quint8 *>(&rig.capture->TriggerRecord().LaSetting)[668], quint8(1));
    QCOMPARE(rig.capture->DeviceTrigBlock().size(), LaDeviceTrigBlock::kSize);
    QCOMPARE(podB.last().at(0).toBool(), false);
}

void TestKDN_LaCapture::finishingAStoreThatCannotBeMapped_data()
{
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("notice");
    QTest::newRow("read through the files") << false << true << "could not be mapped";
    QTest::newRow("files out of reach") << true << false << "cannot be read back";
}

// The finishing step after a capture or a load never shows a part of the
// records: all of them (read through the files) with a notice, or, when
// they cannot be read at all, none with the reason.
void TestKDN_LaCapture::finishingAStoreThatCannotBeMapped()
{
    QFETCH(bool, folderGone);
    QFETCH(bool, readable);
    QFETCH(QString, notice);
    Rig rig(standIn);
    // The kind of list is chosen while the store is still empty, because the rows that follow are
    // written in that form.
    QVERIFY(rig.store.SetListKind(WaveformStore::ListKind::MapFile));
    rig.store.SetGeometry(16);
    for (quint64 i = 0; i < 25000; ++i) {
        // The two bytes are the low and high part of the row number, so no two of the 25000 rows
        // are alike and neighbours differ.
        const quint8 row[2] = {quint8(i), quint8(i >> 8)};
        QVERIFY(rig.store.AppendRecord(i * 10, row));
    }
    // Both obstacles are set up after the rows were written, so that the writing succeeds and the
    // finishing step alone meets them. The limit on mapping holds in both data rows.
    MapLimit limit(4096);
    TempFolderAway away;
    // The object takes the folder away when it is created. For the row that can be read through
    // the files it is put back at once; otherwise it stays away while the data is finished.
    if (!folderGone)
        away.Restore();
    QString told;
    QCOMPARE(rig.capture->FinishCapturedData(&told), readable);
    QVERIFY2(told.contains(notice), qPrintable(told));
    QCOMPARE(rig.store.RecordCount(), qint64(readable ? 25000 : 0));
    // The summary must agree with the store: 3 entries for 25000 records, and none when the
    // records cannot be read.
    QCOMPARE(rig.summary.EntryCount(), qint64(readable ? 3 : 0));
    if (readable)
        QCOMPARE(rig.store.TimestampAt(24999), quint64(249990));
}

void TestKDN_LaCapture::captureWithoutReadBufferEndsUnread_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("demoModel");
    QTest::newRow("simulated instrument") << 0 << 0;
    QTest::newRow("demo model") << -303 << 303;
}

// No memory for the read buffer: the user is told, the device stops and the
// capture ends unread instead of never ending.
void TestKDN_LaCapture::captureWithoutReadBufferEndsUnread()
{
    QFETCH(int, device);
    QFETCH(int, demoModel);
    Rig rig(standIn);
    QVERIFY(rig.Connect(device, demoModel));
    QSignalSpy warnings(rig.capture.get(), &KDN_LaCapture::sig_CaptureWarning);
    QSignalSpy unread(rig.capture.get(), &KDN_LaCapture::sig_CaptureUnread);
    QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
    // The limit leaves 1024 bytes for a capture of 64 MiB, so the read buffer cannot be had. It
    // must be lifted again before the second capture below.
    KDN_LaCapture::SetReadBufferLimit(1024);
    rig.SetMemory(64 * kMiB);
    QVERIFY(rig.capture->BeginCapture());
    // This capture is ticked here and not by RunCapture, which does not look for the unread
    // ending. QSignalSpy is a list, so isEmpty() means that the signal has not come yet.
    for (int i = 0; i < 40 && unread.isEmpty(); ++i)
        rig.timing.Tick();
    KDN_LaCapture::SetReadBufferLimit(0);
    QCOMPARE(unread.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!warnings.isEmpty());
    QCOMPARE(warnings.first().first().toString(), QStringLiteral("Memory not enough!"));
    QVERIFY(!rig.capture->IsRunning());
    QVERIFY(!rig.capture->IsCaptureActive());
    // With memory back, the next capture reads and finishes.
    QVERIFY(rig.RunCapture());
    // The spy has been there since before the first capture, so a count of 1 also shows that the
    // unread capture sent no finished signal later on.
    QCOMPARE(finished.count(), 1);
    QVERIFY(rig.store.RecordCount() > 2);
}

void TestKDN_LaCapture::triggerCallLogs_data()
{
    // Each row: the trigger type the record holds first (set up before the
    // log is cleared), what is done, and the calls it makes. S is the slot.
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("calls");
    // Builds the calls for groups 0 to 3 with one level and 4 to 7 with another, because a quick
    // environment changes just the first four: (1800, 1600) gives four calls of each.
    const auto thresholds = [](int first4, int last4) {
        QStringList calls;
        for (int g = 0; g < 8; ++g)
            calls << QStringLiteral("paSetLAThresholdEx(S, %1, %2)").arg(g < 4 ? first4 : last4).arg(g);
        return calls;
    };
    // setLaMode(id): the device selects the mode (ids plus 1000), the
    // thresholds go again unless kept, and the rate is fitted to the mode.
    const auto laMode = [&](int id, const QStringList &sentThresholds, const QString &rate) {
        return QStringList{"paSetWatchDog(S, 0)", QStringLiteral("paSelectProtocol(S, %1)").arg(id + 1000),
                           "paSetWatchDog(S, 1)"} +
               sentThresholds +
               QStringList{"paGetInfo(S, 9, buf)", QStringLiteral("paSetSampleRate(S, %1)").arg(rate),
                           "paGetInfo(S, 19, buf)", "paGetInfo(S, 10, buf)"};
    };
    const QStringList modesOff = {"paEnablePureLAMode(S, 0)", "paEnableLAMode(S, 0)", "paEnableExtPin(S, 0)"};
    const QStringList send = {"paSetPassCnt(S, 0)", "paSendCmd(S, 1, [412 bytes], 412)"};
    const QStringList mode300 = laMode(300, thresholds(1600, 1600), "200000000");
    // A quick environment: the rate, the four thresholds, the channel count.
    const QStringList quick = QStringList{"paSetSampleRate(S, 100000000)", "paGetInfo(S, 19, buf)",
                                          "paGetInfo(S, 10, buf)", "paGetInfo(S, 6, buf)"} +
                              thresholds(1800, 1800).mid(0, 4) +
                              QStringList{"paGetInfo(S, 6, buf)", "paGetInfo(S, 7, buf)"};

    QTest::newRow("choose type 6") << 0 << "edit 6"
                                   << QStringList{"paSetTrigIn(S, 1)"} + mode300 + modesOff + send;
    QTest::newRow("choose type 0 after 6") << 6 << "edit 0"
                                           << QStringList{"paSetTrigIn(S, 0)"} + mode300 + modesOff + send;
    QTest::newRow("edit type 0 again") << 0 << "edit 0"
                                       << QStringList{"paSetTrigIn(S, 0)"} + mode300 + modesOff + send;
    // When a type is applied again, the mode switches go off before the LA mode is selected; when
    // it is chosen anew, they go off after it. The comparison is by order, so the two must not be
    // exchanged.
    QTest::newRow("re-apply type 0") << 0 << "apply 0" << QStringList{"paSetTrigIn(S, 0)"} + modesOff + mode300 + send;
    QTest::newRow("re-apply type 6 keeping thresholds")
        << 6 << "apply 6 keep"
        << QStringList{"paSetTrigIn(S, 1)"} + modesOff + laMode(300, {}, "200000000") + send;
    QTest::newRow("re-apply a type without road")
        << 0 << "apply 8" << QStringList{"paSetTrigIn(S, 0)"} + modesOff + mode300 + send;
    // Choosing type 1 makes no call at all, so the empty list checks that nothing reaches the
    // device.
    QTest::newRow("choose a type without road") << 0 << "edit 1" << QStringList{};
    QTest::newRow("quick environment, LA kind")
        << 0 << "quick 1" << quick + laMode(300, thresholds(1800, 1600), "100000000") + modesOff + send;
    // This type selects mode 340, turns the LA modes on instead of off, and sends no block at the
    // end.
    QTest::newRow("quick environment, storage protocol")
        << 0 << "quick 16"
        << quick + laMode(340, thresholds(1800, 1600), "100000000") +
               QStringList{"paEnablePureLAMode(S, 1)", "paEnableLAMode(S, 1)"};
    QTest::newRow("quick environment, I2S") << 0 << "quick 9" << quick;
}

// The device calls of the trigger roads that exist without a dialog, and of
// the quick environments, in their order: the trigger input, the mode
// switches, the LA mode, the pass count and the block with command 1.
void TestKDN_LaCapture::triggerCallLogs()
{
    QFETCH(int, before);
    QFETCH(QString, action);
    QFETCH(QStringList, calls);
    Rig rig(standIn);
    QVERIFY(rig.Connect());
    // The first type is chosen the way a user would, and the log is cleared afterwards, so the
    // calls made for it are not in the comparison. A fresh record already holds type 0.
    if (before != 0)
        rig.capture->on_TriggerSetting(before, 0);
    QCOMPARE(rig.capture->TriggerRecord().TrigType, before);
    standIn.clearLog();
    // The action is a verb, a type and perhaps the word keep. The third word makes size() 3, which
    // passes true to ApplyTriggerSettings and leaves the thresholds out of the calls.
    const QStringList words = action.split(QLatin1Char(' '));
    const int type = words.at(1).toInt();
    if (words.first() == QLatin1String("edit")) {
        rig.capture->on_TriggerSetting(type, 0);
    } else if (words.first() == QLatin1String("apply")) {
        rig.capture->TriggerRecord().TrigType = type;
        rig.capture->ApplyTriggerSettings(words.size() > 2);
    } else {
        const QVector<int> channels{0, 1, 2};
        QVERIFY(rig.capture->ApplyQuickEnvironment(0, type, 100000000, 3, &channels, false, 1800, false));
    }
    QStringList want;
    for (const QString &line : calls)
        want << QString(line).replace(QLatin1String("(S"), QStringLiteral("(%1").arg(rig.page.slot));
    // The whole log is compared, not a range of it, so an extra call before, between or after the
    // wanted ones fails the row as well.
    QCOMPARE(standIn.log(), want);
}

LUMIDEX_TEST_MAIN(TestKDN_LaCapture)
#include "TestKDN_LaCapture.moc"
