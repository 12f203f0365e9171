/*
 * Checks a list with two phases: appends go to a temporary file until Map ends the write phase,
 * then elements are read from a mapping of that file or, when it cannot be mapped, from the file
 * itself. Map may be called again to show another fraction of the elements, while appends are
 * refused until Clear starts a new write phase. MapLimit and TempFolderAway provoke the failures
 * for as long as their objects live.
 */
#include "TestSuites.h"

#include "waveform/core/vXListMapFile.h"

#include "StoreFileFaults.h"
#include "TestHome.h"

#include <QFileInfo>
#include <QtTest>

#include <numeric>
#include <vector>

class TestvXListMapFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void emptyListMaps();
    void fractionShowsAPart();
    void mappingAgainKeepsTheRecords();
    void appendWhileMappedIsRefused();
    void clearRemovesTheFile();
    void unmappableListReadsThroughItsFile_data();
    void unmappableListReadsThroughItsFile();
    void readThroughNeedsItsFile();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestvXListMapFile::emptyListMaps()
{
    vXListMapFile<quint64> list;
    QVERIFY(list.Map(1));
    QCOMPARE(list.Count(), qint64(0));
    // The file has one byte beyond its elements, so even an empty list has something to map; a
    // mapping of length zero is not possible.
    QCOMPARE(QFileInfo(list.FileName()).size(), qint64(1));
}

void TestvXListMapFile::fractionShowsAPart()
{
    vXListMapFile<quint64> list;
    std::vector<quint64> v(1000001);
    std::iota(v.begin(), v.end(), 1);
    QVERIFY(list.AppendArray(v.data(), qint64(v.size())));
    QVERIFY(list.Map(1));
    QVERIFY(list.Map(2));
    // Half of 1000001 is rounded down, so the last visible index is 499999, and element i holds i
    // + 1.
    QCOMPARE(list.Count(), qint64(500000));
    QCOMPARE(*list.At(0), quint64(1));
    QCOMPARE(*list.At(499999), quint64(500000));
}

void TestvXListMapFile::mappingAgainKeepsTheRecords()
{
    vXListMapFile<quint64> list;
    std::vector<quint64> v(100);
    std::iota(v.begin(), v.end(), 7);
    QVERIFY(list.AppendArray(v.data(), 100));
    QVERIFY(list.Map(1));
    QVERIFY(list.Map(4));
    // Back to the whole file: the end of the write phase is not repeated,
    // which would empty the file.
    QVERIFY(list.Map(0));
    QCOMPARE(list.Count(), qint64(100));
    QCOMPARE(*list.At(99), quint64(106));
    // 100 elements of 8 bytes and the one extra byte.
    QCOMPARE(QFileInfo(list.FileName()).size(), qint64(801));
}

void TestvXListMapFile::appendWhileMappedIsRefused()
{
    vXListMapFile<quint8> list;
    const quint8 b[3] = {1, 2, 3};
    QVERIFY(list.AppendArray(b, 3));
    QVERIFY(list.Map(1));
    QVERIFY(!list.Append(b));
    QVERIFY(!list.ErrorString().isEmpty());
    // A refused append leaves the mapped elements readable and their count unchanged.
    QCOMPARE(list.Count(), qint64(3));
    QCOMPARE(*list.At(2), quint8(3));
}

void TestvXListMapFile::clearRemovesTheFile()
{
    vXListMapFile<quint8> list;
    const quint8 b = 9;
    QVERIFY(list.Append(&b));
    QVERIFY(list.Map(1));
    list.Clear();
    // FileName still gives the path after Clear, although the file is gone.
    QVERIFY(!QFileInfo::exists(list.FileName()));
    QVERIFY(list.Append(&b));
    QVERIFY(list.Map(1));
    // Only the element appended after Clear counts.
    QCOMPARE(list.Count(), qint64(1));
}

void TestvXListMapFile::unmappableListReadsThroughItsFile_data()
{
    QTest::addColumn<int>("elements");
    // Cast because the column is int, and Qt Test wants row values of exactly the column's type.
    const int page = int(vXListMapFile<quint64>::ReadPageElements);
    QTest::newRow("less than a read page") << page - 1;
    QTest::newRow("exactly one read page") << page;
    // More pages than are kept: early pages are read again after eviction.
    QTest::newRow("many read pages and a part") << page * (vXListMapFile<quint64>::ReadPages + 3) + 17;
}

// The whole file cannot be mapped: no element may be lost or hidden, as
// with a half or a quarter mapping; the list reads them from its file.
void TestvXListMapFile::unmappableListReadsThroughItsFile()
{
    QFETCH(int, elements);
    vXListMapFile<quint64> list;
    std::vector<quint64> v(static_cast<size_t>(elements));
    std::iota(v.begin(), v.end(), 1000);
    QVERIFY(list.AppendArray(v.data(), elements));
    {
        // Holds only to the end of this block, so the Map after it can succeed.
        MapLimit limit(4096);
        // Map reports success because all elements stay readable; the reason for the missing
        // mapping is still left in ErrorString.
        QVERIFY(list.Map(1));
        QVERIFY(!list.IsMapped());
        QVERIFY(list.ReadsThroughFile());
        QVERIFY(list.ErrorString().contains(QLatin1String("Cannot map")));
        QCOMPARE(list.Count(), qint64(elements));
        // First, middle, last and then back to the start, so the reads do not follow the order of
        // the file.
        for (qint64 i : {qint64(0), qint64(elements / 2), qint64(elements - 1), qint64(1)})
            QCOMPARE(*list.At(i), v[size_t(i)]);
        std::vector<quint64> copy(v.size());
        list.CopyOut(0, copy.data(), elements);
        QVERIFY(copy == v);
        // Without a mapping there is no lasting memory to point into, so callers must copy.
        QVERIFY(!list.InPlace(0, 1));
        const quint64 last = v.back();
        // The values are all different, so the forward search has to pass through the whole file
        // to the last element, and the backward one to the first.
        QCOMPARE(list.IndexOf(&last, 0), qint64(elements - 1));
        QCOMPARE(list.LastIndexOf(&v.front()), qint64(0));
        QVERIFY(!list.Append(&last)); // still read phase: refused
        QCOMPARE(list.Count(), qint64(elements));
    }
    // With room again the list maps as usual.
    QVERIFY(list.Map(1));
    QVERIFY(list.IsMapped());
    QVERIFY(!list.ReadsThroughFile());
    QCOMPARE(*list.At(elements - 1), v.back());
}

void TestvXListMapFile::readThroughNeedsItsFile()
{
    vXListMapFile<quint8> list;
    const quint8 b[3] = {1, 2, 3};
    QVERIFY(list.AppendArray(b, 3));
    // This limit and the moved folder are declared after the list, so both are undone before the
    // list is destroyed.
    MapLimit limit(1);
    TempFolderAway away;
    // Ends the test here if the folder did not move, as the failures expected below depend on it.
    QVERIFY(away.Moved());
    // Neither the end of the write phase nor a read can reach the file.
    QVERIFY(!list.Map(1));
    QVERIFY(!list.ReadsThroughFile());
    QVERIFY(!list.ErrorString().isEmpty());
    // The value is element 0, but an unreachable file makes the search answer "not found".
    QCOMPARE(list.IndexOf(&b[0], 0), qint64(-1));
}

LUMIDEX_TEST_GUILESS_MAIN(TestvXListMapFile)
#include "TestvXListMapFile.moc"
