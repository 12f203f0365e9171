// The NAND display filter: rows built as the decoder builds them, judged
// against filter blocks as the panel writes them; the code texts the
// command column is read with; the block's load.

#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/nand/core/NANDTexts.h"
#include "protocol/nand/core/cNANDFilter.h"

#include <QtTest>
#include <cstring>

using namespace NANDLayout;

namespace {
// The item texts of a small part, in item order.
enum NandTestItem
{
    // The values are indexes into kNandTestTexts and end up as codes in the command column, so
    // both lists have to change together.
    ItemReset = 0,
    ItemRead1 = 1,
    ItemRead2 = 2,
    ItemStatus = 3,
    ItemErase1 = 4,
    ItemErase2 = 5,
    ItemUnknown = 6,
};
// The blank in front of the second bytes is part of the text. The last entry is a pattern: %1 is
// replaced by the byte carried in the code.
const QStringList kNandTestTexts = {"RESET (FF)",       "PAGE READ #1(00)",   " PAGE READ #2(30)",
                                    "READ STATUS (70)", "BLOCK ERASE #1(60)", " BLOCK ERASE #2(D0)",
                                    "Unknown Cmd(%1)"};

// A row: chip-enable mask, code value of the command column (-1 none), row
// address of three bytes (-1 none), data bytes (null: none), information.
PAReportRecord NandRow(int command, qint64 row = -1, const QByteArray &data = QByteArray(),
                       const QString &info = QString(), quint32 ce = 1)
{
    PAReportRecord r;
    // The flag marks the low bits as a chip-enable mask; without it the namer would take the
    // number for an item.
    r.values[0] = kCodeCeBit | ce;
    // With -1 the value stays unset, which is how a row without a command looks. 0 cannot serve
    // for that, since it is the code of RESET.
    if (command >= 0)
        r.values[1] = quint32(command);
    if (row >= 0)
        r.values[2] = MakeRawDataNumber(3, quint64(row));
    // Tests for null, not for empty: QByteArray("") still sets a value without bytes, and the row
    // about dropped data relies on the difference.
    if (!data.isNull())
        r.values[4] = MakeRawDataValue(data);
    if (!info.isNull())
        r.values[6] = info;
    return r;
}
PAReportRecord StatusRow(quint8 status)
{
    return NandRow(ItemStatus, -1, QByteArray(1, char(status)), QStringLiteral("RDY;"));
}
PAReportRecord BusyRow(const QString &info)
{
    return NandRow(-1, -1, QByteArray(), info);
}

template <typename T> void Put(QByteArray &block, int at, T v)
{
    // Copies bytes because an offset need not be aligned for T. T also fixes how many bytes are
    // written, so it has to match the field: the row conditions' Not words take eight bytes, those
    // of the commands and busy times four. The caller keeps at + sizeof(T) inside the block.
    std::memcpy(block.data() + at, &v, sizeof(T));
}

// A block with the active flag and the given settings applied.
using BlockEdit = std::function<void(QByteArray &)>;
QByteArray NandBlock(const BlockEdit &edit)
{
    // Starts from zeroes, so each condition is off until switched on. The block's own size comes
    // first, as LoadBlock refuses another value there. The edit runs last and can undo the active
    // flag.
    QByteArray block(kFilterSize, '\0');
    Put<qint32>(block, 0, kFilterSize);
    block[kFilterActiveOffset] = 1;
    if (edit)
        edit(block);
    return block;
}

using Rows = QVector<PAReportRecord>;

// Gives one letter for each row, y for shown and n for hidden. All rows go through one filter in
// order, because the test for repeated status depends on the rows before.
QString Shown(const QByteArray &block, const Rows &rows)
{
    cNANDFilter filter(nullptr);
    // The filter gets its command texts from this function; 33 is the layout in which flagged
    // codes are known. PrepareFilter() follows the load and comes before the first row.
    filter.SetCodeNamer([](quint32 v) { return NANDFieldName(kNandTestTexts, 33, v); });
    if (!filter.LoadBlock(block.constData(), block.size()))
        return QStringLiteral("refused");
    filter.PrepareFilter();
    QString out;
    for (const PAReportRecord &row : rows)
        out += filter.RecordPasses(row) ? QLatin1Char('y') : QLatin1Char('n');
    return out;
}
} // namespace

Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(BlockEdit)

class TestNANDFilter : public QObject
{
    Q_OBJECT
private slots:
    void conditions_data();
    void conditions();
    void repeatedStatusStartsAfreshEachPass();
    void fieldNames_data();
    void fieldNames();
    void loadsOnlyWholeBlocks_data();
    void loadsOnlyWholeBlocks();
};

