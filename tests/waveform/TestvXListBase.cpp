/*
 * Appends known sequences to a list, calls Map to make it readable, and compares counts, element
 * reads, copies, searches and in-place pointers with the source arrays. Each test function has a
 * _data partner that fills its table through kinds(), so Qt Test runs it once per row, with a
 * fresh list from ListKinds::make. Only the in-place test expects different results from different
 * kinds. The home made in initTestCase is shared by the whole run.
 */
#include "ListKinds.h"
#include "TestHome.h"
#include "TestSuites.h"

#include <QtTest>

#include <numeric>
#include <vector>

// The list contract, run over every list kind of the build.
class TestvXListBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void appendedElementsReadBack_data() { kinds(); }
    void appendedElementsReadBack();
    void byteListsAcrossPages_data() { kinds(); }
    void byteListsAcrossPages();
    void searches_data() { kinds(); }
    void searches();
    void emptyListSearchesFindNothing_data() { kinds(); }
    void emptyListSearchesFindNothing();
    void clearedListShowsOnlyNewElements_data() { kinds(); }
    void clearedListShowsOnlyNewElements();
    void inPlaceReadsMatchTheElements_data() { kinds(); }
    void inPlaceReadsMatchTheElements();

private:
    void kinds()
    {
        // The column must exist before addRows adds rows, and its name and type must match the
        // QFETCH(int, kind) in the tests.
        QTest::addColumn<int>("kind");
        ListKinds::addRows();
    }
    // A member, so that it outlives the lists, which are locals of the test functions.
    std::unique_ptr<TestHome> m_home;
};

void TestvXListBase::initTestCase()
{
    m_home = std::make_unique<TestHome>();
}

void TestvXListBase::appendedElementsReadBack()
{
    QFETCH(int, kind);
    auto list = ListKinds::make<quint64>(kind);
    std::vector<quint64> values(1000);
    // Element i holds 5000 + i, so a read from a wrong index shows as a wrong value.
    std::iota(values.begin(), values.end(), 5000);
    QVERIFY(list->Append(&values[0]));
    QVERIFY(list->AppendArray(values.data() + 1, 700));
    // 1 + 700 + 299 elements make the 1000; the arrays start at indices 1 and 701, not at round
    // positions.
    QVERIFY(list->AppendArray(values.data() + 701, 299));
    QVERIFY(list->Map(1));
    QCOMPARE(list->Count(), qint64(1000));
    QCOMPARE(list->Size(), qint64(1000));
    QVERIFY(!list->IsEmpty());
    for (int i : {0, 63, 64, 65, 500, 999})
        QCOMPARE(*list->At(i), values[size_t(i)]);
    std::vector<quint64> copy(1000);
    list->CopyOut(0, copy.data(), 1000);
    QVERIFY(copy == values);
    QCOMPARE(*list->Get(777), values[777]);
}

void TestvXListBase::byteListsAcrossPages()
{
    QFETCH(int, kind);
    auto list = ListKinds::make<quint8>(kind);
    std::vector<quint8> bytes(10000);
    // The cast keeps the low 8 bits: i = 37 gives 259, stored as 3. As 7 is odd, the pattern
    // repeats only after 256 bytes.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = quint8(i * 7);
    // Thirty runs of 333 cover 9990 bytes; the min cuts the last run to the 10 that remain.
    for (size_t off = 0; off < bytes.size(); off += 333)
        QVERIFY(list->AppendArray(bytes.data() + off, qint64(std::min<size_t>(333, bytes.size() - off))));
    QVERIFY(list->Map(1));
    QCOMPARE(list->Count(), qint64(bytes.size()));
    std::vector<quint8> copy(3000);
    list->CopyOut(4321, copy.data(), 3000);
    QVERIFY(std::equal(copy.begin(), copy.end(), bytes.begin() + 4321));
}

void TestvXListBase::searches()
{
    QFETCH(int, kind);
    auto list = ListKinds::make<quint64>(kind);
    const quint64 values[] = {7, 3, 9, 3, 7, 1};
    QVERIFY(list->AppendArray(values, 6));
    QVERIFY(list->Map(1));
    const quint64 three = 3, seven = 7, absent = 42;
    QCOMPARE(list->IndexOf(&three, 0), qint64(1));
    // The search runs upwards from the given index: from 2 it has passed the 3 at index 1 and
    // finds the one at 3.
    QCOMPARE(list->IndexOf(&three, 2), qint64(3));
    QCOMPARE(list->IndexOf(&seven, 1), qint64(4));
    QCOMPARE(list->IndexOf(&absent, 0), qint64(-1));
    // A start equal to the count leaves nothing to search and gives -1.
    QCOMPARE(list->IndexOf(&three, 6), qint64(-1));
    QCOMPARE(list->LastIndexOf(&seven), qint64(4));
    // The second argument is where the backward search begins: from 3 the 7 at index 4 is out of
    // reach, so index 0 is the answer.
    QCOMPARE(list->LastIndexOf(&seven, 3), qint64(0));
    QCOMPARE(list->LastIndexOf(&three, 2), qint64(1));
    QCOMPARE(list->LastIndexOf(&absent), qint64(-1));
}

