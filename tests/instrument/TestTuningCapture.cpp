// Tuning runs of the capture thread on the stand-in's "tune" host: the
// device programming in order, the events of the host's start, the windows
// the eye gives, the parameters that move the eye, and the faults of the
// host and the device.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"
#include "TuningRunSettings.h"

#include "device/core/DeviceLib.h"
#include "instrument/TrafficTokens.h"
#include "instrument/TuningTraffic.h"
#include "storage/core/KDN_TunningCaptureThread.h"
#include "storage/core/TuningRunBlock.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <QtEndian>

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

namespace {

// Has the plain function form in which Run hands the block builder to the thread, and forwards to
// the shared builder for the trigger block.
QByteArray TuningBlock(const quint8 *channels, int count, const quint8 *command, const quint8 *response,
                       bool highRate)
{
    return SDTriggerRecord::BuildTuningTrigBlock(channels, count, command, response, highRate);
}

// Everything a test looks at after a run, copied out so that it outlives the thread. When Run
// gives up before starting the thread, ran stays false, which is why the tests check it first.
struct RunResult
{
    bool ran = false;
    QVector<EventTran> events;
    std::array<quint8, 8> readTaps{};
    std::array<quint8, 8> writeTaps{};
    quint8 respTap = 0;
    quint32 valid = 0;
    quint32 commands = 0;
    QByteArray block;
    QString lastError;

    // Picks the events of one code in the order they arrived, so last() is the newest one.
    QVector<EventTran> Of(int code) const
    {
        QVector<EventTran> out;
        for (const EventTran &e : events)
            if (e.code == code)
                out << e;
        return out;
    }
};

// Describes one run by its differences from a plain HS200 read sweep with a command limit of 32
// and a threshold of 800 mV. Tests set only the fields that matter to them.
struct RunSpec
{
    QString traffic;
    quint8 lineKind = 1;
    quint32 mode = TuningTapSet::ModeHs200;
    quint32 commandLimit = 32;
    int thresholdMv = 800;
    int todlySlider = 0; // half nanoseconds
    bool sd = false;
    bool speedLimit = false;
    int stopAfterMs = -1; // RequestStop from outside after this long
    bool noBlock = false; // no tuning block is sent
};

RunResult Run(StandInControl &standIn, const RunSpec &spec, TuningSetting *settingOut = nullptr)
{
    RunResult result;
    DeviceBindingFixture::Restore(standIn);
    // If one of these steps fails, the empty result goes back with ran false and the test fails at
    // its own check.
    if (!standIn.configure(QStringLiteral("[device]\nmodel = 320\n")) || !standIn.setTraffic(spec.traffic) ||
        !DeviceLib::Load())
        return result;
    int slot = DeviceLib::kNoSlot;
    if (!DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()))
        return result;

    TuningSetting setting = spec.sd ? TuningRunSettings::Sd() : StandAloneTuningSetting();
    setting.taps.mode = spec.mode;
    setting.ddr = spec.mode == TuningTapSet::ModeHs400 ? 1 : 0;
    setting.threshold = spec.thresholdMv;
    setting.speedLimit = spec.speedLimit ? 1 : 0;
    setting.todlySlider = spec.todlySlider;
    // Taps the lines had before the run: a line without a valid tap keeps its.
    for (int n = 0; n < 8; ++n)
        setting.taps.line[TuningTapSet::RdD(n)].tap = 19;
    qint8 eighths = 0;
    qint64 periods = 0;
    {
        // tODLY = slider x 500 ps at 300 MHz.
        const qint64 ps = qint64(spec.todlySlider) * 500;
        // Splits the delay into whole 3333 ps periods and eighths of 416 ps. A slider of 1 is 500
        // ps, giving 0 periods and 1 eighth; a slider of 7 is 3500 ps, giving 1 period and, from
        // the remaining 167 ps, 0 eighths.
        periods = ps / 3333;
        eighths = qint8((ps - periods * 3333) / 416);
    }
    setting.todlyPeriods = quint8(periods);
    setting.todlyEighths = quint8(eighths);

