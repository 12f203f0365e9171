#include "TestSuites.h"

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

class TestActivitySummaryStore : public QObject
{
    Q_OBJECT

private slots:
    void entriesMatchAPlainReference_data();
    void entriesMatchAPlainReference();
    void abortLeavesItEmpty();
};

void TestActivitySummaryStore::entriesMatchAPlainReference_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("channels");
    QTest::newRow("empty") << 0 << 16;
    QTest::newRow("one partial entry") << 17 << 8;
    QTest::newRow("exact entries") << 20000 << 32;
    QTest::newRow("partial last entry") << 25001 << 128;
}

void TestActivitySummaryStore::entriesMatchAPlainReference()
{
    QFETCH(int, records);
    QFETCH(int, channels);
    WaveformStore store;
    store.SetGeometry(quint16(channels));
    const int bpr = channels / 8;
    QRandomGenerator gen(7);
    std::vector<quint8> rows(static_cast<size_t>(records * bpr));
    std::vector<quint64> ts(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        ts[size_t(i)] = quint64(i) * 10;
        for (int b = 0; b < bpr; ++b)
            rows[size_t(i * bpr + b)] = quint8(gen.generate() | (b == 0 ? 0x01 : 0));
    }
    QVERIFY(store.AppendRecords(ts.data(), rows.data(), records));
    QVERIFY(store.MapForReading());

    ActivitySummaryStore summary;
    QVERIFY(summary.Build(store));
    const int entries = (records + 9999) / 10000;
    QCOMPARE(summary.EntryCount(), qint64(entries));
    QCOMPARE(int(summary.BytesPerRow()), bpr);
    QCOMPARE(int(summary.ChannelCapacity()), channels);
    for (int k = 0; k < entries; ++k) {
        QCOMPARE(*summary.Timestamps()->At(k), ts[size_t(k * 10000)]);
        for (int b = 0; b < bpr; ++b) {
            quint8 o = 0, a = 0xFF;
            for (int i = k * 10000; i < std::min(records, (k + 1) * 10000); ++i) {
                o |= rows[size_t(i * bpr + b)];
                a &= rows[size_t(i * bpr + b)];
            }
            QCOMPARE(*summary.OrRows()->At(k * bpr + b), o);
            QCOMPARE(*summary.AndRows()->At(k * bpr + b), a);
        }
    }
}

void TestActivitySummaryStore::abortLeavesItEmpty()
{
    WaveformStore store;
    const quint64 t = 1;
    const quint8 row[2] = {1, 2};
    QVERIFY(store.AppendRecord(t, row));
    std::atomic<bool> abort{true};
    ActivitySummaryStore summary;
    QVERIFY(!summary.Build(store, &abort));
    QCOMPARE(summary.EntryCount(), qint64(0));
}

LUMIDEX_TEST_GUILESS_MAIN(TestActivitySummaryStore)
#include "TestActivitySummaryStore.moc"
