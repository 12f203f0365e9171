/*
 * Tests how samples are reduced to one state per pixel column: the level at its start, the level
 * at its end and whether anything changed in between. Stores are filled from explicit rows, a
 * pixel table splits the records into columns, and PixelColumnReducer answers through
 * ReferenceColumn() and Column(). Both answers are compared with hand-written values or with
 * Plain(), which walks the samples without a summary. A summary has to be built after its store is
 * filled, and the last test shows that one built from another store is not used.
 */
#include "ListKinds.h"
#include "StoreFixture.h"
#include "TestSuites.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/PixelColumnReducer.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

// The column reduction of channel and bus rows: the plain column test with
// its summary path, and the fast path that must give every pixel the same.
class TestPixelColumnReducer : public QObject
{
    Q_OBJECT

private slots:
    void pixelTableHoldsTheRowInForce_data();
    void pixelTableHoldsTheRowInForce();
    void columnTestOnSmallStores_data();
    void columnTestOnSmallStores();
    void longColumnsUseTheSummary_data();
    void longColumnsUseTheSummary();
    void fastPathEqualsThePlainTest_data();
    void fastPathEqualsThePlainTest();
    void summaryOfAnotherStoreIsIgnored();
};

namespace {

// A store of 16 channels from explicit rows, one record per 10 ps.
void FillStore(WaveformStore &store, const std::vector<quint16> &rows, quint64 step = 10)
{
    // Clearing first makes the store hold exactly the given rows, with row i at time i * step.
    store.Clear();
    std::vector<quint64> times(rows.size());
    std::vector<quint8> bytes;
    for (size_t i = 0; i < rows.size(); ++i) {
        times[i] = quint64(i) * step;
        // Low byte first, so that bit n of a row is channel n: channels 0 to 7 are in the first
        // byte and 8 to 15 in the second.
        bytes.push_back(quint8(rows[i]));
        bytes.push_back(quint8(rows[i] >> 8));
    }
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // carries on.
    QVERIFY(store.AppendRecords(times.data(), bytes.data(), qint64(rows.size())));
    QVERIFY(store.MapForReading());
}

RowBits Mask(quint16 bits)
{
    RowBits m;
    m.lo = bits;
    return m;
}

// What a column shows, read the slow way: every sample of the column.
ColumnState Plain(const std::vector<quint16> &rows, qint64 first, qint64 next, quint16 mask)
{
    // The column covers the samples from first up to, but not including, next. If both are equal
    // it is empty and shows the level of the sample at first, unchanged, so first must be a valid
    // index even then. Samples 0 1 0 give first 0, last 0 and changed true.
    ColumnState s;
    s.first.lo = rows[size_t(first)] & mask;
    s.last = s.first;
    for (qint64 j = first; j < next; ++j) {
        if ((rows[size_t(j)] & mask) != s.first.lo)
            s.changed = true;
    }
    if (next > first)
        s.last.lo = rows[size_t(next - 1)] & mask;
    return s;
}

// As a helper it cannot stop the calling test: after a mismatch the caller goes on to its next
// column, and further mismatches are reported as well.
void CompareStates(const ColumnState &a, const ColumnState &b, int column)
{
    if (a.first != b.first || a.last != b.last || a.changed != b.changed) {
        QFAIL(qPrintable(QStringLiteral("column %1: first %2/%3 last %4/%5 changed %6/%7")
                             .arg(column)
                             .arg(a.first.lo)
                             .arg(b.first.lo)
                             .arg(a.last.lo)
                             .arg(b.last.lo)
                             .arg(a.changed)
                             .arg(b.changed)));
    }
}

} // namespace

void TestPixelColumnReducer::pixelTableHoldsTheRowInForce_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("one sample per column") << quint64(0) << quint64(1000) << 100;
    // Each column is 2.5 ps wide, so about four columns share a sample. Column 1 starts at 35 + 1
    // * 100 / 40 = 37 and gets row 3; column 2 starts at 40 and gets row 4.
    QTest::newRow("several columns per sample") << quint64(35) << quint64(100) << 40;
    QTest::newRow("many samples per column") << quint64(0) << quint64(1000) << 7;
    // From column 9 on, at 900 + 9 * 500 / 50 = 990, the last row stays in force for the rest of
    // the window.
    QTest::newRow("past the end") << quint64(900) << quint64(500) << 50;
}

