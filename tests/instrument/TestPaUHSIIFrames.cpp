// The UHS-II records the stand-in's firmware writes from a traffic
// description: one word per lane symbol (the lane in bit 16), packets
// wrapped in SOP and EOP with their CRC-16/XMODEM, link symbols, line
// states, raw bytes and control symbols, error marks, 2L-HD pairs split
// over both lanes in the direction of the last DCMD, the records' times on
// the bus clock, what the kept configuration block asks of the log (log
// filter, data-length limit, the monitor's condition entries), its
// judgement (also through the entry points) and the refusal of malformed
// tokens.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStorageFrames.h"
#include "instrument/PaStream.h"
#include "instrument/PaUHSIIFrames.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Two gigasamples a second give 250 million record ticks a second, so a record tick spans eight
// samples. The tick numbers checked below follow from this: at rate=125000000 a symbol takes two
// ticks, at rate=250000000 it takes one.
constexpr uint64_t kSampleRate = 2000000000; // records at 250 MHz

using Word = StorageLineRecords::NarrowWord;

// Starts from zeros and sets the mode bits, the length limit at its full mask and the default log
// filter. The condition entries stay zero, so a run with this block has no trigger. Tests that
// need another setting change a copy of this block, which keeps the remaining fields acceptable.
std::vector<uint8_t> DefaultBlock()
{
    std::vector<uint8_t> block(PaUHSIIFrames::kBlockSize, 0);
    block[PaUHSIIFrames::kModeByte] = PaUHSIIFrames::kModeBits;
    qToLittleEndian<quint16>(PaUHSIIFrames::kLengthMask, block.data() + PaUHSIIFrames::kLengthWord);
    qToLittleEndian<quint16>(PaUHSIIFrames::kDefaultLogFilter, block.data() + PaUHSIIFrames::kLogFilterWord);
    return block;
}

QString Line(const QString &frames)
{
    return QStringLiteral("pa-uhs2 CARD rate=125000000 frames=\"%1\"\n").arg(frames);
}

// Runs a description through the uhs2 renderer and returns the decoded words. Pass keep when the
// stream is needed afterwards, as the trigger test does; maxBytes bounds how much is read, 4 MiB
// unless the caller gives less.
std::vector<Word> Words(const QString &text, const std::vector<uint8_t> &config = DefaultBlock(),
                        PaStream *keep = nullptr, size_t maxBytes = 1 << 22)
{
    return StorageLineRecords::NarrowRun("uhs2", text, config, kSampleRate, keep, maxBytes);
}

// The name a control symbol's byte has in the description.
QString ControlName(uint8_t byte)
{
    // SYN, BSYN, LIDL and DIDL have two byte values each, and both map to the same name. The
    // expected strings therefore hold whichever of the two codes a run writes, for example 0x7C or
    // 0xF0 for LIDL.
    static const QHash<int, QString> names = {
        {0xBF, "SYN"},  {0x5A, "SYN"},  {0xA4, "BSYN"}, {0x55, "BSYN"}, {0x5F, "DIR"},
        {0x7C, "LIDL"}, {0xF0, "LIDL"}, {0xDC, "DIDL"}, {0x4C, "DIDL"}, {0x1C, "SDB"},
        {0xFB, "EDB"},  {0xFE, "RSV"},  {0x3C, "SOP"},  {0xFD, "EOP"},
    };
    // A byte outside the table reads back as K and its hex value, so K:AB in a description appears
    // as "KAB" in the result.
    return names.value(byte, QStringLiteral("K") + QString::number(byte, 16).toUpper());
}

// The words as the description would name them, lane first: "hSOP", "c01",
// "hF7r", "cSTBL", "hNOSIG", ":e1" for a marked word; runs "x3"; specials
// "A<kind>".
QString Symbols(const std::vector<Word> &words)
{
    // The checks on a word go from the special cases to the plain byte: lane absent, no signal,
    // line state, control symbol, data. Keep that order, since a later branch takes for granted
    // that the earlier ones did not apply.
    QStringList parts;
    for (const Word &w : words) {
        if (w.special) {
            // Special words carry their kind in bits 12 to 15 and have no lane, so they skip the
            // lane decoding. In the row with common tokens, analog2= gives A3 and status= gives
            // A1.
            parts << QStringLiteral("A%1").arg((w.data >> 12) & 0xF);
            continue;
        }
        QString part = QLatin1String(w.data & PaUHSIIFrames::kCardLane ? "c" : "h");
        // Bit 16 is the lane and nothing is expected above it. A stray higher bit puts "?" and the
        // whole word in hex into the text, so the comparison fails instead of overlooking it.
        if (w.data >> 17)
            part += QStringLiteral("?%1").arg(w.data, 0, 16);
        const uint8_t byte = uint8_t(w.data & PaUHSIIFrames::kSymByteMask);
        if (!(w.data & PaUHSIIFrames::kLanePresent))
            part += QStringLiteral("absent");
        else if (((w.data >> PaUHSIIFrames::kLaneCodeShift) & 7) == 7)
            part += QStringLiteral("NOSIG");
        else if (w.data & PaUHSIIFrames::kLineStateFlag)
            part += (w.data & PaUHSIIFrames::kLevelFlag) && byte == 0xFF ? QStringLiteral("STBH")
                    : byte == 0                                          ? QStringLiteral("STBL")
                                                                         : QStringLiteral("line?");
        else if (w.data & PaUHSIIFrames::kControlFlag)
            part += ControlName(byte);
        else
            part += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper() +
                    QLatin1String(w.data & PaUHSIIFrames::kRawFlag ? "r" : "");
        if (w.marked)
            part += QStringLiteral(":e1");
        parts << part;
    }
    // Only neighbouring equal parts can merge into a run: three LIDL on one lane become "cLIDLx3",
    // while two lanes that alternate stay written out as "hSTBL cSTBH hSTBL cSTBH".
    return StorageLineRecords::JoinRuns(parts);
}

