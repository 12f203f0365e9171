// The statistics trees of the protocol-analyzer page: built from the rows,
// refreshed in place while their shape stays, each item's own counts, and
// the row an item stands for found again in a newer snapshot.

#include "TestSuites.h"

#include "papage/ui/PAStatisticsTree.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>

namespace
{
PTC_STAT Row(const char *name, qint32 transactions, qint32 bytes, StatRowList children = {})
{
    PTC_STAT row;
    row.SetName(QString::fromLatin1(name));
    row.transactions = transactions;
    row.bytes = bytes;
    row.children = std::move(children);
    return row;
}

// Bus → two addresses, the second with an acknowledge row below it.
StatRowList Rows(qint32 scale = 1)
{
    return {Row("Bus", 10 * scale, 40 * scale,
                {Row("0x50", 4 * scale, -1), Row("0x68", 6 * scale, 24 * scale, {Row("NAK", 2 * scale, -1)})}),
            Row("Errors", -1, -1)};
}

QStringList Texts(const QTreeWidget &tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        out << QStringLiteral("%1|%2|%3").arg((*it)->text(0), (*it)->text(1), (*it)->text(2));
    return out;
}
} // namespace

class TestPAStatisticsTree : public QObject
{
    Q_OBJECT
private slots:
    void fillShowsEveryRowWithItsCounts()
    {
        QTreeWidget tree;
        PAStatisticsTree::Fill(&tree, Rows());
        QCOMPARE(Texts(tree), QStringList({"Bus|10|40", "0x50|4|", "0x68|6|24", "NAK|2|", "Errors||"}));
        QCOMPARE(tree.topLevelItem(0)->child(1)->child(0)->text(0), QStringLiteral("NAK"));
    }

    // While the rows keep their shape the items stay (expanded items and
    // the selection with them) and every item, at any depth, shows its own
    // row's counts: not those of the row at its pre-order position among
    // the top-level rows.
    void refillKeepsItemsAndRefreshesTheirOwnCounts()
    {
        QTreeWidget tree;
        PAStatisticsTree::Fill(&tree, Rows());
        QTreeWidgetItem *nak = tree.topLevelItem(0)->child(1)->child(0);
        tree.setCurrentItem(nak);
        PAStatisticsTree::Fill(&tree, Rows(3));
        QCOMPARE(tree.topLevelItem(0)->child(1)->child(0), nak);
        QCOMPARE(tree.currentItem(), nak);
        QCOMPARE(Texts(tree), QStringList({"Bus|30|120", "0x50|12|", "0x68|18|72", "NAK|6|", "Errors||"}));
    }

    // Every name shows whole, at any depth, also below an item expanded
    // after the tree was filled, in a tree as narrow as the navigator.
    void namesShowWhole()
    {
        QTreeWidget tree;
        tree.setHeaderLabels({QStringLiteral("Discription"), QStringLiteral("Txns"), QStringLiteral("Bytes")});
        tree.resize(250, 300);
        StatRowList rows = Rows();
        rows[0].children[1].children.push_back(Row("7 bit Address 50h (EEPROM write)", 1, 3));
        PAStatisticsTree::Fill(&tree, rows);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.expandAll();
        QCoreApplication::processEvents();
        const int margin = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
        int checked = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            const QString name = (*it)->text(0);
            // From the item's indented start to the end of the name column.
            const int end = tree.header()->sectionViewportPosition(0) + tree.header()->sectionSize(0);
            const int room = end - tree.visualItemRect(*it).left() - margin;
            QVERIFY2(tree.fontMetrics().horizontalAdvance(name) <= room,
                     qPrintable(QStringLiteral("%1: %2 pixels").arg(name).arg(room)));
            ++checked;
        }
        QCOMPARE(checked, 6);
    }

    void rebuild_data()
    {
        QTest::addColumn<int>("change");
        // A new row anywhere changes the count; the same count in another
        // shape (a row moved below another) must be built again too.
        QTest::newRow("new child") << 0;
        QTest::newRow("same count, other shape") << 1;
        QTest::newRow("no rows") << 2;
    }
    void rebuild()
    {
        QFETCH(int, change);
        QTreeWidget tree;
        PAStatisticsTree::Fill(&tree, Rows());
        StatRowList rows = Rows();
        QStringList expected;
        if (change == 0) {
            rows[0].children.push_back(Row("0x70", 1, 1));
            expected = QStringList({"Bus|10|40", "0x50|4|", "0x68|6|24", "NAK|2|", "0x70|1|1", "Errors||"});
        } else if (change == 1) {
            rows[0].children[1].children.clear();
            rows[0].children[0].children.push_back(Row("ACK", 9, -1));
            expected = QStringList({"Bus|10|40", "0x50|4|", "ACK|9|", "0x68|6|24", "Errors||"});
        } else {
            rows.clear();
        }
        PAStatisticsTree::Fill(&tree, rows);
        QCOMPARE(Texts(tree), expected);
    }

    void rowOfAnItem()
    {
        QTreeWidget tree;
        StatRowList rows = Rows();
        PAStatisticsTree::Fill(&tree, rows);
        QTreeWidgetItem *nak = tree.topLevelItem(0)->child(1)->child(0);
        // A newer snapshot: the row is found in it, not in the old list.
        const StatRowList newer = Rows(2);
        const PTC_STAT *row = PAStatisticsTree::RowOf(nak, newer);
        QVERIFY(row);
        QCOMPARE(row, &newer[0].children[1].children[0]);
        QCOMPARE(row->transactions, 4);
        // Rows that no longer have it answer null.
        StatRowList fewer = Rows();
        fewer[0].children.pop_back();
        QVERIFY(!PAStatisticsTree::RowOf(nak, fewer));
        QVERIFY(!PAStatisticsTree::RowOf(nullptr, rows));
    }
};

LUMIDEX_TEST_MAIN(TestPAStatisticsTree)
#include "TestPAStatisticsTree.moc"
