/*
 * Keeps the settings as fields at fixed offsets in one byte block and derives from them what the
 * instrument and the bus descriptor need. SetDefaults and LoadBlock fill the block, and LoadBlock
 * also replaces unusable fields before BuildConfigBlock or FillBusDescriptor reads them. The plain
 * setters store what they are given; SetBaudRate limits the rate first and replaces the sample
 * rate as well.
 */
#include "protocol/profibus/core/cProfiBusParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/core/SerialLineConfigBlock.h"

#include <algorithm>

using namespace ProfiBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The configuration block holds the bit time in 16 bits.
constexpr quint32 kLongestBitTime = 0xFFFF;
} // namespace

// The base gets the address of m_block before that array's own initialiser has zeroed it, so the
// defaults can only be written here in the body.
cProfiBusParam::cProfiBusParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cProfiBusParam::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::PortFlagOffset] = 0;
    m_block[Block::IncludeWaveformOffset] = 1;
    SetThreshold(kDefaultThreshold);
    SetSampleRate(kDefaultSampleRate);
    // The divider word holds the baud rate itself, which BaudRate() reads back.
    SetDivider(quint32(SerialBaudRule::kDefault));
    SetField(kShiftOffset, kShiftValue);
    SetField(kChannelOffset, 0);
    SetField(kReservedOffset, 0);
    SetField(kPolarityOffset, kDefaultPolarity);
}

bool cProfiBusParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // An older block without the PROFIBUS part has zeros there; its start
    // bit takes the default instead of the low polarity.
    if (Block::Read<qint32>(stored, Block::SizeOffset) < kPolarityOffset + 4)
        SetPolarity(kDefaultPolarity);
    SetField(kShiftOffset, kShiftValue);
    if (Channel() < 0 || Channel() >= kChannelLimit)
        SetChannel(0);
    if (Polarity() != 0 && Polarity() != 1)
        SetPolarity(kDefaultPolarity);
    // A rate of 0 would give the instrument no bit time; one beyond the
    // limits takes the nearest, with ten samples a bit.
    const qint64 usable = BaudRate();
    // SetBaudRate changes the sample rate too, so the sample rate is read only after this step. A
    // baud rate of 9600 makes it 96000.
    if (usable != qint64(GetDivider()))
        SetBaudRate(usable);
    const quint64 rate = GetSampleRate();
    if (rate == 0 || rate > 200000000 || EffectiveRate() == 0 || EffectiveRate() > kLongestBitTime)
        SetSampleRate(quint64(usable) * SerialBaudRule::kSamplesPerBit);
    return true;
}

quint32 cProfiBusParam::BitTime() const
{
    // A bare cast to 16 bits would wrap and turn 65537 into 1, so a longer bit time stays at
    // 65535.
    return quint32(std::min<quint64>(EffectiveRate(), kLongestBitTime));
}

qint32 cProfiBusParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    // Every run selector gets the same block.
    if (!block)
        return 0;
    quint8 b[kConfigSize] = {};
    if (PortFlag()) {
        b[kConfigChannelOffset] = SerialLineConfigBlock::kPortChannels[0];
        b[kConfigChannelOffset + 1] = SerialLineConfigBlock::kPortChannels[1];
    } else {
        b[kConfigChannelOffset] = quint8(Channel());
    }
    const quint32 bitTime = BitTime();
    Block::Write<quint16>(b, kConfigBitTimeOffset, quint16(bitTime));
    Block::Write<quint16>(b, kConfigHalfBitOffset, quint16(bitTime >> 1));
    // The mask keeps the shift within 0 to 7, so the single set bit fits the byte: a field of 3
    // gives 8.
    b[kConfigShiftOffset] = quint8(1u << (Field(kShiftOffset) & 7));
    b[kConfigPolarityOffset] = quint8((Polarity() & 1) << 7);
    *block = QByteArray(reinterpret_cast<const char *>(b), kConfigSize);
    return kConfigSize;
}

void cProfiBusParam::FillBusDescriptor(quint8 *d, char *name) const
{
    // The caller's buffer must hold at least 274 bytes, as the last word starts at 272. Bytes
    // between the fields keep what the caller put there.
    d[0] = 1;
    Block::Write<quint32>(d, 1, kDescriptorWord1);
    Block::Write<quint32>(d, 5, kDescriptorWord2 | (Polarity() == 1 ? kDescriptorHighStart : 0));
    Block::Write<quint32>(d, 9, GetDivider());
    d[13] = 1;
    Block::Write<quint16>(d, 14, 1);
    Block::Write<quint16>(d, 16, quint16(PortFlag() ? kPortDescriptorChannel : Channel()));
    Block::Write<quint16>(d, 272, 1);
    SerialLineConfigBlock::CopyBusName(name, "ProfiBus");
}

int cProfiBusParam::Field(int offset) const
{
    // There is no range check: the offset counts bytes, and the four bytes from it must lie inside
    // m_block.
    return Block::Read<qint32>(m_block, offset);
}

void cProfiBusParam::SetField(int offset, int value)
{
    Block::Write<qint32>(m_block, offset, value);
}

int cProfiBusParam::Channel() const
{
    return Field(kChannelOffset);
}

void cProfiBusParam::SetChannel(int channel)
{
    SetField(kChannelOffset, channel);
}

int cProfiBusParam::Polarity() const
{
    return Field(kPolarityOffset);
}

void cProfiBusParam::SetPolarity(int polarity)
{
    SetField(kPolarityOffset, polarity);
}

int cProfiBusParam::Threshold() const
{
    // The word is read unsigned, so a stored -1000 comes back as 64536; the setting page casts it
    // to qint16 to regain the sign.
    return Block::Read<quint16>(m_block, Block::Threshold1Offset);
}

void cProfiBusParam::SetThreshold(int millivolts)
{
    Block::Write<quint16>(m_block, Block::Threshold1Offset, quint16(millivolts));
}

bool cProfiBusParam::Rs485PortOffered() const
{
    return PortOffered(kRs485PortBit);
}

qint64 cProfiBusParam::BaudRate() const
{
    return SerialBaudRule::Stored(qint64(GetDivider()));
}

void cProfiBusParam::SetBaudRate(qint64 baud)
{
    const qint64 used = SerialBaudRule::Stored(baud);
    SetDivider(quint32(used));
    SetSampleRate(quint64(used) * SerialBaudRule::kSamplesPerBit);
}