// The packets of each lane in the order they start: "h 0100...AA+crc" with
// "+crc" when the last two bytes are the CRC of the others, "!" when the
// packet has no EOP.
QStringList Packets(const std::vector<Word> &words)
{
    QStringList packets;
    // Holds for each lane the index in packets of its open packet, or -1 for none. Both lanes can
    // be inside a packet at once, so a packet takes its place in the list at its SOP and its text
    // is filled in at that index when it closes.
    int open[2] = {-1, -1};
    QByteArray bytes[2];
    // Finishes the packet open on a lane, so open[lane] must not be -1 when this is called. The
    // lane's collected bytes are turned into hex and appended to the "h " or "c " placed at the
    // SOP, then the lane is marked free.
    const auto close = [&](int lane, bool ended) {
        QByteArray &b = bytes[lane];
        QString text = QString::fromLatin1(b.toHex().toUpper());
        if (b.size() >= 2) {
            // The CRC covers everything before the last two bytes and is compared high byte first:
            // "123456789" gives 0x31C3, so the packet must end in 31 C3. A packet of just two
            // bytes is checked against the CRC of no bytes at all.
            const uint16_t crc =
                PaUHSIIFrames::Crc16(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size() - 2));
            if (uint8_t(b[b.size() - 2]) == crc >> 8 && uint8_t(b[b.size() - 1]) == (crc & 0xFF))
                text = QString::fromLatin1(b.left(b.size() - 2).toHex().toUpper()) + QStringLiteral("+crc");
        }
        packets[open[lane]] += text + QLatin1String(ended ? "" : "!");
        open[lane] = -1;
    };
    for (const Word &w : words) {
        // Analog, status and similar records belong to neither lane, so they do not end a packet
        // that is open around them.
        if (w.special)
            continue;
        const int lane = (w.data & PaUHSIIFrames::kCardLane) ? 1 : 0;
        const uint8_t byte = uint8_t(w.data & 0xFF);
        const bool control = (w.data & PaUHSIIFrames::kControlFlag) != 0;
        if (control && byte == PaUHSIIFrames::kSop) {
            // A new SOP while the lane still has an open packet means the earlier one had no EOP;
            // it is closed with "!" before the new one takes over the lane's state.
            if (open[lane] >= 0)
                close(lane, false);
            packets << QLatin1String(lane ? "c " : "h ");
            open[lane] = packets.size() - 1;
            bytes[lane].clear();
        } else if (control && byte == PaUHSIIFrames::kEop && open[lane] >= 0) {
            close(lane, true);
        } else if (open[lane] >= 0 && !control && !(w.data & PaUHSIIFrames::kLineStateFlag) &&
                   (w.data & PaUHSIIFrames::kNoSignal) != PaUHSIIFrames::kNoSignal) {
            // Raw bytes are collected like ordinary ones. Control symbols other than SOP and EOP
            // match none of these branches: they add no byte and leave the packet open, so a
            // packet cut before a LIDL is closed by the next SOP or the end of the words.
            bytes[lane].append(char(byte));
        } else if (open[lane] >= 0 && !control) {
            // A line state or a lost signal in the middle of a packet ends it as cut.
            close(lane, false);
        }
    }
    for (int lane = 0; lane < 2; ++lane) {
        // Whatever is still open when the words run out gets its "!" here. The host lane is closed
        // first, but the list keeps the order of the SOPs because the text goes to the stored
        // index.
        if (open[lane] >= 0)
            close(lane, false);
    }
    return packets;
}

// A condition entry: the lane word and the compare bytes, first to last
// (the start marker first), as the settings' conditions pack them.
std::vector<uint8_t> Entry(bool card, const std::vector<std::pair<uint8_t, uint8_t>> &sequence)
{
    // The sequence needs at least one byte, since n - 1 is used as an index, and at most 24, the
    // bits in the three bytes of a map.
    std::vector<uint8_t> entry(PaUHSIIFrames::kEntrySize, 0);
    entry[1] = card ? 0x80 : 0;
    const size_t n = sequence.size();
    // Marks the sequence's length in the four maps by setting bit n - 1. For the four-byte
    // sequences used below that is bit 3, so bytes 2, 5, 8 and 11 of the entry become 0x08.
    for (size_t map = 0; map < 4; ++map)
        entry[2 + 3 * map + (n - 1) / 8] = uint8_t(1u << ((n - 1) % 8));
    // Values and masks are stored back to front: with four bytes the start marker lands at offset
    // 3 and the last compared byte at offset 0. A mask of 0x00 leaves its byte out of the
    // comparison.
    for (size_t i = 0; i < n; ++i) {
        entry[PaUHSIIFrames::kEntryValues + n - 1 - i] = sequence[i].first;
        entry[PaUHSIIFrames::kEntryMasks + n - 1 - i] = sequence[i].second;
    }
    return entry;
}

