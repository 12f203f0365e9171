// The SD and SDIO field-description tables as the trigger editors read
// them: the lists keep the table conventions, and the walker lays out,
// presets, explains and matches their fields.

#include "TestSuites.h"

#include "FieldTableChecks.h"

#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/storage/fieldtables/StorageFieldWalk.h"

#include <QtTest>

#include <cstring>

// These tests take the tables through the whole path of a trigger editor: rows become a walk of
// leaves, leaves give presets, menus and help, and typed texts become value and mask bytes.
// Helpers in the unnamed namespace find entries and leaves and lay overrides over the presets.
// Small tables with a deliberate fault show that the convention check reports it. Slots ending in
// _data supply rows to the slot of the same name, and the expected values are mostly literals, so
// a changed table or walker shows up as a failed row. Tables are static and the walk points into
// them.
Q_DECLARE_METATYPE(const SDFrameFieldEntry *)
Q_DECLARE_METATYPE(const SDFrameTableRef *)

namespace {

// Gives the entry whose whole name equals `name`, or null. The list carries no length: an entry
// with a null name ends it, so a list without that entry would be read past its end.
const SDFrameTableRef *FindEntry(const SDFrameTableRef *list, const QByteArray &name)
{
    for (int i = 0; list[i].name; ++i) {
        if (name == list[i].name)
            return &list[i];
    }
    return nullptr;
}

// The nth leaf whose label is `label`, or -1.
int LeafIndex(const StorageFieldWalk &walk, const QByteArray &label, int nth = 0)
{
    for (int i = 0; i < walk.leaves.size(); ++i) {
        // && leaves nth alone on other labels, so it counts down on matches only. With nth = 1 the
        // first match compares 1 with 0 and leaves 0, and the second one is returned.
        if (label == walk.leaves[i].row->label && nth-- == 0)
            return i;
    }
    return -1;
}

// Gives the bytes as two-digit upper-case hexadecimal with a blank between, so a failed comparison
// can be read byte by byte. The caller answers for `count` bytes being there.
QByteArray HexBytes(const uint8_t *bytes, int count)
{
    QByteArray out;
    // The blank goes before each byte but the first, and a small value keeps its leading zero: 5
    // becomes "05".
    for (int i = 0; i < count; ++i)
        out += (i ? " " : "") + QByteArray::number(bytes[i], 16).rightJustified(2, '0').toUpper();
    return out;
}

// Expected bytes written short: the rest of the 17 are zero.
QByteArray Padded(const QByteArray &bytes)
{
    QByteArray out = bytes;
    // Splitting an empty text still yields one empty piece, so it is counted as 0 here; otherwise
    // one byte would be lacking. "51" counts as 1 and gets sixteen times " 00".
    for (int n = bytes.isEmpty() ? 0 : int(bytes.split(' ').size()); n < StorageTriggerPattern::kBytes; ++n)
        out += out.isEmpty() ? "00" : " 00";
    return out;
}

// Texts for a walk: the presets, then "label=text" (the first field of that
// label), "#index=text" or "*=text" (every field) over them.
QVector<QByteArray> TextsFor(const StorageFieldWalk &walk, const char *entryName,
                             const QStringList &overrides)
{
    // Starting from the presets gives a text for every leaf, which BuildFieldPattern needs: it
    // refuses a list of another size.
    QVector<QByteArray> texts = FieldPresetTexts(walk, entryName);
    for (const QString &o : overrides) {
        // The first '=' parts key from text, so a label with '=' in it cannot be used as a key.
        const int eq = o.indexOf(QLatin1Char('='));
        const QByteArray key = o.left(eq).toLatin1();
        const QByteArray text = o.mid(eq + 1).toLatin1();
        // This also replaces the presets and what earlier overrides set, so "*" belongs before the
        // overrides for single fields.
        if (key == "*") {
            texts.fill(text);
        } else if (key.startsWith('#')) {
            // The number is the place of the leaf in the walk, from 0. It reaches a field whose
            // label occurs more than once, and it must lie within the walk.
            texts[key.mid(1).toInt()] = text;
        } else {
            const int i = LeafIndex(walk, key);
            // An unknown label is a mistake in the test data, so the program ends here instead of
            // testing a pattern without the override.
            if (i < 0)
                qFatal("no field %s", key.constData());
            texts[i] = text;
        }
    }
    return texts;
}

// Small broken tables, each with the one fault the check must name.
const SDFrameFieldEntry BrokenGap[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"A", "A", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 8, 30, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};
// The end bit row is left out. The rows still join without a gap, 1 + 1 + 6 + 4 x 8 + 7 = 47, so
// it is the sum that is wrong.
const SDFrameFieldEntry BrokenShort[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"A", "A", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndOfTableRow,
};
// The widths add to 48 and the rows join, 1 + 7 + 5 x 8, but the first row begins at bit 46 where
// a 48-bit frame begins at 47.
const SDFrameFieldEntry BrokenTop[] = {
    {"Start", "S", 1, 46, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Rest", "R", 7, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"A", "A", 8, 38, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 8, 30, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 14, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"E", "E", 8, 6, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};
// One bit short of the 16 that its parent row in BrokenSubList spans.
const SDFrameFieldEntry ShortSubList[] = {
    {"Low", "L", 15, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};
// The top level is whole: 1 + 1 + 6 + 8 + 8 + 16 + 7 + 1 = 48. The fault shows when the check goes
// down into "Status" and adds up its sub-list.
const SDFrameFieldEntry BrokenSubList[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"A", "A", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Status", "S", 16, 23, nullptr, ShortSubList, nullptr, 0, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};
// "A" takes cells 8 to 11, so "Across" covers 12 to 19 and runs over the line at 16. "B" fills
// that line up again and the sum stays 48, which leaves the crossing as the fault.
const SDFrameFieldEntry BrokenCrossing[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"A", "A", 4, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Across", "X", 8, 35, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 4, 27, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};
// A missing short label is allowed for a field joined to the caption before it, but this one
// begins a line at cell 16, where there is none to join.
const SDFrameFieldEntry BrokenCaption[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"A", "A", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Uncaptioned", nullptr, 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};
// The texts belong to a four-bit field and include "9h", which a field of one bit cannot hold. "A"
// is seven bits wide to make up the byte.
const SDFrameFieldEntry BrokenMenu[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Narrow", "N", 1, 39, nullptr, nullptr, SdReadBlLenTexts, 0, nullptr},
    {"A", "A", 7, 38, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};
// The fixed text "2" needs two bits and the row has one.
const SDFrameFieldEntry BrokenFixed[] = {
    StartBitRow,
    {"Transmission bit", "T", 1, 46, "2", nullptr, nullptr, 0x18000, nullptr},
    TrigCommandRow,
    {"A", "A", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"B", "B", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"D", "D", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Qt Test takes pointers, not arrays.
const SDFrameFieldEntry *Tab(const SDFrameFieldEntry *table)
{
    // An array streamed into a test row would keep its array type, with the length in it, and not
    // match the pointer column. Passing it through a function that returns a pointer settles the
    // type.
    return table;
}
const SDFrameTableRef *Tab(const SDFrameTableRef *list)
{
    return list;
}

} // namespace

// The slots follow the path from table to pattern: first the conventions and the check of them,
// then the layout of the walk, captions, presets, menus and value texts, and last the built
// patterns and the refusal of values that do not fit. The slots share no state; each one walks its
// table afresh.
class TestSDFieldTables : public QObject
{
    Q_OBJECT
private slots:
    void listsKeepTheConventions_data()
    {
        QTest::addColumn<const SDFrameTableRef *>("list");
        QTest::addColumn<int>("entries");
        // The counts are fixed numbers, so an entry added to a list or taken out needs a change
        // here as well.
        QTest::newRow("SD commands") << Tab(SdCommandTables) << 37;
        QTest::newRow("SD responses") << Tab(SdResponseTables) << 12;
    }
    void listsKeepTheConventions()
    {
        QFETCH(const SDFrameTableRef *, list);
        QFETCH(int, entries);
        int n = 0;
        const QStringList problems = CheckFieldTableList(list, StorageFrameRules(), &n);
        // The problems are joined with line ends, so one run shows the whole list of them.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // A list that ends too early could be free of problems, and the count is what notices it.
        QCOMPARE(n, entries);
    }

    // The check itself: each broken table is named with its fault.
    void checkNamesTheFault_data()
    {
        QTest::addColumn<const SDFrameFieldEntry *>("table");
        // A QString column, because Qt Test turns a streamed string literal into a QString.
        QTest::addColumn<QString>("problem");
        // Rows count from 0: start, transmission, command, "A", "B". "A" is eight bits from 39
        // down to 32, so "B" should begin at 31.
        QTest::newRow("a gap between rows") << Tab(BrokenGap) << "broken > row 4 (\"B\"): begins at bit 30";
        QTest::newRow("47 bits") << Tab(BrokenShort) << "broken: the top-level widths add to 47";
        QTest::newRow("first bit 46") << Tab(BrokenTop) << "broken: the first highBit is 46";
        // The text leaves out the path in front of the row, which is enough because the test looks
        // for a part of the message.
        QTest::newRow("a short sub-list")
            << Tab(BrokenSubList) << "row 5 (\"Status\"): the sub-list's widths add to 15";
        // Cells count from the start of the frame: bit 35 of 48 is cell 47 - 35 = 12.
        QTest::newRow("a field across a line")
            << Tab(BrokenCrossing) << "broken: field \"Across\" at cell 12 crosses an 8-bit line";
        QTest::newRow("a line without a caption")
            << Tab(BrokenCaption)
            << "broken: field \"Uncaptioned\" at cell 16 begins a line without a caption";
        // The message quotes the menu text that does not fit, not just the row that has it.
        QTest::newRow("a menu value wider than its field")
            << Tab(BrokenMenu) << "broken > row 3 (\"Narrow\"): menu text \"9h (512 Bytes)\"";
        QTest::newRow("a fixed text wider than its field")
            << Tab(BrokenFixed)
            << "broken > row 1 (\"Transmission bit\"): fixed text: Transmission bit (1 bits)";
    }
    void checkNamesTheFault()
    {
        QFETCH(const SDFrameFieldEntry *, table);
        QFETCH(QString, problem);
        // The table is wrapped in a list of its own, closed by the null entry that ends such a
        // list. "broken" is the name the expected messages begin with.
        const SDFrameTableRef list[] = {{"broken", table}, {nullptr, nullptr}};
        const QStringList problems = CheckFieldTableList(list, StorageFrameRules());
        const QString all = problems.join(QLatin1Char('\n'));
        // The wanted message may be one of several, since one fault can lead to others. The
        // message of a failure shows what was reported instead.
        QVERIFY2(all.contains(problem), qPrintable(all));
    }

    void walk_data()
    {
        // "position" counts up from the first bit of the frame and "bits" counts down to 0, so in
        // a single frame the high bit is length - 1 - position. "index" is the place among the
        // leaves, "topIndex" that of the top-level row the leaf came from.
        QTest::addColumn<const SDFrameFieldEntry *>("table");
        QTest::addColumn<int>("leaves");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("bits");
        QTest::addColumn<int>("topIndex");

        const SDFrameFieldEntry *r1 = SdR1Fields;
        QTest::newRow("R1 start") << r1 << 32 << 48 << 0 << QByteArray("Start") << 0 << QByteArray("[47]")
                                  << 0;
        QTest::newRow("R1 index") << r1 << 32 << 48 << 2 << QByteArray("Command Index") << 2
                                  << QByteArray("[45:40]") << 2;
        // The status is split into two top-level rows. The leaves 3 to 18 come from the high half,
        // row 3, so the leaf index runs ahead of topIndex from here on.
        QTest::newRow("R1 status high first")
            << r1 << 32 << 48 << 3 << QByteArray("OUT_OF_RANGE") << 8 << QByteArray("[39]") << 3;
        QTest::newRow("R1 status high last")
            << r1 << 32 << 48 << 18 << QByteArray("CSD_OVERWRITE") << 23 << QByteArray("[24]") << 3;
        QTest::newRow("R1 status low first")
            << r1 << 32 << 48 << 19 << QByteArray("WP_ERASE_SKIP") << 24 << QByteArray("[23]") << 4;
        // 47 - 27 = 20, and four bits reach down to 17. Leaf 22 is the fourth of the low half,
        // which begins at leaf 19.
        QTest::newRow("R1 current state")
            << r1 << 32 << 48 << 22 << QByteArray("CURRENT_STATE") << 27 << QByteArray("[20:17]") << 4;
        QTest::newRow("R1 status low last")
            << r1 << 32 << 48 << 29 << QByteArray("reserved") << 38 << QByteArray("[9:8]") << 4;
        // After 29 leaves of status and header the CRC is leaf 30 but top-level row 5: the two
        // halves count as one row each.
        QTest::newRow("R1 CRC") << r1 << 32 << 48 << 30 << QByteArray("CRC") << 40 << QByteArray("[7:1]")
                                << 5;
        QTest::newRow("R1 end") << r1 << 32 << 48 << 31 << QByteArray("End Bit") << 47 << QByteArray("[0]")
                                << 6;
        QTest::newRow("R6 status") << Tab(SdR6Fields) << 18 << 48 << 5 << QByteArray("WP_ERASE_SKIP") << 24
                                   << QByteArray("[23]") << 5;
        // In a frame of 136 bits the high bit is 135 - 17 = 118.
        QTest::newRow("CSD v1 TAAC value") << Tab(SdR2CsdV1Fields) << 48 << 136 << 6 << QByteArray("TAAC")
                                           << 17 << QByteArray("[118:115]") << 3;
        // C_SIZE is cut where a byte of the frame ends: this part stops at bit 64, so the label
        // names the bits of the value and "bits" those of the frame.
        QTest::newRow("CSD v1 C_SIZE") << Tab(SdR2CsdV1Fields) << 48 << 136 << 21 << QByteArray("C_SIZE[9:2]")
                                       << 64 << QByteArray("[71:64]") << 4;
        QTest::newRow("CSD v1 CRC") << Tab(SdR2CsdV1Fields) << 48 << 136 << 46 << QByteArray("CRC") << 128
                                    << QByteArray("[7:1]") << 5;
        QTest::newRow("CSD v1 end") << Tab(SdR2CsdV1Fields) << 48 << 136 << 47 << QByteArray("End Bit") << 135
                                    << QByteArray("[0]") << 6;
        // The same leaf index as in version 1, but two cells further on and six bits wide: 135 -
        // 66 = 69, down to 64.
        QTest::newRow("CSD v2 C_SIZE") << Tab(SdR2CsdV2Fields) << 44 << 136 << 21
                                       << QByteArray("C_SIZE[21:16]") << 66 << QByteArray("[69:64]") << 4;
        QTest::newRow("CSD v2 CRC") << Tab(SdR2CsdV2Fields) << 44 << 136 << 42 << QByteArray("CRC") << 128
                                    << QByteArray("[7:1]") << 5;
        QTest::newRow("CID product revision")
            << Tab(SdR2CidFields) << 21 << 136 << 11 << QByteArray("Product revision") << 72
            << QByteArray("[63:56]") << 3;
        QTest::newRow("OCR 2.7-2.8V")
            << Tab(SdR3Fields) << 20 << 48 << 15 << QByteArray("2.7-2.8V") << 24 << QByteArray("[23]") << 3;
        // Index and topIndex are both 8, so the rows up to here have no sub-lists.
        QTest::newRow("I/O OCR in R4")
            << Tab(SdR4Fields) << 27 << 48 << 8 << QByteArray("3.5-3.6V") << 16 << QByteArray("[31]") << 8;
        QTest::newRow("free 48-bit COMMON") << Tab(UserDefined48Fields) << 9 << 48 << 3
                                            << QByteArray("[39:32]") << 8 << QByteArray("[39:32]") << 3;
        // Leaf 8 but row 4: the five leaves 3 to 7 share the one row 3.
        QTest::newRow("free 48-bit end") << Tab(UserDefined48Fields) << 9 << 48 << 8 << QByteArray("End Bit")
                                         << 47 << QByteArray("[0]") << 4;
        QTest::newRow("free 136-bit COMMON") << Tab(UserDefined136Fields) << 20 << 136 << 14
                                             << QByteArray("[39:32]") << 96 << QByteArray("[39:32]") << 14;
        // Eight groups of a byte each, three fields to a group: 24 leaves in 64 cells. The bit
        // numbers start again in each group, so cell 58, the third of the last byte, reads [45:40]
        // as in a command frame.
        QTest::newRow("filter, last group") << Tab(CommandFilterFields) << 24 << 64 << 23
                                            << QByteArray("Command") << 58 << QByteArray("[45:40]") << 23;
        QTest::newRow("filter, second group") << Tab(CommandFilterFields) << 24 << 64 << 3
                                              << QByteArray("Start") << 8 << QByteArray("[47]") << 3;
    }
    void walk()
    {
        QFETCH(const SDFrameFieldEntry *, table);
        QFETCH(int, leaves);
        QFETCH(int, length);
        QFETCH(int, index);
        QFETCH(QByteArray, label);
        QFETCH(int, position);
        QFETCH(QByteArray, bits);
        QFETCH(int, topIndex);
        const StorageFieldWalk walk = WalkFields(table);
        QCOMPARE(walk.leaves.size(), leaves);
        QCOMPARE(walk.length, length);
        // at() checks the index, and the leaf count has been compared before, so a shorter walk
        // fails there with both numbers.
        const StorageFieldLeaf &leaf = walk.leaves.at(index);
        // Wrapped in QByteArray so that the characters are compared and not the addresses.
        QCOMPARE(QByteArray(leaf.row->label), label);
        QCOMPARE(leaf.position, position);
        QCOMPARE(LeafBitsText(walk, leaf), bits);
        QCOMPARE(leaf.topIndex, topIndex);
        // Fields follow one another without a gap.
        int next = 0;
        // Each leaf must begin where the one before ended, which rules out overlaps as well as
        // gaps, and at the end the sum must be the frame length.
        for (const StorageFieldLeaf &l : walk.leaves) {
            QCOMPARE(l.position, next);
            next += l.width;
        }
        QCOMPARE(next, length);
    }

    // The "COMMON" row stands for its byte fields and yields none itself.
    void freeFrameFields()
    {
        const StorageFieldWalk walk = WalkFields(UserDefined48Fields);
        QByteArrayList labels;
        for (const StorageFieldLeaf &leaf : walk.leaves)
            labels << QByteArray(leaf.row->label) + '@' + LeafBitsText(walk, leaf);
        // One text holds count, order, labels and places, so an extra leaf for the common row
        // would show up here too.
        QCOMPARE(labels.join(' '),
                 QByteArray("Start@[47] Transmission bit@[46] [45:40]@[45:40] [39:32]@[39:32] "
                            "[31:24]@[31:24] [23:16]@[23:16] [15:8]@[15:8] [7:1]@[7:1] "
                            "End Bit@[0]"));
    }

    void captions_data()
    {
        // "caption" is the row's own short label, empty where it has none. "span" is the number of
        // cells the caption covers, 0 for a field that lies under the caption of another.
        QTest::addColumn<const SDFrameFieldEntry *>("table");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<int>("nth");
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("span");
        // The field is one bit wide, but its caption stretches over the eight cells 16 to 23, a
        // full line.
        QTest::newRow("OCR window") << Tab(SdR3Fields) << QByteArray("3.5-3.6V") << 0
                                    << QByteArray("VDD_VOLT") << 16 << 8;
        // Cell 21 lies within 16 to 23, so the field has no caption and no span of its own.
        QTest::newRow("OCR window, joined")
            << Tab(SdR3Fields) << QByteArray("3.0-3.1V") << 0 << QByteArray() << 21 << 0;
        // Cell 24 begins a line, and a caption does not reach over the line end, so this voltage
        // bit has a short one for itself.
        QTest::newRow("OCR 2.7-2.8V, a new line")
            << Tab(SdR3Fields) << QByteArray("2.7-2.8V") << 0 << QByteArray("V") << 24 << 1;
        QTest::newRow("CMD5 high window")
            << Tab(SdCmd5Fields) << QByteArray("3.5-3.6V") << 0 << QByteArray("VDD_VOLT") << 16 << 8;
        // In this table the fields from cell 24 on are again joined under one caption, where the
        // OCR response has a single cell.
        QTest::newRow("CMD5 low window")
            << Tab(SdCmd5Fields) << QByteArray("2.7-2.8V") << 0 << QByteArray("VDD_VOLT") << 24 << 8;
        QTest::newRow("a one-bit field")
            << Tab(SdR1Fields) << QByteArray("OUT_OF_RANGE") << 0 << QByteArray("O") << 8 << 1;
        // A wide field with its own caption spans its own width.
        QTest::newRow("a four-bit field")
            << Tab(SdR1Fields) << QByteArray("CURRENT_STATE") << 0 << QByteArray("CUR_STATE") << 27 << 4;
    }
    void captions()
    {
        QFETCH(const SDFrameFieldEntry *, table);
        QFETCH(QByteArray, label);
        QFETCH(int, nth);
        QFETCH(QByteArray, caption);
        QFETCH(int, position);
        QFETCH(int, span);
        const StorageFieldWalk walk = WalkFields(table);
        const int i = LeafIndex(walk, label, nth);
        QVERIFY(i >= 0);
        QCOMPARE(QByteArray(walk.leaves[i].row->shortLabel), caption);
        QCOMPARE(walk.leaves[i].position, position);
        // The function takes the walk and an index, since the span can reach over the leaves that
        // follow.
        QCOMPARE(FieldCaptionSpan(walk, i), span);
    }

    void editors_data()
    {
        QTest::addColumn<const SDFrameTableRef *>("list");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QByteArray>("help");
        QTest::addColumn<QByteArrayList>("menu");

        const SDFrameTableRef *cmd = SdCommandTables;
        const SDFrameTableRef *resp = SdResponseTables;
        // The menu that is generated for three bits: don't care and eight values. Its first text
        // is "XXh" although the preset of such a field is "Xh".
        QByteArrayList octal{"XXh (Any)", "0h", "1h", "2h", "3h", "4h", "5h", "6h", "7h"};
        QByteArrayList states;
        // Taken from the table itself up to its null, so the test asks that the menu shows the
        // list whole and in order, whatever the wording.
        for (int i = 0; SdCurrentStateTexts[i]; ++i)
            states << SdCurrentStateTexts[i];

        // The preset comes from the number in the entry name. It is written and typed in decimal,
        // as the base 10 says.
        QTest::newRow("CMD 17 command")
            << cmd << QByteArray("CMD 17 - READ_SINGLE_BLOCK") << QByteArray("Command") << QByteArray("17")
            << 10 << false << QByteArray("Command\n\nCMD 17 - READ_SINGLE_BLOCK") << QByteArrayList();
        // Number 0 is a real command and must not be taken for "no number", which would give XXh.
        QTest::newRow("CMD 0 command")
            << cmd << QByteArray("CMD 0 - GO_IDLE_STATE") << QByteArray("Command") << QByteArray("0") << 10
            << false << QByteArray("Command\n\nCMD 0 - GO_IDLE_STATE") << QByteArrayList();
        // The same label in another entry: without a number the field is open, its base is 16 and
        // the help is the label alone.
        QTest::newRow("any command") << cmd << QByteArray("Any Command") << QByteArray("Command")
                                     << QByteArray("XXh") << 16 << false << QByteArray("Command")
                                     << QByteArrayList();
        // A filter entry has no command number either, but its row asks for decimal entry and
        // brings its own explanation, so the entry name is not used for the help.
        QTest::newRow("filter command")
            << cmd << QByteArray("Filter") << QByteArray("Command") << QByteArray("XXh") << 10 << false
            << QByteArray("Command\n\nLA will trigger on those Command not in the input list.")
            << QByteArrayList();
        QTest::newRow("start bit") << cmd << QByteArray("CMD 17 - READ_SINGLE_BLOCK") << QByteArray("Start")
                                   << QByteArray("0") << 16 << true << QByteArray("Start")
                                   << QByteArrayList();
        // The table's fixed text is shown as it stands, with the b of a binary number, and the
        // base agrees with it.
        QTest::newRow("check bits, binary")
            << resp << QByteArray("SD R2(CID)") << QByteArray("Check bits") << QByteArray("111111b") << 2
            << true << QByteArray("Check bits") << QByteArrayList();
        // Without a list a one-bit field still gets a menu, made of don't care and both values.
        // The preset is a bare X, without the h of the menu text.
        QTest::newRow("a bit without a list")
            << resp << QByteArray("SD R2(CSD Ver.1)") << QByteArray("READ_BL_PARTIAL") << QByteArray("X")
            << 16 << false << QByteArray("READ_BL_PARTIAL") << QByteArrayList{"Xh (Any)", "0h", "1h"};
        QTest::newRow("three bits without a list")
            << resp << QByteArray("SD R4(I/O OCR)") << QByteArray("Num. of I/O Func.") << QByteArray("Xh")
            << 16 << false
            << QByteArray(
                   "Num. of I/O Func.\n\nIndicates the total number of I/O functions supported by this card.")
            << octal;
        // A field may have value texts and still open no menu, so the presence of a list does not
        // decide it.
        QTest::newRow("a list, no menu")
            << resp << QByteArray("SD R7") << QByteArray("Voltage accepted") << QByteArray("Xh") << 16
            << false << QByteArray("Voltage accepted") << QByteArrayList();
        QTest::newRow("speed class, no menu")
            << cmd << QByteArray("CMD 20 - SPEED_CLASS_CONTROL") << QByteArray("Speed Class Control")
            << QByteArray("Xh") << 16 << false << QByteArray("Speed Class Control") << QByteArrayList();
        // Row 4 is the low half of the status and its fourth sub-row is CURRENT_STATE, the same
        // place as leaf 22 in walk_data(). A row put in before it moves these two indexes.
        QTest::newRow("a value list")
            << resp << QByteArray("SD R1") << QByteArray("CURRENT_STATE") << QByteArray("Xh") << 16 << false
            << QByteArray("CURRENT_STATE\n\n") + SdR1Fields[4].subFields[3].description << states;
        // This help and that of the capacity bit below must not be swapped: one tells what the bit
        // means, the other when its own bit counts.
        QTest::newRow("OCR busy bit")
            << resp << QByteArray("SD R3(OCR)") << QByteArray("Card power up status bit") << QByteArray("X")
            << 16 << false
            << QByteArray("Card power up status bit\n\n"
                          "This bit is set to LOW if the card has not finished the power up routine.")
            << QByteArrayList{"Xh (Any)", "0h", "1h"};
        QTest::newRow("OCR capacity status")
            << resp << QByteArray("SD R3(OCR)") << QByteArray("Card Capacity Status") << QByteArray("X") << 16
            << false
            << QByteArray(
                   "Card Capacity Status\n\nThis bit is valid only when the card power up status bit is "
                   "set: 1 for a High or Extended Capacity card, 0 for a Standard Capacity card.")
            << QByteArrayList{"Xh (Any)", "0h", "1h"};
    }
    void editors()
    {
        QFETCH(const SDFrameTableRef *, list);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, preset);
        QFETCH(int, base);
        QFETCH(bool, fixed);
        QFETCH(QByteArray, help);
        QFETCH(QByteArrayList, menu);
        const SDFrameTableRef *ref = FindEntry(list, entry);
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        const int i = LeafIndex(walk, label);
        QVERIFY(i >= 0);
        const StorageFieldLeaf &leaf = walk.leaves[i];
        // The row alone is not enough here: preset, base and menu are asked of the leaf, which
        // also carries the width, while fixed state and help depend on the row.
        QCOMPARE(FieldPresetText(leaf, ref->name), preset);
        QCOMPARE(FieldBase(leaf), base);
        QCOMPARE(FieldIsFixed(*leaf.row), fixed);
        QCOMPARE(FieldHelpText(*leaf.row, ref->name), help);
        QCOMPARE(FieldMenuTexts(leaf), menu);
    }

    void menuChoice_data()
    {
        // "menuText" is what the user picks, "entered" what is then put into the field, and "bits"
        // what that text reads as.
        QTest::addColumn<const SDFrameFieldEntry *>("table");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("menuText");
        QTest::addColumn<QByteArray>("entered");
        QTest::addColumn<QByteArray>("bits");
        QTest::newRow("a value with its meaning")
            << Tab(SdR2CsdV1Fields) << QByteArray("READ_BL_LEN") << QByteArray("9h (512 Bytes)")
            << QByteArray("9h") << QByteArray("1001");
        // The h is dropped for a single bit, so the choice gives the same X as the preset.
        QTest::newRow("one bit, the generated don't care")
            << Tab(SdR2CsdV1Fields) << QByteArray("READ_BL_PARTIAL") << QByteArray("Xh (Any)")
            << QByteArray("X") << QByteArray("X");
        QTest::newRow("one bit, from its list")
            << Tab(SdR1Fields) << QByteArray("OUT_OF_RANGE") << QByteArray("1 (error)") << QByteArray("1")
            << QByteArray("1");
        // XXh stands for eight open bits in a field of three. Surplus X bits are cut off, so a
        // choice from the menu is not refused.
        QTest::newRow("three bits, the generated don't care")
            << Tab(SdR4Fields) << QByteArray("Num. of I/O Func.") << QByteArray("XXh (Any)")
            << QByteArray("XXh") << QByteArray("XXX");
        QTest::newRow("a generated value") << Tab(SdR4Fields) << QByteArray("Num. of I/O Func.")
                                           << QByteArray("5h") << QByteArray("5h") << QByteArray("101");
        // The meaning is not always in brackets: the value ends at the first blank, so "0h 0.5mA"
        // gives "0h".
        QTest::newRow("a meaning after a blank")
            << Tab(SdR2CsdV1Fields) << QByteArray("VDD_R_CURR_MIN") << QByteArray("0h 0.5mA")
            << QByteArray("0h") << QByteArray("000");
    }
    void menuChoice()
    {
        QFETCH(const SDFrameFieldEntry *, table);
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, menuText);
        QFETCH(QByteArray, entered);
        QFETCH(QByteArray, bits);
        const StorageFieldWalk walk = WalkFields(table);
        const int i = LeafIndex(walk, label);
        QVERIFY(i >= 0);
        const StorageFieldLeaf &leaf = walk.leaves[i];
        // Makes sure the row names a text the menu really offers; otherwise the conversion would
        // be tried on a made-up one.
        QVERIFY(FieldMenuTexts(leaf).contains(menuText));
        QCOMPARE(FieldMenuChoiceText(leaf, menuText), entered);
        BitPattern value;
        QString error;
        // Reads the entered text back, which shows that a choice from the menu is always accepted
        // as a value in these cases.
        QVERIFY2(ReadFieldValue(*leaf.row, leaf.width, entered, &value, &error), qPrintable(error));
        QCOMPARE(value.Text(), bits);
    }

    void valueText_data()
    {
        QTest::addColumn<int>("width");
        // An unsigned column, so the flags below carry the u suffix: Qt Test compares the type of
        // the value with that of the column.
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QByteArray>("bits");
        QTest::addColumn<QByteArray>("text");
        // A single bit is written without a suffix, whatever the flags say, as the next row shows
        // for 0x800.
        QTest::newRow("one bit, don't care") << 1 << 0u << QByteArray("X") << QByteArray("X");
        QTest::newRow("one bit, decimal flag") << 1 << 0x800u << QByteArray("1") << QByteArray("1");
        // A nibble of four X becomes one X digit: 0011 XXXX is 3Xh.
        QTest::newRow("hex") << 8 << 0u << QByteArray("0011XXXX") << QByteArray("3Xh");
        // One digit cannot say that a single bit of it is open, so the whole value goes over to
        // binary and nothing is lost.
        QTest::newRow("hex, a nibble partly X")
            << 8 << 0u << QByteArray("001X0000") << QByteArray("001X0000b");
        QTest::newRow("decimal") << 6 << 0x800u << QByteArray("010001") << QByteArray("17");
        // With no number to write in decimal the text is the hexadecimal don't care, two digits
        // for six bits.
        QTest::newRow("decimal, all X") << 6 << 0x800u << QByteArray("XXXXXX") << QByteArray("XXh");
        QTest::newRow("decimal, partly X") << 6 << 0x800u << QByteArray("01XX01") << QByteArray("01XX01b");
        QTest::newRow("binary") << 6 << 0x400u << QByteArray("010001") << QByteArray("010001b");
    }
    void valueText()
    {
        QFETCH(int, width);
        QFETCH(uint, flags);
        QFETCH(QByteArray, bits);
        QFETCH(QByteArray, text);
        // A row made up for the test, so that width and flags can be chosen freely. The leaf keeps
        // its address, so both live until the comparison is done.
        const SDFrameFieldEntry row{"F", "F", width, width - 1, nullptr, nullptr, nullptr, flags, nullptr};
        const StorageFieldLeaf leaf{&row, 0, width, 0, 0};
        BitPattern value = BitPattern::Make(width);
        // The pattern holds one character for each bit, '0', '1' or 'X', the highest first. The
        // text in the row must have at least `width` of them.
        std::memcpy(value.bits, bits.constData(), size_t(width));
        QCOMPARE(FieldValueText(leaf, value), text);
    }

    void pattern_data()
    {
        // In "value" and "mask" the zero bytes at the end may be left out, because Padded() adds
        // them. A mask bit of 1 means that the frame bit is compared.
        QTest::addColumn<const SDFrameTableRef *>("list");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("filter");
        const SDFrameTableRef *cmd = SdCommandTables;
        const SDFrameTableRef *resp = SdResponseTables;

        // Start 0, transmission 1, command 010001.
        QTest::newRow("CMD 17 as preset") << cmd << QByteArray("CMD 17 - READ_SINGLE_BLOCK") << QStringList()
                                          << QByteArray("51") << QByteArray("FF") << 1 << false;
        // 12h is hexadecimal and 34 decimal, 22h. The third address byte is not typed and stays
        // open, 00 in both texts. 1X0Xb is filled up to 00001X0X: value 0000 1000, mask 1111 1010.
        // The last byte with a matched bit is the fifth, so the length is 5.
        QTest::newRow("CMD 17 with an address")
            << cmd << QByteArray("CMD 17 - READ_SINGLE_BLOCK")
            << QStringList{"Data Address[31:24]=12h", "Data Address[23:16]=34", "Data Address [7:0]=1X0Xb"}
            << QByteArray("51 12 22 00 08") << QByteArray("FF FF FF 00 FA") << 5 << false;
        QTest::newRow("any command") << cmd << QByteArray("Any Command") << QStringList() << QByteArray("40")
                                     << QByteArray("C0") << 1 << false;
        // Nothing but the start bit is fixed, so the mask is 80, and even the direction of the
        // frame is open.
        QTest::newRow("free 48-bit frame") << cmd << QByteArray("User Defined(48bit)") << QStringList()
                                           << QByteArray("00") << QByteArray("80") << 1 << false;
        // 7Fh in [7:1] is moved up by one place and gives FE. The end bit was typed as 0, but it
        // stays out of the mask and so does not count.
        QTest::newRow("the end bit stays out")
            << cmd << QByteArray("User Defined(48bit)")
            << QStringList{"Transmission bit=1", "[45:40]=3Fh", "[39:32]=FFh", "[31:24]=FFh",
                           "[23:16]=FFh",        "[15:8]=FFh",  "[7:1]=7Fh",   "End Bit=0"}
            << QByteArray("7F FF FF FF FF FE") << QByteArray("FF FF FF FF FF FE") << 6 << false;
        // "*=0" also writes to the fixed check bits, yet the first byte stays 3F. 136 bits are
        // exactly 17 bytes, the full size of the pattern.
        QTest::newRow("136 bits fill 17 bytes")
            << resp << QByteArray("SD R2(CID)") << QStringList{"*=0"}
            << QByteArray("3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")
            << QByteArray("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FE") << 17 << false;
        // Leaves 2 and 5 are the command fields of the first two groups; by label the second could
        // not be reached. 17 is 11h and 18 is 12h. The mask BF leaves the transmission bit open,
        // and the groups not used match the start bit alone, 80.
        QTest::newRow("the filter") << cmd << QByteArray("Filter") << QStringList{"#2=17", "#5=18"}
                                    << QByteArray("11 12 00 00 00 00 00 00")
                                    << QByteArray("BF BF 80 80 80 80 80 80") << 8 << true;
        QTest::newRow("fixed fields keep their text")
            << resp << QByteArray("SD R1") << QStringList{"Start=1", "Transmission bit=1"} << QByteArray("00")
            << QByteArray("C0") << 1 << false;
    }
    void pattern()
    {
        QFETCH(const SDFrameTableRef *, list);
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, mask);
        QFETCH(int, length);
        QFETCH(bool, filter);
        const SDFrameTableRef *ref = FindEntry(list, entry);
        QVERIFY(ref);
        const StorageFieldWalk walk = WalkFields(ref->table);
        StorageTriggerPattern pattern;
        QString error;
        // The texts go in by leaf order, one for each leaf, so TextsFor must be given the same
        // walk.
        QVERIFY2(BuildFieldPattern(walk, TextsFor(walk, ref->name, texts), &pattern, &error),
                 qPrintable(error));
        // All 17 bytes are compared and not just the used ones, so bytes behind the length must be
        // zero in value and mask.
        QCOMPARE(HexBytes(pattern.value, StorageTriggerPattern::kBytes), Padded(value));
        QCOMPARE(HexBytes(pattern.mask, StorageTriggerPattern::kBytes), Padded(mask));
        QCOMPARE(pattern.length, length);
        QCOMPARE(pattern.filterTable, filter);
    }

    // A user's command name gives the command number only when it is an
    // integer that fits the six bits; anything else leaves them open.
    void entryNumber_data()
    {
        // "number" is the text found in the name, and "preset" is what the field makes of it.
        // "mask0" is the first mask byte: FF with the index matched, C0 with start and
        // transmission bit alone.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<QByteArray>("mask0");
        // The number may stand anywhere in the name, with words on both sides.
        QTest::newRow("a number") << QByteArray("MYCMD 21 go") << QByteArray("21") << QByteArray("21")
                                  << QByteArray("FF");
        // The largest value of six bits, 2^6 - 1; the 64 further down is the first that is turned
        // away.
        QTest::newRow("the largest") << QByteArray("63") << QByteArray("63") << QByteArray("63")
                                     << QByteArray("FF");
        QTest::newRow("zero") << QByteArray("CMD 0") << QByteArray("0") << QByteArray("0")
                              << QByteArray("FF");
        // The sign belongs to the number found. If it were skipped, "-1" would quietly preset
        // command 1.
        QTest::newRow("negative") << QByteArray("-1") << QByteArray("-1") << QByteArray("XXh")
                                  << QByteArray("C0");
        QTest::newRow("too large") << QByteArray("64") << QByteArray("64") << QByteArray("XXh")
                                   << QByteArray("C0");
        // The fraction is taken as a whole and then turned away. Reading up to the point would
        // give command 9.
        QTest::newRow("a fraction") << QByteArray("9.5") << QByteArray("9.5") << QByteArray("XXh")
                                    << QByteArray("C0");
        QTest::newRow("a decimal comma")
            << QByteArray("CMD 7,5") << QByteArray("7,5") << QByteArray("XXh") << QByteArray("C0");
        // The same holds for an exponent: stopping at the e would give command 1.
        QTest::newRow("an exponent") << QByteArray("1e3") << QByteArray("1e3") << QByteArray("XXh")
                                     << QByteArray("C0");
        QTest::newRow("no number") << QByteArray("MYCMD") << QByteArray() << QByteArray("XXh")
                                   << QByteArray("C0");
    }
    void entryNumber()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, number);
        QFETCH(QByteArray, preset);
        QFETCH(QByteArray, mask0);
        // Finding the number and judging it are two steps: this one returns "64" or "9.5" as it
        // stands, and the preset then decides whether it is a command number.
        QCOMPARE(EntryNumberText(name.constData()), number);
        const StorageFieldWalk walk = WalkFields(UserCommandFields);
        const int i = LeafIndex(walk, "Command");
        QCOMPARE(FieldPresetText(walk.leaves[i], name.constData()), preset);
        StorageTriggerPattern pattern;
        QString error;
        QVERIFY2(BuildFieldPattern(walk, FieldPresetTexts(walk, name.constData()), &pattern, &error),
                 qPrintable(error));
        // One byte is enough, since the index lies entirely in the first byte of the frame.
        QCOMPARE(HexBytes(pattern.mask, 1), mask0);
    }

    // Texts for the six-bit command index: what reads, and what is refused
    // with the field named rather than cut to fit.
    void readValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bits"); // empty: refused
        QTest::addColumn<QString>("error");
        // 17 is 16 + 1, filled up with zeros on the left to six bits: 010001.
        QTest::newRow("decimal") << QByteArray("17") << QByteArray("010001") << QString();
        QTest::newRow("the largest") << QByteArray("63") << QByteArray("111111") << QString();
        QTest::newRow("hex") << QByteArray("3fh") << QByteArray("111111") << QString();
        QTest::newRow("hex, leading zero") << QByteArray("05H") << QByteArray("000101") << QString();
        // Seven digits for six bits, but the one in front is a zero and can go without changing
        // the value.
        QTest::newRow("binary, leading zero") << QByteArray("0111111b") << QByteArray("111111") << QString();
        // Missing bits on the left are zeros and not X, so the three digits become 0001X0.
        QTest::newRow("binary with X") << QByteArray("1X0b") << QByteArray("0001X0") << QString();
        // Here too the surplus bits are dropped: eight X for six bits leave six. With a 1 among
        // the surplus bits the text would not fit.
        QTest::newRow("hex X, wider than the field")
            << QByteArray("XXh") << QByteArray("XXXXXX") << QString();
        // Terms are put one behind the other, each with its own number of bits: 1 and XXXX make
        // 1XXXX, filled up to 01XXXX.
        QTest::newRow("joined terms") << QByteArray("1b, Xh") << QByteArray("01XXXX") << QString();
        // Without a suffix X means the whole field, not one digit or one bit.
        QTest::newRow("a lone X") << QByteArray("x") << QByteArray("XXXXXX") << QString();
        // A blank field counts as don't care and not as zero or a mistake.
        QTest::newRow("empty") << QByteArray(" ") << QByteArray("XXXXXX") << QString();
        QTest::newRow("decimal too wide")
            << QByteArray("64") << QByteArray() << "Command Index (6 bits): the value 64 does not fit";
        // 40h is 0100 0000. The top zero could be dropped, but the 1 in the seventh place could
        // not.
        QTest::newRow("hex too wide")
            << QByteArray("40h") << QByteArray() << "Command Index (6 bits): the value 40h does not fit";
        QTest::newRow("binary too wide") << QByteArray("1000000b") << QByteArray()
                                         << "Command Index (6 bits): the value 1000000b does not fit";
        QTest::newRow("negative") << QByteArray("-1") << QByteArray()
                                  << "Command Index (6 bits): \"-1\" is not a value";
        QTest::newRow("a fraction") << QByteArray("9.5") << QByteArray()
                                    << "Command Index (6 bits): \"9.5\" is not a value";
        QTest::newRow("an exponent") << QByteArray("1e3") << QByteArray()
                                     << "Command Index (6 bits): \"1e3\" is not a value";
        // 1 and 2 have no width in bits as decimal numbers, so they cannot be put one behind the
        // other as the binary and hexadecimal terms above.
        QTest::newRow("decimal joined")
            << QByteArray("1 2") << QByteArray() << "Command Index (6 bits): \"1 2\" is not a value";
        // The value is zero and would fit, but the digits are counted first, and 70 are more than
        // 64.
        QTest::newRow("beyond 64 bits")
            << QByteArray(QByteArray(70, '0') + 'b') << QByteArray()
            << "Command Index (6 bits): \"" + QString(70, QLatin1Char('0')) + "b\" has more than 64 bits";
    }
    void readValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bits);
        QFETCH(QString, error);
        // The value starts out with the width of the field, six bits, the same width that is
        // passed to the reader.
        BitPattern value = BitPattern::Make(6);
        QString message;
        const bool ok = ReadFieldValue(CommandIndexRow, 6, text, &value, &message);
        // An empty "bits" stands for a refusal, so this one comparison covers both outcomes.
        QCOMPARE(ok, !bits.isEmpty());
        // On refusal it is the beginning of the message that is compared, so it may go on with
        // further advice.
        if (ok)
            QCOMPARE(value.Text(), bits);
        else
            QVERIFY2(message.startsWith(error), qPrintable(message));
    }

    // A refused text fails the whole pattern, names the field and leaves
    // the caller's pattern as it was.
    void refusedValueKeepsPattern()
    {
        const SDFrameTableRef *ref = FindEntry(SdResponseTables, "SD R1");
        const StorageFieldWalk walk = WalkFields(ref->table);
        StorageTriggerPattern pattern;
        // Marks that a new pattern would not have by chance: if the failed call cleared or partly
        // filled the pattern, they would be gone.
        pattern.value[0] = 0xAB;
        pattern.length = 3;
        QString error;
        // 1Fh is 31 and needs five bits, one more than CURRENT_STATE has. The start bit and other
        // fields before it are in order, so this also catches a pattern written field by field
        // before the fault is found.
        QVERIFY(!BuildFieldPattern(walk, TextsFor(walk, ref->name, {"CURRENT_STATE=1Fh"}), &pattern, &error));
        QCOMPARE(error, QStringLiteral("CURRENT_STATE (4 bits): the value 1Fh does not fit"));
        QCOMPARE(pattern.value[0], uint8_t(0xAB));
        QCOMPARE(pattern.length, 3);
        // Three texts for the 32 leaves of R1: the counts must agree, and a short list is refused
        // instead of taking the rest as open.
        QVERIFY(!BuildFieldPattern(walk, QVector<QByteArray>(3), &pattern, &error));
        // The same string is used for both calls, so this also shows that a new message replaces
        // the old one and is not added to it.
        QCOMPARE(error, QStringLiteral("3 value texts for 32 fields"));
    }
};

// The moc file that follows needs the complete class before it, and the class in turn needs the
// moc file for its slots to be found and run.
LUMIDEX_TEST_GUILESS_MAIN(TestSDFieldTables)
#include "TestSDFieldTables.moc"
