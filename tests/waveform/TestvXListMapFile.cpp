#include "waveform/core/vXListMapFile.h"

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

private:
    std::unique_ptr<TestHome> m_home;
};

void TestvXListMapFile::emptyListMaps()
{
    vXListMapFile<quint64> list;
    QVERIFY(list.Map(1));
    QCOMPARE(list.Count(), qint64(0));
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
    QVERIFY(!QFileInfo::exists(list.FileName()));
    QVERIFY(list.Append(&b));
    QVERIFY(list.Map(1));
    QCOMPARE(list.Count(), qint64(1));
}

QTEST_GUILESS_MAIN(TestvXListMapFile)
#include "TestvXListMapFile.moc"
