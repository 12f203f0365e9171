// Captures with an SD / eMMC command trigger at the stand-in: the block of
// a type 16 record, sent as the controller sends it, triggers where the
// frames' fields end (told by the traffic's own layout of its tokens) and
// the documented rules put it; a block the instrument cannot judge runs
// untriggered with the reason told; lines the wire cannot carry are
// refused with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/PaEMMCFrames.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaSDFrames.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
namespace L = SDTriggerLayout;

namespace {

// A 5 MHz bus clock: 20 samples a clock, 5 a quarter.
constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

struct Row
{
    bool emmc = false;
    QString frames;
    QString wire = "dat=2-5 width=4";
    SDTrigOptions options;
    // Object entries 0 and 1: frame bytes cared whole.
    QByteArray object0;
    QByteArray object1;
    bool counterProgram = false;
    bool anyOfTwo = false; // state 0 fires on object 0 or 1
    // The data pattern (record 519-551), first byte first.
    QByteArray pattern;
    bool patternNot = false;
    bool aux = false;
    // Where it triggers: the field of a frame the stand-in tells, plus
    // samples; frame -1: nowhere.
    int frame = -1;
    QString field;
    quint64 after = 0;
    QString cause;
    std::function<void(QByteArray &)> damage;
    QString misfit;
};

void PutObject(TrigRecord &record, int i, const QByteArray &bytes)
{
    SDTrigObjEntry e;
    for (int b = 0; b < bytes.size(); ++b) {
        e.value[b] = quint8(bytes[b]);
        e.care[b] = 0xFF;
    }
    e.careBytes = SDTrigObjEntry::CountCareBytes(e.care);
    e.enabled = true;
    SDTriggerRecord::WriteObject(record, i, e);
}

// The record the dialog would store: the defaults of the channels, the
// row's options and objects, and a program of state 0 firing on object 0
// (the data object 7 with a pattern), or the counter program.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    QVector<int> channels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    SDTriggerRecord::MakeDefaultRecord(record, channels, channels.size(),
                                       row.emmc ? SDTriggerRecord::EMMC : SDTriggerRecord::SD);
    SDTriggerRecord::SetChannel(record, L::Aux, row.aux ? 10 : 255);
    record.SampleRate = kRate;
    record.CodeWord = L::kCodeWord;
    // Nothing matches a frame whose first byte is FFh (its start bit is 0).
    PutObject(record, 0, row.object0.isEmpty() ? QByteArray(1, char(0xFF)) : row.object0);
    PutObject(record, 1, row.object1.isEmpty() ? QByteArray(1, char(0xFF)) : row.object1);
    SDTriggerRecord::WriteOptions(record, row.options);
    quint8 *b = Bytes(record);
    if (!row.pattern.isEmpty()) {
        const int n = row.pattern.size();
        b[L::kDataObject + 1] = quint8(n | (row.patternNot ? 0x80 : 0));
        for (int i = 0; i < n; ++i) {
            b[L::kDataObject + 2 + (n - 1 - i)] = quint8(row.pattern[i]);
            b[L::kDataObject + 18 + (n - 1 - i)] = 0xFF;
        }
        b[kArea + FullState(0) + kMaskA] = 0x80;
    }
    if (row.anyOfTwo)
        b[kArea + FullState(0) + kMaskA] = 0x03;
    if (row.counterProgram) {
        std::memset(b + kArea, 0, kAreaSize);
        ClauseCaptureRun::WriteCounterProgram(b + kArea);
    }
    QByteArray block = SDTriggerRecord::BuildDeviceBlock(record, false);
    if (row.damage)
        row.damage(block);
    return block;
}

QString Traffic(const Row &row)
{
    return QStringLiteral("seed 58\n%1 CARD clk=0 cmd=1 %2%3 rate=5000000 start=300000 frames=\"%4\"\n")
        .arg(row.emmc ? "emmc" : "sd")
        .arg(row.wire)
        .arg(row.aux ? " aux=10" : "")
        .arg(row.frames);
}

// A command's first five bytes: 0x40 | index and the argument.
QByteArray Command(int index, quint32 argument)
{
    QByteArray b(1, char(0x40 | index));
    for (int shift = 24; shift >= 0; shift -= 8)
        b += char(argument >> shift);
    return b;
}

