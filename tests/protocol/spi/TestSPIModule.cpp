// The SPI module through the module table: word records in bus notation go
// through the decode entry, and the rows, statistics, blocks and filter are
// compared with what the bus traffic means.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/spi/core/SPILayout.h"
#include "protocol/spi/core/cSPIFilter.h"
#include "protocol/spi/core/cSPIParam.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace SPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// One tick is 100 ns. RowText divides by it, so expected rows can name the number of a record
// instead of its time.
constexpr qint64 kPsPerTick = 100000; // 10 MHz

// Bus notation, one record per token: "F" a frame start alone, "HH/HH" a
// word (SDI/SDO, or the raw 16-bit field "HHHH"), "F+..." a frame start on
// the word's record, "HH/HHxN" N such records, "-" a record with neither
// flag.
QVector<quint32> Records(const QString &text)
{
    QVector<quint32> records;
    // A leading F is always taken as the frame start, so a word whose SDI byte begins with F, such
    // as "FF/00", cannot be written directly; "F+FF/00" can, but it also starts a frame. A repeat
    // count copies the whole record, frame start included.
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 data = 0;
        int repeat = 1;
        if (token == QLatin1String("-")) {
            // The data bits are non-zero on purpose: a decoder that did not look at the word flag
            // would show 34 and 12 as words.
            records << 0x1234;
            continue;
        }
        if (token.startsWith(QLatin1String("F"))) {
            data |= kFrameStartBit;
            token = token.mid(token.startsWith(QLatin1String("F+")) ? 2 : 1);
        }
        if (!token.isEmpty()) {
            const int x = token.indexOf(QLatin1Char('x'));
            if (x > 0) {
                repeat = token.mid(x + 1).toInt();
                token = token.left(x);
            }
            quint32 field = 0;
            // SDI is the low byte and SDO the high one: "42/FF" becomes 0xFF42, and the raw field
            // "3A5C" means SDI 5C and SDO 3A.
            if (token.contains(QLatin1Char('/')))
                field = token.section(QLatin1Char('/'), 0, 0).toUInt(nullptr, 16) |
                        (token.section(QLatin1Char('/'), 1).toUInt(nullptr, 16) << 8);
            else
                field = token.toUInt(nullptr, 16);
            data |= kWordValidBit | field;
        }
        for (int i = 0; i < repeat; ++i)
            records << data;
    }
    return records;
}

// A row as "tick|state|data|ascii".
QString RowText(const PAReportRecord &row)
{
    // The first byte of the data field is the kind byte, not a word, so mid(1) leaves it out of
    // the text.
    const QByteArray data = row.values[DataField].toByteArray();
    return QStringLiteral("%1|%2|%3|%4")
        .arg(row.time / kPsPerTick)
        .arg(row.values[StateField].toInt())
        .arg(QString::fromLatin1(data.mid(1).toHex(' ').toUpper()))
        .arg(row.values[AsciiField].toString());
}

cSPIParam *Param(ProtocolBusFixture &f)
{
    // The cast is unchecked and holds only because every fixture here is built with kReportedId,
    // which selects the SPI module.
    return static_cast<cSPIParam *>(f.module.Param());
}

cSPIFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cSPIFilter *>(f.module.Filter());
}
} // namespace

// Each test builds a ProtocolBusFixture, sets parameter or filter fields in place and sends
// records through the module's functions. Records() turns short bus notation into the 32-bit
// records of the device, and RowText() turns the stored rows back into text, so decoding tests
// compare text with text. The parameter, filter and descriptor tests work on raw blocks instead,
// as their byte offsets are part of what has to stay the same.
class TestSPIModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesFrames_data();
    void decodesFrames();
    void wordWrapRows();
    void decodersKeepTheirOwnWords();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsAndDescriptor();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void storedFilterIsClamped();
    void storedRowsOutsideTheDecodersValues();
    void patternParser_data();
    void patternParser();
    void hostileRecordsKeepRows();
};

