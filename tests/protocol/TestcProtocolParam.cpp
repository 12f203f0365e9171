// The parameter block's common header: the older forms LoadBlock takes, the
// ones it refuses, and the header fields' rules.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolParam.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace Block = ProtocolConfigBlock;

namespace {

// A module's parameters with a 424-byte block.
class Param424 : public cProtocolParam
{
public:
    // 400 header bytes and 24 protocol bytes, so the protocol part runs from 400 to 423.
    static constexpr int kSize = 424;
    // The base constructor runs before `bytes` is initialised, and the zeroes are written after
    // it. Anything a base constructor put into the block would be lost, so each test fills the
    // block itself through SetDefaults or memset.
    Param424() : cProtocolParam(bytes, kSize) {}
    void SetDefaults() override
    {
        ResetHeader(true);
        // A protocol part that is not zero lets olderForms see whether LoadBlock clears the bytes
        // that the stored block does not cover.
        std::memset(bytes + Block::kHeaderSize, 0x77, kSize - Block::kHeaderSize);
    }
    qint32 BuildConfigBlock(quint32, QByteArray *) const override { return 0; }
    quint8 bytes[kSize] = {};
};

// Overwrites sizeof(T) bytes in little-endian order. The field must lie wholly inside the block,
// because replace would otherwise lengthen the array.
template <typename T> void Put(QByteArray &block, int offset, T value)
{
    value = qToLittleEndian(value);
    block.replace(offset, int(sizeof(T)), reinterpret_cast<const char *>(&value), int(sizeof(T)));
}

// A zeroed block whose size field says `size`. By default it is as long as it claims; a byteCount
// makes the two differ, as in Stored(420, 300), which claims 420 bytes but holds 300. A negative
// size needs an explicit byteCount to get any bytes.
QByteArray Stored(int size, int byteCount = -1)
{
    QByteArray block(byteCount < 0 ? qMax(size, 0) : byteCount, '\0');
    if (block.size() >= 4)
        Put<qint32>(block, Block::SizeOffset, size);
    return block;
}

QByteArray Tagged(int size, int headerSize)
{
    QByteArray block = Stored(size);
    for (int i = headerSize; i < size; ++i)
        block[i] = char(0x11);
    Put<qint32>(block, Block::ProtocolIdOffset, 1600);
    Put<quint16>(block, Block::HeaderTagOffset, Block::kHeaderTag);
    Put<quint16>(block, Block::HeaderSizeOffset, quint16(headerSize));
    // 77 and the 5 MHz rate below differ from the defaults of 50 and 0, so olderForms can tell a
    // header that was reset from one that was merely copied.
    Put<qint32>(block, Block::MemoryPercentOffset, 77);
    Put<qint64>(block, Block::SampleRateOffset, 5000000);
    return block;
}

} // namespace

// QtTest runs the private slots as tests in the order declared here. A slot ending in _data is not
// a test of its own: it supplies the rows for the slot of the same name, which then runs once per
// row.
class TestcProtocolParam : public QObject
{
    Q_OBJECT

private slots:
    void olderForms_data();
    void olderForms();
    void refusedBlocksChangeNothing_data();
    void refusedBlocksChangeNothing();
    void headerReset();
    void sampleRateAndHighRateFlag_data();
    void sampleRateAndHighRateFlag();
    void effectiveRate_data();
    void effectiveRate();
    void getBlockCopiesAtMostTheBlock();
};

void TestcProtocolParam::olderForms_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("partFrom");   // where the stored protocol part starts
    QTest::addColumn<int>("partBytes");  // how many of its bytes land at 400
    QTest::addColumn<int>("headerBytes"); // how many header bytes were copied

    // 420 - 400 leaves 20 protocol bytes, which land at 400 to 419; bytes 420 to 423 must come out
    // as zero.
    QTest::newRow("tagged 420 into 424") << Tagged(420, 400) << 400 << 20 << 400;
    // A shorter header: its protocol part is cut at the end of this block.
    QTest::newRow("tagged with a 300-byte header") << Tagged(380, 300) << 300 << 24 << 300;
    QByteArray version17 = Stored(300);
    version17[Block::VersionOffset] = char(17);
    Put<qint32>(version17, Block::ProtocolIdOffset, 1600);
    // A marker inside the header. This row has 300 header bytes, so olderForms compares byte 200
    // with it after the load.
    version17[200] = char(0x22);
    QTest::newRow("version 17 without tag") << version17 << 0 << 0 << 300;
    QByteArray old = Stored(100);
    old[Block::VersionOffset] = char(3);
    Put<qint32>(old, Block::ProtocolIdOffset, 1600);
    // Bytes 64 to 99 are the protocol part of this form; 24 of these 36 bytes fit into the new
    // block.
    for (int i = 64; i < 100; ++i)
        old[i] = char(0x33);
    // Its 36 protocol bytes are cut at the end of this block.
    QTest::newRow("64-byte old header") << old << 64 << 24 << 64;
}

