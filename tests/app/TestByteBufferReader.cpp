/*
 * Runs ByteBufferReader over byte arrays built in memory: length-prefixed blocks that are
 * accepted, calls that are refused, a record cut at every possible length, and fixed-width fields
 * in two byte orders. Rows from a _data slot feed the test of the same name, which Qt Test runs
 * once per row. The rule behind the checks is that a refused read returns false and leaves the
 * position and the caller's output as they were, so reads can be chained with &&.
 */
#include "TestSuites.h"

#include "app/core/ByteBufferReader.h"

#include <QtTest>

class TestByteBufferReader : public QObject
{
    Q_OBJECT

private slots:
    void lengthPrefixed_data();
    void lengthPrefixed();
    void refusedReadsKeepState_data();
    void refusedReadsKeepState();
    void everyTruncationOfARecord();
    void fixedFields();
};

namespace {
// Takes ints so that values above 127 can stand in a braced list; each is cut to one byte. Zero
// bytes survive too, where a QByteArray made from a plain literal would end at the first one.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += char(v);
    return b;
}
} // namespace

void TestByteBufferReader::lengthPrefixed_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("position");

    // The position is 4 prefix bytes plus 3 data bytes, 7; the trailing 'x' stays unread.
    QTest::newRow("count 0 takes the length")
        << bytes({0, 0, 0, 3, 'a', 'b', 'c', 'x'}) << 0 << QByteArray("abc") << 7;
    // The output has the full length of 3 with the byte not asked for set to zero, but the
    // position moves only by the count: 4 + 2 = 6, in front of 'c'.
    QTest::newRow("count below length")
        << bytes({0, 0, 0, 3, 'a', 'b', 'c'}) << 2 << QByteArray("ab\0", 3) << 6;
    QTest::newRow("empty field") << bytes({0, 0, 0, 0}) << 0 << QByteArray() << 4;
}

void TestByteBufferReader::lengthPrefixed()
{
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    QFETCH(int, position);

    ByteBufferReader reader(data.constData(), data.size());
    QByteArray out;
    QVERIFY(reader.ReadLengthPrefixed(&out, &count));
    QCOMPARE(out, expected);
    QCOMPARE(reader.Position(), position);
}

void TestByteBufferReader::refusedReadsKeepState_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");

    QTest::newRow("no bytes") << QByteArray() << 0;
    QTest::newRow("length cut short") << bytes({0, 0, 3}) << 0;
    QTest::newRow("data cut short") << bytes({0, 0, 0, 3, 'a', 'b'}) << 0;
    // Four bytes are there, so it is the length of 2 that refuses the count of 4; in the next row
    // the length allows 3 but only two bytes follow.
    QTest::newRow("count above length") << bytes({0, 0, 0, 2, 'a', 'b', 'c', 'd'}) << 4;
    QTest::newRow("count past end") << bytes({0, 0, 0, 8, 'a', 'b'}) << 3;
    // The one byte asked for is present, yet the impossible length alone must refuse the read.
    QTest::newRow("absurd length") << bytes({0xff, 0xff, 0xff, 0xff, 'a'}) << 1;
    // 0x80000000 is 2147483648, one more than a 32-bit int holds.
    QTest::newRow("length above int range") << bytes({0x80, 0, 0, 0, 'a'}) << 0;
    QTest::newRow("negative count") << bytes({0, 0, 0, 1, 'a'}) << -1;
}

void TestByteBufferReader::refusedReadsKeepState()
{
    QFETCH(QByteArray, data);
    QFETCH(int, count);

    // Read past a leading byte first, so "unchanged" is not just 0.
    const QByteArray record = bytes({0x42}) + data;
    ByteBufferReader reader(record.constData(), record.size());
    quint8 lead = 0;
    QVERIFY(reader.ReadUInt8(&lead));
    QByteArray out("untouched");
    // The count goes in by address, so the reader could change it; a refusal must not.
    const int countBefore = count;
    QVERIFY(!reader.ReadLengthPrefixed(&out, &count));
    QVERIFY(!reader.errorString().isEmpty());
    QCOMPARE(out, QByteArray("untouched"));
    QCOMPARE(reader.Position(), 1);
    QCOMPARE(count, countBefore);
}

void TestByteBufferReader::everyTruncationOfARecord()
{
    // A record the way the packet records are laid out: a 64-bit time, a flag
    // byte, a 16-bit value and a length-prefixed block.
    const QByteArray full = bytes({0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x0f, 0xab, 0xcd, 0, 0, 0, 2, 'h', 'i'});
    // The record has 17 bytes, so cuts 0 to 16 must fail and only 17 passes.
    for (int cut = 0; cut <= full.size(); ++cut) {
        ByteBufferReader reader(full.constData(), cut);
        quint64 time = 7;
        quint8 flags = 7;
        quint16 word = 7;
        QByteArray block("none");
        int count = 0;
        // The chain stops at the first refusal: with a cut of 10, the time and flag take 9 bytes
        // and the 16-bit read fails on the single byte left.
        const bool ok = reader.ReadUInt64(&time) && reader.ReadUInt8(&flags) && reader.ReadUInt16(&word) &&
                        reader.ReadLengthPrefixed(&block, &count);
        QCOMPARE(ok, cut == full.size());
        QVERIFY(reader.Position() <= cut);
        if (ok) {
            QCOMPARE(time, quint64(0x1234));
            QCOMPARE(flags, quint8(0x0f));
            QCOMPARE(word, quint16(0xabcd));
            QCOMPARE(block, QByteArray("hi"));
        } else {
            QCOMPARE(block, QByteArray("none"));
        }
    }
}

void TestByteBufferReader::fixedFields()
{
    const QByteArray data = bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    ByteBufferReader reader(data.constData(), data.size());
    QCOMPARE(reader.GetByteOrderFlag(), int(ByteBufferReader::BigEndianData));
    quint32 a = 0;
    QVERIFY(reader.ReadUInt32(&a));
    QCOMPARE(a, quint32(0x01020304));
    reader.SetByteOrderFlag(ByteBufferReader::HostOrderData);
    quint16 b = 0;
    QVERIFY(reader.ReadUInt16(&b));
    // Copying the raw bytes 05 06 gives whatever this machine's order makes of them, so the check
    // holds on either kind of host.
    quint16 expected;
    memcpy(&expected, data.constData() + 4, 2);
    QCOMPARE(b, expected);
    quint64 c = 0;
    // Six of eight bytes are used, so a 64-bit read is refused and the last two stay available.
    QVERIFY(!reader.ReadUInt64(&c));
    QCOMPARE(reader.Position(), 6);
    QCOMPARE(reader.Remaining(), 2);

    // A null pointer counts as an empty buffer whatever size is claimed with it.
    ByteBufferReader none(nullptr, 100);
    QCOMPARE(none.Size(), 0);
    quint8 d = 0;
    QVERIFY(!none.ReadUInt8(&d));
}

LUMIDEX_TEST_GUILESS_MAIN(TestByteBufferReader)
#include "TestByteBufferReader.moc"
