// The blocks the SMBus and PMBus modules keep, send and store: both
// parameter blocks and their repairs, the 548-byte device block, the bus
// descriptors, both 76-byte filter blocks with the row test, and the SMBus
// statistics tree.

#include "BlockDifference.h"
#include "ProtocolBusFixture.h"
#include "SMBusNotation.h"
#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPMBusFilter.h"
#include "protocol/smbus/core/cPMBusParam.h"
#include "protocol/smbus/core/cSMBusFilter.h"
#include "protocol/smbus/core/cSMBusParam.h"
#include "protocol/smbus/core/cSMBusStat.h"

#include <QtTest>

#include <memory>

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
using Cells = QVector<QPair<int, int>>; // offset, byte

// Picks the class by the row's bus name; every name other than "pmbus" gives the SMBus one. Tests
// work through the base type, so the same test body covers both defaults.
std::unique_ptr<cSMBusParam> MakeParam(const QString &bus)
{
    if (bus == QLatin1String("pmbus"))
        return std::make_unique<cPMBusParam>();
    return std::make_unique<cSMBusParam>();
}

// Copies the bytes, so the result is a snapshot that later changes to the object do not touch.
QByteArray Bytes(const void *data, int size)
{
    return QByteArray(static_cast<const char *>(data), size);
}

// Overwrites one word of a stored block behind the setters' back. data() detaches the array first,
// so other copies of the same block keep their bytes. The block must reach at least four bytes
// past offset.
void Put32(QByteArray &block, int offset, qint32 value)
{
    Block::Write<qint32>(block.data(), offset, value);
}

// A module that holds a parameter and a filter object, as the module table
// builds them.
struct FilterFixture
{
    // Declared first because the filter is built with this module's address.
    cProtocolModule module;
    cSMBusParam *param = nullptr;
    cSMBusFilter *filter = nullptr;

    // param and filter are plain pointers to objects handed to the module, so the fixture does not
    // delete them and they must not be used after it is gone. The filter's block is reset before
    // the module takes it, so each test starts without conditions.
    explicit FilterFixture(const QString &bus)
    {
        const bool pm = bus == QLatin1String("pmbus");
        param = pm ? new cPMBusParam : new cSMBusParam;
        filter = pm ? new cPMBusFilter(&module) : new cSMBusFilter(&module);
        filter->ResetBlock();
        module.Adopt(nullptr, nullptr, param, nullptr, filter);
    }
};
} // namespace

// Most tests run the same body for "smbus" and "pmbus" and keep the differences in their rows.
// Blocks are compared whole against an image that starts from zeros or the common header, so a
// byte written at an unexpected offset fails as surely as a wrong value.
class TestSMBusBlocks : public QObject
{
    Q_OBJECT

private slots:
    void parameterBlocks_data();
    void parameterBlocks();
    void storedBlockRepairs_data();
    void storedBlockRepairs();
    void storedBlockRoundTrip_data();
    void storedBlockRoundTrip();
    void olderBlockTakesDefaultsPastItsEnd_data();
    void olderBlockTakesDefaultsPastItsEnd();
    void configBlock_data();
    void configBlock();
    void busDescriptor_data();
    void busDescriptor();
    void shortDescriptorBuffer_data();
    void shortDescriptorBuffer();
    void filterBlocks_data();
    void filterBlocks();
    void filterBlockSizes_data();
    void filterBlockSizes();
    void filterRows_data();
    void filterRows();
    void decodedRowsThroughTheFilter_data();
    void decodedRowsThroughTheFilter();
    void statisticsTree();
};

void TestSMBusBlocks::parameterBlocks_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<Cells>("cells");
    // Port flag, waveform flag, port mask, option bit, channels; the
    // thresholds (1600 = 40h 06h) and the rate (10 MHz = 80h 96h 98h 00h).
    const Cells common = {{10, 0x40}, {11, 0x06}, {12, 0x40}, {13, 0x06}, {16, 0x80},
                          {17, 0x96}, {18, 0x98}, {19, 0x00}, {28, 1},    {400, 5}};
    // SMBus takes channels 0 and 1 with the port flag and the mask clear. The zero cells change
    // nothing in the image; they are there to be read against the row below.
    QTest::newRow("smbus") << "smbus" << (common + Cells{{8, 0}, {30, 0}, {31, 0}, {404, 0}, {408, 1}});
    // PMBus sets the port flag and channels 14 and 15. The mask has just those two bits, C000h,
    // stored low byte first as 00h C0h.
    QTest::newRow("pmbus") << "pmbus"
                           << (common + Cells{{8, 1}, {30, 0x00}, {31, 0xC0}, {404, 14}, {408, 15}});
}

// Checks the defaults of a freshly built object. The cells hold what the bus sets on top of the
// common header.
void TestSMBusBlocks::parameterBlocks()
{
    QFETCH(QString, bus);
    QFETCH(Cells, cells);
    const auto param = MakeParam(bus);
    // The header reset fills the image first and the cells are laid over it; the other way round
    // the reset could undo them.
    QByteArray want(kParamSize, '\0');
    cProtocolParam::ResetHeader(want.data(), kParamSize, true);
    for (const auto &cell : cells)
        want[cell.first] = char(cell.second);
    const QByteArray got = Bytes(param->Block(), param->BlockSize());
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));
    // The first word of the block is its own size, which the load tests below patch to imitate
    // blocks of other lengths.
    QCOMPARE(Block::Read<qint32>(param->Block(), 0), kParamSize);
    // Addressing, PEC and the reserved word are zero.
    QCOMPARE(param->AddrMode(), int(SevenBit));
    QVERIFY(!param->PecEnabled());
}

