/*
 * Checks a buffer that collects appended bytes in memory, spills them to a temporary file and then
 * maps that file for reading. The usual order of calls is Append any number of times, Append with
 * null and length 0 to end the data, then Map. The tests follow that order and compare the file's
 * size and bytes at each stage, then leave it on purpose: they append after a map, remove a mapped
 * file, take away the folder, or map after a mere Flush.
 */
#include "TestSuites.h"

#include "app/core/TempFileBuffer.h"
#include "app/core/WorkingFolders.h"

#include "TestHome.h"

#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/stat.h>

class TestTempFileBuffer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructionCreatesEmptyFile();
    void spillsWhenReserveIsReached_data();
    void spillsWhenReserveIsReached();
    void endOfDataAddsZeroAndMaps_data();
    void endOfDataAddsZeroAndMaps();
    void appendAfterMapStartsAnew();
    void removeDeletesAndAllowsReuse();
    void failedWriteIsReported();
    void largeFileKeepsItsSizeAndBytes_data();
    void largeFileKeepsItsSizeAndBytes();
    void destructorDeletesFile();

private:
    // Made once in initTestCase and shared by all tests here, so a test that moves a folder has to
    // put it back.
    std::unique_ptr<TestHome> m_home;
};

void TestTempFileBuffer::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
}

void TestTempFileBuffer::constructionCreatesEmptyFile()
{
    TempFileBuffer b(100);
    // The capacity is the requested reserve plus 4096 bytes: 100 gives 4196.
    QCOMPARE(b.Capacity(), 4196);
    QVERIFY(b.FileName().startsWith(GetTempDirectory()));
    QFileInfo info(b.FileName());
    QVERIFY(info.exists());
    QCOMPARE(info.size(), 0);
}

void TestTempFileBuffer::spillsWhenReserveIsReached_data()
{
    QTest::addColumn<QList<int>>("appends");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<int>("filled");
    QTest::newRow("65,536 bytes stay in memory") << QList<int>{65536} << qint64(0) << 65536;
    // Holding exactly the reserve does not spill; one byte more does, and it leaves nothing in
    // memory.
    QTest::newRow("one more byte spills all") << QList<int>{65536, 1} << qint64(65537) << 0;
    // A reserve of 65536 gives a capacity of 69632. An append of 100000 bytes fills that and
    // writes it out; the other 30368 are below the reserve and stay in memory.
    QTest::newRow("one large append") << QList<int>{100000} << qint64(69632) << 30368;
}

void TestTempFileBuffer::spillsWhenReserveIsReached()
{
    QFETCH(QList<int>, appends);
    QFETCH(qint64, fileBytes);
    QFETCH(int, filled);
    TempFileBuffer b(65536);
    QByteArray all;
    for (int n : appends) {
        QByteArray data(n, Qt::Uninitialized);
        // Each byte is derived from its position in the whole stream, modulo 256, so bytes that
        // are shifted show up in the comparison.
        for (int i = 0; i < n; ++i)
            data[i] = char(all.size() + i);
        QVERIFY(b.Append(data.constData(), data.size()));
        all += data;
    }
    QCOMPARE(QFileInfo(b.FileName()).size(), fileBytes);
    QCOMPARE(b.Filled(), filled);
    // Null with length 0 ends the data: what is still in memory goes to the file, followed by one
    // zero byte.
    QVERIFY(b.Append(nullptr, 0));
    QFile f(b.FileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), all + QByteArray(1, '\0'));
}

void TestTempFileBuffer::endOfDataAddsZeroAndMaps_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<qint64>("mapped");
    QTest::newRow("whole file") << 1 << qint64(25);
    QTest::newRow("divisor 0 maps all") << 0 << qint64(25);
    // Three values of 8 bytes and the closing zero make 25 bytes; a divisor of 2 maps 25 / 2 = 12
    // of them.
    QTest::newRow("half") << 2 << qint64(12);
}

void TestTempFileBuffer::endOfDataAddsZeroAndMaps()
{
    QFETCH(int, divisor);
    QFETCH(qint64, mapped);
    TempFileBuffer b(65536);
    const quint64 values[3] = {1, 0x1122334455667788ull, 3};
    for (quint64 v : values)
        QVERIFY(b.Append(&v, sizeof v));
    QVERIFY(b.Append(nullptr, 0));
    const uchar *p = b.Map(divisor);
    QVERIFY(p);
    QCOMPARE(b.MappedLength(), mapped);
    QCOMPARE(*reinterpret_cast<const quint64 *>(p), quint64(1));
    // Twelve bytes hold the first value whole but only half of the second, so the rest is compared
    // only for the full map.
    if (mapped == 25) {
        QCOMPARE(reinterpret_cast<const quint64 *>(p)[1], values[1]);
        QCOMPARE(p[24], uchar(0));
    }
}

void TestTempFileBuffer::appendAfterMapStartsAnew()
{
    TempFileBuffer b(16);
    QVERIFY(b.Append("abcdefgh", 8));
    QVERIFY(b.Append(nullptr, 0));
    QVERIFY(b.Map(1));
    // An append after a map begins a new run: the eight earlier bytes and their zero are dropped,
    // and the file ends up with three bytes.
    QVERIFY(b.Append("xy", 2));
    QVERIFY(b.Append(nullptr, 0));
    QFile f(b.FileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("xy\0", 3));
}

