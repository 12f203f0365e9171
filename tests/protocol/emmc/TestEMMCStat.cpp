// The eMMC statistics tree, counted directly: its groups, the children
// made on first use and found by their keys, the data classes it splits by.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/emmc/core/cEMMCStat.h"

#include <QtTest>

#include <functional>

using Step = std::function<void(cEMMCStat &)>;
// Lets QTest carry a Step in a data column; without it addColumn and QFETCH could not store the
// function in a QVariant. The macro has to stand at global scope.
Q_DECLARE_METATYPE(Step)

class TestEMMCStat : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void childrenFoundByKey();
};

// A row pairs the calls to make with the tree lines that must differ afterwards, written as
// name:count/bytes with a leading space for a child. The lines must be in tree order, since the
// lists are compared element by element.
void TestEMMCStat::counts_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QStringList>("changed");

    // Only the rows a step changes are listed; the rest stay at 0/0.
    QTest::newRow("two single-block reads") << Step([](cEMMCStat &s) {
        // The call takes no size and adds 512 bytes by itself: two calls give 2/1024.
        s.AddSingleRead();
        s.AddSingleRead();
    }) << QStringList{"Read SC of CMD17:2/1024", " 1 Sectors:2/1024"};
    QTest::newRow("reads of 4 and 8 blocks") << Step([](cEMMCStat &s) {
        // The byte count is taken as passed, not worked out from the blocks: the two calls for 4
        // blocks share one child with 2048 + 2000 = 4048, and the parent sums 8144.
        s.AddMultiRead(4, 2048);
        s.AddMultiRead(8, 4096);
        s.AddMultiRead(4, 2000);
    }) << QStringList{"Read SC of CMD18:3/8144", " 4 Sectors:2/4048", " 8 Sectors:1/4096"};
    QTest::newRow("a write's CRC16 error") << Step([](cEMMCStat &s) { s.AddCrcError(3, 1); })
                                           << QStringList{"ERROR:1/0", " CRC16:1/0", " Write CRC16:1/0"};
    QTest::newRow("a read's CRC16 error and a CRC7 error") << Step([](cEMMCStat &s) {
        // Three calls but ERROR:2: first argument 3 counts as CRC16 and is split by direction, 2
        // counts as CRC7 whatever the direction, and 1 counts nowhere.
        s.AddCrcError(3, 0);
        s.AddCrcError(2, 1);
        s.AddCrcError(1, 0);
    }) << QStringList{"ERROR:2/0", " CRC7:1/0", " CRC16:1/0", " Read CRC16:1/0"};
    QTest::newRow("data of class 2 is not counted") << Step([](cEMMCStat &s) {
        s.AddData(2, 512);
        s.AddData(1, 16);
        s.AddData(0, 8);
    }) << QStringList{"DATA:2/24", " Read:1/8", " Write:1/16"};
    // The child is named after the low six bits: 0x51 & 0x3F = 17.
    QTest::newRow("a command with first byte 0x51")
        << Step([](cEMMCStat &s) { s.AddCommand(0x51); }) << QStringList{"CMD:1/0", " CMD17:1/0"};
    QTest::newRow("a single-block write") << Step([](cEMMCStat &s) { s.AddSingleWrite(); })
                                          << QStringList{"Write SC of CMD24:1/512", " 1 Sectors:1/512"};
    QTest::newRow("counters wrap") << Step([](cEMMCStat &s) {
        // Byte sums are 32 bits wide: 0xFFFFFFFF + 2 leaves 1, while the count goes on to 2.
        s.AddMultiWrite(2, 0xFFFFFFFFu);
        s.AddMultiWrite(2, 2);
    }) << QStringList{"Write SC of CMD25:2/1", " 2 Sectors:2/1"};
}

void TestEMMCStat::counts()
{
    QFETCH(Step, step);
    QFETCH(QStringList, changed);
    cEMMCStat stat(nullptr);
    stat.ResetRows();
    const QStringList fresh = {"CMD:0/0",
                               "DATA:0/0",
                               " Read:0/0",
                               " Write:0/0",
                               "Write SC of CMD24:0/0",
                               "Write SC of CMD25:0/0",
                               "Read SC of CMD17:0/0",
                               "Read SC of CMD18:0/0",
                               "ERROR:0/0",
                               " CRC7:0/0",
                               " CRC16:0/0",
                               " Read CRC16:0/0",
                               " Write CRC16:0/0"};
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(StatTreeText(rows), fresh);
    step(stat);
    QVERIFY(stat.Snapshot(&rows));
    QStringList lines = StatTreeText(rows);
    // Drops the untouched zero lines, so what remains is the changed rows plus any child made by
    // the step. A row that changed without being listed stays in and fails the comparison.
    for (const QString &line : fresh) {
        if (!changed.contains(line))
            lines.removeOne(line);
    }
    QCOMPARE(lines, changed);
}

void TestEMMCStat::childrenFoundByKey()
{
    cEMMCStat stat(nullptr);
    stat.ResetRows();
    stat.AddCommand(0x51);
    stat.AddCommand(0x4D);
    stat.AddCommand(0x51);
    stat.AddMultiWrite(8, 4096);
    stat.AddMultiRead(4, 2048);
    stat.AddMultiRead(2, 1024);
    QCOMPARE(stat.FindCommandRow(0x51), 0);
    QCOMPARE(stat.FindCommandRow(0x4D), 1);
    // A key without a child gives the number of children, here 2, which is one past the last row.
    QCOMPARE(stat.FindCommandRow(0x40), 2);
    QCOMPARE(stat.FindSectorCountRow(8), 0);
    // Write and read children are separate lists: 4 blocks were only read, so the write list
    // answers with its size, 1.
    QCOMPARE(stat.FindSectorCountRow(4), 1);
    QCOMPARE(stat.FindReadSectorCountRow(2), 1);
    // A rebuilt tree starts without children.
    stat.ResetRows();
    // With no children left the not-found answer is 0, the same number as a first row.
    QCOMPARE(stat.FindCommandRow(0x51), 0);
    QCOMPARE(stat.FindReadSectorCountRow(4), 0);
}

LUMIDEX_TEST_MAIN(TestEMMCStat)
#include "TestEMMCStat.moc"
