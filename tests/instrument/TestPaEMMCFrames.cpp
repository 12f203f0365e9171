// The eMMC records the stand-in's firmware writes from a traffic
// description: the frames' bytes and check bytes (R4 and R5 with the
// command's index), the records of frames, blocks and boots, the blocks'
// CRC16 bytes on the lines the kept block names, the records' times on the
// bus clock, cuts, CRC status and the device's trigger flag, shared words,
// the configuration block's judgement (also on a run through the entry
// points) and the refusal of malformed tokens and keys.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "instrument/ModelCatalogue.h"
#include "instrument/PaEMMCFrames.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QtEndian>
#include <QtTest>

#include <cstdlib>

namespace {

using StorageLineRecords::Bytes;
using StorageLineRecords::Packet;
using StorageLineRecords::Record;

// The default sample rate of Run. The timing checks take a tick of 4 ns at it, so a clock of 50
// MHz lasts 5 ticks.
constexpr uint64_t kGigahertz = 1000000000;

// Tells the shared decoder which bits of an eMMC record mean start, byte, end and status. The
// values are matched by position, so their order must follow the members of
// StorageLineRecords::Layout.
const StorageLineRecords::Layout kEMMCLayout = {PaEMMCFrames::kFrameStart, PaEMMCFrames::kFrameByte,
                                                PaEMMCFrames::kFrameEnd,   PaEMMCFrames::kFrameShift,
                                                PaEMMCFrames::kBlockStart, PaEMMCFrames::kDataByte,
                                                PaEMMCFrames::kBlockEnd,   PaEMMCFrames::kDataShift,
                                                PaEMMCFrames::kCrcShift,   true};

// The mode bits of a 504-byte configuration block.
struct Mode
{
    // Index 0, 1 and 2 stand for 1, 4 and 8 data lines; 3 is refused. HS400 and 3-pin override it,
    // as blockCrcOfTheKeptMode shows.
    int widthIndex = 1;
    bool ddr = false;
    bool hs400 = false;
    bool threePin = false;
};

// A block that is zero but for the three bytes that choose the data lines. The default has width
// index 1, four lines at a single edge. Other sizes can be asked for to test the refusal.
std::vector<uint8_t> ConfigBlock(const Mode &mode = Mode(), size_t size = PaEMMCFrames::kBlockSize)
{
    std::vector<uint8_t> block(size, 0);
    // A block too short to hold the bytes stays all zero. Only the DDR offset is tested, so the
    // other two must not lie beyond it.
    if (size > PaEMMCFrames::kDdrByte) {
        // The option part's other bits as a default block has them.
        block[PaEMMCFrames::kModeByte] = uint8_t(0x50 | mode.widthIndex | (mode.hs400 ? 0x80 : 0));
        // Bit 6 is the 3-pin flag: 0Fh becomes 4Fh, the value configurationBlock_data uses for
        // that mode.
        block[PaEMMCFrames::kThreePinByte] = uint8_t(0x0F | (mode.threePin ? 0x40 : 0));
        block[PaEMMCFrames::kDdrByte] = uint8_t(0x20 | (mode.ddr ? 0x80 : 0));
    }
    return block;
}

// Builds a Mode in one expression for the data rows; arguments left out give plain single-edge
// lines.
Mode Lines(int widthIndex, bool ddr = false, bool hs400 = false, bool threePin = false)
{
    Mode mode;
    mode.widthIndex = widthIndex;
    mode.ddr = ddr;
    mode.hs400 = hs400;
    mode.threePin = threePin;
    return mode;
}

// Renders a description with the "emmc" renderer and returns its records. The configuration block
// matters even for the same text, because it sets the CRC16 bytes after a block and the time a
// byte takes.
std::vector<Record> Run(const QString &text, const std::vector<uint8_t> &config = ConfigBlock(),
                        uint64_t sampleRate = kGigahertz)
{
    return StorageLineRecords::Run("emmc", text, config, sampleRate);
}

// A line on a 50 MHz bus clock. Extra keys go after the closing quote of the frames, and an empty
// string adds none.
QString Line(const QString &frames, const QString &keys = QString())
{
    return QStringLiteral("pa-emmc E rate=50000000 frames=\"%1\" %2\n").arg(frames, keys);
}

// Writes the records as a short text: capitals for the command line, small letters for the data
// lines, + for marks that share a word and xN for repeats. A six-byte command reads "S Bx5 B+E".
QString Pattern(const std::vector<Record> &records)
{
    return StorageLineRecords::Pattern(records, kEMMCLayout);
}

// Gathers the records into frames and blocks, with their bytes, ticks and whether an end was seen.
std::vector<Packet> Packets(const std::vector<Record> &records)
{
    return StorageLineRecords::Packets(records, kEMMCLayout);
}

// A seeded block of 512 bytes with the CRC16 bytes of the lines.
QByteArray SeededWithCrc(uint64_t ordinal, int width = 4, bool ddr = false)
{
    // The ordinal counts the seeded blocks of a description from 0 and selects the contents. Width
    // and edges change only the check bytes behind them.
    PaStorageFrames::DatLines lines;
    lines.width = width;
    lines.ddr = ddr;
    std::vector<uint8_t> data = PaStorageFrames::SeededBlock(ordinal, 512);
    // Computed over the 512 data bytes before anything is appended; the check bytes must not enter
    // their own sum.
    const std::vector<uint8_t> crc = PaStorageFrames::BlockCrc(data, lines);
    data.insert(data.end(), crc.begin(), crc.end());
    return Bytes(data);
}

// One text for each packet, the letter of its line and its bytes, as in "C 400000000095", so that
// lists compare and print well.
QStringList Hex(const std::vector<Packet> &packets)
{
    QStringList hex;
    for (const Packet &p : packets)
        hex << QString(QLatin1Char(p.line)) + QLatin1Char(' ') +
                   QString::fromLatin1(p.bytes.toHex().toUpper());
    return hex;
}

} // namespace

class TestPaEMMCFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void frameBytes_data();
    void frameBytes();
    void recordsOfFramesAndBlocks_data();
    void recordsOfFramesAndBlocks();
    void blockCrcOfTheKeptMode_data();
    void blockCrcOfTheKeptMode();
    void exampleExchange();
    void timesOnTheBusClock_data();
    void timesOnTheBusClock();
    void triggerFlagOnTheLastWord();
    void configurationBlock_data();
    void configurationBlock();
    void runJudgesTheKeptBlock_data();
    void runJudgesTheKeptBlock();
    void malformedTokensAreRefused_data();
    void malformedTokensAreRefused();
    void defaultExchange();
    void shippedExampleRuns();

private:
    StandInControl standIn;
};

void TestPaEMMCFrames::frameBytes_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("packets");
    // A command's first byte is 40h plus its index, and its last is the CRC7 shifted left by one
    // with the end bit set: 4Ah gives 95h.
    QTest::newRow("CMD0: check byte 0x95") << "C0:00000000" << QStringList{"C 400000000095"};
    // 17 is 11h, so the command starts with 51h and its response with 11h: a response has the
    // index without the 40h bit.
    QTest::newRow("R1 carries CMD17's index")
        << "C17:00000000 R1:00000900" << QStringList{"C 510000000055", "C 110000090067"};
    QTest::newRow("R1b after CMD12") << "C12:0 R1b:00000B00"
                                     << QStringList{"C 4C0000000061", "C 0C00000B007F"};
    // R3 has 3Fh in place of an index and FFh in place of a CRC7, so the command before it leaves
    // no trace in it.
    QTest::newRow("R3: 63 and no check bits")
        << "C1:40FF8080 R3:C0FF8080" << QStringList{"C 4140FF808089", "C 3FC0FF8080FF"};
    // 39 is 27h: the command starts with 67h and the response repeats 27h, with a check byte
    // computed as for R1.
    QTest::newRow("R4 carries CMD39's index and a CRC7")
        << "C39:00018000 R4:0001805A" << QStringList{"C 670001800031", "C 270001805AEB"};
    QTest::newRow("R5 carries CMD40's index")
        << "C40:0 R5:00010000" << QStringList{"C 680000000089", "C 280001000043"};
    // The token gives 15 bytes. The 3Fh before them and the check byte after them are added, which
    // makes 17.
    QTest::newRow("R2: 15 bytes and the CRC7 of them")
        << "R2:035344534430324780ABCDEF0123A5" << QStringList{"C 3F035344534430324780ABCDEF0123A57F"};
    // The index comes from the last command seen, and with none it is 0.
    QTest::newRow("a response before any command: index 0") << "R1:00000900" << QStringList{"C 0000000900A7"};
    QTest::newRow("given bytes, no CRC16 after them") << "D:0102" << QStringList{"D 0102"};
    // Four lines with 2 CRC16 bytes each put 8 bytes after the 512.
    QTest::newRow("a seeded block: its CRC16 on 4 lines")
        << "D512" << QStringList{"D " + QString::fromLatin1(SeededWithCrc(0).toHex().toUpper())};
    // One token yields three packets: the command, a one-byte acknowledge and a seeded block,
    // which takes ordinal 0 like that of any first D512.
    QTest::newRow("boot: CMD0 FFFFFFFA, the acknowledge, boot data")
        << "BOOT"
        << QStringList{"C 40FFFFFFFAE5", "D 02",
                       "D " + QString::fromLatin1(SeededWithCrc(0).toHex().toUpper())};
    QTest::newRow("a response after a boot answers CMD0")
        << "BOOT R1:00000900"
        << QStringList{"C 40FFFFFFFAE5", "D 02",
                       "D " + QString::fromLatin1(SeededWithCrc(0).toHex().toUpper()), "C 0000000900A7"};
    // Bytes after F: are sent as given, with no check byte added and no length of six required.
    QTest::newRow("a short frame") << "F:5100" << QStringList{"C 5100"};
    QTest::newRow("a first byte from 128") << "F:D1000000FF" << QStringList{"C D1000000FF"};
}

