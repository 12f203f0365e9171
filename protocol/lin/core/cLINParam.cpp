/*
 * Keeps the LIN settings in one raw parameter block and turns them into the device configuration
 * block and the bus descriptor. Defaults are written at construction, LoadBlock replaces them with
 * a stored block and repairs unusable fields, and the build methods read the result. The baud rate
 * lives in its own field and in the header's divider, with a sample rate derived from it, so
 * SetBaudRate changes the three together.
 */
#include "protocol/lin/core/cLINParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"
#include "protocol/lin/core/LINTexts.h"

using namespace LINLayout;
namespace Block = ProtocolConfigBlock;

const SerialBaudRule::Limits cLINParam::kBaudLimits{kLowestBaud, kHighestBaud};

namespace {
// The highest sample rate the samples-per-bit quotient takes.
constexpr quint64 kRateLimit = 200000000;

// Each row is offset, lowest, highest and default. The baud rate is absent because repairing it
// also has to adjust the header's rate words.
const cProtocolParam::FieldLimits kRanges[] = {
    {kModeCodeOffset, kModeCode, kModeCode, kModeCode},
    {kVersionOffset, 0, 1, kDefaultVersion},
    {kChecksumOffset, 0, 1, 0},
    {kPolarityOffset, 0, 1, 0},
    {kChannelOffset, 0, kChannelLimit - 1, 0},
};
} // namespace

cLINParam::cLINParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cLINParam::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::PortFlagOffset] = 0;
    m_block[Block::IncludeWaveformOffset] = 1;
    SetThreshold(kDefaultThreshold);
    // Set directly, because SetBaudRate would replace this rate with the baud rate times
    // kSamplesPerBit.
    SetSampleRate(kDefaultSampleRate);
    SetDivider(quint32(SerialBaudRule::kDefault));
    SetField(kModeCodeOffset, kModeCode);
    SetField(kBaudOffset, int(SerialBaudRule::kDefault));
    SetField(kVersionOffset, kDefaultVersion);
    SetField(kChecksumOffset, 0);
    SetField(kPolarityOffset, 0);
    SetChannel(0);
}

bool cLINParam::LoadBlock(const void *stored, qint32 byteCount)
{
    // A refused block leaves everything as it was (the rate words too).
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    RepairFields(kRanges, int(sizeof(kRanges) / sizeof(kRanges[0])));
    // No rate would divide by zero; one past the limits takes the nearest,
    // and the header's rate words follow it.
    const qint64 usable = BaudRate();
    // Equality means the stored rate was usable, and the header's divider and sample rate are then
    // kept unless the tests below reject them. A stored 6000000 becomes 5000000, with a sample
    // rate of 50000000.
    if (usable != Field(kBaudOffset))
        SetBaudRate(usable);
    if (GetDivider() == 0)
        SetDivider(quint32(usable));
    if (GetSampleRate() == 0 || GetSampleRate() > kRateLimit)
        SetSampleRate(quint64(usable) * SerialBaudRule::kSamplesPerBit);
    return true;
}

qint32 cLINParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    SerialLineConfigBlock::Line line;
    line.blockSize = kConfigSize;
    line.channels[0] = Channel();
    line.channelCount = 1;
    line.idleLow = HighInput(); // the polarity is bit 7 of the format byte
    line.engine = kModeCode;
    QByteArray bytes = SerialLineConfigBlock::Build(*this, line);
    // The bits are ORed in so that what Build put in this byte, the polarity included, survives;
    // enhanced checksum with V2.2 adds 0x7E in all.
    quint8 format = quint8(bytes[kConfigFormatOffset]) | kFormatFixedBits;
    if (Enhanced())
        format |= kEnhancedBit;
    if (Version22())
        format |= kVersionBit;
    bytes[kConfigFormatOffset] = char(format);
    *block = bytes;
    return kConfigSize;
}

void cLINParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, 0);
    Block::Write<quint32>(d, 5, kDescriptorDecoder);
    // A rate outside the preset list is written as 0; 19200 is written as 8.
    Block::Write<quint32>(d, 9, quint32(LINTexts::BaudPosition(quint32(Field(kBaudOffset)))));
    d[13] = 1;
    // The version flag is inverted against the format byte: here V1.3 sets it. Classic V1.3 gives
    // 0x0083, enhanced V2.2 gives 0x2081.
    quint16 options = kDescriptorOptions;
    if (Enhanced())
        options |= kDescriptorEnhanced;
    if (!Version22())
        options |= kDescriptorV13;
    Block::Write<quint16>(d, 14, options);
    Block::Write<quint16>(d, 16, quint16(Channel()));
    Block::Write<quint16>(d, 272, 1);
    SerialLineConfigBlock::CopyBusName(name, "LIN");
}

qint64 cLINParam::BaudRate() const
{
    return SerialBaudRule::Stored(Field(kBaudOffset), kBaudLimits);
}

void cLINParam::SetBaudRate(qint64 baud)
{
    const qint64 rate = SerialBaudRule::Clamp(baud, kBaudLimits);
    SetField(kBaudOffset, int(rate));
    SetDivider(quint32(rate));
    SetSampleRate(quint64(rate) * SerialBaudRule::kSamplesPerBit);
}

int cLINParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cLINParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