// A block of 512 given bytes that begins with `head`.
QString GivenBlock(const QByteArray &head)
{
    QByteArray bytes(512, char(0x5A));
    bytes.replace(0, head.size(), head);
    return "D:" + QString::fromLatin1(bytes.toHex());
}

} // namespace

class TestSDTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheFramesSay_data();
    void triggersWhereTheFramesSay();
    void controlTellsTheFieldEnds();
    void paRunStartsAtTheFirstMatchedFrame_data();
    void paRunStartsAtTheFirstMatchedFrame();
    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();

private:
    StandInControl m_standIn;
};

void TestSDTriggerCapture::triggersWhereTheFramesSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("CMD17 at an address") << 0;
    QTest::newRow("R1 with CMD + RESP") << 1;
    QTest::newRow("R1 not judged with CMD only") << 2;
    QTest::newRow("CRC7 error") << 3;
    QTest::newRow("CRC16 error on CMD25") << 4;
    QTest::newRow("DATA0 idle after CRC status") << 5;
    QTest::newRow("DATA0 idle after a listed command") << 6;
    QTest::newRow("two states and a counter") << 7;
    QTest::newRow("a pattern after CMD18") << 8;
    QTest::newRow("a pattern after CMD18, NOT match") << 9;
    QTest::newRow("eMMC 8-bit DDR blocks") << 10;
    QTest::newRow("no CRC check while AUX is low") << 11;
    QTest::newRow("no CLK channel") << 12;
    QTest::newRow("width code 3") << 13;
    QTest::newRow("another size") << 14;
    QTest::newRow("the data trigger's extended packing") << 15;
    QTest::newRow("CMD13 keeps DATA0 waiting") << 16;
    QTest::newRow("a frame cut by a silence is dropped") << 17;
    QTest::newRow("a cut frame read on, gap check off") << 18;
    QTest::newRow("a cut frame read on, a gap of 0") << 19;
}

void TestSDTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(int, row);
    std::vector<Row> rows(20);
    for (Row &r : rows)
        r.options.dataWidth = 4;
    rows[0].frames = "C17:00000000; R1:00000900; D512; C17:00001000; R1:00000900; D512";
    rows[0].object0 = Command(17, 0x1000);
    rows[0].frame = 3;
    rows[0].field = "end";
    rows[0].cause = "state 0 at";
    // R1 of CMD13 with status 900h: index 0Dh, no transmission bit.
    rows[1].frames = "C13:00010000; R1:00000800; C13:00010000; R1:00000900";
    rows[1].object0 = QByteArray::fromHex("0D00000900");
    rows[1].options.commandPlusResponse = true;
    rows[1].frame = 3;
    rows[1].field = "end";
    rows[1].cause = "state 0 at";
    // The same response with CMD only passes; object 1, CMD55, fires.
    rows[2] = rows[1];
    rows[2].frames += "; C55:00000000";
    rows[2].object1 = Command(55, 0);
    rows[2].anyOfTwo = true;
    rows[2].options.commandPlusResponse = false;
    rows[2].frame = 4;
    rows[3].frames = "C17:00000000; R1:00000900; C18:00000000:e2; R1:00000900";
    rows[3].options.crc7 = true;
    rows[3].frame = 2;
    rows[3].field = "end";
    rows[3].cause = "CRC7 error at";
    rows[4].frames = "C25:00000000; R1:00000900; D512; busy=10; D512:e3; busy=10; C12:00000000; R1b:00000000";
    rows[4].options.crc16 = true;
    rows[4].frame = 3;
    rows[4].field = "end";
    rows[4].cause = "CRC16 error at";
    // 2 us at 100 MHz: 199 + 1 periods after the status's end bit; the
    // first busy (5 clocks, 100 samples) ends in time.
    rows[5].frames = "C24:00000000; R1:00000900; D512; busy=5; C24:00000200; R1:00000900; D512; busy=100";
    rows[5].options.idleAfterCrc = true;
    rows[5].options.idleCrc = {2.0, L::kUnitUs};
    rows[5].frame = 5;
    rows[5].field = "status";
    rows[5].after = 200;
    rows[5].cause = "DATA0 idle after CRC status at";
    // 20 us: the first read's block starts after about 10 us.
    rows[6].frames = "C17:00000000; R1:00000900; D512; C17:00000200; R1:00000900; idle=200";
    rows[6].options.idleAfterCommands = true;
    rows[6].options.idleCommands = {20.0, L::kUnitUs};
    rows[6].frame = 3;
    rows[6].field = "end";
    rows[6].after = 2000;
    rows[6].cause = "DATA0 idle after command at";
    rows[7].frames = "C17:00000000; C24:00000000; C17:00000001; C17:00000002; C24:00000003; C24:00000004";
    rows[7].object0 = Command(17, 0).left(1);
    rows[7].object1 = Command(24, 0).left(1);
    rows[7].counterProgram = true;
    rows[7].frame = 4;
    rows[7].field = "end";
    rows[7].cause = "state 1 at";
    const QString head1 = GivenBlock(QByteArray::fromHex("11223344"));
    const QString head2 = GivenBlock(QByteArray::fromHex("AABBCCDD"));
    rows[8].frames = "C18:00000000; R1:00000900; " + head1 + "; " + head2 + "; C12:00000000; R1b:00000000";
    rows[8].pattern = QByteArray::fromHex("AABBCCDD");
    rows[8].frame = 3;
    rows[8].field = "bytes4";
    rows[8].cause = "state 0 at";
    rows[9] = rows[8];
    rows[9].pattern = QByteArray::fromHex("11223344");
    rows[9].patternNot = true;
    // Eight lines, both edges: the first block's CRC holds, the second's not.
    rows[10].emmc = true;
    rows[10].wire = "dat=2-9 width=8 ddr=1";
    rows[10].frames = "C18:00000000; R1:00000900; D512; D512:e3; C12:00000000; R1b:00000000";
    rows[10].options.sd = false;
    rows[10].options.dataWidth = 8;
    rows[10].options.ddr = true;
    rows[10].options.crc16 = true;
    rows[10].frame = 3;
    rows[10].field = "end";
    rows[10].cause = "CRC16 error at";
    rows[11].aux = true;
    rows[11].frames = "aux=0; C17:00000000:e2; aux=1; C17:00000000; C18:00000000:e2";
    rows[11].options.crc7 = true;
    rows[11].options.auxLowCrcOff = true;
    rows[11].options.auxUsed = true;
    rows[11].frame = 2;
    rows[11].field = "end";
    rows[11].cause = "CRC7 error at";
    const auto untriggered = [&](Row &r, std::function<void(QByteArray &)> damage, const char *misfit) {
        r.frames = "C17:00000000";
        r.object0 = Command(17, 0).left(1);
        r.damage = std::move(damage);
        r.misfit = misfit;
        r.cause = "untriggered: ";
    };
    untriggered(
        rows[12], [](QByteArray &b) { b[8] = char(0xFF); }, "names no CLK channel");
    untriggered(
        rows[13], [](QByteArray &b) { b[L::kBlockSdPart] = char(b[L::kBlockSdPart] | 3); }, "width code is 3");
    untriggered(
        rows[14], [](QByteArray &b) { b.chop(1); }, "503 bytes");
    // The type 19 block packs its program extended: 41-42 and 87 FFh.
    rows[15] = rows[0];
    rows[15].damage = [](QByteArray &b) {
        b[L::kBlockProgram + 41] = b[L::kBlockProgram + 42] = b[L::kBlockProgram + 87] = char(0xFF);
    };
    // 100 us; without 501 bit 6 the CMD13 would end the wait.
    rows[16].frames = "C17:00000000; R1:00000900; C13:00010000; R1:00000900; idle=1000";
    rows[16].options.idleAfterCommands = true;
    rows[16].options.acceptCmd13 = true;
    rows[16].options.idleCommands = {100.0, L::kUnitUs};
    rows[16].frame = 0;
    rows[16].field = "end";
    rows[16].after = 10000;
    rows[16].cause = "DATA0 idle after command at";
    // A command cut after two bytes, the clock stopped for 40 us, then a
    // CRC7 error: with a 20 us gap the cut frame is dropped and the next one
    // is read whole.
    rows[17].frames = "C17:00000000/2; stop=200; C18:00000000:e2; R1:00000900";
    rows[17].options.crc7 = true;
    rows[17].options.gapCheck = true;
    rows[17].options.gap = {20.0, L::kUnitUs};
    rows[17].frame = 1;
    rows[17].field = "end";
    rows[17].cause = "CRC7 error at";
    // Otherwise the cut frame takes its 32 missing bits from the 2 clocks
    // before the next command and that command's first 30 (20 samples a
    // clock, the rising edge 5 samples in) and fails its CRC7.
    rows[18] = rows[17];
    rows[18].options.gapCheck = false;
    rows[18].field = "start";
    rows[18].after = 29 * 20 + 5;
    rows[19] = rows[18];
    rows[19].options.gapCheck = true;
    rows[19].options.gap = {0.0, L::kUnitUs};
    const Row &r = rows[size_t(row)];

    QVERIFY2(m_standIn.setTraffic(Traffic(r)), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1000 + L::kModeId, &sample, &cause, kRate));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.frame < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.misfit), qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> fields = m_standIn.frameFields("CARD", kRate, r.frame);
    const QString field = r.field.startsWith("bytes")
                              ? fields.value("bytes").split(',').value(r.field.mid(5).toInt() - 1)
                              : fields.value(r.field);
    QVERIFY2(!field.isEmpty() && field != "0", qPrintable(r.field));
    QCOMPARE(sample, field.toULongLong() + r.after);
}

