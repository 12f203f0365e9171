/*
 * Fills a store and its summary with generated rows, then asks SummarySearch 300 random questions
 * and answers each again by stepping through the rows. FindChange looks forward from a row,
 * RunStart backward, both for the channels in a mask.
 */
#include "StoreFixture.h"
#include "TestSuites.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/SummarySearch.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QRandomGenerator>
#include <QtTest>

// Change searches that skip the summary's constant blocks, against a plain
// sample-by-sample walk.
class TestSummarySearch : public QObject
{
    Q_OBJECT

private slots:
    void equalsAPlainWalk();
};

void TestSummarySearch::equalsAPlainWalk()
{
    // The fixed seed gives the same rows and questions on each run.
    QRandomGenerator random(5);
    std::vector<quint16> rows(95000);
    quint16 v = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Channel 15 flips on each row, yet the masks, 1 to 15, cover channels 0 to 3 alone.
        v ^= 0x8000;
        // Rows 12000 to 23999 and 60000 to 71999 change often, the others hardly ever, so both
        // mixed and constant blocks occur.
        const bool busy = (i / 12000) % 4 == 1;
        if (random.bounded(busy ? 20 : 40000) == 0)
            v ^= quint16(1u << random.bounded(4));
        rows[i] = v;
    }
    WaveformStore store;
    ActivitySummaryStore summary;
    StoreFixture::Fill(store, rows, 10, &summary);
    WaveformStoreReader reader(store);
    const SummaryIndex index = StoreFixture::IndexOf(summary, store);
    SummarySearch search(reader, &index);
    QVERIFY(search.SummaryUsable());
    const qint64 n = qint64(rows.size());
    for (int k = 0; k < 300; ++k) {
        RowBits mask;
        mask.lo = 1 + random.bounded(15);
        const qint64 from = random.bounded(quint32(n));
        const qint64 end = std::min(n, from + qint64(random.bounded(60000)));
        RowBits value;
        value.lo = rows[size_t(from)] & mask.lo;
        qint64 change = from + 1;
        while (change < end && (rows[size_t(change)] & mask.lo) == value.lo)
            ++change;
        // The end is exclusive and is returned when nothing changes; it may equal from.
        QCOMPARE(search.FindChange(from, end, mask, value), std::min(change, end));
        const qint64 lowest = std::max<qint64>(0, from - qint64(random.bounded(60000)));
        qint64 start = from;
        while (start > lowest && (rows[size_t(start - 1)] & mask.lo) == value.lo)
            --start;
        QCOMPARE(search.RunStart(from, lowest, mask, value), start);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestSummarySearch)
#include "TestSummarySearch.moc"
