// Captures with an SVID trigger at the stand-in: the program's block of an
// SVID record, sent as the controller sends it, triggers where the
// transactions' fields end (told by the traffic's own layout of its
// tokens) and the documented rules put it; a block the instrument cannot
// judge runs untriggered with the reason told; lines the wire cannot
// carry are refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svid/core/SVIDTriggerEvent.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"
#include "trigger/protocol/svid/core/SVIDTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = SVIDTriggerLayout;

namespace {

// 4 Mbit/s: a bit is 24 samples, its halves 12.
constexpr quint64 kRate = 96000000;
// Sample expected from the rows whose block leaves the capture untriggered.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

// One case of triggersWhereTheTransactionsSay. With frame and field set, the trigger must fall
// where that field ends; with frame left at -1 the capture must run untriggered and tell why.
struct SvidRow
{
    QString frames;
    bool parityError = false;
    bool withEvent = false;
    // Stored in the record in every row, but given a program that fires on it only when withEvent
    // is set.
    SVIDTriggerEvent event;
    // Where it triggers: the field of a frame the stand-in tells; frame
    // -1: nowhere.
    int frame = -1;
    QString field;
    QString cause;
    // Works on the finished block, after the record has been turned into bytes; empty where the
    // block is sent as built.
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

// The record the dialog would store: SCLK 4, SDATA 5, ALERT 6, AUX 7, the
// row's options and event 0, and, with an event, a program of state 0
// firing on it.
QByteArray SvidBlock(const SvidRow &row)
{
    TrigRecord record;
    // Has to stay ahead of the setters below, which write into the cleared record.
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    // The numbers must agree with SvidTraffic: k = 2 gives channel 6, the wire named alert=6
    // there.
    for (int k = 0; k < 4; ++k)
        SVIDTriggerRecord::SetChannel(record, k, 4 + k);
    row.event.Store(record, 0);
    SVIDTrigOptions options;
    options.parityError = row.parityError;
    // ALERT is switched on for all rows, though only row 3 puts a condition on it.
    options.alert = true;
    SVIDTriggerRecord::WriteOptions(record, options);
    if (row.withEvent) {
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    QByteArray block = SVIDTriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString SvidTraffic(const QString &frames)
{
    // At 96 MHz this rate makes a bit 24 samples long. Only the first transaction has a fixed
    // place, sample 300000; the others follow gaps from a range and have to be asked for.
    return QStringLiteral("seed 57\nsvid VR sclk=4 sdata=5 alert=6 aux=7 rate=4000000 start=300000 gap=2-30 "
                          "frames=\"%1\"\n")
        .arg(frames);
}

// A negative argument leaves its field without care, so SvidEvent(2, -1, -1) asks for address 2
// and nothing else. The payloads are not covered; row 4 sets them itself.
SVIDTriggerEvent SvidEvent(int address, int command, int ack)
{
    SVIDTriggerEvent e;
    if (address >= 0) {
        e.address = quint8(address);
        e.addressCare = 0xFF;
    }
    if (command >= 0) {
        e.command = quint8(command);
        e.commandCare = 0xFF;
    }
    if (ack >= 0) {
        e.ack = quint8(ack);
        e.ackCare = 0xFF;
    }
    return e;
}

} // namespace

class TestSVIDTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    // QtTest runs this once, after the last slot.
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheTransactionsSay_data();
    void triggersWhereTheTransactionsSay();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

// The table carries only the index of a case that triggersWhereTheTransactionsSay builds. Names,
// indices and the size of the vector there have to be changed together.
void TestSVIDTriggerCapture::triggersWhereTheTransactionsSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("SetVID-Fast to address 2 with ACK") << 0;
    QTest::newRow("command not SetVID-Fast") << 1;
    QTest::newRow("a parity error") << 2;
    QTest::newRow("ALERT low") << 3;
    QTest::newRow("payload not 7Fh, slave A5h") << 4;
    QTest::newRow("AUX high") << 5;
    QTest::newRow("an event caring for nothing") << 6;
    QTest::newRow("a parity error without its trigger") << 7;
    QTest::newRow("no SDATA channel") << 8;
    QTest::newRow("SCLK beyond the readable channels") << 9;
    QTest::newRow("another size") << 10;
}

// Runs the chosen case and compares the trigger sample with the end of the field that settles it.
// For an event this is the last field it cares for: ack in row 0, command in row 1, address in row
// 7.
void TestSVIDTriggerCapture::triggersWhereTheTransactionsSay()
{
    QFETCH(int, row);
    std::vector<SvidRow> rows(11);
    // Address 1 passes, then a NAK: the third one triggers.
    rows[0].frames = "v1.01.20.2.00; v2.01.20.1.00; S v2.01.20.2.00 P";
    rows[0].withEvent = true;
    // Address 2, command 1 and acknowledge 2 are all required; the second transaction fails only
    // on its acknowledge of 1.
    rows[0].event = SvidEvent(2, 1, 2);
    rows[0].frame = 2;
    rows[0].field = "ack";
    rows[0].cause = "state 0 at";
    rows[1].frames = "v2.01.10.2.00; v3.07.11.2.00; v2.07.00.2.55";
    rows[1].withEvent = true;
    rows[1].event = SvidEvent(2, 1, -1);
    // The inequality covers the command alone. The second transaction has another command but
    // address 3, so it does not fire; the third has address 2 and command 07h.
    rows[1].event.commandNotEqual = true;
    rows[1].frame = 2;
    rows[1].field = "command";
    rows[1].cause = "state 0 at";
    // Without an event only the parity trigger can fire. It does so at the parity bit after the
    // master's payload, before the acknowledge is on the wire.
    rows[2].frames = "v2.01.10.2.00; v3.05.AA.2.00:e2; v2.01.10.2.00";
    rows[2].parityError = true;
    rows[2].frame = 1;
    rows[2].field = "parity";
    rows[2].cause = "parity error at";
    // The three transactions differ only in the A of the second, which takes ALERT low.
    rows[3].frames = "v2.07.00.2.11; v2.07.00.2.11 A; v2.07.00.2.11";
    rows[3].withEvent = true;
    // No field of the transaction is cared for, so the event is already settled when the address
    // ends; the AUX condition of row 5 behaves the same way.
    rows[3].event.alertCare = 1;
    rows[3].frame = 1;
    rows[3].field = "address";
    rows[3].cause = "state 0 at";
    rows[4].frames = "v0.01.7F.2.A5; v0.01.7E.2.A4; v0.01.7E.2.A5";
    rows[4].withEvent = true;
    rows[4].event.master = 0x7F;
    rows[4].event.masterCare = 0xFF;
    // Applies to the master's payload and not to the slave's. The second transaction carries 7Eh
    // and A4h and would fire if the slave's byte were reversed too; the third has 7Eh with the A5h
    // that is asked for.
    rows[4].event.payloadNotEqual = true;
    rows[4].event.slave = 0xA5;
    rows[4].event.slaveCare = 0xFF;
    rows[4].frame = 2;
    rows[4].field = "slave";
    rows[4].cause = "state 0 at";
    rows[5].frames = "v1.01.00.2.00; v1.01.00.2.00 aux=1";
    rows[5].withEvent = true;
    rows[5].event.aux = 1;
    rows[5].event.auxCare = 1;
    rows[5].frame = 1;
    rows[5].field = "address";
    rows[5].cause = "state 0 at";
    // Without any condition the first transaction matches, whatever it carries.
    rows[6].frames = "v9.1F.FF.3.FF; v1.01.00.2.00";
    rows[6].withEvent = true;
    rows[6].frame = 0;
    rows[6].field = "address";
    rows[6].cause = "state 0 at";
    // A wrong parity with the error trigger off: the event decides.
    rows[7].frames = "v3.05.AA.2.00:e2; v2.01.10.2.00";
    rows[7].withEvent = true;
    // The broken transaction has address 3 and does not match, so the trigger falls in the next
    // one, at the end of its address.
    rows[7].event = SvidEvent(2, -1, -1);
    rows[7].frame = 1;
    rows[7].field = "address";
    rows[7].cause = "state 0 at";
    // Prepares a block the instrument has to turn down; frame keeps its -1, which selects the
    // untriggered checks below.
    const auto untriggered = [&](SvidRow &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "v2.01.10.2.00";
        r.withEvent = true;
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    untriggered(
        rows[8], [](QByteArray &b) { b[9] = char(0xFF); }, "SDATA channel byte is 255");
    // 100 is a channel number and not the 255 of an unassigned channel, so it is turned down for
    // its range: the readable channels end at 63.
    untriggered(
        rows[9], [](QByteArray &b) { b[8] = char(100); }, "beyond the 64 channels");
    // The full block has 216 bytes; one less is enough to be turned down.
    untriggered(
        rows[10], [](QByteArray &b) { b.chop(1); }, "215 bytes");
    const SvidRow &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(SvidTraffic(r.frames)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, SvidBlock(r), 1780, &sample, &cause, kRate));
    // The cause is checked before the sample, so a trigger for another reason shows the
    // instrument's own words.
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("VR", kRate, r.frame);
    const QString end = ClauseCaptureRun::FieldEnd(fields, r.field);
    // A missing field would convert to 0 below; this check names the field instead.
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong());
}

void TestSVIDTriggerCapture::controlTellsTheFieldEnds()
{
    // 3 start bits, then address, command, payload, parity, 3 end bits, 2
    // turnaround bits, ack, slave payload and its parity; each field ends
    // one sample past the rising edge of its last bit (halves of 12 samples
    // from 300000, the edge at a bit's second half).
    QVERIFY(m_standIn.setTraffic(SvidTraffic("v2.01.20.2.00")));
    const QMap<QString, QString> fields = m_standIn.frameFields("VR", kRate, 0);
    // The address takes bits 3 to 6, counted from 0, so it ends at 300000 + 6 * 24 + 12 + 1 =
    // 300157. The acknowledge ends with bit 27: 300000 + 27 * 24 + 13 = 300661. The transaction is
    // over half a bit past its 37 bits, at 300900.
    const QString expected = "start=300000 address=300157 command=300277 master=300469 parity=300493 "
                             "ack=300661 slave=300853 slave-parity=300877 end=300900";
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(fields.contains(name), qPrintable(name));
        // Name and value are compared as one text, so a mismatch tells which field is off.
        QCOMPARE(name + "=" + fields.value(name), pair);
    }
    // The traffic holds one transaction, so index 1 is past the end and gives no fields.
    QVERIFY(m_standIn.frameFields("VR", kRate, 1).isEmpty());
}

void TestSVIDTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("a byte of the records") << "svid B sclk=0 sdata=1 rate=1000000 frames=\"v1.01.00.2.00 A5\""
                                           << "carries transactions, not \"A5\"";
    QTest::newRow("two transactions in a frame")
        << "svid B sclk=0 sdata=1 rate=1000000 frames=\"v1.01.00.2.00 v1.02.00.2.00\""
        << "one transaction per frame";
    // Command 20h is 32, one past the 31 that five bits can hold.
    QTest::newRow("a malformed transaction") << "svid B sclk=0 sdata=1 rate=1000000 frames=\"v1.20.00.2.00\""
                                             << "the command is hex 00 to 1F";
    // S and P may stand around a transaction, as in row 0 above, but do not make a frame by
    // themselves.
    QTest::newRow("a frame without a transaction") << "svid B sclk=0 sdata=1 rate=1000000 frames=\"S P\""
                                                   << "a frame without a transaction";
    // The blank between the two semicolons counts as a frame with nothing in it.
    QTest::newRow("an empty frame") << "svid B sclk=0 sdata=1 rate=1000000 frames=\"v1.01.00.2.00; ;\""
                                    << "empty frame";
    QTest::newRow("an AUX level of 2") << "svid B sclk=0 sdata=1 rate=1000000 frames=\"v1.01.00.2.00 aux=2\""
                                       << "not \"aux=2\"";
    QTest::newRow("unquoted") << "svid B sclk=0 sdata=1 rate=1000000 frames=v1.01.00.2.00"
                              << "quoted";
    QTest::newRow("no SDATA") << "svid B sclk=0 rate=1000000 frames=\"v1.01.00.2.00\""
                              << "sclk and sdata needed";
    QTest::newRow("no rate") << "svid B sclk=0 sdata=1 frames=\"v1.01.00.2.00\""
                             << "rate missing";
    QTest::newRow("no frames") << "svid B sclk=0 sdata=1 rate=1000000"
                               << "frames missing";
    // Both wires are named here, so the line gets past the check for missing channels and fails on
    // sharing channel 3.
    QTest::newRow("one channel twice") << "svid B sclk=3 sdata=3 rate=1000000 frames=\"v1.01.00.2.00\""
                                       << "used twice";
}

void TestSVIDTriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestSVIDTriggerCapture)
#include "TestSVIDTriggerCapture.moc"
