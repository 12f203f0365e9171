#include "protocol/i2c/core/cI2CParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

cI2CParam::cI2CParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cI2CParam::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::IncludeWaveformOffset] = 1;
    const bool own = PortFlag(); // cleared by the reset: the LA-channel branch
    SetSclChannel(own ? kPortScl : 0);
    SetSdaChannel(own ? kPortSda : 1);
    Block::Write<quint16>(m_block, Block::PortChannelMaskOffset, own ? kPortMaskOwnPort : kPortMaskLaChannels);
    SetSampleRate(kDefaultSampleRate);
    SetThreshold(kDefaultThreshold);
    Block::Write<qint32>(m_block, kOptionBitOffset, kDefaultOptionBit);
    SetAddrMode(SevenBit);
    Block::Write<qint32>(m_block, kSpareOffset, 4);
    Block::Write<qint32>(m_block, kTenBitShownOffset, 0);
}

bool cI2CParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    const int mode = AddrMode();
    if (mode < SevenBit || mode > TenBit)
        SetAddrMode(SevenBit);
    if (SclChannel() < 0 || SclChannel() > kMaxChannel)
        SetSclChannel(0);
    if (SdaChannel() < 0 || SdaChannel() > kMaxChannel)
        SetSdaChannel(1);
    return true;
}

qint32 cI2CParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    return BuildI2CConfigBlock(m_block, kParamSize, block);
}

qint32 cI2CParam::BuildI2CConfigBlock(const quint8 *param, int size, QByteArray *block, int blockSize)
{
    if (!param || !block || size < kSdaChannelOffset + 4 || blockSize <= kConfigOptionOffset)
        return 0;
    const bool own = param[Block::PortFlagOffset] != 0;
    QByteArray bytes(blockSize, '\0');
    bytes[kConfigSclOffset] = char(own ? kPortScl : Block::Read<qint32>(param, kSclChannelOffset));
    bytes[kConfigSdaOffset] = char(own ? kPortSda : Block::Read<qint32>(param, kSdaChannelOffset));
    bytes[kConfigOptionOffset] = char(quint8(1u << (Block::Read<qint32>(param, kOptionBitOffset) & 31)));
    *block = bytes;
    return blockSize;
}

void cI2CParam::FillBusDescriptor(quint8 *d, char *name) const
{
    static const quint32 kModeWords[] = {0x80000E00u, 0x40000E00u, 0x20000E00u};
    const int mode = AddrMode();
    d[0] = 1;
    Block::Write<quint32>(d, 1, kModeWords[mode >= SevenBit && mode <= TenBit ? mode : 0]);
    Block::Write<quint32>(d, 5, 0xAB8CF645u);
    Block::Write<quint32>(d, 9, 17);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 1);
    const bool own = PortFlag();
    Block::Write<quint16>(d, 16, own ? quint16(kDescriptorPortScl) : quint16(SclChannel()));
    Block::Write<quint16>(d, 18, own ? quint16(kDescriptorPortSda) : quint16(SdaChannel()));
    Block::Write<quint16>(d, 272, 2);
    name[0] = 'I';
    name[1] = '2';
    name[2] = 'C';
}

bool cI2CParam::PortFlag() const
{
    return m_block[Block::PortFlagOffset] != 0;
}

void cI2CParam::SetPortFlag(bool own)
{
    m_block[Block::PortFlagOffset] = own ? 1 : 0;
}

int cI2CParam::SclChannel() const
{
    return Block::Read<qint32>(m_block, kSclChannelOffset);
}

int cI2CParam::SdaChannel() const
{
    return Block::Read<qint32>(m_block, kSdaChannelOffset);
}

int cI2CParam::AddrMode() const
{
    return Block::Read<qint32>(m_block, kAddrModeOffset);
}

void cI2CParam::SetSclChannel(int channel)
{
    Block::Write<qint32>(m_block, kSclChannelOffset, channel);
}

void cI2CParam::SetSdaChannel(int channel)
{
    Block::Write<qint32>(m_block, kSdaChannelOffset, channel);
}

void cI2CParam::SetAddrMode(int mode)
{
    Block::Write<qint32>(m_block, kAddrModeOffset, mode);
}

int cI2CParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cI2CParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
    Block::Write<quint16>(m_block, Block::Threshold2Offset, quint16(millivolts));
}

void cI2CParam::SetTenBitShown(bool shown)
{
    Block::Write<qint32>(m_block, kTenBitShownOffset, shown ? 1 : 0);
}
