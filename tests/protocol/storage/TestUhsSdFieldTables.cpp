// The SD-TRAN field tables (the lists' conventions are checked with the SD
// ones): the rows taken over from the SD tables are those rows, an entry
// index outside a list takes the user-command table, and the walk lays out,
// presets and explains the frames as the UHS-II SD editor shows them.

#include "TestSuites.h"

#include "FieldTableChecks.h"
#include "FieldTableLookups.h"

#include "protocol/storage/fieldtables/UhsSdFieldTables.h"

#include <QtTest>

#include <limits>

namespace {

// A missing text prints as "(null)", so a failure message shows whether a row has no text at all
// or an empty one.
QString UhsRowText(const char *text)
{
    return text ? QString::fromLatin1(text) : QStringLiteral("(null)");
}

// The first field in which two rows differ, or an empty text. Texts are
// compared by content, sub-lists and value menus by identity.
QString UhsRowDifference(const SDFrameFieldEntry &a, const SDFrameFieldEntry &b)
{
    // qstrcmp accepts null: two null texts are equal, but null and "" are not. A row that drops
    // its caption therefore differs from one whose caption is empty.
    const auto text = [](const char *x, const char *y) { return qstrcmp(x, y) == 0; };
    // Both texts go into a single arg call, which fills the two places in one pass. A percent sign
    // with a digit inside a label or help text is then not taken for a place marker.
    if (!text(a.label, b.label))
        return QStringLiteral("label %1 / %2").arg(UhsRowText(a.label), UhsRowText(b.label));
    if (!text(a.shortLabel, b.shortLabel))
        return QStringLiteral("caption %1 / %2").arg(UhsRowText(a.shortLabel), UhsRowText(b.shortLabel));
    // Each side is printed as high bit, then width. A one-bit row at bit 47 against one at bit 46
    // gives "bits 47/1 / 46/1".
    if (a.width != b.width || a.highBit != b.highBit)
        return QStringLiteral("bits %1/%2 / %3/%4").arg(a.highBit).arg(a.width).arg(b.highBit).arg(b.width);
    if (!text(a.fixedText, b.fixedText))
        return QStringLiteral("preset %1 / %2").arg(UhsRowText(a.fixedText), UhsRowText(b.fixedText));
    // Pointers are compared, so a row that points to its own copy of a sub-list counts as
    // different even if the copy has the same contents. The value menus below follow the same
    // rule.
    if (a.subFields != b.subFields)
        return QStringLiteral("sub-list");
    if (a.valueTexts != b.valueTexts)
        return QStringLiteral("value menu");
    if (a.flags != b.flags)
        return QStringLiteral("flags %1 / %2").arg(a.flags, 0, 16).arg(b.flags, 0, 16);
    if (!text(a.description, b.description))
        return QStringLiteral("help %1 / %2").arg(UhsRowText(a.description), UhsRowText(b.description));
    return QString();
}

// Selects the rows that rowsOfTheSdTable expects before the rows taken from the SD table. The enum
// is unscoped so that its values convert to the int column of the test data; an enum class would
// need casts.
enum UhsHead
{
    // The table begins directly with the SD table's rows, as the R2 register tables do.
    UhsNoHead,
    UhsCommandHead,
    UhsResponseHead,
    // Only the reserved top bit and the APP bit are new. The row after them is compared with the
    // SD table's own third row and not with a command index row.
    UhsRegisterHead
};

} // namespace

// QTest stores column values as QVariant, so a pointer type used in addColumn and QFETCH has to be
// known to the meta-type system. The macro must stand at global scope, outside the unnamed
// namespace above.
Q_DECLARE_METATYPE(const SDFrameFieldEntry *)
Q_DECLARE_METATYPE(const SDFrameTableRef *)

