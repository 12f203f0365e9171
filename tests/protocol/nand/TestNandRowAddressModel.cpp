// The row-address layout without pixels: field ranges as part lists write
// them, the part's own map, the sources a stored block describes, the grid's
// placing, swapping and returning, and what OK writes back; the detail line
// the decoder makes from a map built here.

#include "TestSuites.h"

#include "protocol/nand/core/NandPartFile.h"
#include "protocol/nand/core/NandRowAddressModel.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/core/cPANAND_FWData.h"

#include <QtTest>

#include <cstring>
#include <vector>

using namespace NANDLayout;
using namespace NandRowAddressing;

namespace {

using Fields = QList<QPair<QByteArray, QByteArray>>; // name, range

// Builds the part record that BuildDefaultMapping takes as input. Fields keep their list index, a
// ninth or later one is dropped, and qstrncpy cuts text that is too long and still ends it with a
// null.
NandPartRecord PartOf(int cycles, const Fields &fields)
{
    NandPartRecord part;
    part.rowAddressCycles = cycles;
    for (int k = 0; k < fields.size() && k < 8; ++k) {
        qstrncpy(part.rowFieldName[k], fields[k].first.constData(), sizeof part.rowFieldName[k]);
        qstrncpy(part.rowFieldRange[k], fields[k].second.constData(), sizeof part.rowFieldRange[k]);
    }
    return part;
}

// Reads the stored map back as 32-bit integers, 4 bytes apart. The index of an entry is the row
// address bit it describes, so entry 6 tells which field bit drives address bit 6.
QVector<qint32> MapOf(const cNANDParam &p)
{
    QVector<qint32> map;
    for (int i = 0; i < kRowBitMapEntries; ++i)
        map << p.Int(kRowBitMapOffset + 4 * i);
    return map;
}

// The map as field:bit per entry ("0:0" is bit 0 of field 0), "-" for -1;
// a field's bit number is count - position - 1.
QString MapText(const QVector<qint32> &map, const std::vector<int> &counts)
{
    QStringList items;
    for (qint32 e : map) {
        if (e < 0) {
            items << QStringLiteral("-");
            continue;
        }
        const int s = SourceOf(e);
        // A source index beyond the counts gets count 0, which makes the bit number negative. A
        // stray entry then shows up as a failed comparison instead of an out-of-range read.
        const int count = s < int(counts.size()) ? counts[size_t(s)] : 0;
        items << QStringLiteral("%1:%2").arg(s).arg(count - PositionOf(e) - 1);
    }
    // Trailing empty entries are cut so that the expected text can stop at the last mapped bit.
    // Gaps in the middle stay, and a map with no entries becomes an empty string.
    while (!items.isEmpty() && items.back() == QLatin1String("-"))
        items.removeLast();
    return items.join(QLatin1Char(' '));
}

// Reads at most 16 bytes, so a name that filled its slot without a terminator could not run on
// into the bytes after it.
QString FieldName(const cNANDParam &p, int k)
{
    const quint8 *b = p.Block() + kRowFieldNameOffset + kRowFieldTextSize * k;
    return QString::fromLatin1(reinterpret_cast<const char *>(b),
                               int(qstrnlen(reinterpret_cast<const char *>(b), 16)));
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, and slots without
// such a partner once. Both names of a pair must therefore change together.
class TestNandRowAddressModel : public QObject
{
    Q_OBJECT

private slots:
    void parseFieldRange_data();
    void parseFieldRange();
    void defaultMapping_data();
    void defaultMapping();
    void sourcesOfSettings_data();
    void sourcesOfSettings();
    void gridOperations_data();
    void gridOperations();
    void deletedSourceRenumbersLaterOnes();
    void storeCutsNamesAtTheirField();
    void detailLineFromTheDefaultMap();
};

// The count includes both ends: [15:6] gives 15 - 6 + 1 = 10. Text that cannot be parsed gives
// count 0, which is how callers recognise a missing field.
void TestNandRowAddressModel::parseFieldRange_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("count");
    QTest::newRow("block") << QByteArray("[15:6]") << 15 << 6 << 10;
    QTest::newRow("blanks") << QByteArray(" [ 7 : 2 ] ") << 7 << 2 << 6;
    QTest::newRow("one bit") << QByteArray("[8:8]") << 8 << 8 << 1;
    // The ends stay in the order they were written, so hi is 6 and lo is 15 here; the count is
    // still 10.
    QTest::newRow("reversed") << QByteArray("[6:15]") << 6 << 15 << 10;
    // Unlike [8:8], which is one bit, [0:0] stands for an absent field. A single-bit field at
    // address bit 0 therefore cannot be written this way.
    QTest::newRow("zero is no field") << QByteArray("[0:0]") << 0 << 0 << 0;
    QTest::newRow("no open bracket") << QByteArray("15:6]") << 0 << 0 << 0;
    QTest::newRow("no colon") << QByteArray("[15-6]") << 0 << 0 << 0;
    QTest::newRow("no close bracket") << QByteArray("[15:6") << 0 << 0 << 0;
    QTest::newRow("letters") << QByteArray("[a:b]") << 0 << 0 << 0;
    QTest::newRow("empty number") << QByteArray("[:3]") << 0 << 0 << 0;
    QTest::newRow("negative") << QByteArray("[-3:0]") << 0 << 0 << 0;
    // The number does not fit a 32-bit int, so the whole range is rejected rather than wrapped.
    QTest::newRow("huge") << QByteArray("[99999999999:0]") << 0 << 0 << 0;
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0;
}

void TestNandRowAddressModel::parseFieldRange()
{
    QFETCH(QByteArray, text);
    QFETCH(int, hi);
    QFETCH(int, lo);
    QFETCH(int, count);
    const FieldRange r = ParseFieldRange(text);
    QCOMPARE(r.count, count);
    // With count 0 the range has no meaning, so hi and lo are left unchecked; the zeros in those
    // rows are fillers.
    if (r.count > 0) {
        QCOMPARE(r.hi, hi);
        QCOMPARE(r.lo, lo);
    }
}

void TestNandRowAddressModel::defaultMapping_data()
{
    QTest::addColumn<int>("partCycles");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QString>("map");
    QTest::newRow("page and block") << 2 << Fields{{"Page", "[5:0]"}, {"Block", "[15:6]"}} << 2
                                    << "0:0 0:1 0:2 0:3 0:4 0:5 1:0 1:1 1:2 1:3 1:4 1:5 1:6 1:7 1:8 1:9";
    // Bit 7 lies between Word Line, which ends at 6, and Plane, which is bit 8 alone. Its entry
    // stays -1 and the later fields do not move down to close the gap.
    QTest::newRow("bit 7 of no field")
        << 3 << Fields{{"Word Line", "[6:0]"}, {"Plane", "[8:8]"}, {"Block", "[20:9]"}} << 3
        << "0:0 0:1 0:2 0:3 0:4 0:5 0:6 - 1:0 2:0 2:1 2:2 2:3 2:4 2:5 2:6 2:7 2:8 2:9 2:10 2:11";
    QTest::newRow("first field from bit 2")
        << 3 << Fields{{"Page", "[7:2]"}} << 3 << "- - 0:0 0:1 0:2 0:3 0:4 0:5";
    // A skipped field still uses up its index: Block stays field 2 and does not become field 1.
    // Entries in the map refer to fields by their index in the part's list.
    QTest::newRow("zero range is skipped")
        << 3 << Fields{{"Page", "[1:0]"}, {"Nothing", "[0:0]"}, {"Block", "[3:2]"}} << 3 << "0:0 0:1 2:0 2:1";
    QTest::newRow("unnamed field is skipped")
        << 3 << Fields{{"Page", "[1:0]"}, {"", "[3:2]"}} << 3 << "0:0 0:1";
    QTest::newRow("no fields: three cycles") << 0 << Fields{} << 3 << "";
    // The range [0:0] gives no bits, so this row checks the clamped cycle count together with an
    // empty map.
    QTest::newRow("99 cycles clamped to 4") << 99 << Fields{{"Page", "[0:0]"}} << 4 << "";
    QTest::newRow("negative cycles clamped to 1") << -5 << Fields{} << 1 << "";
    // Block has 40 - 16 + 1 = 25 bits, but address bits 16 to 31 leave room for its lowest 16.
    // Bits 16 to 24 of the field are dropped, while positions still count from the full 25.
    QTest::newRow("past 32 bits not written")
        << 4 << Fields{{"Page", "[15:0]"}, {"Block", "[40:16]"}} << 4
        << "0:0 0:1 0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 0:10 0:11 0:12 0:13 0:14 0:15 "
           "1:0 1:1 1:2 1:3 1:4 1:5 1:6 1:7 1:8 1:9 1:10 1:11 1:12 1:13 1:14 1:15";
}

void TestNandRowAddressModel::defaultMapping()
{
    QFETCH(int, partCycles);
    QFETCH(Fields, fields);
    QFETCH(int, cycles);
    QFETCH(QString, map);
    cNANDParam p;
    // A map stored before is replaced whole.
    for (int i = 0; i < kRowBitMapEntries; ++i)
        p.SetInt(kRowBitMapOffset + 4 * i, i);
    // Every entry was set to a value of 0 or more beforehand, so one that the build failed to
    // clear would appear in the text instead of a dash.
    BuildDefaultMapping(p, PartOf(partCycles, fields));
    QCOMPARE(p.Int(kRowCyclesOffset), cycles);
    // The counts come from the same range text through ParseFieldRange. Missing fields are filled
    // in as empty ranges, which keeps the list at eight and in step with the field indexes.
    std::vector<int> counts;
    for (int k = 0; k < 8; ++k)
        counts.push_back(ParseFieldRange(k < fields.size() ? fields[k].second : QByteArray()).count);
    QCOMPARE(MapText(MapOf(p), counts), map);
    // Names are checked for skipped fields too: a field with no bits still has its name stored at
    // its own index.
    for (int k = 0; k < fields.size(); ++k)
        QCOMPARE(FieldName(p, k), QString::fromLatin1(fields[k].first));
}

// Each expected string is name, prefix and bit count. With no stored counts the numbers come from
// the ranges, so [5:0] gives 6 and [15:6] gives 10.
void TestNandRowAddressModel::sourcesOfSettings_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QVector<int>>("storedBits");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("ranges") << Fields{{"Page", "[5:0]"}, {"Block", "[15:6]"}} << QVector<int>{}
                            << QStringList{"Page P 6", "Block B 10"};
    QTest::newRow("stored counts win") << Fields{{"Page", "[5:0]"}, {"Block", "[15:6]"}} << QVector<int>{3, 4}
                                       << QStringList{"Page P 3", "Block B 4"};
    QTest::newRow("no fields: page, block, LUN")
        << Fields{} << QVector<int>{} << QStringList{"Page P 8", "Block B 12", "LUN L 1"};
    // The defaults are appended when the first field has no bits, even though a later field is
    // usable. Block is then listed twice, once with 10 bits from its range and once with the
    // default 12.
    QTest::newRow("first field without bits: defaults after the others")
        << Fields{{"Page", "[0:0]"}, {"Block", "[15:6]"}} << QVector<int>{}
        << QStringList{"Block B 10", "Page P 8", "Block B 12", "LUN L 1"};
    QTest::newRow("more than 16 bits is no source")
        << Fields{{"Page", "[5:0]"}, {"Block", "[40:6]"}} << QVector<int>{} << QStringList{"Page P 6"};
    // A stored count that is out of reach drops the field; it does not fall back to the 10 bits
    // its range would give.
    QTest::newRow("stored count out of reach is no source")
        << Fields{{"Page", "[5:0]"}, {"Block", "[15:6]"}} << QVector<int>{2, 999} << QStringList{"Page P 2"};
}