void TestNANDFilter::conditions_data()
{
    QTest::addColumn<BlockEdit>("edit");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("shown");

    // The fourth row is an unknown command packed as 10000h for the kind, 3Ah in bits 8 to 15 and
    // item 6 below, 13A06h in all. The fifth is a busy row, whose command column holds a flag and
    // no opcode.
    const Rows mixed{NandRow(ItemReset), StatusRow(0xE0), NandRow(ItemRead2, 0x40),
                     NandRow(0x10000 | (0x3A << 8) | ItemUnknown), NandRow(kCodeBusyEndBit)};
    QTest::newRow("an inactive block shows everything") << BlockEdit([](QByteArray &b) {
        b[kFilterActiveOffset] = 0;
        b[kCmdOnOffset] = 1;
    }) << mixed << "yyyyy";
    // With the Not word at 1 the listed commands are kept and others go; at 0 the listed ones go.
    // The busy-end row is dropped here because its command value matches no listed code, whereas
    // the data row, with no value there, stays.
    QTest::newRow("keep listed {70}: only status rows and rows without a command")
        << BlockEdit([](QByteArray &b) {
               b[kCmdOnOffset] = 1;
               Put<quint32>(b, kCmdNotOffset, 1);
               Put<quint32>(b, kCmdCodesOffset, 0x70);
               Put<quint32>(b, kCmdCountOffset, 1);
           })
        << (mixed + Rows{NandRow(-1, -1, QByteArray("\x11\x22", 2))}) << "nynnny";
    // The unknown command is matched by the byte packed in its code, so 3Ah can be listed although
    // no item has it.
    QTest::newRow("drop listed {30, 3A}: the second read byte and the unknown command")
        << BlockEdit([](QByteArray &b) {
               b[kCmdOnOffset] = 1;
               Put<quint32>(b, kCmdCodesOffset, 0x30);
               Put<quint32>(b, kCmdCodesOffset + 4, 0x3A);
               Put<quint32>(b, kCmdCountOffset, 2);
           })
        << mixed << "yynny";
    // The code sits in entry 31, the last one, so the row fails if the count is cut below 32.
    // FFFFFFFFh taken as it stands would run far past the table.
    QTest::newRow("a count over 32 reads the 32 entries") << BlockEdit([](QByteArray &b) {
        b[kCmdOnOffset] = 1;
        Put<quint32>(b, kCmdNotOffset, 1);
        Put<quint32>(b, kCmdCodesOffset + 31 * 4, 0x70);
        Put<quint32>(b, kCmdCountOffset, 0xFFFFFFFF);
    }) << Rows{StatusRow(0xE0), NandRow(ItemReset)} << "yn";
    const Rows addresses{NandRow(ItemRead2, 0x0FF), NandRow(ItemRead2, 0x100), NandRow(ItemRead2, 0x200),
                         NandRow(ItemReset)};
    // Not at 1 keeps what is inside the bounds. 100h itself passes, so the bound belongs to the
    // range.
    QTest::newRow("row from 100h inside: 0FFh dropped, rows without an address kept")
        << BlockEdit([](QByteArray &b) {
               b[kRowFrom1OnOffset] = 1;
               Put<qint64>(b, kRowFrom1Offset, 0x100);
               Put<quint64>(b, kRowNot1Offset, 1);
           })
        << addresses << "nyyy";
    QTest::newRow("row from 100h outside") << BlockEdit([](QByteArray &b) {
        b[kRowFrom1OnOffset] = 1;
        Put<qint64>(b, kRowFrom1Offset, 0x100);
    }) << addresses << "ynny";
    // Both pairs of bounds have to agree: the first lets 0FFh and 100h through, the second 100h
    // and 200h, which leaves 100h and the row without an address.
    QTest::newRow("row up to 100h inside, second bounds from 100h inside") << BlockEdit([](QByteArray &b) {
        b[kRowTo1OnOffset] = 1;
        Put<qint64>(b, kRowTo1Offset, 0x100);
        Put<quint64>(b, kRowNot1Offset, 1);
        b[kRowFrom2OnOffset] = 1;
        Put<qint64>(b, kRowFrom2Offset, 0x100);
        Put<quint64>(b, kRowNot2Offset, 1);
    }) << addresses << "nyny";
    // From and to together make one closed range, and with Not at 0 it is cut out: 100h goes, 0FFh
    // and 200h stay.
    QTest::newRow("row range 100h-1FFh outside") << BlockEdit([](QByteArray &b) {
        b[kRowFrom1OnOffset] = 1;
        b[kRowTo1OnOffset] = 1;
        Put<qint64>(b, kRowFrom1Offset, 0x100);
        Put<qint64>(b, kRowTo1Offset, 0x1FF);
    }) << addresses << "ynyy";
    // The short form is six bytes: 03, four address bytes and 01. With nothing behind them the row
    // counts as having no data and stays; the last row has 01 AA behind them and goes.
    QTest::newRow("rows with data dropped, not an empty value nor the address-prefixed short form")
        << BlockEdit([](QByteArray &b) { b[kDataCycleOnOffset] = 1; })
        << Rows{NandRow(ItemRead2, -1, QByteArray("\x01\x02", 2)), NandRow(ItemReset, -1, QByteArray("")),
                [] {
                    PAReportRecord r = NandRow(ItemRead2);
                    r.values[4] = QByteArray::fromHex("030000004001");
                    return r;
                }(),
                [] {
                    PAReportRecord r = NandRow(ItemRead2);
                    r.values[4] = QByteArray::fromHex("03000000400101AA");
                    return r;
                }()}
        << "nyyn";
    // A set flag hides rows, but CE1's has no effect once CE2's is set: mask 1 is shown, while
    // masks 2 and 3 both contain CE2 and go.
    QTest::newRow("CE2 and CE1 set: the highest, CE2, decides")
        << BlockEdit([](QByteArray &b) {
               b[kCeOnOffset] = 1;
               b[kCeOnOffset + 1] = 1;
           })
        << Rows{NandRow(ItemReset, -1, QByteArray(), QString(), 1),
                NandRow(ItemReset, -1, QByteArray(), QString(), 2),
                NandRow(ItemReset, -1, QByteArray(), QString(), 3)}
        << "ynn";
    // These rows hold a character in value 7 and nothing in value 0. With the third flag set, 'A'
    // is hidden and a blank is kept.
    QTest::newRow("the older layout's chip-enable values")
        << BlockEdit([](QByteArray &b) { b[kCeOnOffset + 2] = 1; })
        << Rows{[] {
                    PAReportRecord r;
                    r.values[7] = int('A');
                    return r;
                }(),
                [] {
                    PAReportRecord r;
                    r.values[7] = int(' ');
                    return r;
                }()}
        << "ny";
    // The asterisk marks a time gained from status polling. The fourth row lacks it and the fifth
    // has no number, so neither can be tested and both stay.
    const Rows busy{BusyRow("*PROGRAM = 0.90us"), BusyRow("*PROGRAM = 2.40us"), BusyRow("*PROGRAM = 9.00us"),
                    BusyRow("PROGRAM = 9.00us"), BusyRow("*PROGRAM = us")};
    QTest::newRow("busy 1-5 us inside: only status-polled rows with a time are tested")
        << BlockEdit([](QByteArray &b) {
               b[kBusyFrom1OnOffset] = 1;
               b[kBusyTo1OnOffset] = 1;
               Put<double>(b, kBusyFrom1Offset, 1.0);
               Put<double>(b, kBusyTo1Offset, 5.0);
               Put<quint32>(b, kBusyNot1Offset, 1);
           })
        << busy << "nynyy";
    // The time is read from the text, and 2.40 gives the same double as the bound 2.4. The bound
    // belongs to the range, which is cut out here.
    QTest::newRow("busy from 2.4 us outside: 2.40 is dropped") << BlockEdit([](QByteArray &b) {
        b[kBusyFrom2OnOffset] = 1;
        Put<double>(b, kBusyFrom2Offset, 2.4);
    }) << busy << "ynnyy";
    // A comparison with NaN is false, so a plain test for being inside would hide each row with a
    // time. The bound has to be passed over instead.
    QTest::newRow("a bound that is not a number bounds nothing") << BlockEdit([](QByteArray &b) {
        b[kBusyTo1OnOffset] = 1;
        Put<double>(b, kBusyTo1Offset, std::numeric_limits<double>::quiet_NaN());
        Put<quint32>(b, kBusyNot1Offset, 1);
    }) << busy << "yyyyy";
    QTest::newRow("repeated status: E0 shown, E0 dropped, C0 shown")
        << BlockEdit([](QByteArray &b) { b[kUnchangedReadStatusOffset] = 1; })
        << Rows{StatusRow(0xE0), StatusRow(0xE0), StatusRow(0xC0)} << "yny";
    // The first DUR row goes with the status it follows; the second no longer stands right behind
    // a dropped row and is shown.
    QTest::newRow("repeated status: a DUR row after a dropped status goes with it")
        << BlockEdit([](QByteArray &b) { b[kUnchangedReadStatusOffset] = 1; })
        << Rows{StatusRow(0xE0), StatusRow(0xE0), BusyRow("DUR = 3.00us"), BusyRow("DUR = 3.00us")} << "ynny";
    QTest::newRow("repeated status: another command starts the comparison afresh")
        << BlockEdit([](QByteArray &b) { b[kUnchangedReadStatusOffset] = 1; })
        << Rows{StatusRow(0xE0), NandRow(ItemReset), StatusRow(0xE0), StatusRow(0xE0)} << "yyyn";
}