void TestSPIModule::decodesFrames_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // Ticks count records from 1. The frame start is record 1 and the first word record 2, so both
    // rows carry tick 2, the time of the word and not of the frame start. In the next row they
    // share one record and the tick is 1.
    QTest::newRow("two words, two rows") << 8 << "F 41/00 42/FF F"
                                         << QStringList{"2|0|41 42|AB", "2|1|00 FF|.."};
    QTest::newRow("frame start on the word") << 8 << "F+41/00 42/FF"
                                             << QStringList{"1|0|41 42|AB", "1|1|00 FF|.."};
    // Each side keeps only its low four bits: SDI 5C becomes 0C and SDO 3A becomes 0A. Neither is
    // printable, so both show as a dot.
    QTest::newRow("4 bits of 3A5C") << 4 << "F 3A5C" << QStringList{"2|0|0C|.", "2|1|0A|."};
    // Words ahead of the first frame start belong to no frame and give no row, but their records
    // still take up time: the word 41/42 is record 4.
    QTest::newRow("words before the first frame start") << 8 << "30/30 31/31 F 41/42"
                                                        << QStringList{"4|0|41|A", "4|1|42|B"};
    QTest::newRow("records without flags") << 8 << "F - 41/42 -" << QStringList{"3|0|41|A", "3|1|42|B"};
    // The second F closes the first frame. Nothing closes the second one, so its rows come out
    // only because the input ends.
    QTest::newRow("two frames") << 8 << "F 41/00 F 43/10"
                                << QStringList{"2|0|41|A", "2|1|00|.", "4|0|43|C", "4|1|10|."};
}

void TestSPIModule::decodesFrames()
{
    QFETCH(int, bits);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    // The word length must be set before Run, as the decoder masks the words while it builds the
    // rows.
    Param(f)->SetField(kDataBitsOffset, bits);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    QCOMPARE(RowTexts(f.store, RowText), rows);
    // Chunks cut anywhere read the same.
    for (int chunk : {1, 5, 8}) {
        // The rows are compared with the full list after every pass, so rows of an earlier run
        // must not be left in the store, nor may a cut lose or double a word.
        f.RunInChunks(ProtocolBusFixture::Words(Records(bus)), chunk);
        QCOMPARE(RowTexts(f.store, RowText), rows);
    }
}

void TestSPIModule::wordWrapRows()
{
    const struct
    {
        int wrap;
        int words;
        QVector<int> sizes;
    } cases[] = {
        {0, 20, {8, 8, 8, 8, 4, 4}},
        {1, 1500, {1024, 1024, 476, 476}},
    };
    for (const auto &c : cases) {
        ProtocolBusFixture f(kReportedId);
        Param(f)->SetField(kWordWrapOffset, c.wrap);
        // The frame start is tick 1 and the first word tick 2, so with wrap 0 the ninth word is on
        // tick 10. The second pair has to carry that time, not the time of the frame.
        f.Run(ProtocolBusFixture::Words(Records(QStringLiteral("F 41/42x%1").arg(c.words))));
        QVector<int> sizes;
        for (const PAReportRecord &row : f.store.records)
            sizes << row.values[DataField].toByteArray().size() - 1;
        QCOMPARE(sizes, c.sizes);
        // The second pair starts at its own first word.
        QCOMPARE(f.store.records[2].time, qint64(2 + c.sizes[0]) * kPsPerTick);
    }
}

void TestSPIModule::decodersKeepTheirOwnWords()
{
    // Two pages decoding at once: each decoder keeps its own words.
    ProtocolBusFixture a(kReportedId);
    ProtocolBusFixture b(kReportedId);
    const QByteArray first = ProtocolBusFixture::Words(Records("F 41/00 42/00"));
    const QByteArray second = ProtocolBusFixture::Words(Records("F 61/00 62/00 63/00"));
    // Both decoders hold an open frame before either one is finished; words kept in a shared place
    // would mix 41 42 with 61 62 63 here.
    ProtocolModule_Decode(&a.module, reinterpret_cast<const quint8 *>(first.constData()), first.size(), 3);
    ProtocolModule_Decode(&b.module, reinterpret_cast<const quint8 *>(second.constData()), second.size(), 3);
    // Null data with size 0 marks the end of the input. Neither stream has a closing F, so this is
    // what ends the open frames.
    ProtocolModule_Decode(&a.module, nullptr, 0, 0);
    ProtocolModule_Decode(&b.module, nullptr, 0, 0);
    QCOMPARE(RowTexts(a.store, RowText), (QStringList{"2|0|41 42|AB", "2|1|00 00|.."}));
    QCOMPARE(RowTexts(b.store, RowText), (QStringList{"2|0|61 62 63|abc", "2|1|00 00 00|..."}));
}

