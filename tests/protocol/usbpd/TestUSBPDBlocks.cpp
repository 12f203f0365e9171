// The USB PD parameter block, the device configuration block built from it
// and the bus descriptor of the conversion into an LA page: their bytes,
// and stored blocks whose fields no capture could use.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/usbpd/core/cUSBPDParam.h"

#include <QtTest>

namespace Block = ProtocolConfigBlock;

namespace {
// Returns an empty array when the size reported by BuildConfigBlock differs from the bytes
// delivered, so a mismatch shows up as a failed size check in the callers.
QByteArray USBPDDeviceBlock(const cUSBPDParam &param)
{
    QByteArray block;
    const qint32 size = param.BuildConfigBlock(0x12349878, &block);
    return size == block.size() ? block : QByteArray();
}

// Bytes a..b of a block as "16 0 8 ...".
QString USBPDBytes(const QByteArray &block, int from, int to)
{
    QStringList out;
    // The loop also stops at the end of the block, so a short block gives a shorter string and no
    // read past the end. The quint8 cast keeps bytes above 127 positive where char is signed: 200
    // would otherwise print as -56.
    for (int i = from; i <= to && i < block.size(); ++i)
        out << QString::number(quint8(block[i]));
    return out.join(QLatin1Char(' '));
}

// The offsets of a block that are not zero but for the listed ones.
QList<int> USBPDOtherNonZero(const QByteArray &block, const QList<int> &known)
{
    QList<int> out;
    for (int i = 0; i < block.size(); ++i) {
        // Listed offsets are skipped whatever they hold, so a caller has to check their values
        // itself.
        if (block[i] != 0 && !known.contains(i))
            out << i;
    }
    return out;
}
} // namespace

// The tests work on bytes alone, with no capture or window. A parameter object is filled by its
// setters or by LoadBlock, then its own 416-byte block, the 590-byte device block or the 274-byte
// descriptor is compared at fixed offsets. Any change to a layout or a default has to be carried
// through to these numbers.
class TestUSBPDBlocks : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void deviceBlock_data();
    void deviceBlock();
    void channelMask_data();
    void channelMask();
    void dataRateOutOfRangeIsNotStored_data();
    void dataRateOutOfRangeIsNotStored();
    void storedFieldsAreRepaired_data();
    void storedFieldsAreRepaired();
    void olderBlockTakesDefaults_data();
    void olderBlockTakesDefaults();
    void descriptor_data();
    void descriptor();
};

void TestUSBPDBlocks::defaults()
{
    cUSBPDParam param;
    const quint8 *b = param.Block();
    QCOMPARE(param.BlockSize(), 416);
    QCOMPARE(Block::Read<qint32>(b, 0), 416);
    QCOMPARE(b[8], quint8(0));
    QCOMPARE(Block::Read<qint16>(b, 10), qint16(550));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(Block::Read<quint32>(b, 24), quint32(600000));
    QCOMPARE(b[28], quint8(1));
    QCOMPARE(Block::Read<quint16>(b, 30), quint16(0xFFFF));
    // The default masks are all ones although the CC channel is 0. Setting channel 0 explicitly
    // gives mask 1 instead, as channelMask shows, so the two states are not the same bytes.
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(b, 40), ~quint64(0));
    QCOMPARE(Block::Read<qint32>(b, 400), 6);
    QCOMPARE(Block::Read<qint32>(b, 404), 0);
    for (int i = 408; i < 416; ++i)
        QCOMPARE(b[i], quint8(0));

    // A null stored block brings the same defaults back.
    cUSBPDParam changed;
    // Three fields are moved off their defaults first; otherwise a load that did nothing would
    // pass too. SetCcChannel also changes the masks, which the comparison of all 416 bytes covers.
    changed.SetCcChannel(9);
    changed.SetShowSymbols(true);
    changed.SetThreshold(1200);
    QVERIFY(changed.LoadBlock(nullptr, 0));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(changed.Block()), 416),
             QByteArray(reinterpret_cast<const char *>(b), 416));
}