void TestNANDFilter::conditions()
{
    QFETCH(BlockEdit, edit);
    QFETCH(Rows, rows);
    QFETCH(QString, shown);
    QCOMPARE(Shown(NandBlock(edit), rows), shown);
}

// The first pass ends with E0h as the last status seen. PrepareFilter() has to forget it, or the
// second pass would hide its first row and the view would change with each refresh.
void TestNANDFilter::repeatedStatusStartsAfreshEachPass()
{
    cNANDFilter filter(nullptr);
    filter.SetCodeNamer([](quint32 v) { return NANDFieldName(kNandTestTexts, 33, v); });
    const QByteArray block = NandBlock([](QByteArray &b) { b[kUnchangedReadStatusOffset] = 1; });
    QVERIFY(filter.LoadBlock(block.constData(), block.size()));
    for (int pass = 0; pass < 2; ++pass) {
        filter.PrepareFilter();
        QVERIFY(filter.RecordPasses(StatusRow(0xE0)));
        QVERIFY(!filter.RecordPasses(StatusRow(0xE0)));
    }
}

void TestNANDFilter::fieldNames_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("an item") << 33 << quint32(ItemStatus) << "READ STATUS (70)";
    // The low byte picks the pattern, item 6, and bits 8 to 15 fill it: 3Ah gives Unknown Cmd(3A).
    QTest::newRow("an unknown command with its byte")
        << 33 << quint32(0x10000 | (0x3A << 8) | ItemUnknown) << "Unknown Cmd(3A)";
    QTest::newRow("busy start") << 33 << 0x20000u << "    BUSY START";
    QTest::newRow("busy end") << 33 << 0x40000u << "    BUSY END";
    QTest::newRow("chip enables 1,2") << 33 << 0x80003u << "1,2";
    QTest::newRow("all four") << 33 << 0x8000Fu << "1,2,3,4";
    // A chip-enable value without a matching text gives one blank, while an item past the list
    // gives an empty text. 1Fh has a bit beyond the four enables and so finds no entry.
    QTest::newRow("no chip enable") << 33 << 0x80000u << " ";
    QTest::newRow("a mask out of the table") << 33 << 0x8001Fu << " ";
    QTest::newRow("an item past the list") << 33 << 0xC8u << "";
    // The low byte C8h is 200, past the seven texts, so there is no pattern for the 3Ah to go
    // into.
    QTest::newRow("an unknown form naming no text") << 33 << 0x13AC8u << "";
    QTest::newRow("older layout: the list alone") << 20 << 1u << "PAGE READ #1(00)";
    // In the older layout the flag has no meaning: 80003h is just an index beyond the list, not
    // the enables 1,2.
    QTest::newRow("older layout: past the list") << 20 << 0x80003u << "";
}

