#include "protocol/uart/core/cUARTParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/core/SerialLineConfigBlock.h"


using namespace UARTLayout;
namespace Block = ProtocolConfigBlock;

namespace {
struct FieldRange
{
    int offset;
    int low;
    int high;
    int fallback;
};
const FieldRange kRanges[] = {
    {kEngineOffset, kEngine, kEngine, kEngine},
    {kDataBitsOffset, 0, kMaxDataBitsCode, kDefaultDataBitsCode},
    {kParityOffset, 0, kParityCodes - 1, 0},
    {kStopBitsOffset, 0, kStopBitsCodes - 1, 0},
    {kPolarityOffset, 0, 1, 0},
    {kTxChannelOffset, 0, kChannelLimit - 1, 0},
    {kRxChannelOffset, 0, kChannelLimit - 1, 1},
    {kPattern1Offset, 0, 255, 0},
    {kPattern2Offset, 0, 255, 0},
};
const int kFlagOffsets[] = {kIdleWrapOffset, kPatternOnOffset, kPattern2OnOffset};
// The highest sample rate the samples-per-bit quotient takes.
constexpr quint64 kRateLimit = 200000000;
} // namespace

cUARTParam::cUARTParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cUARTParam::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::PortFlagOffset] = 0;
    m_block[Block::IncludeWaveformOffset] = 1;
    SetThreshold(kDefaultThreshold);
    SetField(kEngineOffset, kEngine);
    SetField(kBaudOffset, int(SerialBaudRule::kDefault));
    SetField(kDataBitsOffset, kDefaultDataBitsCode);
    SetField(kParityOffset, 0);
    SetField(kStopBitsOffset, 0);
    SetField(kPolarityOffset, 0);
    SetField(kTxChannelOffset, 0);
    SetField(kRxChannelOffset, 1);
    // The line-wrap fields stay zero without their tag: the first capture
    // or the first opening of the page writes their defaults.
    SetDivider(quint32(SerialBaudRule::kDefault));
    SetSampleRate(kDefaultSampleRate);
}

bool cUARTParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    for (const FieldRange &range : kRanges) {
        const int value = Field(range.offset);
        if (value < range.low || value > range.high)
            SetField(range.offset, range.fallback);
    }
    for (int offset : kFlagOffsets) {
        if (m_block[offset] > 1)
            m_block[offset] = 0;
    }
    if (Field(kWrapTagOffset) == kWrapTag) {
        const int length = Field(kDataLengthOffset);
        if (length < 1 || length > kMaxDataLength)
            SetField(kDataLengthOffset, kDefaultDataLength);
    }
    // A rate of 0 would divide by zero; one beyond the limits takes the
    // nearest, and the header's rate words follow it.
    const qint64 baud = Field(kBaudOffset);
    const qint64 usable = SerialBaudRule::Stored(baud);
    if (usable != baud) {
        SetField(kBaudOffset, int(usable));
        SetDivider(quint32(usable));
        SetSampleRate(quint64(usable) * SerialBaudRule::kSamplesPerBit);
    }
    if (GetDivider() == 0)
        SetDivider(quint32(usable));
    if (GetSampleRate() == 0 || GetSampleRate() > kRateLimit)
        SetSampleRate(quint64(usable) * SerialBaudRule::kSamplesPerBit);
    return true;
}

bool cUARTParam::UpdateWrapFields()
{
    if (Field(kWrapTagOffset) == kWrapTag)
        return false;
    SetField(kDataLengthOffset, kDefaultDataLength);
    m_block[kIdleWrapOffset] = 0;
    m_block[kPatternOnOffset] = 0;
    m_block[kPattern2OnOffset] = 0;
    SetField(kPattern1Offset, 0);
    SetField(kPattern2Offset, 0);
    SetField(kWrapTagOffset, kWrapTag);
    return true;
}

qint32 cUARTParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    SerialLineConfigBlock::Line line;
    line.blockSize = kConfigSize;
    line.channels[0] = Channel(Tx);
    line.channels[1] = Channel(Rx);
    line.dedicatedPort = DedicatedPort();
    line.idleLow = Field(kPolarityOffset) == 1;
    line.engine = kEngine;
    QByteArray bytes = SerialLineConfigBlock::Build(*this, line);
    bytes[kConfigDataBitsOffset] = char(DataBitsCode());
    bytes[kConfigParityOffset] = char(quint8(Field(kParityOffset)));
    bytes[kConfigStopBitsOffset] = char(quint8(Field(kStopBitsOffset)));
    *block = bytes;
    return kConfigSize;
}

int cUARTParam::WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare)
{
    if (cProtocolParam::WriteBusDescriptor(module, destination, length, name, spare) == 0)
        return 0;
    SerialLineConfigBlock::AppendRxDescriptor(
        destination, length, quint16(DedicatedPort() ? kPortDescriptorChannels[Rx] : Channel(Rx)));
    return 2;
}

void cUARTParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    const quint32 baud = quint32(BaudRate()) & 0x3FFFFFFF;
    Block::Write<quint32>(d, 1, baud | (quint32(Field(kPolarityOffset) & 3) << 30));
    const quint32 format = 0x80000000u | (quint32(DataBitsCode() & 0xFFF) << 19) |
                           (quint32(Field(kParityOffset) & 7) << 16) | (quint32(Field(kStopBitsOffset) & 0x7FF) << 5);
    Block::Write<quint32>(d, 5, format);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 17);
    Block::Write<quint16>(d, 16, quint16(DedicatedPort() ? kPortDescriptorChannels[Tx] : Channel(Tx)));
    Block::Write<quint16>(d, 272, 1);
    // "UART(RS232)" does not fit the 4-byte name cell: its first letters do.
    SerialLineConfigBlock::CopyBusName(name, "UART(RS232)");
}

int cUARTParam::Field(int offset) const
{
    return Block::Read<qint32>(m_block, offset);
}

void cUARTParam::SetField(int offset, int value)
{
    Block::Write<qint32>(m_block, offset, value);
}

bool cUARTParam::DedicatedPort() const
{
    return m_block[Block::PortFlagOffset] != 0;
}

int cUARTParam::Channel(int line) const
{
    return Field(line == Rx ? kRxChannelOffset : kTxChannelOffset);
}

qint64 cUARTParam::BaudRate() const
{
    return SerialBaudRule::Stored(Field(kBaudOffset));
}

int cUARTParam::DataBitsCode() const
{
    const int code = Field(kDataBitsOffset);
    return code >= 0 && code <= kMaxDataBitsCode ? code : kDefaultDataBitsCode;
}

quint32 cUARTParam::ValueMask() const
{
    return (1u << (DataBitsCode() + 4)) - 1;
}

int cUARTParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cUARTParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
