// Captures with a serial-flash trigger at the stand-in: the program's block
// of a serial-flash record, sent as the controller sends it, triggers where
// the traffic's own layout of its tokens says the compared part of a CS#
// window ends; the CS# glitch triggers by itself; a block the instrument
// cannot judge runs untriggered with the reason told; lines the wire
// cannot carry are refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sflash/core/SFlashTriggerEvent.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = SFlashTriggerLayout;
namespace R = SFlashTriggerRecord;

namespace {

// 5 MHz flash clocks at 100 MHz: twenty samples a clock.
constexpr quint64 kRate = 100000000;
// A capture that runs untriggered reports this sample, so the rows that name no frame are compared
// with it.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// SCLK, CS#, SIO0-7, DQS, AUX.
const int kChannels[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0};
// The block's tCLQV: 8.75 ns reads at 100 MHz as position 3, 10 ns, one
// sample after the falling edge.
constexpr qint32 kTclqvPs = 8750;
constexpr quint64 kTclqvSamples = 1;

// One case of triggersWhereTheWindowsSay(). With frame at 0 or above, the expected trigger sample
// is the end of the named field plus after. With frame at -1 the block has to run untriggered and
// the instrument's last error has to contain misfit.
struct Row
{
    // Goes into the frames="..." part of the traffic line. Semicolons separate the frames, and
    // frame counts them from 0.
    QString frames;
    // Both events are stored in the record, but event 1 takes part only in the program that
    // counterProgram selects.
    SFlashTriggerEvent events[2];
    // When false, the program area stays zeroed, so no clause can fire. The flag has no effect
    // when counterProgram is set, because Block() tests that first.
    bool withEvent = true;
    bool counterProgram = false;
    int glitchMode = 0;
    // The frame whose field triggers; -1: none.
    int frame = -1;
    // The number N counts from 1, while the offset given to Data() counts from 0: a match at
    // offset 2 ends at "data3".
    QString field; // "dataN": the N-th data byte
    quint64 after = 0;    // samples after the field (a device byte's tCLQV)
    // The reported cause has to begin with this text; whatever follows it, such as the sample, is
    // not compared.
    QString cause;
    // Alters the finished device block just before it is sent, so the record and its encoder still
    // work on valid input.
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

// Makes an event that compares one whole command byte. Values A and B start out equal, so a caller
// that needs two different values overwrites B afterwards. The line count becomes a mode code: 1,
// 2, 4 and 8 lines give 1, 2, 3 and 4, and a count outside these falls back to 1.
SFlashTriggerEvent Command(quint8 value, int lines = 1)
{
    SFlashTriggerEvent e;
    e.cmdLineMode = quint8(lines == 8 ? 4 : lines == 4 ? 3 : lines == 2 ? 2 : 1);
    e.cmdValueA = e.cmdValueB = value;
    e.cmdMaskA = e.cmdMaskB = 0xFF;
    return e;
}

// Compares every address bit of the given width. The mode is already the line mode code, not a
// number of lines as in Command(), so an octal address passes 4.
void Address(SFlashTriggerEvent &e, quint32 value, int width, int mode = 1)
{
    e.addrLineMode = quint8(mode);
    e.addrWidth = width;
    e.addrValue = value;
    // Shifting a 32-bit value by 32 is undefined in C++, so the full width has its own case. A
    // width of 24 gives (1 << 24) - 1 = 00FFFFFFh.
    e.addrMask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

// Compares a run of whole bytes at a fixed place in the data. The offset is that of the first
// byte, so {0x55, 0x66} at offset 2 covers the third and fourth data bytes. The mode is the line
// mode code, and the list must fit the event's value and mask arrays.
void Data(SFlashTriggerEvent &e, int mode, bool out, int offset, std::initializer_list<quint8> bytes)
{
    e.dataLineMode = quint8(mode);
    e.dataOut = out;
    e.fixedOffset = true;
    e.dataOffset = quint8(offset);
    int k = 0;
    for (quint8 b : bytes) {
        e.dataValue[k] = b;
        e.dataMask[k] = 0xFF;
        ++k;
    }
}

// The record the dialog would store: the channels, the thresholds, events
// 0 and 1, and a program of state 0 firing on event 0, or (counterProgram)
// state 0 on event 0 entering counter 1 (three passes), then state 1 firing
// on event 1.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    // Clears the whole record, so that every field not set below reaches the block as zero.
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    record.Flags = TrigRecord::kFilled;
    for (int k = 0; k < 12; ++k)
        SetProtocolChannelWord(record, R::Layout(), k, kChannels[k]);
    SFlashTimingOptions options;
    options.tclqvPs = kTclqvPs;
    // The shortest CS# high that separates two windows: 20 ns, or two samples at this rate.
    options.tshslPs = 20000;
    options.glitchMode = row.glitchMode;
    options.glitchWidthPs = 100000; // ten samples
    R::WriteOptions(record, options);
    for (int i = 0; i < 2; ++i)
        row.events[i].Store(record, i);
    // At most one program is written. Without either of them only the CS# glitch condition is left
    // to trigger.
    if (row.counterProgram)
        ClauseCaptureRun::WriteCounterProgram(Bytes(record) + kArea);
    else if (row.withEvent)
        ClauseCaptureRun::FireOnEventZero(Bytes(record) + kArea);
    QByteArray block = R::BuildDeviceBlock(record, false);
    // Has to come after the block is built, since it works on the raw bytes that go to the
    // instrument.
    if (row.damage)
        row.damage(block);
    return block;
}

// Wraps the frames in a complete traffic text. The channels of sclk, cs, sio and dqs have to agree
// with kChannels, or the trigger would watch other lines than the traffic drives. The start is a
// sample number: the first CS# window opens at 300080, four clocks of 20 samples later.
QString Traffic(const QString &frames)
{
    return QStringLiteral("seed 5\nsflash FLASH sclk=4 cs=5 sio=6,7,8,9,10,11,12,13 dqs=14 rate=5000000 "
                          "start=300000 frames=\"%1\"\n")
        .arg(frames);
}

} // namespace

// Two ways of checking the same positions: one test compares triggers with the field ends the
// control reports, the other compares those field ends with numbers worked out by hand, so an
// error common to trigger and control still shows.
class TestSerialFlashTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips all test functions instead of letting each one fail on
    // its own.
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    // Runs before each data row, so no row meets the traffic or trigger state of the row before
    // it.
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheWindowsSay_data();
    void triggersWhereTheWindowsSay();
    void controlTellsTheFieldEnds_data();
    void controlTellsTheFieldEnds();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

// The number is the index into the vector built in triggersWhereTheWindowsSay(). A new case needs
// an entry in both places, and the vector's size has to grow with it.
void TestSerialFlashTriggerCapture::triggersWhereTheWindowsSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("03h at a 24-bit address, data out at offset 2") << 0;
    QTest::newRow("6Bh, quad data after 8 dummy cycles") << 1;
    QTest::newRow("octal DTR with the mirror byte") << 2;
    QTest::newRow("a CS# low glitch") << 3;
    QTest::newRow("command not equal to 05h and 9Fh") << 4;
    QTest::newRow("two states and a counter") << 5;
    QTest::newRow("another size") << 6;
    QTest::newRow("SIO2 of a quad event is 255") << 7;
    QTest::newRow("a line code of two bits") << 8;
    QTest::newRow("a CS# high shorter than tSHSL continues the window") << 9;
    QTest::newRow("octal DTR read counted by DQS") << 10;
}

