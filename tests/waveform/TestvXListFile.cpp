/*
 * Checks how a file-backed list cuts its elements into blocks of fixed size, keeps a limited
 * number of pages in memory and moves the others to its temporary file. Most tests pass a tiny
 * page size, and some a resident-page limit after it, so that a few elements are enough to push
 * pages out. Elements are read with At, with ScanAt between BeginScan and EndScan, or with
 * RandomAt between BeginRandomRead and EndRandomRead. Block headers are checked through a separate
 * file handle, which shows what the file holds and not what the list has in memory.
 */
#include "TestSuites.h"

#include "waveform/core/vXListFile.h"

#include "TestHome.h"
#include "app/core/WorkingFolders.h"

#include <QtTest>

#include <numeric>
#include <vector>

namespace {

// Header words of the block of page p as it lies in the file.
struct BlockHeader
{
    // Three little-endian words, 24 bytes in all: the block's own byte offset in the file, the
    // size of its elements without the header, and a mark that is 1 once the block is written.
    quint64 offset, payload, written;
};

// Block p starts at p * blockBytes. If opening, seeking or reading fails, all words stay all ones,
// so a missing block fails the comparisons instead of passing as zeros.
BlockHeader headerInFile(const QString &file, qint64 blockBytes, qint64 page)
{
    QFile f(file);
    BlockHeader h{~0ull, ~0ull, ~0ull};
    if (f.open(QIODevice::ReadOnly) && f.seek(page * blockBytes)) {
        char raw[24];
        if (f.read(raw, 24) == 24) {
            h.offset = qFromLittleEndian<quint64>(raw);
            h.payload = qFromLittleEndian<quint64>(raw + 8);
            h.written = qFromLittleEndian<quint64>(raw + 16);
        }
    }
    return h;
}

} // namespace

class TestvXListFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void twoPagesMakeTwoBlocks();
    void onlyRecentPagesStayResident();
    void scanWindowsAlternate();
    void randomReadsSeeUnwrittenPages();
    void pageChangedAfterWriteBackIsKept();
    void clearTruncatesTheFile();
    void destructorDeletesTheFile();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestvXListFile::twoPagesMakeTwoBlocks()
{
    vXListFile<quint64> list(MakeTempFilePath());
    // One element more than the default page of 32768 holds, so the second page has a single
    // element.
    std::vector<quint64> v(32769);
    std::iota(v.begin(), v.end(), 100);
    QVERIFY(list.AppendArray(v.data(), qint64(v.size())));
    // 32768 elements of 8 bytes are 262144, plus the 24 header bytes.
    QCOMPARE(list.BlockBytes(), qint64(262168));
    QVERIFY(list.BeginScan());
    // BeginScan has written the pages out, the second one at full block size despite its single
    // element.
    QCOMPARE(QFileInfo(list.FileName()).size(), 2 * list.BlockBytes());
    QCOMPARE(*list.ScanAt(32768), quint64(100 + 32768));
    // A scan may step back: this element lies in page 0, after a read from page 1.
    QCOMPARE(*list.ScanAt(5), quint64(105));
    list.EndScan();
    const BlockHeader h = headerInFile(list.FileName(), list.BlockBytes(), 1);
    QCOMPARE(h.offset, quint64(262168));
    QCOMPARE(h.payload, quint64(262144));
    QCOMPARE(h.written, quint64(1));
}

void TestvXListFile::onlyRecentPagesStayResident()
{
    constexpr int page = 16;
    vXListFile<quint8> list(MakeTempFilePath(), page);
    std::vector<quint8> bytes(40 * page);
    // Each byte holds the number of its page, so a value tells which page it was read from.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = quint8(i / page);
    for (size_t i = 0; i < bytes.size(); ++i)
        QVERIFY(list.Append(&bytes[i]));
    const std::vector<qint64> resident = list.ResidentPages();
    // Of 40 pages the 31 newest stay, listed from the most recent: 39 down to 9. Pages 0 to 8 must
    // therefore be in the file.
    QCOMPARE(resident.size(), size_t(31));
    QCOMPARE(resident.front(), qint64(39));
    QCOMPARE(resident.back(), qint64(9));
    for (qint64 p = 0; p <= 8; ++p) {
        const BlockHeader h = headerInFile(list.FileName(), list.BlockBytes(), p);
        QCOMPARE(h.offset, quint64(p * list.BlockBytes()));
        QCOMPARE(h.written, quint64(1));
    }
    QCOMPARE(*list.At(3), quint8(0));
    QCOMPARE(*list.At(8 * page + 2), quint8(8));
    // Reading a page that was pushed out loads it again and puts it at the front.
    QCOMPARE(list.ResidentPages().front(), qint64(8));
}