void TestPaEMMCFrames::frameBytes()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, packets);
    const std::vector<Packet> seen = Packets(Run(Line(frames)));
    // An unfinished packet would print the same bytes, so the end is checked on its own.
    for (const Packet &p : seen)
        QVERIFY(p.ended);
    QCOMPARE(Hex(seen), packets);
}

void TestPaEMMCFrames::recordsOfFramesAndBlocks_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<QString>("pattern");
    const quint64 ghz = kGigahertz;
    // Six bytes in seven words: the start has a word to itself, while the end shares that of the
    // last byte.
    QTest::newRow("frame: start alone, bytes, end on the last") << "C17:00000000" << ghz << "S Bx5 B+E";
    QTest::newRow("R2: 17 bytes") << "R2:0" << ghz << "S Bx16 B+E";
    QTest::newRow("a one-byte frame") << "F:51" << ghz << "S B+E";
    // 512 data bytes and 8 of CRC16 give 520. Unlike a frame, a block has a word of its own for
    // the end.
    QTest::newRow("block: start, data and CRC16 bytes, end") << "D512" << ghz << "s bx520 e";
    QTest::newRow("given bytes alone") << "D:0102" << ghz << "s bx2 e";
    // Without data the block still carries 2 check bytes for each of its four lines.
    QTest::newRow("an empty seeded block: its CRC") << "D0" << ghz << "s bx8 e";
    QTest::newRow("CRC7 status on the end word") << "R1:00000900:e2" << ghz << "S Bx5 B+E:e2";
    QTest::newRow("CRC16 status on the block's end") << "D4:e3" << ghz << "s bx12 e:e3";
    QTest::newRow("trigger flag on the end word") << "C17:0:t" << ghz << "S Bx5 B+E:t";
    QTest::newRow("flag and status in either order") << "D:01:t:e3" << ghz << "s b e:e3:t";
    // The cut keeps three bytes and drops the end along with the rest.
    QTest::newRow("a cut frame has no end") << "C17:00000000/3" << ghz << "S Bx3";
    // A cut at the full length of six differs from no cut at all: the bytes are complete, but the
    // end mark is missing.
    QTest::newRow("cut after all its bytes: still no end") << "C17:0/6" << ghz << "S Bx6";
    // With no end word to carry it, the status moves to the last byte kept, so 299 plain bytes
    // precede the marked one.
    QTest::newRow("a cut block, status on its last byte") << "D512/300:e3" << ghz << "s bx299 b:e3";
    QTest::newRow("boot") << "BOOT" << ghz << "S Bx5 B+E s b e s bx520 e";
    // At 1 MHz a tick is 50 clocks: a DAT record and a CMD record after it
    // on one tick share a word; a CMD record before a DAT one does not.
    QTest::newRow("block end and frame start share a word")
        << "D:01 C0:00000000" << quint64(1000000) << "s b e+S Bx5 B+E";
    // The same tokens as in the row above at 1 GHz, where the gap between block and frame spans
    // several ticks and nothing is merged.
    QTest::newRow("on ticks of their own, two words") << "D:01 C0:00000000" << ghz << "s b e S Bx5 B+E";
    // Sharing depends on order: the frame's end comes first here, so the block's start stays apart
    // even on the same tick.
    QTest::newRow("frame end and block start stay two words")
        << "C0:00000000 D:01" << quint64(1000000) << "S Bx5 B+E s b e";
    QTest::newRow("CMD12 after a cut block: the last byte and its start")
        << "D:0102/1 C12:00000000" << quint64(1000000) << "s b+S Bx5 B+E";
    // The block's end and the frame's start fall on one tick, yet a word has room for one status,
    // so e3 and e2 keep them apart.
    QTest::newRow("a status each keeps its own word")
        << "D:01:e3 C0:0/0:e2" << quint64(1000000) << "s b e:e3 S:e2";
}