void TestPixelColumnReducer::pixelTableHoldsTheRowInForce()
{
    QFETCH(quint64, start);
    QFETCH(quint64, width);
    QFETCH(int, columns);
    WaveformStore store;
    std::vector<quint16> rows(100, 0);
    FillStore(store, rows); // times 0, 10, ... 990
    const std::vector<qint64> table =
        WaveformTimeAxis::BuildPixelTable(store, start, width, columns, 990, 0, store.RecordCount() - 1);
    // There is one entry more than there are columns, because each column ends where the next one
    // begins and the last one needs an end too.
    QCOMPARE(int(table.size()), columns + 1);
    for (int i = 0; i < columns; ++i) {
        // Multiplying before dividing keeps the fraction of a pixel: with 1000 ps over 7 columns,
        // column 1 starts at 142 and holds row 14.
        const quint64 t = start + quint64(i) * width / quint64(columns);
        const qint64 expected = t >= 990 ? 99 : qint64(t / 10);
        QCOMPARE(table[size_t(i)], expected);
    }
    // The closing entry is the record count, one past the last row, in each of the windows above.
    QCOMPARE(table.back(), qint64(100));
}

void TestPixelColumnReducer::columnTestOnSmallStores_data()
{
    QTest::addColumn<QVector<quint16>>("rows");
    QTest::addColumn<quint16>("mask");
    QTest::addColumn<QVector<qint64>>("table");
    // Three numbers per column, so a table of n + 1 entries goes with 3 * n expected values.
    QTest::addColumn<QVector<int>>("expected"); // per column: first, last, changed

    // Channel 0 pulses 0 1 0 inside column 1: a burst that starts and ends low.
    QTest::newRow("burst starting and ending at the same level")
        << QVector<quint16>{0, 0, 1, 0, 0, 0} << quint16(1) << QVector<qint64>{0, 1, 4, 6}
        << QVector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0};
    // The step lies between samples 1 and 2, both in column 1, so that column reports first 0,
    // last 1, changed. Column 2 starts after the step and is unchanged at level 1.
    QTest::newRow("a step inside a column")
        << QVector<quint16>{0, 0, 1, 1} << quint16(1) << QVector<qint64>{0, 1, 3, 4}
        << QVector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0};
    // Several columns sharing one sample: first = next, the sample's level.
    QTest::newRow("zoomed in past the samples")
        << QVector<quint16>{1, 0} << quint16(1) << QVector<qint64>{0, 0, 0, 1, 2}
        << QVector<int>{1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0};
    // Other channels change, the masked bus does not.
    QTest::newRow("bus constant under other channels")
        << QVector<quint16>{0x0F0, 0x0F1, 0x0F2, 0x0F3} << quint16(0xF0) << QVector<qint64>{0, 4}
        << QVector<int>{0xF0, 0xF0, 0};
    // Column 0 holds 0x10 twice and is constant. Column 1 goes from 0x20 to 0x30 and is changed;
    // the difference between the two columns counts for neither of them.
    QTest::newRow("bus value changes")
        << QVector<quint16>{0x10, 0x10, 0x20, 0x30} << quint16(0xF0) << QVector<qint64>{0, 2, 4}
        << QVector<int>{0x10, 0x10, 0, 0x20, 0x30, 1};
}

