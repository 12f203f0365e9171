// The NAND records the stand-in's firmware writes from a traffic
// description: one word per bus cycle (latch, 8- or 16-bit data), busy
// edges, chip enables that each see every cycle, transaction starts, the
// records' times on the bus clock, what the kept configuration block asks of
// the log (busy lines watched, data-length limit, VCC windows, the busy-time
// limit and the trigger object), its judgement (also through the entry
// points) and the refusal of malformed tokens.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaNANDFrames.h"
#include "instrument/PaStorageFrames.h"
#include "instrument/PaStream.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QtEndian>
#include <QtTest>

namespace {

constexpr uint64_t kSampleRate = 2000000000; // records at 250 MHz

using Block = std::vector<uint8_t>;

using NandWord = StorageLineRecords::NarrowWord;

Block DefaultBlock()
{
    Block block(PaNANDFrames::kBlockSize, 0);
    block[PaNANDFrames::kModeByte] = 0x05;
    qToLittleEndian<quint16>(0xFFFF, block.data() + PaNANDFrames::kVcc1Window + 2);
    qToLittleEndian<quint16>(0xFFFF, block.data() + PaNANDFrames::kVcc2Window + 2);
    qToLittleEndian<quint16>(PaNANDFrames::kDefaultLength, block.data() + PaNANDFrames::kLengthWord);
    block[PaNANDFrames::kObjectOffset] = 0x01;
    block[PaNANDFrames::kObjectOffset + 1] = 0xFF;
    return block;
}

QString Line(const QString &frames, uint64_t rate = 50000000)
{
    return QStringLiteral("pa-nand CHIP rate=%1 frames=\"%2\"\n").arg(rate).arg(frames);
}

std::vector<NandWord> Words(const QString &text, const Block &config = DefaultBlock(),
                            PaStream *keep = nullptr, size_t maxBytes = 1 << 22)
{
    return StorageLineRecords::NarrowRun("nand", text, config, kSampleRate, keep, maxBytes);
}

// The words as a description would name them: "L60" a latch, "D0A" an 8-bit
// and "W1234" a 16-bit data cycle, "E30" a busy edge (its byte); "*" before
// a transaction's first record, "@2" after one of CE2 (to "@4"), "v2" / "v3"
// a supply drop, "!" the trigger flag; specials "A<kind>".
QString Cycles(const std::vector<NandWord> &words)
{
    QStringList parts;
    for (const NandWord &w : words) {
        if (w.special) {
            parts << QStringLiteral("A%1").arg((w.data >> 12) & 0xF);
            continue;
        }
        QString part = QLatin1String(w.data & PaNANDFrames::kTransactionStart ? "*" : "");
        const uint32_t value = w.data & PaNANDFrames::kValueMask;
        const uint32_t cycle = w.data & PaNANDFrames::kCycleMask;
        if (w.data & PaNANDFrames::kBusyEdge)
            part += QStringLiteral("E%1").arg(value, 2, 16, QLatin1Char('0'));
        else if (cycle == PaNANDFrames::kLatch)
            part += QStringLiteral("L%1").arg(value, 2, 16, QLatin1Char('0'));
        else if (cycle == PaNANDFrames::kData8)
            part += QStringLiteral("D%1").arg(value, 2, 16, QLatin1Char('0'));
        else if (cycle == PaNANDFrames::kData16)
            part += QStringLiteral("W%1").arg(value, 4, 16, QLatin1Char('0'));
        else
            part += QStringLiteral("?%1").arg(w.data, 0, 16);
        const uint32_t ce = (w.data & PaNANDFrames::kCeMask) >> PaNANDFrames::kCeShift;
        if (ce)
            part += QStringLiteral("@%1").arg(ce + 1);
        const uint32_t vcc = (w.data & PaNANDFrames::kVccMask) >> PaNANDFrames::kVccShift;
        if (vcc)
            part += QStringLiteral("v%1").arg(vcc);
        if (w.marked)
            part += QLatin1Char('!');
        parts << part.toUpper().replace(QLatin1String("V"), QLatin1String("v"));
    }
    return parts.join(QLatin1Char(' '));
}

// A block with its trigger object replaced by the given bytes (the rest 0).
Block WithObject(const std::vector<uint8_t> &object)
{
    Block block = DefaultBlock();
    std::fill(block.begin() + long(PaNANDFrames::kObjectOffset),
              block.begin() + long(PaNANDFrames::kObjectOffset + PaNANDFrames::kObjectSize), 0);
    std::copy(object.begin(), object.end(), block.begin() + long(PaNANDFrames::kObjectOffset));
    return block;
}

std::vector<uint8_t> Object(const std::vector<std::pair<int, uint8_t>> &bytes)
{
    std::vector<uint8_t> object(PaNANDFrames::kObjectSize, 0);
    for (const auto &b : bytes)
        object[size_t(b.first)] = b.second;
    return object;
}

} // namespace