void TestPaEMMCFrames::recordsOfFramesAndBlocks()
{
    QFETCH(QString, frames);
    QFETCH(quint64, sampleRate);
    QFETCH(QString, pattern);
    QCOMPARE(Pattern(Run(Line(frames), ConfigBlock(), sampleRate)), pattern);
}

void TestPaEMMCFrames::blockCrcOfTheKeptMode_data()
{
    QTest::addColumn<int>("widthIndex");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<bool>("hs400");
    QTest::addColumn<bool>("threePin");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("linesDdr");
    // 2 bytes for each line and edge: 4 lines on one edge give 8, and 8 lines on both edges 8 * 2
    // * 2 = 32.
    QTest::addColumn<int>("crcBytes");
    QTest::newRow("1 bit") << 0 << false << false << false << 1 << false << 2;
    QTest::newRow("4 bits") << 1 << false << false << false << 4 << false << 8;
    QTest::newRow("8 bits") << 2 << false << false << false << 8 << false << 16;
    QTest::newRow("4 bits DDR") << 1 << true << false << false << 4 << true << 16;
    QTest::newRow("HS400: 8 lines on both edges") << 2 << true << true << false << 8 << true << 32;
    // Width index 1 and no DDR bit would mean 4 lines on one edge; the HS400 bit overrules both.
    QTest::newRow("HS400 names its lines itself") << 1 << false << true << false << 8 << true << 32;
    // The reverse case: the index names 8 lines, and the 3-pin bit brings it down to one, so 2
    // check bytes remain.
    QTest::newRow("3-pin: DAT0 alone") << 2 << false << false << true << 1 << false << 2;
}

void TestPaEMMCFrames::blockCrcOfTheKeptMode()
{
    QFETCH(int, widthIndex);
    QFETCH(bool, ddr);
    QFETCH(bool, hs400);
    QFETCH(bool, threePin);
    QFETCH(int, width);
    QFETCH(bool, linesDdr);
    QFETCH(int, crcBytes);
    // Two blocks in one line, so that the second comparison also shows the seeded contents moving
    // on with the ordinal.
    const std::vector<Packet> p =
        Packets(Run(Line("D512 D512"), ConfigBlock(Lines(widthIndex, ddr, hs400, threePin))));
    QCOMPARE(p.size(), size_t(2));
    QCOMPARE(p[0].bytes.size(), 512 + crcBytes);
    QCOMPARE(p[0].bytes, SeededWithCrc(0, width, linesDdr));
    QCOMPARE(p[1].bytes, SeededWithCrc(1, width, linesDdr));
}

// The line of a read, a multiple block read whose last block CMD12 cuts and
// a write whose CRC16 the device refuses: every frame's bytes, the blocks'
// seeded bytes with their CRC16 bytes on 4 bits, the status on the end.
void TestPaEMMCFrames::exampleExchange()
{
    // Fifteen packets come out, counted from 0 below: the read is 1 to 3, the multiple read 4 to
    // 9, the stop 10 and 11, the write 12 to 14. The semicolons reset neither the last command's
    // index nor the block ordinal.
    const std::vector<Record> records = Run(
        Line("R1:00000900; C17:00000000 R1:00000900 D512; C18:00000800 R1:00000900 D512 D512 D512 D512/300 "
             "C12:00000000 R1b:00000B00; C24:00000000 R1:00000900 D512:e3"));
    const std::vector<Packet> p = Packets(records);
    QCOMPARE(Hex(p).mid(0, 5),
             (QStringList{"C 0000000900A7", "C 510000000055", "C 110000090067",
                          "D " + QString::fromLatin1(SeededWithCrc(0).toHex().toUpper()), "C 520000080051"}));
    QCOMPARE(Hex(p).at(5), QStringLiteral("C 1200000900D3"));
    // Packets 6 to 8 are the whole blocks of the multiple read, ordinals 1 to 3, as the single
    // read took 0.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(p[size_t(6 + i)].bytes, SeededWithCrc(uint64_t(1 + i)));
    // The cut block: 300 bytes of the fifth seeded block, no end.
    QCOMPARE(p[9].bytes, SeededWithCrc(4).left(300));
    QVERIFY(!p[9].ended);
    // The write's block has ordinal 5: the cut block before it used up 4 although it was not sent
    // in full.
    QCOMPARE(Hex(p).mid(10),
             (QStringList{"C 4C0000000061", "C 0C00000B007F", "C 58000000006F", "C 18000009005D",
                          "D " + QString::fromLatin1(SeededWithCrc(5).toHex().toUpper())}));
    // Packet 9 is the cut block, and the only one allowed to lack its end.
    for (size_t i = 0; i < p.size(); ++i)
        QVERIFY2(p[i].ended || i == 9, qPrintable(QString::number(i)));
    // The shift binds tighter than the OR, so the word is the end mark with 3 in the CRC status
    // bits. Its bytes are still the right ones: a refused block differs in its status alone.
    QCOMPARE(records.back().word, PaEMMCFrames::kBlockEnd | 3u << PaEMMCFrames::kCrcShift);
    for (const Record &r : records)
        QVERIFY(!r.flagged);
}