std::vector<uint8_t> BlockWithEntries(const std::vector<std::vector<uint8_t>> &entries)
{
    // Entries are placed one after another from kEntriesOffset, and places not given stay zero.
    // The copy does no bounds check, so the caller must pass no more entries than the block has
    // room for.
    std::vector<uint8_t> block = DefaultBlock();
    for (size_t e = 0; e < entries.size(); ++e)
        std::copy(entries[e].begin(), entries[e].end(),
                  block.begin() + long(PaUHSIIFrames::kEntriesOffset + e * PaUHSIIFrames::kEntrySize));
    return block;
}

using Block = std::vector<uint8_t>;

// Every `step`-th byte of the first seeded run of `count` bytes from
// `from` on, in hex.
QString SeededHex(size_t count, size_t from = 0, size_t step = 1)
{
    // Start and step reproduce what one lane of a pair carries: from 1 with step 2 over four bytes
    // picks bytes 1 and 3, from 0 picks bytes 0 and 2.
    const std::vector<uint8_t> seeded = PaStorageFrames::SeededBlock(0, count);
    QByteArray picked;
    for (size_t i = from; i < seeded.size(); i += step)
        picked.append(char(seeded[i]));
    return QString::fromLatin1(picked.toHex().toUpper());
}

} // namespace

// Lets QtTest store a Block in a data column and fetch it again. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Block)

class TestPaUHSIIFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    // QtTest pairs a slot with the one of the same name ending in _data: that one fills the table,
    // and the test then runs once per row. QFETCH looks columns up by name, so the variable must
    // be spelled like the column.
    void symbolsOfADescription_data();
    void symbolsOfADescription();
    void packetsAndTheirCrc_data();
    void packetsAndTheirCrc();
    void twoLaneHalfDuplexPair_data();
    void twoLaneHalfDuplexPair();
    void lanesSideBySideOnTheBusClock();
    void keptBlockShapesTheLog_data();
    void keptBlockShapesTheLog();
    void monitorTriggersOnTheFirstMatchedPacket_data();
    void monitorTriggersOnTheFirstMatchedPacket();
    void configurationBlock_data();
    void configurationBlock();
    void runJudgesTheKeptBlock_data();
    void runJudgesTheKeptBlock();
    void malformedTokensAreRefused_data();
    void malformedTokensAreRefused();
    void defaultExchange();
    void shippedExampleRuns();

private:
    // Shared by the whole class, but apart from set-up and clean-up only runJudgesTheKeptBlock
    // uses it. The other tests render or parse without it.
    StandInControl standIn;
};

void TestPaUHSIIFrames::symbolsOfADescription_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("symbols");
    QTest::newRow("line states, the lanes side by side") << "h:STBLx2 c:STBHx2"
                                                         << "hSTBL cSTBH hSTBL cSTBH";
    QTest::newRow("a link symbol repeated on one lane") << "c:LIDLx3"
                                                        << "cLIDLx3";
    QTest::newRow("every link symbol") << "h:SYN BSYN DIR LIDL DIDL SDB EDB RSV"
                                       << "hSYN hBSYN hDIR hLIDL hDIDL hSDB hEDB hRSV";
    QTest::newRow("no signal") << "h:nosigx2 c:nosig"
                               << "hNOSIG cNOSIG hNOSIG";
    QTest::newRow("a packet: SOP, its bytes, EOP") << "h:01 02"
                                                   << "hSOP h01 h02 hEOP";
    // The byte after the link symbol opens a packet of its own, with a new SOP, although the lane
    // was not named again.
    QTest::newRow("a link token ends the packet") << "c:A0 LIDL 01"
                                                  << "cSOP cA0 cEOP cLIDL cSOP c01 cEOP";
    // Going to the other lane closes the first lane's packet in the description, yet the two
    // packets still overlap in time, hence the interleaved words. Coming back to the host lane
    // starts a new packet there.
    QTest::newRow("a lane switch ends it") << "h:01 c:02 h:03"
                                           << "hSOP cSOP h01 c02 hEOP cEOP hSOP h03 hEOP";
    QTest::newRow("a raw byte inside the packet") << "h:01 F7r 02"
                                                  << "hSOP h01 hF7r h02 hEOP";
    QTest::newRow("a control symbol no table names") << "h:K:ABx2"
                                                     << "hKABx2";
    QTest::newRow("a control symbol keeps the packet open") << "h:01 K:AB 02"
                                                            << "hSOP h01 hKAB h02 hEOP";
    QTest::newRow("a packet cut before its EOP") << "h:01 02 noeop LIDL"
                                                 << "hSOP h01 h02 hLIDL";
    // A mark on the first byte stays off the SOP written for it, and a mark after a repeat count
    // applies to each repetition.
    QTest::newRow("error marks on bytes and on each repeat")
        << "h:01:e1 02 LIDLx2:e1 K:ABx2:e1 nosig:e1"
        << "hSOP h01:e1 h02 hEOP hLIDL:e1x2 hKAB:e1x2 hNOSIG:e1";
    // The lost token leaves no word of its own; it marks the next one written, which here is the
    // SOP and not the byte 01.
    QTest::newRow("common tokens between runs") << "analog2=330 h:LIDL status=410 c:DIDL lost h:01"
                                                << "A3 hLIDL A1 cDIDL hSOP:e1 h01 hEOP";
}