void TestSDTriggerCapture::controlTellsTheFieldEnds()
{
    // From 300000, 20 samples a clock, the rising edge 5 samples into it:
    // the command's 48 bits end at clock 48 (its first clock waits one), the
    // block's start bit, 512 x 2 groups and 16 CRC clocks, its end bit,
    // then 2 clocks and the 5 of the CRC status.
    Row row;
    row.frames = "C24:00000000; D512";
    QVERIFY(m_standIn.setTraffic(Traffic(row)));
    const QMap<QString, QString> command = m_standIn.frameFields("CARD", kRate, 0);
    QCOMPARE(command.value("start"), QString::number(300000 + 20));
    QCOMPARE(command.value("end"), QString::number(300000 + 20 * 48 + 5));
    const QMap<QString, QString> block = m_standIn.frameFields("CARD", kRate, 1);
    const quint64 start = 300000 + 20 * (49 + 2);
    QCOMPARE(block.value("start"), QString::number(start));
    QCOMPARE(block.value("bytes").split(',').size(), 16);
    QCOMPARE(block.value("bytes").split(',').first(), QString::number(start + 20 * 2 + 5));
    QCOMPARE(block.value("crc"), QString::number(start + 20 * (1 + 1024 + 16 - 1) + 5));
    QCOMPARE(block.value("end"), QString::number(start + 20 * (1 + 1024 + 16) + 5));
    QCOMPARE(block.value("status"), QString::number(start + 20 * (1 + 1024 + 16 + 2 + 5) + 5));
}

void TestSDTriggerCapture::paRunStartsAtTheFirstMatchedFrame_data()
{
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<QByteArray>("object"); // entry 0's frame bytes, cared whole; empty: no object
    QTest::addColumn<bool>("cmdOnly");
    QTest::addColumn<int>("frame"); // the command-line frame the trigger starts; -1 none
    QTest::newRow("SD 3.0: CMD17 at 1000h") << false << Command(17, 0x1000) << false << 2;
    QTest::newRow("eMMC: CMD17 at 1000h, flagged") << true << Command(17, 0x1000) << false << 2;
    QTest::newRow("SD 3.0: the first R1") << false << QByteArray::fromHex("1100000900") << false << 1;
    QTest::newRow("SD 3.0: no response with CMD only") << false << QByteArray::fromHex("1100000900") << true << -1;
    QTest::newRow("no object, no trigger") << false << QByteArray() << false << -1;
}

