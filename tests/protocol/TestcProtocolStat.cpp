// The statistics' working rows and the view's snapshot of them.

#include "TestSuites.h"

#include "tests/support/testbus/core/cTestBusStat.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// Feeds packets into a cTestBusStat and checks the rows that Snapshot() hands out. The first test
// works on one thread with counts that can be added up by hand; the second lets a worker thread
// call CountPacket() while the test thread keeps taking snapshots. Each test builds its own
// statistics object, so neither depends on the other.
class TestcProtocolStat : public QObject
{
    Q_OBJECT

private slots:
    void snapshotFollowsTheWorkingRows();
    void snapshotNeverCatchesAHalfUpdate();
};

void TestcProtocolStat::snapshotFollowsTheWorkingRows()
{
    cTestBusStat stat(nullptr);
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    QVERIFY(rows.empty());
    stat.CountPacket(0x41, 3, 0);
    stat.CountPacket(0x41, 2, 1);
    stat.CountPacket(0x07, 1, 2);
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].Name(), QStringLiteral("TestBus"));
    QCOMPARE(rows[0].transactions, 3);
    // 3 + 2 + 1 bytes over both addresses; the bus row sums its children.
    QCOMPARE(rows[0].bytes, 6);
    QCOMPARE(rows[0].children.size(), size_t(2));
    // Children stand in the order their addresses were first counted, not by value: 0x41 comes
    // before 0x07.
    QCOMPARE(rows[0].children[0].Name(), QStringLiteral("0x41"));
    QCOMPARE(rows[0].children[0].records, (QVector<qint32>{0, 1}));
    QCOMPARE(rows[0].children[1].bytes, 1);
    // After a reset the view keeps the last picture until new rows come.
    stat.ResetRows();
    StatRowList after;
    QVERIFY(stat.Snapshot(&after));
    QCOMPARE(after.size(), size_t(1));
    QCOMPARE(after[0].transactions, 3);
    stat.CountPacket(0x09, 4, 3);
    QVERIFY(stat.Snapshot(&after));
    QCOMPARE(after[0].transactions, 1);
    // The view's copy is its own.
    rows[0].children.clear();
    QVERIFY(stat.Snapshot(&after));
    QCOMPARE(after[0].children.size(), size_t(1));
}

void TestcProtocolStat::snapshotNeverCatchesAHalfUpdate()
{
    cTestBusStat stat(nullptr);
    std::atomic<bool> done{false};
    // Despite its name this thread does the counting; the snapshots are taken on the test's own
    // thread.
    QThread *reader = QThread::create([&] {
        for (int i = 0; i < 20000; ++i)
            stat.CountPacket(quint8(i % 7), 2, i);
        done = true;
    });
    reader->start();
    int snapshots = 0;
    // At least ten snapshots are taken even if the worker finishes before the loop starts.
    while (!done || snapshots < 10) {
        StatRowList rows;
        QVERIFY(stat.Snapshot(&rows));
        ++snapshots;
        // The first snapshots may come before the first packet is counted.
        if (rows.empty())
            continue;
        // The bus row and its children are one update's picture.
        qint32 sum = 0;
        for (const PTC_STAT &child : rows[0].children) {
            sum += child.transactions;
            QCOMPARE(child.records.size(), child.transactions);
        }
        QCOMPARE(sum, rows[0].transactions);
        QCOMPARE(rows[0].bytes, 2 * rows[0].transactions);
    }
    // done turns true before the thread function has returned, and destroying a QThread that still
    // runs aborts the program.
    reader->wait();
    delete reader;
}

LUMIDEX_TEST_GUILESS_MAIN(TestcProtocolStat)
#include "TestcProtocolStat.moc"
