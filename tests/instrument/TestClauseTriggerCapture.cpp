// Captures with a clause trigger at the stand-in: the trigger lands where
// an independent reference of the documented program rules finds it in the
// traffic, the memory is the window around it, and blocks that do not fit
// their use run untriggered with the reason told.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "trigger/core/ClauseArea.h"

#include <QtTest>

#include <cstring>
#include <vector>

namespace {

using namespace ClauseArea;

constexpr char kTraffic[] = "counter CNT channels=0-7 every=64\n";
constexpr quint64 kRate = 100000000;
// 2 MiB of 16 channels: 1 Mi samples. The memory holds the trigger a quarter
// in plus the fine offsets its status reports (A = 3 steps of the rate
// factor, 1 at this rate, and B = 5 samples); the search begins there.
constexpr quint64 kBudget = 2 * 1048576 * 8 / 16;
constexpr quint64 kArmed = kBudget / 4 + 3 + 5;

// The program of the test, written plainly: state 0 (byte value 3) starts
// timer 1 and enters counter 1 (3 passes, its entries before the third go
// back); then state 1 fires on byte value 5 once timer 1 has 40000 ticks.
struct Program
{
    quint32 value[2] = {3, 5};
    quint32 loops = 2;
    quint64 timerTicks = 40000;
    quint32 passCount = 1;
    qint32 delay = 10;
};

QByteArray Block(const Program &p)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    quint8 *area = Bytes(record) + kArea;
    area[kFirstState] = 1;
    quint8 *s0 = area + FullState(0);
    s0[kMaskA] = 0x01;
    WriteU16(s0 + kFlagsA, quint16(9 << kNextShift | kStartTimer1 | kStored));
    s0[kLink] = 1;
    area[ShortState(0)] = 0x92; // next state 1, waits on itself
    area[ShortState(0) + 1] = kShortStored;
    quint8 *s1 = area + FullState(1);
    s1[kMaskA] = 0x02;
    WriteU16(s1 + kFlagsA, quint16(kTimerAtLeast | kTrigger | kStored));
    s1[kLink] = 2;
    WriteU32(area + kCounterLoops, p.loops);
    WriteU64(area + kTimerTicks, p.timerTicks);
    QByteArray block(201, '\0');
    PackClauseProgram(area, reinterpret_cast<quint8 *>(block.data()) + 48);
    for (int i = 0; i < 2; ++i) {
        WriteU32(reinterpret_cast<quint8 *>(block.data()) + 137 + 8 * i, p.value[i]);
        WriteU32(reinterpret_cast<quint8 *>(block.data()) + 141 + 8 * i, 0xFF);
    }
    return block;
}

// The reference: the rules applied sample by sample to this program's
// shape, from the armed sample on. Objects 2-7 have care 0 and always
// hold, so they begin to hold only at the armed sample.
quint64 ReferenceTrigger(const Program &p, const TrafficGenerator &traffic, quint64 armed)
{
    enum { State0, Counter, State1 } at = State0;
    quint32 entries = 0;
    quint64 timerStart = armed;
    quint32 completions = 0;
    bool held[2] = {false, false};
    bool first = true;
    std::vector<SampleRow> rows(4096);
    for (quint64 s = armed;; s += rows.size()) {
        traffic.Render(s, rows.size(), rows.data());
        for (size_t i = 0; i < rows.size(); ++i) {
            const quint64 sample = s + i;
            const quint32 byte = quint32(rows[i].lo & 0xFF);
            const bool now[2] = {byte == p.value[0], byte == p.value[1]};
            const bool instant = first || (now[0] && !held[0]) || (now[1] && !held[1]);
            first = false;
            held[0] = now[0];
            held[1] = now[1];
            if (!instant)
                continue;
            if (at == State0 && now[0]) {
                timerStart = sample;
                if (++entries == p.loops + 1) {
                    entries = 0;
                    at = State1;
                }
            } else if (at == State1 && now[1] && sample - timerStart >= p.timerTicks) {
                if (++completions == p.passCount + 1)
                    return sample + quint64(p.delay);
                at = State0;
                entries = 0;
                timerStart = sample;
            }
        }
    }
}

} // namespace

class TestClauseTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheReferenceDoes();
    void misfitBlocksRunUntriggered_data();
    void misfitBlocksRunUntriggered();
    void withoutAMatcherItWaitsToBeForced();
    void laRunStartsTheFormLastSet_data();
    void laRunStartsTheFormLastSet();

private:
    static int Arm(const QByteArray &block, quint32 mode, const Program &program)
    {
        return ClauseCaptureRun::Arm(block, mode, program.passCount, program.delay);
    }
    static int RunToEnd(int slot) { return ClauseCaptureRun::RunToEnd(slot); }

    StandInControl m_standIn;
};

void TestClauseTriggerCapture::init()
{
    DeviceBindingFixture::Restore(m_standIn);
    m_standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
    QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic)));
    QVERIFY(DeviceLib::Load());
}

void TestClauseTriggerCapture::triggersWhereTheReferenceDoes()
{
    QVERIFY(m_standIn.setTriggerMatcher(610, "channel-patterns"));
    const Program program;
    const int slot = Arm(Block(program), 1610, program);
    QVERIFY(slot >= 0);
    QVERIFY(RunToEnd(slot) > 0);
    quint64 sample = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, &sample, &cause));

    TrafficDescription description;
    std::string error;
    QVERIFY(TrafficDescription::Parse(kTraffic, &description, &error));
    TrafficGenerator traffic;
    QVERIFY(traffic.Setup(description, kRate, &error));
    const quint64 expected = ReferenceTrigger(program, traffic, kArmed);
    QCOMPARE(sample, expected);
    QVERIFY2(cause.startsWith("state 1 at"), qPrintable(cause));

    // The memory: 32-bit words of two 16-channel samples, the first in the
    // high half; its sample `kArmed` is the trigger's.
    QByteArray memory(int(kBudget * 2), '\0');
    int got = 0;
    int n;
    while (got < memory.size() && (n = DeviceLib::laRead(slot, memory.data() + got, 65536)) > 0)
        got += n;
    QCOMPARE(got, memory.size());
    const auto memorySample = [&memory](quint64 i) {
        quint32 word;
        std::memcpy(&word, memory.constData() + 4 * (i / 2), 4);
        return i % 2 == 0 ? word >> 16 : word & 0xFFFF;
    };
    SampleRow row[1];
    for (quint64 i : {quint64(0), kArmed - 1, kArmed, kBudget - 1}) {
        traffic.Render(expected - kArmed + i, 1, row);
        QCOMPARE(memorySample(i), quint32(row[0].lo & 0xFFFF));
    }
}

void TestClauseTriggerCapture::misfitBlocksRunUntriggered_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<QString>("reason");
    const QByteArray good = Block(Program());
    QTest::newRow("short") << good.left(100) << quint32(1610) << "fewer than 137";
    QTest::newRow("not the matcher's size") << good + QByteArray(3, '\0') << quint32(1610) << "its matcher 201";
    QByteArray head = good;
    head[3] = 1;
    QTest::newRow("no zero head") << head << quint32(1610) << "eight zero bytes";
    QTest::newRow("I2S") << good << quint32(1670) << "not 78";
    QTest::newRow("none") << QByteArray() << quint32(1610) << "0 bytes";
}

void TestClauseTriggerCapture::misfitBlocksRunUntriggered()
{
    QFETCH(QByteArray, block);
    QFETCH(quint32, mode);
    QFETCH(QString, reason);
    QVERIFY(m_standIn.setTriggerMatcher(610, "channel-patterns"));
    const int slot = Arm(block, mode, Program());
    QVERIFY(slot >= 0);
    QCOMPARE(RunToEnd(slot), 1);
    quint64 sample = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.startsWith("untriggered") && cause.contains(reason), qPrintable(cause));
    QVERIFY2(m_standIn.lastError().contains(reason), qPrintable(m_standIn.lastError()));
}