Q_DECLARE_METATYPE(Block)

class TestPaNANDFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void cyclesOfADescription_data();
    void cyclesOfADescription();
    void seededCycles();
    void cyclesOnTheBusClock();
    void keptBlockShapesTheLog_data();
    void keptBlockShapesTheLog();
    void supplyOutsideItsWindow_data();
    void supplyOutsideItsWindow();
    void triggerObject_data();
    void triggerObject();
    void monitorTriggersOnTheFirstMatchedTransaction();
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

void TestPaNANDFrames::cyclesOfADescription_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("cycles");
    QTest::newRow("a reset") << "C FF"
                             << "*LFF";
    QTest::newRow("a status read") << "C 70 D E0"
                                   << "*L70 DE0";
    QTest::newRow("each command latch begins a transaction") << "C 00 A 00 00 05 00 00 C 30"
                                                             << "*L00 L00 L00 L05 L00 L00 *L30";
    QTest::newRow("one transaction per frame") << "C 90 A 00; D AD F1"
                                               << "*L90 L00 *DAD DF1";
    QTest::newRow("a break inside a frame") << "C 80 A 01 | D 11 22 | C 10"
                                            << "*L80 L01 *D11 D22 *L10";
    QTest::newRow("bytes before any mode are data") << "AA BB"
                                                    << "*DAA DBB";
    QTest::newRow("16-bit words") << "C 00 W 1234 AB"
                                  << "*L00 W1234 W00AB";
    QTest::newRow("a word under D") << "D 01 0203 04"
                                    << "*D01 W0203 D04";
    QTest::newRow("a busy period's two edges carry the last latch") << "C 60 A 40 00 00 C D0 busy=2"
                                                                    << "*L60 L40 L00 L00 *LD0 ED0 ED0";
    QTest::newRow("each cycle once per chip enable") << "C 70 D C0 ce=1,2"
                                                     << "*L70 L70@2 DC0 DC0@2";
    QTest::newRow("busy on every chip enable") << "ce=2,4 C 10 busy=1"
                                               << "*L10@2 L10@4 E10@2 E10@4 E10@2 E10@4";
    QTest::newRow("another chip enable alone") << "C 90 ce=3"
                                               << "*L90@3";
    QTest::newRow("lone edges") << "C 30 edge | edge"
                                << "*L30 E30 E30";
    QTest::newRow("unknown opcodes counted on") << "unknown=3 | C 00 | unknown=2"
                                                << "*L00 *L01 *L02 *L00 *L03 *L04";
    QTest::newRow("a common token ends the transaction") << "C 70 analog2=3124 D E0"
                                                         << "*L70 A3 *DE0";
}

void TestPaNANDFrames::cyclesOfADescription()
{
    QFETCH(QString, frames);
    QFETCH(QString, cycles);
    QCOMPARE(Cycles(Words(Line(frames))), cycles);
}