void TestPaEMMCFrames::timesOnTheBusClock_data()
{
    QTest::addColumn<int>("widthIndex");
    QTest::addColumn<bool>("ddr");
    QTest::addColumn<quint64>("clockRate");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<QString>("keys");
    // 50 MHz lasts 20 ns, 5 ticks of 4 ns; 25 MHz lasts 40 ns, 4 ticks of 10 ns at 100 MHz.
    QTest::addColumn<int>("ticksPerClock");
    QTest::addColumn<int>("byteClocks");
    // Counted in half clocks, because 8 lines on both edges move a byte in half of one. A single
    // line on one edge needs 8 clocks, thus 16.
    QTest::addColumn<int>("halfClocksPerDatByte");
    const quint64 ghz = kGigahertz;
    QTest::newRow("4 bits, 50 MHz at 1 GHz") << 1 << false << quint64(50000000) << ghz << "" << 5 << 8 << 4;
    QTest::newRow("1 bit, 25 MHz at 100 MHz")
        << 0 << false << quint64(25000000) << quint64(100000000) << "" << 4 << 8 << 16;
    QTest::newRow("8 bits DDR, 25 MHz at 100 MHz")
        << 2 << true << quint64(25000000) << quint64(100000000) << "" << 4 << 8 << 1;
    QTest::newRow("equal byte times")
        << 1 << false << quint64(50000000) << ghz << "byte-clocks=0" << 5 << 0 << 4;
    QTest::newRow("bytes a clock apart")
        << 1 << false << quint64(50000000) << ghz << "byte-clocks=1" << 5 << 1 << 4;
}

void TestPaEMMCFrames::timesOnTheBusClock()
{
    QFETCH(int, widthIndex);
    QFETCH(bool, ddr);
    QFETCH(quint64, clockRate);
    QFETCH(quint64, sampleRate);
    QFETCH(QString, keys);
    QFETCH(int, ticksPerClock);
    QFETCH(int, byteClocks);
    QFETCH(int, halfClocksPerDatByte);
    // Frames on both sides of a block, so that each kind of gap occurs: frame to frame, frame to
    // block and block to frame.
    const QString text =
        QStringLiteral("pa-emmc E rate=%1 frames=\"C17:00000000 R1:00000900 D64 C13:0\" %2\n")
            .arg(clockRate)
            .arg(keys);
    const std::vector<Packet> p = Packets(Run(text, ConfigBlock(Lines(widthIndex, ddr)), sampleRate));
    QCOMPARE(p.size(), size_t(4));
    const uint64_t clock = uint64_t(ticksPerClock);
    // With byte-clocks=0 this is 0, and the checks below then require start, bytes and end on one
    // tick.
    const uint64_t byteTime = uint64_t(byteClocks) * clock;
    // Packets 0, 1 and 3 are the frames; 2 is the block, whose bytes keep the time of the data
    // lines.
    for (int t : {0, 1, 3}) {
        // A frame's bytes `byteClocks` apart (8: the bits of a byte), the
        // first that long after the start, the last on the end: bytes 0 to
        // 4 four byte times apart.
        QCOMPARE(p[t].bytes.size(), 6);
        QCOMPARE(p[t].byteTicks[0] - p[t].start, byteTime);
        QCOMPARE(p[t].byteTicks[4] - p[t].byteTicks[0], 4 * byteTime);
        QCOMPARE(p[t].byteTicks[5] - p[t].byteTicks[4], byteTime);
        QCOMPARE(p[t].end, p[t].byteTicks[5]);
    }
    // 2 clocks between frames and blocks.
    QCOMPARE(p[1].start - p[0].end, 2 * clock);
    QCOMPARE(p[2].start - p[1].end, 2 * clock);
    QCOMPARE(p[3].start - p[2].end, 2 * clock);
    // A block: a clock of start bit, its bytes (CRC16 included), a clock of
    // end bit.
    const uint64_t bytes = uint64_t(p[2].bytes.size());
    // For 4 bits at 50 MHz: 64 + 8 = 72 bytes take 72 * 4 / 2 = 144 clocks, with start and end bit
    // 146, or 730 ticks. Multiplying before dividing matters, since 1 / 2 alone would be 0 for the
    // DDR row.
    QCOMPARE(p[2].end - p[2].start, (2 + bytes * uint64_t(halfClocksPerDatByte) / 2) * clock);
}