    // The thread works on a pointer to the setting, which is declared before it and therefore
    // outlives it.
    KDN_TunningCaptureThread thread(&setting);
    thread.SetCaptureParameters(slot, setting.sampleRate, setting.threshold, setting.highRate);
    thread.SetLineKind(spec.lineKind);
    thread.SetCommandLimit(spec.commandLimit);
    thread.SetPollMs(0);
    const TuningRunBlock::Records records = TuningRunBlock::BuildRecords(setting, spec.lineKind, false);
    const auto channels = TuningRunBlock::ChannelList(setting, false);
    // Without this call the thread has no tuning block to send, which is the state one row of
    // noData needs.
    if (!spec.noBlock)
        thread.BuildTriggerBlock(TuningBlock, channels.data(), int(channels.size()), records.command.data(),
                                 records.response.data());
    result.block = thread.TriggerBlock();
    QMutex lock;
    // The direct connection runs the handler in the emitting thread. This thread blocks in wait()
    // below without an event loop, so a queued event would not arrive before the result is
    // returned.
    QObject::connect(
        &thread, &KDN_TunningCaptureThread::sig_CaptureInfo, &thread,
        [&](EventTran e) {
            QMutexLocker locker(&lock);
            result.events << e;
        },
        Qt::DirectConnection);
    // From here on the log holds the calls of this run and not those of loading and connecting.
    standIn.clearLog();
    thread.start();
    // Only runs that cannot reach their command limit need a stop from outside; a negative value
    // leaves the thread to end by itself.
    if (spec.stopAfterMs >= 0) {
        QThread::msleep(ulong(spec.stopAfterMs));
        thread.RequestStop();
    }
    // Waits up to 20 seconds and gives false if the thread is still running. The results are read
    // after this point, once the thread no longer changes them.
    result.ran = thread.wait(20000);
    result.readTaps = thread.ReadTaps();
    result.writeTaps = thread.WriteTaps();
    result.respTap = thread.RespTap();
    result.valid = thread.ValidTaps();
    result.commands = thread.CommandCount();
    result.lastError = standIn.lastError();
    if (settingOut)
        *settingOut = setting;
    return result;
}

// Several expectations below are tied to this line. DAT*=6-22 sets all data lines, and the later
// RdD7=9-20 narrows the read eye of DAT7, so one sweep yields both a wide and a narrow window.
// RESP matters to the response sweep.
const char *const kHs200 =
    "tune HOST bus=emmc clock=400000,200000000@2 enter=hs200 width=8 transfer=read blocks=1 "
    "eye=\"DAT*=6-22; RdD7=9-20; RESP=4-26\"";

} // namespace

class TestTuningCapture : public QObject
{
    Q_OBJECT

