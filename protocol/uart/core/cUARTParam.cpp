/*
 * Keeps the serial line's settings in one fixed block and turns them into the device configuration
 * and the bus descriptor. LoadBlock brings stored fields into range. The line-wrap fields count
 * only once their tag is present, and UpdateWrapFields, which the decoder and the settings page
 * call, writes tag and defaults together.
 */
#include "protocol/uart/core/cUARTParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/core/SerialLineConfigBlock.h"

using namespace UARTLayout;
namespace Block = ProtocolConfigBlock;

namespace {
const cSerialLineParam::Layout kLayout = {kEngineOffset,    kBaudOffset, kPolarityOffset,         kTxChannelOffset,
                                          kRxChannelOffset, kEngine,     kConfigSize, SerialBaudRule::kHighest};
// Offset, lowest, highest and default value. The data length is left out, as it is checked only
// when the tag is present.
const cSerialLineParam::FieldRange kRanges[] = {
    {kDataBitsOffset, 0, kMaxDataBitsCode, kDefaultDataBitsCode},
    {kParityOffset, 0, kParityCodes - 1, 0},
    {kStopBitsOffset, 0, kStopBitsCodes - 1, 0},
    {kPattern1Offset, 0, 255, 0},
    {kPattern2Offset, 0, 255, 0},
};
const int kFlagOffsets[] = {kIdleWrapOffset, kPatternOnOffset, kPattern2OnOffset};
} // namespace

cUARTParam::cUARTParam() : cSerialLineParam(m_block, kParamSize, kLayout)
{
    // m_block is zeroed after the base constructor has run, so the defaults can be written only
    // here.
    SetDefaults();
}

void cUARTParam::SetDefaults()
{
    SetLineDefaults();
    SetField(kDataBitsOffset, kDefaultDataBitsCode);
    SetField(kParityOffset, 0);
    SetField(kStopBitsOffset, 0);
    // The line-wrap fields stay zero without their tag: the first capture
    // or the first opening of the page writes their defaults.
}

bool cUARTParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!LoadLineBlock(stored, byteCount, kRanges, int(std::size(kRanges))))
        return false;
    for (int offset : kFlagOffsets) {
        if (m_block[offset] > 1)
            m_block[offset] = 0;
    }
    // Without the tag the length means nothing yet; UpdateWrapFields will replace it.
    if (Field(kWrapTagOffset) == kWrapTag) {
        const int length = Field(kDataLengthOffset);
        if (length < 1 || length > kMaxDataLength)
            SetField(kDataLengthOffset, kDefaultDataLength);
    }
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
    // With the tag in place a second call changes nothing, so the user's later choices survive.
    SetField(kWrapTagOffset, kWrapTag);
    return true;
}

qint32 cUARTParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    QByteArray bytes = LineBlock();
    // DataBitsCode puts a code outside 0-12 back to 4 before it goes out as one byte.
    bytes[kConfigDataBitsOffset] = char(DataBitsCode());
    bytes[kConfigParityOffset] = char(quint8(Field(kParityOffset)));
    bytes[kConfigStopBitsOffset] = char(quint8(Field(kStopBitsOffset)));
    *block = bytes;
    return kConfigSize;
}

void cUARTParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    const quint32 baud = quint32(BaudRate()) & 0x3FFFFFFF;
    // Baud rate in the low 30 bits, polarity above: 115200 with idle low gives 0x4001C200.
    Block::Write<quint32>(d, 1, baud | (quint32(Field(kPolarityOffset) & 3) << 30));
    // 8 data bits, even parity and 1 stop bit have the codes 4, 2 and 0, which gives 0x80220000.
    const quint32 format = 0x80000000u | (quint32(DataBitsCode() & 0xFFF) << 19) |
                           (quint32(Field(kParityOffset) & 7) << 16) | (quint32(Field(kStopBitsOffset) & 0x7FF) << 5);
    Block::Write<quint32>(d, 5, format);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 17);
    Block::Write<quint16>(d, 16, quint16(DescriptorChannel(0)));
    Block::Write<quint16>(d, 272, 1);
    // "UART(RS232)" does not fit the 4-byte name cell: its first letters do.
    SerialLineConfigBlock::CopyBusName(name, "UART(RS232)");
}

int cUARTParam::DataBitsCode() const
{
    const int code = Field(kDataBitsOffset);
    return code >= 0 && code <= kMaxDataBitsCode ? code : kDefaultDataBitsCode;
}

quint32 cUARTParam::ValueMask() const
{
    // Code 4 gives 0xFF and code 12 gives 0xFFFF; the range check in DataBitsCode keeps the shift
    // at 16 or below.
    return (1u << (DataBitsCode() + 4)) - 1;
}