void TestcProtocolParam::olderForms()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, partFrom);
    QFETCH(int, partBytes);
    QFETCH(int, headerBytes);
    Param424 param;
    // Fills the block first, so a byte that LoadBlock should have replaced or cleared still shows
    // 0x77.
    param.SetDefaults();
    QVERIFY(param.LoadBlock(stored.constData(), stored.size()));
    const quint8 *b = param.Block();
    // Whatever form was stored, the loaded block must describe itself in the current one: size
    // 424, the tag, a 400-byte header and version 17.
    QCOMPARE(Block::SizeOf(b), Param424::kSize);
    QCOMPARE(Block::Read<quint16>(b, Block::HeaderTagOffset), Block::kHeaderTag);
    QCOMPARE(Block::Read<quint16>(b, Block::HeaderSizeOffset), quint16(400));
    QCOMPARE(b[Block::VersionOffset], quint8(17));
    QCOMPARE(Block::Read<qint32>(b, Block::ProtocolIdOffset), 1600);
    // The header's defaults come back whatever the stored block said.
    QCOMPARE(Block::Read<qint32>(b, Block::MemoryPercentOffset), 50);
    QCOMPARE(Block::Read<quint64>(b, Block::SampleRateOffset), quint64(0));
    for (int i = 0; i < partBytes; ++i)
        QCOMPARE(b[400 + i], quint8(stored[partFrom + i]));
    // Behind the copied protocol bytes the block must be zero. With partFrom 0 a stored block
    // reaching past byte 400 would keep its own bytes there, but the 300-byte row ends earlier and
    // so also expects zeroes.
    for (int i = 400 + partBytes; i < Param424::kSize; ++i)
        QCOMPARE(b[i], quint8(partFrom == 0 && i < stored.size() ? stored[i] : 0));
    // Header bytes the reset leaves alone keep the stored ones.
    if (headerBytes > 200)
        QCOMPARE(b[200], quint8(stored[200]));
}

void TestcProtocolParam::refusedBlocksChangeNothing_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("byteCount");
    QTest::newRow("larger than the block") << Stored(500) << 500;
    // 424 bytes are really there, so the size field alone has to cause the refusal; the next row
    // does the same with a negative size.
    QTest::newRow("size 0") << Stored(0, 424) << 424;
    QTest::newRow("negative size") << Stored(-8, 424) << 424;
    // One byte less than the 64-byte header of the oldest form.
    QTest::newRow("size below 64") << Stored(63) << 63;
    QTest::newRow("size beyond its bytes") << Stored(420, 300) << 300;
    QTest::newRow("fewer bytes than a header") << Stored(64, 10) << 10;
    QTest::newRow("header size 0") << Tagged(420, 0) << 420;
    QTest::newRow("header size 500") << Tagged(420, 500) << 420;
    // A 390-byte header would fit into the 400 bytes of the current one, but it reaches past the
    // 380 bytes of the stored block itself.
    QTest::newRow("header size beyond the block") << Tagged(380, 390) << 380;
    QTest::newRow("header too short for its tag") << Tagged(380, 100) << 380;
    QTest::newRow("null") << QByteArray() << 0;
}

void TestcProtocolParam::refusedBlocksChangeNothing()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, byteCount);
    Param424 param;
    param.SetDefaults();
    // This constructor copies the bytes, so `before` does not follow later changes to the block.
    // The whole block is compared, which also catches a load that resets the header and refuses
    // afterwards.
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), Param424::kSize);
    QVERIFY(!param.LoadBlock(stored.isNull() ? nullptr : stored.constData(), byteCount));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), Param424::kSize), before);
}