void TestTempFileBuffer::removeDeletesAndAllowsReuse()
{
    TempFileBuffer b(16);
    QVERIFY(b.Append("abc", 3));
    QVERIFY(b.Append(nullptr, 0));
    QVERIFY(b.Map(1));
    // Remove works on a mapped file and the buffer keeps its name. Map then fails until new data
    // is appended, which creates the file again: z and the closing zero make 2 bytes.
    QVERIFY(b.Remove());
    QVERIFY(!QFileInfo::exists(b.FileName()));
    QVERIFY(!b.Map(1));
    QVERIFY(b.Append("z", 1));
    QVERIFY(b.Append(nullptr, 0));
    QCOMPARE(QFileInfo(b.FileName()).size(), qint64(2));
}

void TestTempFileBuffer::failedWriteIsReported()
{
    TempFileBuffer b(16);
    // The file's folder goes away: the spill cannot be written.
    QVERIFY(QFile::remove(b.FileName()));
    const QString folder = QFileInfo(b.FileName()).absolutePath();
    QVERIFY(QDir(folder).rename(folder, folder + ".gone"));
    // A reserve of 16 gives a capacity of 4112, so 5000 bytes cannot all stay in memory and a
    // write is forced.
    QByteArray data(5000, 'x');
    QVERIFY(!b.Append(data.constData(), data.size()));
    QVERIFY(b.HasError());
    QVERIFY(!b.ErrorString().isEmpty());
    // The error lasts: even a single byte is refused afterwards.
    QVERIFY(!b.Append("y", 1));
    QVERIFY(QDir(folder + ".gone").rename(folder + ".gone", folder));
}

void TestTempFileBuffer::largeFileKeepsItsSizeAndBytes_data()
{
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<bool>("endOfData"); // else mapped without ending the write phase
    QTest::newRow("1 MiB pieces") << (1 << 20) << true;
    // The pieces do not line up with disk blocks: 41 full ones are followed by a last one of
    // 942917 bytes.
    QTest::newRow("odd pieces") << 1000003 << true;
    QTest::newRow("small pieces") << 5000 << true;
    QTest::newRow("mapped while written") << (1 << 20) << false;
}

// A large file gets disk blocks reserved ahead of its writes: its size,
// bytes and the blocks it keeps must be those of the bytes written alone.
void TestTempFileBuffer::largeFileKeepsItsSizeAndBytes()
{
    QFETCH(int, pieceBytes);
    QFETCH(bool, endOfData);
    const qint64 total = qint64(40) << 20;
    TempFileBuffer b(65536);
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    bool sizeChecked = false;
    // The bytes depend only on their position, so the expected content can be rebuilt later in
    // pieces of another size, without a second copy of all 40 MiB. The product stays far below the
    // 64-bit limit.
    const auto bytesAt = [&](qint64 from, char *into, int n) {
        for (int i = 0; i < n; ++i)
            into[i] = char(((from + i) * 2654435761u) >> 13);
    };
    for (qint64 done = 0; done < total;) {
        const int n = int(std::min<qint64>(pieceBytes, total - done));
        bytesAt(done, piece.data(), n);
        QVERIFY(b.Append(piece.constData(), n));
        done += n;
        // Whatever is reserved lies past the end: the file's size is that
        // of what was written out.
        if (done >= total / 2 && !sizeChecked) {
            sizeChecked = true;
            QCOMPARE(QFileInfo(b.FileName()).size(), done - b.Filled());
        }
    }
    if (endOfData)
        QVERIFY(b.Append(nullptr, 0));
    else
        QVERIFY(b.Flush());
    // Only the end of data adds the zero byte; Flush writes out what is held and nothing more.
    const qint64 size = total + (endOfData ? 1 : 0);
    const uchar *p = b.Map(1);
    QVERIFY(p);
    QCOMPARE(b.MappedLength(), size);
    QByteArray expected(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0; at < total; at += expected.size()) {
        bytesAt(at, expected.data(), expected.size());
        QVERIFY2(std::memcmp(p + at, expected.constData(), size_t(expected.size())) == 0,
                 qPrintable(QString::number(at)));
    }
    if (endOfData)
        QCOMPARE(p[total], uchar(0));
    // No reserved block is left past the end (at most one 4 KiB block of slack).
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(b.FileName()).constData(), &st), 0);
    // st_blocks counts units of 512 bytes. With the closing zero the file has 41943041 bytes and
    // needs 10241 blocks of 4 KiB, which is 41947136 bytes, one below the limit.
    QVERIFY2(qint64(st.st_blocks) * 512 <= size + 4096, qPrintable(QString::number(qint64(st.st_blocks) * 512)));
}

void TestTempFileBuffer::destructorDeletesFile()
{
    QString name;
    {
        TempFileBuffer b(16);
        name = b.FileName();
        QVERIFY(b.Append("abc", 3));
        QVERIFY(b.Append(nullptr, 0));
        QVERIFY(b.Map(1));
    }
    QVERIFY(!QFileInfo::exists(name));
}

LUMIDEX_TEST_GUILESS_MAIN(TestTempFileBuffer)
#include "TestTempFileBuffer.moc"