void TestNANDFilter::fieldNames()
{
    QFETCH(int, layout);
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(NANDFieldName(kNandTestTexts, quint8(layout), value), text);
}

void TestNANDFilter::loadsOnlyWholeBlocks_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("taken");
    const QByteArray good = NandBlock([](QByteArray &b) { b[kCmdOnOffset] = 1; });
    QTest::newRow("488 bytes") << good << true;
    QTest::newRow("short") << good.left(100) << false;
    QTest::newRow("long") << (good + QByteArray(8, '\0')) << false;
    QByteArray wrongSize = good;
    // The length is right here and just the size word inside differs, so both have to be checked
    // before a block is taken.
    Put<qint32>(wrongSize, 0, 84);
    QTest::newRow("another size word") << wrongSize << false;
}

void TestNANDFilter::loadsOnlyWholeBlocks()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, taken);
    cNANDFilter filter(nullptr);
    // Loading nothing is accepted and leaves the filter inactive. From that state the checks below
    // show that a refused block changes neither flag, so no part of it is copied before the
    // refusal.
    QVERIFY(filter.LoadBlock(nullptr, 0));
    QCOMPARE(filter.LoadBlock(stored.constData(), stored.size()), taken);
    QCOMPARE(int(filter.Block()[kCmdOnOffset]), taken ? 1 : 0);
    QCOMPARE(int(filter.Block()[kFilterActiveOffset]), taken ? 1 : 0);
    QCOMPARE(filter.BlockSize(), kFilterSize);
}

LUMIDEX_TEST_GUILESS_MAIN(TestNANDFilter)
#include "TestNANDFilter.moc"
