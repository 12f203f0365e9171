// The fixed-size PA record converter: set-up, the leading-zero skip, records
// that straddle two buffers, and the block and dump-stream conversions.

#include "TestSuites.h"

#include "device/core/KDNWqWaveConverter_PA.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

namespace {

// A 256-bit record: word 0, a 64-bit header value, five channel words.
QByteArray Record(quint32 head, quint64 value, const QVector<quint32> &channelWords)
{
    // The fields are appended one at a time because a struct with a quint32 before a quint64 would
    // normally get padding. With five channel words the record has 4 + 8 + 5 x 4 = 32 bytes, the
    // 256 bits passed to Setup; another number of words would shift every record behind it.
    QByteArray r;
    r.append(reinterpret_cast<const char *>(&head), 4);
    r.append(reinterpret_cast<const char *>(&value), 8);
    for (quint32 w : channelWords)
        r.append(reinterpret_cast<const char *>(&w), 4);
    return r;
}

} // namespace

class TestKDNWqWaveConverter_PA : public QObject
{
    Q_OBJECT

private slots:
    void setupRefuses_data();
    void setupRefuses();
    void skipsLeadingZerosOnce();
    void recordAcrossTwoBuffers();
    void blockAndDumpStreamAgree();
    void truncatedDumpStream();
};

void TestKDNWqWaveConverter_PA::setupRefuses_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("bits");
    QTest::newRow("no groups") << 0 << 256;
    QTest::newRow("no bits") << 1 << 0;
    // 200 is 3 x 64 + 8. The group count is a valid 1 here and in the row above, so the bit count
    // alone can cause the refusal.
    QTest::newRow("not a multiple of 64") << 1 << 200;
}

void TestKDNWqWaveConverter_PA::setupRefuses()
{
    QFETCH(int, groups);
    QFETCH(int, bits);
    KDNWqWaveConverter_PA converter;
    QVERIFY(!converter.Setup(groups, bits, 2, 0, nullptr, false, true));
}

void TestKDNWqWaveConverter_PA::skipsLeadingZerosOnce()
{
    KDNWqWaveConverter_PA converter;
    QVERIFY(converter.Setup(1, 256, 2, 0, nullptr, false, false));
    QCOMPARE(converter.RecordBytes(), 32);
    QByteArray buffer(256, '\0');
    // The first byte that is not zero is at 96, or 3 x 32, so the record found there has 7 as its
    // word 0. Byte 100 is already part of its header value.
    buffer[100] = 1;
    buffer[96] = 7;
    converter.Attach(reinterpret_cast<const quint8 *>(buffer.constData()), quint64(buffer.size()));
    quint32 head = 0;
    quint64 value = 0;
    QVERIFY(converter.NextRecord(head, value));
    QCOMPARE(head, quint32(7));
    // A second attach reads from its first byte.
    QByteArray second(64, '\0');
    second[0] = 9;
    converter.Attach(reinterpret_cast<const quint8 *>(second.constData()), quint64(second.size()));
    QVERIFY(converter.NextRecord(head, value));
    QCOMPARE(head, quint32(9));
}

void TestKDNWqWaveConverter_PA::recordAcrossTwoBuffers()
{
    KDNWqWaveConverter_PA converter;
    QVERIFY(converter.Setup(1, 256, 2, 0, nullptr, false, false));
    QByteArray data = Record(0x11, 0x2222, {1, 2, 3, 4, 5}) + Record(0x33, 0x4444, {6, 7, 8, 9, 10});
    // The cut at 40 leaves the first buffer with record one and 8 bytes of record two: its word 0
    // and half of its header value. Both parts are named arrays so that the pointers given to
    // Attach stay valid during the NextRecord calls.
    const QByteArray first = data.left(40);
    const QByteArray second = data.mid(40);
    quint32 head = 0;
    quint64 value = 0;
    converter.Attach(reinterpret_cast<const quint8 *>(first.constData()), quint64(first.size()));
    QVERIFY(converter.NextRecord(head, value));
    QCOMPARE(head, quint32(0x11));
    // The 8 bytes left over are no whole record, so the call fails, but the converter has to keep
    // them: with the 24 bytes of the second buffer they make up the 32 of record two.
    QVERIFY(!converter.NextRecord(head, value));
    converter.Attach(reinterpret_cast<const quint8 *>(second.constData()), quint64(second.size()));
    QVERIFY(converter.NextRecord(head, value));
    QCOMPARE(head, quint32(0x33));
    QCOMPARE(value, quint64(0x4444));
    QVERIFY(!converter.NextRecord(head, value));
}

