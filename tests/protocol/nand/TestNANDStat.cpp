// The NAND statistics: one row per command, erased block addresses under
// their command, and what happens past the table's room.

#include "TestSuites.h"

#include "protocol/nand/core/cNANDStat.h"

#include <QtTest>

namespace {
// One command row of the decoder: item index, code, length, name and the
// erase addresses it hands over.
struct StatCall
{
    // The statistics tell commands apart by this index: calls with the same item add to one row.
    int item;
    // The command bytes are packed with the last one lowest, so 0x60D0 is 60h-D0h. A leading 00h
    // leaves no trace in the number, which is why the length goes with it.
    quint32 code;
    int length;
    const char *name;
    QVector<qint64> addresses;
    // Passed through to AddCommand; the data row on the repeat flag shows its effect on the
    // address counts.
    bool repeat;
};
using StatCalls = QVector<StatCall>;

// "name:count", children indented by one blank per level.
void TreeLines(const StatRowList &rows, const QString &indent, QStringList &out)
{
    // Walks depth first, a parent before its children. The blanks in the expected lines are the
    // level's indent plus those in the name itself: a command row has one from its level and two
    // from its name.
    for (const PTC_STAT &row : rows) {
        out << indent + row.Name() + QLatin1Char(':') + QString::number(row.transactions);
        TreeLines(row.children, indent + QLatin1Char(' '), out);
    }
}

QStringList Tree(cNANDStat &stat)
{
    StatRowList rows;
    stat.Snapshot(&rows);
    QStringList out;
    TreeLines(rows, QString(), out);
    return out;
}

// An empty address list is handed over as a null pointer with a count of 0, the form for commands
// that erase nothing.
void Feed(cNANDStat &stat, const StatCalls &calls)
{
    for (const StatCall &c : calls)
        stat.AddCommand(c.code, c.length, QString::fromLatin1(c.name), c.item,
                        c.addresses.isEmpty() ? nullptr : c.addresses.constData(), c.addresses.size(),
                        c.repeat);
}
} // namespace

// The macro has to stand outside the namespaces. It makes the type known to Qt's meta-type system,
// through which addColumn and QFETCH handle the column.
Q_DECLARE_METATYPE(StatCalls)

class TestNANDStat : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void rowTexts_data();
    void rowTexts();
    void pastTheTable();
    void restoredRowsAreNotCountedIn();
};

void TestNANDStat::counts_data()
{
    QTest::addColumn<StatCalls>("calls");
    QTest::addColumn<QStringList>("tree");

    // The root row shows -1 in place of a count, and it is there even when no command was fed.
    const QString root = QStringLiteral("NAND Flash:-1");
    QTest::newRow("an empty capture") << StatCalls{} << QStringList{root};
    // Item 3 comes before item 1 because it was seen first; the rows are not sorted by index or
    // code.
    QTest::newRow("commands by item, in first-seen order")
        << StatCalls{{3, 0x70, 1, "READ STATUS", {}, false},
                     {1, 0x0030, 2, "PAGE READ", {}, false},
                     {3, 0x70, 1, "READ STATUS", {}, false}}
        << QStringList{root, "   READ STATUS(70h):2", "   PAGE READ(00h-30h):1"};
    // The command row counts the three erases, while the Block Address row counts the two
    // different addresses.
    QTest::newRow("an erase three times on two blocks")
        << StatCalls{{5, 0x60D0, 2, "BLOCK ERASE", {0x000040}, false},
                     {5, 0x60D0, 2, "BLOCK ERASE", {0x000040}, false},
                     {5, 0x60D0, 2, "BLOCK ERASE", {0x000080}, false}}
        << QStringList{root, "   BLOCK ERASE(60h-D0h):3", "    Block Address:2", "   000040h:2",
                       "   000080h:1"};
    // One command counts once however many addresses it brings, but an address given twice in it
    // counts twice.
    QTest::newRow("several addresses in one erase, one of them twice")
        << StatCalls{{5, 0x60D0, 2, "BLOCK ERASE", {0x10, 0x20, 0x10}, false}}
        << QStringList{root, "   BLOCK ERASE(60h-D0h):1", "    Block Address:2", "   000010h:2",
                       "   000020h:1"};
    // The first call finds no addresses yet and counts 40h twice, the second adds one more: 3 for
    // the address against 2 for the command.
    QTest::newRow("the repeat flag counts the first address of an empty list twice")
        << StatCalls{{5, 0x60D0, 2, "BLOCK ERASE", {0x40}, true}, {5, 0x60D0, 2, "BLOCK ERASE", {0x40}, true}}
        << QStringList{root, "   BLOCK ERASE(60h-D0h):2", "    Block Address:1", "   000040h:3"};
}