void TestNandRowAddressModel::sourcesOfSettings()
{
    QFETCH(Fields, fields);
    QFETCH(QVector<int>, storedBits);
    QFETCH(QStringList, sources);
    cNANDParam p;
    BuildDefaultMapping(p, PartOf(2, fields));
    // The counts are written after the default mapping is built, so they are what SourcesOf finds
    // in the block.
    for (int i = 0; i < storedBits.size(); ++i)
        p.SetInt(kRowFieldBitsOffset + 4 * i, storedBits[i]);
    QStringList listed;
    for (const Source &s : SourcesOf(p))
        listed << QStringLiteral("%1 %2 %3").arg(s.name, s.prefix).arg(s.bitCount);
    QCOMPARE(listed, sources);
}

// Steps on a grid of 2 x 4 with Page (8 bits) and Block (2 bits):
// "p c e" place entry e in cell c, "r c" return, "m t o" move, "s e c"
// drop source bit e on cell c (-1 outside), "d o c" drop a placed bit,
// "k c" select cell c. Each step's result (1 changed, 0 refused) is
// listed, then the cells.
void TestNandRowAddressModel::gridOperations_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("cells");
    // The steps carry the encoded entry as a decimal number. The expected cells show
    // source:position, not the field:bit form of MapText, so 0:3 is position 3 of Page.
    const auto e = [](int s, int p) { return QString::number(Entry(s, p)); };
    QTest::newRow("place") << QStringList{"p 3 " + e(0, 3)} << "1"
                           << "- - - 0:3 - - - -";
    QTest::newRow("place moves a placed bit") << QStringList{"p 3 " + e(0, 3), "p 5 " + e(0, 3)} << "11"
                                              << "- - - - - 0:3 - -";
    // The second drop puts 0:1 on cell 2, which holds 1:0. The held bit goes back to its source
    // and is not pushed to another cell.
    QTest::newRow("source bit on a held cell sends it home")
        << QStringList{"s " + e(1, 0) + " 2", "s " + e(0, 1) + " 2"} << "11"
        << "- - 0:1 - - - - -";
    // A bit already on the grid is refused when dragged from its source again, whereas placing it
    // directly by entry moves it to the new cell.
    QTest::newRow("placed source bit cannot come out again")
        << QStringList{"s " + e(1, 0) + " 2", "s " + e(1, 0) + " 4"} << "10"
        << "- - 1:0 - - - - -";
    QTest::newRow("swap") << QStringList{"p 0 " + e(0, 0), "p 1 " + e(1, 1), "d 0 1"} << "111"
                          << "1:1 0:0 - - - - - -";
    QTest::newRow("move to an empty cell") << QStringList{"p 0 " + e(0, 0), "d 0 6"} << "11"
                                           << "- - - - - - 0:0 -";
    QTest::newRow("dropped outside goes home") << QStringList{"p 0 " + e(0, 0), "d 0 -1"} << "11"
                                               << "- - - - - - - -";
    QTest::newRow("outside into the selected cell") << QStringList{"k 5", "s " + e(0, 2) + " -1"} << "11"
                                                    << "- - - - - 0:2 - -";
    QTest::newRow("outside without a selection") << QStringList{"s " + e(0, 2) + " -1"} << "0"
                                                 << "- - - - - - - -";
    // After cell 0 is filled the selection moves on to cell 1, so the second bit dropped outside
    // lands there without another select step.
    QTest::newRow("selection follows the first empty cell")
        << QStringList{"k 0", "s " + e(0, 0) + " -1", "s " + e(0, 1) + " -1"} << "111"
        << "0:0 0:1 - - - - - -";
    // The eight Page bits fill the 2 x 4 grid exactly. The select step and eight drops give nine
    // ones, and the Block bit that follows finds no empty cell and gives the final zero.
    QStringList fill{"k 0"};
    for (int i = 0; i < 8; ++i)
        fill << "s " + e(0, i) + " -1";
    QTest::newRow("full grid refuses a bit dropped outside")
        << (fill << "s " + e(1, 0) + " -1") << "1111111110"
        << "0:0 0:1 0:2 0:3 0:4 0:5 0:6 0:7";
    // Valid cells are 0 to 7, Page positions 0 to 7 and Block positions 0 and 1. The last two
    // steps start from cell 0, which is empty, so there is nothing to move.
    QTest::newRow("bits and cells that do not exist")
        << QStringList{"p 8 " + e(0, 0),      "p -1 " + e(0, 0), "p 0 " + e(0, 8), "p 0 " + e(2, 0), "p 0 -1",
                       "s " + e(1, 2) + " 0", "d 9 0",           "d 0 1",          "m 0 99"}
        << "000000000"
        << "- - - - - - - -";
}