void TestPaUHSIIFrames::symbolsOfADescription()
{
    QFETCH(QString, frames);
    QFETCH(QString, symbols);
    QCOMPARE(Symbols(Words(Line(frames))), symbols);
}

void TestPaUHSIIFrames::packetsAndTheirCrc_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("packets");
    QTest::newRow("the check value") << "h:31 32 33 34 35 36 37 38 39 crc"
                                     << QStringList{"h 313233343536373839+crc"};
    // The CRC is 0x31C3; inverting the low byte turns C3 into 3C, so the packet ends in 31 3C and
    // Packets shows those bytes as data instead of "+crc".
    QTest::newRow("crc! inverts the low byte")
        << "h:31 32 33 34 35 36 37 38 39 crc!" << QStringList{"h 313233343536373839313C"};
    QTest::newRow("CMD8 and R7 as the lanes carry them")
        << "h:01 00 00 08 00 00 01 AA crc; c:20 10 00 08 00 00 01 AA crc"
        << QStringList{"h 01000008000001AA+crc", "c 20100008000001AA+crc"};
    QTest::newRow("seeded bytes") << "c:30 10 rnd4 crc" << QStringList{"c 3010" + SeededHex(4) + "+crc"};
    QTest::newRow("TYP 4-6 as given")
        << "h:40 00 crc; h:D0 00 crc" << QStringList{"h 4000+crc", "h D000+crc"};
    // CRC-16/XMODEM starts from zero, so the CRC over no bytes is 0x0000 and the packet carries
    // two zero bytes, which Packets strips again.
    QTest::newRow("a crc alone: an empty packet's") << "h:crc" << QStringList{"h +crc"};
    // The empty list is a marker for the test function, which then checks the packet's length and
    // CRC instead of comparing 60,000 hex digits.
    QTest::newRow("over-long: every byte written") << "c:30 10 rnd30000 crc" << QStringList{};
    QTest::newRow("cut: no EOP") << "h:01 00 noeop" << QStringList{"h 0100!"};
}

void TestPaUHSIIFrames::packetsAndTheirCrc()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, packets);
    // The check value of CRC-16/XMODEM, which "+crc" reads.
    QCOMPARE(PaUHSIIFrames::Crc16(reinterpret_cast<const uint8_t *>("123456789"), 9), uint16_t(0x31C3));
    const QStringList seen = Packets(Words(Line(frames)));
    if (packets.isEmpty()) {
        // 2 header bytes, 30,000 seeded ones and the CRC, past the
        // decoder's buffer.
        QCOMPARE(seen.size(), 1);
        // Two characters for the lane prefix, two hex digits for each of the 30,002 bytes, and
        // four for "+crc": 60,010 in total.
        QCOMPARE(seen[0].size(), 2 + 2 * 30002 + 4);
        QVERIFY(seen[0].endsWith(QLatin1String("+crc")));
        return;
    }
    QCOMPARE(seen, packets);
}