void TestUSBPDBlocks::deviceBlock_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<quint32>("dataRate");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("bytes137to143");

    // 10,000,000 / 600,000 is 16 after truncation, half of it 8, and 250 / 8 + 0.5 = 31. The first
    // two are 16-bit values with the low byte first, hence "16 0 8 0". Bit 6 gives 64 | 2 = 66.
    QTest::newRow("defaults") << 0 << quint64(10000000) << quint32(600000) << 6 << "16 0 8 0 31 66 192";
    // The channel goes to byte 8 alone, so the timing bytes stay those of the default row.
    QTest::newRow("channel 20") << 20 << quint64(10000000) << quint32(600000) << 6 << "16 0 8 0 31 66 192";
    // 100 MHz over 500,000: 200 samples, half 100, 250 / 100 + 0.5 = 3.
    QTest::newRow("fast sampling") << 5 << quint64(100000000) << quint32(500000) << 6
                                   << "200 0 100 0 3 66 192";
    // Ratio 3: half 2 (1.5 + 0.5), 250 / 2 + 0.5 = 125.
    QTest::newRow("odd ratio") << 1 << quint64(1800000) << quint32(600000) << 6 << "3 0 2 0 125 66 192";
    // The bit number is turned into a mask with 2 always added: 1 | 2 = 3 here and 128 | 2 = 130
    // for bit 7.
    QTest::newRow("bit 0") << 0 << quint64(10000000) << quint32(600000) << 0 << "16 0 8 0 31 3 192";
    QTest::newRow("bit 7") << 0 << quint64(10000000) << quint32(600000) << 7 << "16 0 8 0 31 130 192";
    // The ratio is kept within 16 bits: 2.4 GHz over 2,000 is 1,200,000.
    QTest::newRow("ratio capped") << 0 << quint64(2400000000) << quint32(2000) << 6
                                  << "255 255 0 128 0 66 192";
}

void TestUSBPDBlocks::deviceBlock()
{
    QFETCH(int, channel);
    QFETCH(quint64, sampleRate);
    QFETCH(quint32, dataRate);
    QFETCH(int, bit);
    QFETCH(QString, bytes137to143);

    cUSBPDParam param;
    // The sample rate goes in first because it is the upper limit for the data rate. The result of
    // SetDataRate is checked since a refused rate would leave 600,000 in place and the row would
    // test the wrong ratio.
    param.SetSampleRate(sampleRate);
    QVERIFY(param.SetDataRate(dataRate));
    param.SetCcChannel(channel);
    param.SetField(USBPDLayout::kBitNumberOffset, bit);
    const QByteArray block = USBPDDeviceBlock(param);
    QCOMPARE(block.size(), 590);
    QCOMPARE(int(quint8(block[8])), channel);
    // In the capped row 65,535 / 2 + 0.5 gives 32,768, stored as "0 128", and 250 / 32,768 + 0.5
    // truncates to 0.
    QCOMPARE(USBPDBytes(block, 137, 143), bytes137to143);
    // Everything outside the channel byte and the seven bytes compared above has to be zero, so a
    // stray write anywhere in the block fails.
    QCOMPARE(USBPDOtherNonZero(block, {8, 137, 138, 139, 140, 141, 142, 143}), QList<int>());
}

void TestUSBPDBlocks::channelMask_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint64>("mask");

    QTest::newRow("channel 0") << 0 << quint64(1);
    QTest::newRow("channel 3") << 3 << quint64(8);
    QTest::newRow("channel 15") << 15 << quint64(0x8000);
    QTest::newRow("channel 20") << 20 << (quint64(1) << 20);
    // The widest shift a 64-bit mask allows; the quint64 cast is needed, as shifting a plain int
    // by 63 is undefined.
    QTest::newRow("channel 63") << 63 << (quint64(1) << 63);
    // Channel 64 has no bit in this mask, and the second mask stays zero as well. The channel
    // number itself is still stored and still reaches the device block.
    QTest::newRow("channel 64") << 64 << quint64(0);
}

void TestUSBPDBlocks::channelMask()
{
    QFETCH(int, channel);
    QFETCH(quint64, mask);

    cUSBPDParam param;
    param.SetCcChannel(channel);
    QCOMPARE(Block::Read<quint64>(param.Block(), 32), mask);
    QCOMPARE(Block::Read<quint64>(param.Block(), 40), quint64(0));
    QCOMPARE(Block::Read<qint32>(param.Block(), 404), channel);
    QCOMPARE(int(quint8(USBPDDeviceBlock(param)[8])), channel);
}