// For each field a value just outside its range falls back to that bus's default, and the last
// valid value is kept. The ranges are 0 to 1 for addressing and PEC, 0 to 7 for the option bit and
// 0 to 127 for channels.
void TestSMBusBlocks::storedBlockRepairs_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    QTest::newRow("addressing 2") << "smbus" << kAddrModeOffset << 2 << 0;
    // Negative values check the lower end: the word is signed, so a test against the upper limit
    // alone would let -1 through.
    QTest::newRow("addressing -1") << "pmbus" << kAddrModeOffset << -1 << 0;
    QTest::newRow("addressing 1 kept") << "smbus" << kAddrModeOffset << 1 << 1;
    QTest::newRow("PEC 2") << "smbus" << kPecOffset << 2 << 0;
    QTest::newRow("PEC 1 kept") << "pmbus" << kPecOffset << 1 << 1;
    // Falls back to 5, not to the nearest valid bit 7: repairs replace a value, they do not clamp
    // it.
    QTest::newRow("option bit 8") << "smbus" << kOptionBitOffset << 8 << 5;
    QTest::newRow("option bit -1") << "pmbus" << kOptionBitOffset << -1 << 5;
    QTest::newRow("option bit 7 kept") << "smbus" << kOptionBitOffset << 7 << 7;
    QTest::newRow("SMBCLK 128") << "smbus" << kClockChannelOffset << 128 << 0;
    QTest::newRow("SMBDAT -3") << "smbus" << kDataChannelOffset << -3 << 1;
    QTest::newRow("SMBDAT 127 kept") << "smbus" << kDataChannelOffset << 127 << 127;
    // The replacement depends on the bus: a wrong clock channel becomes 14 here and 0 for SMBus.
    QTest::newRow("PMBus clock 300") << "pmbus" << kClockChannelOffset << 300 << 14;
    QTest::newRow("PMBus data 1000") << "pmbus" << kDataChannelOffset << 1000 << 15;
}

// One bad field must not cost the user the rest of the block: the load succeeds, repairs that
// field and leaves its neighbours alone.
void TestSMBusBlocks::storedBlockRepairs()
{
    QFETCH(QString, bus);
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    // A stored block with one field no capture could use, the others
    // changed from the defaults, which the load keeps.
    const auto source = MakeParam(bus);
    // 2500 differs from the default 1600, so a load that falls back to a full reset would be
    // noticed.
    source->SetThreshold(2500);
    source->SetField(kReservedOffset, 0);
    if (offset != kClockChannelOffset)
        source->SetClockChannel(9);
    // The bad value goes into the copied bytes and not through a setter, so it reaches LoadBlock()
    // exactly as given.
    QByteArray block = Bytes(source->Block(), source->BlockSize());
    Put32(block, offset, stored);
    const auto param = MakeParam(bus);
    QVERIFY(param->LoadBlock(block.constData(), block.size()));
    QCOMPARE(param->Field(offset), loaded);
    QCOMPARE(param->Threshold(), 2500);
    // Skipped where the clock itself was the bad field, since it then holds the repaired default
    // and not 9.
    if (offset != kClockChannelOffset)
        QCOMPARE(param->ClockChannel(), 9);
}

void TestSMBusBlocks::storedBlockRoundTrip_data()
{
    QTest::addColumn<QString>("bus");
    QTest::newRow("smbus") << "smbus";
    QTest::newRow("pmbus") << "pmbus";
}

// Saves a block in which each field set here is valid and expects it back byte for byte, which
// also shows that the repairs leave good values alone.
void TestSMBusBlocks::storedBlockRoundTrip()
{
    QFETCH(QString, bus);
    const auto source = MakeParam(bus);
    // The channels are set after the port flag, so the block holds the pair given here whatever
    // the flag does.
    source->SetPortFlag(true);
    source->SetClockChannel(14);
    source->SetDataChannel(15);
    source->SetAddrMode(SevenBitWithRw);
    source->SetPecEnabled(true);
    source->SetThreshold(3300);
    source->SetSampleRate(25000000);
    const QByteArray block = Bytes(source->Block(), source->BlockSize());
    const auto param = MakeParam(bus);
    QVERIFY(param->LoadBlock(block.constData(), block.size()));
    QCOMPARE(Bytes(param->Block(), param->BlockSize()), block);
    // A larger block is refused and the defaults stay.
    QByteArray larger = block + QByteArray(8, '\0');
    // The size word is raised to match the longer data, so the refusal is about a block larger
    // than the object knows, not about a size that contradicts the buffer.
    Put32(larger, 0, larger.size());
    const auto fresh = MakeParam(bus);
    const QByteArray defaults = Bytes(fresh->Block(), fresh->BlockSize());
    // The failed load must not have copied anything before it gave up, so the whole block is
    // compared afterwards.
    QVERIFY(!fresh->LoadBlock(larger.constData(), larger.size()));
    QCOMPARE(Bytes(fresh->Block(), fresh->BlockSize()), defaults);
}

void TestSMBusBlocks::olderBlockTakesDefaultsPastItsEnd_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");
    // The option bit starts at offset 400, so a block of 400 bytes holds none of the bus's own
    // fields. The source's clock channel 3 is lost and both channels are the defaults.
    QTest::newRow("smbus header only") << "smbus" << 400 << 0 << 1;
    QTest::newRow("pmbus header only") << "pmbus" << 400 << 14 << 15;
    // 408 bytes reach past the option bit at 400 and the clock at 404 but end before the data
    // channel at 408: clock 3 is loaded and data falls back to 15.
    QTest::newRow("pmbus up to the clock channel") << "pmbus" << 408 << 3 << 15;
}

// A shorter block is accepted, unlike a larger one. What it holds is loaded and the fields past
// its end get the defaults of the bus.
void TestSMBusBlocks::olderBlockTakesDefaultsPastItsEnd()
{
    QFETCH(QString, bus);
    QFETCH(int, size);
    QFETCH(int, clock);
    QFETCH(int, data);
    // An older block that ends before some of the bus's fields: the device
    // block it gives is the defaults' for those, not option bit 0 and both
    // lines on channel 0.
    const auto source = MakeParam(bus);
    source->SetClockChannel(3);
    QByteArray block = Bytes(source->Block(), size);
    // The cut block has to state its new length, as a block saved at that size would.
    Put32(block, 0, size);
    const auto param = MakeParam(bus);
    // Gives the target a value that is neither the default nor zero. If the load left fields past
    // the end untouched, the option bit would stay 2 and not return to 5.
    param->SetField(kOptionBitOffset, 2);
    QVERIFY(param->LoadBlock(block.constData(), block.size()));
    QCOMPARE(param->GetSampleRate(), kDefaultSampleRate);
    QCOMPARE(param->ClockChannel(), clock);
    QCOMPARE(param->DataChannel(), data);
    QCOMPARE(param->OptionBit(), kDefaultOptionBit);
    QByteArray config;
    // Follows the defaults into the device block: option bit 5 must arrive as 1 << 5 = 0x20. A bit
    // left at 0 would give 0x01 here.
    QCOMPARE(param->BuildConfigBlock(0, &config), kConfigSize);
    QCOMPARE(int(quint8(config[kConfigOptionOffset])), 0x20);
}

