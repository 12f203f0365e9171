/*
 * Keeps the USB PD settings in one byte block and turns them into the bytes for the device and the
 * bus descriptor. The accessors read and write m_block at fixed offsets, so a loaded block is used
 * in place and only needs its values checked. LoadBlock puts defaults where values are out of
 * range, and BuildConfigBlock later derives its timing from the stored sample rate and data rate
 * through TimingOf.
 */
#include "protocol/usbpd/core/cUSBPDParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialLineConfigBlock.h"

#include <algorithm>

using namespace USBPDLayout;
namespace Block = ProtocolConfigBlock;

cUSBPDParam::cUSBPDParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cUSBPDParam::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::PortFlagOffset] = 0;
    SetThreshold(kDefaultThreshold);
    SetSampleRate(kDefaultSampleRate);
    Block::Write<quint32>(m_block, kDataRateOffset, kDefaultDataRate);
    m_block[kWaveformOffset] = 1;
    Block::Write<quint16>(m_block, kWord30Offset, kDefaultWord30);
    SetField(kBitNumberOffset, kDefaultBitNumber);
    SetField(kCcChannelOffset, 0);
    // Clears everything from the "Show 5b value" byte to the end, so a reset leaves nothing of an
    // earlier load there.
    std::memset(m_block + kShow5bOffset, 0, size_t(kParamSize - kShow5bOffset));
}

bool cUSBPDParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    TakeDefaultsPastStoredEnd(cUSBPDParam());
    // Has to come before the data-rate check, which takes the sample rate as its upper limit: with
    // 0 there, no data rate could pass.
    if (GetSampleRate() == 0)
        SetSampleRate(kDefaultSampleRate);
    const FieldLimits limits[] = {
        {kCcChannelOffset, 0, kMaxChannel, 0},
        {kBitNumberOffset, 0, kMaxBitNumber, kDefaultBitNumber},
    };
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    if (!DataRateInRange(DataRate()))
        Block::Write<quint32>(m_block, kDataRateOffset, kDefaultDataRate);
    return true;
}

void cUSBPDParam::SetCcChannel(int channel)
{
    SetField(kCcChannelOffset, channel);
    // The mask repeats the channel in another form, so the two are written together; channel 3
    // gives a mask with bit 3 set.
    Block::Write<quint64>(m_block, kChannelMaskOffset, Block::ChannelMask({channel}));
    Block::Write<quint64>(m_block, kSecondMaskOffset, 0);
}

quint32 cUSBPDParam::DataRate() const
{
    return Block::Read<quint32>(m_block, kDataRateOffset);
}

bool cUSBPDParam::DataRateInRange(quint32 value, quint64 sampleRate)
{
    return value >= kMinDataRate && quint64(value) <= sampleRate;
}

bool cUSBPDParam::SetDataRate(quint32 value)
{
    if (!DataRateInRange(value))
        return false;
    Block::Write<quint32>(m_block, kDataRateOffset, value);
    return true;
}

int cUSBPDParam::Threshold() const
{
    return Block::Read<qint16>(m_block, kThresholdOffset);
}

void cUSBPDParam::SetThreshold(int millivolts)
{
    Block::Write<qint16>(m_block, kThresholdOffset, qint16(millivolts));
}

cUSBPDParam::Timing cUSBPDParam::TimingOf(quint64 sampleRate, quint32 dataRate)
{
    // A rate of 0 would divide by zero: the slowest ratio the bytes hold.
    const quint64 ratio = dataRate ? sampleRate / dataRate : quint64(kMaxRatio);
    Timing t;
    // For 100,000,000 and 600,000 the integer division gives a ratio of 166; half is then 83 (83.5
    // cut off) and rate is 3 (250 / 83 + 0.5, cut off). The lower limit keeps half at 1 or more,
    // so the division for the rate has no zero divisor.
    t.ratio = quint16(std::max<quint64>(kMinRatio, std::min<quint64>(ratio, kMaxRatio)));
    t.half = quint16(t.ratio * 0.5 + 0.5);
    // A half above 500 ends as 0 here.
    t.rate = quint8(std::min(255.0, 250.0 / t.half + 0.5));
    return t;
}

qint32 cUSBPDParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    quint8 b[kConfigSize] = {};
    b[kConfigChannelOffset] = quint8(CcChannel());
    const Timing t = TimingOf(GetSampleRate(), DataRate());
    Block::Write<quint16>(b, kConfigRatioOffset, t.ratio);
    Block::Write<quint16>(b, kConfigHalfOffset, t.half);
    b[kConfigRateOffset] = t.rate;
    // The mask keeps the shift within 0-7 so that the bit fits the byte; bit number 2 gives 4,
    // joined with the base bits.
    b[kConfigBitOffset] = quint8((1u << (RateBit() & kMaxBitNumber)) | kConfigBitBase);
    b[kConfigTailOffset] = kConfigTail;
    *block = QByteArray(reinterpret_cast<const char *>(b), kConfigSize);
    return kConfigSize;
}

void cUSBPDParam::FillBusDescriptor(quint8 *d, char *name) const
{
    d[0] = 1;
    Block::Write<quint32>(d, kDescriptorShow5bOffset, ShowSymbols() ? kDescriptorShow5b : 0);
    Block::Write<quint64>(d, kDescriptorLanesOffset, kDescriptorLanes);
    d[kDescriptorByte13Offset] = 1;
    Block::Write<quint16>(d, kDescriptorWord14Offset, 1);
    Block::Write<quint16>(d, kDescriptorChannelOffset, quint16(CcChannel()));
    Block::Write<quint16>(d, kDescriptorTailOffset, 1);
    SerialLineConfigBlock::CopyBusName(name, kBusName);
}