// Seeded cycles: a page of data, 16-bit words, a latch storm, a transaction
// of more cycles than the decoder's list, transactions that never end.
void TestPaNANDFrames::seededCycles()
{
    const std::vector<uint8_t> page = PaStorageFrames::SeededBlock(0, 2112);
    std::vector<NandWord> words = Words(Line("C 00 A 00 00 05 00 00 C 30 D rnd2112"));
    QCOMPARE(words.size(), size_t(7 + 2112));
    for (size_t i = 0; i < page.size(); ++i) {
        QCOMPARE(words[7 + i].data, uint32_t(page[i]) | PaNANDFrames::kData8);
    }

    // The second seeded token of the source takes the next block; words are
    // its bytes in pairs, high first.
    const std::vector<uint8_t> second = PaStorageFrames::SeededBlock(1, 4);
    words = Words(Line("D rnd1; W rnd2"));
    QCOMPARE(words.size(), size_t(3));
    QCOMPARE(words[1].data,
             uint32_t(second[0] << 8 | second[1]) | PaNANDFrames::kData16 | PaNANDFrames::kTransactionStart);
    QCOMPARE(words[2].data, uint32_t(second[2] << 8 | second[3]) | PaNANDFrames::kData16);

    // Over 32,768 cycles: the data past the default length (32,766) are
    // not logged, the latches are.
    words = Words(Line("C 80 A rnd5000 D rnd40000"));
    QCOMPARE(words.size(), size_t(1 + 5000 + PaNANDFrames::kDefaultLength));
    QCOMPARE(std::count_if(words.begin(), words.end(),
                           [](const NandWord &w) {
                               return (w.data & PaNANDFrames::kCycleMask) == PaNANDFrames::kLatch;
                           }),
             long(5001));

    words = Words(Line("endless=300"));
    QCOMPARE(words.size(), size_t(300 * 22));
    for (size_t t = 0; t < 300; ++t) {
        QCOMPARE(words[t * 22].data, 0x80 | PaNANDFrames::kLatch | PaNANDFrames::kTransactionStart);
        QCOMPARE(words[t * 22 + 5].data & PaNANDFrames::kCycleMask, PaNANDFrames::kLatch);
        QCOMPARE(words[t * 22 + 6].data & PaNANDFrames::kCycleMask, PaNANDFrames::kData8);
    }

    words = Words(Line("unknown=300"));
    QCOMPARE(words.size(), size_t(300));
    QCOMPARE(words[299].data, (299u & 0xFF) | PaNANDFrames::kLatch | PaNANDFrames::kTransactionStart);
}

// At 50 MHz a cycle is 5 ticks of 250 MHz; a busy period of 2.4 us its
// 600 ticks; the copies of a cycle for further chip enables share its tick.
void TestPaNANDFrames::cyclesOnTheBusClock()
{
    const std::vector<NandWord> words = Words(Line("C 80 D 01 ce=1,2 busy=2.4"));
    QCOMPARE(Cycles(words), QStringLiteral("*L80 L80@2 D01 D01@2 E80 E80@2 E80 E80@2"));
    QCOMPARE(words[0].tick, uint64_t(5));
    QCOMPARE(words[1].tick, uint64_t(5));
    QCOMPARE(words[2].tick, uint64_t(10));
    QCOMPARE(words[3].tick, uint64_t(10));
    QCOMPARE(words[4].tick, uint64_t(15));
    QCOMPARE(words[5].tick, uint64_t(15));
    QCOMPARE(words[6].tick, uint64_t(15 + 600));
    QCOMPARE(words[7].tick, uint64_t(15 + 600));
}