void TestPaUHSIIFrames::twoLaneHalfDuplexPair_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("packets");
    // Both halves repeat the header 30 10 and get a CRC of their own without a crc token. The
    // payload alternates: A0 and A2 go to D1, A1 and A3 to D0.
    QTest::newRow("before any DCMD: D1 takes the first byte")
        << "hd:30 10 A0 A1 A2 A3" << QStringList{"h 3010A1A3+crc", "c 3010A0A2+crc"};
    // The fourth byte holds the command index: 0x19 is 25, a write, which turns the order round so
    // that D0 starts. In the next row 0x12 is 18, a read, which turns it back.
    QTest::newRow("after CMD25: D0 takes it")
        << "h:11 00 40 19 00 00 00 00 crc; hd:30 00 A0 A1 A2 A3"
        << QStringList{"h 1100401900000000+crc", "h 3000A0A2+crc", "c 3000A1A3+crc"};
    QTest::newRow("after CMD18: D1 again")
        << "h:11 00 40 19 00 00 00 00 crc; h:11 00 40 12 00 00 00 00 crc; hd:30 10 A0 A1"
        << QStringList{"h 1100401900000000+crc", "h 1100401200000000+crc", "h 3010A1+crc", "c 3010A0+crc"};
    // The second command starts with 0x91 where an SD-TRAN one has 0x11. It carries index 18 as
    // well, but the write before it stays in force and D0 still takes A0.
    QTest::newRow("a native DCMD does not decide")
        << "h:11 00 40 19 00 00 00 00 crc; h:91 00 40 12 00 00 00 00 crc; hd:30 00 A0 A1"
        << QStringList{"h 1100401900000000+crc", "h 9100401200000000+crc", "h 3000A0+crc", "c 3000A1+crc"};
    QTest::newRow("an odd payload: the first lane one byte more")
        << "hd:30 10 A0 A1 A2" << QStringList{"h 3010A1+crc", "c 3010A0A2+crc"};
    QTest::newRow("seeded payload") << "hd:30 10 rnd4"
                                    << QStringList{"h 3010" + SeededHex(4, 1, 2) + "+crc",
                                                   "c 3010" + SeededHex(4, 0, 2) + "+crc"};
    // Leaving out one half does not change the split: D0 still carries A1 alone, as it would
    // beside D1's A0.
    QTest::newRow("D0's half alone") << "hd0:30 10 A0 A1" << QStringList{"h 3010A1+crc"};
    QTest::newRow("D1's half alone") << "hd1:30 10 A0 A1" << QStringList{"c 3010A0+crc"};
    // The pair does not become the current lane. The bare LIDL and 01 after it go to D1, named
    // before the pair, and that last packet has no CRC because none was asked for.
    QTest::newRow("a token after the pair: the lane before it")
        << "c:LIDL hd:30 10 A0 A1 LIDL 01" << QStringList{"h 3010A1+crc", "c 3010A0+crc", "c 01"};
}

void TestPaUHSIIFrames::twoLaneHalfDuplexPair()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, packets);
    QCOMPARE(Packets(Words(Line(frames))), packets);
}

// Each symbol takes a clock of rate= (125 MHz: 2 ticks of 250 MHz); D1's
// word of a clock follows D0's at tick delta 0; a pair's halves start
// together once both lanes are free; time without records passes into the
// next word.
void TestPaUHSIIFrames::lanesSideBySideOnTheBusClock()
{
    // Nine words matter here: 0 to 3 are the first frame's two symbols on each lane, 4 to 6 the
    // three line states of the second, and 7 and 8 the SOPs of the pair.
    const std::vector<Word> words = Words(Line("h:LIDLx2 c:DIDLx2; c:STBLx3 hd:30 10 A0 A1"));
    QCOMPARE(Symbols(std::vector<Word>(words.begin(), words.begin() + 4)),
             QStringLiteral("hLIDL cDIDL hLIDL cDIDL"));
    // A word's tick is where its symbol ends: the first symbol of two ticks is recorded at tick 2,
    // not 0, and the next on the same lane at tick 4.
    QCOMPARE(words[0].tick, 2u);
    QCOMPARE(words[1].delta, 0u);
    QCOMPARE(words[2].tick, 4u);
    QCOMPARE(words[3].delta, 0u);
    // The second frame: D1's line states, then the pair's SOPs on one clock,
    // three clocks after the frame's start.
    QCOMPARE(Symbols(std::vector<Word>(words.begin() + 4, words.begin() + 9)),
             QStringLiteral("cSTBLx3 hSOP cSOP"));
    QCOMPARE(words[7].tick - words[6].tick, 2u);
    QCOMPARE(words[8].delta, 0u);
    // Three line states of two ticks each make six. D0 was idle all that time, so this shows its
    // half waiting for D1 instead of starting early.
    QCOMPARE(words[7].tick - words[4].tick, 6u);
}

void TestPaUHSIIFrames::keptBlockShapesTheLog_data()
{
    QTest::addColumn<int>("lengthLimit");
    QTest::addColumn<int>("logFilter");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("symbols");
    const QString idle = QStringLiteral("h:SYN BSYN DIR LIDL DIDL");
    // The filter is read as two-bit fields from bit 0 up. 0x0A80 sets fields 3, 4 and 5 to 2 and
    // leaves the lower three at 0; with both values the symbols are logged.
    QTest::newRow("the defaults: every symbol") << 0x7FFF << 0x0A80 << idle << "hSYN hBSYN hDIR hLIDL hDIDL";
    QTest::newRow("field 1: not logged") << 0x7FFF << 0x0555 << idle << "";
    // 0x0A40 differs from the default in field 3 alone, bits 6 and 7, which goes from 2 to 1. LIDL
    // disappears and the other four symbols stay.
    QTest::newRow("LIDL alone not logged") << 0x7FFF << 0x0A40 << idle << "hSYN hBSYN hDIR hDIDL";
    QTest::newRow("field 2 logs") << 0x7FFF << 0x0AAA << idle << "hSYN hBSYN hDIR hLIDL hDIDL";
    QTest::newRow("line states are no field's") << 0x7FFF << 0x0555 << "h:STBL nosig SDB"
                                                << "hSTBL hNOSIG hSDB";
    // The limit counts payload, not the two header bytes: with 2, the words keep 30 10 and then 01
    // 02, drop 03 04 and still finish with the EOP.
    QTest::newRow("a DATA packet cut after the limit, its EOP kept") << 2 << 0x0A80 << "c:30 10 01 02 03 04"
                                                                     << "cSOP c30 c10 c01 c02 cEOP";
    QTest::newRow("a native DATA packet too") << 1 << 0x0A80 << "c:B0 10 01 02"
                                              << "cSOP cB0 c10 c01 cEOP";
    QTest::newRow("other packets whole") << 1 << 0x0A80 << "h:01 00 00 08"
                                         << "hSOP h01 h00x2 h08 hEOP";
    // The limit applies to each lane's half separately, so a limit of 1 leaves one payload byte on
    // both: A1 on D0 and A0 on D1.
    QTest::newRow("a 2L-HD half cut likewise") << 1 << 0x0A80 << "hd:30 10 A0 A1 A2 A3"
                                               << "hSOP cSOP h30 c30 h10 c10 hA1 cA0 hEOP cEOP";
}