void TestKDNWqWaveConverter_PA::blockAndDumpStreamAgree()
{
    // F = 4 groups of (256 - 64 - 32) / 4 = 40 bits.
    QByteArray data;
    // The shift count is taken modulo 32 because shifting a 32-bit value by 32 or more is
    // undefined, and i runs to 49.
    for (quint32 i = 0; i < 50; ++i)
        data +=
            Record(3 + i % 2, i, {i * 0x01010101u, ~i, i % 3 ? 0u : 0xFFFF0000u, i, 0x80000000u >> (i % 32)});
    KDNWqWaveConverter_PA block;
    QVERIFY(block.Setup(4, 256, 2, 0, nullptr, false, true));
    WaveformStore fromBlock;
    QVERIFY(block.ConvertBlock(reinterpret_cast<const quint8 *>(data.constData()), quint64(data.size()),
                               &fromBlock, 1000000000));
    fromBlock.MapForReading();
    QCOMPARE(fromBlock.ChannelCapacity(), quint16(64));
    // Each record holds four groups, so 50 records can give up to 200 rows; more than 50 shows
    // that the groups become rows of their own.
    QVERIFY(fromBlock.RecordCount() > 50);

    QByteArray dump;
    {
        vXDataStream out(&dump, QIODevice::WriteOnly);
        KDNWqWaveConverter_PA reader;
        QVERIFY(reader.Setup(4, 256, 2, 0, &out, false, false));
        reader.Attach(reinterpret_cast<const quint8 *>(data.constData()), quint64(data.size()));
        quint32 head = 0;
        quint64 value = 0;
        // The loop body is empty because reading is the whole job: the reader was set up with the
        // output stream, and pulling the records through it fills the dump.
        while (reader.NextRecord(head, value)) {
        }
    }
    KDNWqWaveConverter_PA streamed;
    QVERIFY(streamed.Setup(4, 256, 2, 0, nullptr, false, true));
    WaveformStore fromStream;
    vXDataStream in(&dump, QIODevice::ReadOnly);
    QVERIFY(streamed.ConvertStream(&fromStream, in, 1000000000));
    fromStream.MapForReading();
    // The counts are compared first, since a failed QCOMPARE leaves the function and the loop
    // below uses one count to index both stores.
    QCOMPARE(fromStream.RecordCount(), fromBlock.RecordCount());
    for (qint64 i = 0; i < fromBlock.RecordCount(); ++i) {
        QCOMPARE(fromStream.TimestampAt(i), fromBlock.TimestampAt(i));
        // A row of 64 channels is 8 bytes, exactly one quint64. A wider store would write past
        // these variables.
        quint64 a = 0;
        quint64 b = 0;
        fromBlock.GetSampleRow(i, reinterpret_cast<quint8 *>(&a));
        fromStream.GetSampleRow(i, reinterpret_cast<quint8 *>(&b));
        QCOMPARE(b, a);
    }
}

void TestKDNWqWaveConverter_PA::truncatedDumpStream()
{
    QByteArray dump;
    {
        vXDataStream out(&dump, QIODevice::WriteOnly);
        out << qint32(5);
        // writeRawData adds no length of its own, so the dump is 4 + 3 = 7 bytes, less than one
        // 32-byte record. ConvertStream has to report this by returning false.
        out.writeRawData("abc", 3);
    }
    KDNWqWaveConverter_PA converter;
    QVERIFY(converter.Setup(4, 256, 2, 0, nullptr, false, true));
    WaveformStore store;
    vXDataStream in(&dump, QIODevice::ReadOnly);
    QVERIFY(!converter.ConvertStream(&store, in, 1000000000));
}

LUMIDEX_TEST_GUILESS_MAIN(TestKDNWqWaveConverter_PA)
#include "TestKDNWqWaveConverter_PA.moc"
