/*
 * Writes measurement blocks to a stream, reads them back and checks what a block still holds when
 * the read is refused. Row fills one table entry and Header makes the eight bytes ahead of the
 * rows, so a test can pair a count with whatever row data it likes. The cases cover Loaded after a
 * round trip, NoBlock for another magic and Damaged for a bad count or too few bytes.
 */
#include "FailDevice.h"
#include "TestSuites.h"

#include "decode/core/MeasurementBlock.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

#include <cstring>

namespace {
// The row starts zeroed and each copy stops at kNameSize - 1, so both labels keep a final null
// byte even for a long text. fCalculated is 1 so that a test can see Read clear it.
MeasRow Row(qint32 type, qint32 from, qint32 to, const char *a, const char *b)
{
    MeasRow row{};
    row.iType = type;
    row.iFrom = from;
    row.iTo = to;
    std::strncpy(row.szLabelA, a, MeasRow::kNameSize - 1);
    std::strncpy(row.szLabelB, b, MeasRow::kNameSize - 1);
    row.fCalculated = 1;
    return row;
}

QByteArray Header(qint32 magic, qint32 count)
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    out << magic << count;
    return bytes;
}
} // namespace

class TestMeasurementBlock : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void anotherMagicKeepsTheRows();
    void damagedBlocksAreRefused_data();
    void damagedBlocksAreRefused();
    void failedWriteIsReported();
};

void TestMeasurementBlock::roundTrip_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain stream") << false;
    QTest::newRow("compressed page stream") << true;
}

void TestMeasurementBlock::roundTrip()
{
    QFETCH(bool, compressed);
    MeasurementBlock block;
    block.rows[0] = Row(1, 0, 0, "CLK", "");
    block.rows[31] = Row(15, 1, 20, "D0", "D1");

    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        out.SetCompressed(compressed);
        QVERIFY(block.Write(out));
        // Finish comes before the bytes are examined, and the reader below needs the same
        // SetCompressed value as the writer.
        QVERIFY(out.Finish());
    }
    if (!compressed) {
        // Magic 1442841, count 32, then 32 raw 88-byte rows.
        QCOMPARE(bytes.size(), 8 + 32 * 88);
        QCOMPARE(bytes.left(8).toHex(), QByteArray("0016041900000020"));
        // Row 31 starts at 8 + 31 * 88 = 2736. Its type 15 has the low byte first, unlike the
        // header numbers.
        QCOMPARE(bytes.mid(8 + 31 * 88, 4).toHex(), QByteArray("0f000000"));
    }

    vXDataStream in(&bytes, QIODevice::ReadOnly);
    in.SetCompressed(compressed);
    MeasurementBlock read;
    QString error;
    QCOMPARE(read.Read(in, &error), MeasurementBlock::Loaded);
    QCOMPARE(read.rowCount, 32);
    QCOMPARE(read.rows[31].iType, 15);
    QCOMPARE(read.rows[31].iTo, 20);
    QCOMPARE(QByteArray(read.rows[31].szLabelB), QByteArray("D1"));
    QCOMPARE(QByteArray(read.rows[0].szLabelA), QByteArray("CLK"));
    // Results are never taken from a file: every row is calculated again.
    QCOMPARE(int(read.rows[0].fCalculated), 0);
    QCOMPARE(int(read.rows[31].fCalculated), 0);
}

void TestMeasurementBlock::anotherMagicKeepsTheRows()
{
    MeasurementBlock block;
    block.rows[3] = Row(4, 0, 0, "A", "");
    // No rows follow this header, so the magic alone must decide the result: with count 32 a
    // matching magic would need 2816 more bytes.
    QByteArray bytes = Header(0x1234, 32);
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QString error;
    QCOMPARE(block.Read(in, &error), MeasurementBlock::NoBlock);
    QCOMPARE(block.rows[3].iType, 4);
    QCOMPARE(int(block.rows[3].fCalculated), 0);
    QVERIFY(error.isEmpty());
}

void TestMeasurementBlock::damagedBlocksAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // All 33 rows are present, so only the count can cause the refusal. In "rows cut short", two
    // rows need 176 bytes and 128 follow.
    QTest::newRow("33 rows") << Header(MeasurementBlock::kMagic, 33) + QByteArray(33 * 88, '\0')
                             << "The measurement block holds 33 rows; at most 32 are possible.";
    QTest::newRow("negative count") << Header(MeasurementBlock::kMagic, -2)
                                    << "The measurement block holds -2 rows; at most 32 are possible.";
    QTest::newRow("rows cut short") << Header(MeasurementBlock::kMagic, 2) + QByteArray(88 + 40, '\x01')
                                    << "The measurement block is truncated.";
    QTest::newRow("count missing") << Header(MeasurementBlock::kMagic, 2).left(6)
                                   << "The measurement block is truncated.";
    QTest::newRow("empty") << QByteArray() << "The measurement block is truncated.";
}

void TestMeasurementBlock::damagedBlocksAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    MeasurementBlock block;
    block.rows[0] = Row(2, 0, 0, "KEEP", "");
    // These values differ from the input, so a read that stored a count or a first whole row
    // before finding the damage would show up.
    block.rowCount = 5;
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QString message;
    QCOMPARE(block.Read(in, &message), MeasurementBlock::Damaged);
    QCOMPARE(message, error);
    QCOMPARE(block.rowCount, 5);
    QCOMPARE(QByteArray(block.rows[0].szLabelA), QByteArray("KEEP"));
}

void TestMeasurementBlock::failedWriteIsReported()
{
    FailDevice device(100);
    QVERIFY(device.open(QIODevice::WriteOnly));
    vXDataStream out(&device);
    MeasurementBlock block;
    // The full block takes 8 + 32 * 88 = 2824 bytes, and the failure has to come back as Write's
    // result.
    QVERIFY(!block.Write(out));
}

LUMIDEX_TEST_APPLESS_MAIN(TestMeasurementBlock)
#include "TestMeasurementBlock.moc"
