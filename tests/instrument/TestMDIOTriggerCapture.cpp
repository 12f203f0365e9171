// Captures with an MDIO trigger at the stand-in: the program's block of an
// MDIO record, sent as the controller sends it, triggers where the frames'
// fields end (told by the traffic's own layout of its tokens) and the
// documented rules put it; a block the instrument cannot judge runs
// untriggered with the reason told; lines the wire cannot carry are
// refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/AddressCondition.h"
#include "trigger/protocol/mdio/core/MDIOTriggerEvent.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"
#include "trigger/protocol/mdio/core/MDIOTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = MDIOTriggerLayout;

namespace {

// 2.5 Mbit/s: a bit is 40 samples, a quarter 10.
constexpr quint64 kRate = 100000000;
// Rows with frame -1 compare the reported sample with this one, the place a run without a trigger
// tells.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// Block writes these two channels into the record and Traffic names them on the line, so record
// and traffic agree on the wiring whatever the numbers are.
constexpr int kMdc = 4;
constexpr int kMdio = 5;

// One case: what the traffic carries, what the record asks for and where the trigger must fall. A
// row either names a frame and a field or leaves frame at -1 and sets damage and misfit.
struct Row
{
    QString frames;
    MDIOTrigOptions options;
    // False leaves the program area zeroed, so that the frame options alone can cause a trigger.
    bool withEvent = false;
    MDIOTriggerEvent event;
    // Where it triggers: the field of a frame the stand-in tells; frame -1:
    // nowhere.
    int frame = -1;
    // A key of the map frameFields returns, such as "ta" or "reg"; its value is the sample at
    // which that field is known.
    QString field;
    // Compared as a prefix of the told cause, since the text goes on after it.
    QString cause;
    // Changes the finished device block and not the record, so its offsets count from the start of
    // the block.
    std::function<void(QByteArray &)> damage;
    // Looked for in the last error only when frame is -1.
    QString misfit;
};

// An event as the editor stores it from its texts.
MDIOTriggerEvent Event(int opBit, int st, int phyMode, const QString &phy, int regMode, const QString &reg1,
                       const QString &reg2 = QString(), const QString &data = QString())
{
    MDIOTriggerEvent e;
    // One bit for each OP code: opBit 2 gives 4, and -1 gives 0, no OP named.
    e.opBits = opBit < 0 ? 0 : quint8(1u << opBit);
    // An st of -1 switches the comparison off, while 0 still compares and asks for ST 0.
    e.compareSt = st >= 0;
    e.stValue = st == 1;
    // The PHY takes one text, so the second bound is empty here; REG below passes both, as In
    // Range needs.
    const AddressCondition p = EncodeAddressCondition(phyMode, L::kAddressWidth, phy, QString());
    e.phy = quint8(p.value);
    e.phy2 = quint8(p.second);
    e.phyNegate = p.negate;
    const AddressCondition r = EncodeAddressCondition(regMode, L::kAddressWidth, reg1, reg2);
    e.reg = quint8(r.value);
    e.reg2 = quint8(r.second);
    e.regNegate = r.negate;
    e.phyMode = quint8(phyMode);
    e.regMode = quint8(regMode);
    // The text is read as hex and compared on all 16 bits. Without a text the event's own data
    // defaults stay. A text that is not hex would become 0 with a full mask, and so ask for 0000h.
    if (!data.isEmpty()) {
        e.data = quint16(data.toUInt(nullptr, 16));
        e.dataCare = 0xFFFF;
    }
    return e;
}

// The record the dialog would store: the row's options and event 0, and,
// with an event, a program of state 0 firing on it.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    // The record is a local with no defined contents, and only some of its parts are written
    // below. Clearing it first makes the rest of the block the same on each run.
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    WriteU32(Bytes(record) + L::kMdcWord, kMdc);
    WriteU32(Bytes(record) + L::kMdioWord, kMdio);
    // The event is stored for option rows too; it is the program written below that makes it fire.
    row.event.Store(record, 0);
    MDIOTriggerRecord::WriteOptions(record, row.options);
    if (row.withEvent) {
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    // Built once the channels, event, options and program are in the record, as the block is made
    // from these.
    QByteArray block = MDIOTriggerRecord::BuildDeviceBlock(record, false);
    // Damage comes last, so the block is well formed but for the one change a row makes.
    if (row.damage)
        row.damage(block);
    return block;
}

QString Traffic(const QString &frames, const QString &extra = QString(), const QString &gap = "2-30")
{
    return QStringLiteral("seed 57\nmdio STA mdc=%1 mdio=%2 rate=2500000 start=300000 gap=%3 %4frames=\"%5\"\n")
        .arg(kMdc)
        .arg(kMdio)
        .arg(gap)
        .arg(extra)
        .arg(frames);
}

// Builds the options from the switches the rows vary; the defaults are the rising edge and 32
// preamble bits.
MDIOTrigOptions Options(bool start, bool stop, bool ta, bool falling = false, int preamble = 32)
{
    MDIOTrigOptions o;
    o.startOfFrame = start;
    o.stopOfFrame = stop;
    o.taError = ta;
    o.fallingEdge = falling;
    o.preambleBits = preamble;
    return o;
}

} // namespace

class TestMDIOTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheFramesSay_data();
    void triggersWhereTheFramesSay();
    void controlTellsTheFieldEnds_data();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestMDIOTriggerCapture::triggersWhereTheFramesSay_data()
{
    // Only an index is passed on; the rows themselves are built in the test. The numbers here must
    // match the positions filled there, 0 to 10.
    QTest::addColumn<int>("row");
    QTest::newRow("a TA error") << 0;
    QTest::newRow("Clause 45 address to PHY != 4") << 1;
    QTest::newRow("REG 1XXXXb: registers 10h-1Fh") << 2;
    QTest::newRow("Clause 22 write of DATA ABCDh") << 3;
    QTest::newRow("In Range bounds read as value and care mask") << 4;
    QTest::newRow("start of frame after a short preamble") << 5;
    QTest::newRow("stop of frame, latched on the falling edge") << 6;
    QTest::newRow("OP Read of ST 01 only") << 7;
    QTest::newRow("no MDC channel") << 8;
    QTest::newRow("MDIO beyond the traffic's channels") << 9;
    QTest::newRow("another size") << 10;
}

void TestMDIOTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(int, row);
    // Built anew on each call, of which one entry is used; a new row needs this size raised as
    // well.
    std::vector<Row> rows(11);
    QString extra;
    rows[0].frames = "R22 01 02 12 34; W22 01 02 00 00; R22 01 03 00 00 TA!; R22 01 04 00 00";
    rows[0].options = Options(false, false, true);
    // Index 2 is the third frame, the read marked TA!. The good read and the write before it must
    // pass without a trigger.
    rows[0].frame = 2;
    rows[0].field = "ta";
    rows[0].cause = "TA error at";
    // PHY 4 passes, 5 triggers; the Clause 22 frame to PHY 5 is no address.
    rows[1].frames = "A45 04 01 00 00; R22 05 01 00 00; A45 05 01 00 00";
    rows[1].withEvent = true;
    rows[1].event = Event(0, 0, AddressCompare::NotEqual, "4", AddressCompare::Equal, "");
    rows[1].frame = 2;
    rows[1].field = "phy";
    rows[1].cause = "state 0 at";
    rows[2].frames = "R22 01 0F 00 00; R22 01 00 00 00; R22 01 12 00 00";
    rows[2].withEvent = true;
    // OP and ST are left open, so the register alone decides. 0Fh is 01111b and 00h is 00000b,
    // both with a clear top bit; 12h is 10010b and matches.
    rows[2].event = Event(-1, -1, AddressCompare::Equal, "", AddressCompare::Equal, "1XXXXb");
    rows[2].frame = 2;
    rows[2].field = "reg";
    rows[2].cause = "state 0 at";
    rows[3].frames = "W22 01 00 AB CC; R22 01 00 AB CD; W22 01 00 AB CD";
    rows[3].withEvent = true;
    // The first write carries ABCCh, one bit off, and the second frame carries ABCDh but is a
    // read. Only the third has both the OP and the data asked for.
    rows[3].event = Event(1, 1, AddressCompare::Equal, "1", AddressCompare::Equal, "", "", "ABCD");
    rows[3].frame = 2;
    rows[3].field = "data";
    rows[3].cause = "state 0 at";
    // 10h-1Fh sends 10 1F: the register must be 10h.
    rows[4].frames = "R22 01 11 00 00; R22 01 1F 00 00; R22 01 10 00 00";
    rows[4].withEvent = true;
    // With 1Fh as the care mask all five bits count, so 11h and 1Fh lie within the range the texts
    // name and still must not trigger.
    rows[4].event = Event(-1, -1, AddressCompare::Equal, "", AddressCompare::InRange, "10h", "1Fh");
    rows[4].frame = 2;
    rows[4].field = "reg";
    rows[4].cause = "state 0 at";
    // The first frame's 8 preamble bits do not count for 32; the 24 idle
    // bits before the second make its 8 just enough.
    rows[5].frames = "R22 01 02 00 00; R22 01 03 00 00";
    rows[5].options = Options(true, false, false, false, 32);
    // The variable is shared by the rows, so the short preamble is asked for only when this row
    // runs.
    extra = row == 5 ? "pre=8 " : "";
    rows[5].frame = 1;
    rows[5].field = "sof";
    rows[5].cause = "start of frame at";
    // Read on the falling edge, the last bit is known where it ends.
    rows[6].frames = "W22 01 02 00 00; R22 01 03 00 00";
    rows[6].options = Options(false, true, false, true);
    rows[6].frame = 0;
    rows[6].field = "end";
    rows[6].cause = "stop of frame at";
    rows[7].frames = "RI45 01 02 00 00; R45 01 02 00 00; W22 01 02 00 00; R22 01 02 00 00";
    rows[7].withEvent = true;
    // A Clause 45 read with increment has the same OP code 10b as a Clause 22 read, so frame 0 is
    // ruled out by its ST alone. The write in frame 2 has the right ST and the wrong OP.
    rows[7].event = Event(2, 1, AddressCompare::Equal, "", AddressCompare::Equal, "");
    rows[7].frame = 3;
    rows[7].field = "op";
    rows[7].cause = "state 0 at";
    // Start of frame is switched on and the traffic holds a frame, so there is something to
    // trigger on, and a run that does not trigger shows the effect of the damage. The frame stays
    // at its default of -1.
    const auto untriggered = [&](Row &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "R22 01 02 00 00";
        r.options = Options(true, false, false);
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    untriggered(
        rows[8], [](QByteArray &b) { b[8] = char(0xFF); }, "names no MDC channel");
    // The traffic's channels end at 63, so 70 names a line it does not have.
    untriggered(
        rows[9], [](QByteArray &b) { b[9] = char(70); }, "beyond the traffic's 0-63");
    // The whole block has 212 bytes; one less is enough for it to be turned down by its size.
    untriggered(
        rows[10], [](QByteArray &b) { b.chop(1); }, "211 bytes");
    const Row &r = rows[size_t(row)];

    // Row 5 fixes the gap at 24 bits: with the 8 preamble bits that makes exactly the 32 asked
    // for. A drawn gap of 2 to 30 could fall short.
    QVERIFY(m_standIn.setTraffic(Traffic(r.frames, extra, row == 5 ? "24-24" : "2-30")));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1690, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    // An untriggered run ends here, as there is no field to look up; the reason must stand in the
    // last error.
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    // The expected sample is asked of the traffic's layout, since the gaps between frames are
    // drawn from a range and the later frames have no fixed place.
    const QMap<QString, QString> fields = m_standIn.frameFields("STA", kRate, r.frame);
    const QString end = fields.value(r.field);
    // An absent key would read as an empty text and convert to 0, so a wrong field name is caught
    // here by name and not as a puzzling sample.
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong());
}

