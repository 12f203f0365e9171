/*
 * Keeps the I2S settings in one byte block and translates them into the device's configuration
 * block and the bus descriptor. The constructor and a load without stored data set the defaults; a
 * load with data first takes the block over, then repairs fields that are out of range. Both
 * output functions only read the block, so they depend on the loaded values having been repaired
 * or set within their limits.
 */
#include "protocol/i2s/core/cI2SParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

using namespace I2SLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Indexed by signal number: 0 CLK, 1 WS, 2 Data.
const int kChannelOffsets[kSignals] = {kClkChannelOffset, kWsChannelOffset, kDataChannelOffset};

// Each row gives the offset, lowest value, highest value and default. Data bits are stored minus
// one, so their range is 0 to 31 with default 15, which means 16 bits. The channels are not listed
// because LoadBlock checks them separately.
const cProtocolParam::FieldLimits kRanges[] = {
    {kOptionBitOffset, 0, 7, kDefaultOptionBit},
    {kFormatOffset, 0, 1, 0},
    {kClockOffset, 0, 1, 0},
    {kModeOffset, 0, kModes - 1, ModeI2S},
    {kBitsOffset, kMinDataBits - 1, kMaxDataBits - 1, kDefaultDataBits - 1},
    {kFrequencyOffset, 0, kFrequencies - 1, 0},
};
} // namespace

cI2SParam::cI2SParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cI2SParam::SetDefaults()
{
    // Must come first, since the port flag, waveform flag and threshold set below lie in the
    // header that this call resets.
    ResetHeader(true); // also clears bits 1-3 of byte 48 and sets bit 0
    m_block[Block::PortFlagOffset] = 0;
    m_block[Block::IncludeWaveformOffset] = 1;
    for (int signal = 0; signal < kSignals; ++signal)
        SetChannel(signal, signal);
    SetThreshold(kDefaultThreshold);
    SetField(kOptionBitOffset, kDefaultOptionBit);
    std::fill(m_block + kReservedOffset, m_block + kFormatOffset, quint8(0));
    SetField(kFormatOffset, 0);
    SetField(kClockOffset, 0);
    SetField(kFixedOneOffset, 1);
    SetField(kModeOffset, ModeI2S);
    SetField(kShiftOffset, 0);
    SetField(kBitsOffset, kDefaultDataBits - 1);
    SetField(kFrequencyOffset, 0);
    SetSampleRate(kDefaultSampleRate);
}

bool cI2SParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    RepairFields(kRanges, int(sizeof(kRanges) / sizeof(kRanges[0])));
    // A channel outside 0 to 127 falls back to its signal's own number, the same assignment
    // SetDefaults makes: CLK 0, WS 1, Data 2.
    for (int signal = 0; signal < kSignals; ++signal) {
        if (Channel(signal) < 0 || Channel(signal) > kMaxChannel)
            SetChannel(signal, signal);
    }
    KeepPlainSampleRate(kDefaultSampleRate);
    return true;
}

qint32 cI2SParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    QByteArray bytes(kConfigSize, '\0');
    for (int signal = 0; signal < kSignals; ++signal)
        bytes[kConfigChannelsOffset + signal] = char(quint8(Channel(signal)));
    const int mode = Field(kModeOffset);
    // Bit 2 is always set, bit 3 is the clock edge and bit 4 the word format. LSB with a falling
    // latch gives (3 << 3) | 4 = 0x1C, and PCM then adds bit 1 for 0x1E.
    quint8 format = quint8((((Field(kFormatOffset) & 1) * 2 + (Field(kClockOffset) & 1)) << 3) | 4);
    if (mode == ModePCM)
        format |= 2;
    bytes[kConfigFormatOffset] = char(format);
    // The other two modes leave this 16-bit word at zero.
    if (mode == ModeLeftJustified || mode == ModeTDM) {
        bytes[kConfigJustifyOffset] = char(0xFF);
        bytes[kConfigJustifyOffset + 1] = char(0xFF);
    }
    bytes[kConfigBitsOffset] = char(quint8(DataBits() - 1));
    const int option = Field(kOptionBitOffset);
    // The option number becomes a single bit: the default 6 gives 0x40. A number outside 0 to 7
    // gives 0 instead of an invalid shift.
    bytes[kConfigOptionOffset] = char(option >= 0 && option < 8 ? quint8(1u << option) : quint8(0));
    *block = bytes;
    return kConfigSize;
}

void cI2SParam::FillBusDescriptor(quint8 *d, char *name) const
{
    const int mode = Field(kModeOffset);
    // TDM has its own code in the descriptor; the other modes are their
    // number.
    const quint32 code = mode == ModeTDM ? 4u : quint32(mode & 0xFF);
    d[0] = 1;
    // The low byte is the word size and the top byte the mode code: 16 bits in I2S mode gives
    // 0x00120010, in TDM mode 0x04120010.
    Block::Write<quint32>(d, 1, (quint32(DataBits()) & 0xFF) | 0x120000u | (code << 24));
    d[13] = 1;
    Block::Write<quint16>(d, 14, 1);
    Block::Write<quint16>(d, 16, quint16(Channel(0)));
    Block::Write<quint16>(d, 18, quint16(Channel(1)));
    Block::Write<quint16>(d, 20, quint16(Channel(2)));
    Block::Write<quint16>(d, 272, 3);
    name[0] = 'I';
    name[1] = '2';
    name[2] = 'S';
}

int cI2SParam::Channel(int signal) const
{
    return signal >= 0 && signal < kSignals ? Field(kChannelOffsets[signal]) : -1;
}

void cI2SParam::SetChannel(int signal, int channel)
{
    if (signal >= 0 && signal < kSignals)
        SetField(kChannelOffsets[signal], channel);
}

int cI2SParam::DataBits() const
{
    // The field holds the size minus one, so 15 reads as 16 bits. A result outside 1 to 32 is
    // replaced by the default, so callers can rely on the range.
    const int bits = Field(kBitsOffset) + 1;
    return bits >= kMinDataBits && bits <= kMaxDataBits ? bits : kDefaultDataBits;
}

int cI2SParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

// Only the low 16 bits are stored, so the value must lie within 0 to 65535.
void cI2SParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
