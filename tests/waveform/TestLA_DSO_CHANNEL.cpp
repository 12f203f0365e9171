/*
 * Pins the byte order of a channel record in the stream and checks that bad input is refused.
 * Write puts the record into a QBuffer, the bytes are compared with a fixed string, and Read takes
 * them back from the same buffer. The brand flag must be the same on both sides, because it
 * decides whether the last four bytes exist.
 */
#include "TestSuites.h"

#include "waveform/core/LA_DSO_CHANNEL.h"

#include <QBuffer>
#include <QtTest>

class TestLA_DSO_CHANNEL : public QObject
{
    Q_OBJECT

private slots:
    void streamFormOrder_data();
    void streamFormOrder();
    void negativeSampleSizeIsRefused();
};

void TestLA_DSO_CHANNEL::streamFormOrder_data()
{
    QTest::addColumn<bool>("withBrand");
    QTest::newRow("with brand") << true;
    QTest::newRow("before version 106") << false;
}

void TestLA_DSO_CHANNEL::streamFormOrder()
{
    QFETCH(bool, withBrand);
    LA_DSO_CHANNEL c{};
    // The values differ from each other, so two swapped fields would show in the bytes.
    c.LevelOffset = 1.0;
    c.OffsetMilliVolts = 2.0;
    c.MilliVoltsPerLevel = 3.0;
    c.DisplayOffset = 4.0;
    c.ProbeFactor = 10;
    c.InputFlags = 0x0E;
    c.SampleBytes = 2000;
    c.TriggerSample = 500;
    c.SamplePeriodPs = 800;
    c.SampleFormat = 1;
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    {
        vXDataStream out(&dev);
        c.Write(out, withBrand);
    }
    // Doubles in the order 24, 16, 0, 8 of the record, then the integers.
    QByteArray expected = QByteArray::fromHex("4010000000000000"
                                              "4008000000000000"
                                              "3ff0000000000000"
                                              "4000000000000000"
                                              "0000000a"
                                              "000001f4"
                                              "000007d0"
                                              "0000000000000320"
                                              "000e"
                                              "0000");
    if (withBrand)
        expected += QByteArray::fromHex("00000001");
    QCOMPARE(bytes.toHex(), expected.toHex());

    dev.close();
    // Opening the buffer again puts the position back to 0.
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    LA_DSO_CHANNEL r;
    QVERIFY(r.Read(in, withBrand));
    QCOMPARE(r.LevelOffset, 1.0);
    QCOMPARE(r.DisplayOffset, 4.0);
    QCOMPARE(r.SampleBytes, 2000);
    QCOMPARE(r.SamplePeriodPs, qint64(800));
    QCOMPARE(r.InputFlags, qint16(0x0E));
    // Without the brand the stream holds no format, and Read must leave 0 and not the 1 that was
    // set before writing.
    QCOMPARE(r.SampleFormat, withBrand ? 1 : 0);
    QVERIFY(!r.Samples);
}

void TestLA_DSO_CHANNEL::negativeSampleSizeIsRefused()
{
    LA_DSO_CHANNEL c{};
    c.SampleBytes = -1;
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    {
        vXDataStream out(&dev);
        c.Write(out, true);
    }
    dev.close();
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    LA_DSO_CHANNEL r;
    QVERIFY(!r.Read(in, true));
    // 20 bytes end in the middle of the third double, so this read fails for lack of data, not for
    // the size.
    QByteArray shortBytes = bytes.left(20);
    QBuffer shortDev(&shortBytes);
    shortDev.open(QIODevice::ReadOnly);
    vXDataStream shortIn(&shortDev);
    QVERIFY(!r.Read(shortIn, true));
}

LUMIDEX_TEST_APPLESS_MAIN(TestLA_DSO_CHANNEL)
#include "TestLA_DSO_CHANNEL.moc"