// Bytes 8 and 9 of the device block are the clock and data channel, byte 137 the option bit as a
// mask. These rows state all three; the rest of the 548 bytes must be zero.
void TestSMBusBlocks::configBlock_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("portFlag");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("optionBit");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::addColumn<int>("byte137");
    // -1: keep the default.
    QTest::newRow("smbus defaults") << "smbus" << -1 << -1 << -1 << -1 << 0 << 1 << 0x20;
    QTest::newRow("pmbus defaults") << "pmbus" << -1 << -1 << -1 << -1 << 14 << 15 << 0x20;
    // With the port flag set and PMBus's channels, the SMBus block is the same as PMBus's default
    // one: neither the bus nor the flag leaves a mark of its own.
    QTest::newRow("smbus own port") << "smbus" << 1 << 14 << 15 << -1 << 14 << 15 << 0x20;
    QTest::newRow("smbus channels 3 and 7") << "smbus" << 0 << 3 << 7 << -1 << 3 << 7 << 0x20;
    // The block's channels are sent, not the port's pair in their place.
    QTest::newRow("pmbus port flag, channels 0 and 1") << "pmbus" << 1 << 0 << 1 << -1 << 0 << 1 << 0x20;
    // 1 << 0 = 0x01, the lower end of the mask; the next row has the upper end, 1 << 7 = 0x80.
    QTest::newRow("option bit 0") << "smbus" << -1 << -1 << -1 << 0 << 0 << 1 << 0x01;
    QTest::newRow("option bit 7") << "pmbus" << -1 << -1 << -1 << 7 << 14 << 15 << 0x80;
    // Only the low bytes of the channel words, the bit number AND 31 in 8 bits.
    QTest::newRow("wide words") << "smbus" << 0 << 0x102 << 0x1FF << 37 << 2 << 0xFF << 0x20;
    // 1 << 9 = 0x200 has no bit in the low byte, so the mask becomes 0. Bit 37 above does give
    // one, because 37 AND 31 is 5.
    QTest::newRow("bit beyond a byte") << "smbus" << -1 << -1 << -1 << 9 << 0 << 1 << 0x00;
}

// Builds the block by both routes, through the module and from the parameters directly, and
// compares each with the same image.
void TestSMBusBlocks::configBlock()
{
    QFETCH(QString, bus);
    QFETCH(int, portFlag);
    QFETCH(int, clock);
    QFETCH(int, data);
    QFETCH(int, optionBit);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    QFETCH(int, byte137);
    cProtocolModule module;
    // release() passes the object on to the module. The pointer stays in use for the setters
    // below, which is fine while the module lives.
    auto *param = MakeParam(bus).release();
    module.Adopt(nullptr, nullptr, param, nullptr, nullptr);
    // The -1 of a row is tested before each call, so a default is left as the constructor made it
    // and not written again.
    if (portFlag >= 0)
        param->SetPortFlag(portFlag != 0);
    if (clock >= 0)
        param->SetClockChannel(clock);
    if (data >= 0)
        param->SetDataChannel(data);
    // Uses the raw field access because the rows also need bit numbers beyond 7, such as 9 and 37.
    if (optionBit >= 0)
        param->SetField(kOptionBitOffset, optionBit);
    QByteArray block;
    QCOMPARE(SMBusPMBusModule_BuildConfigBlock(&module, &block), kConfigSize);
    QByteArray want(kConfigSize, '\0');
    want[8] = char(byte8);
    want[9] = char(byte9);
    want[137] = char(byte137);
    QVERIFY2(block == want, qPrintable(BlockDifference(block, want)));
    // The module's entry and the parameters' own builder agree.
    QByteArray direct;
    // The first argument is an arbitrary nonzero word here, and the result must still equal the
    // image: none of its bytes may show up in the block.
    QCOMPARE(param->BuildConfigBlock(0x12349878u, &direct), kConfigSize);
    QCOMPARE(direct, want);
}

// Multi-byte values lie low byte first, so 101BA5h at 5 appears as A5h, 1Bh, 10h. The shared cells
// come first in each row, followed by the flags and channels the row is about.
void TestSMBusBlocks::busDescriptor_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<bool>("ownPort");
    QTest::addColumn<int>("addrMode");
    QTest::addColumn<bool>("pec");
    QTest::addColumn<Cells>("cells");
    // SMBus: 0x101BA5 @5, 0x643DC @9, 2 @272.
    const Cells sm = {{0, 1},     {5, 0xA5},  {6, 0x1B}, {7, 0x10}, {9, 0xDC},
                      {10, 0x43}, {11, 0x06}, {13, 1},   {272, 2}};
    QTest::newRow("smbus defaults") << "smbus" << false << 0 << false
                                    << (sm + Cells{{14, 1}, {16, 0}, {18, 1}});
    // SMBus reports addressing with the R/W bit as 10h in byte 2 and leaves byte 14 at 1.
    QTest::newRow("smbus R/W in address")
        << "smbus" << false << 1 << false << (sm + Cells{{2, 0x10}, {14, 1}, {16, 0}, {18, 1}});
    // PEC adds bit 2 to byte 14, 1 + 4 = 5. In PMBus the same value means R/W in the address, so
    // the two layouts must not be merged.
    QTest::newRow("smbus PEC") << "smbus" << false << 0 << true << (sm + Cells{{14, 5}, {16, 0}, {18, 1}});
    // With the port flag set, channels 14 and 15 are written as 12 and 13.
    QTest::newRow("smbus own port") << "smbus" << true << 0 << false
                                    << (sm + Cells{{14, 1}, {16, 12}, {18, 13}});
    // PMBus: 78352 @5, 765029 @9, 1 @272; @14 bit 1 PEC, bit 2 R/W in address.
    const Cells pm = {{0, 1},     {5, 0x10},  {6, 0x32}, {7, 0x01}, {9, 0x65},
                      {10, 0xAC}, {11, 0x0B}, {13, 1},   {272, 1}};
    QTest::newRow("pmbus defaults") << "pmbus" << true << 0 << false
                                    << (pm + Cells{{14, 1}, {16, 12}, {18, 13}});
    // PEC is bit 1 here: 1 + 2 = 3.
    QTest::newRow("pmbus PEC") << "pmbus" << true << 0 << true << (pm + Cells{{14, 3}, {16, 12}, {18, 13}});
    QTest::newRow("pmbus R/W in address")
        << "pmbus" << true << 1 << false << (pm + Cells{{14, 5}, {16, 12}, {18, 13}});
    // Both bits together, 1 + 2 + 4 = 7. With the port flag clear, channels 0 and 1 are written
    // unchanged.
    QTest::newRow("pmbus both, LA channels")
        << "pmbus" << false << 1 << true << (pm + Cells{{14, 7}, {16, 0}, {18, 1}});
}