void TestSDTriggerCapture::paRunStartsAtTheFirstMatchedFrame()
{
    QFETCH(bool, emmc);
    QFETCH(QByteArray, object);
    QFETCH(bool, cmdOnly);
    QFETCH(int, frame);
    // The PA configuration block with its command trigger: 4 data lines,
    // object 0 the settings page's command.
    quint8 part[L::kSdPartSize] = {};
    part[0] = 0x41;
    if (cmdOnly)
        part[L::kGapWord - L::kSdPart + 3] = 0x80;
    quint8 entry[L::kEntrySize] = {};
    for (int b = 0; b < object.size(); ++b) {
        entry[L::kEntryValue + b] = quint8(object[b]);
        entry[L::kEntryMask + b] = 0xFF;
    }
    entry[L::kEntryCare] = quint8(object.size());
    const quint8 channels[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QByteArray built = SDTriggerRecord::BuildTuningTrigBlock(channels, 10, part, entry, false);
    const std::vector<uint8_t> config(built.begin(), built.end());
    const QString text =
        QStringLiteral("seed 3\npa-%1 CARD rate=50000000 frames=\"C17:00000000; R1:00000900; D512; "
                       "C17:00001000; R1:00000900; D512\"\n")
            .arg(emmc ? "emmc" : "sd");
    TrafficDescription d;
    std::string error;
    QVERIFY2(TrafficDescription::Parse(text.toStdString(), &d, &error), error.c_str());
    PaStream stream;
    stream.Setup(d, PaFrameRenderers::Find(emmc ? "emmc" : "sd"), 0, 1000000000, StorageLineRecords::kLineBit,
                 config);
    const std::vector<uint8_t> bytes = stream.ReadAll(1 << 22);
    uint64_t at = 0;
    const bool triggered = stream.FirstTrigger(0, bytes.size(), &at);
    QCOMPARE(triggered, frame >= 0);
    if (!triggered)
        return;
    // The trigger lands on the record that starts the frame; on eMMC the
    // frame's last record carries the device's flag.
    const quint32 start = emmc ? PaEMMCFrames::kFrameStart : PaSDFrames::kCmdStart;
    const quint32 end = emmc ? PaEMMCFrames::kFrameEnd : PaSDFrames::kCmdEnd;
    int starts = 0;
    for (uint64_t i = 0; i + 4 <= at; i += 4) {
        const quint32 w = qFromLittleEndian<quint32>(bytes.data() + i);
        if (!(w & 0xA0000000u) && (w & start))
            ++starts;
    }
    QVERIFY(qFromLittleEndian<quint32>(bytes.data() + at) & start);
    QCOMPARE(starts, frame);
    for (uint64_t i = at; i + 4 <= bytes.size(); i += 4) {
        const quint32 w = qFromLittleEndian<quint32>(bytes.data() + i);
        if (!(w & 0xA0000000u) && (w & end)) {
            QCOMPARE(bool(w & PaEMMCFrames::kDeviceFlagBit), emmc);
            break;
        }
    }
}

void TestSDTriggerCapture::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    const QString sd = "sd B clk=0 cmd=1 dat=2-5 width=4 rate=5000000 ";
    QTest::newRow("an unknown item") << sd + "frames=\"C17:0; X9\"" << "not a C, R or D token";
    QTest::newRow("a command past 63") << sd + "frames=\"C64:0\"" << "index is 0 to 63";
    QTest::newRow("a bad error code") << sd + "frames=\"C17:0:e9\"" << "error code";
    QTest::newRow("a busy too long") << sd + "frames=\"busy=99999999\"" << "the clocks are 0 to";
    QTest::newRow("a stop not a count") << sd + "frames=\"C17:0; stop=x\"" << "the clocks are 0 to";
    QTest::newRow("aux neither 0 nor 1") << sd + "frames=\"aux=2\"" << "not a C, R or D token";
    QTest::newRow("BOOT on an eMMC line") << "emmc B clk=0 cmd=1 dat=2 width=1 rate=5000000 frames=\"BOOT\""
                                          << "not on the channel traffic's line";
    QTest::newRow("no frames given") << sd + "frames=\"; ;\"" << "none given";
    QTest::newRow("width 2") << "sd B clk=0 cmd=1 dat=2-5 width=2 rate=5000000 frames=\"C0:0\""
                             << "width must be 1, 4 or 8";
    QTest::newRow("fewer lines than the width") << "sd B clk=0 cmd=1 dat=2 width=4 rate=5000000 frames=\"C0:0\""
                                                << "a channel for each of the width's lines";
    QTest::newRow("no clk") << "sd B cmd=1 dat=2-5 width=4 rate=5000000 frames=\"C0:0\"" << "clk and cmd needed";
    QTest::newRow("no rate") << "sd B clk=0 cmd=1 dat=2-5 width=4 frames=\"C0:0\"" << "rate missing";
    QTest::newRow("nine data lines") << "sd B clk=0 cmd=1 dat=2-10 width=8 rate=5000000 frames=\"C0:0\""
                                     << "1 to 8 channels";
    QTest::newRow("ds on an sd line") << sd + "ds=9 frames=\"C0:0\"" << "ds";
}

void TestSDTriggerCapture::malformedLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    ClauseCaptureRun::CheckRefusedLine(m_standIn, line, error);
}

LUMIDEX_TEST_MAIN(TestSDTriggerCapture)
#include "TestSDTriggerCapture.moc"
