/*
 * Keeps the BiSS-C settings in a parameter block and turns them into the device's configuration
 * block and the bus descriptors. The setters store what they are given, and LoadBlock repairs
 * out-of-range values once the base class has accepted a stored block. Callers of the setters must
 * keep the ranges themselves, because the configuration block narrows both channels and the data
 * length to one byte.
 */
#include "protocol/bissc/core/cBissCParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

#include <cstring>

using namespace BissCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
bool IsChannel(int c)
{
    return c >= 0 && c <= kMaxChannel;
}
} // namespace

cBissCParam::cBissCParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cBissCParam::SetDefaults()
{
    ResetHeader(true);
    SetPortFlag(false);
    m_block[Block::IncludeWaveformOffset] = 1;
    SetSampleRate(kDefaultSampleRate);
    Block::Write<qint32>(m_block, kOptionBitOffset, kDefaultOptionBit);
    SetChannels(kDefaultMaChannel, kDefaultSloChannel);
    SetDataLength(kDefaultLength);
    SetThreshold(kDefaultThreshold);
}

// Each field is repaired on its own: an MA channel of 200 becomes 0 while a valid SLO channel of 5
// stays. A bad length goes to the default and not to the nearest limit, so 300 becomes 12.
bool cBissCParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    if (!IsChannel(MaChannel()))
        Block::Write<qint32>(m_block, kMaChannelOffset, kDefaultMaChannel);
    if (!IsChannel(SloChannel()))
        Block::Write<qint32>(m_block, kSloChannelOffset, kDefaultSloChannel);
    if (DataLength() < kMinLength || DataLength() > kMaxLength)
        SetDataLength(kDefaultLength);
    const qint32 optionBit = Block::Read<qint32>(m_block, kOptionBitOffset);
    // The option is a bit number within one byte, hence 0 to 7.
    if (optionBit < 0 || optionBit > 7)
        Block::Write<qint32>(m_block, kOptionBitOffset, kDefaultOptionBit);
    KeepPlainSampleRate(kDefaultSampleRate);
    return true;
}

qint32 cBissCParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    // Starts at zero, so bytes not set below are sent as 0.
    quint8 b[kConfigSize] = {};
    b[kConfigMaOffset] = quint8(MaChannel());
    b[kConfigSloOffset] = quint8(SloChannel());
    Block::Write<quint16>(b, kConfigWordAOffset, kConfigWordA);
    Block::Write<quint16>(b, kConfigWordBOffset, kConfigWordB);
    b[kConfigLengthOffset] = quint8(DataLength());
    const qint32 optionBit = Block::Read<qint32>(m_block, kOptionBitOffset);
    // Turns the bit number into a mask: the default 6 is sent as 0x40.
    b[kConfigOptionOffset] = optionBit >= 0 && optionBit < 8 ? quint8(1u << optionBit) : 0;
    b[kConfigMarkOffset] = kConfigMark;
    *block = QByteArray(reinterpret_cast<const char *>(b), kConfigSize);
    return kConfigSize;
}

// The name, which needs room for four bytes, is filled in even when the destination is null or too
// short.
int cBissCParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *name, int)
{
    // "BiSS-C" does not fit the four-byte name cell: its first three
    // letters and the end.
    if (name) {
        std::memcpy(name, "BiS", 3);
        name[3] = 0;
    }
    // Three descriptors take 3 * 274 = 822 bytes; with less room none is written and the count
    // returned is 0.
    if (!destination || length < kDescriptorCount * kBusDescriptorSize)
        return 0;
    auto *out = static_cast<quint8 *>(destination);
    std::memset(out, 0, size_t(kDescriptorCount * kBusDescriptorSize));
    // The data length starts at bit 12, and bits 8 and 9 tell the descriptors apart: a length of
    // 12 gives 0xC200 for SCD, 0xC000 for CDM and 0xC100 for CDS.
    const quint32 lengthWord = quint32(DataLength()) << 12;
    const quint32 options[kDescriptorCount] = {lengthWord | 0x200u, lengthWord, lengthWord | 0x100u};
    for (int i = 0; i < kDescriptorCount; ++i) {
        quint8 *d = out + i * kBusDescriptorSize;
        d[0] = 1;
        // The fields are packed without padding, so the words at 1, 5 and 9 are unaligned and go
        // through Block::Write.
        Block::Write<quint32>(d, 1, options[i]);
        Block::Write<quint32>(d, 5, 0x76543210u);
        Block::Write<quint32>(d, 9, 8u);
        d[13] = 1;
        Block::Write<quint16>(d, 14, 1);
        Block::Write<quint16>(d, 16, quint16(MaChannel()));
        Block::Write<quint16>(d, 18, quint16(SloChannel()));
        // Fills the last two bytes of the 274-byte descriptor.
        Block::Write<quint16>(d, 272, 2);
    }
    return kDescriptorCount;
}

int cBissCParam::MaChannel() const
{
    return Block::Read<qint32>(m_block, kMaChannelOffset);
}

int cBissCParam::SloChannel() const
{
    return Block::Read<qint32>(m_block, kSloChannelOffset);
}

void cBissCParam::SetChannels(int ma, int slo)
{
    Block::Write<qint32>(m_block, kMaChannelOffset, ma);
    Block::Write<qint32>(m_block, kSloChannelOffset, slo);
}

int cBissCParam::DataLength() const
{
    return Block::Read<qint32>(m_block, kLengthOffset);
}

void cBissCParam::SetDataLength(int bits)
{
    Block::Write<qint32>(m_block, kLengthOffset, bits);
}

int cBissCParam::Threshold() const
{
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

// The field has 16 bits, so the value must lie in 0 to 65535; 70000 would read back as 4464.
void cBissCParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}