// ":t" marks the last word of its frame or block alone with bit 30, which
// "lost" sets as well; the specials between frames stay as written.
void TestPaEMMCFrames::triggerFlagOnTheLastWord()
{
    const std::vector<Record> records =
        Run(Line("analog1=0xD33 C17:00000000 R1:00000900:t D:0102:t analog2=0x400 lost C13:0"));
    // A2 and A3 are the two analog words. The mark on the last S comes from "lost", not from a
    // ":t": it falls on the next record written.
    QCOMPARE(Pattern(records), QStringLiteral("A2 S Bx5 B+E S Bx5 B+E:t s bx2 e:t A3 S:t Bx5 B+E"));
    // The analog value stands in the low 12 bits of its word.
    QCOMPARE(records[0].word & 0xFFFu, 0xD33u);
    int flagged = 0;
    for (const Record &r : records)
        flagged += r.flagged ? 1 : 0;
    // The ends of R1 and of the given block, and the start after "lost".
    QCOMPARE(flagged, 3);
    // The flag does not move the record's time or bits.
    const std::vector<Packet> p = Packets(records);
    QCOMPARE(p[1].bytes.toHex().toUpper(), QByteArray("110000090067"));
    // Six bytes of 8 clocks are 48 clocks, at 5 ticks each: as long as a frame without a flag.
    QCOMPARE(p[1].end - p[1].start, 48u * 5);
}

void TestPaEMMCFrames::configurationBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("modeByte");
    QTest::addColumn<int>("threePinByte");
    QTest::addColumn<int>("ddrByte");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ddr");
    // Empty for a block to be accepted, otherwise a part of the reason; width and ddr then go
    // unchecked.
    QTest::addColumn<QString>("why");
    QTest::newRow("the default block: 4 bits") << 504 << 0x51 << 0x0F << 0x20 << 4 << false << "";
    QTest::newRow("8 bits DDR") << 504 << 0x52 << 0x0F << 0xA0 << 8 << true << "";
    // 7Ch has its two low bits clear, so index 0, and no HS400 bit; BFh lacks 40h and 7Fh lacks
    // 80h. The bits that choose the lines are clear and the others set.
    QTest::newRow("1 bit, other bits of the bytes ignored")
        << 504 << 0x7C << 0xBF << 0x7F << 1 << false << "";
    // D2h is the 8-line byte 52h with bit 7 set. The DDR byte is the default one, yet both edges
    // are expected.
    QTest::newRow("HS400") << 504 << 0xD2 << 0x0F << 0x20 << 8 << true << "";
    QTest::newRow("3-pin") << 504 << 0x51 << 0x4F << 0x20 << 1 << false << "";
    QTest::newRow("width index 3") << 504 << 0x53 << 0x0F << 0x20 << 0 << false << "bus width index 3";
    QTest::newRow("SD's plain size") << 494 << 0x51 << 0x0F << 0x20 << 0 << false
                                     << "494 bytes, eMMC's has 504";
    QTest::newRow("empty") << 0 << 0 << 0 << 0 << 0 << false << "empty";
}

void TestPaEMMCFrames::configurationBlock()
{
    QFETCH(int, size);
    QFETCH(int, modeByte);
    QFETCH(int, threePinByte);
    QFETCH(int, ddrByte);
    QFETCH(int, width);
    QFETCH(bool, ddr);
    QFETCH(QString, why);
    std::vector<uint8_t> block(size_t(size), 0);
    // A block too small for these offsets keeps its zeros; the empty one must not be written to at
    // all.
    if (block.size() > PaEMMCFrames::kDdrByte) {
        block[PaEMMCFrames::kModeByte] = uint8_t(modeByte);
        block[PaEMMCFrames::kThreePinByte] = uint8_t(threePinByte);
        block[PaEMMCFrames::kDdrByte] = uint8_t(ddrByte);
    }
    std::string reason;
    // Asked of the renderer found by name, the way a description's bus is looked up, not of
    // PaEMMCFrames directly.
    const bool accepted = PaFrameRenderers::Find("emmc")->JudgeConfigBlock(block, &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted) {
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
        // A refused block has no lines to compare, so the row ends here.
        return;
    }
    PaStorageFrames::DatLines lines;
    QVERIFY(PaEMMCFrames::LinesOf(block, &lines, nullptr));
    QCOMPARE(lines.width, width);
    QCOMPARE(lines.ddr, ddr);
}