void TestvXListBase::emptyListSearchesFindNothing()
{
    QFETCH(int, kind);
    auto list = ListKinds::make<quint64>(kind);
    QVERIFY(list->Map(1));
    QVERIFY(list->IsEmpty());
    QCOMPARE(list->Count(), qint64(0));
    // Zero is what a search straying into zero-filled storage would match.
    const quint64 v = 0;
    QCOMPARE(list->IndexOf(&v, 0), qint64(-1));
    QCOMPARE(list->LastIndexOf(&v), qint64(-1));
}

void TestvXListBase::clearedListShowsOnlyNewElements()
{
    QFETCH(int, kind);
    auto list = ListKinds::make<quint64>(kind);
    std::vector<quint64> old(500, 0xDEAD);
    QVERIFY(list->AppendArray(old.data(), 500));
    QVERIFY(list->Map(1));
    // After Clear the list must take appends again, although it was mapped before.
    list->Clear();
    QCOMPARE(list->Count(), qint64(0));
    std::vector<quint64> fresh(100);
    std::iota(fresh.begin(), fresh.end(), 1);
    QVERIFY(list->AppendArray(fresh.data(), 100));
    QVERIFY(list->Map(1));
    QCOMPARE(list->Count(), qint64(100));
    std::vector<quint64> copy(100);
    list->CopyOut(0, copy.data(), 100);
    QVERIFY(copy == fresh);
    // The new values end at 100, so a hit could only come from contents older than Clear.
    const quint64 dead = 0xDEAD;
    QCOMPARE(list->IndexOf(&dead, 0), qint64(-1));
}

void TestvXListBase::inPlaceReadsMatchTheElements()
{
    QFETCH(int, kind);
    auto list = ListKinds::make<quint64>(kind);
    // Two full chunks and 100 elements of a third, so that runs can end at, cross and start at a
    // chunk boundary.
    const qint64 n = 2 * vXListRAM<quint64>::ChunkElements + 100;
    std::vector<quint64> values(static_cast<size_t>(n));
    std::iota(values.begin(), values.end(), quint64(1));
    QVERIFY(list->AppendArray(values.data(), n));
    const bool mapped = WaveformStore::ListKind(kind) == WaveformStore::ListKind::MapFile;
    // Not readable in place before the list is mapped.
    QVERIFY(!mapped || list->InPlace(0, 10) == nullptr);
    QVERIFY(list->Map(1));
    const qint64 chunk = vXListRAM<quint64>::ChunkElements;
    struct Run
    {
        qint64 index, n;
        // From chunk - 10, ten elements end with the chunk's last one, while eleven reach into the
        // next chunk.
        bool inOneChunk;
    };
    const Run runs[] = {{0, 4096, true},     {chunk - 10, 10, true}, {chunk - 10, 11, false},
                        {chunk, 4096, true}, {n - 100, 100, true},   {0, n, false}};
    for (const Run &run : runs) {
        const quint64 *p = list->InPlace(run.index, run.n);
        // A mapped file is contiguous and yields each of these runs; the RAM kind yields only runs
        // within one chunk. Other kinds must return null, so callers need a copying path as well.
        if (mapped || (WaveformStore::ListKind(kind) == WaveformStore::ListKind::Ram && run.inOneChunk))
            QVERIFY2(p, qPrintable(QStringLiteral("run at %1").arg(run.index)));
        else
            QVERIFY(!p);
        if (p) {
            QCOMPARE(p[0], values[size_t(run.index)]);
            QCOMPARE(p[run.n - 1], values[size_t(run.index + run.n - 1)]);
        }
    }
    // Runs beyond the elements are never handed out.
    QVERIFY(list->InPlace(n - 10, 11) == nullptr);
    // Refused although the run's second element, index 0, exists.
    QVERIFY(list->InPlace(-1, 2) == nullptr);
}

LUMIDEX_TEST_GUILESS_MAIN(TestvXListBase)
#include "TestvXListBase.moc"