void TestNandRowAddressModel::gridOperations()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, results);
    QFETCH(QString, cells);
    NandRowAddressModel m;
    // The returned indexes are checked because the entries in the steps are encoded with source 0
    // for Page and 1 for Block.
    QCOMPARE(m.AddSource(QStringLiteral("Page"), QStringLiteral("P"), 8), 0);
    QCOMPARE(m.AddSource(QStringLiteral("Block"), QStringLiteral("B"), 2), 1);
    m.SetGrid(2, 4);
    QString got;
    for (const QString &step : steps) {
        const QStringList w = step.split(QLatin1Char(' '));
        // A step with fewer words gives an empty string here, which converts to 0; select steps
        // simply ignore the second number.
        const int a = w.value(1).toInt();
        const int b = w.value(2).toInt();
        // Calls whose result is not taken leave this true, so a select step counts as a 1 in the
        // expected results.
        bool ok = true;
        if (w[0] == QLatin1String("p"))
            ok = m.PlaceBit(a, b);
        else if (w[0] == QLatin1String("r"))
            m.ReturnBit(a);
        else if (w[0] == QLatin1String("m"))
            ok = m.MoveBit(a, b);
        else if (w[0] == QLatin1String("s"))
            ok = m.DropSourceBit(a, b);
        else if (w[0] == QLatin1String("d"))
            ok = m.DropPlacedBit(a, b);
        else if (w[0] == QLatin1String("k"))
            m.SelectCell(a);
        got += ok ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(got, results);
    std::vector<qint32> map;
    QVERIFY(m.GetMapping(map, m.CellCount()));
    QStringList shown;
    for (qint32 entry : map)
        shown << (entry < 0 ? QStringLiteral("-")
                            : QStringLiteral("%1:%2").arg(SourceOf(entry)).arg(PositionOf(entry)));
    QCOMPARE(shown.join(QLatin1Char(' ')), cells);
    // Each bit in at most one cell.
    for (qint32 entry : map) {
        // Empty cells share the value -1 and may repeat, so they are left out of the uniqueness
        // check.
        if (entry >= 0)
            QCOMPARE(std::count(map.begin(), map.end(), entry), 1L);
    }
    std::vector<qint32> none;
    QVERIFY(!m.GetMapping(none, 0));
    // Resetting also brings the selection back to cell 0, wherever the steps had left it.
    m.ResetMapping();
    QCOMPARE(m.FirstEmptyCell(), 0);
    QCOMPARE(m.SelectedCell(), 0);
}