// Sets every input the descriptor depends on in these rows explicitly, so the result does not rest
// on the defaults of either bus.
void TestSMBusBlocks::busDescriptor()
{
    QFETCH(QString, bus);
    QFETCH(bool, ownPort);
    QFETCH(int, addrMode);
    QFETCH(bool, pec);
    QFETCH(Cells, cells);
    const auto param = MakeParam(bus);
    param->SetPortFlag(ownPort);
    // The pair follows the flag: 14 and 15 on the own port, 0 and 1 otherwise.
    param->SetClockChannel(ownPort ? 14 : 0);
    param->SetDataChannel(ownPort ? 15 : 1);
    param->SetAddrMode(addrMode);
    param->SetPecEnabled(pec);
    // Filled with 5Ah while the image starts at zero, so the writer has to clear the bytes it does
    // not use; a buffer of zeros would hide that.
    QByteArray got(cProtocolParam::kBusDescriptorSize, '\x5A');
    // Four letters without an end, so the comparison below also proves that the writer adds the
    // zero byte.
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(param->WriteBusDescriptor(nullptr, got.data(), got.size(), name, 0), 1);
    QByteArray want(cProtocolParam::kBusDescriptorSize, '\0');
    for (const auto &cell : cells)
        want[cell.first] = char(cell.second);
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));
    // Both sides are given their length of 4; without it the zero byte would end the string and go
    // unchecked.
    QCOMPARE(QByteArray(name, 4),
             bus == QLatin1String("pmbus") ? QByteArray("PMB\0", 4) : QByteArray("SMB\0", 4));
}

void TestSMBusBlocks::shortDescriptorBuffer_data()
{
    QTest::addColumn<QString>("bus");
    QTest::newRow("smbus") << "smbus";
    QTest::newRow("pmbus") << "pmbus";
}

// A buffer one byte too small is refused with 0 and stays untouched, with no partial descriptor.
// The name is still written, so callers cannot take a filled name as a sign of success.
void TestSMBusBlocks::shortDescriptorBuffer()
{
    QFETCH(QString, bus);
    const auto param = MakeParam(bus);
    QByteArray buffer(cProtocolParam::kBusDescriptorSize - 1, '\x5A');
    const QByteArray before = buffer;
    char name[4] = {};
    QCOMPARE(param->WriteBusDescriptor(nullptr, buffer.data(), buffer.size(), name, 0), 0);
    QCOMPARE(buffer, before);
    QCOMPARE(name[0], bus == QLatin1String("pmbus") ? 'P' : 'S');
    // The same answer with no buffer at all, which must not be written through.
    QCOMPARE(param->WriteBusDescriptor(nullptr, nullptr, 0, name, 0), 0);
}

void TestSMBusBlocks::filterBlocks_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<Cells>("cells");
    // Enabled, address 0Bh with "Not", command 09h, both directions hidden.
    const Cells head = {{0, 76}, {4, 1}, {40, 0x0B}, {44, 1}, {48, 1}, {52, 0x09}, {60, 3}, {64, 2}, {68, 1}};
    // SMBus fills bytes 69 to 73 and PMBus stops at 72, since PMBus does not take the condition on
    // SPD devices.
    QTest::newRow("smbus") << "smbus" << (head + Cells{{69, 1}, {70, 1}, {71, 1}, {72, 1}, {73, 1}});
    QTest::newRow("pmbus") << "pmbus" << (head + Cells{{69, 1}, {70, 1}, {71, 1}, {72, 1}});
}

// Turns on all conditions at once, so that two of them sharing a byte would show as a difference
// in the block.
void TestSMBusBlocks::filterBlocks()
{
    QFETCH(QString, bus);
    QFETCH(Cells, cells);
    FilterFixture f(bus);
    cSMBusFilter *filter = f.filter;
    filter->SetEnabled(true);
    filter->SetAddressCondition(true, 0x0B, true);
    filter->SetCommandCondition(true, 0x09, false);
    filter->SetHideWrite(true);
    filter->SetHideRead(true);
    // The return value tells whether the bus has this condition at all; on PMBus the call must be
    // refused and leave the block without a trace of it.
    QCOMPARE(filter->SetHideNotSpd(true), bus == QLatin1String("smbus"));
    filter->SetHideValidPec(true);
    filter->SetHideInvalidPec(true);
    filter->SetHideAcked(true);
    filter->SetHideNacked(true);
    QByteArray want(kFilterSize, '\0');
    for (const auto &cell : cells)
        want[cell.first] = char(cell.second);
    QByteArray got(kFilterSize, '\0');
    QCOMPARE(filter->GetBlock(got.data(), got.size()), kFilterSize);
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));
    // The stored block loads into a fresh filter byte for byte.
    FilterFixture g(bus);
    // The second filter has had no condition set, so all it holds afterwards comes from the stored
    // bytes.
    QVERIFY(g.filter->LoadBlock(got.constData(), got.size()));
    QCOMPARE(Bytes(g.filter->Block(), g.filter->BlockSize()), want);
}

