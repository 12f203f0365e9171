// The SD 3.0 / SDIO records the stand-in's firmware writes from a traffic
// description: the tokens' bytes and check bytes, the data blocks' CRC16
// bytes for each bus width, the records' times on the bus clock, cuts,
// error codes, shared words, the configuration block's judgement (also on a
// run through the entry points) and the refusal of malformed tokens.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaSDFrames.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

using StorageLineRecords::Bytes;
using StorageLineRecords::Packet;
using StorageLineRecords::Record;

constexpr uint64_t kGigahertz = 1000000000;

// The initialiser is positional: start, valid, end and byte shift of the command line, the same
// four for the data lines, then the shift of the error code. Swapping two entries of the same type
// still compiles but makes Pattern() and Packets() misread the records.
const StorageLineRecords::Layout kSDLayout = {
    PaSDFrames::kCmdStart, PaSDFrames::kCmdValid, PaSDFrames::kCmdEnd, int(PaSDFrames::kCmdByteShift),
    PaSDFrames::kDatStart, PaSDFrames::kDatValid, PaSDFrames::kDatEnd, int(PaSDFrames::kDatByteShift),
    PaSDFrames::kCodeShift, false};

// A 494- or 504-byte configuration block naming a width code and DDR.
std::vector<uint8_t> ConfigBlock(int widthCode = 1, bool ddr = false, size_t size = PaSDFrames::kPlainBlockSize)
{
    std::vector<uint8_t> block(size, 0);
    // A block too short to hold the DDR byte stays all zero, so a caller may ask for small or
    // empty sizes. The width codes are 0 for 1 bit, 1 for 4 bits and 2 for 8 bits; DDR is the top
    // bit of its byte.
    if (size > PaSDFrames::kDdrByte) {
        block[PaSDFrames::kWidthByte] = uint8_t(widthCode);
        block[PaSDFrames::kDdrByte] = ddr ? 0x80 : 0;
    }
    return block;
}

// The defaults give a 4-bit bus without DDR, sampled at 1 GHz, with at most 4 MiB of records.
// Tests that expect eight CRC16 bytes after a block rely on this width.
std::vector<Record> Run(const QString &text, const std::vector<uint8_t> &config = ConfigBlock(),
                        uint64_t sampleRate = kGigahertz, size_t maxBytes = 1 << 22)
{
    return StorageLineRecords::Run("sd", text, config, sampleRate, maxBytes);
}

QString Line(const QString &frames, const QString &keys = QString())
{
    // The two-argument form of arg() fills both places in one pass, so a percent sign inside the
    // frames would not be taken for a placeholder. At this 50 MHz rate a bus clock lasts 20 ns.
    return QStringLiteral("pa-sd CARD rate=50000000 frames=\"%1\" %2\n").arg(frames, keys);
}

QString Pattern(const std::vector<Record> &records)
{
    return StorageLineRecords::Pattern(records, kSDLayout);
}

std::vector<Packet> Packets(const std::vector<Record> &records)
{
    return StorageLineRecords::Packets(records, kSDLayout);
}

// A seeded block of 512 bytes with the CRC16 bytes of the lines.
QByteArray SeededWithCrc(uint64_t ordinal, const PaSDFrames::DatLines &lines)
{
    // The ordinal selects which seeded block of the source is meant, counted from 0. The CRC is
    // computed over the 512 data bytes before anything is appended; on 4 bits without DDR the
    // result is 520 bytes long.
    std::vector<uint8_t> data = PaSDFrames::SeededBlock(ordinal, 512);
    const std::vector<uint8_t> crc = PaSDFrames::BlockCrc(data, lines);
    data.insert(data.end(), crc.begin(), crc.end());
    return Bytes(data);
}

} // namespace