void TestPaUHSIIFrames::keptBlockShapesTheLog()
{
    QFETCH(int, lengthLimit);
    QFETCH(int, logFilter);
    QFETCH(QString, frames);
    QFETCH(QString, symbols);
    Block block = DefaultBlock();
    qToLittleEndian<quint16>(quint16(lengthLimit), block.data() + PaUHSIIFrames::kLengthWord);
    qToLittleEndian<quint16>(quint16(logFilter), block.data() + PaUHSIIFrames::kLogFilterWord);
    QCOMPARE(Symbols(Words(Line(frames), block)), symbols);
}

void TestPaUHSIIFrames::monitorTriggersOnTheFirstMatchedPacket_data()
{
    QTest::addColumn<Block>("block");
    // The expected value indexes the words of the fixed traffic in the test function, so changing
    // that traffic or the number of words per packet means recounting these. The first packet, for
    // example, takes SOP, eight bytes, two of CRC and EOP: twelve words.
    QTest::addColumn<int>("triggerWord"); // index of the SOP word, -1 none
    // An SD-TRAN CCMD (words 0-11), a native CCMD read (12-17), a native
    // CCMD write (18-27), a native RES with NACK on D1 (28-33).
    const auto ccmdDefault = Entry(false, {{0x3C, 0xFF}, {0x80, 0xF0}, {0x00, 0x00}, {0x00, 0x80}});
    // Mask 0xF0 compares just the high nibble, so 81 matches 80. The last pair looks at bit 7 of
    // the packet's third byte: it is clear in 81 00 00 and set in 81 00 90, which tells the read
    // from the write.
    const auto ccmdWrite = Entry(false, {{0x3C, 0xFF}, {0x80, 0xF0}, {0x00, 0x00}, {0x80, 0x80}});
    const auto resNack = Entry(true, {{0x3C, 0xFF}, {0xA0, 0xF0}, {0x00, 0x00}, {0x80, 0x80}});
    const auto resOnHost = Entry(false, {{0x3C, 0xFF}, {0xA0, 0xF0}, {0x00, 0x00}, {0x80, 0x80}});
    QTest::newRow("no entry: no trigger") << BlockWithEntries({}) << -1;
    // The masks are zero here, which could be taken to match any packet; the row pins down that
    // such an entry matches none.
    QTest::newRow("the zeroed entry of a run without conditions")
        << BlockWithEntries({std::vector<uint8_t>(62, 0)}) << -1;
    QTest::newRow("CCMD read") << BlockWithEntries({ccmdDefault}) << 12;
    QTest::newRow("CCMD write") << BlockWithEntries({ccmdWrite}) << 18;
    QTest::newRow("RES with NACK, on D1") << BlockWithEntries({resNack}) << 28;
    QTest::newRow("the same on D0 matches nothing") << BlockWithEntries({resOnHost}) << -1;
    // The order of the packets decides, not that of the entries: the RES entry comes first but
    // matches at word 28, while the write matches at word 18. The zeroed entry between them does
    // not stop the later one from being used.
    QTest::newRow("the first packet any entry matches")
        << BlockWithEntries({resNack, std::vector<uint8_t>(62, 0), ccmdWrite}) << 18;
}

void TestPaUHSIIFrames::monitorTriggersOnTheFirstMatchedPacket()
{
    QFETCH(Block, block);
    QFETCH(int, triggerWord);
    PaStream stream;
    const std::vector<Word> words =
        Words(Line("h:01 00 00 08 00 00 01 AA crc; h:81 00 00 10; h:81 00 90 10 00 00 00 01; c:A0 10 80 10"),
              block, &stream);
    // Guards the indices of the data rows: if a packet came out longer or shorter, this fails
    // before a wrong word is compared.
    QCOMPARE(words.size(), size_t(34));
    uint64_t at = 0;
    const bool triggered = stream.FirstTrigger(0, 1u << 20, &at);
    QCOMPARE(triggered, triggerWord >= 0);
    if (triggered) {
        // The trigger is placed at the offset of the matched packet's SOP, not at the byte that
        // completed the match.
        QCOMPARE(at, words[size_t(triggerWord)].offset);
        QVERIFY(words[size_t(triggerWord)].data & PaUHSIIFrames::kControlFlag);
        QCOMPARE(words[size_t(triggerWord)].data & 0xFF, uint32_t(PaUHSIIFrames::kSop));
    }
}