void TestvXListFile::scanWindowsAlternate()
{
    constexpr int page = 8;
    vXListFile<quint64> list(MakeTempFilePath(), page, 2);
    std::vector<quint64> v(5 * page);
    std::iota(v.begin(), v.end(), 0);
    QVERIFY(list.AppendArray(v.data(), qint64(v.size())));
    QVERIFY(list.BeginScan());
    // Window 1 is refilled first, then window 0, then the lower start.
    const quint64 *w1 = list.ScanAt(0);
    const quint64 *w0 = list.ScanAt(page);
    QVERIFY(w1 != w0);
    // The address that held element 0 now holds element 16. A pointer from ScanAt is thus good
    // only until its window is refilled.
    QCOMPARE(list.ScanAt(2 * page), w1);
    QCOMPARE(*list.ScanAt(2 * page), quint64(2 * page));
    QCOMPARE(list.ScanAt(3 * page), w0);
    // Goes back to element 0 after page 3, then crosses all five pages in order.
    for (qint64 i = 0; i < qint64(v.size()); ++i)
        QCOMPARE(*list.ScanAt(i), quint64(i));
    list.EndScan();
}

void TestvXListFile::randomReadsSeeUnwrittenPages()
{
    // 50 elements fill six pages and two places of a seventh. The limit of 31 is not reached, so
    // appending has pushed none of them out.
    vXListFile<quint64> list(MakeTempFilePath(), 8, 31);
    std::vector<quint64> v(50);
    std::iota(v.begin(), v.end(), 1000);
    QVERIFY(list.AppendArray(v.data(), 50));
    QVERIFY(list.BeginRandomRead());
    QCOMPARE(*list.RandomAt(0), quint64(1000));
    QCOMPARE(*list.RandomAt(49), quint64(1049));
    list.EndRandomRead();
}

void TestvXListFile::pageChangedAfterWriteBackIsKept()
{
    constexpr int page = 8;
    vXListFile<quint64> list(MakeTempFilePath(), page, 1);
    const quint64 a = 1, b = 2;
    QVERIFY(list.Append(&a));
    QVERIFY(list.BeginScan()); // writes page 0 back and marks it written
    list.EndScan();
    QVERIFY(list.Append(&b)); // page 0 changes again
    // Six of these eight fill page 0, which already holds two elements; the other two open page 1,
    // and only one page may stay.
    for (int i = 0; i < page; ++i)
        QVERIFY(list.Append(&a)); // page 1 pushes page 0 out
    // Page 0 comes back from the file. Had the second append not cancelled the written mark, the
    // file would still hold the copy made before b.
    QCOMPARE(*list.At(1), b);
}

void TestvXListFile::clearTruncatesTheFile()
{
    constexpr int page = 8;
    vXListFile<quint64> list(MakeTempFilePath(), page, 1);
    std::vector<quint64> old(4 * page, 0xDEAD);
    QVERIFY(list.AppendArray(old.data(), qint64(old.size())));
    QVERIFY(list.BeginScan());
    list.EndScan();
    QVERIFY(QFileInfo(list.FileName()).size() >= 4 * list.BlockBytes());
    list.Clear();
    QCOMPARE(QFileInfo(list.FileName()).size(), qint64(0));
    const quint64 one = 1;
    // 17 elements: two full pages and one element in a third, hence three blocks below.
    for (int i = 0; i < 2 * page + 1; ++i)
        QVERIFY(list.Append(&one));
    QVERIFY(list.BeginScan());
    QCOMPARE(QFileInfo(list.FileName()).size(), 3 * list.BlockBytes());
    for (int i = 0; i < 2 * page + 1; ++i)
        QCOMPARE(*list.ScanAt(i), one);
    // The partly filled last page holds zeros, not the old contents.
    QCOMPARE(*list.ScanAt(2 * page + 1), quint64(0));
}

void TestvXListFile::destructorDeletesTheFile()
{
    QString name;
    {
        vXListFile<quint8> list(MakeTempFilePath(), 8);
        // Copied while the list lives, as the name is needed after its destruction.
        name = list.FileName();
        const quint8 x = 1;
        QVERIFY(list.Append(&x));
        QVERIFY(QFileInfo::exists(name));
    }
    QVERIFY(!QFileInfo::exists(name));
}

LUMIDEX_TEST_GUILESS_MAIN(TestvXListFile)
#include "TestvXListFile.moc"