    StandInControl standIn;

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    // The stand-alone HS200 read block and the programming of the device,
    // in order, before the queue opens.
    void programming()
    {
        RunSpec spec;
        spec.traffic = QString::fromLatin1(kHs200);
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        QCOMPARE(r.block.size(), 504);
        const auto *b = reinterpret_cast<const quint8 *>(r.block.constData());
        QCOMPARE(b[137], quint8(0x16));
        QCOMPARE(b[148], quint8(0xA0));
        QCOMPARE(b[149], quint8(0x20));
        const QByteArray trig = r.block.mid(150, 8);
        QCOMPARE(trig, QByteArray::fromHex("1010101011121010"));

        // Reduces the log to call names, folding repeats in a row into one. Queue reads and
        // watchdog calls are left out wherever they occur, so their number and timing do not
        // affect the comparison.
        QStringList order;
        for (const QString &line : standIn.log()) {
            const QString name = line.section(QLatin1Char('('), 0, 0);
            if (name != QLatin1String("paReadQueueData") && name != QLatin1String("paSetWatchDog") &&
                (order.isEmpty() || order.last() != name))
                order << name;
        }
        const QStringList expected{
            "paSelectProtocolEx", "paSetSampleRate", "paSetLAThresholdEx", "paSendCmd",
            "paEnableExtPin",     "paSetChMaskLo",   "paSetChMaskHi",      "paSetDDRParam",
            "paEnablePureLAMode", "paEnableLAMode",  "paSetStateMode",     "paSetBlockSize",
            "paSetTimeOutValue",  "paSetPassCnt",    "paSetVoltDetect",    "paSetFreqOut",
            "laSetTrigState",     "paTuningParam",   "paSendCmd",          "paInitReadQueue"};
        const int start = order.indexOf(QStringLiteral("paSelectProtocolEx"));
        QVERIFY(start >= 0);
        // Compares an unbroken stretch, so another call slipping in between fails as surely as a
        // swapped pair. paSendCmd is expected twice, once early and once just before the queue is
        // opened.
        QCOMPARE(order.mid(start, expected.size()).join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
        QVERIFY(order.contains(QStringLiteral("paCloseReadQueue")));
        // Past the command limit the instrument is stopped and the queue
        // drained before it closes.
        const int halted = order.lastIndexOf(QStringLiteral("laStop"));
        // lastIndexOf finds the final stop, so a stop before the run cannot satisfy the check.
        // Closing the queue must come after it.
        QVERIFY(halted > start);
        QVERIFY(order.lastIndexOf(QStringLiteral("paStop")) > start);
        QVERIFY(order.lastIndexOf(QStringLiteral("paCloseReadQueue")) > halted);

        const QStringList select = standIn.log({"paSelectProtocolEx"});
        QVERIFY2(select.last().contains(QStringLiteral("2400000000")), qPrintable(select.last()));
        QVERIFY2(select.last().contains(QStringLiteral("310")), qPrintable(select.last()));
        const QVector<StandInControl::Call> tuning = standIn.calls({"paTuningParam"});
        // The taps are handed over in a single call, so first() is the whole programming of the
        // sweep.
        QCOMPARE(tuning.size(), 1);
        const QByteArray taps = tuning.first().block;
        QCOMPARE(taps.size(), 180);
        for (int n = 0; n < 8; ++n) {
            // Each line takes 8 bytes after a header of 4: a word with the sweep flag, then the
            // tap. The line with index 2, for example, has its flags at offset 20 and its tap at
            // 24, both little-endian.
            const quint32 read = qFromLittleEndian<quint32>(taps.constData() + 4 + 8 * TuningTapSet::RdD(n));
            const quint32 write = qFromLittleEndian<quint32>(taps.constData() + 4 + 8 * TuningTapSet::WrD(n));
            QVERIFY(read & TuningTapSet::kSweep);
            // A read sweep must leave the write lines at a fixed tap.
            QVERIFY(!(write & TuningTapSet::kSweep));
            // The sweep starts at tap 0 whatever tap the line had.
            QCOMPARE(qFromLittleEndian<quint32>(taps.constData() + 8 + 8 * TuningTapSet::RdD(n)), 0u);
        }
        const QVector<StandInControl::Call> sends = standIn.calls({"paSendCmd"});
        // At least two sends are needed for the last one to be distinct from the early command;
        // that last one must carry the tuning block unchanged.
        QVERIFY(sends.size() >= 2);
        QCOMPARE(sends.last().block, r.block);
    }

    // The host's start and the windows of an HS200 read sweep: DAT0-DAT6 in
    // 6-22 (1326 ps), DAT7 narrower (12 taps).
    void hs200Read()
    {
        RunSpec spec;
        spec.traffic = QString::fromLatin1(kHs200);
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        QVERIFY2(!r.Of(EventTran::EnterHs200).isEmpty(), qPrintable(r.lastError));
        const QVector<EventTran> mode = r.Of(EventTran::BusMode);
        QVERIFY(!mode.isEmpty());
        // The host changes its mode while it starts, so only the last report describes the bus
        // during the sweep.
        QCOMPARE(int(mode.last().width), 8);
        QCOMPARE(int(mode.last().ddr), 0);
        const QVector<EventTran> clock = r.Of(EventTran::Frequency);
        QVERIFY(!clock.isEmpty());
        // Whole megahertz are compared: an estimate from 200 MHz up to just below 201 MHz passes,
        // one slightly under 200 MHz does not.
        QCOMPARE(clock.last().value / 1000000, quint64(200));
        QVERIFY(r.commands > 32);
        // Each counted command reports itself once, so the events and the counter have to agree.
        QCOMPARE(r.Of(EventTran::BlockCount).size(), int(r.commands));
        for (int n = 0; n < 7; ++n) {
            // The window codes of the data lines follow one another, so ReadWindow0 + n belongs to
            // DATn.
            const QVector<EventTran> w = r.Of(EventTran::ReadWindow0 + n);
            QCOMPARE(w.size(), 1);
            QCOMPARE(int(w.first().windowStart), 6);
            QCOMPARE(int(w.first().windowEnd), 22);
            // The chosen tap is the middle of the window: (6 + 22) / 2 = 14.
            QCOMPARE(int(r.readTaps[size_t(n)]), 14);
        }
        const QVector<EventTran> d7 = r.Of(EventTran::ReadWindow0 + 7);
        QCOMPARE(d7.size(), 1);
        QCOMPARE(int(d7.first().windowStart), 9);
        QCOMPARE(int(d7.first().windowEnd), 20);
        // Both ends belong to the window, so 6-22 is 17 taps. At 1326 ps that makes 78 ps a tap,
        // and the 12 taps of 9-20 come to only 936 ps, too narrow to pass as good.
        QVERIFY(!TuningEvaluation::WindowGood(d7.first().windowStart, d7.first().windowEnd));
        QVERIFY(r.Of(EventTran::ErrorWidth).isEmpty());
        QVERIFY(r.Of(EventTran::ErrorDdr).isEmpty());
    }

    // The eye's upper ends move with tODLY (widen) and the threshold (lift).
    void eyeMoves_data()
    {
        // The base is the DAT7 eye, which ends at 20. The first two rows each move that end by one
        // tap through one influence; the third turns widening off and keeps the threshold at 800
        // mV, so nothing may move.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("todly");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("end");
        QTest::newRow("widen=1 at tODLY 1") << "widen=1" << 1 << 800 << 21;
        QTest::newRow("widen=0 lift=1 at 850 mV") << "widen=0 lift=1" << 0 << 850 << 21;
        QTest::newRow("widen=0 lift=1 at tODLY 1") << "widen=0 lift=1" << 1 << 800 << 20;
    }
    void eyeMoves()
    {
        QFETCH(QString, keys);
        RunSpec spec;
        // The keys are appended to the same tune line, so they add to the eye defined there.
        spec.traffic = QString::fromLatin1(kHs200) + QLatin1Char(' ') + keys;
        QFETCH(int, todly);
        QFETCH(int, threshold);
        spec.todlySlider = todly;
        spec.thresholdMv = threshold;
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        const QVector<EventTran> d7 = r.Of(EventTran::ReadWindow0 + 7);
        QCOMPARE(d7.size(), 1);
        // Only the upper end may move; a start other than 9 would mean that the whole eye was
        // shifted.
        QCOMPARE(int(d7.first().windowStart), 9);
        QTEST(int(d7.first().windowEnd), "end");
    }

    // A response sweep: responses fail outside the RESP eye.
    void responseSweep()
    {
        RunSpec spec;
        spec.traffic = QString::fromLatin1(kHs200);
        // Line kind 3 sweeps the response in place of the read data, so the result comes as one
        // window and one tap, not one for each data line.
        spec.lineKind = 3;
        spec.mode = TuningTapSet::ModeUhsI;
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        QVERIFY(r.commands > 32);
        const QVector<EventTran> w = r.Of(EventTran::RespWindow);
        QCOMPARE(w.size(), 1);
        QCOMPARE(int(w.first().windowStart), 4);
        QCOMPARE(int(w.first().windowEnd), 26);
        // The middle of 4-26 is 15.
        QCOMPARE(int(r.respTap), 15);
        QVERIFY(r.Of(EventTran::ReadWindow0).isEmpty());
    }

    // Bus modes that differ from the mode under test are told after the
    // sweep; a slow clock with the speed limit on counts nothing.
    void modeErrors_data()
    {
        // Each row gives the host one property that differs from the UHS-I mode under test: double
        // data rate in the first, a single data line in the second.
        QTest::addColumn<QString>("traffic");
        QTest::addColumn<bool>("speedLimit");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        QTest::newRow("SD in DDR50")
            << "tune CARD bus=sd clock=400000,100000000@2 enter=ddr50 width=4 transfer=read blocks=1" << false
            << int(EventTran::ErrorDdr) << 1;
        QTest::newRow("SD on one line")
            << "tune CARD bus=sd clock=400000,100000000@2 enter=sdr104 width=1 transfer=read blocks=1"
            << false << int(EventTran::ErrorWidth) << 1;
    }
    void modeErrors()
    {
        QFETCH(QString, traffic);
        QFETCH(bool, speedLimit);
        QFETCH(int, code);
        QFETCH(int, value);
        RunSpec spec;
        spec.traffic = traffic;
        spec.sd = true;
        spec.mode = TuningTapSet::ModeUhsI;
        spec.speedLimit = speedLimit;
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        const QVector<EventTran> e = r.Of(code);
        // The difference is told once for the whole run, not once for each command.
        QCOMPARE(e.size(), 1);
        // The reported value sits in a different field for each kind of error, so the code decides
        // which one is compared.
        QCOMPARE(int(code == EventTran::ErrorDdr ? e.first().ddr : e.first().width), value);
    }

    // An SD read at 100 MHz: with the speed limit nothing counts and the run
    // ends only when stopped; without it DAT0-DAT3 are evaluated.
    void slowClock_data()
    {
        QTest::addColumn<bool>("speedLimit");
        QTest::newRow("speed limit off") << false;
        QTest::newRow("speed limit on") << true;
    }
    void slowClock()
    {
        QFETCH(bool, speedLimit);
        RunSpec spec;
        spec.traffic = QStringLiteral("tune CARD bus=sd clock=400000,100000000@2 enter=sdr104 width=4 "
                                      "transfer=read blocks=2 eye=\"DAT*=3-25\"");
        spec.sd = true;
        spec.mode = TuningTapSet::ModeUhsI;
        spec.speedLimit = speedLimit;
        // With the limit on no command is counted, so the command limit would never end the run;
        // the stop has to come from outside.
        if (speedLimit)
            spec.stopAfterMs = 1500;
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        if (speedLimit) {
            QCOMPARE(r.commands, 0u);
            QVERIFY(r.Of(EventTran::BlockCount).isEmpty());
            // One event for each of the four data lines of an SD card; on the eight-line bus the
            // same situation gives eight.
            QCOMPARE(r.Of(EventTran::NoValidValue).size(), 4);
            QCOMPARE(r.valid, 0u);
            return;
        }
        for (int n = 0; n < 4; ++n) {
            const QVector<EventTran> w = r.Of(EventTran::ReadWindow0 + n);
            QCOMPARE(w.size(), 1);
            QCOMPARE(int(w.first().windowStart), 3);
            QCOMPARE(int(w.first().windowEnd), 25);
        }
        // Lines beyond DAT3 do not exist on this bus and must not report a window.
        QVERIFY(r.Of(EventTran::ReadWindow0 + 4).isEmpty());
    }

    // Without a tune line, or without the tuning block, the device hands
    // nothing: a stop ends the run, and every line keeps its tap.
    void noData_data()
    {
        QTest::addColumn<QString>("traffic");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("noBlock");
        // The traffic is valid here but has no tuning host in it; the other row has the host and
        // lacks the block. Either way the device has nothing to deliver.
        QTest::newRow("no tune line") << "seed 1"
                                      << "no tune line" << false;
        QTest::newRow("no tuning block")
            << QString::fromLatin1(kHs200) << "not the 504 of the tuning block" << true;
    }
    void noData()
    {
        QFETCH(QString, traffic);
        QFETCH(QString, error);
        QFETCH(bool, noBlock);
        RunSpec spec;
        spec.traffic = traffic;
        spec.noBlock = noBlock;
        // Nothing is counted in these runs, so the thread gets a stop after 300 ms.
        spec.stopAfterMs = 300;
        TuningSetting after;
        const RunResult r = Run(standIn, spec, &after);
        QVERIFY(r.ran);
        QVERIFY2(r.lastError.contains(error), qPrintable(r.lastError));
        QCOMPARE(r.commands, 0u);
        QCOMPARE(r.valid, 0u);
        for (int n = 0; n < 8; ++n)
            QCOMPARE(int(r.readTaps[size_t(n)]), 19);
        // Each of the eight lines reports that it found no value, and the loop above shows that
        // the 19 set by Run is still in place.
        QCOMPARE(r.Of(EventTran::NoValidValue).size(), 8);
    }

    // The host's faults: a command on one tick gives no clock estimate (and
    // no division by zero); blocks of a wrong length or cut before their
    // CRC are never counted; a device that goes on delivering after the
    // stop does not hold the run.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("same-tick") << "same-tick";
        QTest::newRow("block-length") << "block-length=500";
        QTest::newRow("cut-block") << "cut-block";
        QTest::newRow("endless") << "endless";
    }
    void faults()
    {
        QFETCH(QString, fault);
        RunSpec spec;
        // A fault is a line of its own, placed after the tune line.
        spec.traffic = QString::fromLatin1(kHs200) + QStringLiteral("\ntune-fault ") + fault;
        // Blocks that are never counted cannot reach the command limit, so these two faults need
        // the outside stop. The other two have to end by themselves.
        if (fault == QLatin1String("block-length=500") || fault == QLatin1String("cut-block"))
            spec.stopAfterMs = 800;
        QElapsedTimer clock;
        clock.start();
        const RunResult r = Run(standIn, spec);
        QVERIFY(r.ran);
        if (fault == QLatin1String("same-tick")) {
            QVERIFY(r.Of(EventTran::Frequency).isEmpty());
            QVERIFY(r.commands > 32); // the speed limit is off: counted all the same
        } else if (fault == QLatin1String("endless")) {
            // The bound lies well below the 20 seconds that Run would wait, so a thread held up by
            // the endless delivery fails here.
            QVERIFY(clock.elapsed() < 8000);
            QCOMPARE(r.Of(EventTran::ReadWindow0).size(), 1);
        } else {
            for (int n = 0; n < 8; ++n) {
                // Without a counted block no tap can be judged, so there is no window at all, not
                // even an empty one, and the earlier tap stays.
                QCOMPARE(r.Of(EventTran::ReadWindow0 + n).size(), 0);
                QCOMPARE(int(r.readTaps[size_t(n)]), 19);
            }
            QCOMPARE(r.Of(EventTran::NoValidValue).size(), 8);
            QCOMPARE(r.valid, 0u);
        }
    }