// Qt Test pairs a test slot with the slot of the same name ending in _data, so the two must be
// renamed together. QFETCH finds its columns by name and type as well, which ties each test body
// to its table.
class TestPaSDFrames : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test runs none of the test functions, so they need not test the
    // control's validity again.
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void tokenBytes_data();
    void tokenBytes();
    void blockCrcOfTheLines_data();
    void blockCrcOfTheLines();
    void recordsOfTokensAndBlocks_data();
    void recordsOfTokensAndBlocks();
    void exampleExchange();
    void timesOnTheBusClock_data();
    void timesOnTheBusClock();
    void commonTokensBetweenTokens();
    void configurationBlock_data();
    void configurationBlock();
    void runJudgesTheKeptBlock_data();
    void runJudgesTheKeptBlock();
    void malformedTokensAreRefused_data();
    void malformedTokensAreRefused();
    void defaultExchange();

private:
    // Shared by the whole class, and given back in cleanupTestCase after the last test. The tests
    // that call Run() do not pass it on; runJudgesTheKeptBlock does.
    StandInControl standIn;
};

void TestPaSDFrames::tokenBytes_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("tokens");
    // A command's first byte is 0x40 plus its index, four argument bytes follow, and the last byte
    // is the CRC7 shifted left by one with the end bit set. For CMD0 the CRC7 is 0x4A, so the byte
    // is 0x4A * 2 + 1 = 0x95.
    QTest::newRow("CMD0: check byte 0x95") << "C0:00000000" << QStringList{"400000000095"};
    QTest::newRow("CMD8 0x1AA: 0x87") << "C8:000001AA" << QStringList{"48000001AA87"};
    QTest::newRow("CMD17: 0x55") << "C17:00000000" << QStringList{"510000000055"};
    QTest::newRow("a short argument is a number") << "C8:1aa" << QStringList{"48000001AA87"};
    // A response's first byte has no 0x40, so the answer to CMD8 starts with 08 where the command
    // starts with 48. The index comes from the preceding command, since the R7 token itself names
    // none.
    QTest::newRow("R7 carries the command's index")
        << "C8:000001AA R7:000001AA" << QStringList{"48000001AA87", "08000001AA13"};
    QTest::newRow("R1 after CMD55") << "C55:00000000 R1:00000120" << QStringList{"770000000065", "370000012083"};
    QTest::newRow("R1b") << "C17:0 R1b:00000B00" << QStringList{"510000000055", "1100000B004B"};
    // R3 and R4 carry no command index and no CRC: the first byte is 3F and the last FF, whatever
    // the preceding command was.
    QTest::newRow("R3: 63 and no check bits")
        << "C41:40FF8000 R3:C0FF8000" << QStringList{"6940FF800017", "3FC0FF8000FF"};
    QTest::newRow("R4 as R3") << "C5:0 R4:80FF8000" << QStringList{"45000000005B", "3F80FF8000FF"};
    QTest::newRow("R2: 15 bytes and the CRC7 of them")
        << "C2:0 R2:035344534430324780ABCDEF0123A5"
        << QStringList{"42000000004D", "3F035344534430324780ABCDEF0123A57F"};
    // The value fills the 15 bytes from the right, so a lone 1 gives fourteen zero bytes and 01.
    // The CRC7 of that is 0x09, which with the end bit becomes 13.
    QTest::newRow("R2 bits right-aligned") << "R2:1" << QStringList{"3F00000000000000000000000000000113"};
    QTest::newRow("a response before any command: index 0")
        << "R1:00000900" << QStringList{"0000000900A7"};
}

void TestPaSDFrames::tokenBytes()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, tokens);
    QStringList seen;
    // Records are grouped into packets first, so a token whose end record is absent fails on
    // p.ended and not merely on its bytes.
    for (const Packet &p : Packets(Run(Line(frames)))) {
        QCOMPARE(p.line, 'C');
        QVERIFY(p.ended);
        seen << QString::fromLatin1(p.bytes.toHex().toUpper());
    }
    QCOMPARE(seen, tokens);
}

