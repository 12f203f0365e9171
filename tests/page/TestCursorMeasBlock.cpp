/*
 * Checks how the cursor measurement block is written to and read from a stream. The block is a
 * mode, a row count and that many index pairs, all big-endian 32-bit integers. Writing is compared
 * byte by byte and read back, while RawBlock builds blocks that Write would not produce, with
 * other counts, stray indexes or an unknown mode. Besides the values, the tests check two promises
 * to the caller: the stream stands right behind the block after a successful read, and a refused
 * block leaves the target as it was.
 */
#include "TestSuites.h"

#include "page/core/CursorMeasBlock.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

namespace {
// A block as a writer of another program might have left it: mode, count
// and the given index words, then a marker that must stay readable.
QByteArray RawBlock(qint32 mode, qint32 count, const QList<qint32> &indexes)
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    // The count is written as given and need not match the number of indexes, which is how a block
    // can claim more rows than it has.
    out << mode << count;
    for (qint32 i : indexes)
        out << i;
    out << qint32(0x7A7A);
    return bytes;
}
} // namespace

class TestCursorMeasBlock : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void readsStoredRows_data();
    void readsStoredRows();
    void damagedBlocksAreRefused_data();
    void damagedBlocksAreRefused();
};

void TestCursorMeasBlock::roundTrip()
{
    CursorMeasBlock block;
    block.mode = CursorMeasBlock::SampleCount;
    block.cursorA[0] = 19;
    block.cursorB[0] = 25;
    // Only three of the indexes are changed, so the output also shows defaults: row 1 is written
    // as 1, 2 and the B of row 2 as 3.
    block.cursorA[2] = 7;
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the same bytes are opened for reading.
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(block.Write(out));
    }
    // Every value is a big-endian int32; three rows are written.
    QCOMPARE(bytes.toHex(), QByteArray("00000002"
                                       "00000003"
                                       "0000001300000019"
                                       "0000000100000002"
                                       "0000000700000003"));
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    CursorMeasBlock read;
    QString error;
    QVERIFY(CursorMeasBlock::Read(in, &read, &error));
    QCOMPARE(read.mode, int(CursorMeasBlock::SampleCount));
    QCOMPARE(read.pairCount, 3);
    QCOMPARE(read.cursorA[0], 19);
    QCOMPARE(read.cursorB[0], 25);
    QCOMPARE(read.cursorA[2], 7);
    // Nothing is left over: the read takes exactly the 8 bytes of mode and count and the 3 * 8
    // bytes of rows.
    QVERIFY(in.atEnd());
}

void TestCursorMeasBlock::readsStoredRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint32>>("indexes");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QList<int>>("expected"); // A, B of the kept pairs

    // The target holds three pairs, but the two surplus rows must still be consumed: the marker
    // sits at byte 8 + 5 * 8 = 48.
    QTest::newRow("five rows: three kept, the rest read past")
        << 5 << QList<qint32>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << 3 << QList<int>{3, 4, 5, 6, 7, 8};
    // Valid indexes run from 0 to 25. 30, -1 and 26 each become 0, which is cursor A, while 25 is
    // kept.
    QTest::newRow("indexes out of range become A")
        << 2 << QList<qint32>{30, -1, 26, 25} << 2 << QList<int>{0, 0, 0, 25};
    QTest::newRow("no rows") << 0 << QList<qint32>{} << 0 << QList<int>{};
}

void TestCursorMeasBlock::readsStoredRows()
{
    QFETCH(int, count);
    QFETCH(QList<qint32>, indexes);
    QFETCH(int, pairs);
    QFETCH(QList<int>, expected);

    QByteArray bytes = RawBlock(CursorMeasBlock::Frequency, count, indexes);
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    CursorMeasBlock block;
    QString error;
    QVERIFY2(CursorMeasBlock::Read(in, &block, &error), qPrintable(error));
    QCOMPARE(block.mode, int(CursorMeasBlock::Frequency));
    QCOMPARE(block.pairCount, pairs);
    // Expected values alternate A and B, so pair i is found at 2 * i and 2 * i + 1.
    for (int i = 0; i < pairs; ++i) {
        QCOMPARE(block.cursorA[i], expected.at(2 * i));
        QCOMPARE(block.cursorB[i], expected.at(2 * i + 1));
    }
    // What follows the block is still where its reader expects it.
    qint32 marker = 0;
    in >> marker;
    QCOMPARE(marker, 0x7A7A);
}

void TestCursorMeasBlock::damagedBlocksAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // 32 bytes are the header of 8 and three rows of 8, without the marker. The cuts fall between
    // values (4, 8, 12) as well as inside them (2, 31).
    const QByteArray good = RawBlock(1, 3, {0, 1, 1, 2, 2, 3}).left(32);
    for (int cut : {0, 2, 4, 8, 12, 20, 28, 31})
        QTest::newRow(qPrintable(QStringLiteral("cut at %1").arg(cut)))
            << good.left(cut) << "The cursor block is truncated.";
    QTest::newRow("negative count") << RawBlock(1, -1, {}) << "The cursor block claims -1 rows.";
    // Only the marker follows the header here, yet the message names the count rather than a
    // truncation: the count is checked before any row is read.
    QTest::newRow("absurd count") << RawBlock(1, 0x7FFFFFFF, {})
                                  << "The cursor block claims 2147483647 rows.";
    // The rows are complete and valid, so the mode alone is the reason for the refusal.
    QTest::newRow("unknown mode") << RawBlock(3, 3, {0, 1, 1, 2, 2, 3})
                                  << "The cursor block names an unknown measurement mode 3.";
}

void TestCursorMeasBlock::damagedBlocksAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    vXDataStream in(&bytes, QIODevice::ReadOnly);
    CursorMeasBlock block;
    // Both values differ from those in the damaged blocks, which have mode 1 or 3 and index 1 in
    // that place, so any partial write would show.
    block.mode = CursorMeasBlock::SampleCount;
    block.cursorA[1] = 9;
    QString message;
    QVERIFY(!CursorMeasBlock::Read(in, &block, &message));
    QCOMPARE(message, error);
    QCOMPARE(block.mode, int(CursorMeasBlock::SampleCount));
    // With the cut at 28 the first two rows are intact, so Read must not store rows in the target
    // before the whole block has been read.
    QCOMPARE(block.cursorA[1], 9);
}

LUMIDEX_TEST_APPLESS_MAIN(TestCursorMeasBlock)
#include "TestCursorMeasBlock.moc"
