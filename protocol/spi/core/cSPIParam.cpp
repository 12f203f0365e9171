/*
 * Keeps the SPI settings in one byte block and turns them into two other layouts, a configuration
 * block and a bus descriptor. SetDefaults() fills the block, and LoadBlock() takes over a stored
 * one and then repairs fields that are out of range. Both builders read the settings through the
 * field accessors and leave the block unchanged.
 */
#include "protocol/spi/core/cSPIParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

using namespace SPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
const int kChannelOffsets[kSignals] = {kClkChannelOffset, kCsChannelOffset, kSdiChannelOffset, kSdoChannelOffset};

// Each row is a field offset, its lowest and highest allowed value, and the value that replaces
// one outside them.
const cProtocolParam::FieldLimits kRanges[] = {
    {kBitOrderOffset, 0, 1, 0},
    {kChipSelectOffset, 0, 1, 0},
    {kClockLatchOffset, 0, 1, 0},
    {kDataBitsOffset, kMinDataBits, kMaxDataBits, kMaxDataBits},
    {kFrequencyOffset, 0, 2, kDefaultFrequency},
    {kWordWrapOffset, 0, 1, 0},
};
} // namespace

cSPIParam::cSPIParam() : cProtocolParam(m_block, kParamSize)
{
    // m_block is zeroed after the base constructor has run, so the defaults have to be written in
    // this body to last.
    SetDefaults();
}

void cSPIParam::SetDefaults()
{
    ResetHeader(true); // also clears bits 1-3 of byte 48 and sets bit 0
    m_block[Block::PortFlagOffset] = 0;
    m_block[Block::IncludeWaveformOffset] = 1;
    for (int signal = 0; signal < kSignals; ++signal)
        SetChannel(signal, signal);
    SetThreshold(kDefaultThreshold);
    SetField(kOptionBitOffset, kDefaultOptionBit);
    SetField(kFrequencyOffset, kDefaultFrequency);
    SetField(kWordWrapOffset, 0);
    SetField(kIdleOffset, kDefaultIdle);
    SetField(kDataBitsOffset, kMaxDataBits);
    SetSampleRate(kDefaultSampleRate);
}

bool cSPIParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    RepairFields(kRanges, int(sizeof(kRanges) / sizeof(kRanges[0])));
    for (int signal = 0; signal < kSignals; ++signal) {
        // A channel out of range falls back to the signal's own number, as in SetDefaults().
        if (Channel(signal) < 0 || Channel(signal) > kMaxChannel)
            SetChannel(signal, signal);
    }
    return true;
}

qint32 cSPIParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    QByteArray bytes(kConfigSize, '\0');
    for (int signal = 0; signal < kSignals; ++signal)
        bytes[kConfigChannelsOffset + signal] = char(Channel(signal));
    const int idle = Field(kIdleOffset);
    // Chip select goes to bit 7, clock latch to bit 6 and a nonzero idle time to bit 5, so 1, 1
    // and some idle time give 0xE0.
    quint8 mode = quint8((Field(kChipSelectOffset) & 1) << 7);
    mode |= quint8((Field(kClockLatchOffset) & 3) << 6);
    if (idle != 0)
        mode |= 0x20;
    bytes[kConfigModeOffset] = char(mode);
    bytes[kConfigFieldsOffset] = char(((Field(kFieldAOffset) & 7) << 4) | (Field(kFieldBOffset) & 7));
    // The low 18 bits go out in three bytes, lowest first: 5000 is 0x1388 and becomes 88 13 00.
    const quint32 idleBits = quint32(idle) & 0x3FFFF;
    for (int i = 0; i < 3; ++i)
        bytes[kConfigIdleOffset + i] = char(quint8(idleBits >> (8 * i)));
    bytes[kConfigBitsOffset] = char(Field(kDataBitsOffset) & 0x3F);
    // The field is a bit number: 3 gives 0x08. Numbers from 8 to 31 shift past the byte and leave
    // 0.
    bytes[kConfigOptionOffset] = char(quint8(1u << (Field(kOptionBitOffset) & 31)));
    *block = bytes;
    return kConfigSize;
}

// The descriptor needs at least 274 bytes, as the last write covers 272 and 273. The name gets
// three characters and no terminating zero.
void cSPIParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, 0x5300);
    // The word size is stored less 4, so 8 bits give 0x20064 and 4 bits give 0x20060.
    Block::Write<quint32>(d, 5, quint32(DataBits() - 4) | 0x20060u);
    Block::Write<quint32>(d, 9, 0x8008);
    d[13] = 1;
    // With chip select, clock latch and bit order all 0 the flags come to 0x943.
    quint16 flags = 0x901;
    if (Field(kChipSelectOffset) == 0)
        flags |= 0x2;
    if (Field(kClockLatchOffset) == 1)
        flags |= 0xC;
    if (Field(kBitOrderOffset) == 0)
        flags |= 0x40;
    Block::Write<quint16>(d, 14, flags);
    Block::Write<quint16>(d, 16, quint16(Channel(1)));
    Block::Write<quint16>(d, 18, quint16(Channel(2)));
    Block::Write<quint16>(d, 20, quint16(Channel(3)));
    Block::Write<quint16>(d, 22, quint16(Channel(0)));
    Block::Write<quint16>(d, 272, 4);
    name[0] = 'S';
    name[1] = 'P';
    name[2] = 'I';
}

int cSPIParam::Channel(int signal) const
{
    return signal >= 0 && signal < kSignals ? Field(kChannelOffsets[signal]) : -1;
}

void cSPIParam::SetChannel(int signal, int channel)
{
    if (signal >= 0 && signal < kSignals)
        SetField(kChannelOffsets[signal], channel);
}

int cSPIParam::DataBits() const
{
    const int bits = Field(kDataBitsOffset);
    // The decoder builds its mask from this number, so a value outside the range is read as 8.
    return bits >= kMinDataBits && bits <= kMaxDataBits ? bits : kMaxDataBits;
}

int cSPIParam::RowLength() const
{
    return Field(kWordWrapOffset) == 1 ? kLongRow : kShortRow;
}

int cSPIParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cSPIParam::SetThreshold(int millivolts)
{
    // A negative level is kept as its 16-bit pattern: -500 is stored as 65036, and the settings
    // page casts it back to qint16.
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