void TestPaSDFrames::blockCrcOfTheLines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<QByteArray>("crc");
    QByteArray ramp;
    // The ramp passes through 00 to FF twice, which gives the lines differing bits and shows up a
    // swapped line or nibble order that uniform data would hide.
    for (int i = 0; i < 512; ++i)
        ramp.append(char(i & 0xFF));
    // 1 bit: the CRC16-CCITT of the bytes.
    QTest::newRow("512 x FF, 1 bit") << QByteArray(512, '\xFF') << 1 << false << QByteArray("7FA1");
    // Four lines with the same bits: each line's CRC (0xEDA9) on every line.
    QTest::newRow("512 x FF, 4 bits") << QByteArray(512, '\xFF') << 4 << false << QByteArray("FFF0FF0FF0F0F00F");
    // Only DAT0 carries ones: its CRC in bits 4 and 0, the other lines 0.
    QTest::newRow("512 x 11, 4 bits: DAT0's CRC alone")
        << QByteArray(512, '\x11') << 4 << false << QByteArray("1110110110101001");
    // Worked by hand: the nibbles 0, 1, 0, 2 go out in turn, so DAT0 sees the bits 0100 and DAT1
    // sees 0001. Their CRCs are 0x4084 and 0x1021. Taking one bit of each per clock, DAT0 worth 1
    // and DAT1 worth 2, gives the nibbles 0102 0000 1020 0102.
    QTest::newRow("two bytes, 4 bits") << QByteArray("\x01\x02", 2) << 4 << false << QByteArray("0102000010200102");
    QTest::newRow("ramp, 4 bits") << ramp << 4 << false << QByteArray("29BC309A5A7E2E9F");
    // Eight lines move a byte per clock, so DAT0 sees 512 ones here and not the 1024 of the 4-bit
    // rows. Its CRC is 0x278E, spread over sixteen bytes with one bit in each.
    QTest::newRow("512 x 01, 8 bits: DAT0's CRC alone")
        << QByteArray(512, '\x01') << 8 << false << QByteArray("00000100000101010100000001010100");
    // DDR: the rising edge carries the high nibble, the falling one the
    // low; the falling CRCs of zeros stay 0.
    QTest::newRow("512 x F0, 4 bits DDR")
        << QByteArray(512, '\xF0') << 4 << true << QByteArray("0000F00000F0F0F0F0000000F0F0F000");
    // DDR keeps two CRCs per line, one for each clock edge, which doubles the CRC bytes: 32 on 8
    // bits, 16 on 4 bits and 4 on 1 bit.
    QTest::newRow("ramp, 8 bits DDR")
        << ramp << 8 << true << QByteArray("7273D4D494947C7C2E2E82836464F4F4DCDDEEEE02032627F0F0C8C912124E4E");
    QTest::newRow("ramp, 1 bit DDR") << ramp << 1 << true << QByteArray("3D9C5607");
}

void TestPaSDFrames::blockCrcOfTheLines()
{
    QFETCH(QByteArray, data);
    QFETCH(int, width);
    QFETCH(bool, ddr);
    QFETCH(QByteArray, crc);
    PaSDFrames::DatLines lines;
    lines.width = width;
    lines.ddr = ddr;
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    QCOMPARE(Bytes(PaSDFrames::BlockCrc(bytes, lines)).toHex().toUpper(), crc);
}