// A filter block is taken only at exactly 76 bytes. This is stricter than the parameter block,
// where a shorter one is completed with defaults.
void TestSMBusBlocks::filterBlockSizes_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("smbus 76") << "smbus" << 76 << true;
    QTest::newRow("smbus 75") << "smbus" << 75 << false;
    QTest::newRow("smbus 77") << "smbus" << 77 << false;
    QTest::newRow("smbus I2C's 124") << "smbus" << 124 << false;
    QTest::newRow("pmbus 76") << "pmbus" << 76 << true;
    QTest::newRow("pmbus 8") << "pmbus" << 8 << false;
    QTest::newRow("pmbus 0") << "pmbus" << 0 << false;
}

// Tries one stored block of the given size, then a load with none. A refused block must leave the
// conditions in force as they were.
void TestSMBusBlocks::filterBlockSizes()
{
    QFETCH(QString, bus);
    QFETCH(int, size);
    QFETCH(bool, taken);
    FilterFixture f(bus);
    // Sets a condition first, so that a filter wrongly emptied by a refused block differs from the
    // snapshot.
    f.filter->SetAddressCondition(true, 0x16, false);
    const QByteArray before = Bytes(f.filter->Block(), kFilterSize);
    // At least 8 bytes even for size 0, because the size word itself needs four. The filling of
    // 01h makes an accepted block differ from the one set above.
    QByteArray stored(qMax(size, 8), '\x01');
    Put32(stored, 0, size);
    QCOMPARE(f.filter->LoadBlock(stored.constData(), stored.size()), taken);
    // Checks both directions in one line: the block is unchanged exactly when the load was
    // refused.
    QCOMPARE(Bytes(f.filter->Block(), kFilterSize) == before, !taken);
    // Without a stored block the filter starts empty.
    QVERIFY(f.filter->LoadBlock(nullptr, 0));
    // What remains is the size word alone, 76, which fits in its first byte.
    QByteArray empty(kFilterSize, '\0');
    empty[0] = char(kFilterSize);
    QCOMPARE(Bytes(f.filter->Block(), kFilterSize), empty);
}