class TestUhsSdFieldTables : public QObject
{
    Q_OBJECT

private slots:
    // A frame from its first cell to its last: no CRC and no end bit in the
    // 40-bit frames, the register bits alone in R2.
    void walks_data()
    {
        // QTest runs walks() once for each row built here, pairing the two by the _data suffix.
        // Values are streamed into a row in the order of these addColumn calls, so a new column
        // has to be added at the same place in the lambda below.
        QTest::addColumn<bool>("response");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("leaves");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("last");

        // The entry name is both the row's title in the test report and the key used to look the
        // entry up, so it must match the list's text exactly.
        const auto row = [](bool response, const char *entry, int length, int leaves, const char *first,
                            const char *last) {
            QTest::newRow(entry) << response << QByteArray(entry) << length << leaves << QByteArray(first)
                                 << QByteArray(last);
        };
        // Head, the 16 high and the 11 low card status fields.
        row(true, "SD R1", 40, 30, "reserved [47]", "reserved [9:8]");
        // With no head the register starts at bit 127, and the one-bit row appended after the SD
        // rows closes the frame at bit 0.
        row(true, "SD R2(CID)", 128, 18, "Manufacturer ID [127:120]", "reserved [0]");
        row(true, "SD R2(CSD Ver.2)", 128, 41, "CSD_STRUCTURE [127:126]", "reserved [0]");
        row(true, "SD R3(OCR)", 40, 18, "reserved [47]", "reserved [15:8]");
        row(true, "SD R4(I/O OCR)", 40, 25, "reserved [47]", "reserved [15:8]");
        // The free frames number their own bits, from 39 or 127 down to 0. The other 40-bit frames
        // keep the bit numbers of the 48-bit SD frame: they run from 47 to 8, which is 47 - 8 + 1
        // = 40 bits.
        row(true, "User Defined(40bit)", 40, 7, "Start [39]", "[7:0] [7:0]");
        row(true, "User Defined(128bit)", 128, 18, "Start [127]", "[7:0] [7:0]");
        row(false, "ACMD 41 - SD_SEND_OP_COND", 40, 26, "reserved [47]", "reserved [15:8]");
        row(false, "CMD 53 - IO_RW_EXTENDED", 40, 12, "reserved [47]", "Byte/Block Count[7:0] [15:8]");
    }
    void walks()
    {
        QFETCH(bool, response);
        QFETCH(QByteArray, entry);
        QFETCH(int, length);
        QFETCH(int, leaves);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, last);