void TestPaSDFrames::recordsOfTokensAndBlocks_data()
{
    // In the patterns capitals stand for the command line and small letters for the data lines:
    // start, byte and end, with xN for repeats, :eN for an error code and + where two records
    // share one word.
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("widthCode");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<QString>("pattern");
    const quint64 ghz = kGigahertz;
    QTest::newRow("command: start, 6 bytes, end") << "C17:00000000" << 1 << false << ghz << "S Bx6 E";
    QTest::newRow("R2: 17 bytes") << "R2:0" << 1 << false << ghz << "S Bx17 E";
    // A block's byte count is its data plus two CRC bytes per line, doubled for DDR. For 512 bytes
    // on 4 bits that is 512 + 8 = 520.
    QTest::newRow("block of 512 on 4 bits: 520 bytes") << "D512" << 1 << false << ghz << "s bx520 e";
    QTest::newRow("on 1 bit: 514") << "D512" << 0 << false << ghz << "s bx514 e";
    QTest::newRow("on 8 bits: 528") << "D512" << 2 << false << ghz << "s bx528 e";
    QTest::newRow("on 4 bits DDR: 528") << "D512" << 1 << true << ghz << "s bx528 e";
    QTest::newRow("on 8 bits DDR: 544") << "D512" << 2 << true << ghz << "s bx544 e";
    // Explicit bytes get their CRC added just as seeded ones do: 2 + 8 = 10 on 4 bits.
    QTest::newRow("given bytes and their CRC") << "D:0102" << 1 << false << ghz << "s bx10 e";
    QTest::newRow("an empty block: its CRC") << "D0" << 0 << false << ghz << "s bx2 e";
    QTest::newRow("error on the end record") << "C17:00000000:e2" << 1 << false << ghz << "S Bx6 E:e2";
    QTest::newRow("CRC16 error on the block's end") << "D4:e3" << 1 << false << ghz << "s bx12 e:e3";
    QTest::newRow("end-bit error") << "R1:00000900:e1" << 1 << false << ghz << "S Bx6 E:e1";
    // A cut drops the end record together with the remaining bytes. An error code then has no end
    // to sit on and moves to the last record left, which may be the start itself, as two rows
    // below show.
    QTest::newRow("a cut token has no end") << "C17:00000000/3" << 1 << false << ghz << "S Bx3";
    QTest::newRow("a cut block") << "D:0102/1" << 1 << false << ghz << "s b";
    QTest::newRow("cut after no bytes, error on the start") << "D4/0:e1" << 1 << false << ghz << "s:e1";
    QTest::newRow("cut past the CRC: every byte, no end, error on the last")
        << "D:0102:e3/100" << 1 << false << ghz << "s bx9 b:e3";
    // At 1 MHz a tick is 50 clocks: a DAT record and a CMD record after it
    // on one tick share a word; a CMD record before a DAT one does not.
    QTest::newRow("block end and command start share a word")
        << "D:01 C0:00000000" << 1 << false << quint64(1000000) << "s bx9 e+S Bx6 E";
    QTest::newRow("on ticks of their own, two words")
        << "D:01 C0:00000000" << 1 << false << ghz << "s bx9 e S Bx6 E";
    QTest::newRow("response end and block start stay two words")
        << "C0:00000000 D:01" << 1 << false << quint64(1000000) << "S Bx6 E s bx9 e";
    // The cut leaves the block without an end record, so it is its last byte that shares a word
    // with CMD12's start.
    QTest::newRow("CMD12 after a cut block: the last byte and its start")
        << "D:0102/1 C12:00000000" << 1 << false << quint64(1000000) << "s b+S Bx6 E";
}

void TestPaSDFrames::recordsOfTokensAndBlocks()
{
    QFETCH(QString, frames);
    QFETCH(int, widthCode);
    QFETCH(bool, ddr);
    QFETCH(quint64, sampleRate);
    QFETCH(QString, pattern);
    QCOMPARE(Pattern(Run(Line(frames), ConfigBlock(widthCode, ddr), sampleRate)), pattern);
}