// Conditions hide the rows they match, so visible is false where a condition applies. The
// condition column is a small notation that filterRows() takes apart: "addr" or "cmd" with "=" or
// "!=" and two hexadecimal digits, or a single word for the others. RW value and flags are 3 for a
// write and 2 for a read.
void TestSMBusBlocks::filterRows_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("addrMode");
    QTest::addColumn<uint>("address");
    QTest::addColumn<int>("rw"); // 0: no RW value
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("pec");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("visible");
    const uint nack = kAddressNackBit;
    QTest::newRow("off") << "smbus"
                         << "off" << 0 << 0x0Bu << 3 << "Voltage (09)"
                         << "F6" << 3 << true;
    QTest::newRow("address hides") << "smbus"
                                   << "addr=0B" << 0 << 0x0Bu << 3 << ""
                                   << "" << 3 << false;
    // The NACK mark is kept in the address value as an extra bit and has to be removed before the
    // comparison, or the row would escape the condition.
    QTest::newRow("address of a NACKed byte") << "smbus"
                                              << "addr=0B" << 0 << (0x0Bu | nack) << 3 << ""
                                              << "" << 3 << false;
    QTest::newRow("other address") << "smbus"
                                   << "addr=0B" << 0 << 0x0Cu << 3 << ""
                                   << "" << 3 << true;
    // "Not" turns the condition round: the given address stays and the others are hidden, as the
    // next row shows with 5Ah.
    QTest::newRow("not address keeps it") << "smbus"
                                          << "addr!=0B" << 0 << 0x0Bu << 2 << ""
                                          << "" << 2 << true;
    QTest::newRow("not address hides others") << "pmbus"
                                              << "addr!=0B" << 0 << 0x5Au << 2 << ""
                                              << "" << 2 << false;
    QTest::newRow("named command") << "smbus"
                                   << "cmd=09" << 0 << 0x0Bu << 3 << "Voltage (09)"
                                   << "" << 3 << false;
    QTest::newRow("bare command") << "smbus"
                                  << "cmd=09" << 0 << 0x0Bu << 3 << "09"
                                  << "" << 3 << false;
    QTest::newRow("other command") << "smbus"
                                   << "cmd=09" << 0 << 0x0Bu << 3 << "Current (0A)"
                                   << "" << 3 << true;
    // A row without a command counts as command 0, so a condition on 00 hides it.
    QTest::newRow("no command reads 0") << "smbus"
                                        << "cmd=00" << 0 << 0x0Bu << 2 << ""
                                        << "" << 2 << false;
    // For the same reason "Not 09" hides this row: its missing command reads 0, which is not 09.
    QTest::newRow("not command") << "smbus"
                                 << "cmd!=09" << 0 << 0x0Bu << 2 << ""
                                 << "" << 2 << false;
    // The code is taken from the brackets behind the name, FFh here. The extended command column
    // holds 09h in these PMBus rows and must not be looked at.
    QTest::newRow("pmbus command column") << "pmbus"
                                          << "cmd=FF" << 0 << 0x5Au << 3 << "PMBUS_COMMAND_EXT (FF)"
                                          << "" << 3 << false;
    QTest::newRow("pmbus other command") << "pmbus"
                                         << "cmd=FF" << 0 << 0x5Au << 3 << "VOUT_COMMAND (21)"
                                         << "" << 3 << true;
    // This condition hides what is not an SPD device, so address 50h stays visible and the battery
    // at 0Bh goes.
    QTest::newRow("spd device") << "smbus"
                                << "spd" << 0 << 0x50u << 3 << ""
                                << "" << 3 << true;
    QTest::newRow("NACKed spd device") << "smbus"
                                       << "spd" << 0 << (0x50u | nack) << 2 << ""
                                       << "" << 2 << true;
    QTest::newRow("battery is no spd") << "smbus"
                                       << "spd" << 0 << 0x0Bu << 3 << ""
                                       << "" << 3 << false;
    // With R/W in the address the value is the full byte on the wire: A1h >> 1 = 50h, an SPD
    // device once the NACK bit is removed.
    QTest::newRow("spd with R/W in address") << "smbus"
                                             << "spd" << 1 << (0xA1u | nack) << 2 << ""
                                             << "" << 2 << true;
    // In the same addressing 50h stands for 50h >> 1 = 28h, which is no SPD device. The filter
    // must therefore follow the parameter's address mode and not guess from the value.
    QTest::newRow("shifted form with R/W in address") << "smbus"
                                                      << "spd" << 1 << 0x50u << 3 << ""
                                                      << "" << 3 << false;
    // A bare value counts as a valid PEC, while the "(Error)" behind it marks a failed one.
    QTest::newRow("valid PEC hidden") << "smbus"
                                      << "goodpec" << 0 << 0x0Bu << 2 << ""
                                      << "F6" << 2 << false;
    QTest::newRow("failed PEC kept") << "smbus"
                                     << "goodpec" << 0 << 0x0Bu << 2 << ""
                                     << "F7 (Error)" << 0 << true;
    QTest::newRow("no PEC kept") << "pmbus"
                                 << "goodpec" << 0 << 0x5Au << 3 << ""
                                 << "" << 3 << true;
    // The PEC cell can also hold a note, which is neither valid nor failed, so the condition
    // leaves it alone.
    QTest::newRow("capture note in the PEC cell kept") << "smbus"
                                                       << "goodpec" << 0 << 0u << 0 << ""
                                                       << "Capture Started" << 1 << true;
    QTest::newRow("failed PEC hidden") << "smbus"
                                       << "badpec" << 0 << 0x0Bu << 2 << ""
                                       << "F7 (Error)" << 0 << false;
    // The star between value and "(Error)" must not keep the row from being recognised as failed.
    QTest::newRow("failed NACKed PEC hidden") << "pmbus"
                                              << "badpec" << 0 << 0x5Au << 2 << ""
                                              << "C6* (Error)" << 0 << false;
    QTest::newRow("valid PEC kept") << "pmbus"
                                    << "badpec" << 0 << 0x5Au << 2 << ""
                                    << "C7" << 2 << true;
    QTest::newRow("acked hidden") << "smbus"
                                  << "acked" << 0 << 0x0Bu << 3 << ""
                                  << "" << 3 << false;
    // Whether a row counts as acknowledged is read from the NACK bit of its address.
    QTest::newRow("nacked kept") << "smbus"
                                 << "acked" << 0 << (0x0Bu | nack) << 3 << ""
                                 << "" << 3 << true;
    QTest::newRow("nacked hidden") << "pmbus"
                                   << "nacked" << 0 << (0x5Au | nack) << 3 << ""
                                   << "" << 3 << false;
    QTest::newRow("write hidden") << "smbus"
                                  << "write" << 0 << 0x0Bu << 3 << ""
                                  << "" << 3 << false;
    QTest::newRow("read kept") << "smbus"
                               << "write" << 0 << 0x0Bu << 2 << ""
                               << "" << 2 << true;
    QTest::newRow("read hidden") << "pmbus"
                                 << "read" << 0 << 0x5Au << 2 << ""
                                 << "" << 2 << false;
    // The further rows of a long transfer have neither address nor RW value. Their direction comes
    // from the flags alone, 3 for a write.
    QTest::newRow("split write piece hidden") << "smbus"
                                              << "write" << 0 << 0u << 0 << ""
                                              << "" << 3 << false;
    QTest::newRow("split read piece kept") << "smbus"
                                           << "write" << 0 << 0u << 0 << ""
                                           << "" << 2 << true;
    QTest::newRow("split read piece hidden") << "smbus"
                                             << "read" << 0 << 0u << 0 << ""
                                             << "" << 2 << false;
    // Flag value 1 is a note without a direction, so hiding reads does not hide it.
    QTest::newRow("capture note kept") << "smbus"
                                       << "read" << 0 << 0u << 0 << ""
                                       << "" << 1 << true;
}

// Builds one report row by hand and asks the filter about it directly, so each condition is tested
// without the decoder. decodedRowsThroughTheFilter() repeats the main cases on real rows.
void TestSMBusBlocks::filterRows()
{
    QFETCH(QString, bus);
    QFETCH(QString, condition);
    QFETCH(int, addrMode);
    QFETCH(uint, address);
    QFETCH(int, rw);
    QFETCH(QString, command);
    QFETCH(QString, pec);
    QFETCH(int, flags);
    QFETCH(bool, visible);
    FilterFixture f(bus);
    // Set on the parameter object and not on the filter, which has to pick the mode up through the
    // module both belong to.
    f.param->SetAddrMode(addrMode);
    cSMBusFilter *filter = f.filter;
    filter->SetEnabled(condition != QLatin1String("off"));
    // The two hexadecimal digits of "addr" and "cmd"; for the other words the result is not used.
    const QString value = condition.right(2);
    if (condition.startsWith(QLatin1String("addr")))
        filter->SetAddressCondition(true, value.toUInt(nullptr, 16), condition.contains(QLatin1Char('!')));
    else if (condition.startsWith(QLatin1String("cmd")))
        filter->SetCommandCondition(true, value.toUInt(nullptr, 16), condition.contains(QLatin1Char('!')));
    else if (condition == QLatin1String("spd"))
        QVERIFY(filter->SetHideNotSpd(true));
    else if (condition == QLatin1String("goodpec"))
        filter->SetHideValidPec(true);
    else if (condition == QLatin1String("badpec"))
        filter->SetHideInvalidPec(true);
    else if (condition == QLatin1String("acked"))
        filter->SetHideAcked(true);
    else if (condition == QLatin1String("nacked"))
        filter->SetHideNacked(true);
    else if (condition == QLatin1String("write"))
        filter->SetHideWrite(true);
    else if (condition == QLatin1String("read"))
        filter->SetHideRead(true);
    // Called once the conditions and the address mode are final, before the first row is tested.
    QVERIFY(filter->PrepareFilter());
    PAReportRecord record;
    record.flags = quint8(flags);
    // Leaves the address out for notes and for split pieces, which have none. Address and RW both
    // 0 is how a row above asks for that.
    if (flags != 1 && (address != 0 || rw != 0))
        record.values[AddressField] = address;
    if (rw != 0)
        record.values[RwField] = rw;
    // The command sits in a different column for each bus, so the text goes where that bus's
    // filter looks for it.
    const int commandField = bus == QLatin1String("pmbus") ? kPMBusCommandField : CommandField;
    if (!command.isEmpty())
        record.values[commandField] = command;
    if (bus == QLatin1String("pmbus"))
        record.values[kPMBusExtendedCommandField] = 0x09; // not the command the filter reads
    // An empty text in the row means no value at all, not an empty cell.
    if (!pec.isEmpty())
        record.values[PecField] = pec;
    QCOMPARE(filter->RecordPasses(record), visible);
}