void TestPixelColumnReducer::columnTestOnSmallStores()
{
    QFETCH(QVector<quint16>, rows);
    QFETCH(quint16, mask);
    QFETCH(QVector<qint64>, table);
    QFETCH(QVector<int>, expected);
    WaveformStore store;
    const std::vector<quint16> plainRows(rows.begin(), rows.end());
    FillStore(store, plainRows);
    ActivitySummaryStore summary;
    QVERIFY(summary.Build(store));
    const std::vector<qint64> pixels(table.begin(), table.end());
    WaveformStoreReader reader(store);
    const SummaryIndex index = StoreFixture::IndexOf(summary, store);
    PixelColumnReducer reducer(reader, &index, pixels, Mask(mask));
    QCOMPARE(reducer.Columns(), table.size() - 1);
    for (int i = 0; i < reducer.Columns(); ++i) {
        // Both paths must meet the same expectation. The flag passed to ReferenceColumn() says
        // whether the row is a single channel, which here holds for mask 1 and not for the bus
        // masks.
        for (const ColumnState &s : {reducer.ReferenceColumn(i, mask == 1), reducer.Column(i)}) {
            QCOMPARE(int(s.first.lo), expected[i * 3]);
            QCOMPARE(int(s.last.lo), expected[i * 3 + 1]);
            QCOMPARE(int(s.changed), expected[i * 3 + 2]);
        }
    }
}

void TestPixelColumnReducer::longColumnsUseTheSummary_data()
{
    // The sample at which the observed row pulses. The positions are chosen so that the head, the
    // whole blocks and the tail are each tested alone, and so that a pulse outside the column must
    // not leak in.
    QTest::addColumn<int>("changeAt"); // -1: none
    QTest::addColumn<bool>("channelRow");
    QTest::addColumn<bool>("changed");
    // One column holds samples 3,000 .. 64,999 (more than 20,000): a head
    // 3,000..9,999, whole blocks 1..5 and a tail 60,000..64,999.
    for (bool channel : {true, false}) {
        const char *kind = channel ? "channel" : "bus";
        QTest::addRow("%s quiet", kind) << -1 << channel << false;
        QTest::addRow("%s change in the head", kind) << 4000 << channel << true;
        QTest::addRow("%s change before the column", kind) << 1000 << channel << false;
        // Sample 31,234 is in block 3, far from both ends, so this change has to be found among
        // the whole blocks 10,000 to 59,999.
        QTest::addRow("%s change in a whole block", kind) << 31234 << channel << true;
        // The pulse is over again at sample 64,999, the last of the column, so comparing the two
        // end levels would miss it.
        QTest::addRow("%s change in the tail", kind) << 64998 << channel << true;
        QTest::addRow("%s change after the column", kind) << 66000 << channel << false;
    }
}

void TestPixelColumnReducer::longColumnsUseTheSummary()
{
    QFETCH(int, changeAt);
    QFETCH(bool, channelRow);
    QFETCH(bool, changed);
    // Channel 1 toggles on every sample (so every sample is a record); the
    // observed channel 0 (or bus of channels 0 and 2) pulses once at changeAt.
    std::vector<quint16> rows(70000);
    // Odd samples get the value 2, which is channel 1. Neither mask contains that bit, so activity
    // in each block must not be taken for activity of the observed row.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = quint16((i & 1) << 1);
    if (changeAt >= 0)
        rows[size_t(changeAt)] |= 1;
    WaveformStore store;
    FillStore(store, rows);
    ActivitySummaryStore summary;
    QVERIFY(summary.Build(store));
    const std::vector<qint64> table{3000, 65000, 70000};
    const quint16 mask = channelRow ? 0x1 : 0x5;
    WaveformStoreReader reader(store);
    const SummaryIndex index = StoreFixture::IndexOf(summary, store);
    PixelColumnReducer reducer(reader, &index, table, Mask(mask));
    // Without this check the test would also pass if the summary were ignored and all samples were
    // read.
    QVERIFY(reducer.SummaryUsable());
    QCOMPARE(reducer.ReferenceColumn(0, channelRow).changed, changed);
    QCOMPARE(reducer.Column(0).changed, changed);
    CompareStates(reducer.Column(0), Plain(rows, 3000, 65000, mask), 0);
    // The second column has only 5,000 samples, and it is the one that holds the change at 66,000.
    CompareStates(reducer.Column(1), Plain(rows, 65000, 70000, mask), 1);
}

void TestPixelColumnReducer::fastPathEqualsThePlainTest_data()
{
    QTest::addColumn<int>("kind");
    ListKinds::addRows();
}

