/*
 * Supplies PMBus's defaults to the shared SMBus parameter code and fills a bus descriptor that
 * keeps both PEC and addressing in byte 14.
 */
#include "protocol/smbus/core/cPMBusParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

cPMBusParam::cPMBusParam() : cSMBusParam(kPMBusDefaults) {}

void cPMBusParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 5, kPMBusDescriptorWord5);
    Block::Write<quint32>(d, 9, kPMBusDescriptorWord9);
    d[13] = 1;
    // With PEC off and plain addressing this byte is 1.
    d[14] = quint8(1 | (PecEnabled() ? kPMBusDescriptorPecBit : 0) |
                   (AddrMode() == SevenBitWithRw ? kPMBusDescriptorWithRwBit : 0));
    FillDescriptorChannels(d);
    d[272] = kPMBusDescriptorTail;
    SerialLineConfigBlock::CopyBusName(name, "PMBus");
}
