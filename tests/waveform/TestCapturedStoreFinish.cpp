// The finishing step after a capture, without a controller: the store is
// kept whole (mapped, or read through its files) or dropped whole, the user
// is told which, and the summary follows what is kept.

#include "StoreFileFaults.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/CapturedStoreFinish.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

class TestCapturedStoreFinish : public QObject
{
    Q_OBJECT

private slots:
    void finish_data();
    void finish();

private:
    TestHome m_home;
};

void TestCapturedStoreFinish::finish_data()
{
    QTest::addColumn<int>("mapLimit"); // 0: none
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<bool>("buildSummary");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("notice"); // a part of it; empty: no notice
    QTest::addColumn<qint64>("summaryEntries");
    QTest::newRow("mapped") << 0 << false << true << true << "" << qint64(3);
    QTest::newRow("mapped, no summary asked") << 0 << false << false << true << "" << qint64(0);
    QTest::newRow("read through the files") << 4096 << false << true << true << "could not be mapped" << qint64(3);
    QTest::newRow("files out of reach") << 4096 << true << true << false << "cannot be read back" << qint64(0);
}

void TestCapturedStoreFinish::finish()
{
    QFETCH(int, mapLimit);
    QFETCH(bool, folderGone);
    QFETCH(bool, buildSummary);
    QFETCH(bool, readable);
    QFETCH(QString, notice);
    QFETCH(qint64, summaryEntries);
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind::MapFile));
    store.SetGeometry(16);
    for (quint64 i = 0; i < 25000; ++i) {
        const quint8 row[2] = {quint8(i), quint8(i >> 8)};
        QVERIFY(store.AppendRecord(i * 10, row));
    }
    ActivitySummaryStore summary;
    std::unique_ptr<MapLimit> limit(mapLimit ? new MapLimit(mapLimit) : nullptr);
    TempFolderAway away;
    if (!folderGone)
        away.Restore();
    QString told = QStringLiteral("stale");
    QCOMPARE(CapturedStoreFinish::Finish(store, &summary, buildSummary, &told), readable);
    if (notice.isEmpty())
        QVERIFY2(told.isEmpty(), qPrintable(told));
    else
        QVERIFY2(told.contains(notice), qPrintable(told));
    QCOMPARE(store.RecordCount(), qint64(readable ? 25000 : 0));
    QCOMPARE(summary.EntryCount(), summaryEntries);
    if (readable)
        QCOMPARE(store.TimestampAt(24999), quint64(249990));
}

LUMIDEX_TEST_MAIN(TestCapturedStoreFinish)
#include "TestCapturedStoreFinish.moc"