// The exchange of a card's start-up and a multiple block read: every token's
// bytes, the blocks' seeded bytes with their CRC16 bytes on 4 bits, and the
// seeded blocks counted on through the frames and the second round.
void TestPaSDFrames::exampleExchange()
{
    const QString text =
        Line("C8:000001AA R7:000001AA; C55:00000000 R1:00000120 C41:40FF8000 R3:C0FF8000; "
             "C18:00000000 R1:00000900 D512 D512 C12:00000000 R1b:00000B00",
             "repeat=2");
    const std::vector<Packet> packets = Packets(Run(text));
    // A failing QCOMPARE leaves the function, so the fixed indices used further down are reached
    // only with all 24 packets present: 12 tokens and blocks in each of two rounds.
    QCOMPARE(packets.size(), size_t(24));
    PaSDFrames::DatLines fourBits;
    // The table covers one round. An empty entry marks a seeded block, whose bytes are computed in
    // the loop and not written out here.
    const QList<QByteArray> tokens = {"48000001AA87", "08000001AA13", "770000000065", "370000012083",
                                      "6940FF800017", "3FC0FF8000FF", "5200000000E1", "1200000900D3",
                                      "",             "",             "4C0000000061", "0C00000B007F"};
    for (size_t i = 0; i < packets.size(); ++i) {
        const Packet &p = packets[i];
        QVERIFY2(p.ended, qPrintable(QString::number(i)));
        const QByteArray expected = tokens[int(i % 12)];
        if (expected.isEmpty()) {
            QCOMPARE(p.line, 'D');
            // Only positions 8 and 9 of a round get here, so the unsigned subtraction cannot wrap.
            // Packets 8 and 9 have ordinals 0 and 1; in the second round packet 20 gives 20 / 12 *
            // 2 + (8 - 8) = 2 and packet 21 gives 3.
            const uint64_t ordinal = i / 12 * 2 + (i % 12 - 8);
            QCOMPARE(p.bytes.size(), 520);
            QCOMPARE(p.bytes, SeededWithCrc(ordinal, fourBits));
        } else {
            QCOMPARE(p.line, 'C');
            QCOMPARE(p.bytes.toHex().toUpper(), expected);
        }
    }
    // Each seeded block of a source has bytes of its own, the same each run.
    QVERIFY(packets[8].bytes != packets[9].bytes);
    // A different seed for the description must leave the block's bytes alone, since SeededBlock
    // takes an ordinal and a length but no seed.
    QCOMPARE(Packets(Run(QStringLiteral("seed 77\n") + text))[8].bytes, packets[8].bytes);
}

void TestPaSDFrames::timesOnTheBusClock_data()
{
    QTest::addColumn<int>("widthCode");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<quint64>("clockRate");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<int>("ticksPerClock");
    QTest::addColumn<int>("halfClocksPerDatByte");
    // The rates are chosen so that a clock is a whole number of ticks. At 1 GHz a tick lasts 4 ns,
    // so a 20 ns clock has 5; in the rows at 100 and 200 MHz a tick is one sample.
    QTest::newRow("4 bits, 50 MHz at 1 GHz") << 1 << false << quint64(50000000) << quint64(kGigahertz) << 5 << 4;
    QTest::newRow("1 bit, 25 MHz at 100 MHz") << 0 << false << quint64(25000000) << quint64(100000000) << 4 << 16;
    QTest::newRow("8 bits, 10 MHz at 200 MHz") << 2 << false << quint64(10000000) << quint64(200000000) << 20 << 2;
    QTest::newRow("4 bits DDR, 50 MHz at 200 MHz") << 1 << true << quint64(50000000) << quint64(200000000) << 4 << 2;
    // A byte on eight DDR lines takes half a clock. That is why the column counts half clocks: a
    // whole-clock column could not hold this row.
    QTest::newRow("8 bits DDR, 25 MHz at 100 MHz") << 2 << true << quint64(25000000) << quint64(100000000) << 4 << 1;
}