void TestUSBPDBlocks::dataRateOutOfRangeIsNotStored_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("stored");

    // The labels give half the stored number: 2000 is called 1 Kbps and 500000 is called 250 Kbps.
    // Both limits are inclusive, 2000 below and the sample rate of 10,000,000 above.
    QTest::newRow("zero") << quint32(0) << false;
    QTest::newRow("below 1 Kbps") << quint32(1999) << false;
    QTest::newRow("1 Kbps") << quint32(2000) << true;
    QTest::newRow("250 Kbps") << quint32(500000) << true;
    QTest::newRow("the sample rate") << quint32(10000000) << true;
    QTest::newRow("above the sample rate") << quint32(10000001) << false;
}

void TestUSBPDBlocks::dataRateOutOfRangeIsNotStored()
{
    QFETCH(quint32, value);
    QFETCH(bool, stored);

    cUSBPDParam param;
    QCOMPARE(param.SetDataRate(value), stored);
    // A refused rate leaves the earlier value, here the default, untouched.
    QCOMPARE(param.DataRate(), stored ? value : quint32(600000));
    const QByteArray block = USBPDDeviceBlock(param);
    // At the upper limit the ratio is 10,000,000 / 10,000,000 = 1 and its half 0.5 + 0.5 = 1.
    // Neither may reach 0, since 250 is divided by the half.
    QVERIFY(Block::Read<quint16>(block.constData(), 137) >= 1);
    QVERIFY(Block::Read<quint16>(block.constData(), 139) >= 1);
}

void TestUSBPDBlocks::storedFieldsAreRepaired_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<quint32>("loaded");

    // The highest channel a load accepts is 127, although channels from 64 on have no bit in the
    // first mask.
    QTest::newRow("channel 127") << 404 << quint32(127) << quint32(127);
    QTest::newRow("channel 128") << 404 << quint32(128) << quint32(0);
    QTest::newRow("channel -1") << 404 << quint32(0xFFFFFFFF) << quint32(0);
    QTest::newRow("bit 7") << 400 << quint32(7) << quint32(7);
    // A bit number out of range goes back to the default 6 and is not cut down to 7.
    QTest::newRow("bit 8") << 400 << quint32(8) << quint32(6);
    QTest::newRow("bit -1") << 400 << quint32(0xFFFFFFFF) << quint32(6);
    QTest::newRow("data rate 250 Kbps") << 24 << quint32(500000) << quint32(500000);
    QTest::newRow("data rate 0") << 24 << quint32(0) << quint32(600000);
    // The source block keeps the default sample rate of 10,000,000, which makes 20,000,000 too
    // high.
    QTest::newRow("data rate above the sample rate") << 24 << quint32(20000000) << quint32(600000);
}

void TestUSBPDBlocks::storedFieldsAreRepaired()
{
    QFETCH(int, offset);
    QFETCH(quint32, stored);
    QFETCH(quint32, loaded);

    cUSBPDParam source;
    source.SetCcChannel(5);
    source.SetShowSymbols(true);
    source.SetThreshold(900);
    QByteArray bytes(reinterpret_cast<const char *>(source.Block()), 416);
    // The value is written straight into the copied bytes, which gets past the range checks of the
    // setters. At offset 404 it replaces channel 5, so the channel check below leaves that case
    // out.
    Block::Write<quint32>(bytes.data(), offset, stored);

    cUSBPDParam param;
    // A load that has to replace a field still reports success.
    QVERIFY(param.LoadBlock(bytes.constData(), bytes.size()));
    QCOMPARE(Block::Read<quint32>(param.Block(), offset), loaded);
    // The other fields are kept.
    if (offset != 404)
        QCOMPARE(param.CcChannel(), 5);
    QVERIFY(param.ShowSymbols());
    QCOMPARE(param.Threshold(), 900);
    QCOMPARE(USBPDDeviceBlock(param).size(), 590);
}

void TestUSBPDBlocks::olderBlockTakesDefaults_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<int>("bitNumber");

    // A block of the header alone: the whole protocol part takes the
    // defaults, not the zeros past its end (bit number 0 would change the
    // device block).
    QTest::newRow("header only") << 400 << 6;
    // One that ends after the bit number keeps it; the CC channel and the
    // flags past it take their defaults.
    QTest::newRow("up to the bit number") << 404 << 3;
}