        const SDFrameTableRef *ref = FindEntry(response ? UhsSdResponseTables : UhsSdCommandTables, entry);
        // QVERIFY returns from the function on failure, so a name the list lacks ends this row
        // before ref is dereferenced.
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        QCOMPARE(walk.length, length);
        // The count has to be checked before first() and last() are used below, because neither
        // may be called on an empty list.
        QCOMPARE(walk.leaves.size(), leaves);
        // Joins the label and the frame bits with a space. A label may hold brackets of its own:
        // in "Byte/Block Count[7:0] [15:8]" the first pair belongs to the label and the second
        // gives the place in the frame.
        const auto named = [&walk](const StorageFieldLeaf &leaf) {
            return QByteArray(leaf.row->label) + ' ' + LeafBitsText(walk, leaf);
        };
        QCOMPARE(named(walk.leaves.first()), first);
        QCOMPARE(named(walk.leaves.last()), last);
        // The last argument is the zero-based occurrence of the label, and -1 means not found. A
        // 128-bit response may hold one CRC field, which belongs to the register's contents, so a
        // second one is searched for; in the 40-bit frames even the first must be absent.
        QCOMPARE(LeafIndex(walk, "CRC", response && length == 128 ? 1 : 0), -1);
        QCOMPARE(LeafIndex(walk, "End Bit"), -1);
    }

    // What the editor of a field starts with and offers.
    void entryFields_data()
    {
        QTest::addColumn<bool>("response");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("label");
        // Tells apart leaves that share a label, counted from 0 in walk order.
        QTest::addColumn<int>("nth");
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("menuSize");
        QTest::addColumn<QByteArray>("help");

        // Help text is the label, an empty line and then the explanation. The APP bit has the same
        // explanation in the command and response frames tested here.
        const QByteArray app = QByteArray("APP\n\n") + UhsAppBitHelp;
        QTest::newRow("ACMD 41 APP") << false << QByteArray("ACMD 41 - SD_SEND_OP_COND") << QByteArray("APP")
                                     << 0 << QByteArray("1") << true << 16 << 0 << app;
        // The command number is preset from the chosen entry, in decimal, and can still be edited,
        // while the APP bit beside it is fixed at 1.
        QTest::newRow("ACMD 41 command")
            << false << QByteArray("ACMD 41 - SD_SEND_OP_COND") << QByteArray("Command") << 0
            << QByteArray("41") << false << 10 << 0 << QByteArray("Command\n\nACMD 41 - SD_SEND_OP_COND");
        // CMD 55 is itself a plain command, so its APP bit is fixed at 0.
        QTest::newRow("CMD 55 APP") << false << QByteArray("CMD 55 - APP_CMD") << QByteArray("APP") << 0
                                    << QByteArray("0") << true << 16 << 0 << app;
        QTest::newRow("CMD 55 command")
            << false << QByteArray("CMD 55 - APP_CMD") << QByteArray("Command") << 0 << QByteArray("55")
            << false << 10 << 0 << QByteArray("Command\n\nCMD 55 - APP_CMD");
        QTest::newRow("any APP") << false << QByteArray("Any Command") << QByteArray("APP") << 0
                                 << QByteArray("X") << false << 16 << 0 << app;
        // Without a particular command the number is left open as hexadecimal "XXh", and the help
        // is the bare label with no entry name below it.
        QTest::newRow("any command") << false << QByteArray("Any Command") << QByteArray("Command") << 0
                                     << QByteArray("XXh") << false << 16 << 0 << QByteArray("Command");
        // The free frame's APP bit has no list: the generated one-bit menu.
        QTest::newRow("user 40 APP") << true << QByteArray("User Defined(40bit)") << QByteArray("APP") << 0
                                     << QByteArray("X") << false << 16 << 3 << app;
        // The R2 frame's last bit, after the CID's own reserved bits.
        QTest::newRow("R2 low bit") << true << QByteArray("SD R2(CID)") << QByteArray("reserved") << 1
                                    << QByteArray("1") << true << 16 << 0 << QByteArray("reserved");
    }
    void entryFields()
    {
        QFETCH(bool, response);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, label);
        QFETCH(int, nth);
        QFETCH(QByteArray, preset);
        QFETCH(bool, fixed);
        QFETCH(int, base);
        QFETCH(int, menuSize);
        QFETCH(QByteArray, help);

        const SDFrameTableRef *ref = FindEntry(response ? UhsSdResponseTables : UhsSdCommandTables, entry);
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        const int i = LeafIndex(walk, label, nth);
        // A label that is not found gives -1, which must not reach the index below.
        QVERIFY(i >= 0);
        const StorageFieldLeaf &leaf = walk.leaves[i];
        // The preset and the help are asked for with the entry's name as well as the field, since
        // the command field shows that entry's number and name. Whether a field is fixed depends
        // on its row alone.
        QCOMPARE(FieldPresetText(leaf, ref->name), preset);
        QCOMPARE(FieldIsFixed(*leaf.row), fixed);
        QCOMPARE(FieldBase(leaf), base);
        QCOMPARE(FieldMenuTexts(leaf).size(), menuSize);
        QCOMPARE(FieldHelpText(*leaf.row, ref->name), help);
    }

    // An SD-TRAN table holds its head, then exactly the rows the SD table
    // holds between its own head and tail, then (R2) the reserved low bit.
    void rowsOfTheSdTable_data()
    {
        QTest::addColumn<const SDFrameFieldEntry *>("uhs");
        QTest::addColumn<int>("head");
        QTest::addColumn<bool>("lowBitTail");
        QTest::addColumn<const SDFrameFieldEntry *>("sd");
        // The number of rows to skip at the start of the SD table; sdTail is the number to leave
        // out at its end.
        QTest::addColumn<int>("sdHead");
        QTest::addColumn<int>("sdTail");

        const auto row = [](const char *name, const SDFrameFieldEntry *uhs, int head, bool lowBit,
                            const SDFrameFieldEntry *sd, int sdHead, int sdTail) {
            QTest::newRow(name) << uhs << head << lowBit << sd << sdHead << sdTail;
        };
        row("R1", UhsSdR1Fields, UhsResponseHead, false, SdR1Fields, 3, 2);
        row("R5", UhsSdR5Fields, UhsResponseHead, false, SdR5Fields, 3, 2);
        row("R6", UhsSdR6Fields, UhsResponseHead, false, SdR6Fields, 3, 2);
        row("R7", UhsSdR7Fields, UhsResponseHead, false, SdR7Fields, 3, 2);
        // Only two SD head rows are skipped here, against three for R1, so that the third is
        // compared as a row taken over unchanged.
        row("R3", UhsSdR3Fields, UhsRegisterHead, false, SdR3Fields, 2, 2);
        row("R4", UhsSdR4Fields, UhsRegisterHead, false, SdR4Fields, 2, 2);
        // Three head rows and one tail row of the SD table are left out, and the reserved low bit
        // takes the place of that tail.
        row("R2 CID", UhsSdR2CidFields, UhsNoHead, true, SdR2CidFields, 3, 1);
        row("R2 CSD 1.0", UhsSdR2CsdV1Fields, UhsNoHead, true, SdR2CsdV1Fields, 3, 1);
        row("R2 CSD 2.0", UhsSdR2CsdV2Fields, UhsNoHead, true, SdR2CsdV2Fields, 3, 1);
        row("stuff", UhsCmdStuffArgFields, UhsCommandHead, false, CmdStuffArgFields, 3, 2);
        row("reserved", UhsCmdReservedArgFields, UhsCommandHead, false, CmdReservedArgFields, 3, 2);
        row("block length", UhsCmdBlockLengthFields, UhsCommandHead, false, CmdBlockLengthFields, 3, 2);
        row("block count", UhsCmdBlockCountFields, UhsCommandHead, false, CmdBlockCountFields, 3, 2);
        row("data address", UhsCmdDataAddressFields, UhsCommandHead, false, CmdDataAddressFields, 3, 2);
        row("GEN_CMD", UhsCmdGenCmdFields, UhsCommandHead, false, CmdGenCmdFields, 3, 2);
        row("RCA", UhsCmdRcaFields, UhsCommandHead, false, CmdRcaFields, 3, 2);
        row("CMD5", UhsSdCmd5Fields, UhsCommandHead, false, SdCmd5Fields, 3, 2);
        row("CMD6", UhsSdCmd6Fields, UhsCommandHead, false, SdCmd6Fields, 3, 2);
        row("CMD8", UhsSdCmd8Fields, UhsCommandHead, false, SdCmd8Fields, 3, 2);
        row("CMD20", UhsSdCmd20Fields, UhsCommandHead, false, SdCmd20Fields, 3, 2);
        row("CMD52", UhsSdCmd52Fields, UhsCommandHead, false, SdCmd52Fields, 3, 2);
        row("CMD53", UhsSdCmd53Fields, UhsCommandHead, false, SdCmd53Fields, 3, 2);
    }
    void rowsOfTheSdTable()
    {
        QFETCH(const SDFrameFieldEntry *, uhs);
        QFETCH(int, head);
        QFETCH(bool, lowBitTail);
        QFETCH(const SDFrameFieldEntry *, sd);
        QFETCH(int, sdHead);
        QFETCH(int, sdTail);

        // Stays empty for UhsNoHead, so the head loop does nothing and the comparison with the SD
        // rows starts at uhs[0].
        QVector<SDFrameFieldEntry> expectedHead;
        if (head == UhsCommandHead)
            expectedHead = {UhsReservedTopBitRow, UhsAppZeroRow, TrigCommandRow};
        else if (head == UhsResponseHead)
            expectedHead = {UhsReservedTopBitRow, UhsAppZeroRow, CommandIndexRow};
        else if (head == UhsRegisterHead)
            expectedHead = {UhsReservedTopBitRow, UhsAppZeroRow};
        for (int i = 0; i < expectedHead.size(); ++i) {
            const QString diff = UhsRowDifference(uhs[i], expectedHead[i]);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("head row %1: %2").arg(i).arg(diff)));
        }

        // For example, an SD table of eight rows with a head of 3 and a tail of 2 leaves 3 rows,
        // and a UHS command table built on it must then have 3 + 3 = 6.
        const int middle = FieldTableCheckDetail::RowCount(sd) - sdHead - sdTail;
        // With nothing left between head and tail the loop below would compare no rows and still
        // pass.
        QVERIFY(middle > 0);
        // Catches rows missing from or added to the end, which the row by row comparison alone
        // would not notice, and keeps that comparison inside the table.
        QCOMPARE(FieldTableCheckDetail::RowCount(uhs),
                 int(expectedHead.size()) + middle + (lowBitTail ? 1 : 0));
        for (int i = 0; i < middle; ++i) {
            // The two tables are offset by their own heads: for R1 row 0 is uhs[3] against sd[3],
            // for the CID it is uhs[0] against sd[3].
            const QString diff = UhsRowDifference(uhs[expectedHead.size() + i], sd[sdHead + i]);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row %1: %2").arg(i).arg(diff)));
        }
        if (lowBitTail) {
            const QString diff = UhsRowDifference(uhs[expectedHead.size() + middle], UhsReservedLowBitRow);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
    }

    // Any index outside a list, the null entry's included, takes the
    // user-command table.
    void tableAt_data()
    {
        QTest::addColumn<bool>("response");
        QTest::addColumn<int>("index");
        QTest::addColumn<const SDFrameFieldEntry *>("table");

        const auto row = [](const char *name, bool response, int index, const SDFrameFieldEntry *table) {
            QTest::newRow(name) << response << index << table;
        };

        row("command 0", false, 0, UhsAnyCommandFields);
        row("command 31 ACMD 41", false, 31, UhsAcmd41Fields);
        // Index 33 still has an entry, the free 40-bit frame. The next index takes the
        // user-command table, which is a different table.
        row("command 33", false, 33, UhsUserDefined40Fields);
        row("command 34", false, 34, UhsUserCommandFields);
        row("command 35", false, 35, UhsUserCommandFields);
        row("command -1", false, -1, UhsUserCommandFields);
        // The ends of the int range show that the range check does not overflow, as one that adds
        // to or subtracts from the index could.
        row("command min", false, std::numeric_limits<int>::min(), UhsUserCommandFields);
        row("command max", false, std::numeric_limits<int>::max(), UhsUserCommandFields);
        row("response 0", true, 0, UhsSdR1Fields);
        row("response 9", true, 9, UhsUserDefined40Fields);
        row("response 10", true, 10, UhsUserDefined128Fields);
        // The fallback for a response index is the same user-command table as for commands.
        row("response 11", true, 11, UhsUserCommandFields);
        row("response 12", true, 12, UhsUserCommandFields);
        row("response -1", true, -1, UhsUserCommandFields);
    }
    void tableAt()
    {
        QFETCH(bool, response);
        QFETCH(int, index);
        QFETCH(const SDFrameFieldEntry *, table);
        // Compares addresses, so returning another table with identical rows would fail.
        QCOMPARE(UhsSdTableAt(response, index), table);
    }
};

// The .moc include after this line has to stay, with this source file's base name: the class with
// Q_OBJECT is declared in a .cpp file, and its generated code needs to see that declaration.
LUMIDEX_TEST_GUILESS_MAIN(TestUhsSdFieldTables)
#include "TestUhsSdFieldTables.moc"
