// The statistics row index against a plain map: byte keys and wide keys,
// positions set again, many keys (the table grows), and a clear.

#include "TestSuites.h"

#include "protocol/core/StatRowIndex.h"

#include <QRandomGenerator>
#include <QtTest>

#include <map>

class TestStatRowIndex : public QObject
{
    Q_OBJECT
private slots:
    void findsWhatWasAdded_data();
    void findsWhatWasAdded();
    void agreesWithAMap();
};

void TestStatRowIndex::findsWhatWasAdded_data()
{
    QTest::addColumn<quint64>("key");
    QTest::newRow("0") << quint64(0);
    QTest::newRow("255: the last byte key") << quint64(255);
    QTest::newRow("256: the first wide key") << quint64(256);
    QTest::newRow("a form bit above 32 bits") << (quint64(1) << 32 | 0x50);
    QTest::newRow("all ones") << ~quint64(0);
}

void TestStatRowIndex::findsWhatWasAdded()
{
    QFETCH(quint64, key);
    StatRowIndex index;
    QCOMPARE(index.Find(key), -1);
    index.Prefetch(key);
    index.Add(key, 7);
    QCOMPARE(index.Find(key), 7);
    QCOMPARE(index.Count(), 1);
    // A key set again keeps one entry; a negative position is no position.
    index.Add(key, 9);
    index.Add(key + 1, -1);
    QCOMPARE(index.Find(key), 9);
    QCOMPARE(index.Find(key + 1), -1);
    QCOMPARE(index.Count(), 1);
    index.Clear();
    QCOMPARE(index.Find(key), -1);
    QCOMPARE(index.Count(), 0);
}

void TestStatRowIndex::agreesWithAMap()
{
    QRandomGenerator random(256);
    StatRowIndex index;
    std::map<quint64, int> map;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 50000; ++i) {
            // Wide random keys, byte keys and keys that differ only high up
            // (the same low bits: a weak hash would put them together).
            const int kind = i % 3;
            const quint64 key = kind == 0   ? random.generate64()
                                : kind == 1 ? quint64(random.bounded(256))
                                            : (quint64(random.bounded(4096)) << 40) | 0x1234;
            index.Add(key, i);
            map[key] = i;
        }
        QCOMPARE(index.Count(), int(map.size()));
        for (const auto &entry : map)
            QCOMPARE(index.Find(entry.first), entry.second);
        for (int i = 0; i < 1000; ++i) {
            const quint64 key = random.generate64() | (quint64(1) << 63);
            QCOMPARE(index.Find(key), map.count(key) ? map[key] : -1);
        }
        index.Clear();
        map.clear();
    }
}

LUMIDEX_TEST_APPLESS_MAIN(TestStatRowIndex)
#include "TestStatRowIndex.moc"