void TestMDIOTriggerCapture::controlTellsTheFieldEnds_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("extra");
    // Traced for the read below: sof is 32 bits and a half in, 300000 + 32 * 40 + 20 = 301300. OP
    // ends with bit 3 of the frame, 35 * 40 + 20 = 1420 samples in. The end is the close of bit
    // 64, 64 * 40 = 2560.
    QTest::addColumn<QString>("expected");
    // From 300000, 40 samples a bit; a field is known at the MDC rise of
    // its last bit, 20 samples into it: 32 preamble bits, then ST 0-1, OP
    // 2-3, PHYAD 4-8, REGAD 9-13, TA 14-15 and DATA 16-31.
    QTest::newRow("a Clause 22 read")
        << "R22 01 02 12 34" << ""
        << "start=300000 sof=301300 op=301420 phy=301620 reg=301820 ta=301900 data=302540 end=302560";
    // With 24 preamble bits fewer the fields come 24 * 40 = 960 samples earlier than in the row
    // above: sof 301300 becomes 300340.
    QTest::newRow("8 preamble bits") << "A45 03 01 00 00" << "pre=8 "
                                     << "start=300000 sof=300340 op=300460 data=301580 end=301600";
    // F frames are bytes as they stand: no fields but their ends.
    QTest::newRow("an F frame of two bytes") << "F 60 8A" << ""
                                             << "start=300000 sof=301300 end=301920";
}