    // Same inputs and seed: the same bytes.
    void sameBytes()
    {
        // Works on the traffic generator alone, without thread or device, so a difference could
        // come only from the generator itself.
        TuningTraffic traffic;
        std::string why;
        QVERIFY(traffic.ParseLine(TrafficTokens::Tokens(kHs200), &why));
        TuningRunInput input;
        input.channel[TuningTapSet::RdD(0)] = TuningTapSet::kSweep | 40;
        input.triggerCommands = {17, 18};
        input.commands = 40;
        input.seed = 7;
        const std::vector<uint8_t> a = TuningHost::Records(traffic, input);
        const std::vector<uint8_t> b = TuningHost::Records(traffic, input);
        // Checked first because two empty results would also be equal.
        QVERIFY(!a.empty());
        QVERIFY(a == b);
        // The output consists of whole 16-byte units; a remainder would mean that the last one was
        // cut off.
        QCOMPARE(a.size() % 16, size_t(0));
        input.seed = 8;
        // A different seed must change the bytes, otherwise the equality above would also hold for
        // a generator that ignores it.
        QVERIFY(TuningHost::Records(traffic, input) != a);
    }

    void tuneLineErrors_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown key") << "tune H bus=emmc colour=red"
                                     << "unknown tune key";
        // The same switch is valid for an SD host, as modeErrors uses it, so the refusal depends
        // on the bus named earlier in the line.
        QTest::newRow("SD switch on eMMC") << "tune H bus=emmc enter=ddr50"
                                           << "not a switch";
        QTest::newRow("width") << "tune H width=2"
                               << "width=";
        // Taps run from 0 to 31, so an eye that ends at 40 is refused and not clipped.
        QTest::newRow("eye range") << "tune H eye=\"DAT*=6-40\""
                                   << "outside 0-31";
        // Fault lines go through the same ParseLine as tune lines, which is why they can share
        // this table.
        QTest::newRow("fault") << "tune-fault sideways"
                               << "unknown tune-fault";
    }
    void tuneLineErrors()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        TuningTraffic traffic;
        std::string why;
        QVERIFY(!traffic.ParseLine(TrafficTokens::Tokens(line.toStdString()), &why));
        // Only a characteristic part of the message is required, so its wording around that part
        // may change.
        QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
    }
};

LUMIDEX_TEST_MAIN(TestTuningCapture)
#include "TestTuningCapture.moc"
