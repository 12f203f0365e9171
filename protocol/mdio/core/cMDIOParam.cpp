/*
 * Holds the MDIO settings in one fixed-size byte block whose fields are reached through the
 * MDIOLayout offsets. SetDefaults fills a new block, and LoadBlock takes in a stored one and
 * brings its fields into range. BuildConfigBlock and FillBusDescriptor derive the device's
 * configuration and the bus description from the block without changing it.
 */
#include "protocol/mdio/core/cMDIOParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"
#include "protocol/i2c/core/cI2CParam.h"

#include <algorithm>
#include <cstring>

using namespace MDIOLayout;
namespace Block = ProtocolConfigBlock;

cMDIOParam::cMDIOParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cMDIOParam::SetDefaults()
{
    // The header is reset first, so that it cannot undo the values written below.
    ResetHeader(true);
    SetPortFlag(false);
    SetThreshold(kDefaultThreshold);
    SetSampleRate(kDefaultSampleRate);
    m_block[Block::IncludeWaveformOffset] = 1;
    SetField(kOptionBitOffset, kDefaultOptionBit);
    SetMdcChannel(kDefaultMdcChannel);
    SetMdioChannel(kDefaultMdioChannel);
    SetBypassTaError(true);
}

bool cMDIOParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // An older, smaller block holds none of the MDIO fields: they take the
    // defaults, not zeros (which would put both lines on channel 0).
    const int end = std::max(StoredEnd(), int(Block::kHeaderSize));
    // For a block that ends at byte 404, the option bit at 400 is kept and bytes 404 to 415 come
    // from a freshly built object: channels 0 and 1 and the bypass flag.
    if (end < kParamSize) {
        cMDIOParam defaults;
        std::memcpy(m_block + end, defaults.m_block + end, size_t(kParamSize - end));
    }
    // MDIO has no port of its own.
    SetPortFlag(false);
    KeepPlainSampleRate(kDefaultSampleRate);
    // Each row holds a field's offset, its lowest and highest value and its default. The check
    // runs after the tail is filled, so it covers stored and added fields alike.
    const FieldLimits limits[] = {
        {kOptionBitOffset, 0, kMaxOptionBit, kDefaultOptionBit},
        {kMdcChannelOffset, 0, kMaxChannel, kDefaultMdcChannel},
        {kMdioChannelOffset, 0, kMaxChannel, kDefaultMdioChannel},
    };
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    // Any nonzero byte already reads as on, so reducing 255 to 1 keeps its meaning.
    if (m_block[kBypassOffset] > 1)
        m_block[kBypassOffset] = 1;
    return true;
}

qint32 cMDIOParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    // The device takes the channels as the block holds them: the writer is
    // fed them without a port flag.
    quint8 copy[kParamSize];
    // The port flag is cleared in a copy, because this method must leave the object's own block
    // unchanged.
    std::memcpy(copy, m_block, sizeof copy);
    copy[Block::PortFlagOffset] = 0;
    const qint32 size = cI2CParam::BuildI2CConfigBlock(copy, kParamSize, block, kConfigSize);
    // The bit is added only when the writer produced the full 374 bytes, which also ensures that
    // byte 137 exists. The OR keeps the byte's other bits: 0x06 becomes 0x16.
    if (size == kConfigSize && BypassTaError())
        (*block)[kConfigOptionOffset] = char(quint8((*block)[kConfigOptionOffset]) | kConfigBypassBit);
    return size;
}

// The buffer must hold at least 274 bytes, since the last write puts two bytes at offset 272.
// Bytes 20 to 271 are not touched here and keep what the caller put there.
void cMDIOParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, 1, 0);
    Block::Write<quint32>(d, 5, kDescriptorWord5);
    Block::Write<quint32>(d, 9, kDescriptorWord9);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 1);
    // The clock channel comes before the data channel; both fit in 16 bits, as LoadBlock checks
    // them against a highest value of 127.
    Block::Write<quint16>(d, 16, quint16(MdcChannel()));
    Block::Write<quint16>(d, 18, quint16(MdioChannel()));
    Block::Write<quint16>(d, 272, 2);
    SerialLineConfigBlock::CopyBusName(name, "MDIO");
}

int cMDIOParam::MdcChannel() const
{
    return Field(kMdcChannelOffset);
}

int cMDIOParam::MdioChannel() const
{
    return Field(kMdioChannelOffset);
}

void cMDIOParam::SetMdcChannel(int channel)
{
    SetField(kMdcChannelOffset, channel);
}

void cMDIOParam::SetMdioChannel(int channel)
{
    SetField(kMdioChannelOffset, channel);
}

bool cMDIOParam::BypassTaError() const
{
    return m_block[kBypassOffset] != 0;
}

void cMDIOParam::SetBypassTaError(bool on)
{
    m_block[kBypassOffset] = on ? 1 : 0;
}

int cMDIOParam::OptionBit() const
{
    return Field(kOptionBitOffset);
}

int cMDIOParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cMDIOParam::SetThreshold(int millivolts)
{
    // The field is an unsigned 16-bit number, so only 0 to 65535 reads back unchanged; the default
    // of 1600 does.
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