void TestMDIOTriggerCapture::controlTellsTheFieldEnds()
{
    QFETCH(QString, frames);
    QFETCH(QString, extra);
    QFETCH(QString, expected);
    // No capture is run: the layout can be asked for once the traffic is set.
    QVERIFY(m_standIn.setTraffic(Traffic(frames, extra)));
    const QMap<QString, QString> fields = m_standIn.frameFields("STA", kRate, 0);
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(fields.contains(name), qPrintable(name));
        // The whole pair is compared, so that a mismatch prints the field's name with its sample.
        QCOMPARE(name + "=" + fields.value(name), pair);
    }
    // Guards the other direction: an F frame must not tell an OP field, which the loop over the
    // expected pairs would not notice.
    QCOMPARE(fields.contains("op"), expected.contains("op="));
    // The line has one frame, so index 1 lies past the end, and no source is called OTHER; both
    // give an empty map.
    QVERIFY(m_standIn.frameFields("STA", kRate, 1).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
}

void TestMDIOTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("an unknown token") << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"R22 01 02 00 00 FOO\""
                                      << "\"FOO\" is no MDIO token";
    QTest::newRow("an open frame") << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"R22 01 02 00 00 N\""
                                   << "record form";
    // The write has PHY, register and one data byte, three of the four it needs.
    QTest::newRow("an operation short of its data")
        << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"W22 01 02 00\""
        << "PHY, register and two data bytes, not 3";
    QTest::newRow("two operations in a segment")
        << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"R22 01 02 00 00 W22\""
        << "one a segment";
    QTest::newRow("TA! in an F frame") << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"F 60 8A TA!\""
                                       << "needs an operation";
    QTest::newRow("bytes before any operation") << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"01 02\""
                                                << "needs an operation or F";
    QTest::newRow("an empty F") << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"F\""
                                << "needs the frame's bytes";
    // The blank between the two semicolons counts as a frame of its own.
    QTest::newRow("an empty segment") << "mdio B mdc=0 mdio=1 rate=1000000 frames=\"F 00; ; F 01\""
                                      << "empty frame";
    QTest::newRow("unquoted") << "mdio B mdc=0 mdio=1 rate=1000000 frames=F"
                              << "quoted";
    QTest::newRow("no MDIO") << "mdio B mdc=0 rate=1000000 frames=\"F 00\""
                             << "mdc and mdio needed";
    QTest::newRow("no rate") << "mdio B mdc=0 mdio=1 frames=\"F 00\""
                             << "rate missing";
    QTest::newRow("no frames") << "mdio B mdc=0 mdio=1 rate=1000000"
                               << "frames missing";
    QTest::newRow("one channel twice") << "mdio B mdc=3 mdio=3 rate=1000000 frames=\"F 00\""
                                       << "used twice";
}

void TestMDIOTriggerCapture::malformedLinesAreRefused()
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

// The class is declared in this source file, so moc's output is included below; without it the
// meta-object code of the class would be left undefined.
LUMIDEX_TEST_MAIN(TestMDIOTriggerCapture)
#include "TestMDIOTriggerCapture.moc"
