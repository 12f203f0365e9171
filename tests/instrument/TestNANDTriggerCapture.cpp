// Captures with a NAND flash trigger at the stand-in: the program's block
// of a NAND record, sent as the controller sends it, triggers where the
// traffic's own layout of its cycles and the documented rules put it; a
// block the instrument cannot judge runs untriggered with the reason told;
// lines the wire cannot carry are refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDTriggerEvent.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = NANDTriggerLayout;

namespace {

// 10 MHz bus cycles at 100 MHz: a cycle is 10 samples.
constexpr quint64 kRate = 100000000;
// The sample an untriggered run must report; rows with frame -1 compare with it.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

// One case: the traffic, the record's options and event, and the sample expected as a place in the
// traffic's layout plus a delay. Rows that damage the block leave frame at -1 and name the misfit.
struct Row
{
    QString frames;
    QString extra; // more keys of the line
    // Steers both sides at once: the record's I/O channels and option, and the io= range and x16
    // key of the line.
    bool x16 = false;
    // Called on options that already hold the common defaults, so a row states only what differs.
    std::function<void(NANDTrigOptions &)> options;
    bool withEvent = true;
    NANDTriggerEvent event;
    // Where it triggers: a field of a frame (its k-th sample) plus samples;
    // frame -1: nowhere.
    int frame = -1;
    // Names a comma-separated list of samples, one for each cycle of that kind; index picks the
    // entry, counted from 0.
    QString field;
    int index = 0;
    // Samples after the listed cycle at 10 ns each, such as 2 for a tREA of 20 ns.
    quint64 plus = 0;
    QString cause = "state 0 at";
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

// The full mask makes all eight command bits count; address and data conditions stay at the
// event's defaults.
NANDTriggerEvent CommandEvent(quint8 command)
{
    NANDTriggerEvent e;
    e.command = command;
    e.commandMask = 0xFF;
    return e;
}

// Works on a copy and hands it back, so it can wrap CommandEvent. It fills the first data word
// alone, and the offset counts from 0: offset 3 is the fourth word.
NANDTriggerEvent WithData(NANDTriggerEvent e, int offset, quint16 word, quint16 mask)
{
    e.dataOn = true;
    e.dataOffset = quint8(offset);
    e.data[0] = word;
    e.dataMask[0] = mask;
    return e;
}

// The record the dialog would store, event 0 in the one state of the
// default program, as the block the controller sends.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    // Channel 7 is left out here as on the traffic's line: 0 to 6 carry the control lines and the
    // I/O lines start at 8, up to 15, or 23 with x16.
    QVector<int> channels{0, 1, 2, 3, 4, 5, 6};
    for (int j = 0; j < (row.x16 ? 16 : 8); ++j)
        channels << 8 + j;
    NANDTriggerRecord::MakeDefaultRecord(record, channels, channels.size());
    record.SampleRate = kRate;
    NANDTrigOptions o;
    // R/B# is ignored unless a row says otherwise, so most rows judge commands without regard to
    // busy periods.
    o.rbNotMonitored = true;
    o.x16 = row.x16;
    // 20000 ps are two samples at 100 MHz, the delay rows 2 and 6 add to their read cycle.
    o.treaPs = 20000;
    NANDTriggerRecord::SetDefaultBusyCommands(o.busyCommands, o.busyEnabled, 8);
    // Runs after the defaults, which would otherwise overwrite the row's choices.
    if (row.options)
        row.options(o);
    // Without an event of the row, event 0 stays as the default record has it.
    if (row.withEvent)
        row.event.Store(record, 0);
    NANDTriggerRecord::WriteOptions(record, o);
    QByteArray block = NANDTriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

// The second and third markers stand right before frames=, so "x16 " and a row's extra keys must
// bring their own trailing space.
QString Traffic(const Row &row)
{
    return QStringLiteral("seed 59\nnand FL cle=0 ale=1 re=2 we=3 ce=4 rb=5 dqs=6 io=%1 rate=10000000 "
                          "start=300000 gap=3-12 trea=15 %2%3frames=\"%4\"\n")
        .arg(row.x16 ? "8-23" : "8-15")
        .arg(row.x16 ? "x16 " : "")
        .arg(row.extra)
        .arg(row.frames);
}

} // namespace

class TestNANDTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheCyclesSay_data();
    void triggersWhereTheCyclesSay();
    void controlTellsTheCycles();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestNANDTriggerCapture::triggersWhereTheCyclesSay_data()
{
    // The index selects an entry of the vector built in the test, so names and entries must stay
    // in the same order, 0 to 12.
    QTest::addColumn<int>("row");
    QTest::newRow("PAGE READ to a row >= a bound") << 0;
    QTest::newRow("ERASE Address In Range") << 1;
    QTest::newRow("data at an offset on x16") << 2;
    QTest::newRow("READ STATUS while busy") << 3;
    QTest::newRow("a command outside the busy list while busy") << 4;
    QTest::newRow("a busy period over tBusy") << 5;
    QTest::newRow("reversed RE#") << 6;
    QTest::newRow("DDR data on DQS edges") << 7;
    QTest::newRow("another size") << 8;
    QTest::newRow("no WE# channel") << 9;
    QTest::newRow("DDR without a DQS channel") << 10;
    QTest::newRow("I/O beyond the traffic's channels") << 11;
    QTest::newRow("the serial-flash size under 320: read as serial flash") << 12;
}

void TestNANDTriggerCapture::triggersWhereTheCyclesSay()
{
    QFETCH(int, row);
    std::vector<Row> rows(13);
    // Column 0800h: row 012344h passes, 012346h is at or above 012345h.
    rows[0].frames = "C 00 A 00 08 44 23 01 C 30 busy=3 ready D 11 22; C 00 A 00 08 46 23 01 C 30 busy=3 ready D 33";
    rows[0].event = CommandEvent(0x00);
    rows[0].event.condition = NANDTriggerEvent::AtLeast;
    rows[0].event.rowA = 0x012345;
    // With the column on, the first two address bytes, 00 08, are not part of the row; the row is
    // 46 23 01, low byte first, hence 012346h.
    rows[0].event.columnOn = true;
    rows[0].frame = 1;
    rows[0].field = "addr";
    // The fifth address cycle brings the row's last byte, and only then can the comparison be
    // made.
    rows[0].index = 4;
    // Three row bytes, no column: 000010h passes, 000200h is in range.
    rows[1].frames = "C 60 A 10 00 00 C D0 busy=3 ready; C 60 A 00 02 00 C D0 busy=3 ready";
    rows[1].event = CommandEvent(0x60);
    rows[1].event.condition = NANDTriggerEvent::InRange;
    rows[1].event.rowA = 0x000100;
    rows[1].event.rowB = 0x000300;
    rows[1].frame = 1;
    rows[1].field = "addr";
    // With no column the row is complete on the third address cycle.
    rows[1].index = 2;
    // The data after 30h, word 3: ABCDh is word 2 in the first frame.
    rows[2].frames = "C 00 A 00 00 00 00 00 C 30 busy=2 ready W 1111 2222 ABCD 4444; "
                     "C 00 A 00 00 00 00 00 C 30 busy=2 ready W 1111 2222 3333 ABCD 5555";
    rows[2].x16 = true;
    // Data is counted from the command 30h that ends the address, not from 00h. The mask covers
    // all 16 bits, since x16 moves a word a cycle.
    rows[2].event = WithData(CommandEvent(0x30), 3, 0xABCD, 0xFFFF);
    rows[2].frame = 1;
    rows[2].field = "rdata";
    rows[2].index = 3;
    rows[2].plus = 2; // tREA 20 ns
    // R/B# monitored: 70h is in the busy list, 90h is not.
    const auto monitored = [](NANDTrigOptions &o) {
        o.rbNotMonitored = false;
        o.busyCommandsOn = true;
    };
    rows[3].frames = "C 80 A 00 00 00 00 00 P 12 34 C 10 busy=20 C 90 A 00 C 70 D E0 ready C 90 A 00 D 2C";
    rows[3].options = monitored;
    rows[3].event = CommandEvent(0x70);
    rows[3].frame = 0;
    rows[3].field = "cmd";
    // The commands of the frame are 80, 10, 90, 70 and 90, so index 3 is the 70h sent while R/B#
    // is low.
    rows[3].index = 3;
    // Same traffic and options, so this copy has to follow the last line that fills row 3.
    rows[4] = rows[3];
    rows[4].event = CommandEvent(0x90);
    // The 90h at index 2 falls in the busy period and must be passed over; the one after ready,
    // index 4, triggers.
    rows[4].index = 4;
    // Entry 0: 10 us after D0h; the first erase is busy 5 us, the second 20.
    rows[5].frames = "C 60 A 01 00 00 C D0 busy=5 ready; C 60 A 02 00 00 C D0 busy=20 ready";
    rows[5].options = [](NANDTrigOptions &o) {
        o.busyTimeOn = true;
        // 1000 periods of 10 ns are the 10 us. The four bytes after this word are all set to D0h,
        // the command the time belongs to.
        WriteU32(o.busyEntries[0], 0x80000000u | 1000u);
        std::memset(o.busyEntries[0] + 4, 0xD0, 4);
    };
    rows[5].withEvent = false;
    rows[5].frame = 1;
    rows[5].field = "busy";
    // The second busy period lasts 2000 samples, so the trigger comes 1000 after R/B# falls. The
    // first lasts 500 and never gets that far.
    rows[5].plus = 1000;
    rows[5].cause = "busy time at";
    rows[6].frames = "C 05 A 00 00 C E0 D 5A 00 A5";
    rows[6].extra = "rev-re ";
    // The traffic's rev-re and this option belong together: one inverts the line, the other tells
    // the trigger to read it so.
    rows[6].options = [](NANDTrigOptions &o) { o.reverseRe = true; };
    rows[6].event = WithData(CommandEvent(0xE0), 2, 0xA5, 0xFF);
    rows[6].frame = 0;
    rows[6].field = "rdata";
    rows[6].index = 2;
    rows[6].plus = 2;
    // Two bytes a cycle; tDQSQ 10 ns, one sample.
    rows[7].frames = "C 00 A 00 00 00 00 00 C 30 busy=2 ready D 01 02 03 04 05 06";
    rows[7].extra = "ddr tdqsq=5 ";
    rows[7].options = [](NANDTrigOptions &o) {
        o.dqsUsed = true;
        o.ddrStartup = true;
        o.tdqsqPs = 10000;
    };
    // Counted in bytes, not cycles: offset 4 is the fifth byte, 05h, the first of the third cycle.
    rows[7].event = WithData(CommandEvent(0x30), 4, 0x05, 0xFF);
    rows[7].frame = 0;
    rows[7].field = "rdata";
    rows[7].index = 4;
    // The option's 10000 ps make one sample after the DQS edge.
    rows[7].plus = 1;
    // The event asks for 00h and the traffic sends it, so the lack of a trigger comes from the
    // damage. The frame stays at -1.
    const auto untriggered = [&](Row &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "C 00 A 00";
        r.event = CommandEvent(0x00);
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    // The whole block has 476 bytes, so one less no longer fits.
    untriggered(
        rows[8], [](QByteArray &b) { b.chop(1); }, "475 bytes");
    untriggered(
        rows[9], [](QByteArray &b) { b[8 + L::WE] = char(0xFF); }, "WE# channel byte is 255");
    untriggered(
        rows[10],
        [](QByteArray &b) {
            // The OR sets one bit and keeps the rest of the byte; together with the DQS channel
            // byte of 255 the block asks for DDR without a strobe.
            b[137] = char(quint8(b[137]) | 0x10);
            b[8 + L::DQS] = char(0xFF);
        },
        "DQS channel byte is 255");
    untriggered(
        rows[11], [](QByteArray &b) { b[8 + L::IO0 + 3] = char(70); }, "beyond the 64 channels");
    // Until the serial-flash matcher serves 484-byte blocks under 320.
    untriggered(
        rows[12], [](QByteArray &b) { b.append(QByteArray(8, '\0')); }, "serial-flash trigger block");
    const Row &r = rows[size_t(row)];

    QVERIFY2(m_standIn.setTraffic(Traffic(r)), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1320, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("FL", kRate, r.frame);
    // A field that is absent or an index past its list yields an empty text and no crash, and the
    // check below then fails with the field's name.
    const QString at = fields.value(r.field).split(',').value(r.index);
    QVERIFY2(!at.isEmpty(), qPrintable(r.field));
    QCOMPARE(sample, at.toULongLong() + r.plus);
}

void TestNANDTriggerCapture::controlTellsTheCycles()
{
    // From 300000, quarters of 2.5 samples; the frame begins a cycle in.
    Row row;
    row.frames = "C 70 A 12 D 34 P 56 busy=1 ready C FF";
    QVERIFY(m_standIn.setTraffic(Traffic(row)));
    const QMap<QString, QString> fields = m_standIn.frameFields("FL", kRate, 0);
    // Ten samples after the line's start, one bus cycle. C, A, D and P then take a cycle each,
    // from 300010, 300020, 300030 and 300040.
    QCOMPARE(fields.value("start"), QString("300010"));
    // A command is told half a cycle in, 300010 + 5. The second entry is FFh, whose cycle starts
    // at 300170, one cycle after ready.
    QCOMPARE(fields.value("cmd"), QString("300015,300175"));
    QCOMPARE(fields.value("addr"), QString("300025"));
    // A read cycle is told at its start, unlike the written ones, which are told at their middle;
    // this is why rows add tREA to rdata.
    QCOMPARE(fields.value("rdata"), QString("300030"));
    QCOMPARE(fields.value("wdata"), QString("300045"));
    // R/B# falls a cycle after P and rises 1 us later.
    QCOMPARE(fields.value("busy"), QString("300060"));
    // 1 us at 100 MHz is 100 samples after the fall at 300060.
    QCOMPARE(fields.value("ready"), QString("300160"));
    QCOMPARE(fields.value("end"), QString("300180"));
    QVERIFY(m_standIn.frameFields("FL", kRate, 1).isEmpty());
}

void TestNANDTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // A complete and valid start of a line, ending in a space, so that the part each row adds is
    // the only thing to refuse. Rows about a missing or doubled key write their line in full.
    const QString head = "nand B cle=0 ale=1 re=2 we=3 ce=4 rb=5 io=8-15 rate=1000000 ";
    QTest::newRow("an unknown token") << head + "frames=\"C 00 FOO\"" << "\"FOO\" is no NAND token";
    QTest::newRow("a record form") << head + "frames=\"C 00 D rnd5\"" << "record form";
    QTest::newRow("a word without x16") << head + "frames=\"C 00 W 1234\"" << "16-bit words need x16";
    QTest::newRow("a written word") << head + "frames=\"C 00 P 1234\"" << "\"1234\" is no NAND token";
    // Text and a negative number are refused with the same range, 0 to 10000000 us.
    QTest::newRow("an unreadable busy time") << head + "frames=\"C 00 busy=abc\"" << "0 to 10000000 us";
    QTest::newRow("a negative busy time") << head + "frames=\"C 00 busy=-5\"" << "0 to 10000000 us";
    QTest::newRow("an empty frame") << head + "frames=\"C 00; ; C 01\"" << "empty frame";
    QTest::newRow("unquoted") << head + "frames=C" << "quoted";
    // The common start names eight I/O lines, 8 to 15, and x16 asks for twice as many.
    QTest::newRow("x16 on eight lines") << head + "x16 frames=\"C 00\"" << "io= needs 16 lines, not 8";
    QTest::newRow("ddr without dqs") << head + "ddr frames=\"C 00\"" << "ddr needs dqs=";
    QTest::newRow("x16 with a value") << head + "x16=1 frames=\"C 00\"" << "x16 takes no value";
    QTest::newRow("no R/B#") << "nand B cle=0 ale=1 re=2 we=3 ce=4 io=8-15 rate=1000000 frames=\"C 00\""
                             << "cle, ale, re, we, ce and rb needed";
    QTest::newRow("no rate") << "nand B cle=0 ale=1 re=2 we=3 ce=4 rb=5 io=8-15 frames=\"C 00\"" << "rate missing";
    QTest::newRow("no frames") << head << "frames missing";
    // Channel 8 is given to R/B# and is also the first of the I/O range.
    QTest::newRow("one channel twice") << "nand B cle=0 ale=1 re=2 we=3 ce=4 rb=8 io=8-15 rate=1000000 frames=\"C 00\""
                                       << "used twice";
}

void TestNANDTriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

// The slots are found through moc's output, included below because the class is declared in this
// source file.
LUMIDEX_TEST_MAIN(TestNANDTriggerCapture)
#include "TestNANDTriggerCapture.moc"