void TestPaSDFrames::timesOnTheBusClock()
{
    QFETCH(int, widthCode);
    QFETCH(bool, ddr);
    QFETCH(quint64, clockRate);
    QFETCH(quint64, sampleRate);
    QFETCH(int, ticksPerClock);
    QFETCH(int, halfClocksPerDatByte);
    const QString text = QStringLiteral("pa-sd CARD rate=%1 frames=\"C17:00000000 R1:00000900 D64 C13:0\"\n")
                             .arg(clockRate);
    // C17, R1, the block and C13 become packets 0 to 3. Packet 2 is the block, which the token
    // loop leaves out because its bytes have a timing of their own.
    const std::vector<Packet> p = Packets(Run(text, ConfigBlock(widthCode, ddr), sampleRate));
    QCOMPARE(p.size(), size_t(4));
    const uint64_t clock = uint64_t(ticksPerClock);
    for (int t : {0, 1, 3}) {
        // A token's bytes 8 clocks apart, the last on its end; the first
        // byte ends 8 clocks after the start: first to fifth byte 32 clocks.
        QCOMPARE(p[t].byteTicks[0] - p[t].start, 8 * clock);
        QCOMPARE(p[t].byteTicks[4] - p[t].byteTicks[0], 32 * clock);
        QCOMPARE(p[t].byteTicks[5] - p[t].byteTicks[4], 8 * clock);
        QCOMPARE(p[t].end, p[t].byteTicks[5]);
    }
    // 2 clocks between tokens and blocks.
    QCOMPARE(p[1].start - p[0].end, 2 * clock);
    QCOMPARE(p[2].start - p[1].end, 2 * clock);
    QCOMPARE(p[3].start - p[2].end, 2 * clock);
    // A block: a clock of start bit, its bytes (CRC16 included), a clock of
    // end bit.
    const uint64_t bytes = uint64_t(p[2].bytes.size());
    // The product is formed before the halving, so nothing is lost on eight DDR lines: 64 + 32 =
    // 96 bytes at half a clock are 48 clocks, and with the start and end bits 50. On 4 bits
    // without DDR, 72 bytes at 2 clocks give 146.
    QCOMPARE(p[2].end - p[2].start, (2 + bytes * uint64_t(halfClocksPerDatByte) / 2) * clock);
    // At one half clock per byte the integer division below would yield 0, so single-byte
    // distances are checked only from a whole clock upwards.
    if (halfClocksPerDatByte >= 2) {
        QCOMPARE(p[2].byteTicks[0] - p[2].start, (1 + uint64_t(halfClocksPerDatByte) / 2) * clock);
        QCOMPARE(p[2].byteTicks[1] - p[2].byteTicks[0], uint64_t(halfClocksPerDatByte) / 2 * clock);
    }
}

// Specials, lost data and idle time between tokens: the common tokens as
// every bus has them, the gap and the last command kept across them.
void TestPaSDFrames::commonTokensBetweenTokens()
{
    const std::vector<Record> records =
        Run(Line("analog1=0xD33 C55:00000000 analog2=0x400 idle=40000 lost R1:00000120; C8:1AA"));
    QCOMPARE(Pattern(records), QStringLiteral("A2 S Bx6 E A3 S Bx6 E S Bx6 E"));
    // The low 12 bits of an analog record hold its value. Index 9 below is the second analog
    // record: it follows the first one and the eight records of CMD55.
    QCOMPARE(records[0].word & 0xFFFu, 0xD33u);
    QCOMPARE(records[9].word & 0xFFFu, 0x400u);
    const std::vector<Packet> p = Packets(records);
    // The response after the idle time still answers CMD55.
    QCOMPARE(p[1].bytes.toHex().toUpper(), QByteArray("370000012083"));
    // Record 10 is the response's start. The lost token writes no record of its own but flags the
    // one that comes next.
    QVERIFY(records[10].flagged);
    // 50 MHz at 1 GHz: 5 ticks a clock. Idle time replaces the gap; the
    // next frame follows 2 clocks after.
    QCOMPARE(p[1].start - p[0].end, 40000u * 5);
    QCOMPARE(p[2].start - p[1].end, 2u * 5);
}

void TestPaSDFrames::configurationBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("widthByte");
    QTest::addColumn<int>("ddrByte");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<QString>("why");
    QTest::newRow("plain, 4 bits") << 494 << 0x01 << 0x00 << 4 << false << "";
    QTest::newRow("trigger variant, 8 bits DDR") << 504 << 0x02 << 0x80 << 8 << true << "";
    // Code 0 is read from 0xF0 and no DDR from 0x7F, so the unused bits of either byte must be
    // masked off before judging.
    QTest::newRow("1 bit, other bits of the bytes ignored") << 494 << 0xF0 << 0x7F << 1 << false << "";
    QTest::newRow("width code 3") << 494 << 0x03 << 0x00 << 0 << false << "bus width code 3";
    QTest::newRow("another size") << 500 << 0x01 << 0x00 << 0 << false << "500 bytes, SD's has 494 or 504";
    QTest::newRow("empty") << 0 << 0 << 0 << 0 << false << "empty";
}