void TestPaUHSIIFrames::configurationBlock_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("why");
    QTest::newRow("the default block") << DefaultBlock() << "";
    Block filtered = DefaultBlock();
    qToLittleEndian<quint16>(0x0555, filtered.data() + PaUHSIIFrames::kLogFilterWord);
    QTest::newRow("every field 1") << filtered << "";
    QTest::newRow("empty") << Block() << "UHS-II configuration block: empty";
    QTest::newRow("eMMC's size") << Block(504, 0) << "504 bytes, UHS-II's has 679";
    Block mode = DefaultBlock();
    // 0x16 has bits 1 and 2 set but bit 0 clear, so a single missing bit is enough for a refusal.
    mode[PaUHSIIFrames::kModeByte] = 0x16;
    QTest::newRow("mode bits 0-2 not all set") << mode << "mode byte (137) without bits 0-2";
    Block field = DefaultBlock();
    // 0x0B80 puts 3 into bits 8 and 9, which is field 4 counted from 0. The fields take 0, 1 and
    // 2, as the accepted blocks show.
    qToLittleEndian<quint16>(0x0B80, field.data() + PaUHSIIFrames::kLogFilterWord);
    QTest::newRow("a log-filter field 3") << field << "log-filter field 4 is 3";
}

void TestPaUHSIIFrames::configurationBlock()
{
    QFETCH(Block, block);
    QFETCH(QString, why);
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("uhs2")->JudgeConfigBlock(block, &reason);
    // An empty why means the block must be accepted. The reason is passed along so that an
    // unexpected refusal shows its cause in the log.
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPaUHSIIFrames::runJudgesTheKeptBlock_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("why");
    QTest::newRow("679 bytes") << DefaultBlock() << "";
    // The two refusals differ in kind: this block has the wrong size for the protocol, while the
    // next has the right size and is turned down for its content.
    QTest::newRow("another size fails the run")
        << Block(504, 0) << "configuration block of 504 bytes, the protocol takes 679";
    Block mode = DefaultBlock();
    mode[PaUHSIIFrames::kModeByte] = 0;
    QTest::newRow("a block the firmware refuses") << mode << "mode byte (137)";
}

// A run of a UHS-II device through the entry points: the kept block decides
// whether its queue delivers the description's words.
void TestPaUHSIIFrames::runJudgesTheKeptBlock()
{
    QFETCH(Block, block);
    QFETCH(QString, why);
    QByteArray words;
    // The helper must succeed for refused blocks too. A refusal shows afterwards, as an empty
    // queue and a message in lastError().
    QVERIFY2(StorageLineRecords::FirstQueueBlock(
                 standIn, PaUHSIIFrames::kReportedId,
                 QStringLiteral("pa-uhs2 CARD rate=250000000 frames=\"h:LIDL c:DIDL\" repeat=0\n"),
                 StorageLineRecords::Bytes(block), kSampleRate, &words),
             qPrintable(standIn.lastError()));
    if (!why.isEmpty()) {
        QCOMPARE(words.size(), 0);
        QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
        return;
    }
    QCOMPARE(words.size(), 8192);
    // A symbol a tick: LIDL on D0 one tick in, DIDL on D1 at delta 0 (each
    // in either of its codes).
    const uchar *data = reinterpret_cast<const uchar *>(words.constData());
    const quint32 host = qFromLittleEndian<quint32>(data);
    const quint32 card = qFromLittleEndian<quint32>(data + 4);
    // The low byte is masked out because either code of the symbol may come. What remains is the
    // tick delta of 1 in the top byte and the flags, with the lane bit clear for D0; the card's
    // word below has delta 0 and the lane bit set.
    QCOMPARE(host & ~0xFFu, (1u << 24) | PaUHSIIFrames::kLanePresent | PaUHSIIFrames::kControlFlag);
    QVERIFY((host & 0xFF) == 0x7C || (host & 0xFF) == 0xF0);
    QCOMPARE(card & ~0xFFu,
             PaUHSIIFrames::kCardLane | PaUHSIIFrames::kLanePresent | PaUHSIIFrames::kControlFlag);
    QVERIFY((card & 0xFF) == 0xDC || (card & 0xFF) == 0x4C);
}

void TestPaUHSIIFrames::malformedTokensAreRefused_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("why");
    QTest::newRow("an error code beyond the bit") << "h:01:e2"
                                                  << "one error bit: :e1";
    QTest::newRow("a plain byte with another code") << "01:e3"
                                                    << "one error bit: :e1";
    QTest::newRow("a repeat of 0") << "h:LIDLx0"
                                   << "xN, N from 1 to 1048576";
    QTest::newRow("a repeat past the bound") << "c:SYNx2000000"
                                             << "xN, N from 1 to 1048576";
    // One more than the largest count accepted, so the row tests the bound itself.
    QTest::newRow("rnd past 65536") << "h:rnd65537"
                                    << "rndN takes 0 to 65536 bytes";
    QTest::newRow("rnd without a count") << "h:rnd"
                                         << "rndN takes 0 to 65536 bytes";
    QTest::newRow("K without a byte") << "h:K:5"
                                      << "two hex digits";
    QTest::newRow("a lane with an unknown token") << "h:FOO"
                                                  << "not a byte, link symbol or packet token";
    QTest::newRow("trailing text") << "h:LIDLx2y"
                                   << "unexpected \"y\"";
    QTest::newRow("a link token in a pair") << "hd:30 10 hd:LIDL"
                                            << "a 2L-HD pair takes bytes and rndN";
    QTest::newRow("an error mark in a pair") << "hd:30:e1"
                                             << "a 2L-HD pair takes no error mark";
    QTest::newRow("an unknown word") << "h:01 frobnicate"
                                     << "unknown frame token \"frobnicate\" for uhs2";
}