void TestPaNANDFrames::keptBlockShapesTheLog_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("cycles");
    const QString all = QStringLiteral("*L00 L05 *L30 E30 E30 D01 D02 D03 *L70 DC0");
    QTest::newRow("the default block") << DefaultBlock() << all;
    QTest::newRow("no block kept") << Block() << all;
    Block polling = DefaultBlock();
    polling[PaNANDFrames::kModeByte] = 0x04;
    QTest::newRow("R/B# not watched: no busy edges") << polling << "*L00 L05 *L30 D01 D02 D03 *L70 DC0";
    Block length = DefaultBlock();
    qToLittleEndian<quint16>(2, length.data() + PaNANDFrames::kLengthWord);
    QTest::newRow("the data length cuts a transaction's data")
        << length << "*L00 L05 *L30 E30 E30 D01 D02 *L70 DC0";
    Block zero = DefaultBlock();
    qToLittleEndian<quint16>(0x8000, zero.data() + PaNANDFrames::kLengthWord);
    QTest::newRow("bit 15 of the length word is not the length") << zero << "*L00 L05 *L30 E30 E30 *L70";
    // 3 us is 750 periods of 4 ns.
    Block busy = DefaultBlock();
    qToLittleEndian<quint32>(PaNANDFrames::kBusyOn | 749, busy.data() + PaNANDFrames::kBusyWord);
    QTest::newRow("a busy period over the limit") << busy << "*L00 L05 *L30 E30 E30! D01 D02 D03 *L70 DC0";
    qToLittleEndian<quint32>(PaNANDFrames::kBusyOn | 750, busy.data() + PaNANDFrames::kBusyWord);
    QTest::newRow("a busy period at the limit") << busy << all;
    qToLittleEndian<quint32>(749, busy.data() + PaNANDFrames::kBusyWord);
    QTest::newRow("a limit without bit 31") << busy << all;
}

void TestPaNANDFrames::keptBlockShapesTheLog()
{
    QFETCH(Block, block);
    QFETCH(QString, cycles);
    QCOMPARE(Cycles(Words(Line("C 00 A 05 C 30 busy=3 D 01 02 03; C 70 D C0"), block)), cycles);
}

void TestPaNANDFrames::supplyOutsideItsWindow_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("cycles");
    // 2.70-3.60 V and 1.70-1.95 V, as the program sends them.
    Block windows = DefaultBlock();
    qToLittleEndian<quint16>(44236, windows.data() + PaNANDFrames::kVcc1Window);
    qToLittleEndian<quint16>(58981, windows.data() + PaNANDFrames::kVcc1Window + 2);
    qToLittleEndian<quint16>(27852, windows.data() + PaNANDFrames::kVcc2Window);
    qToLittleEndian<quint16>(31948, windows.data() + PaNANDFrames::kVcc2Window + 2);
    QTest::newRow("3.05 V on A0 inside") << windows << "analog2=3124; C 70 D E0"
                                         << "A3 *L70 DE0";
    QTest::newRow("2.64 V on A0 below: the next cycle") << windows << "analog2=2700; C 70 D E0; C FF"
                                                        << "A3 *L70v2 DE0 *LFF";
    QTest::newRow("3.66 V on A0 above") << windows << "C 70 analog2=3750 D E0"
                                        << "*L70 A3 *DE0v2";
    QTest::newRow("1.80 V on A1 inside") << windows << "analog1=1844; C 70"
                                         << "A2 *L70";
    QTest::newRow("1.95+ V on A1 above") << windows << "analog1=2000; C 70"
                                         << "A2 *L70v3";
    QTest::newRow("windows not enabled") << DefaultBlock() << "analog2=100 analog1=4000; C 70"
                                         << "A3 A2 *L70";
    QTest::newRow("no block kept") << Block() << "analog2=100; C 70"
                                   << "A3 *L70";
}

void TestPaNANDFrames::supplyOutsideItsWindow()
{
    QFETCH(Block, block);
    QFETCH(QString, frames);
    QFETCH(QString, cycles);
    QCOMPARE(Cycles(Words(Line(frames), block)), cycles);
}