void TestSPIModule::statistics()
{
    ProtocolBusFixture f(kReportedId);
    // The word 30/00 precedes the frame start and is not counted. That leaves three words a side:
    // SDI has 41 twice and 42 once, SDO has 10 twice and 20 once, so each side has two distinct
    // values.
    f.Run(ProtocolBusFixture::Words(Records("30/00 F 41/10 41/10 42/20")));
    const StatRowList stats = f.Stats();
    QCOMPARE(int(stats.size()), 2);
    const PTC_STAT &sdi = stats[0];
    QCOMPARE(sdi.Name(), QStringLiteral("SDI"));
    QCOMPARE(sdi.id, qint16(2));
    QCOMPARE(sdi.transactions, 2); // distinct values
    QCOMPARE(sdi.bytes, 3);        // words
    // The children are the "Data" heading and one row per distinct value, so 1 + 2.
    QCOMPARE(int(sdi.children.size()), 3);
    QCOMPARE(sdi.children[0].Name(), QStringLiteral("Data"));
    QCOMPARE(sdi.children[1].Name(), QStringLiteral("Data: 41"));
    QCOMPARE(sdi.children[1].transactions, 2);
    QCOMPARE(sdi.children[2].Name(), QStringLiteral("Data: 42"));
    QCOMPARE(sdi.children[2].transactions, 1);
    const PTC_STAT &sdo = stats[1];
    QCOMPARE(sdo.Name(), QStringLiteral("SDO"));
    QCOMPARE(sdo.transactions, 2);
    QCOMPARE(sdo.bytes, 3);
    QCOMPARE(sdo.children[1].Name(), QStringLiteral("Data: 10"));
}

void TestSPIModule::configurationBlock_data()
{
    QTest::addColumn<QVector<int>>("fields"); // offset, value pairs
    QTest::addColumn<QVector<int>>("bytes");  // offset, value pairs of the block

    // This row lists every non-zero byte of the block, because configurationBlock() requires all
    // bytes it does not name to be 0. Bytes 8 to 11 are the channel numbers, 139 is the idle value
    // 50 (0x32) and 142 the word length.
    QTest::newRow("defaults") << QVector<int>{}
                              << QVector<int>{8, 0, 9, 1, 10, 2, 11, 3, 137, 0x20, 139, 0x32, 140, 0, 141, 0,
                                              142, 8, 191, 0x08};
    // Byte 137 carries flags. The top two bits come from chip select and clock latch, both 1 here,
    // and 0x20 is set only while the idle value is not zero, so it is missing from 0xC0.
    QTest::newRow("active high, falling, no idle")
        << QVector<int>{kChipSelectOffset, 1, kClockLatchOffset, 1, kIdleOffset, 0}
        << QVector<int>{137, 0xC0, 139, 0, 142, 8};
    // The idle value is stored low byte first in 139 to 141 and cut to 18 bits: 0x54321 gives 21,
    // 43 and then 05 & 3 = 01. Fields A and B share byte 138, A in the high nibble, so 5 and 3
    // make 0x53.
    QTest::newRow("idle beyond 18 bits, fields A and B")
        << QVector<int>{kIdleOffset, 0x54321, kFieldAOffset, 5, kFieldBOffset, 3, kDataBitsOffset, 4}
        << QVector<int>{137, 0x20, 138, 0x53, 139, 0x21, 140, 0x43, 141, 0x01, 142, 4};
}

void TestSPIModule::configurationBlock()
{
    QFETCH(QVector<int>, fields);
    QFETCH(QVector<int>, bytes);
    ProtocolBusFixture f(kReportedId);
    // The fields are pairs of offset and value. With none given the block comes from the defaults
    // of a new fixture.
    for (int i = 0; i + 1 < fields.size(); i += 2)
        Param(f)->SetField(fields[i], fields[i + 1]);
    QByteArray block;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block), kConfigSize);
    QCOMPARE(block.size(), kConfigSize);
    QByteArray expected(kConfigSize, '\0');
    // The default row is compared as a whole, which also shows that the value passed to the build
    // call leaves no trace in the block. The other rows check only the bytes they name, so a stray
    // change elsewhere would show up in the default row alone.
    if (fields.isEmpty()) {
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            expected[bytes[i]] = char(bytes[i + 1]);
        QCOMPARE(block, expected);
    } else {
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            QCOMPARE(quint8(block[bytes[i]]), quint8(bytes[i + 1]));
    }
}

