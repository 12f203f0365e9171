/*
 * Swaps waveform stores out to image files and back in, and checks where the records are after
 * success and after failure. A successful SwapOut empties the store and a successful SwapIn fills
 * it again, so the round trips compare the result with a second store filled the same way. A
 * failed SwapOut must leave the records in memory and no image at the path, while a failed SwapIn
 * must leave the store empty. The tests put their images under separate names in one temporary
 * folder, and SaveSwapData is also run on in-memory devices to pin the byte layout and the error
 * report.
 */
#include "TestSuites.h"

#include "waveform/core/WaveformSwap.h"

#include "FailDevice.h"
#include "SectionSamples.h"
#include "StoreFileFaults.h"
#include "TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestWaveformSwap : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the TestHome exists during all of them.
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void swapOutAndInRestoresEveryRecord_data();
    void swapOutAndInRestoresEveryRecord();
    void layoutIsCountWidthThenBlocks();
    void failedSwapOutKeepsTheData();
    void failedWriteIsReported();
    void swapOutOntoAFullDiskKeepsTheData_data();
    void swapOutOntoAFullDiskKeepsTheData();
    void damagedSwapFileLeavesAnEmptyStore_data();
    void damagedSwapFileLeavesAnEmptyStore();
    void unmappableSwapInKeepsEveryRecord();

private:
    // Members are destroyed in reverse order, so the temporary folder below goes first, while this
    // object still exists.
    std::unique_ptr<TestHome> m_home;
    QTemporaryDir m_dir;
};

void TestWaveformSwap::swapOutAndInRestoresEveryRecord_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("channels");
    QTest::newRow("empty") << 0 << 16;
    QTest::newRow("small") << 33 << 8;
    // With 64 channels a row takes 8 bytes, so 300000 records make 2,400,000 bytes of timestamps
    // and as many of rows.
    QTest::newRow("several pieces") << 300000 << 64;
}

void TestWaveformSwap::swapOutAndInRestoresEveryRecord()
{
    QFETCH(int, records);
    QFETCH(int, channels);
    WaveformStore original, store;
    SectionSamples::fill(original, records, quint16(channels));
    // SwapOut empties its store, so the expected records have to live in a second store filled by
    // the same call.
    SectionSamples::fill(store, records, quint16(channels));
    const QString path = m_dir.filePath("page.swp");
    bool extraWritten = false, extraRead = false;
    QString error;
    QVERIFY2(WaveformSwap::SwapOut(
                 path, store, true, QString(), nullptr,
                 [&](vXDataStream &s) {
                     // The reading callback must take exactly what this one writes, here one
                     // qint32. The two flags prove that both callbacks ran; a skipped callback
                     // would otherwise go unnoticed.
                     s << qint32(77);
                     return extraWritten = true;
                 },
                 &error),
             qPrintable(error));
    QVERIFY(extraWritten);
    QVERIFY(store.IsEmpty());
    QVERIFY2(WaveformSwap::SwapIn(
                 path, store, nullptr, nullptr,
                 [&](vXDataStream &s) {
                     qint32 v = 0;
                     s >> v;
                     return extraRead = (v == 77);
                 },
                 &error),
             qPrintable(error));
    QVERIFY(extraRead);
    SectionSamples::compareStores(store, original);
}

void TestWaveformSwap::layoutIsCountWidthThenBlocks()
{
    WaveformStore store;
    SectionSamples::fill(store, 2, 16);
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    vXDataStream out(&dev);
    QString error;
    QVERIFY(WaveformSwap::SaveSwapData(out, store, QString(), nullptr, &error));
    // Count and bytes per row are big-endian 32-bit numbers, both 2 here. The two timestamps
    // follow as 8-byte little-endian values, 0 and 10, and then the two rows of 2 bytes each: 4 +
    // 4 + 16 + 4 = 28 bytes. Images with another byte order would no longer match.
    QCOMPARE(bytes.toHex(), QByteArray("00000002"
                                       "00000002"
                                       "0000000000000000"
                                       "0a00000000000000"
                                       "0001"
                                       "0d0e"));
}