void TestNANDStat::counts()
{
    QFETCH(StatCalls, calls);
    QFETCH(QStringList, tree);
    cNANDStat stat(nullptr);
    stat.ResetRows();
    Feed(stat, calls);
    QCOMPARE(Tree(stat), tree);
}

void TestNANDStat::rowTexts_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    // The length decides how many bytes are shown, from 1 to 4; 0 and 5 give an empty text.
    QTest::newRow("1 byte") << 0xFFu << 1 << "  RESET(FFh)";
    QTest::newRow("2 bytes") << 0x0030u << 2 << "  RESET(00h-30h)";
    QTest::newRow("3 bytes") << 0x603AD0u << 3 << "  RESET(60h-3Ah-D0h)";
    QTest::newRow("4 bytes") << 0x80851011u << 4 << "  RESET(80h-85h-10h-11h)";
    QTest::newRow("no length") << 0x70u << 0 << "";
    QTest::newRow("too long") << 0x70u << 5 << "";
}

void TestNANDStat::rowTexts()
{
    QFETCH(quint32, code);
    QFETCH(int, length);
    QFETCH(QString, text);
    QCOMPARE(cNANDStat::CommandRowText(QStringLiteral("RESET"), code, length), text);
    // Addresses are padded to six hex digits, and a negative one leaves just the "h".
    QCOMPARE(cNANDStat::AddressRowText(0xABC), QStringLiteral("000ABCh"));
    QCOMPARE(cNANDStat::AddressRowText(-1), QStringLiteral("h"));
}

void TestNANDStat::pastTheTable()
{
    // 600 different commands: 511 rows of their own, the rest counted in
    // one row; an erase on 70,000 blocks: 65,536 address rows and one for
    // the rest. Nothing is lost from the counts.
    cNANDStat stat(nullptr);
    stat.ResetRows();
    // The codes repeat from item 256 on, yet the 600 items stay separate commands, since the item
    // and not the code is the key.
    for (int item = 0; item < 600; ++item)
        stat.AddCommand(quint32(item & 0xFF), 1, QStringLiteral("C"), item, nullptr, 0, false);
    std::vector<qint64> blocks(70000);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = qint64(i) * 64;
    // Item 0 already has a row from the loop, so this erase is added to it; that is why
    // commands[0] counts 2 below.
    stat.AddCommand(0x60D0, 2, QStringLiteral("BLOCK ERASE"), 0, blocks.data(), int(blocks.size()), false);
    StatRowList rows;
    stat.Snapshot(&rows);
    QCOMPARE(rows.size(), size_t(1));
    const StatRowList &commands = rows[0].children;
    QCOMPARE(commands.size(), size_t(cNANDStat::kMaxCommands + 1));
    QCOMPARE(commands.back().Name(), QStringLiteral("  Other Commands"));
    // 600 - 511 leaves 89 calls in the shared row.
    QCOMPARE(commands.back().transactions, 600 - cNANDStat::kMaxCommands);
    QCOMPARE(commands[0].transactions, 2);
    const PTC_STAT &header = commands[0].children.at(0);
    // The header stops at the 65,536 addresses with rows of their own; the other 4,464 appear in
    // the last child.
    QCOMPARE(header.transactions, cNANDStat::kMaxAddresses);
    QCOMPARE(header.children.size(), size_t(cNANDStat::kMaxAddresses + 1));
    QCOMPARE(header.children.back().Name(), QStringLiteral("Other Addresses"));
    QCOMPARE(header.children.back().transactions, 70000 - cNANDStat::kMaxAddresses);

    // The capture's end forgets the table but keeps the rows for the view.
    stat.ClearValueTable();
    // Taken into a second list, because "commands" still refers into the first.
    StatRowList after;
    stat.Snapshot(&after);
    QCOMPARE(after[0].children.size(), commands.size());
}

void TestNANDStat::restoredRowsAreNotCountedIn()
{
    cNANDStat stat(nullptr);
    StatRowList restored(2);
    restored[0].SetName(QStringLiteral("kept"));
    // Rows put in from outside stay as they are: the command added next makes no row and changes
    // no count. The second row was given no name, hence ":-1".
    stat.ReplaceRows(restored);
    stat.AddCommand(0x70, 1, QStringLiteral("READ STATUS"), 1, nullptr, 0, false);
    QCOMPARE(Tree(stat), (QStringList{"kept:-1", ":-1"}));
}

LUMIDEX_TEST_GUILESS_MAIN(TestNANDStat)
#include "TestNANDStat.moc"