void TestSPIModule::defaultsAndDescriptor()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(int(b[48] & 0x0F), 1);
    const struct
    {
        int offset;
        qint32 value;
    } part[] = {{400, 3}, {404, 0}, {408, 1}, {412, 2}, {416, 3}, {432, 0}, {436, 0}, {440, 0},
                {444, 8}, {448, 0}, {452, 0}, {456, 50}, {460, 2}, {464, 0}};
    // Offsets 404 to 416 are the channels 0 to 3, the same numbers that the configuration block
    // carries in bytes 8 to 11. A changed default here therefore changes the configuration test
    // too.
    for (const auto &p : part)
        QCOMPARE(Block::Read<qint32>(b, p.offset), p.value);

    const struct
    {
        int cs, latch, order, bits;
        quint16 flags;
        quint32 word5;
    } cases[] = {{0, 0, 0, 8, 0x943, 0x20064}, {1, 1, 1, 4, 0x90D, 0x20060}};
    // Both cases use the same fixture, so each one has to set all four fields; a field left out
    // would keep its value from the case before.
    for (const auto &c : cases) {
        Param(f)->SetField(kChipSelectOffset, c.cs);
        Param(f)->SetField(kClockLatchOffset, c.latch);
        Param(f)->SetField(kBitOrderOffset, c.order);
        Param(f)->SetField(kDataBitsOffset, c.bits);
        // The last value read is the 16-bit one at 272, so 274 bytes are just enough. The name
        // buffer likewise holds the three letters and the closing zero, without which the
        // comparison below would run on.
        quint8 d[274];
        char name[4] = {};
        QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, d, sizeof(d), name, 0), 1);
        QCOMPARE(QByteArray(name), QByteArray("SPI"));
        QCOMPARE(Block::Read<quint32>(d, 1), 0x5300u);
        QCOMPARE(Block::Read<quint32>(d, 5), c.word5);
        QCOMPARE(Block::Read<quint32>(d, 9), 0x8008u);
        QCOMPARE(Block::Read<quint16>(d, 14), c.flags);
        QCOMPARE(Block::Read<quint16>(d, 16), quint16(1)); // CS
        QCOMPARE(Block::Read<quint16>(d, 18), quint16(2)); // SDI
        QCOMPARE(Block::Read<quint16>(d, 20), quint16(3)); // SDO
        QCOMPARE(Block::Read<quint16>(d, 22), quint16(0)); // CLK
        QCOMPARE(Block::Read<quint16>(d, 272), quint16(4));
    }
}

// A field outside its range loads as its default, not as the nearest limit: 3 data bits become 8,
// not 4, and SDO channel 200 becomes 3. The rows marked as kept show that a valid value, 0
// included, is left alone.
void TestSPIModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");

    QTest::newRow("bits 3") << kDataBitsOffset << 3 << 8;
    QTest::newRow("bits 9") << kDataBitsOffset << 9 << 8;
    QTest::newRow("bits 5 kept") << kDataBitsOffset << 5 << 5;
    QTest::newRow("latch 2") << kClockLatchOffset << 2 << 0;
    QTest::newRow("order -1") << kBitOrderOffset << -1 << 0;
    QTest::newRow("chip select 7") << kChipSelectOffset << 7 << 0;
    QTest::newRow("frequency 3") << kFrequencyOffset << 3 << 2;
    QTest::newRow("frequency 0 kept") << kFrequencyOffset << 0 << 0;
    QTest::newRow("wrap 5") << kWordWrapOffset << 5 << 0;
    QTest::newRow("SDO 200") << kSdoChannelOffset << 200 << 3;
    QTest::newRow("CLK -1") << kClkChannelOffset << -1 << 0;
}

void TestSPIModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kParamSize, '\0');
    // The block starts as a valid copy of the current parameters, so its header is right and the
    // single field written next is the only thing wrong with it.
    Param(f)->GetBlock(block.data(), block.size());
    Block::Write<qint32>(block.data(), offset, stored);
    // A second, valid field shows that the rest of the block is still loaded and not replaced by
    // defaults as a whole. The idle field serves for all present rows; field A would take over in
    // a row that tests the idle field itself.
    const int other = offset == kIdleOffset ? kFieldAOffset : kIdleOffset;
    Block::Write<qint32>(block.data(), other, 7);
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, block.constData(), block.size()));
    QCOMPARE(Param(f)->Field(offset), loaded);
    QCOMPARE(Param(f)->Field(other), 7);
}

void TestSPIModule::filter_data()
{
    QTest::addColumn<QString>("sdi");
    QTest::addColumn<QString>("sdo");
    QTest::addColumn<bool>("notSdi");
    QTest::addColumn<int>("hidden");
    // One letter per row, y for shown and n for hidden. A pattern acts only on the rows of its own
    // side.
    QTest::addColumn<QString>("shown"); // per row: SDI, SDO of frame 1, then frame 2

    // Frame 1: SDI 41 42 / SDO 00 FF; frame 2: SDI 43 / SDO 80.
    QTest::newRow("SDI 41 hides the SDI row holding it") << "41" << "" << false << 0 << "nyyy";
    // Not turns the match round for SDI: frame 1 holds 41 and stays, frame 2 does not and goes.
    // The SDO rows hold no 41 either but stay, as Not belongs to one side.
    QTest::newRow("Not SDI hides the SDI rows without it") << "41" << "" << true << 0 << "yyny";
    QTest::newRow("pattern of 80 matches the byte 80") << "" << "80" << false << 0 << "yyyn";
    // No word of the traffic is 01. The kind byte ahead of the words can be 01, as in the rows
    // built by hand further down, and must not be taken for a match.
    QTest::newRow("pattern 1 matches no byte") << "01" << "" << false << 0 << "yyyy";
    // Cut to eight bits, 141 would become 41 and hide the first row.
    QTest::newRow("value over 8 bits matches none") << "141" << "" << false << 0 << "yyyy";
    // The stored value is the side plus one, so 2 hides SDO, 1 hides SDI and 0 hides neither.
    QTest::newRow("hidden side SDO") << "" << "" << false << 2 << "ynyn";
    QTest::newRow("hidden side SDI") << "" << "" << false << 1 << "nyny";
}

void TestSPIModule::filter()
{
    QFETCH(QString, sdi);
    QFETCH(QString, sdo);
    QFETCH(bool, notSdi);
    QFETCH(int, hidden);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records("F 41/00 42/FF F 43/80")));
    QCOMPARE(int(f.store.records.size()), 4);
    cSPIFilter *filter = Filter(f);
    // The pointer leads into the filter's own block, so the writes below change the filter
    // directly, next to what SetPattern stores.
    quint8 *b = filter->Block();
    const QString texts[2] = {sdi, sdo};
    for (int side = Sdi; side <= Sdo; ++side) {
        const std::vector<quint32> values = cSPIFilter::ParsePattern(texts[side]);
        // A side is switched on only when its text gave at least one value, as the rows with an
        // empty text expect no effect from that side.
        filter->SetPattern(side, values);
        b[kOnOffset[side]] = values.empty() ? 0 : 1;
    }
    b[kNotOffset[Sdi]] = notSdi ? 1 : 0;
    Block::Write<qint32>(b, kHiddenSideOffset, hidden);
    b[kEnabledOffset] = 1;
    QCOMPARE(f.Shown(), shown);
}

void TestSPIModule::storedFilterIsClamped()
{
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    // A count beyond the room for the pattern is cut to the maximum and a negative one becomes 0,
    // so later loops over the values stay inside the block. The hidden side is treated
    // differently: 9 turns into 0, which hides nothing, and not into the nearest side.
    Block::Write<qint32>(block.data(), kCountOffset[Sdi], 5000);
    Block::Write<qint32>(block.data(), kCountOffset[Sdo], -2);
    Block::Write<qint32>(block.data(), kHiddenSideOffset, 9);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    const quint8 *b = Filter(f)->Block();
    QCOMPARE(Block::Read<qint32>(b, kCountOffset[Sdi]), kMaxPattern);
    QCOMPARE(Block::Read<qint32>(b, kCountOffset[Sdo]), 0);
    QCOMPARE(Block::Read<qint32>(b, kHiddenSideOffset), 0);
}

