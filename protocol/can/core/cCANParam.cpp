/*
 * Holds the CAN settings in a byte block and turns them into configuration bytes and a bus
 * descriptor. Construction fills in the defaults, LoadBlock replaces them and repairs fields
 * outside their range, and the two builders read what the block then holds. When the port flag is
 * set, both builders put a fixed port code in place of the channel number.
 */
#include "protocol/can/core/cCANParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

using namespace CANLayout;
namespace Block = ProtocolConfigBlock;

cCANParam::cCANParam() : cProtocolParam(m_block, kParamSize)
{
    // Has to run in the constructor body: the zero initialiser of m_block runs after the base
    // constructor and would wipe values written earlier.
    SetDefaults();
}

void cCANParam::SetDefaults()
{
    ResetHeader(true);
    SetPortFlag(false);
    SetSampleRate(kDefaultSampleRate);
    m_block[Block::IncludeWaveformOffset] = 1;
    SetChannel(0);
    m_block[kReservedOffset] = 0;
    Block::Write<qint32>(m_block, kOptionBitOffset, kDefaultOptionBit);
    SetThreshold(kDefaultThreshold);
    SetDivider(kDefaultBitRate);
}

bool cCANParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    if (Channel() < 0 || Channel() > kMaxChannel)
        SetChannel(0);
    KeepPlainSampleRate(kDefaultSampleRate);
    return true;
}

qint32 cCANParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    const quint32 samples = quint32(EffectiveRate());
    const int optionBit = Block::Read<qint32>(m_block, kOptionBitOffset);
    QByteArray bytes(kConfigSize, '\0');
    // The port mask takes two bytes, low byte first. A channel number needs one, and the second
    // stays zero from the fill above.
    if (PortFlag()) {
        bytes[kConfigChannelOffset] = char(kPortMaskOwnPort & 0xFF);
        bytes[kConfigChannelOffset + 1] = char(kPortMaskOwnPort >> 8);
    } else {
        bytes[kConfigChannelOffset] = char(quint8(Channel()));
    }
    // The bit number becomes a mask: 3 gives 0x08, and a number outside 0 to 7 gives 0 instead of
    // a shift out of range.
    bytes[kConfigOptionOffset] = char(optionBit >= 0 && optionBit < 8 ? 1u << optionBit : 0u);
    bytes[kConfigMarkOffset] = char(0x7F);
    // Both counts are stored as 16 bits, low byte first: 500 samples give F4 01, and the half,
    // 250, gives FA 00.
    bytes[kConfigSamplesOffset] = char(samples & 0xFF);
    bytes[kConfigSamplesOffset + 1] = char((samples >> 8) & 0xFF);
    bytes[kConfigHalfSamplesOffset] = char((samples / 2) & 0xFF);
    bytes[kConfigHalfSamplesOffset + 1] = char(((samples / 2) >> 8) & 0xFF);
    *block = bytes;
    return kConfigSize;
}

void cCANParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, GetDivider() << 16);
    Block::Write<quint32>(d, 5, 0x76543210u);
    Block::Write<quint32>(d, 9, 0x00DCBA98u);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 5);
    Block::Write<quint16>(d, 16, PortFlag() ? quint16(kDescriptorPortChannel) : quint16(Channel()));
    Block::Write<quint16>(d, 272, 1);
    // No terminating zero is written; the rest of the buffer stays as the caller left it.
    name[0] = 'C';
    name[1] = 'A';
    name[2] = 'N';
}

bool cCANParam::CanPortOffered() const
{
    return PortOffered(kCanPortBit);
}

int cCANParam::Channel() const
{
    return Block::Read<qint32>(m_block, kChannelOffset);
}

void cCANParam::SetChannel(int channel)
{
    Block::Write<qint32>(m_block, kChannelOffset, channel);
}

int cCANParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cCANParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