void TestWaveformSwap::failedSwapOutKeepsTheData()
{
    WaveformStore store;
    SectionSamples::fill(store, 100, 16);
    const QString path = m_dir.filePath("failed.swp");
    // An older image there would be read back as the page's data.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older image");
    old.close();
    QString error;
    // The filter path does not exist, which makes the swap fail after an older image is already at
    // the target path.
    QVERIFY(!WaveformSwap::SwapOut(path, store, true, QStringLiteral("/nonexistent/SWFilter.bin"), nullptr,
                                   nullptr, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(store.RecordCount(), qint64(100));
    // The older image must be gone as well, and the folder listing below shows that no partly
    // written file with a similar name stays behind.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("failed")).isEmpty());
    // The second failure comes from a missing target folder. The store has been through one failed
    // swap by now and must still hold its 100 records.
    QVERIFY(!WaveformSwap::SwapOut(m_dir.filePath("no/such/folder.swp"), store, true, QString(), nullptr,
                                   nullptr, &error));
    QCOMPARE(store.RecordCount(), qint64(100));
}

void TestWaveformSwap::failedWriteIsReported()
{
    WaveformStore store;
    SectionSamples::fill(store, 1000, 16);
    // The image needs 8 + 1000 * (8 + 2) = 10008 bytes, far more than the 100 given to the device,
    // so the failure comes during the write and not at the open.
    FailDevice dev(100);
    dev.open(QIODevice::WriteOnly);
    vXDataStream out(&dev);
    QString error;
    QVERIFY(!WaveformSwap::SaveSwapData(out, store, QString(), nullptr, &error));
    QVERIFY(!error.isEmpty());
}

void TestWaveformSwap::swapOutOntoAFullDiskKeepsTheData_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("diskBytes");
    // The last bytes of an image sit in the file's buffer until the commit.
    QTest::newRow("image within one buffer") << 10 << 32;
    // The small image takes 8 + 10 * 10 = 108 bytes against a limit of 32, this one 2,000,008
    // bytes against 65536, so here the limit is hit long before the commit.
    QTest::newRow("image of several pieces") << 200000 << 65536;
}

void TestWaveformSwap::swapOutOntoAFullDiskKeepsTheData()
{
    QFETCH(int, records);
    QFETCH(int, diskBytes);
    WaveformStore store;
    SectionSamples::fill(store, records, 16);
    const QString path = m_dir.filePath("full.swp");
    QString error;
    {
        // The limit has a scope of its own so that it ends before the checks below. IsSet tells a
        // limit that could not be set apart from a SwapOut that wrongly succeeds.
        DiskFull full(static_cast<rlim_t>(diskBytes));
        QVERIFY(full.IsSet());
        QVERIFY(!WaveformSwap::SwapOut(path, store, true, QString(), nullptr, nullptr, &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(store.RecordCount(), qint64(records));
    QVERIFY(!QFileInfo::exists(path));
}

void TestWaveformSwap::damagedSwapFileLeavesAnEmptyStore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each image breaks one rule of the layout: no header at all, a count of -1, a width of 0, or
    // two rows announced with the bytes of one.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("negative count") << QByteArray::fromHex("ffffffff00000002");
    QTest::newRow("zero bytes per row") << QByteArray::fromHex("0000000100000000"
                                                               "0000000000000000"
                                                               "00");
    QTest::newRow("truncated rows") << QByteArray::fromHex("0000000200000002"
                                                           "0000000000000000"
                                                           "0a00000000000000"
                                                           "0001");
    // The sizes are right here, two timestamps and two rows of one byte. The fault is the order,
    // 10 followed by 0, so a check of the lengths alone would accept this image.
    QTest::newRow("decreasing timestamps") << QByteArray::fromHex("0000000200000001"
                                                                  "0a00000000000000"
                                                                  "0000000000000000"
                                                                  "0102");
}

void TestWaveformSwap::damagedSwapFileLeavesAnEmptyStore()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("damaged.swp");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    WaveformStore store;
    // The store starts with five records, so finding it empty proves that a failed SwapIn drops
    // the old contents too and does not mix them with part of an image.
    SectionSamples::fill(store, 5, 16);
    QString error;
    QVERIFY(!WaveformSwap::SwapIn(path, store, nullptr, nullptr, nullptr, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(store.IsEmpty());
    QCOMPARE(store.Rows()->Count(), qint64(0));
}

// Swapped in while the address space cannot hold the store's files: every
// record comes back, read through the files.
void TestWaveformSwap::unmappableSwapInKeepsEveryRecord()
{
    WaveformStore original, store;
    SectionSamples::fill(original, 5000, 32);
    SectionSamples::fill(store, 5000, 32);
    const QString path = m_dir.filePath("unmappable.swp");
    QString error;
    QVERIFY2(WaveformSwap::SwapOut(path, store, true, QString(), nullptr, nullptr, &error),
             qPrintable(error));
    // Set after SwapOut, so that the image is written without the limit. It stays in force to the
    // end of the test because the comparisons must also read without mapping. Being declared after
    // the stores, it is destroyed before them.
    MapLimit limit(1024);
    // SwapIn hands the callback the fresh store, which is switched to file-backed lists here.
    // QVERIFY returns from the lambda alone: a failure is recorded, but SwapIn carries on.
    const auto fileBacked = [](WaveformStore &fresh, qint64) {
        QVERIFY(fresh.SetListKind(WaveformStore::ListKind::MapFile));
    };
    QVERIFY2(WaveformSwap::SwapIn(path, store, fileBacked, nullptr, nullptr, &error), qPrintable(error));
    // These two checks show that the fallback was really taken and that a notice reports it.
    // Without them the comparison would also pass with ordinary mapping.
    QVERIFY(store.ReadsThroughFiles());
    QVERIFY(!store.MappingNotice().isEmpty());
    SectionSamples::compareStores(store, original);
    QCOMPARE(store.TimestampAt(4999), original.TimestampAt(4999));
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformSwap)
#include "TestWaveformSwap.moc"
