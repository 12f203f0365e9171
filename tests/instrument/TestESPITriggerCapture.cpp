// Captures with an eSPI trigger at the stand-in: the program's block of an
// eSPI record, sent as the controller sends it, triggers where the
// transactions end (told by the traffic's own layout of its tokens) when
// the event's entry or a chosen error holds; a block the instrument cannot
// judge runs untriggered with the reason told; lines the wire cannot carry
// are refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/espi/core/ESPITriggerEvent.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"
#include "trigger/protocol/espi/core/ESPITriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = ESPITriggerLayout;

namespace {

// 10 MHz eSPI clocks: ten samples each.
constexpr quint64 kRate = 100000000;
// The sample an untriggered capture reports; rows that expect no trigger compare against it.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// SCLK, CS#, I/O 0-3; no Alert pin.
const QVector<int> kChannels{4, 5, 6, 7, 8, 9, -1};

struct Row
{
    QString frames;
    // Lines in use: 1, 2 or 4. Traffic() writes the number as it is, Block() turns it into the
    // record's mode 0, 1 or 2, so wire and record agree.
    int io = 1;
    quint8 errors = 0;
    // Block() stores the event either way, but without this flag no program is written to fire on
    // it.
    bool withEvent = false;
    ESPITriggerEvent event;
    // The frame whose end triggers; -1: none.
    int frame = -1;
    QString cause;
    // Changes the finished block rather than the record, so a row can hold bytes Block() would not
    // produce by itself.
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

// Compares the whole opcode; the response code counts just in the bits of codeMask, so the default
// of 0 accepts any response. With code 08h and mask 0Fh, a response of 01h fails and 08h holds.
ESPITriggerEvent OpcodeEvent(quint8 opcode, quint8 code = 0, quint8 codeMask = 0)
{
    ESPITriggerEvent e;
    e.opcode = opcode;
    e.opcodeMask = 0xFF;
    e.respCode = code;
    e.respCodeMask = codeMask;
    return e;
}

// The record the dialog would store: the row's options and event 0, and,
// with an event, a program of state 0 firing on it.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    // Reads one entry of kChannels per signal, so that list must stay at least kSignals long and
    // in the layout's signal order.
    for (int c = 0; c < L::kSignals; ++c)
        SetProtocolChannelWord(record, ESPITriggerRecord::Layout(), c, kChannels[c]);
    // The event must go to index 0, since the program written below fires on event zero.
    row.event.Store(record, 0);
    ESPITrigOptions options;
    options.ioMode = row.io == 4 ? 2 : row.io == 2 ? 1 : 0;
    options.errors = row.errors;
    ESPITriggerRecord::WriteOptions(record, options);
    if (row.withEvent) {
        // The program is written straight into the record's bytes, so this has to happen before
        // the device block is built from them.
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    QByteArray block = ESPITriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

// Frame positions depend on the gap: a caller that compares against fixed sample numbers passes
// "0" instead of the default range.
QString Traffic(const QString &frames, int io, const QString &gap = "2-30")
{
    return QStringLiteral("seed 57\nespi HOST sclk=4 cs=5 io0=6 io1=7 io2=8 io3=9 rate=10000000 io=%1 start=300000 "
                          "gap=%2 frames=\"%3\"\n")
        .arg(io)
        .arg(gap, frames);
}

} // namespace

class TestESPITriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    // Qt Test calls this before each data row, not just once per function, so every capture starts
    // after a restart.
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheTransactionsSay_data();
    void triggersWhereTheTransactionsSay();
    void controlTellsTheFieldEnds_data();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestESPITriggerCapture::triggersWhereTheTransactionsSay_data()
{
    // Just an index goes through the data table; the test function builds the rows itself. The
    // names here must keep the order of its rows.
    QTest::addColumn<int>("row");
    QTest::newRow("GET_STATUS answered ACCEPT") << 0;
    QTest::newRow("PUT_VWIRE data at offset 2") << 1;
    QTest::newRow("a CRC error") << 2;
    QTest::newRow("quad mode, the status compared") << 3;
    QTest::newRow("dual mode, a configuration read's address") << 4;
    QTest::newRow("an opcode error") << 5;
    QTest::newRow("I/O mode 3") << 6;
    QTest::newRow("no CS# channel") << 7;
    QTest::newRow("another size") << 8;
}

void TestESPITriggerCapture::triggersWhereTheTransactionsSay()
{
    QFETCH(int, row);
    // The size must match the indices in the data function. All rows are built on each run and one
    // is used.
    std::vector<Row> rows(9);
    // A configuration read answered ACCEPT with data, then a status read
    // DEFERred, then one ACCEPTed.
    rows[0].frames = "S 21 00 08 C FF | 08 01 00 00 00 0F 03 C P; S 25 C FF | 01 0F 03 C P; S 25 C FF | 08 0F 03 C P";
    rows[0].withEvent = true;
    // Frame 0 fails on its opcode 21h, frame 1 on its response (01h under mask 0Fh is 1, not 8),
    // so frame 2 is the first match.
    rows[0].event = OpcodeEvent(0x25, 0x08, 0x0F);
    rows[0].frame = 2;
    rows[0].cause = "state 0 at";
    // Wire data D0-D3: 02 41 03 00, then 05 00 41 01; 41h at offset 2 only
    // in the second.
    rows[1].frames = "S 04 01 02 41 03 00 C FF | 08 0F 03 C P; S 04 01 05 00 41 01 C FF | 08 0F 03 C P";
    rows[1].withEvent = true;
    rows[1].event = OpcodeEvent(0x04);
    // Without a fixed offset the 41h at offset 1 of the first transaction would match too, and the
    // trigger would come one frame early.
    rows[1].event.anyOffset = false;
    rows[1].event.offset = 2;
    rows[1].event.cmdData[0] = 0x41;
    rows[1].event.cmdDataMask[0] = 0xFF;
    rows[1].frame = 1;
    rows[1].cause = "state 0 at";
    // Frame 1 has the bad CRC in its command, frame 2 in its response. The first of them must
    // trigger, by the error option alone, as no event is set.
    rows[2].frames = "S 25 C FF | 08 0F 03 C P; S 25 C! FF | 08 0F 03 C P; S 25 C FF | 08 0F 03 C! P";
    rows[2].errors = L::kCrcError;
    rows[2].frame = 1;
    rows[2].cause = "CRC error at";
    rows[3].frames = "S 25 C FF | 08 0F 00 C P; S 25 C FF | 08 0F 03 C P";
    rows[3].io = 4;
    rows[3].withEvent = true;
    rows[3].event = OpcodeEvent(0x25, 0x08, 0x0F);
    // The status goes out low byte first: 0F 03 reads as 030Fh, while frame 0 sends 0F 00, or
    // 000Fh, and differs in the high byte.
    rows[3].event.status = 0x030F;
    rows[3].event.statusMask = 0xFFFF;
    rows[3].frame = 1;
    rows[3].cause = "state 0 at";
    rows[4].frames = "S 21 00 04 C FF | 08 01 00 00 00 0F 03 C P; S 21 00 08 C FF | 08 01 00 00 00 0F 03 C P";
    rows[4].io = 2;
    rows[4].withEvent = true;
    rows[4].event = OpcodeEvent(0x21);
    // The second byte after the opcode is the one that differs: 04h in frame 0, 08h in frame 1.
    rows[4].event.header[1] = 0x08;
    rows[4].event.headerMask[1] = 0xFF;
    rows[4].frame = 1;
    rows[4].cause = "state 0 at";
    rows[5].frames = "S 25 C FF | 08 0F 03 C P; S 77 C FF | 08 0F 03 C P";
    rows[5].errors = L::kOpcodeError;
    rows[5].frame = 1;
    rows[5].cause = "opcode error at";
    // Sets up a row whose block is spoiled after it is built. Its frame stays -1, so the test
    // expects the armed sample and the misfit text.
    const auto untriggered = [&](Row &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "S 25 C FF | 08 0F 03 C P";
        r.errors = L::kCrcError;
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    // C0h sets the top two bits of the byte, which reads as mode 3; Block() itself writes modes 0
    // to 2.
    untriggered(rows[6], [](QByteArray &b) { b[138] = char(0xC0); }, "I/O mode 3");
    untriggered(rows[7], [](QByteArray &b) { b[9] = char(0xFF); }, "CS# channel byte is 255");
    // One byte short of the full 584.
    untriggered(rows[8], [](QByteArray &b) { b.chop(1); }, "583 bytes");
    const Row &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(Traffic(r.frames, r.io)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1770, &sample, &cause, kRate));
    // The cause is checked before the sample, so a trigger for the wrong reason shows its text
    // instead of two differing numbers.
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("HOST", kRate, r.frame);
    // A missing field would convert to 0 and look like a misplaced trigger, so its presence is
    // checked first.
    QVERIFY(!fields.value("end").isEmpty());
    QCOMPARE(sample, fields.value("end").toULongLong());
}

void TestESPITriggerCapture::controlTellsTheFieldEnds_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("io");
    // Fields to find, parted by spaces. For single I/O: 300000 plus two halves is start 300010; a
    // half of 5 and a byte of 80 samples end the first byte at 300095, each later one comes 80 on,
    // and a last half gives 300580.
    QTest::addColumn<QString>("expected");
    // Half clocks of five samples from 300000: two idle, CS# a half before
    // the first clock; a byte is 16 halves single, 8 dual, 4 quad.
    QTest::newRow("GET_STATUS, single I/O")
        << "S 25 C FF | 08 0F 03 C P" << 1
        << "start=300010 bytes=300095,300175,300255,300335,300415,300495,300575 end=300580";
    // Four lines carry a byte in two clocks, 20 samples, so the first ends at 300010 + 5 + 20 =
    // 300035.
    QTest::newRow("GET_STATUS, quad I/O")
        << "S 25 C FF | 08 0F 03 C P" << 4
        << "start=300010 bytes=300035,300055,300075,300095,300115,300135,300155 end=300160";
    QTest::newRow("an Alert") << "A" << 1 << "start=300010 end=300050";
}

void TestESPITriggerCapture::controlTellsTheFieldEnds()
{
    QFETCH(QString, frames);
    QFETCH(int, io);
    QFETCH(QString, expected);
    // A gap of 0 keeps the start fixed, which the literal sample numbers rely on.
    QVERIFY(m_standIn.setTraffic(Traffic(frames, io, "0")));
    const QMap<QString, QString> fields = m_standIn.frameFields("HOST", kRate, 0);
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(fields.contains(name), qPrintable(name));
        QCOMPARE(name + "=" + fields.value(name), pair);
    }
    // Each row sends one frame, so index 1 is past the end and must give no fields.
    QVERIFY(m_standIn.frameFields("HOST", kRate, 1).isEmpty());
}

void TestESPITriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // A valid start of a line without io2 and io3, which lets the io=4 row fail on just those.
    // Rows that lack cs or rate, or repeat a channel, spell out their own line.
    const QString head = "espi B sclk=0 cs=1 io0=2 io1=3 rate=10000000 ";
    QTest::newRow("an unknown token") << head + "frames=\"S 25 FOO P\"" << "\"FOO\" is no eSPI byte";
    QTest::newRow("a record's error code") << head + "frames=\"S 25:e2 P\"" << "\"25:e2\" is no eSPI byte";
    QTest::newRow("no S") << head + "frames=\"25 C P\"" << "begins with \"S\"";
    QTest::newRow("no P") << head + "frames=\"S 25 C\"" << "ends with \"P\"";
    QTest::newRow("two turnarounds") << head + "frames=\"S 25 | 08 | 00 P\"" << "one \"|\"";
    QTest::newRow("an Alert inside") << head + "frames=\"S 25 A P\"" << "\"A\" stands alone";
    QTest::newRow("an empty transaction") << head + "frames=\"S P\"" << "without a command";
    QTest::newRow("unquoted") << head + "frames=S" << "quoted";
    QTest::newRow("io=3") << head + "io=3 frames=\"S 25 P\"" << "io must be 1, 2 or 4";
    QTest::newRow("quad without I/O 2") << head + "io=4 frames=\"S 25 P\"" << "io2 and io3 needed";
    QTest::newRow("no CS#") << "espi B sclk=0 io0=2 io1=3 rate=1000 frames=\"S 25 P\"" << "sclk, cs and io0 needed";
    QTest::newRow("no rate") << "espi B sclk=0 cs=1 io0=2 io1=3 frames=\"S 25 P\"" << "rate missing";
    QTest::newRow("no frames") << head << "frames missing";
    QTest::newRow("one channel twice") << "espi B sclk=0 cs=0 io0=2 io1=3 rate=1000 frames=\"S 25 P\""
                                       << "used twice";
}

void TestESPITriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    TrafficDescription description;
    std::string why;
    QVERIFY(!TrafficDescription::Parse(line.toStdString(), &description, &why));
    QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
    QVERIFY(!m_standIn.setTraffic(line));
    QVERIFY2(m_standIn.lastError().contains(error), qPrintable(m_standIn.lastError()));
}

LUMIDEX_TEST_MAIN(TestESPITriggerCapture)
#include "TestESPITriggerCapture.moc"