void TestcProtocolParam::headerReset()
{
    Param424 param;
    // The fill has both set and clear bits, which the flag byte needs: 1110 1110 keeps its upper
    // half and gets 0001 below, giving 0xE1.
    std::memset(param.bytes, 0xEE, sizeof(param.bytes));
    // Goes in after the fill, because the protocol id is an input here: both kinds of reset must
    // leave 1650 in place.
    Block::Write<qint32>(param.bytes, Block::ProtocolIdOffset, 1650);
    param.ResetHeader(false);
    const quint8 *b = param.Block();
    // Bits 4-7 of byte 48 stay, 1-3 are cleared, 0 is set.
    QCOMPARE(b[Block::FlagBitsOffset], quint8(0xE1));
    QCOMPARE(Block::Read<qint64>(b, Block::LineLimitValueOffset), qint64(1000000));
    QCOMPARE(Block::Read<qint32>(b, Block::MonitorWaitModeOffset), 1);
    QCOMPARE(b[Block::LoggerKeepRunningOffset], quint8(1));
    QCOMPARE(b[Block::SetByteOffset], quint8(1));
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), ~quint64(0));
    // Without clear, bytes the reset does not name keep their value.
    QCOMPARE(b[200], quint8(0xEE));
    QCOMPARE(b[410], quint8(0xEE));
    // With clear, bytes the reset does not name become zero, in the header (200) and in the
    // protocol part (410). The flag byte then has no upper bits to keep and ends as 0x01 instead
    // of 0xE1.
    param.ResetHeader(true);
    QCOMPARE(b[200], quint8(0));
    QCOMPARE(b[410], quint8(0));
    QCOMPARE(Block::Read<qint32>(b, Block::ProtocolIdOffset), 1650);
    QCOMPARE(b[Block::FlagBitsOffset], quint8(0x01));
}

void TestcProtocolParam::sampleRateAndHighRateFlag_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<quint64>("stored");
    QTest::addColumn<int>("flag");
    QTest::newRow("capped at 2.4 GHz") << quint64(3000000000ull) << true << quint64(2400000000ull) << 2;
    // The limit itself counts as high rate, while one hertz less does not. The flag also needs
    // `enable`, as the last row shows.
    QTest::newRow("2 GHz enabled") << quint64(2000000000ull) << true << quint64(2000000000ull) << 2;
    QTest::newRow("just below 2 GHz") << quint64(1999999999ull) << true << quint64(1999999999ull) << 0;
    QTest::newRow("2 GHz not enabled") << quint64(2000000000ull) << false << quint64(2000000000ull) << 0;
}

void TestcProtocolParam::sampleRateAndHighRateFlag()
{
    QFETCH(quint64, rate);
    QFETCH(bool, enable);
    QFETCH(quint64, stored);
    QFETCH(int, flag);
    Param424 param;
    param.SetDefaults();
    param.SetSampleRate(rate);
    QCOMPARE(param.GetSampleRate(), stored);
    // Starting from 0xFF shows that HighRateFlag also writes the 0 and does not leave the variable
    // as it was.
    quint8 out = 0xFF;
    param.HighRateFlag(&out, enable);
    QCOMPARE(int(out), flag);
}

void TestcProtocolParam::effectiveRate_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint32>("divider");
    QTest::addColumn<quint64>("effective");
    QTest::newRow("100 MHz by 4") << quint64(100000000) << 4u << quint64(25000000);
    // 200 MHz / 3 MHz is 66 in whole numbers, and 200 MHz / 66 gives 3030303 Hz, which the divider
    // of 1 leaves alone. The 100 MHz row divides evenly: 200 / 2 = 100 MHz, and a divider of 4
    // makes it 25 MHz.
    QTest::newRow("3 MHz rounds to a divisor of 200 MHz") << quint64(3000000) << 1u << quint64(3030303);
    QTest::newRow("200 MHz") << quint64(200000000) << 2u << quint64(100000000);
    // In this row and the two below no rate can be formed. The answer must be 0, with no division
    // by a zero rate or divider.
    QTest::newRow("rate 0") << quint64(0) << 4u << quint64(0);
    QTest::newRow("above 200 MHz") << quint64(250000000) << 1u << quint64(0);
    QTest::newRow("no divider") << quint64(100000000) << 0u << quint64(0);
}

void TestcProtocolParam::effectiveRate()
{
    QFETCH(quint64, rate);
    QFETCH(quint32, divider);
    QFETCH(quint64, effective);
    Param424 param;
    param.SetDefaults();
    param.SetSampleRate(rate);
    param.SetDivider(divider);
    QCOMPARE(param.EffectiveRate(), effective);
}

void TestcProtocolParam::getBlockCopiesAtMostTheBlock()
{
    Param424 param;
    param.SetDefaults();
    QByteArray buffer(1000, char(0x55));
    // A short buffer gets the first 10 bytes. This differs from the filter block, whose GetBlock
    // copies nothing when the room is too small.
    QCOMPARE(param.GetBlock(buffer.data(), 10), 10);
    QCOMPARE(param.GetBlock(buffer.data(), buffer.size()), Param424::kSize);
    // Byte 424 is the first one behind the block; it must keep its fill although the buffer has
    // room for 1000 bytes.
    QCOMPARE(buffer[Param424::kSize], char(0x55));
    QCOMPARE(param.GetBlock(nullptr, 100), 0);
    QCOMPARE(param.GetBlock(buffer.data(), -1), 0);
}

LUMIDEX_TEST_GUILESS_MAIN(TestcProtocolParam)
#include "TestcProtocolParam.moc"