void TestUSBPDBlocks::olderBlockTakesDefaults()
{
    QFETCH(int, storedSize);
    QFETCH(int, bitNumber);

    cUSBPDParam source;
    source.SetField(USBPDLayout::kBitNumberOffset, 3);
    // Only the first storedSize bytes are copied, and the size field at offset 0 is then set to
    // match. With 404 bytes the bit number at 400 is the last field inside and the channel at 404
    // is just outside.
    QByteArray bytes(reinterpret_cast<const char *>(source.Block()), storedSize);
    Block::Write<qint32>(bytes.data(), 0, storedSize);

    cUSBPDParam param;
    // The target starts with other values, so channel 0 and symbols off must come from the
    // defaults and not from what the object held before.
    param.SetCcChannel(9);
    param.SetShowSymbols(true);
    QVERIFY(param.LoadBlock(bytes.constData(), bytes.size()));
    QCOMPARE(Block::Read<qint32>(param.Block(), 0), 416);
    QCOMPARE(param.RateBit(), bitNumber);
    QCOMPARE(param.CcChannel(), 0);
    QVERIFY(!param.ShowSymbols());
    // Bit number 6 gives 64 | 2 = 66 and bit number 3 gives 8 | 2 = 10.
    QCOMPARE(quint8(USBPDDeviceBlock(param)[142]), quint8((1u << bitNumber) | 2));
}

void TestUSBPDBlocks::descriptor_data()
{
    QTest::addColumn<bool>("showSymbols");
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint32>("word1");

    QTest::newRow("plain") << false << 0 << quint32(0);
    QTest::newRow("5b values") << true << 0 << quint32(0x80000000);
    QTest::newRow("channel 37") << false << 37 << quint32(0);
}

void TestUSBPDBlocks::descriptor()
{
    QFETCH(bool, showSymbols);
    QFETCH(int, channel);
    QFETCH(quint32, word1);

    cUSBPDParam param;
    param.SetShowSymbols(showSymbols);
    param.SetCcChannel(channel);
    // The buffer is larger than the descriptor and filled with 0x55. Zeros in the descriptor must
    // therefore have been written, and the last 26 bytes show a write past 274.
    QByteArray d(300, '\x55');
    char name[8];
    std::memset(name, 'x', sizeof name);
    QCOMPARE(param.WriteBusDescriptor(nullptr, d.data(), 274, name, 0), 1);
    QCOMPARE(QByteArray(name, 4), QByteArray("USB\0", 4));
    // The name takes four bytes with its terminator; the fifth must keep its filler.
    QCOMPARE(name[4], 'x');
    const char *p = d.constData();
    QCOMPARE(quint8(p[0]), quint8(1));
    QCOMPARE(Block::Read<quint32>(p, 1), word1);
    // With the low byte first this puts 0x10, 0x32 and 0x54 at offsets 5 to 7, which is why those
    // are in the list of nonzero offsets below.
    QCOMPARE(Block::Read<quint64>(p, 5), quint64(0x543210));
    QCOMPARE(quint8(p[13]), quint8(1));
    QCOMPARE(Block::Read<quint16>(p, 14), quint16(1));
    QCOMPARE(Block::Read<quint16>(p, 16), quint16(channel));
    QCOMPARE(Block::Read<quint16>(p, 272), quint16(1));
    QCOMPARE(USBPDOtherNonZero(d.left(274), {0, 1, 2, 3, 4, 5, 6, 7, 13, 14, 16, 17, 272}), QList<int>());
    QCOMPARE(d.mid(274), QByteArray(26, '\x55'));

    // Too short a buffer: nothing copied, the name still written.
    QByteArray shortBuffer(273, '\x55');
    std::memset(name, 0, sizeof name);
    // One byte less than 274 is refused as a whole, with 0 returned in place of 1.
    QCOMPARE(param.WriteBusDescriptor(nullptr, shortBuffer.data(), 273, name, 0), 0);
    QCOMPARE(shortBuffer, QByteArray(273, '\x55'));
    QCOMPARE(QByteArray(name), QByteArray("USB"));
    // A null buffer with enough stated length also gives 0, and a null name is accepted.
    QCOMPARE(param.WriteBusDescriptor(nullptr, nullptr, 274, nullptr, 0), 0);
}

LUMIDEX_TEST_APPLESS_MAIN(TestUSBPDBlocks)
#include "TestUSBPDBlocks.moc"