// Builds all the cases, then runs only the one the data row selects. The expected sample is taken
// from the traffic's own field table, so a change of timing in Traffic() needs no new numbers
// here.
void TestSerialFlashTriggerCapture::triggersWhereTheWindowsSay()
{
    QFETCH(int, row);
    std::vector<Row> rows(11);
    // The same address twice; A5h at offset 2 only in the third window.
    rows[0].frames = "03 a=001000 o=10,11,12,13; 03 a=002000 o=20,21,22,23; 03 a=002000 o=20,21,A5,23";
    // Frame 0 fails on the address and frame 1 on the data, 22h at offset 2. Only frame 2 meets
    // all three conditions, and A5h is its third data byte.
    rows[0].events[0] = Command(0x03);
    Address(rows[0].events[0], 0x002000, 24);
    Data(rows[0].events[0], 1, true, 2, {0xA5});
    rows[0].frame = 2;
    rows[0].field = "data3";
    // The device puts its bits out after the falling clock edge, so the comparison completes tCLQV
    // later than the field end the control reports.
    rows[0].after = kTclqvSamples;
    rows[0].cause = "state 0 at";

    rows[1].frames = "6B a=000000 d=8 o=00,11@4; 6B a=000000 d=8 o=00,5A@4";
    rows[1].events[0] = Command(0x6B);
    Address(rows[1].events[0], 0, 24);
    // Has to equal d=8 in the frames, as the data position is counted from the end of the dummy
    // cycles.
    rows[1].events[0].dummyCycles = 8;
    Data(rows[1].events[0], 3, true, 1, {0x5A});
    rows[1].frame = 1;
    rows[1].field = "data2";
    rows[1].after = kTclqvSamples;
    rows[1].cause = "state 0 at";

    rows[2].frames = "12@8 ~ a=00400000@8 i=11,22,33,44@8 dtr; 12@8 ~ a=00400000@8 i=11,22,55,66@8 dtr";
    rows[2].events[0] = Command(0x12, 8);
    rows[2].events[0].cmdDtr = true;
    rows[2].events[0].mirrorByte = true;
    Address(rows[2].events[0], 0x00400000, 32, 4);
    // The controller sends these bytes (i=), so after stays 0: no tCLQV applies. The first frame
    // has 33h 44h in the same place and has to pass without a trigger.
    Data(rows[2].events[0], 4, false, 2, {0x55, 0x66});
    rows[2].frame = 1;
    rows[2].field = "data4";
    rows[2].cause = "state 0 at";

    rows[3].frames = "9F o=C2,20,16; glitch=low:30; 05 o=00";
    // With no program in the block, a trigger in this row can come only from the glitch condition.
    rows[3].withEvent = false;
    rows[3].glitchMode = 1;
    // The glitch counts as a frame of its own, between 9Fh at 0 and 05h at 2. Its 30 ns are three
    // samples, below the ten-sample width set in Block().
    rows[3].frame = 1;
    rows[3].field = "end";
    rows[3].cause = "CS# glitch at";

    rows[4].frames = "05 o=00; 9F o=C2; 06; 05 o=00";
    rows[4].events[0] = Command(0x05);
    rows[4].events[0].cmdNotEqual = true;
    // Command() has set both values to 05h. With 9Fh as the second one, the frames 05h and 9Fh are
    // both excluded, and 06h in frame 2 is the first to differ from both.
    rows[4].events[0].cmdValueB = 0x9F;
    rows[4].frame = 2;
    rows[4].field = "cmd";
    rows[4].cause = "state 0 at";

    // 06h during the count does not fire; after the third 03h it does.
    rows[5].frames = "03 a=000100 o=11; 06; 03 a=000200 o=22; 03 a=000300 o=33; 05 o=00; 06";
    rows[5].events[0] = Command(0x03);
    rows[5].events[1] = Command(0x06);
    rows[5].counterProgram = true;
    // The three passes are the 03h frames 0, 2 and 3. The 06h in frame 1 comes too early, so the
    // one in frame 5 fires state 1.
    rows[5].frame = 5;
    rows[5].field = "cmd";
    rows[5].cause = "state 1 at";

    // Fills a row whose block has to be refused. The frame stays at -1, which sends the test down
    // its untriggered branch, although the 03h in the traffic would match the event of an intact
    // block.
    const auto untriggered = [&](Row &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "03 a=000100 o=11";
        r.events[0] = Command(0x03);
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    // An intact block is one byte longer, 484 bytes; only the exact size is accepted.
    untriggered(rows[6], [](QByteArray &b) { b.chop(1); }, "483 bytes");
    untriggered(rows[7], [](QByteArray &b) { b[12] = char(0xFF); }, "SIO2 channel byte is 255");
    // Comes after untriggered(), which replaces event 0 with a plain command. Mode 3 with a
    // nonzero mask turns it into a quad data comparison, which needs SIO2.
    rows[7].events[0].dataLineMode = 3;
    rows[7].events[0].dataMask[0] = 0xFF;
    // 06h has two bits set, while a line code may have only one.
    untriggered(rows[8], [](QByteArray &b) { b[141] = char(0x06); }, "line code of more than one bit");

    // The CS# high of 10 ns is shorter than tSHSL (20 ns): the address
    // continues the window the command opened.
    rows[9].frames = "03 glitch=high:10 a=002000 o=77";
    rows[9].events[0] = Command(0x03);
    Address(rows[9].events[0], 0x002000, 24);
    // Both parts still belong to frame 0, because the short high does not start a new frame in the
    // control's count either.
    rows[9].frame = 0;
    rows[9].field = "addr";
    rows[9].cause = "state 0 at";

    // An octal command reading out counts its data by DQS from the
    // device's first byte: 33h 44h at offset 2 of the second read only.
    rows[10].frames = "EE@8 ~ a=00400000@8 d=20 o=11,22,33,45@8 dtr; EE@8 ~ a=00400000@8 d=20 o=11,22,33,44@8 dtr";
    rows[10].events[0] = Command(0xEE, 8);
    rows[10].events[0].cmdDtr = true;
    rows[10].events[0].mirrorByte = true;
    Address(rows[10].events[0], 0x00400000, 32, 4);
    rows[10].events[0].dummyCycles = 20;
    Data(rows[10].events[0], 4, true, 2, {0x33, 0x44});
    // The two reads differ only in the last byte, 45h against 44h. The trigger falls on the field
    // end itself: after stays 0, since DQS and not tCLQV times these bytes.
    rows[10].frame = 1;
    rows[10].field = "data4";
    rows[10].cause = "state 0 at";
    const Row &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(Traffic(r.frames)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), L::kModeId, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    // An untriggered run still has to succeed as a capture: it reports the arming sample and
    // leaves the reason in the last error.
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("FLASH", kRate, r.frame);
    const QString at = ClauseCaptureRun::FieldEnd(fields, r.field);
    // An empty text would convert to 0 and give a misleading comparison, so an unknown field name
    // fails here first.
    QVERIFY2(!at.isEmpty(), qPrintable(r.field));
    QCOMPARE(sample, at.toULongLong() + r.after);
}

// The expected numbers are samples, each one past the edge that completes the field. In the STR
// read, CS# falls at 300080 and the first cycle begins at 300090. The eighth rising edge is at
// 300090 + 10 + 7 * 20 = 300240, so cmd=300241; 24 more clocks give addr=300721. Device data
// counts from the falling edge before its last rising edge, 300870, so data=300871.
void TestSerialFlashTriggerCapture::controlTellsTheFieldEnds_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("expected");
    // Four clocks of gap, half a clock to the first; rising edges at
    // 10 + 20 k from the first cycle's start.
    QTest::newRow("STR read") << "03 a=001000 o=10"
                              << "start=300080 cmd=300241 addr=300721 data=300871 end=300900";
    // Eight dummy clocks move the clock from 300720 to 300880. A quad byte takes two clocks, so
    // the first one's last falling edge is at 300910 and the second's at 300950.
    QTest::newRow("quad data, dummy cycles") << "6B a=000000 d=8 o=00,11@4"
                                             << "cmd=300241 addr=300721 data=300911,300951 end=300980";
    // Both clock edges carry a byte, so the fields lie half a clock, ten samples, apart: command
    // at 300100, mirror at 300110, the four address bytes up to 300150.
    QTest::newRow("octal DTR") << "12@8 ~ a=00400000@8 i=11,22@8 dtr"
                               << "cmd=300101 mirror=300111 addr=300151 data=300161,300171 end=300180";
    // 30 ns are three samples at 100 MHz, and no clock runs in between.
    QTest::newRow("a low glitch") << "glitch=low:30" << "start=300080 end=300083";
    // The gap is given in ns: 1000 ns are 100 samples and replace the usual 80 before CS# falls.
    QTest::newRow("a gap") << "gap=1000 06" << "start=300100 cmd=300261 end=300280";
}