void TestNandRowAddressModel::deletedSourceRenumbersLaterOnes()
{
    NandRowAddressModel m;
    m.AddSource(QStringLiteral("Page"), QStringLiteral("P"), 8);
    m.AddSource(QStringLiteral("Block"), QStringLiteral("B"), 12);
    m.AddSource(QStringLiteral("LUN"), QStringLiteral("L"), 1);
    m.SetGrid(3, 8);
    QVERIFY(m.PlaceBit(0, Entry(2, 0)));
    // Entries hold a source index, and deleting Page shifts Block to 0 and LUN to 1. The placed
    // LUN bit, encoded with index 2, would then point at nothing, so the grid is emptied even
    // though LUN itself remains.
    m.DeleteSource(0);
    std::vector<qint32> map;
    QVERIFY(m.GetMapping(map, 24));
    QVERIFY(std::all_of(map.begin(), map.end(), [](qint32 e) { return e == -1; }));
    QCOMPARE(m.SourceName(0), QStringLiteral("Block"));
    QCOMPARE(m.SourceName(1), QStringLiteral("LUN"));
    // Block now answers to index 0, and position 11 is the last of its 12 bits. Index 2, which was
    // LUN before the deletion, must be refused.
    QVERIFY(m.PlaceBit(0, Entry(0, 11)));
    QVERIFY(m.PlaceBit(1, Entry(1, 0)));
    QVERIFY(!m.PlaceBit(2, Entry(2, 0)));
    QVERIFY(m.GetMapping(map, 24));
    QCOMPARE(map[0], Entry(0, 11));
    QCOMPARE(map[1], Entry(1, 0));
    // An index past the end changes nothing, while -1 removes all the sources.
    m.DeleteSource(5);
    QCOMPARE(m.SourceCount(), 2);
    m.DeleteSource(-1);
    QCOMPARE(m.SourceCount(), 0);
    // Indexes start again from 0 after the list is emptied. Eight sources are the limit, and a
    // ninth returns -1 without changing the count.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(m.AddSource(QStringLiteral("S%1").arg(i), QStringLiteral("S"), 1), i);
    QCOMPARE(m.AddSource(QStringLiteral("Ninth"), QStringLiteral("N"), 1), -1);
    QCOMPARE(m.SourceCount(), 8);
}