void TestPaSDFrames::configurationBlock()
{
    QFETCH(int, size);
    QFETCH(int, widthByte);
    QFETCH(int, ddrByte);
    QFETCH(int, width);
    QFETCH(bool, ddr);
    QFETCH(QString, why);
    std::vector<uint8_t> block(size_t(size), 0);
    // The empty row has no bytes to write to; without this test the assignments would run past the
    // vector.
    if (block.size() > PaSDFrames::kDdrByte) {
        block[PaSDFrames::kWidthByte] = uint8_t(widthByte);
        block[PaSDFrames::kDdrByte] = uint8_t(ddrByte);
    }
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("sd")->JudgeConfigBlock(block, &reason);
    // An empty reason in the table stands for an accepted block, so one comparison covers both
    // outcomes.
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted) {
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
        return;
    }
    PaSDFrames::DatLines lines;
    // JudgeConfigBlock gives only a verdict, so the width and DDR setting it accepted are read
    // back through LinesOf. A null reason is passed because nothing is to be reported.
    QVERIFY(PaSDFrames::LinesOf(block, &lines, nullptr));
    QCOMPARE(lines.width, width);
    QCOMPARE(lines.ddr, ddr);
}

void TestPaSDFrames::runJudgesTheKeptBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("why");
    QTest::newRow("plain block") << 494 << "";
    QTest::newRow("trigger block") << 504 << "";
    QTest::newRow("another size fails the run") << 500 << "SD configuration block: 500 bytes";
}

// A run of an SD device through the entry points: the kept block's size
// decides whether its queue delivers the description's records.
void TestPaSDFrames::runJudgesTheKeptBlock()
{
    QFETCH(int, size);
    QFETCH(QString, why);
    QByteArray words;
    // An all-zero block has width code 0 and is a valid 1-bit setup, which leaves its size as the
    // only thing under judgement. The call succeeds even for a refused block; the refusal shows in
    // empty words and in lastError().
    QVERIFY2(StorageLineRecords::FirstQueueBlock(standIn, 1340, Line("C17:00000000 R1:00000900 D512", "repeat=0"),
                                                 QByteArray(size, '\0'), kGigahertz, &words),
             qPrintable(standIn.lastError()));
    if (!why.isEmpty()) {
        QCOMPARE(words.size(), 0);
        QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
        QVERIFY(standIn.lastError().contains(QLatin1String("delivers nothing")));
        return;
    }
    QCOMPARE(words.size(), 8192);
    // CMD17's start, then its first byte 8 clocks later: 40 ticks of 4 ns,
    // a time word and the wide form's tick bit.
    const uchar *data = reinterpret_cast<const uchar *>(words.constData());
    QCOMPARE(qFromLittleEndian<quint32>(data), PaSDFrames::kCmdStart);
    // Eight clocks at 50 MHz are 160 ns, or 40 ticks. The time word carries 39 of them and bit 28
    // of the following record the last one. The byte 0x51 there is 0x40 plus index 17.
    QCOMPARE(qFromLittleEndian<quint32>(data + 4), 0x80000000u | 39u);
    QCOMPARE(qFromLittleEndian<quint32>(data + 8), (1u << 28) | PaSDFrames::kCmdValid | (0x51u << 8));
}