void TestSPIModule::storedRowsOutsideTheDecodersValues()
{
    // Rows of a page file that the decoder never writes: a state beyond the
    // two sides, a data block without bytes or without its kind byte.
    ProtocolBusFixture f(kReportedId);
    cSPIFilter *filter = Filter(f);
    quint8 *b = filter->Block();
    filter->SetPattern(Sdi, {0x41});
    b[kOnOffset[Sdi]] = 1;
    b[kEnabledOffset] = 1;
    // The filter is prepared after all changes to its block, and before the first row is tested.
    ProtocolModule_PrepareFilter(&f.module);
    // A state other than 0 or 1 belongs to neither side, so the pattern does not apply and the row
    // is shown although it holds 41. Rows without any word have nothing to match and are shown
    // too. The last row is the counter-check: the same bytes with state 0 are hidden, so the
    // filter was really working.
    const struct
    {
        QVariant state;
        QVariant data;
        bool shown;
    } rows[] = {
        {5, QByteArray("\x01\x41", 2), true},
        {-1, QByteArray("\x01\x41", 2), true},
        {0, QByteArray(), true},
        {0, QByteArray("\x01", 1), true},
        {0, QVariant(), true},
        {0, QByteArray("\x01\x41", 2), false},
    };
    for (const auto &r : rows) {
        PAReportRecord row;
        row.values[StateField] = r.state;
        row.values[DataField] = r.data;
        QCOMPARE(ProtocolModule_RecordPassesFilter(&f.module, row), r.shown);
    }
}

void TestSPIModule::patternParser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("values");

    QTest::newRow("blank") << "41 42" << "41 42";
    QTest::newRow("comma") << "41,42" << "41 42";
    QTest::newRow("h suffixes") << "41h 42h" << "41 42";
    // Digits that stand together are one value, so this is 0x141 and not a split into 14 and 1;
    // filter_data relies on it.
    QTest::newRow("three digits") << "141" << "141";
    // Text without a hex digit gives an empty list and no error, which filter() takes as a side
    // that is switched off.
    QTest::newRow("no digit") << "xyz" << "";
    QTest::newRow("lower case") << "ab" << "AB";
}

void TestSPIModule::patternParser()
{
    QFETCH(QString, text);
    QFETCH(QString, values);
    QCOMPARE(ProtocolBusFixture::HexList(cSPIFilter::ParsePattern(text)), values);
    // A side keeps at most 128 values.
    QString many;
    // Two digits and a blank for each of 200 values, so the parser has to stop at its limit and
    // drop the rest.
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("%1 ").arg(i & 0xFF, 2, 16, QLatin1Char('0'));
    QCOMPARE(int(cSPIFilter::ParsePattern(many).size()), kMaxPattern);
}

void TestSPIModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    QRandomGenerator random(610);
    for (int round = 0; round < 20; ++round) {
        // The rounds switch between short and long rows on one fixture, so anything left over from
        // the round before would show in the next one.
        Param(f)->SetField(kWordWrapOffset, round & 1);
        // The prefix is a complete frame, closed by its second F before the noise begins. Its two
        // rows are therefore known whatever the noise holds, and the first must be the word 41 on
        // tick 2 in every round.
        const QByteArray words =
            ProtocolBusFixture::Words(Records("F 41/42 F")) + ProtocolBusFixture::Noise(random, 20000);
        // The chunk size grows by one each round, which moves the cuts to other places in the
        // data.
        f.RunInChunks(words, 4093 + round);
        QVERIFY(f.store.records.size() >= 2);
        QCOMPARE(RowText(f.store.records[0]), QStringLiteral("2|0|41|A"));
        // The long row is the limit for both settings, so no mix of flags in the noise may let a
        // row grow beyond it.
        for (const PAReportRecord &row : f.store.records)
            QVERIFY(row.values[DataField].toByteArray().size() - 1 <= kLongRow);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestSPIModule)
#include "TestSPIModule.moc"