void TestNandRowAddressModel::storeCutsNamesAtTheirField()
{
    cNANDParam p;
    BuildDefaultMapping(p, PartOf(2, {{"Page", "[5:0]"}, {"Block", "[15:6]"}, {"LUN", "[16:16]"}}));
    // The snapshot is taken after the default map is built, so the later comparisons show what
    // StoreMapping itself changed.
    const std::vector<quint8> before(p.Block(), p.Block() + kParamSize);
    std::vector<Source> sources{{QStringLiteral("AVeryLongFieldNameIndeed"), QStringLiteral("A"), 6, -1},
                                {QStringLiteral("Block"), QStringLiteral("B"), 10, -1}};
    // Two cycles of eight bits make 16 entries. Entry(1, 9) is position 9 of the 10-bit Block, its
    // bit 0, placed on address bit 0.
    std::vector<qint32> map(16, -1);
    map[0] = Entry(1, 9);
    StoreMapping(p, map, sources);
    // The 24-character name is cut to 15 characters, which leaves byte 15 of its slot for the
    // terminator.
    QCOMPARE(FieldName(p, 0), QStringLiteral("AVeryLongFieldN"));
    QCOMPARE(p.Byte(kRowFieldNameOffset + 15), quint8(0));
    QCOMPARE(FieldName(p, 1), QStringLiteral("Block"));
    QCOMPARE(FieldName(p, 2), QStringLiteral("LUN")); // past the sources: kept
    QCOMPARE(p.Int(kRowFieldBitsOffset), 6);
    QCOMPARE(p.Int(kRowFieldBitsOffset + 4), 10);
    // The LUN keeps its name but has no stored bit count, since the two sources passed in cover
    // fields 0 and 1.
    QCOMPARE(p.Int(kRowFieldBitsOffset + 8), 0);
    QCOMPARE(p.Int(kRowBitMapOffset), Entry(1, 9));
    QCOMPARE(p.Int(kRowBitMapOffset + 4), -1);
    // Only the first cycles x 8 entries come from the grid, the ranges stay.
    QVERIFY(std::memcmp(p.Block() + kRowBitMapOffset + 64, before.data() + kRowBitMapOffset + 64, 64) == 0);
    QVERIFY(std::memcmp(p.Block() + kRowFieldRangeOffset, before.data() + kRowFieldRangeOffset, 128) == 0);
}

void TestNandRowAddressModel::detailLineFromTheDefaultMap()
{
    cNANDParam p;
    BuildDefaultMapping(p, PartOf(2, {{"Page", "[5:0]"}, {"Block", "[15:6]"}}));
    p.SetByte(kRowAddrDetailsOffset, 1);
    PAReportRecord row;
    row.values[cPANAND_FWData::RowValue] = QByteArray::fromHex("0212C5");
    const QString detail = cPANAND_FWData::PacketDetail(cPANAND_FWData::SettingsOf(p), row, -1);
    // The row address is 12C5h with the high byte first. Its low six bits are 05h, and 12C5h
    // shifted right by 6 is 4Bh, shown with three digits because Block has 10 bits.
    QCOMPARE(detail, QStringLiteral("00 12 C5\nRow Address\n[5:0]Page = 05h\n[15:6]Block = 04Bh\n\n"));
}

// The class with Q_OBJECT lives in this source file, so the moc output has to be included after it
// for the meta-object code to be built.
LUMIDEX_TEST_GUILESS_MAIN(TestNandRowAddressModel)
#include "TestNandRowAddressModel.moc"