void TestPaEMMCFrames::runJudgesTheKeptBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("why");
    QTest::newRow("504 bytes") << 504 << "";
    QTest::newRow("another size fails the run")
        << 494 << "configuration block of 494 bytes, the protocol takes 504";
    // The minus sign is this test's own code: a block of 504 bytes, the right size, but with width
    // index 3.
    QTest::newRow("a block the firmware refuses") << -504 << "bus width index 3";
}

// A run of an eMMC device through the entry points: the kept block decides
// whether its queue delivers the description's records.
void TestPaEMMCFrames::runJudgesTheKeptBlock()
{
    QFETCH(int, size);
    QFETCH(QString, why);
    QByteArray words;
    // The sign picks the width index and the absolute value the size, which undoes the coding of
    // the data rows.
    const QByteArray block = Bytes(ConfigBlock(Lines(size < 0 ? 3 : 1), size_t(std::abs(size))));
    QVERIFY2(StorageLineRecords::FirstQueueBlock(standIn, PaEMMCFrames::kReportedId,
                                                 Line("C17:00000000 R1:00000900 D512", "repeat=0"), block,
                                                 kGigahertz, &words),
             qPrintable(standIn.lastError()));
    // A refused block does not fail the call above: the queue stays empty, and the last error
    // tells both the reason and that nothing is delivered.
    if (!why.isEmpty()) {
        QCOMPARE(words.size(), 0);
        QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
        QVERIFY(standIn.lastError().contains(QLatin1String("delivers nothing")));
        return;
    }
    QCOMPARE(words.size(), 8192);
    // CMD17's start alone, then its first byte 8 clocks later: 40 ticks of
    // 4 ns, a time word and the wide form's tick bit.
    const uchar *data = reinterpret_cast<const uchar *>(words.constData());
    QCOMPARE(qFromLittleEndian<quint32>(data), PaEMMCFrames::kFrameStart);
    // The first byte comes 8 clocks of 5 ticks after the start, 40 ticks. The time word holds 39
    // of them and the tick bit of the next word adds the last.
    QCOMPARE(qFromLittleEndian<quint32>(data + 4), 0x80000000u | 39u);
    // Bit 28 is the tick bit, and 51h, the first byte of CMD17, is shifted into its field by 18.
    QCOMPARE(qFromLittleEndian<quint32>(data + 8), (1u << 28) | PaEMMCFrames::kFrameByte | (0x51u << 18));
}

void TestPaEMMCFrames::malformedTokensAreRefused_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("why");
    QTest::newRow("C64") << "C64:00000000"
                         << ""
                         << "emmc token \"C64:00000000\": the command index is 0 to 63";
    QTest::newRow("R8") << "R8:0"
                        << ""
                        << "R1, R1b or R2 to R7";
    QTest::newRow("odd hex digits") << "D:123"
                                    << ""
                                    << "odd number of hex digits";
    QTest::newRow("F without bytes") << "F:"
                                     << ""
                                     << "F: takes the frame's bytes in hex";
    QTest::newRow("F with an odd digit") << "F:511"
                                         << ""
                                         << "F: takes the frame's bytes in hex";
    QTest::newRow("F without a colon") << "F51"
                                       << ""
                                       << "F: takes the frame's bytes in hex";
    QTest::newRow("two flags") << "C17:0:t:t"
                               << ""
                               << "unexpected \":t\"";
    // The hex argument ends at the x, so this is argument 0 with a tail and not the number 5.
    QTest::newRow("trailing text") << "C17:0x5"
                                   << ""
                                   << "(a cut /k, an error code :eN or the trigger flag :t)";
    // Status 0 is what a token without a code has, so naming it is refused; the codes run from 1
    // to 7.
    QTest::newRow("status 0") << "D4:e0"
                              << ""
                              << ":e1 to :e7";
    QTest::newRow("BOOT takes nothing after it") << "BOOT:t"
                                                 << ""
                                                 << "unknown frame token \"BOOT:t\" for emmc";
    QTest::newRow("a plain byte") << "41"
                                  << ""
                                  << "emmc frames are C, R, D, F and BOOT tokens, not bytes";
    // 64 is the largest value taken, so 65 tests the bound itself.
    QTest::newRow("byte-clocks past 64") << "C0:0"
                                         << "byte-clocks=65"
                                         << "byte-clocks=65: clocks from one frame byte";
    QTest::newRow("byte-clocks not a number") << "C0:0"
                                              << "byte-clocks=-1"
                                              << "0 to 64";
    QTest::newRow("an unknown key") << "C0:0"
                                    << "width=4"
                                    << "unknown key \"width\" for emmc";
}

