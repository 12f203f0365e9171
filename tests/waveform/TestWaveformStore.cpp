/*
 * Checks WaveformStore as a container of timestamps with fixed-width sample rows: its geometry,
 * reading back, time ranges, swapping, and reading when files are too large to map. Tests set the
 * list kind and geometry first, then call fill, whose times and row bytes follow from the record
 * index, so expected values can be worked out by hand. Tests that read rows call MapForReading
 * between filling and reading. Reading back is repeated for the list kinds supplied by ListKinds,
 * through the shared kinds() data function.
 */
#include "TestSuites.h"

#include "waveform/core/WaveformStore.h"

#include "ListKinds.h"
#include "StoreFileFaults.h"
#include "TestHome.h"

#include <QtTest>

#include <vector>

namespace {

// Records at times 100, 200, ... with row bytes derived from the index.
void fill(WaveformStore &store, int records)
{
    // The row width comes from the geometry in force now, so SetGeometry has to be called before
    // fill.
    const int bpr = store.BytesPerRow();
    std::vector<quint8> row(static_cast<size_t>(bpr));
    for (int i = 0; i < records; ++i) {
        for (int b = 0; b < bpr; ++b)
            row[size_t(b)] = quint8(i * 3 + b);
        // Record 0 gets time 100, not 0, which leaves room for a start before all records. A
        // failed QVERIFY returns from this helper only, but the running test is still marked as
        // failed.
        QVERIFY(store.AppendRecord(quint64(i + 1) * 100, row.data()));
    }
}

} // namespace

// Store behaviour, run over every list kind of the build.
class TestWaveformStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void geometryFromStoredBytesPerRow_data();
    void geometryFromStoredBytesPerRow();
    void recordsReadBack_data() { kinds(); }
    void recordsReadBack();
    void sampleRowCopiesExactlyOneRow_data() { kinds(); }
    void sampleRowCopiesExactlyOneRow();
    void switchingListsKeepsGeometry();
    void rangeOf_data();
    void rangeOf();
    void swapExchangesContent();
    void unmappableStoreKeepsEveryRecord_data();
    void unmappableStoreKeepsEveryRecord();

private:
    void kinds()
    {
        // The column is an int, which the tests cast back to ListKind. It must be declared before
        // addRows adds its rows.
        QTest::addColumn<int>("kind");
        ListKinds::addRows();
    }
    std::unique_ptr<TestHome> m_home;
};

void TestWaveformStore::geometryFromStoredBytesPerRow_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bytesPerRow");
    QTest::newRow("1") << 1 << true << 8 << 1;
    QTest::newRow("2") << 2 << true << 16 << 2;
    // Widths are rounded up to 1, 2, 4, 8 or 16 bytes, at 8 channels a byte: 3 becomes 4 bytes and
    // 32 channels, 9 becomes 16 and 128.
    QTest::newRow("3") << 3 << true << 32 << 4;
    QTest::newRow("4") << 4 << true << 32 << 4;
    QTest::newRow("5") << 5 << true << 64 << 8;
    QTest::newRow("8") << 8 << true << 64 << 8;
    QTest::newRow("9") << 9 << true << 128 << 16;
    QTest::newRow("16") << 16 << true << 128 << 16;
    // A refused value must leave the geometry as it was, here the 16 channels and 2 bytes of a new
    // store.
    QTest::newRow("0 refused") << 0 << false << 16 << 2;
    QTest::newRow("17 refused") << 17 << false << 16 << 2;
    QTest::newRow("negative refused") << -8 << false << 16 << 2;
}

void TestWaveformStore::geometryFromStoredBytesPerRow()
{
    QFETCH(int, stored);
    QFETCH(bool, accepted);
    QFETCH(int, channels);
    QFETCH(int, bytesPerRow);
    WaveformStore store;
    QCOMPARE(store.SetGeometryFromStoredBytesPerRow(stored), accepted);
    QCOMPARE(int(store.ChannelCapacity()), channels);
    QCOMPARE(int(store.BytesPerRow()), bytesPerRow);
}

void TestWaveformStore::recordsReadBack()
{
    QFETCH(int, kind);
    WaveformStore store;
    // The kind is chosen before filling because changing lists leaves the store empty.
    QVERIFY(store.SetListKind(WaveformStore::ListKind(kind), ListKinds::SmallPage));
    store.SetGeometry(32);
    fill(store, 300);
    QVERIFY(store.MapForReading());
    QCOMPARE(store.RecordCount(), qint64(300));
    // Rows are counted in bytes, not records: 300 * 4 = 1200.
    QCOMPARE(store.Rows()->Count(), qint64(1200));
    QCOMPARE(store.TimestampAt(299), quint64(30000));
    quint8 row[4];
    store.GetSampleRow(150, row);
    // Row bytes wrap at 256: record 150 starts at 150 * 3 = 450, stored as 194, and its fourth
    // byte is 197.
    QCOMPARE(row[0], quint8(450 & 0xFF));
    QCOMPARE(row[3], quint8((450 + 3) & 0xFF));
}

void TestWaveformStore::sampleRowCopiesExactlyOneRow()
{
    QFETCH(int, kind);
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind(kind), ListKinds::SmallPage));
    fill(store, 10);
    QVERIFY(store.MapForReading());
    quint8 buffer[16];
    // The marker shows how far the copy reaches. A new store has 2 bytes per row, so record 4
    // fills two bytes with 12 and 13 and the third must keep 0xEE.
    std::fill(std::begin(buffer), std::end(buffer), quint8(0xEE));
    store.GetSampleRow(4, buffer);
    QCOMPARE(buffer[0], quint8(12));
    QCOMPARE(buffer[1], quint8(13));
    QCOMPARE(buffer[2], quint8(0xEE));
}

