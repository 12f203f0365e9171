// The SMBus-family CRC-8 against its published check values, a plain
// bit-by-bit reference on random input, and a running value carried
// across pieces of one transaction.

#include "TestSuites.h"

#include "protocol/core/Crc8.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {
// Polynomial 0x07, start value 0, top bit of each byte first.
quint8 BitwiseCrc8(const std::vector<quint8> &bytes)
{
    quint8 crc = 0;
    for (quint8 byte : bytes)
        for (int bit = 7; bit >= 0; --bit) {
            // The bit leaving the CRC has to be read before the shift drops it. Example: byte 0x01
            // keeps crc at 0 for seven bits, then its last bit makes it 0x07.
            const bool in = ((byte >> bit) & 1) != ((crc >> 7) & 1);
            crc = quint8(crc << 1);
            if (in)
                crc ^= 0x07;
        }
    return crc;
}
} // namespace

class TestCrc8 : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void agreesWithBitwiseReference();
    void runningValueAcrossPieces();
};

void TestCrc8::knownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    QTest::newRow("nothing") << QByteArray() << 0x00;
    QTest::newRow("abc") << QByteArray("abc") << 0x5F;
    QTest::newRow("123456789") << QByteArray("123456789") << 0xF4;
    QTest::newRow("a read word to the battery") << QByteArray::fromHex("160917102e") << 0xF6;
    // Feeding in the CRC itself cancels the register bit by bit, which lets a receiver check a
    // whole transaction against 0.
    QTest::newRow("a byte and its own crc give 0") << QByteArray::fromHex("160917102ef6") << 0x00;
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0x00;
    QTest::newRow("ff") << QByteArray::fromHex("ff") << 0xF3;
}

void TestCrc8::knownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(SmbusCrc8(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size())), crc);
}

void TestCrc8::agreesWithBitwiseReference()
{
    QRandomGenerator random(48);
    for (int round = 0; round < 200; ++round) {
        // The upper bound is exclusive, so lengths run from 0 to 299 and empty input can occur.
        std::vector<quint8> bytes(size_t(random.bounded(0, 300)));
        for (quint8 &b : bytes)
            b = quint8(random.bounded(256));
        QCOMPARE(SmbusCrc8(bytes.data(), int(bytes.size())), BitwiseCrc8(bytes));
    }
}

void TestCrc8::runningValueAcrossPieces()
{
    const quint8 bytes[] = {0x16, 0x09, 0x17, 0x10, 0x2E};
    quint8 crc = SmbusCrc8(bytes, 2);
    // The third argument carries on from the first piece, so the result has to equal the 0xF6 of
    // the same five bytes in one call.
    crc = SmbusCrc8(bytes + 2, 3, crc);
    QCOMPARE(int(crc), 0xF6);
    // A null pointer leaves the running value unchanged, even with a length of 5.
    QCOMPARE(int(SmbusCrc8(nullptr, 5, 0x42)), 0x42);
}

LUMIDEX_TEST_APPLESS_MAIN(TestCrc8)
#include "TestCrc8.moc"