// Each letter of shown stands for one row in order, y for visible and n for hidden.
void TestSMBusBlocks::decodedRowsThroughTheFilter_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("addrMode");
    QTest::addColumn<QString>("shown");
    // The rows: 0-3 two battery voltage reads (the second's PEC F7 for F6),
    // 4-5 an SPD byte read, 6 a NACKed SPD address, 7-8 a BatteryStatus read
    // whose value splits into two more rows (9-10) without RW.
    QTest::newRow("off") << "smbus"
                         << "off" << 0 << "yyyyyyyyyyy";
    // Hides rows 0, 2, 4 and 7, the address and command parts of the four reads. Row 6 is a NACKed
    // read and stays.
    QTest::newRow("write") << "smbus"
                           << "write" << 0 << "nynynyynyyy";
    // Rows 9 and 10 have no RW value and must vanish with row 8, whose value they continue;
    // otherwise pieces of a hidden read would be left over.
    QTest::newRow("read, split pieces too") << "smbus"
                                            << "read" << 0 << "ynynynnynnn";
    QTest::newRow("not SPD, NACKed SPD kept") << "smbus"
                                              << "spd" << 0 << "nnnnyyynnnn";
    // The same result as above although the addresses are now A0h and A1h: the filter halves them
    // before it compares.
    QTest::newRow("not SPD with R/W in address") << "smbus"
                                                 << "spd" << 1 << "nnnnyyynnnn";
    // Only rows 1 and 8 carry a correct PEC. Row 3 has the wrong one, and the SPD read has none.
    QTest::newRow("valid PEC") << "smbus"
                               << "goodpec" << 0 << "ynyyyyyynyy";
    QTest::newRow("invalid PEC") << "smbus"
                                 << "badpec" << 0 << "yyynyyyyyyy";
    QTest::newRow("acknowledged") << "smbus"
                                  << "acked" << 0 << "nnnnnnynnnn";
    QTest::newRow("not acknowledged") << "smbus"
                                      << "nacked" << 0 << "yyyyyynyyyy";
    // Hides row 7, where the command was sent. The read in row 8 has no command of its own and
    // stays, so one transfer can be hidden in part.
    QTest::newRow("command 16h") << "smbus"
                                 << "cmd=16" << 0 << "yyyyyyynyyy";
    // PMBus: 0-1 two VOUT_COMMAND writes (the second's PEC C6 for 98), 2-3 a
    // VOUT_MODE read, 4 a NACKed address 5Bh, 5 an extended command 21h.
    QTest::newRow("pmbus off") << "pmbus"
                               << "off" << 0 << "yyyyyy";
    // Row 5 carries 21h as its extended command and is still shown, because its command column
    // reads FFh.
    QTest::newRow("pmbus command 21h") << "pmbus"
                                       << "cmd=21" << 0 << "nnyyyy";
    QTest::newRow("pmbus extended command's own") << "pmbus"
                                                  << "cmd=FF" << 0 << "yyyyyn";
    // Rows 0, 3 and 5 end in a correct PEC; row 2 is the first half of a read, and the PEC follows
    // in row 3.
    QTest::newRow("pmbus valid PEC") << "pmbus"
                                     << "goodpec" << 0 << "nyynyn";
    QTest::newRow("pmbus invalid PEC") << "pmbus"
                                       << "badpec" << 0 << "ynyyyy";
    QTest::newRow("pmbus acknowledged") << "pmbus"
                                        << "acked" << 0 << "nnnnyn";
    QTest::newRow("pmbus not acknowledged") << "pmbus"
                                            << "nacked" << 0 << "yyyyny";
    QTest::newRow("pmbus read") << "pmbus"
                                << "read" << 0 << "yyynyy";
    // Keeps the rows of 5Ah and hides the one of 5Bh.
    QTest::newRow("pmbus not address 5Ah") << "pmbus"
                                           << "addr!=5A" << 0 << "yyyyny";
}