void TestClauseTriggerCapture::withoutAMatcherItWaitsToBeForced()
{
    // PWM (730) is a protocol-analyzer bus without a trigger of the
    // logic-analyzer mode: the stand-in has no matcher for it.
    const int slot = Arm(Block(Program()), 1730, Program());
    QVERIFY(slot >= 0);
    for (int i = 0; i < 5; ++i) {
        FirmwareInfoBlock status{};
        DeviceLib::laReadFWInfo(slot, &status, FirmwareInfoBlock::kSize);
        QVERIFY(!(status.Flags & FirmwareInfoBlock::kCaptureComplete));
    }
    QVERIFY(!m_standIn.triggerInfo(slot, nullptr, nullptr));
    DeviceLib::laSetTrigState(slot, 1);
    QCOMPARE(RunToEnd(slot), 0);
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, nullptr, &cause));
    QCOMPARE(cause, QString("forced"));
}

void TestClauseTriggerCapture::laRunStartsTheFormLastSet_data()
{
    QTest::addColumn<bool>("laLast");
    QTest::newRow("PA records after command 6") << false;
    QTest::newRow("the LA trigger after paSetStateModeEx") << true;
}

void TestClauseTriggerCapture::laRunStartsTheFormLastSet()
{
    // TestBus whose configuration block has the size of an LA trigger
    // block (201 bytes): the size cannot tell the two runs apart.
    QFETCH(bool, laLast);
    DeviceBindingFixture::Restore(m_standIn);
    m_standIn.configure(QStringLiteral("[device]\nmodel = 320\nprotocol = 1990, TestBus, 12, 201\n"));
    QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic) +
                                 QLatin1String("pa-testbus T rate=100000000 frames=\"S 41 42 E\" repeat=0\n")));
    QVERIFY(DeviceLib::Load());
    QVERIFY(m_standIn.setTriggerMatcher(990, "channel-patterns"));
    int slot = 0;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()));
    DeviceLib::paSelectProtocolEx(slot, 1990, kRate, 0);
    DeviceLib::paSetChWidth(slot, 16);
    const QByteArray clock(36, '\0');
    const Program program;
    if (laLast) {
        DeviceLib::paSendCmd(slot, 6, nullptr, 0);
        const QByteArray block = Block(program);
        DeviceLib::paSendCmd(slot, 1, block.constData(), int32_t(block.size()));
        DeviceLib::paSetPassCnt(slot, int32_t(program.passCount));
        DeviceLib::paSetTrigDelay(slot, program.delay);
        DeviceLib::laSetTrigPos(slot, 2, 25);
        DeviceLib::paSetStateModeEx(slot, 0, clock.constData());
    } else {
        DeviceLib::paSetStateModeEx(slot, 0, clock.constData());
        // TestBus's configuration block: its size word and a run's selector.
        QByteArray config(201, '\0');
        config[0] = char(201);
        const quint32 selector = 0x12349878u;
        std::memcpy(config.data() + 4, &selector, 4);
        DeviceLib::paSendCmd(slot, 1, config.constData(), int32_t(config.size()));
        DeviceLib::paSendCmd(slot, 6, nullptr, 0);
        DeviceLib::laSetTrigState(slot, 1);
        DeviceLib::laSetTrigPos(slot, 2, 25);
    }
    DeviceLib::laRun(slot);
    if (laLast) {
        QVERIFY(RunToEnd(slot) > 0);
        QString cause;
        QVERIFY(m_standIn.triggerInfo(slot, nullptr, &cause));
        QVERIFY2(cause.startsWith("state 1 at"), qPrintable(cause));
        return;
    }
    // The monitor of a PA run: its device memory fills read by read, and no
    // LA capture is armed.
    FirmwareInfoBlock info{};
    QVERIFY(DeviceLib::CheckFirmwareInfo(slot, &info));
    QVERIFY(DeviceLib::CheckFirmwareInfo(slot, &info));
    QVERIFY(info.FillUnits > 0);
    QVERIFY(!m_standIn.triggerInfo(slot, nullptr, nullptr));
}

LUMIDEX_TEST_APPLESS_MAIN(TestClauseTriggerCapture)
#include "TestClauseTriggerCapture.moc"
