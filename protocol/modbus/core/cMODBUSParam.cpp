/*
 * Keeps the Modbus settings in one byte block and turns them into the device configuration block
 * and the bus descriptor. Defaults and loads go through the serial-line base class first and then
 * settle the Modbus fields. The two builders read those fields back and apply the rules that tie
 * mode and parity to the character format.
 */
#include "protocol/modbus/core/cMODBUSParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"

using namespace MODBUSLayout;
namespace Block = ProtocolConfigBlock;

namespace {
const cSerialLineParam::Layout kLayout = {kEngineOffset,    kBaudOffset, kPolarityOffset, kTxChannelOffset,
                                          kRxChannelOffset, kEngine,     kConfigSize,     kHighestBaud};
// Data bits and stop bits are absent here because their replacement values depend on mode and
// parity; LoadBlock settles them afterwards.
const cSerialLineParam::FieldRange kRanges[] = {
    {kModeOffset, RtuMode, RtuN81Mode, RtuMode},
    {kParityOffset, 0, kDontCareParity, 0},
};
} // namespace

cMODBUSParam::cMODBUSParam() : cSerialLineParam(m_block, kParamSize, kLayout)
{
    // The base class receives the address of m_block before the member's zero initializer has run,
    // so the defaults can be written only in the body.
    SetDefaults();
}

void cMODBUSParam::SetDefaults()
{
    SetLineDefaults();
    SetField(kModeOffset, RtuMode);
    SetField(kDataBitsOffset, kRtuDataBitsCode);
    SetField(kParityOffset, 0);
    SetField(kStopBitsOffset, 2);
}

bool cMODBUSParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!LoadLineBlock(stored, byteCount, kRanges, int(std::size(kRanges))))
        return false;
    // The character format follows the mode and the parity.
    const int code = Field(kDataBitsOffset);
    if (code != kRtuDataBitsCode && code != kAsciiDataBitsCode)
        SetField(kDataBitsOffset, Mode() == AsciiMode ? kAsciiDataBitsCode : kRtuDataBitsCode);
    const int stop = Field(kStopBitsOffset);
    // Codes 0 and 2 are kept; another code follows the parity, so parity 1 gives 0 and parity 0
    // gives 2.
    if (stop != 0 && stop != 2)
        SetField(kStopBitsOffset, Field(kParityOffset) > 0 ? 0 : 2);
    return true;
}

qint32 cMODBUSParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    QByteArray bytes = LineBlock();
    // "Don't care": the device samples the parity bit as one more data bit.
    const int parity = Field(kParityOffset);
    const bool dontCare = parity == kDontCareParity;
    // The change is made in the outgoing copy only; the stored code and parity stay as the user
    // chose them.
    bytes[kConfigDataBitsOffset] = char(DataBitsCode() + (dontCare ? 1 : 0));
    bytes[kConfigParityOffset] = char(dontCare ? 0 : parity);
    const int mode = Field(kModeOffset);
    // Modes 2 and 3 send 0 whatever the stored stop code is.
    bytes[kConfigStopBitsOffset] = char(mode == 2 || mode == 3 ? 0 : Field(kStopBitsOffset));
    *block = bytes;
    return kConfigSize;
}

void cMODBUSParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, quint32(BaudRate()));
    Block::Write<quint32>(d, 5, 0x86543210u);
    const int mode = Field(kModeOffset);
    // The bits added below are clear in both base values, so the sums act as flags. Mode 2 with
    // idle high and parity 0 gives 0x400DA + 0x80000 + 0x200 = 0xC02DA.
    quint32 options = mode % 2 == 0 ? 0x400DAu : 0x1DAu;
    if (mode > 1)
        options += 0x80000;
    options += IdleLow() ? 0x400 : 0x200;
    const int parity = Field(kParityOffset);
    if (parity == 1)
        options += 0x4000;
    else if (parity == 2)
        options += 0x8000;
    Block::Write<quint32>(d, 9, options);
    d[13] = 1;
    Block::Write<quint16>(d, 14, mode == RtuN81Mode ? 0x2201 : 0x2001);
    Block::Write<quint16>(d, 16, quint16(DescriptorChannel(0)));
    Block::Write<quint16>(d, 272, 1);
    SerialLineConfigBlock::CopyBusName(name, "Modbus");
}

int cMODBUSParam::Mode() const
{
    const int mode = Field(kModeOffset);
    return mode >= RtuMode && mode <= RtuN81Mode ? mode : RtuMode;
}

int cMODBUSParam::DataBitsCode() const
{
    const int code = Field(kDataBitsOffset);
    return code == kAsciiDataBitsCode || code == kRtuDataBitsCode ? code : kRtuDataBitsCode;
}
