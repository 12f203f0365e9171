// Captures with an SPMI trigger at the stand-in: the program's block of an
// SPMI record, sent as the controller sends it, triggers where the
// sequences' fields end (told by the traffic's own layout of its words)
// and the documented rules put it; a block the instrument cannot judge
// runs untriggered with the reason told; lines the wire cannot carry are
// refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spmi/core/SPMITriggerEvent.h"
#include "trigger/protocol/spmi/core/SPMITriggerLayout.h"
#include "trigger/protocol/spmi/core/SPMITriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = SPMITriggerLayout;

namespace {

// 1 Mbit/s at 100 MHz: half bits of 50 samples.
constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

struct SpmiRow
{
    QString frames;
    quint8 optionA = 0;
    quint8 optionB = 0;
    quint16 timeout = 0;
    bool withEvent = false;
    SPMITriggerEvent event;
    int frame = -1;
    QString field;
    QString cause;
    quint64 after = 0; // samples past the field
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

TrigRecord SpmiRecord(const SpmiRow &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    SPMITriggerRecord::SetChannel(record, L::Clock, 6);
    SPMITriggerRecord::SetChannel(record, L::Data, 7);
    row.event.Store(record, 0);
    SPMITrigOptions options;
    options.optionA = row.optionA;
    options.optionB = row.optionB;
    options.busTimeout = row.timeout;
    SPMITriggerRecord::WriteOptions(record, options);
    if (row.withEvent)
        ClauseCaptureRun::FireOnEventZero(Bytes(record) + kArea);
    return record;
}

QByteArray SpmiBlock(const TrigRecord &record, const SpmiRow &row)
{
    QByteArray block = SPMITriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString SpmiTraffic(const QString &frames)
{
    return QStringLiteral("seed 81\nspmi PM sclk=6 sdata=7 rate=1000000 start=300000 gap=2-30 frames=\"%1\"\n")
        .arg(frames);
}

SPMITriggerEvent SlaveEvent(int slave)
{
    SPMITriggerEvent e;
    e.device = quint8(slave);
    e.deviceMask = 0x0F;
    return e;
}

} // namespace

class TestSPMITriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheSequencesSay_data();
    void triggersWhereTheSequencesSay();
    void twoStatesWithATimer();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestSPMITriggerCapture::triggersWhereTheSequencesSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("SSC") << 0;
    QTest::newRow("slave 5 written 55h") << 1;
    QTest::newRow("a bus time-out") << 2;
    QTest::newRow("a command parity error") << 3;
    QTest::newRow("register 3 read by slave 2") << 4;
    QTest::newRow("non ACK") << 5;
    QTest::newRow("no response") << 6;
    QTest::newRow("a data frame parity error") << 7;
    QTest::newRow("after a slave's arbitration") << 8;
    QTest::newRow("no SDATA channel") << 9;
    QTest::newRow("another size") << 10;
    QTest::newRow("a bus park left high after a write") << 11;
    QTest::newRow("a bus handover left high before read data") << 12;
    QTest::newRow("a command without frames parks high") << 13;
    QTest::newRow("an undefined command") << 14;
    QTest::newRow("an arbitration nobody wins") << 15;
    QTest::newRow("an event on an undefined command") << 16;
    // The error triggers that the instrument follows across the whole bus
    // (parks, commands, arbitration) stay quiet over sound traffic of every
    // kind of sequence, and over what is not to be read: they fire at the
    // first broken cycle after it.
    QTest::newRow("clean traffic, then a bus park left high") << 17;
    QTest::newRow("clean traffic, then an undefined command") << 18;
    QTest::newRow("clean traffic, then an arbitration nobody wins") << 19;
    QTest::newRow("clean traffic, all three, then a read's handover left high") << 20;
    QTest::newRow("arbitration off: a lost arbitration is not read") << 21;
    QTest::newRow("nothing read after an undefined command") << 22;
}

void TestSPMITriggerCapture::triggersWhereTheSequencesSay()
{
    QFETCH(int, row);
    std::vector<SpmiRow> rows(23);
    rows[0].frames = "5.00 10 55 ack park";
    rows[0].optionA = L::kSequenceStart;
    rows[0].frame = 0;
    rows[0].field = "ssc";
    rows[0].cause = "SSC at";
    // Event 0 alone: state 0 fires where the event's last field ends.
    const auto eventRow = [&](SpmiRow &r, const char *frames, const SPMITriggerEvent &event, int frame,
                              const char *field) {
        r.frames = frames;
        r.withEvent = true;
        r.event = event;
        r.frame = frame;
        r.field = field;
        r.cause = "state 0 at";
    };
    // Slave 3 writes 55h, slave 5 AAh, then slave 5 55h to register 10h.
    eventRow(rows[1], "3.00 10 55 ack park; 5.00 10 AA ack park; 5.00 10 55 ack park", SlaveEvent(5), 2,
             "data2");
    rows[1].event.data[0] = 0x55;
    rows[1].event.dataMask[0] = 0xFF;
    // The bus stalls after the address frame: 500 sample periods later.
    rows[2].frames = "5.00 10 55 ack park; 5.00 10 idle=40 55 ack park";
    rows[2].optionA = L::kBusTimeoutTrigger;
    rows[2].timeout = 500;
    rows[2].frame = 1;
    rows[2].field = "data1";
    rows[2].after = 501;
    rows[2].cause = "bus time-out at";
    // An error trigger alone: it holds at the field's end in a frame.
    const auto errorTrigger = [&](SpmiRow &r, const char *frames, quint8 optionB, int frame,
                                  const char *field, const char *cause) {
        r.frames = frames;
        r.optionB = optionB;
        r.frame = frame;
        r.field = field;
        r.cause = cause;
    };
    errorTrigger(rows[3], "5.40 55 ack park; 5.40! 55 ack park", L::kCommandParity, 1, "command",
                 "command parity error at");
    // A Register Read carries its address in the command.
    eventRow(rows[4], "2.64 park 11 park; 2.63 park 22 park", SlaveEvent(2), 1, "command");
    rows[4].event.address = 3;
    rows[4].event.addressMask = 0xFFFF;
    errorTrigger(rows[5], "5.40 55 ack park; 5.40 55 nack park", L::kNonAck, 1, "ack", "non ACK at");
    rows[6].frames = "2.60 park 11 park; 2.60 park 00! park";
    rows[6].optionA = L::kNoResponse;
    rows[6].optionB = L::kDataParity;
    rows[6].frame = 1;
    rows[6].field = "data1";
    rows[6].cause = "no response at";
    errorTrigger(rows[7], "5.01 20 01 02 ack park; 5.01 20 01 02! ack park", L::kDataParity, 1, "data3",
                 "data frame parity error at");
    eventRow(rows[8], "arb 5.00 10 55 ack park", SlaveEvent(5), 0, "command");
    const auto untriggered = [&](SpmiRow &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "5.00 10 55 ack park";
        r.withEvent = true;
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    untriggered(
        rows[9], [](QByteArray &b) { b[9] = char(0xFF); }, "SDATA channel byte is 255");
    untriggered(
        rows[10], [](QByteArray &b) { b.chop(4); }, "460 bytes");
    errorTrigger(rows[11], "5.00 10 55 ack park; 5.00 10 55 ack park!; 5.00 10 55 ack park!", L::kBusPark, 1,
                 "park1", "bus park error at");
    // Extended Register Read of one byte: the park before the data hands
    // the bus to the slave, the one after it back.
    errorTrigger(rows[12], "2.20 10 park 11 park; 2.20 10 park! 22 park", L::kBusPark, 1, "park1",
                 "bus park error at");
    errorTrigger(rows[13], "5.10 park; 5.80 ack park; 5.10 park!", L::kBusPark, 2, "park1",
                 "bus park error at");
    errorTrigger(rows[14], "5.10 park; 5.16 10 55 park; 5.1D park; 5.17 park", L::kCommandFrame, 2, "command",
                 "command frame format error at");
    errorTrigger(rows[15], "arb 5.00 10 55 ack park; arb! 5.00 10 55 ack park; arb! 5.10 park",
                 L::kArbitrationFormat, 1, "arb", "arbitration format error at");
    // The command frame is read before the sequence is dropped.
    eventRow(rows[16], "5.10 park; 5.18 55 ack park", SlaveEvent(5), 1, "command");
    rows[16].event.command = 0x18;
    rows[16].event.commandMask = 0xFF;
    const char *clean =
        "arb 5.00 10 55 ack park; 2.20 10 park 11 park; 5.10 park; 3.39 01 02 park 0A 0B park; "
        "5.1A park 33 park; 6.16 10 55 park; 5.80 ack park; arb 5.40 01 ack park; ";
    const quint8 all = L::kBusPark | L::kCommandFrame | L::kArbitrationFormat;
    errorTrigger(rows[17], "", L::kBusPark, 8, "park1", "bus park error at");
    rows[17].frames = clean + QStringLiteral("5.10 park!");
    errorTrigger(rows[18], "", L::kCommandFrame, 8, "command", "command frame format error at");
    rows[18].frames = clean + QStringLiteral("5.19 park");
    errorTrigger(rows[19], "", L::kArbitrationFormat, 8, "arb", "arbitration format error at");
    rows[19].frames = clean + QStringLiteral("arb! 5.10 park");
    errorTrigger(rows[20], "", all, 8, "park1", "bus park error at");
    rows[20].frames = clean + QStringLiteral("2.60 park! 11 park");
    errorTrigger(rows[21], "arb! 5.00 10 55 ack park; 5.00 10 55 ack park!", all, 1, "park1",
                 "bus park error at");
    rows[21].optionA = L::kArbitrationOff;
    // After an undefined command its frames are unknown: a byte that
    // looks like a bus request, a park left high are not judged.
    errorTrigger(rows[22], "5.17 80 00 park!; 5.00 10 55 ack park!", L::kBusPark | L::kArbitrationFormat, 1,
                 "park1", "bus park error at");
    const SpmiRow &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(SpmiTraffic(r.frames)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, SpmiBlock(SpmiRecord(r), r), 1810, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("PM", kRate, r.frame);
    const QString end = ClauseCaptureRun::FieldEnd(fields, r.field);
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong() + r.after);
}

// State 0 on slave 5 starts timer 1 and moves on; state 1 fires on slave 6
// once the timer has run its ticks: the first slave 6 comes too early, the
// second triggers.
void TestSPMITriggerCapture::twoStatesWithATimer()
{
    const QString frames = "5.00 10 55 ack park; 6.40 01 ack park; 6.40 02 ack park";
    QVERIFY(m_standIn.setTraffic(SpmiTraffic(frames)));
    const quint64 first = m_standIn.frameFields("PM", kRate, 0).value("command").toULongLong();
    const quint64 early = m_standIn.frameFields("PM", kRate, 1).value("command").toULongLong();
    const quint64 late = m_standIn.frameFields("PM", kRate, 2).value("command").toULongLong();
    QVERIFY(first && early > first && late > early);
    SpmiRow row;
    TrigRecord record = SpmiRecord(row);
    SlaveEvent(5).Store(record, 0);
    SlaveEvent(6).Store(record, 1);
    quint8 *area = Bytes(record) + kArea;
    area[kFirstState] = 1;
    quint8 *s0 = area + FullState(0);
    s0[kMaskA] = 0x01;
    // The next-state nibble holds the state + 1.
    WriteU16(s0 + kFlagsA, quint16(2 << kNextShift | kStartTimer1 | kStored));
    s0[kLink] = 1;
    quint8 *s1 = area + FullState(1);
    s1[kMaskA] = 0x02;
    WriteU16(s1 + kFlagsA, quint16(kTimerAtLeast | kTrigger | kStored));
    s1[kLink] = 2;
    // One tick a sample at 100 MHz: between the two slave 6 commands.
    WriteU64(area + kTimerTicks, (early + late) / 2 - first);
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, SpmiBlock(record, row), 1810, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith("state 1 at"), qPrintable(cause));
    QCOMPARE(sample, late);
}

void TestSPMITriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("no sdata") << "spmi PM sclk=1 rate=1000000 frames=\"5.00 10\""
                              << "sclk and sdata needed";
    QTest::newRow("no rate") << "spmi PM sclk=1 sdata=2 frames=\"5.00 10\""
                             << "rate missing";
    QTest::newRow("not a word") << "spmi PM sclk=1 sdata=2 rate=1000000 frames=\"5.00 zz\""
                                << "no SPMI word";
    QTest::newRow("bytes before the command") << "spmi PM sclk=1 sdata=2 rate=1000000 frames=\"10 5.00\""
                                              << "opens with its command";
    QTest::newRow("malformed command") << "spmi PM sclk=1 sdata=2 rate=1000000 frames=\"5.0G\""
                                       << "malformed";
    QTest::newRow("a broken acknowledge") << "spmi PM sclk=1 sdata=2 rate=1000000 frames=\"5.00 10 55 ack!\""
                                          << "no SPMI word";
    QTest::newRow("idle without count") << "spmi PM sclk=1 sdata=2 rate=1000000 frames=\"5.00 idle=\""
                                        << "idle=n";
}

void TestSPMITriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestSPMITriggerCapture)
#include "TestSPMITriggerCapture.moc"