void TestSerialFlashTriggerCapture::controlTellsTheFieldEnds()
{
    QFETCH(QString, frames);
    QFETCH(QString, expected);
    QVERIFY(m_standIn.setTraffic(Traffic(frames)));
    const QMap<QString, QString> fields = m_standIn.frameFields("FLASH", kRate, 0);
    // Only the names listed in the row are compared, so a row can leave out fields it has no
    // interest in.
    for (const QString &pair : expected.split(' ')) {
        const QString name = pair.section('=', 0, 0);
        QVERIFY2(fields.contains(name), qPrintable(name));
        QCOMPARE(name + "=" + fields.value(name), pair);
    }
    // Each row describes one frame, so asking for a second has to give an empty table, not the
    // first one again.
    QVERIFY(m_standIn.frameFields("FLASH", kRate, 1).isEmpty());
}

void TestSerialFlashTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // A valid line up to its frames, with two SIO lines and a trailing space, so that each row
    // using it has a single reason to be refused.
    const QString head = "sflash F sclk=0 cs=1 sio=2,3 rate=1000000 ";
    QTest::newRow("an unknown token") << head + "frames=\"03 FOO\"" << "\"FOO\" is no serial-flash token";
    QTest::newRow("an unknown key") << head + "frames=\"03 x=1\"" << "\"x=1\" is no serial-flash token";
    QTest::newRow("no command first") << head + "frames=\"a=0010\"" << "begins with its command";
    QTest::newRow("a second command") << head + "frames=\"03 a=0010 05\"" << "a command byte begins";
    QTest::newRow("lines 3") << head + "frames=\"03@3\"" << "\"03@3\" is no serial-flash token";
    // Three hex digits are one and a half bytes.
    QTest::newRow("an odd address") << head + "frames=\"03 a=123\"" << "no address of 1 to 4 bytes";
    // Ten hex digits are five bytes, one more than the longest address.
    QTest::newRow("a long address") << head + "frames=\"03 a=1234567890\"" << "no address of 1 to 4 bytes";
    QTest::newRow("a mirror without command") << head + "frames=\"03 a=10 ~\"" << "\"~\" follows the command";
    QTest::newRow("an empty data run") << head + "frames=\"03 o=\"" << "a data run without bytes";
    QTest::newRow("a bad glitch") << head + "frames=\"glitch=wide:5\"" << "glitch=low:NS";
    QTest::newRow("a glitch of 0 ns") << head + "frames=\"glitch=low:0\"" << "glitch=low:NS";
    QTest::newRow("a low glitch with bytes") << head + "frames=\"03 glitch=low:5\"" << "stands alone";
    QTest::newRow("a dummy count of text") << head + "frames=\"03 d=x\"" << "no dummy count";
    QTest::newRow("a gap of text") << head + "frames=\"gap=ab 03\"" << "needs a time in ns";
    QTest::newRow("unquoted") << head + "frames=03" << "quoted";
    QTest::newRow("three SIO lines") << "sflash F sclk=0 cs=1 sio=2,3,4 rate=1 frames=\"03\"" << "1, 2, 4 or 8";
    QTest::newRow("a channel of text") << "sflash F sclk=0 cs=1 sio=a rate=1 frames=\"03\"" << "is no channel";
    QTest::newRow("no CS#") << "sflash F sclk=0 sio=2 rate=1000 frames=\"03\"" << "sclk, cs and sio needed";
    QTest::newRow("no rate") << "sflash F sclk=0 cs=1 sio=2 frames=\"03\"" << "rate missing";
    QTest::newRow("no frames") << head << "frames missing";
    // @4 needs four lines and the head names two.
    QTest::newRow("quad data on two lines") << head + "frames=\"6B o=11@4\"" << "more SIO lines than sio= names";
    // On single-line transfers the device answers on the second SIO line, so one named line is
    // enough for the command but not for o=.
    QTest::newRow("device bytes without SO")
        << "sflash F sclk=0 cs=1 sio=2 rate=1000 frames=\"03 o=11\"" << "more SIO lines than sio= names";
    QTest::newRow("one channel twice") << "sflash F sclk=0 cs=0 sio=2 rate=1000 frames=\"03\"" << "used twice";
}

void TestSerialFlashTriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestSerialFlashTriggerCapture)
#include "TestSerialFlashTriggerCapture.moc"