void TestPaNANDFrames::triggerObject_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("cycles");
    const QString frames = QStringLiteral("C 00 A 00 00 05 00 00 C 30 D 11 22 33 44; C 60 A 40 00 00 C D0");
    const QString none =
        QStringLiteral("*L00 L00 L00 L05 L00 L00 *L30 D11 D22 D33 D44 *L60 L40 L00 L00 *LD0");
    QTest::newRow("the program's object without condition") << DefaultBlock() << none;
    QTest::newRow("an object without care bits") << WithObject(Object({{0, 1}, {1, 0x60}})) << none;
    QTest::newRow("the command 60") << WithObject(Object({{0, 1}, {1, 0x60}, {8, 0xFF}}))
                                    << "*L00 L00 L00 L05 L00 L00 *L30 D11 D22 D33 D44 *L60! L40 L00 L00 *LD0";
    QTest::newRow("command 00 and a row byte 05")
        << WithObject(Object({{0, 4}, {1, 0x00}, {8, 0xFF}, {4, 0x05}, {11, 0xFF}}))
        << "*L00! L00 L00 L05 L00 L00 *L30 D11 D22 D33 D44 *L60 L40 L00 L00 *LD0";
    QTest::newRow("a row byte that differs") << WithObject(Object({{0, 4}, {4, 0x06}, {11, 0xFF}})) << none;
    QTest::newRow("a care mask of the high nibble")
        << WithObject(Object({{0, 1}, {1, 0x6F}, {8, 0xF0}}))
        << "*L00 L00 L00 L05 L00 L00 *L30 D11 D22 D33 D44 *L60! L40 L00 L00 *LD0";
    // Two 8-bit values 11, 22: pairs (00 11) (00 22) and their masks, the
    // first four bytes of each area reversed (two care bytes).
    QTest::newRow("the first two data bytes")
        << WithObject(
               Object({{16, 2}, {17, 0x22}, {18, 0x00}, {19, 0x11}, {20, 0x00}, {25, 0xFF}, {27, 0xFF}}))
        << "*L00 L00 L00 L05 L00 L00 *L30! D11 D22 D33 D44 *L60 L40 L00 L00 *LD0";
    QTest::newRow("data at offset 2")
        << WithObject(Object({{15, 0x40}, {16, 3}, {17, 0x33}, {18, 0x00}, {25, 0xFF}}))
        << "*L00 L00 L00 L05 L00 L00 *L30! D11 D22 D33 D44 *L60 L40 L00 L00 *LD0";
    QTest::newRow("data the offset misses")
        << WithObject(Object({{15, 0x40}, {16, 2}, {17, 0x33}, {18, 0x00}, {25, 0xFF}})) << none;
    QTest::newRow("more data than the transaction has")
        << WithObject(Object({{15, 0x40}, {16, 9}, {17, 0x33}, {25, 0xFF}})) << none;
    QTest::newRow("only the first transaction matched")
        << WithObject(Object({{0, 2}, {2, 0x00}, {9, 0x3F}}))
        << "*L00! L00 L00 L05 L00 L00 *L30 D11 D22 D33 D44 *L60 L40 L00 L00 *LD0";
}

void TestPaNANDFrames::triggerObject()
{
    QFETCH(Block, block);
    QFETCH(QString, cycles);
    const QString frames = QStringLiteral("C 00 A 00 00 05 00 00 C 30 D 11 22 33 44; C 60 A 40 00 00 C D0");
    QCOMPARE(Cycles(Words(Line(frames), block)), cycles);
}

void TestPaNANDFrames::monitorTriggersOnTheFirstMatchedTransaction()
{
    PaStream stream;
    const std::vector<NandWord> words =
        Words(Line("C 70 D C0 ce=1,2; C 60 A 40 00 00 C D0 ce=1,2; C 60 A 80 00 00 C D0"),
              WithObject(Object({{0, 1}, {1, 0x60}, {8, 0xFF}})), &stream);
    QCOMPARE(words.size(), size_t(4 + 10 + 5));
    uint64_t at = 0;
    QVERIFY(stream.FirstTrigger(0, 1u << 20, &at));
    QCOMPARE(at, words[4].offset);
    QVERIFY(words[4].marked && !words[5].marked && !words[14].marked);
}