void TestPaEMMCFrames::malformedTokensAreRefused()
{
    QFETCH(QString, frames);
    QFETCH(QString, keys);
    QFETCH(QString, why);
    TrafficDescription d;
    std::string error;
    // A valid token goes in front of the faulty one, so the refusal cannot come from an empty list
    // of frames. For rows with a bad key the frames are valid throughout.
    QVERIFY(
        !TrafficDescription::Parse(Line(QStringLiteral("C0:0 ") + frames, keys).toStdString(), &d, &error));
    const QString text = QString::fromStdString(error);
    QVERIFY2(text.contains(why) && text.startsWith(QLatin1String("line 1")), error.c_str());
}

// The bus's own exchange, run when a description names no eMMC source: it
// reads, every frame and block of it ends, the CRC16 error on the last.
void TestPaEMMCFrames::defaultExchange()
{
    const PaFrameRenderer *emmc = PaFrameRenderers::Find("emmc");
    // The pointer is tested first, as the calls after it would go through a null one. The renderer
    // must take protocol 1310, leave 1340 to others and have traffic of its own.
    QVERIFY(emmc && emmc->DrawsProtocol(1310) && !emmc->DrawsProtocol(1340) && emmc->DefaultTraffic());
    // Looking up by number must lead to the very object found by name.
    QCOMPARE(PaFrameRenderers::ForProtocol(1310), emmc);
    const std::vector<Record> records = Run(QString::fromLatin1(emmc->DefaultTraffic()));
    const std::vector<Packet> packets = Packets(records);
    QCOMPARE(packets.size(), size_t(25 * 31));
    for (const Packet &p : packets)
        QVERIFY(p.ended);
    QCOMPARE(packets.back().line, 'D');
    // The exchange closes on a data block whose end carries CRC status 3, the same word
    // exampleExchange ends with.
    QCOMPARE(records.back().word, PaEMMCFrames::kBlockEnd | 3u << PaEMMCFrames::kCrcShift);
}

// The example the README names: one instrument with the eMMC probe in slot
// B whose runs carry the bring-up, the reads, the cut transfer and the
// refused write, every frame and block ended.
void TestPaEMMCFrames::shippedExampleRuns()
{
    StandInSettings settings;
    std::string error;
    // The path is joined at compile time to the test data directory, so the shipped file itself is
    // read and not a copy.
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-emmc.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    QCOMPARE(settings.devices[0].probes, (std::vector<int32_t>{1, 5}));
    // The model the settings name must offer the eMMC protocol, or a run with the shipped file
    // could not choose it.
    QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(PaEMMCFrames::kReportedId));
    TrafficDescription traffic;
    // The traffic part of the settings is parsed on its own first, so that a mistake in it shows
    // with its message before records are drawn.
    QVERIFY2(TrafficDescription::Parse(settings.traffic, &traffic, &error), error.c_str());
    // The list runs without end: the words of a few rounds, the last
    // packet perhaps cut by the read.
    std::vector<Packet> packets = Packets(StorageLineRecords::Run(
        "emmc", QString::fromStdString(settings.traffic), ConfigBlock(), kGigahertz, 256 * 1024));
    // The last packet may be incomplete and would fail the check for an end below, so it is
    // dropped whether cut or not.
    packets.pop_back();
    QVERIFY(packets.size() > 80);
    // The bring-up starts with CMD0 and then CMD1 with the argument 40FF8080.
    QCOMPARE(Hex(packets).mid(0, 2), (QStringList{"C 400000000095", "C 4140FF808089"}));
    int blocks = 0;
    for (const Packet &p : packets) {
        QVERIFY(p.ended);
        if (p.line == 'D') {
            // 512 data bytes and 8 of CRC16, as the default configuration block names four lines
            // on one edge.
            QCOMPARE(p.bytes.size(), 520);
            ++blocks;
        }
    }
    // Without this count the loop would also pass on traffic that holds no data blocks.
    QVERIFY(blocks >= 6);
}

// The class stands in this source file, so moc's output has to be included after it.
LUMIDEX_TEST_GUILESS_MAIN(TestPaEMMCFrames)
#include "TestPaEMMCFrames.moc"
