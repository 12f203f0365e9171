/*
 * Keeps the DALI settings as fields at fixed offsets in one byte block, m_block, which is also
 * handed to the base class. The getters and setters read and write the block directly, so there is
 * no second copy to keep in step. SetDefaults fills it, LoadBlock corrects single fields once the
 * base class has accepted a stored block, and BuildConfigBlock and FillBusDescriptor derive their
 * bytes from it.
 */
#include "protocol/dali/core/cDALIParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

// The base is constructed before m_block is zeroed, so anything written through the pointer at
// that point would be lost. The defaults are therefore set in the body.
cDALIParam::cDALIParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cDALIParam::SetDefaults()
{
    ResetHeader(true);
    SetPortFlag(false);
    m_block[Block::IncludeWaveformOffset] = 1;
    SetChannel(0);
    SetSampleRate(kDefaultSampleRate);
    SetThreshold(kDefaultThreshold);
    Block::Write<qint32>(m_block, kModeBitOffset, kDefaultModeBit);
    SetPolarity(0);
    SetDivider(kDefaultBitRate);
    SetShownRate(kDefaultBitRate);
}

bool cDALIParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // The setters check no range, so stored values are checked here.
    if (Polarity() != 0 && Polarity() != 1)
        SetPolarity(0);
    if (Channel() < 0 || Channel() > kMaxChannel)
        SetChannel(0);
    KeepPlainSampleRate(kDefaultSampleRate);
    return true;
}

qint32 cDALIParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    const quint32 half = quint32(EffectiveRate() >> 1) & kLengthMask;
    // Adding 0.5 before the cast rounds an odd half up: 417 gives 209, 416 gives 208.
    const quint32 quarter = quint32(half * 0.5 + 0.5) & kLengthMask;
    // Mode bit 2 with polarity 1 gives 4 | 8 = 12.
    const int modeBit = Block::Read<qint32>(m_block, kModeBitOffset);
    // A shift by 8 or more leaves no bit in the byte (and by 32 or more would
    // be undefined).
    const quint8 mode = quint8((modeBit >= 0 && modeBit < 8 ? 1u << modeBit : 0u) | (quint32(Polarity() & 1) << 3));
    QByteArray bytes(kConfigSize, '\0');
    // Each length is 18 bits in three bytes; the mode byte follows them.
    const auto put18 = [&bytes](int offset, quint32 value) {
        // Low byte first: 0x2ABCD is stored as CD AB 02.
        bytes[offset] = char(value & 0xFF);
        bytes[offset + 1] = char((value >> 8) & 0xFF);
        bytes[offset + 2] = char((value >> 16) & 0x03);
    };
    bytes[kConfigChannelOffset] = char(quint8(LineChannel()));
    put18(kConfigHalfBitOffset, half);
    put18(kConfigQuarterBitOffset, quarter);
    bytes[kConfigModeOffset] = char(mode);
    *block = bytes;
    return kConfigSize;
}

void cDALIParam::FillBusDescriptor(quint8 *d, char *name) const
{
    const int channel = LineChannel();
    d[0] = 1;
    Block::Write<quint32>(d, 1, quint32(qint32(qint16(channel))));
    Block::Write<quint64>(d, 5, 0x08AD6538ull);
    d[13] = 1;
    Block::Write<quint16>(d, 14, 17);
    Block::Write<quint16>(d, 16, quint16(channel));
    Block::Write<quint16>(d, 272, 1);
    // The name cell holds three letters and its end.
    name[0] = 'D';
    name[1] = 'A';
    name[2] = 'L';
}

bool cDALIParam::Rs485PortOffered() const
{
    return PortOffered(kRs485PortBit);
}

int cDALIParam::Channel() const
{
    return Block::Read<qint32>(m_block, kChannelOffset);
}

void cDALIParam::SetChannel(int channel)
{
    Block::Write<qint32>(m_block, kChannelOffset, channel);
}

int cDALIParam::LineChannel() const
{
    // The flag only hides the stored channel; clearing it brings that channel back.
    return PortFlag() ? kPortChannel : Channel();
}

int cDALIParam::Polarity() const
{
    return Block::Read<qint32>(m_block, kPolarityOffset);
}

void cDALIParam::SetPolarity(int polarity)
{
    Block::Write<qint32>(m_block, kPolarityOffset, polarity);
}

quint32 cDALIParam::ShownRate() const
{
    return Block::Read<quint32>(m_block, kShownRateOffset);
}

void cDALIParam::SetShownRate(quint32 rate)
{
    Block::Write<quint32>(m_block, kShownRateOffset, rate);
}

int cDALIParam::Threshold() const
{
    return Block::Read<qint16>(m_block, Block::Threshold1Offset);
}

void cDALIParam::SetThreshold(int millivolts)
{
    // Only 16 bits are kept, so a value outside -32768 to 32767 does not read back unchanged.
    Block::Write<qint16>(m_block, Block::Threshold1Offset, qint16(millivolts));
}