void TestWaveformStore::switchingListsKeepsGeometry()
{
    WaveformStore store;
    store.SetGeometry(64);
    fill(store, 5);
    // Switching drops the five records but not the geometry; the 64 channels and 8 bytes must
    // survive the way to files and back.
    QVERIFY(store.SetFileBackedStore(true));
    QCOMPARE(store.Kind(), WaveformStore::FileBackedKind());
    QVERIFY(store.IsEmpty());
    QVERIFY(store.SetFileBackedStore(false));
    QCOMPARE(store.Kind(), WaveformStore::ListKind::Ram);
    QVERIFY(store.IsEmpty());
    QCOMPARE(store.Rows()->Count(), qint64(0));
    QCOMPARE(int(store.ChannelCapacity()), 64);
    QCOMPARE(int(store.BytesPerRow()), 8);
}

void TestWaveformStore::rangeOf_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("count");
    const quint64 all = ~quint64(0);
    QTest::newRow("no limits") << 10 << all << all << qint64(0) << qint64(10);
    // Zero is no time limit in the usual sense: as a start it selects the first record, as an end
    // the last one, and not an empty range.
    QTest::newRow("zero means first and last") << 10 << quint64(0) << quint64(0) << qint64(0) << qint64(10);
    QTest::newRow("start before all records") << 10 << quint64(50) << all << qint64(0) << qint64(10);
    // Times run from 100 to 1000. At 350 the record of time 300, index 2, still applies, so
    // records 2 to 9 remain.
    QTest::newRow("start between records takes the one in force")
        << 10 << quint64(350) << all << qint64(2) << qint64(8);
    // A start that hits a record also takes the one before it: 300 is index 2, so the range begins
    // at 1. The end is included, and 600 is index 5, giving 5 records.
    QTest::newRow("start on a record") << 10 << quint64(300) << quint64(600) << qint64(1) << qint64(5);
    QTest::newRow("end after all records") << 10 << quint64(200) << quint64(5000) << qint64(0) << qint64(10);
    QTest::newRow("empty store") << 0 << all << all << qint64(0) << qint64(0);
}

void TestWaveformStore::rangeOf()
{
    QFETCH(int, records);
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(qint64, first);
    QFETCH(qint64, count);
    WaveformStore store;
    fill(store, records);
    const WaveformStore::Range r = store.RangeOf(start, end);
    QCOMPARE(r.count(), count);
    // An empty range has no meaningful first index, so only its count is checked.
    if (count > 0)
        QCOMPARE(r.first, first);
}

void TestWaveformStore::swapExchangesContent()
{
    WaveformStore a, b;
    a.SetGeometry(8);
    fill(a, 3);
    b.SetGeometry(128);
    // Geometry moves along with the records. If it stayed behind, the three one-byte rows would be
    // read as 16-byte rows.
    a.Swap(b);
    QVERIFY(a.IsEmpty());
    QCOMPARE(int(a.BytesPerRow()), 16);
    QCOMPARE(b.RecordCount(), qint64(3));
    QCOMPARE(int(b.BytesPerRow()), 1);
}

void TestWaveformStore::unmappableStoreKeepsEveryRecord_data()
{
    // 300 records of 4 bytes: a 2,401-byte timestamp file, a 1,201-byte row file.
    QTest::addColumn<qint64>("mapLimit");
    QTest::addColumn<bool>("timestampsRead");
    QTest::addColumn<bool>("rowsRead");
    // The limit of 2000 lies between the two file sizes, so only the timestamps are read through
    // the file while the rows are still mapped. A limit of 1000 is below both.
    QTest::newRow("timestamps too large") << qint64(2000) << true << false;
    QTest::newRow("both too large") << qint64(1000) << true << true;
}

// A store whose files cannot be mapped whole keeps all its records (not a
// half or a quarter) and says so.
void TestWaveformStore::unmappableStoreKeepsEveryRecord()
{
    QFETCH(qint64, mapLimit);
    QFETCH(bool, timestampsRead);
    QFETCH(bool, rowsRead);
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind::MapFile));
    store.SetGeometry(32);
    fill(store, 300);
    // Has to stand before MapForReading, which is the call that meets the limit.
    MapLimit limit(mapLimit);
    // Being unable to map is not a failure here: the call still returns true, and
    // ReadsThroughFiles and MappingNotice tell of the slower path.
    QVERIFY(store.MapForReading());
    QVERIFY(store.ReadsThroughFiles());
    QCOMPARE(store.Timestamps()->ReadsThroughFile(), timestampsRead);
    QCOMPARE(store.Rows()->ReadsThroughFile(), rowsRead);
    QVERIFY(store.MappingNotice().contains(QLatin1String("300 records")));
    QCOMPARE(store.RecordCount(), qint64(300));
    QCOMPARE(store.Rows()->Count(), qint64(1200));
    QCOMPARE(store.TimestampAt(299), quint64(30000));
    // The search must work through the file as well. Index 149 has time 15000 and index 150 has
    // 15100, so 150 is the first record not before 15050.
    QCOMPARE(store.LowerBound(15050), qint64(150));
    quint8 row[4];
    store.GetSampleRow(299, row);
    // The last record shows that nothing was cut off: 299 * 3 = 897, stored as 129.
    QCOMPARE(row[0], quint8(897 & 0xFF));
    QCOMPARE(row[3], quint8((897 + 3) & 0xFF));
    store.Clear();
    // Clear must also reset the reading mode and the notice, or an empty store would go on
    // reporting the former records.
    QVERIFY(!store.ReadsThroughFiles());
    QVERIFY(store.MappingNotice().isEmpty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformStore)
#include "TestWaveformStore.moc"