void TestPixelColumnReducer::fastPathEqualsThePlainTest()
{
    QFETCH(int, kind);
    for (quint32 seed = 1; seed <= 6; ++seed) {
        // Seeds are fixed, so a failure can be repeated with the same rows and the same table.
        QRandomGenerator random(seed);
        // Long quiet stretches and bursts, so that whole blocks, partly
        // changing blocks and short columns all occur.
        const int records = 30000 + int(random.bounded(60000));
        std::vector<quint16> rows(static_cast<size_t>(records));
        quint16 value = 0;
        for (int i = 0; i < records; ++i) {
            value ^= 0x8000; // a busy channel keeps every sample a record
            // Records 0 to 6,999 of each 21,000 flip a channel with a chance of 30 %, the other
            // 14,000 with 0.2 %.
            if (random.bounded(1000u) < (i / 7000 % 3 == 0 ? 300u : 2u))
                value ^= quint16(1u << random.bounded(6));
            rows[size_t(i)] = value;
        }
        WaveformStore store;
        // The list kind is set while the store is still empty; each kind in the table must lead to
        // the same column states.
        QVERIFY(store.SetListKind(WaveformStore::ListKind(kind), ListKinds::SmallPage));
        FillStore(store, rows);
        ActivitySummaryStore summary;
        QVERIFY(summary.Build(store));

        // A random monotone table: columns from empty to tens of thousands of samples.
        std::vector<qint64> table;
        // Starting somewhere in the first quarter means that the first column need not begin at
        // record 0. It also ensures that the loop below adds at least one entry.
        qint64 at = random.bounded(records / 4);
        while (at < records) {
            table.push_back(at);
            // About one step in five is 0, which repeats an entry and makes an empty column. Of
            // the rest, some 30 % may be up to 39,999 samples long and the others up to 299.
            at +=
                random.bounded(100) < 20 ? 0 : qint64(random.bounded(random.bounded(100) < 30 ? 40000 : 300));
        }
        table.push_back(records);
        WaveformStoreReader reader(store);
        const SummaryIndex index = StoreFixture::IndexOf(summary, store);
        // Channel 0, channel 2, channels 0 to 5 together, and the split bus of channels 2 and 5.
        // None includes channel 15, which toggles on each record.
        for (quint16 mask : {quint16(0x1), quint16(0x4), quint16(0x3F), quint16(0x24)}) {
            PixelColumnReducer reducer(reader, &index, table, Mask(mask));
            for (int i = 0; i < reducer.Columns(); ++i) {
                const ColumnState plain =
                    Plain(rows, table[size_t(i)], std::max(table[size_t(i) + 1], table[size_t(i)]), mask);
                CompareStates(reducer.ReferenceColumn(i, mask == 1 || mask == 4), plain, i);
                CompareStates(reducer.Column(i), plain, i);
            }
        }
    }
}

void TestPixelColumnReducer::summaryOfAnotherStoreIsIgnored()
{
    std::vector<quint16> quiet(40000, 0);
    WaveformStore other;
    FillStore(other, quiet);
    ActivitySummaryStore stale;
    QVERIFY(stale.Build(other)); // says: nothing ever changes

    std::vector<quint16> rows(30000, 0);
    // A pulse of one sample: both ends of the column are 0, so only a look at the samples inside
    // reveals it. Trusting the stale summary would show the column as quiet.
    rows[25000] = 1;
    WaveformStore store;
    FillStore(store, rows);
    const std::vector<qint64> table{0, 30000};
    WaveformStoreReader reader(store);
    const SummaryIndex index = StoreFixture::IndexOf(stale, store);
    QVERIFY(!index.Usable());
    PixelColumnReducer reducer(reader, &index, table, Mask(1));
    // The index is still handed over, but the reducer must turn it down and get its answer from
    // the rows.
    QVERIFY(!reducer.SummaryUsable());
    QVERIFY(reducer.Column(0).changed);
    QVERIFY(reducer.ReferenceColumn(0, true).changed);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPixelColumnReducer)
#include "TestPixelColumnReducer.moc"