// Sends bus traffic through the decoder and then filters the rows it stored, which checks that the
// column contents the filter expects are those the decoder writes.
void TestSMBusBlocks::decodedRowsThroughTheFilter()
{
    QFETCH(QString, bus);
    QFETCH(QString, condition);
    QFETCH(int, addrMode);
    QFETCH(QString, shown);
    const bool pm = bus == QLatin1String("pmbus");
    ProtocolBusFixture f(pm ? kPMBusReportedId : kSMBusReportedId);
    QVERIFY(f.selected);
    auto *param = static_cast<cSMBusParam *>(f.module.Param());
    // PEC and address mode are set before the run, as they decide how the last byte and the
    // address of each row are decoded.
    param->SetPecEnabled(true);
    param->SetAddrMode(addrMode);
    // "PEC" in the notation stands for the right checksum of the bytes so far; F7 and C6 are
    // written out to be wrong. Address bytes include the direction: 16h and 17h are device 0Bh,
    // A0h and A1h 50h, B4h and B5h 5Ah.
    f.Run(ProtocolBusFixture::Words(
        SMBusRecords(pm ? QStringLiteral("S B4 21 00 10 PEC P S B4 21 00 10 C6 P S B4 20 Sr B5 17 PEC P S "
                                         "B6! P S B4 FF 21 00 10 PEC P")
                        : QStringLiteral("S 16 09 Sr 17 10 2E PEC P S 16 09 Sr 17 10 2E F7 P "
                                         "S A0 0B Sr A1 11 P S A1! P S 16 16 Sr 17 00 90 PEC P"))));
    // Checked before the filter, since the strings above are only meaningful if each letter still
    // belongs to the row it was written for.
    QCOMPARE(int(f.store.records.size()), pm ? 6 : 11);
    // One type serves both buses, because the PMBus filter derives from the SMBus one. The
    // conditions are set after the run, on rows already stored.
    auto *filter = static_cast<cSMBusFilter *>(f.module.Filter());
    filter->SetEnabled(condition != QLatin1String("off"));
    const QString value = condition.right(2);
    const bool notFlag = condition.contains(QLatin1Char('!'));
    if (condition.startsWith(QLatin1String("addr")))
        filter->SetAddressCondition(true, value.toUInt(nullptr, 16), notFlag);
    else if (condition.startsWith(QLatin1String("cmd")))
        filter->SetCommandCondition(true, value.toUInt(nullptr, 16), notFlag);
    else if (condition == QLatin1String("spd"))
        QVERIFY(filter->SetHideNotSpd(true));
    else if (condition == QLatin1String("goodpec"))
        filter->SetHideValidPec(true);
    else if (condition == QLatin1String("badpec"))
        filter->SetHideInvalidPec(true);
    else if (condition == QLatin1String("acked"))
        filter->SetHideAcked(true);
    else if (condition == QLatin1String("nacked"))
        filter->SetHideNacked(true);
    else if (condition == QLatin1String("write"))
        filter->SetHideWrite(true);
    else if (condition == QLatin1String("read"))
        filter->SetHideRead(true);
    // Compares all rows at once, so a failure shows which rows were hidden or kept by mistake.
    QCOMPARE(f.Shown(), shown);
}

// Feeds the counters by hand in bus order: an address, its data bytes, then the end of the packet.
// A second address without an end before it stands for a repeated start. The second argument of
// each call is true for a NACK.
void TestSMBusBlocks::statisticsTree()
{
    cSMBusStat stat(nullptr);
    // Read Word from the battery: 16 09 Sr 17 lo hi P; then a read of 20
    // bytes ended by a stop; then a NACKed address.
    stat.CountAddress(0x16, false);
    // The command byte counts as data of the write part; it is the single byte in the Write row
    // below.
    stat.CountDataByte(0x09, false);
    stat.CountAddress(0x17, false);
    stat.CountDataByte(0x10, false);
    stat.CountDataByte(0x2E, true);
    stat.EndPacket();
    stat.CountAddress(0x17, false);
    for (int i = 0; i < 20; ++i)
        stat.CountDataByte(quint8(i), false);
    stat.EndPacket();
    // 18h is device 0Ch. Being NACKed, it has no data bytes.
    stat.CountAddress(0x18, true);
    stat.EndPacket();
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    // The root at 0, device 0Bh with Read and Write at 1 to 3, and device 0Ch from index 4 on.
    QCOMPARE(int(rows.size()), 7);
    QCOMPARE(rows[0].Name(), QStringLiteral("SMBus Bus"));
    QCOMPARE(int(rows[0].secondId), 2);
    QCOMPARE(rows[1].Name(), QStringLiteral("7 bit Address: 0B"));
    // The first transfer counts twice, once for its write and once for its read after the repeated
    // start; the 20-byte read makes three. The bytes are 1 + 2 + 20 = 23.
    QCOMPARE(rows[1].transactions, 3);
    QCOMPARE(rows[1].bytes, 23);
    QCOMPARE(rows[2].Name(), QStringLiteral("Read"));
    QCOMPARE(rows[2].transactions, 2);
    // 2 + 20, without the command byte.
    QCOMPARE(rows[2].bytes, 22);
    QCOMPARE(rows[3].Name(), QStringLiteral("Write"));
    QCOMPARE(rows[3].transactions, 1);
    QCOMPARE(rows[3].bytes, 1);
    // A reference into rows, like alert below. Neither may be used after the second Snapshot(),
    // which replaces the rows.
    const StatRowList &detail = rows[1].children;
    // Only the packets that end with the stop enter the histogram.
    QCOMPARE(detail[cI2CStat::Length].transactions, 2);
    QCOMPARE(detail[cI2CStat::Length].bytes, 22);
    QCOMPARE(detail[cI2CStat::FirstBucket].transactions, 1);     // "<= 16": the word's 2 bytes
    QCOMPARE(detail[cI2CStat::FirstBucket + 1].transactions, 1); // "<= 64": the 20 bytes
    QCOMPARE(detail[cI2CStat::FirstBucket + 1].bytes, 20);
    QCOMPARE(detail[cI2CStat::Nack].bytes, 1); // the word's high byte
    // Compared with the sum of its parts and not with a number, so the total cannot drift from the
    // two counts it stands for.
    QCOMPARE(detail[cI2CStat::AckTotal].transactions,
             detail[cI2CStat::Ack].transactions + detail[cI2CStat::Nack].transactions);
    QCOMPARE(rows[4].Name(), QStringLiteral("7 bit Address: 0C"));
    const StatRowList &alert = rows[4].children;
    QCOMPARE(alert[cI2CStat::NackAddress].transactions, 1);
    // A packet that ended at the address has no length to count, so it is missing from the
    // histogram too.
    QCOMPARE(alert[cI2CStat::Length].transactions, 0);
    // A new capture starts from the root alone.
    stat.ResetRows();
    // Filling the same list again must replace the seven old rows and not add to them.
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].Name(), QStringLiteral("SMBus Bus"));
}

LUMIDEX_TEST_GUILESS_MAIN(TestSMBusBlocks)
#include "TestSMBusBlocks.moc"
