// The eSPI statistics tree: its fixed rows and a count reaching every row
// above the counted one.

#include "TestSuites.h"

#include "protocol/espi/core/cESPIStat.h"

#include <QtTest>

#include <functional>
#include <map>

namespace {
// Every row's count by id, walking the snapshot; the root's id is 0.
std::map<int, qint32> ESPICounts(cESPIStat &stat)
{
    StatRowList rows;
    std::map<int, qint32> out;
    // A failed snapshot gives an empty map, which the row total in count() then catches.
    if (!stat.Snapshot(&rows))
        return out;
    // The lambda calls itself for the children, so it needs a named std::function captured by
    // reference. Rows sharing an id would overwrite each other in the map and lower its size.
    std::function<void(const StatRowList &)> walk = [&](const StatRowList &list) {
        for (const PTC_STAT &row : list) {
            out[row.id] = row.transactions;
            walk(row.children);
        }
    };
    walk(rows);
    return out;
}
} // namespace

// Each test builds its own cESPIStat, so counts never carry over between tests or data rows.
class TestESPIStat : public QObject
{
    Q_OBJECT

private slots:
    void tree();
    void count_data();
    void count();
    void resetClearsCounts();
};

void TestESPIStat::tree()
{
    cESPIStat stat(nullptr);
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].Name(), QStringLiteral("eSPI Bus"));
    // The root holds -1 in place of a count, whereas counted rows start at 0.
    QCOMPARE(rows[0].transactions, -1);
    const StatRowList &top = rows[0].children;
    QStringList names;
    for (const PTC_STAT &row : top)
        names << row.Name();
    QCOMPARE(names, (QStringList{"Error Count", "Trigger Count", "Reset Count", "Peripheral Channel",
                                 "VWire Channel", "OOB Message Channel", "Flash Access Channel",
                                 "Channel Independent", "Response"}));
    QCOMPARE(int(top[0].children.size()), 7);
    QCOMPARE(top[0].children[6].Name(), QStringLiteral("Wait Count Error"));
    QCOMPARE(top[0].children[6].id, qint16(8));
    // secondId holds the parent's id: 1 is Error Count here, and 21 further down is PUT_IO_SHORT.
    // Ids do not follow a plain depth-first order, so they are checked separately from positions.
    QCOMPARE(top[0].children[6].secondId, qint16(1));
    const PTC_STAT &peripheral = top[3];
    QCOMPARE(int(peripheral.children.size()), 6);
    QCOMPARE(peripheral.children[4].Name(), QStringLiteral("PUT_IO_SHORT"));
    QCOMPARE(int(peripheral.children[4].children.size()), 6);
    QCOMPARE(peripheral.children[4].children[0].Name(), QStringLiteral("IORD_SHORT x1"));
    QCOMPARE(peripheral.children[4].children[0].secondId, qint16(21));
    QCOMPARE(peripheral.children[5].Name(), QStringLiteral("PUT_MEM32_SHORT"));
    QCOMPARE(int(peripheral.children[5].children.size()), 6);
    QCOMPARE(peripheral.children[5].children[5].Name(), QStringLiteral("MEMWR32_SHORT x4"));
    QCOMPARE(top[8].children[3].Name(), QStringLiteral("FATAL_ERROR"));
    QCOMPARE(top[8].children[3].id, qint16(49));
    QCOMPARE(top[8].children[3].transactions, 0);
}

void TestESPIStat::count_data()
{
    QTest::addColumn<int>("id");
    // The ids expected to rise: the counted row first, then its ancestors. The root is left out
    // because it stays at -1.
    QTest::addColumn<QList<int>>("raised");
    // Counting 22 also raises its parent PUT_IO_SHORT, 21, and then Peripheral Channel, 11.
    QTest::newRow("IORD_SHORT x1") << 22 << QList<int>{22, 21, 11};
    QTest::newRow("MEMWR32_SHORT x4") << 34 << QList<int>{34, 28, 11};
    QTest::newRow("PUT_PC") << 17 << QList<int>{17, 11};
    QTest::newRow("Frame Length Error") << 5 << QList<int>{5, 1};
    // A top-level row has only the root above it, so it rises alone.
    QTest::newRow("Trigger Count") << 9 << QList<int>{9};
    QTest::newRow("GET_STATUS") << 43 << QList<int>{43, 15};
    QTest::newRow("FATAL_ERROR") << 49 << QList<int>{49, 16};
    // These ids must change nothing: 0 is the root, 50 is one past the last row, and 40000 does
    // not fit the 16-bit row id.
    QTest::newRow("none: -1") << -1 << QList<int>{};
    QTest::newRow("none: 0") << 0 << QList<int>{};
    QTest::newRow("none: 50") << 50 << QList<int>{};
    QTest::newRow("none: 40000") << 40000 << QList<int>{};
}

void TestESPIStat::count()
{
    QFETCH(int, id);
    QFETCH(QList<int>, raised);
    cESPIStat stat(nullptr);
    stat.CountStatistic(id, 1);
    // Adding 1 and then 2 must give 3. Overwriting the count, or counting calls, would give 2.
    stat.CountStatistic(id, 2);
    const std::map<int, qint32> counts = ESPICounts(stat);
    // The root plus ids 1 to 49. Checking the size first keeps the loop from passing on an empty
    // or incomplete map.
    QCOMPARE(int(counts.size()), 50);
    for (const auto &entry : counts) {
        if (entry.first == 0)
            QCOMPARE(entry.second, -1);
        else
            QCOMPARE(entry.second, raised.contains(entry.first) ? 3 : 0);
    }
    if (!raised.isEmpty())
        QCOMPARE(stat.Count(id), 3);
}

void TestESPIStat::resetClearsCounts()
{
    cESPIStat stat(nullptr);
    // Ids 25 and 46 lie in different branches, so the reset has to clear more than one path. The
    // count of 21 shows that 25 reached its parent before the reset.
    stat.CountStatistic(25);
    stat.CountStatistic(46);
    QCOMPARE(stat.Count(21), 1);
    stat.ResetRows();
    for (const auto &entry : ESPICounts(stat))
        QCOMPARE(entry.second, entry.first == 0 ? -1 : 0);
    // Counting again after the reset must give 1, not 2, and still reach row 11, so the reset
    // clears the numbers but keeps the links between rows.
    stat.CountStatistic(25);
    QCOMPARE(stat.Count(25), 1);
    QCOMPARE(stat.Count(11), 1);
}

LUMIDEX_TEST_APPLESS_MAIN(TestESPIStat)
#include "TestESPIStat.moc"