void TestPaNANDFrames::configurationBlock_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("why");
    QTest::newRow("the default block") << DefaultBlock() << "";
    QTest::newRow("empty") << Block() << "NAND configuration block: empty";
    QTest::newRow("UHS-II's size") << Block(679, 0) << "679 bytes, NAND's has 476";
    QTest::newRow("one byte short") << Block(475, 0) << "475 bytes, NAND's has 476";
}

void TestPaNANDFrames::configurationBlock()
{
    QFETCH(Block, block);
    QFETCH(QString, why);
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("nand")->JudgeConfigBlock(block, &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPaNANDFrames::runJudgesTheKeptBlock_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("why");
    QTest::newRow("476 bytes") << DefaultBlock() << "";
    QTest::newRow("another size fails the run")
        << Block(504, 0) << "configuration block of 504 bytes, the protocol takes 476";
}

// A run of a NAND device through the entry points: the kept block decides
// whether its queue delivers the description's words.
void TestPaNANDFrames::runJudgesTheKeptBlock()
{
    QFETCH(Block, block);
    QFETCH(QString, why);
    QByteArray words;
    QVERIFY2(StorageLineRecords::FirstQueueBlock(
                 standIn, PaNANDFrames::kReportedId,
                 QStringLiteral("pa-nand CHIP rate=50000000 frames=\"C 70 D C0\" repeat=0\n"),
                 StorageLineRecords::Bytes(block), kSampleRate, &words),
             qPrintable(standIn.lastError()));
    if (!why.isEmpty()) {
        QCOMPARE(words.size(), 0);
        QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
        return;
    }
    QCOMPARE(words.size(), 8192);
    const uchar *data = reinterpret_cast<const uchar *>(words.constData());
    QCOMPARE(qFromLittleEndian<quint32>(data) & 0xFFFFFFu,
             0x70u | PaNANDFrames::kLatch | PaNANDFrames::kTransactionStart);
    QCOMPARE(qFromLittleEndian<quint32>(data + 4) & 0xFFFFFFu, 0xC0u | PaNANDFrames::kData8);
}

void TestPaNANDFrames::malformedTokensAreRefused_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("why");
    QTest::newRow("an error code") << "C 70:e1"
                                   << "carry no error code";
    QTest::newRow("rnd past 65536") << "D rnd65537"
                                    << "rndN takes 0 to 65536 cycles";
    QTest::newRow("rnd without a count") << "D rnd"
                                         << "rndN takes 0 to 65536 cycles";
    QTest::newRow("busy without a time") << "C 30 busy="
                                         << "busy= takes a time in us";
    QTest::newRow("a negative busy time") << "C 30 busy=-1"
                                          << "busy= takes a time in us";
    QTest::newRow("a busy time past the bound") << "C 30 busy=10000001"
                                                << "busy= takes a time in us";
    QTest::newRow("a busy time not a number") << "C 30 busy=1.2.3"
                                              << "busy= takes a time in us";
    QTest::newRow("chip enable 5") << "C 70 ce=5"
                                   << "ce= takes chip enables 1 to 4";
    QTest::newRow("chip enables twice") << "C 70 ce=1,1"
                                        << "ce= takes chip enables 1 to 4";
    QTest::newRow("chip enables descending") << "C 70 ce=2,1"
                                             << "ce= takes chip enables 1 to 4";
    QTest::newRow("no chip enable") << "C 70 ce="
                                    << "ce= takes chip enables 1 to 4";
    QTest::newRow("unknown of 0") << "unknown=0"
                                  << "unknown= takes 1 to 65536";
    QTest::newRow("endless past the bound") << "endless=70000"
                                            << "endless= takes 1 to 65536";
    QTest::newRow("three hex digits") << "C 123"
                                      << "unknown frame token \"123\" for nand";
    QTest::newRow("an unknown word") << "C 70 frobnicate"
                                     << "unknown frame token \"frobnicate\" for nand";
}