void TestPaSDFrames::malformedTokensAreRefused_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("why");
    QTest::newRow("C64") << "C64:00000000" << "the command index is 0 to 63";
    // The 21 digits do not fit in 64 bits, so the parser has to notice the overflow and must not
    // wrap round to a valid index. The over-long block length tests the same.
    QTest::newRow("over-long index") << "C123456789012345678901:0" << "the command index is 0 to 63";
    QTest::newRow("no argument") << "C8" << "1 to 8 hex digits after a colon";
    QTest::newRow("9-digit argument") << "C8:000001AA0" << "1 to 8 hex digits";
    QTest::newRow("no index") << "C:0" << "C<index>:<argument>";
    QTest::newRow("D-1") << "D-1" << "D<bytes> or D:<hex bytes>";
    QTest::newRow("D:zz") << "D:zz" << "D: takes the block's bytes in hex";
    QTest::newRow("odd hex digits") << "D:123" << "odd number of hex digits";
    QTest::newRow("over-long block") << "D99999999999999999999" << "at most 65536 bytes";
    QTest::newRow("block above the limit") << "D65537" << "at most 65536 bytes";
    QTest::newRow("over-long cut") << "D512/99999999999" << "a cut is /<bytes>";
    QTest::newRow("two cuts") << "D512/5/6" << "unexpected \"/6\"";
    QTest::newRow("error code 0") << "C17:0:e0" << ":e1 to :e7";
    QTest::newRow("error code 9") << "C17:0:e9" << ":e1 to :e7";
    QTest::newRow("error code missing") << "D4:e" << ":e1 to :e7";
    QTest::newRow("R8") << "R8:0" << "R1, R1b or R2 to R7";
    QTest::newRow("R2 over 30 digits") << "R2:0123456789012345678901234567890" << "R2 takes bits 127-8";
    // The argument ends at the first character that is not a hex digit, so 0x is no prefix here:
    // the argument is 0 and x5 is left over.
    QTest::newRow("trailing text") << "C17:0x5" << "unexpected \"x5\"";
    QTest::newRow("the trigger flag is eMMC's") << "C17:0:t" << "unexpected \":t\"";
    QTest::newRow("so are given frames") << "F:51" << "unknown frame token";
    QTest::newRow("a plain byte") << "41" << "not bytes";
    QTest::newRow("a byte with a code") << "41:e1" << "not bytes";
}

void TestPaSDFrames::malformedTokensAreRefused()
{
    QFETCH(QString, token);
    QFETCH(QString, why);
    TrafficDescription d;
    std::string error;
    // The good C0:0 in front puts the bad token second, so the refusal must come from that token
    // and not from an empty or unreadable frame list.
    QVERIFY(!TrafficDescription::Parse(Line(QStringLiteral("C0:0 ") + token).toStdString(), &d, &error));
    const QString text = QString::fromStdString(error);
    QVERIFY2(text.contains(why) && text.startsWith(QLatin1String("line 1")), error.c_str());
}

// The bus's own exchange, run when a description names no SD source: it
// reads, and every token and block of it ends, the CRC16 error on the last.
void TestPaSDFrames::defaultExchange()
{
    const PaFrameRenderer *sd = PaFrameRenderers::Find("sd");
    // The pointer is tested first, which keeps the later calls from running on a null renderer.
    QVERIFY(sd && sd->DrawsProtocol(1340) && sd->DefaultTraffic());
    const std::vector<Record> records = Run(QString::fromLatin1(sd->DefaultTraffic()));
    const std::vector<Packet> packets = Packets(records);
    QCOMPARE(packets.size(), size_t(25 * 26));
    for (const Packet &p : packets)
        QVERIFY(p.ended);
    QCOMPARE(packets.back().line, 'D');
    uint32_t lastCode = 0;
    for (const Record &r : records) {
        // Special records are passed over because their words are laid out differently and could
        // match kDatEnd by chance. Each later end record overwrites the code, so the loop leaves
        // that of the final block.
        if (!r.special && (r.word & PaSDFrames::kDatEnd))
            lastCode = r.word & PaSDFrames::kCodeMask;
    }
    QCOMPARE(lastCode >> PaSDFrames::kCodeShift, 3u);
}

// The class with Q_OBJECT is declared in this source file, so moc's output has to be included
// after it; without that include the program does not link.
LUMIDEX_TEST_GUILESS_MAIN(TestPaSDFrames)
#include "TestPaSDFrames.moc"
