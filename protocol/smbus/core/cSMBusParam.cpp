/*
 * Keeps the bus settings in one fixed-size block and turns them into the device configuration
 * block and the bus descriptor. Both start from the defaults set passed to the constructor, which
 * is how one class serves two buses. A loaded block goes through the base class first, then has
 * its missing fields filled and its out-of-range fields repaired, so the builders work on usable
 * values. The accessors read and write the block directly, with no second copy to keep in step.
 */
#include "protocol/smbus/core/cSMBusParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/i2c/core/cI2CParam.h"

#include <algorithm>
#include <cstring>

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

cSMBusParam::cSMBusParam() : cSMBusParam(kSMBusDefaults) {}

cSMBusParam::cSMBusParam(const Defaults &defaults) : cProtocolParam(m_block, kParamSize), m_defaults(defaults)
{
    // m_block is zeroed after the base constructor has run, so the defaults can be written only
    // here in the body. The call reaches this class's SetDefaults even while a derived object is
    // being built.
    SetDefaults();
}

void cSMBusParam::SetDefaults()
{
    ResetHeader(true);
    SetPortFlag(m_defaults.ownPort);
    SetThreshold(kDefaultThreshold);
    SetSampleRate(kDefaultSampleRate);
    m_block[Block::IncludeWaveformOffset] = 1;
    Block::Write<quint16>(m_block, Block::PortChannelMaskOffset, m_defaults.portMask);
    SetField(kOptionBitOffset, kDefaultOptionBit);
    SetClockChannel(m_defaults.clockChannel);
    SetDataChannel(m_defaults.dataChannel);
    SetAddrMode(SevenBit);
    SetPecEnabled(false);
    SetField(kReservedOffset, 0);
}

bool cSMBusParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    // A refused block returns before the filling and repairs below.
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // An older, smaller block holds none of the fields past its end: they
    // take the defaults, not zeros (option bit 0, both lines on channel 0).
    TakeDefaultsPastStoredEnd(cSMBusParam(m_defaults));
    KeepPlainSampleRate(kDefaultSampleRate);
    // Each row gives the offset, the lowest and highest accepted value and the replacement: a
    // stored PEC value of 2 becomes 0.
    const FieldLimits limits[] = {
        {kOptionBitOffset, 0, kMaxOptionBit, kDefaultOptionBit},
        {kClockChannelOffset, 0, kMaxChannel, m_defaults.clockChannel},
        {kDataChannelOffset, 0, kMaxChannel, m_defaults.dataChannel},
        {kAddrModeOffset, SevenBit, SevenBitWithRw, SevenBit},
        {kPecOffset, 0, 1, 0},
    };
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    return true;
}

qint32 cSMBusParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    // The device takes the channels as the block holds them (the page stores
    // 14 and 15 for the own port): I2C's builder is fed them without the
    // port flag, which would replace them.
    quint8 copy[kParamSize];
    std::memcpy(copy, m_block, sizeof copy);
    // Only the copy loses the flag; the stored choice of port stays as it was.
    copy[Block::PortFlagOffset] = 0;
    return cI2CParam::BuildI2CConfigBlock(copy, kParamSize, block);
}

qint32 SMBusPMBusModule_BuildConfigBlock(const cProtocolModule *module, QByteArray *block)
{
    const cProtocolParam *param = module ? module->Param() : nullptr;
    return param ? param->BuildConfigBlock(0, block) : 0;
}

void cSMBusParam::FillDescriptorChannels(quint8 *d) const
{
    const bool own = PortFlag();
    // With the own port, the descriptor gets the port's fixed pair whatever channels the block
    // holds.
    Block::Write<quint16>(d, 16, own ? quint16(kDescriptorPortClock) : quint16(ClockChannel()));
    Block::Write<quint16>(d, 18, own ? quint16(kDescriptorPortData) : quint16(DataChannel()));
}

void cSMBusParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, AddrMode() == SevenBitWithRw ? kSMBusDescriptorModeWithRw : 0);
    Block::Write<quint32>(d, 5, kSMBusDescriptorWord5);
    Block::Write<quint32>(d, 9, kSMBusDescriptorWord9);
    d[13] = 1;
    // This word fills bytes 14 and 15, right up to the channel cells at 16. The addressing mode is
    // not in it but in the word at offset 1.
    Block::Write<quint16>(d, 14, quint16(1 | (PecEnabled() ? kSMBusDescriptorPecBit : 0)));
    FillDescriptorChannels(d);
    Block::Write<quint16>(d, 272, kSMBusDescriptorTail);
    SerialLineConfigBlock::CopyBusName(name, "SMBus");
}

int cSMBusParam::ClockChannel() const
{
    return Field(kClockChannelOffset);
}

int cSMBusParam::DataChannel() const
{
    return Field(kDataChannelOffset);
}

void cSMBusParam::SetClockChannel(int channel)
{
    SetField(kClockChannelOffset, channel);
}

void cSMBusParam::SetDataChannel(int channel)
{
    SetField(kDataChannelOffset, channel);
}

int cSMBusParam::AddrMode() const
{
    return Field(kAddrModeOffset);
}

void cSMBusParam::SetAddrMode(int mode)
{
    SetField(kAddrModeOffset, mode);
}

bool cSMBusParam::PecEnabled() const
{
    // A value other than 1 reads as off.
    return Field(kPecOffset) == 1;
}

void cSMBusParam::SetPecEnabled(bool on)
{
    SetField(kPecOffset, on ? 1 : 0);
}

int cSMBusParam::OptionBit() const
{
    return Field(kOptionBitOffset);
}

int cSMBusParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cSMBusParam::SetThreshold(int millivolts)
{
    // Both threshold words get the same value, and Threshold reads back just the first. They are
    // 16 bits wide, so a value above 65535 would wrap.
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
    Block::Write<quint16>(m_block, Block::Threshold2Offset, quint16(millivolts));
}