void TestPaNANDFrames::malformedTokensAreRefused()
{
    QFETCH(QString, frames);
    QFETCH(QString, why);
    TrafficDescription d;
    std::string error;
    QVERIFY(!TrafficDescription::Parse(Line(frames).toStdString(), &d, &error));
    const QString text = QString::fromStdString(error);
    QVERIFY2(text.contains(why) && text.startsWith(QLatin1String("line 1")), error.c_str());
}

// The bus's own exchange, run when a description names no NAND source: the
// commands of a chip's life with their busy periods and a page of data.
void TestPaNANDFrames::defaultExchange()
{
    const PaFrameRenderer *nand = PaFrameRenderers::Find("nand");
    QVERIFY(nand && nand->DrawsProtocol(1320) && !nand->DrawsProtocol(1330) && nand->DefaultTraffic());
    QCOMPARE(PaFrameRenderers::ForProtocol(1320), nand);
    QVERIFY(ModelCatalogue::Find(320).OffersProtocol(1320));
    const std::vector<NandWord> words = Words(QString::fromLatin1(nand->DefaultTraffic()));
    const QString cycles = Cycles(words);
    QCOMPARE(cycles.count(QLatin1String("*")), 25 * 11);
    QCOMPARE(cycles.count(QLatin1String("*LFF EFF EFF")), 25);
    QCOMPARE(cycles.count(QLatin1String("L30 E30 E30")), 25);
    QCOMPARE(cycles.count(QLatin1String("LD0 ED0 ED0")), 25);
    QCOMPARE(cycles.count(QLatin1String("*L70 DC2")), 25);
    QCOMPARE(std::count_if(words.begin(), words.end(),
                           [](const NandWord &w) {
                               return !w.special &&
                                      (w.data & PaNANDFrames::kCycleMask) == PaNANDFrames::kData8;
                           }),
             long(25 * (4 + 2112 + 64 + 3)));
}

// The example the README names: one instrument with the NAND probe in slot
// B whose runs carry a chip's commands on two chip enables, page reads,
// programs with their status, erases, a busy violation and VCC readings.
void TestPaNANDFrames::shippedExampleRuns()
{
    StandInSettings settings;
    std::string error;
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-nand.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    QCOMPARE(settings.devices[0].probes, (std::vector<int32_t>{1, 6}));
    QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(PaNANDFrames::kReportedId));
    TrafficDescription traffic;
    QVERIFY2(TrafficDescription::Parse(settings.traffic, &traffic, &error), error.c_str());
    // One round of the list, which runs until Stop.
    const QString round = QString::fromStdString(settings.traffic)
                              .replace(QLatin1String("repeat=0"), QLatin1String("repeat=1"));
    const QString cycles = Cycles(Words(round));
    QVERIFY(cycles.contains(QLatin1String("*LFF EFF EFF")));         // RESET
    QVERIFY(cycles.contains(QLatin1String("*L90 L00 D")));           // READ ID
    QVERIFY(cycles.contains(QLatin1String("*L70 DC0 ")));            // ready
    QVERIFY(cycles.contains(QLatin1String("*L70 DC2 ")));            // program fail
    QVERIFY(cycles.contains(QLatin1String("*L70 D80 ")));            // busy poll
    QVERIFY(cycles.contains(QLatin1String("*L00 L00@2 L00 L00@2"))); // two CEs
    QVERIFY(cycles.contains(QLatin1String("*L90@2")));
    QVERIFY(cycles.contains(QLatin1String("A3")));
    QCOMPARE(cycles.count(QLatin1String("*L60 L40 L00 L00 *LD0")), 3);
    QCOMPARE(cycles.count(QLatin1String("*L60 L80 L00 L00 *LD0")), 2);
    QCOMPARE(cycles.count(QLatin1String("*L60 LC0 L00 L00 *LD0")), 1);
    QVERIFY(cycles.contains(QLatin1String("L30 E30 E30 D")));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaNANDFrames)
#include "TestPaNANDFrames.moc"