void TestPaUHSIIFrames::malformedTokensAreRefused()
{
    QFETCH(QString, frames);
    QFETCH(QString, why);
    TrafficDescription d;
    std::string error;
    // Parsing alone must refuse these tokens; no words are rendered here.
    QVERIFY(!TrafficDescription::Parse(Line(frames).toStdString(), &d, &error));
    const QString text = QString::fromStdString(error);
    QVERIFY2(text.contains(why) && text.startsWith(QLatin1String("line 1")), error.c_str());
}

// The bus's own exchange, run when a description names no UHS-II source:
// its packets end and carry their CRC, but for the one whose CRC is wrong.
void TestPaUHSIIFrames::defaultExchange()
{
    const PaFrameRenderer *uhs2 = PaFrameRenderers::Find("uhs2");
    // The pointer is tested first because the calls after it go through it. 1310 checks that the
    // renderer does not claim another protocol's number.
    QVERIFY(uhs2 && uhs2->DrawsProtocol(1330) && !uhs2->DrawsProtocol(1310) && uhs2->DefaultTraffic());
    QCOMPARE(PaFrameRenderers::ForProtocol(1330), uhs2);
    QVERIFY(ModelCatalogue::Find(320).OffersProtocol(1330));
    const QStringList packets = Packets(Words(QString::fromLatin1(uhs2->DefaultTraffic())));
    // The 200 packets come in groups of eight, and the loop expects the last of each group, at
    // index 7, 15 and so on, to be the one without a valid CRC.
    QCOMPARE(packets.size(), 25 * 8);
    for (int i = 0; i < packets.size(); ++i)
        QVERIFY2(packets[i].endsWith(QLatin1String("+crc")) == (i % 8 != 7), qPrintable(packets[i]));
    QVERIFY(packets.contains(QStringLiteral("h 01000008000001AA+crc")));
}

// The example the README names: one instrument with the UHS-II probe in
// slot B whose runs carry the link states, native and SD-TRAN packets, the
// read with its data, a 2L-HD pair, the supply readings and a CRC error.
void TestPaUHSIIFrames::shippedExampleRuns()
{
    StandInSettings settings;
    std::string error;
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-uhs2.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    QCOMPARE(settings.devices[0].probes, (std::vector<int32_t>{1, 4}));
    QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(PaUHSIIFrames::kReportedId));
    TrafficDescription traffic;
    QVERIFY2(TrafficDescription::Parse(settings.traffic, &traffic, &error), error.c_str());
    // The read is limited to 64 KiB, so it can stop inside a packet. Removing the last packet
    // keeps such a cut one from being counted as a CRC error below.
    const std::vector<Word> words =
        Words(QString::fromStdString(settings.traffic), DefaultBlock(), nullptr, 64 * 1024);
    QStringList packets = Packets(words);
    packets.pop_back(); // perhaps cut by the read
    QVERIFY(packets.contains(QStringLiteral("h 01000008000001AA+crc")));
    QVERIFY(packets.contains(QStringLiteral("c 20100008000001AA+crc")));
    int wrong = 0;
    int data = 0;
    for (const QString &p : packets) {
        // The CMD13 response alone, once a round.
        if (!p.endsWith(QLatin1String("+crc"))) {
            // The fourth byte, 0D, is command index 13. Any other packet with a bad CRC fails
            // here, so the example cannot gain a second kind of error unnoticed.
            QVERIFY2(p.startsWith(QLatin1String("c 2010000D00000900")), qPrintable(p.left(60)));
            ++wrong;
        }
        // The text has two hex digits per byte, so 500 characters stand for about 250 bytes: data
        // blocks pass this mark and short command packets do not.
        data += p.size() > 500 ? 1 : 0;
    }
    QVERIFY(wrong >= 1);
    QVERIFY(data >= 3); // the read's blocks and the pair's halves
    int analog = 0;
    bool both = false;
    // Starts at 1 because the lane check looks at the word before. A card word with delta 0 right
    // after a word without the card bit shows both lanes recorded on one clock.
    for (size_t i = 1; i < words.size(); ++i) {
        analog += words[i].special ? 1 : 0;
        both = both || (words[i].delta == 0 && (words[i].data & PaUHSIIFrames::kCardLane) &&
                        !(words[i - 1].data & PaUHSIIFrames::kCardLane));
    }
    QVERIFY(analog >= 2);
    QVERIFY(both);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaUHSIIFrames)
#include "TestPaUHSIIFrames.moc"
