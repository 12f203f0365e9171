/*
 * Adapts the I2C parameters to HID over I2C by replacing the default port mask and filling its own
 * bus descriptor.
 */
#include "protocol/hidi2c/core/cHIDOverI2CParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"
#include "protocol/hidi2c/core/HIDOverI2CLayout.h"

namespace Block = ProtocolConfigBlock;

cHIDOverI2CParam::cHIDOverI2CParam()
{
    // The base constructor can't reach this class's override, so the defaults are set again here.
    SetDefaults();
}

void cHIDOverI2CParam::SetDefaults()
{
    // The base defaults go first, so that the mask written next stays.
    cI2CParam::SetDefaults();
    // The settings page writes the mask when it chooses the Extended Port.
    Block::Write<quint16>(Block(), Block::PortChannelMaskOffset, HIDOverI2CLayout::kDefaultPortMask);
}

void cHIDOverI2CParam::FillBusDescriptor(quint8 *d, char *name) const
{
    using namespace I2CLayout;
    const int mode = AddrMode();
    d[0] = 1;
    Block::Write<quint32>(d, 5, HIDOverI2CLayout::kDescriptorWord5);
    // A mode outside the known range uses entry 0, which keeps the index inside the table.
    Block::Write<quint32>(
        d, 9, HIDOverI2CLayout::kDescriptorModeWords[mode >= SevenBit && mode <= TenBit ? mode : 0]);
    d[13] = 1;
    d[14] = 1;
    // With the port flag set, fixed descriptor channels replace the chosen clock and data
    // channels.
    const bool own = PortFlag();
    Block::Write<quint16>(d, 16, own ? quint16(kDescriptorPortScl) : quint16(SclChannel()));
    Block::Write<quint16>(d, 18, own ? quint16(kDescriptorPortSda) : quint16(SdaChannel()));
    d[272] = 2;
    SerialLineConfigBlock::CopyBusName(name, "HID");
}
