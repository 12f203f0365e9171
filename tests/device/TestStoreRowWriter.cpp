// The batched row writer: rows appended through its batches, on its
// appending threads once a batch is full, land in every kind of store
// exactly as plain appends of the same rows do, and a store that refuses
// rows stops the writer with the reason instead of losing it.

#include "StoreFileFaults.h"
#include "StoreKinds.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/core/StoreRowWriter.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

#include <memory>
#include <random>
#include <vector>

namespace {

// The records of a store as flat arrays.
struct Records
{
    std::vector<quint64> times;
    std::vector<quint8> rows;
    bool operator==(const Records &o) const { return times == o.times && rows == o.rows; }
};

Records Read(WaveformStore &store)
{
    Records r;
    r.times.resize(size_t(store.RecordCount()));
    r.rows.resize(size_t(store.RecordCount() * store.BytesPerRow()));
    if (!r.times.empty()) {
        store.Timestamps()->CopyOut(0, r.times.data(), qint64(r.times.size()));
        store.Rows()->CopyOut(0, r.rows.data(), qint64(r.rows.size()));
    }
    return r;
}

} // namespace

class TestStoreRowWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void rowsLandAsPlainAppends_data();
    void rowsLandAsPlainAppends();
    void refusingStoreStopsTheWriter_data();
    void refusingStoreStopsTheWriter();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestStoreRowWriter::rowsLandAsPlainAppends_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("batchRows");
    QTest::addColumn<int>("rowCount");
    for (const StoreKinds::Kind &k : StoreKinds::All()) {
        const QString name = QString::fromLatin1(k.name);
        QTest::newRow(qPrintable(name + " empty")) << int(k.kind) << 32 << 7 << 0;
        QTest::newRow(qPrintable(name + " less than a batch")) << int(k.kind) << 32 << 7 << 5;
        QTest::newRow(qPrintable(name + " exactly one batch")) << int(k.kind) << 16 << 7 << 7;
        // More batches than the writer has, so that they are reused while
        // the threads append.
        QTest::newRow(qPrintable(name + " many batches")) << int(k.kind) << 64 << 7 << 1000;
        QTest::newRow(qPrintable(name + " wide rows")) << int(k.kind) << 128 << 13 << 777;
        QTest::newRow(qPrintable(name + " full batches"))
            << int(k.kind) << 32 << StoreRowWriter::kBatchRows << StoreRowWriter::kBatchRows * 5 + 3;
    }
}

// Rows go in through every way the writer offers (a narrower value that is
// padded, an exact value, a span), mixed; the store must hold what plain
// appends of the padded rows give.
void TestStoreRowWriter::rowsLandAsPlainAppends()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(int, batchRows);
    QFETCH(int, rowCount);
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind(kind)));
    store.SetGeometry(quint16(channels));
    const int bpr = store.BytesPerRow();

    std::mt19937_64 rng(unsigned(kind * 1000 + rowCount));
    Records want;
    {
        StoreRowWriter writer(store, batchRows);
        StoreRowWriter::Span span = writer.Open();
        bool spanOpen = false;
        quint64 t = 0;
        for (int i = 0; i < rowCount; ++i) {
            t += rng() % 1000;
            quint8 row[16];
            for (quint8 &b : row)
                b = quint8(rng());
            const int way = int(rng() % 3);
            // A span lives only until the next call of another kind.
            if (way != 2 && spanOpen) {
                writer.Close(span);
                spanOpen = false;
            }
            int given = bpr;
            if (way == 0) {
                given = 1 + int(rng() % quint64(bpr));
                writer.Append(t, row, given);
            } else if (way == 1) {
                switch (bpr) {
                case 4:
                    writer.AppendExact<4>(t, row);
                    break;
                case 8:
                    writer.AppendExact<8>(t, row);
                    break;
                default:
                    writer.AppendExact<16>(t, row);
                    break;
                }
            } else {
                if (!spanOpen)
                    span = writer.Open();
                spanOpen = true;
                switch (bpr) {
                case 2:
                    writer.Put<2>(span, t, row);
                    break;
                case 4:
                    writer.Put<4>(span, t, row);
                    break;
                case 8:
                    writer.Put<8>(span, t, row);
                    break;
                default:
                    writer.Put<16>(span, t, row);
                    break;
                }
            }
            std::fill(row + given, row + 16, quint8(0));
            want.times.push_back(t);
            want.rows.insert(want.rows.end(), row, row + bpr);
        }
        if (spanOpen)
            writer.Close(span);
        QVERIFY(writer.Flush());
        QVERIFY(!writer.Failed());
        QCOMPARE(writer.Count(), qint64(rowCount));
    }
    QVERIFY(store.MapForReading());
    QCOMPARE(store.RecordCount(), qint64(rowCount));
    QVERIFY(Read(store) == want);
}

void TestStoreRowWriter::refusingStoreStopsTheWriter_data()
{
    QTest::addColumn<int>("batchRows");
    QTest::addColumn<int>("diskBytes");
    // Refused on the appending threads, batches later than the one that
    // failed still queued or being filled; and refused in Flush() of a
    // conversion that never filled a batch.
    QTest::newRow("by the appending threads") << 1000 << 200000;
    QTest::newRow("in the last flush") << 1000000 << 200000;
}

void TestStoreRowWriter::refusingStoreStopsTheWriter()
{
    QFETCH(int, batchRows);
    QFETCH(int, diskBytes);
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind::MapFile));
    store.SetGeometry(32);
    StoreRowWriter writer(store, batchRows);
    {
        DiskFull full(static_cast<rlim_t>(diskBytes));
        QVERIFY(full.IsSet());
        const quint32 row = 0x12345678;
        // Far more than the files may hold; the writer stops taking rows.
        for (int i = 0; i < 500000; ++i)
            writer.AppendExact<4>(quint64(i), &row);
        QVERIFY(!writer.Flush());
    }
    QVERIFY(writer.Failed());
    QVERIFY2(writer.ErrorString().contains(QStringLiteral("Cannot write")), qPrintable(writer.ErrorString()));
    // Nothing is taken after the refusal, and a further flush says so again.
    const qint64 taken = writer.Count();
    const quint32 row = 1;
    writer.AppendExact<4>(1, &row);
    QCOMPARE(writer.Count(), taken);
    QVERIFY(!writer.Flush());
}

LUMIDEX_TEST_GUILESS_MAIN(TestStoreRowWriter)
#include "TestStoreRowWriter.moc"
