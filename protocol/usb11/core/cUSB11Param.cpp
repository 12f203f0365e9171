/*
 * Keeps the USB 1.1 settings at fixed offsets of one byte block and derives the device's
 * configuration bytes and the bus descriptor from them. LoadBlock replaces stored values that are
 * out of range or missing, since the two builders use the channels and speed without checking them
 * again. SetDataRate is the one place where the rate, the speed flag and the sample rate are set
 * together.
 */
#include "protocol/usb11/core/cUSB11Param.h"

#include "protocol/core/ProtocolConfigBlock.h"

#include <cstring>

using namespace USB11Layout;
namespace Block = ProtocolConfigBlock;

cUSB11Param::cUSB11Param() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cUSB11Param::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::PortFlagOffset] = 0;
    m_block[Block::IncludeWaveformOffset] = 1;
    SetThreshold(kDefaultThreshold);
    SetField(kModeCodeOffset, kModeCode);
    SetDpChannel(0);
    SetDnChannel(1);
    SetDataRate(kFullSpeedRate);
}

bool cUSB11Param::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // Each channel is checked alone, which can make the two equal: a stored 70 and 0 become 0 and
    // 0, and the comparison below then turns them into 0 and 1.
    if (DpChannel() < 0 || DpChannel() >= kChannelLimit)
        SetDpChannel(0);
    if (DnChannel() < 0 || DnChannel() >= kChannelLimit)
        SetDnChannel(1);
    // An older block without the USB part names channel 0 twice.
    if (DpChannel() == DnChannel()) {
        SetDpChannel(0);
        SetDnChannel(1);
    }
    SetField(kModeCodeOffset, kModeCode);
    const int speed = Field(kFullSpeedOffset);
    // The divider holds the bit rate, so 0 means none was stored and the full-speed defaults are
    // taken. Otherwise only a flag that is neither 0 nor 1 is derived from the rate; a valid flag
    // is kept as stored.
    if (GetDivider() == 0) {
        SetDataRate(kFullSpeedRate);
    } else if (speed != 0 && speed != 1) {
        SetField(kFullSpeedOffset, GetDivider() > kFullSpeedAbove ? 1 : 0);
    }
    // Comes after the repair of the speed flag, because FullSpeed() chooses the rate filled in.
    if (GetSampleRate() == 0)
        SetSampleRate(FullSpeed() ? kFullSpeedSampleRate : kLowSpeedSampleRate);
    return true;
}

quint32 cUSB11Param::BitTime() const
{
    // At 200 MHz this gives 200000000 / 1500000 = 133, the fraction being cut off.
    if (FullSpeed())
        return quint32(GetSampleRate() / kFullSpeedTimeBase);
    return quint32(EffectiveRate());
}

qint32 cUSB11Param::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    QByteArray bytes(kConfigSize, '\0');
    bytes[kConfigDpOffset] = char(quint8(DpChannel()));
    bytes[kConfigDnOffset] = char(quint8(DnChannel()));
    const quint32 t = BitTime();
    bytes[kConfigBitTimeOffset] = char(quint8(t));
    // Half the bit time, rounded up when it is odd: 133 gives 66.5 + 0.5 = 67.
    bytes[kConfigHalfBitOffset] = char(quint8(quint32(double(t) * 0.5 + 0.5)));
    // Bit 0 is set at either speed and bit 1 only at full speed, so the byte is 3 or 1.
    bytes[kConfigSpeedOffset] = char(quint8(1u | (1u << (FullSpeed() ? 1 : 0))));
    // The mode is sent as a single bit: code 6 gives 0x40. The mask keeps the shift within the
    // byte.
    bytes[kConfigModeOffset] = char(quint8(1u << (Field(kModeCodeOffset) & 7)));
    *block = bytes;
    return kConfigSize;
}

// The last write is two bytes at offset 272, so d needs at least 274 bytes; those not written here
// keep the caller's contents. The name gets its letters without a terminator, so its fourth byte
// must already be zero.
void cUSB11Param::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, 0);
    Block::Write<quint32>(d, 5, 0x5396BACDu);
    Block::Write<quint32>(d, 9, 0x00872190u);
    d[13] = 1;
    Block::Write<quint16>(d, 14, FullSpeed() ? 5 : 3);
    Block::Write<quint16>(d, 16, quint16(DpChannel()));
    Block::Write<quint16>(d, 18, quint16(DnChannel()));
    Block::Write<quint16>(d, 272, 2);
    // The name cell holds three letters and its zero.
    std::memcpy(name, "USB", 3);
}

bool cUSB11Param::PortFlag() const
{
    return m_block[Block::PortFlagOffset] != 0;
}

void cUSB11Param::SetPortFlag(bool own)
{
    m_block[Block::PortFlagOffset] = own ? 1 : 0;
}

int cUSB11Param::DpChannel() const
{
    return Field(kDpChannelOffset);
}

int cUSB11Param::DnChannel() const
{
    return Field(kDnChannelOffset);
}

void cUSB11Param::SetDpChannel(int channel)
{
    SetField(kDpChannelOffset, channel);
}

void cUSB11Param::SetDnChannel(int channel)
{
    SetField(kDnChannelOffset, channel);
}

bool cUSB11Param::FullSpeed() const
{
    return Field(kFullSpeedOffset) == 1;
}

int cUSB11Param::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cUSB11Param::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}

void cUSB11Param::SetDataRate(quint32 bitRate)
{
    SetDivider(bitRate);
    // The limit itself counts as low speed: 2000000 selects the 100 MHz sample rate, 2000001 the
    // 200 MHz one.
    const bool full = bitRate > kFullSpeedAbove;
    SetField(kFullSpeedOffset, full ? 1 : 0);
    SetSampleRate(full ? kFullSpeedSampleRate : kLowSpeedSampleRate);
}
