/*
 * Keeps the UHS-II settings in one fixed-size byte block and turns them into the configuration a
 * capture sends to the device. SetDefaults fills the block, LoadBlock replaces it and repairs
 * single fields, and small accessors reach it by offset; the condition records are built over the
 * same bytes. BuildConfigBlock joins the parts: ProtocolBytes encodes filter, checks, busy limits
 * and supply ranges, BuildConditionEntries packs the trigger conditions, and the builder wraps
 * both. The last methods give out the custom probe's channel names and its NAND descriptor.
 */
#include "protocol/uhsii/core/cUHSIIParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/storage/core/StorageConfigPart.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/VoltageCheck.h"
#include "storage/core/cCustNANDData.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <algorithm>
#include <cstring>

using namespace UHSIILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The highest supply limit a range can hold: 4.00 V.
constexpr int kMaxVddLimit = 400;

// The one-byte settings that are either off or on, with their defaults.
struct UHSIIFlagDefault
{
    int offset;
    // Used by LoadBlock only when the stored byte is neither 0 nor 1; a valid 0 or 1 is kept even
    // if it differs from this value.
    quint8 fallback;
};
constexpr UHSIIFlagDefault kUHSIIFlags[] = {
    {kLogFilterOffset, 0},           {kLogFilterOffset + 1, 0},       {kLogFilterOffset + 2, 0},
    {kLogFilterOffset + 3, 0},       {kLogFilterOffset + 4, 0},       {kLogFilterOffset + 5, 0},
    {kChkEraseBusyOffset, 0},        {kTrigPacketTypeErrorOffset, 0}, {kTrigCrc16ErrorOffset, 0},
    {kChkReadBusyOffset, 0},         {kChkWriteBusyOffset, 0},        {kVdd1DropCopyOffset, 0},
    {kVdd2DropCopyOffset, 0},        {kTriggerOnOffset, 0},           {kCondEnableOffset, 0},
    {kCondEnableOffset + 1, 0},      {kCondEnableOffset + 2, 0},      {kCondEnableOffset + 3, 0},
    {kCondEnableOffset + 4, 0},      {kCondEnableOffset + 5, 0},      {kVdd1CheckOffset, 0},
    {kVdd2CheckOffset, 0},           {kCustomProbeUsedOffset, 0},     {kUnchangedOffset, 1},
};

// Stores the low 24 bits, low byte first: 0x012345 becomes 45 23 01. The top byte is dropped, so
// callers pass counts already capped by BusyLimitToCount.
void PutCount24(quint8 *out, quint32 count)
{
    out[0] = quint8(count);
    out[1] = quint8(count >> 8);
    out[2] = quint8(count >> 16);
}
} // namespace

// The base gets the address of m_block before that member is initialised, and its zeroing follows
// the base constructor. Defaults can therefore be written only in the body, once m_conditions
// exists too.
cUHSIIParam::cUHSIIParam() : cProtocolParam(m_block, kParamSize), m_conditions(m_block)
{
    SetDefaults();
}

quint8 cUHSIIParam::Byte(int offset) const
{
    return offset >= 0 && offset < kParamSize ? m_block[offset] : 0;
}

void cUHSIIParam::SetByte(int offset, quint8 value)
{
    if (offset >= 0 && offset < kParamSize)
        m_block[offset] = value;
}

quint32 cUHSIIParam::Word(int offset) const
{
    // All four bytes must lie inside the block, so the last offset that reads is kParamSize - 4.
    return offset >= 0 && offset + 4 <= kParamSize ? Block::Read<quint32>(m_block, offset) : 0;
}

void cUHSIIParam::SetWord(int offset, quint32 value)
{
    if (offset >= 0 && offset + 4 <= kParamSize)
        Block::Write<quint32>(m_block, offset, value);
}

// Rebuilds the whole block in order: header, log and check settings, custom probe channels,
// conditions, then the tail. The range clears come before the single values that belong inside
// them.
void cUHSIIParam::SetDefaults()
{
    ResetHeader(true);
    m_block[kHeaderByte8Offset] = 1;
    Block::Write<quint16>(m_block, kThresholdOffset, quint16(kDefaultThreshold));
    SetSampleRate(kDefaultSampleRate);
    m_block[kIncludeWaveformOffset] = 0;
    Block::Write<quint64>(m_block, kWord32Offset, 0);
    Block::Write<quint64>(m_block, kWord40Offset, 0);
    // Only the low four bits are replaced, by 0001; the upper four stay as they are, so 0xA6 would
    // become 0xA1.
    m_block[kFlagBitsOffset] = quint8((m_block[kFlagBitsOffset] & ~0x0F) | 0x01);
    m_block[kModeFlagsOffset] = quint8(m_block[kModeFlagsOffset] | 0x07);
    m_block[kHeaderByte240Offset] = 1;
    SetWord(kHeaderWord244Offset, 0);
    m_block[kCustomProbeUsedOffset] = 0;
    SetWord(kCustomProbeKindOffset, 0);
    SetWord(kHeaderWord264Offset, 50);

    // Everything from the log filter up to the custom channels goes to zero here. A default other
    // than zero in that span has to be written after this line, or it is lost.
    std::memset(m_block + kLogFilterOffset, 0, size_t(kCustomChannelsOffset - kLogFilterOffset));
    SetWord(kVdd2LowOffset, kDefaultVdd2Low);
    SetWord(kVdd2HighOffset, kDefaultVdd2High);
    SetWord(kVdd1LowOffset, kDefaultVdd1Low);
    SetWord(kVdd1HighOffset, kDefaultVdd1High);
    // Each busy limit is a pair of words, with the unit four bytes after its value.
    for (int offset : {kReadBusyValueOffset, kWriteBusyValueOffset, kEraseBusyValueOffset}) {
        SetWord(offset, kDefaultBusyValue);
        SetWord(offset + 4, kDefaultBusyUnit);
    }
    SetWord(kLogDataLengthLimitOffset, kDefaultLogDataLengthLimit);

    // The custom probe: slot B's four lines, and the NAND block's defaults.
    LaChannelRecord custom{};
    // The record is filled as a local and copied in after its area is cleared, so bytes of the
    // area beyond the record's size are zero.
    InitProbeChannelMap(custom, true, true);
    std::memset(m_block + kCustomChannelsOffset, 0, size_t(kCustomChannelsSize));
    std::memcpy(m_block + kCustomChannelsOffset, &custom, sizeof custom);
    cCustNANDData nand;
    SetDefaultNandChannels(nand);
    std::memcpy(m_block + kNandChannelsOffset, nand.constData(), size_t(kNandChannelsSize));

    m_conditions.SetDefaults();
    SetWord(kResponseChoiceOffset, 0);
    m_block[kUnchangedOffset] = 1;
    // Clears from the byte after the unchanged flag to the end of the block; a new field placed
    // there with another default must be set below this line.
    std::memset(m_block + kUnchangedOffset + 1, 0, size_t(kParamSize - kUnchangedOffset - 1));
}

// When the base refuses the stored data nothing is repaired and false is returned. Otherwise the
// repairs go field by field, so one damaged value does not cost the user the remaining settings.
bool cUHSIIParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    for (const UHSIIFlagDefault &f : kUHSIIFlags) {
        // A stored 7 becomes 0 for a supply check but 1 for the unchanged flag, the one entry
        // whose fallback is on.
        if (m_block[f.offset] > 1)
            m_block[f.offset] = f.fallback;
    }
    // Each row gives an offset, the lowest and highest value allowed, and the replacement. A
    // supply limit of 401, for example, is above kMaxVddLimit and takes the default of its own
    // field.
    const FieldLimits limits[] = {
        {kVdd2LowOffset, 0, kMaxVddLimit, int(kDefaultVdd2Low)},
        {kVdd2HighOffset, 0, kMaxVddLimit, int(kDefaultVdd2High)},
        {kVdd1LowOffset, 0, kMaxVddLimit, int(kDefaultVdd1Low)},
        {kVdd1HighOffset, 0, kMaxVddLimit, int(kDefaultVdd1High)},
        {kReadBusyUnitOffset, 0, int(kMaxBusyUnit), int(kDefaultBusyUnit)},
        {kWriteBusyUnitOffset, 0, int(kMaxBusyUnit), int(kDefaultBusyUnit)},
        {kEraseBusyUnitOffset, 0, int(kMaxBusyUnit), int(kDefaultBusyUnit)},
        {kLogDataLengthLimitOffset, 1, int(kDefaultLogDataLengthLimit), int(kDefaultLogDataLengthLimit)},
        {kResponseChoiceOffset, 0, 2, 0},
    };
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    // A capture cannot run at no rate; the busy counts would not mean time.
    const quint64 rate = GetSampleRate();
    // A rate above the common maximum is replaced as well as a zero one.
    if (rate == 0 || rate > Block::kMaxSampleRate)
        SetSampleRate(kDefaultSampleRate);
    m_conditions.Repair();
    return true;
}

bool cUHSIIParam::HighRateMode() const
{
    return (m_block[kModeFlagsOffset] & kHighRateModeBit) != 0;
}

void cUHSIIParam::SetHighRateMode(bool on)
{
    // Changes one bit and writes the others back, because the byte also holds flags that
    // SetDefaults sets.
    m_block[kModeFlagsOffset] =
        quint8(on ? m_block[kModeFlagsOffset] | kHighRateModeBit : m_block[kModeFlagsOffset] & ~kHighRateModeBit);
}

bool cUHSIIParam::CustomProbeUsed() const
{
    return m_block[kCustomProbeUsedOffset] != 0;
}

quint32 cUHSIIParam::CustomProbeKind() const
{
    return Word(kCustomProbeKindOffset);
}

bool cUHSIIParam::LogFilter(int i) const
{
    // An index outside the filter gives false before the block is touched, and any byte other than
    // 0 counts as on.
    return i >= 0 && i < kLogFilterCount && m_block[kLogFilterOffset + i] != 0;
}

void cUHSIIParam::SetLogFilter(int i, bool on)
{
    if (i >= 0 && i < kLogFilterCount)
        m_block[kLogFilterOffset + i] = on ? 1 : 0;
}

bool cUHSIIParam::CondEnable(int i) const
{
    return i >= 0 && i < kConditionCount && m_block[kCondEnableOffset + i] != 0;
}

void cUHSIIParam::SetCondEnable(int i, bool on)
{
    if (i >= 0 && i < kConditionCount)
        m_block[kCondEnableOffset + i] = on ? 1 : 0;
}

// Checks the range again on every read, since SetWord can store any value after LoadBlock has made
// its repairs. Both 0 and 40000 give the default limit.
quint32 cUHSIIParam::LogDataLengthLimit() const
{
    const quint32 limit = Word(kLogDataLengthLimitOffset);
    return limit >= 1 && limit <= kDefaultLogDataLengthLimit ? limit : kDefaultLogDataLengthLimit;
}

int cUHSIIParam::ResponseChoice() const
{
    const quint32 choice = Word(kResponseChoiceOffset);
    // The word is unsigned, so a stored -1 reads as a huge number and falls to 0 like any other
    // value above 2.
    return choice <= 2 ? int(choice) : 0;
}

namespace UHSIIBusyCount {
// A 128-bit product of two 64-bit numbers, in halves: the 32-bit build has
// no wider integer type.
struct Wide
{
    quint64 hi = 0;
    quint64 lo = 0;
};

// Long multiplication on 32-bit halves: each partial product fits in 64 bits, and the carry out of
// the middle column goes into the high half. With a and b both 2^32 only p11 is 1, so hi is 1 and
// lo is 0.
Wide Multiply(quint64 a, quint64 b)
{
    const quint64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const quint64 b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const quint64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Three terms below 2^32 add up to less than 3 * 2^32, so this sum cannot overflow; its upper
    // part is the carry added to r.hi.
    const quint64 middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    Wide r;
    r.lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
    r.hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return r;
}

// floor(n / d) for a divisor below 2^63, or `cap` when the quotient is larger.
quint64 DivideCapped(Wide n, quint64 d, quint64 cap)
{
    // Passing this test also means the remainder starts below d, which the loop relies on. A
    // divisor of 0 ends here too, with the cap.
    if (n.hi >= d)
        return cap; // the quotient needs more than 64 bits
    quint64 remainder = n.hi;
    quint64 quotient = 0;
    // Binary long division, one bit of n.lo per turn. The remainder stays below d, and d is below
    // 2^63, so the shift loses no bit. For 7 / 2 the last three turns bring in 1, 1, 1 and leave
    // quotient 3, remainder 1.
    for (int bit = 63; bit >= 0; --bit) {
        remainder = (remainder << 1) | ((n.lo >> bit) & 1u);
        quotient <<= 1;
        if (remainder >= d) {
            remainder -= d;
            quotient |= 1u;
        }
    }
    return quotient < cap ? quotient : cap;
}
} // namespace UHSIIBusyCount

// Ten microseconds (value 10, unit 2) at 1 GHz: the divisor is 256 * 1000^2, the product 10^10,
// and the quotient 39.06 is cut to 39. A limit shorter than 256 clocks gives 0.
quint32 cUHSIIParam::BusyLimitToCount(quint32 value, quint32 unit, quint64 sampleRate)
{
    // Without a rate the limit has no length in clocks, so the longest count is returned.
    if (sampleRate == 0)
        return kMaxBusyCount;
    // count = value * 1000^unit ps / (10^12 / rate ps) / 256, exact: the unit's
    // powers of 1000 cancel against the 10^12, leaving value * rate over
    // 256 * 10^(12 - 3 unit). Units above seconds count as seconds.
    quint64 divisor = 256;
    for (quint32 i = std::min(unit, kMaxBusyUnit); i < kMaxBusyUnit; ++i)
        divisor *= 1000u;
    // A 32-bit value times a 64-bit rate can need 96 bits, hence the wide product.
    const UHSIIBusyCount::Wide product = UHSIIBusyCount::Multiply(value, sampleRate);
    return quint32(UHSIIBusyCount::DivideCapped(product, divisor, kMaxBusyCount));
}

QByteArray cUHSIIParam::ProtocolBytes() const
{
    // Starts at zero, so the count of a busy check that is off stays 0.
    quint8 p[kConfigPartSize] = {};
    Block::Write<quint16>(p, kPartLengthWord, quint16(LogDataLengthLimit() & 0x7FFF));
    quint16 logFilter = kDefaultLogFilterWord;
    for (int i = 0; i < kLogFilterCount; ++i) {
        // Each filter owns two bits of the word, and switching it on replaces its pair by 01. For
        // i = 2 the mask 0x30 is cleared and 0x10 set; a filter that is off keeps the pair from
        // the default word.
        if (LogFilter(i))
            logFilter = quint16((logFilter & ~(3u << (2 * i))) | (1u << (2 * i)));
    }
    Block::Write<quint16>(p, kPartLogFilterWord, logFilter);
    p[kPartMode] = kPartModeBits;

    const quint64 rate = GetSampleRate();
    quint8 checks = 0;
    if (ChkEraseBusy()) {
        checks |= kCheckEraseBusy;
        PutCount24(p + kPartEraseBusyCount, BusyLimitToCount(EraseBusyValue(), EraseBusyUnit(), rate));
    }
    if (ChkReadBusy()) {
        checks |= kCheckReadBusy;
        PutCount24(p + kPartReadBusyCount, BusyLimitToCount(ReadBusyValue(), ReadBusyUnit(), rate));
    }
    if (ChkWriteBusy()) {
        checks |= kCheckWriteBusy;
        PutCount24(p + kPartWriteBusyCount, BusyLimitToCount(WriteBusyValue(), WriteBusyUnit(), rate));
    }
    if (TrigPacketTypeError())
        checks |= kCheckPacketType;
    if (TrigCrc16Error())
        checks |= kCheckCrc16;
    p[kPartChecks] = checks;

    // The high code first: a rail without its check gets 0xFFFF there.
    struct Rail
    {
        int lowAt, highAt, controlAt;
        quint32 low, high;
        bool on;
    };
    const Rail rails[2] = {
        {kPartVdd1Low, kPartVdd1High, kPartVdd1Control, Vdd1Low(), Vdd1High(), Vdd1Check()},
        {kPartVdd2Low, kPartVdd2High, kPartVdd2Control, Vdd2Low(), Vdd2High(), Vdd2Check()},
    };
    // Limits are capped before they are narrowed to 16 bits; a plain cast would turn 65636 into
    // 100. Only the low 16 bits of the control value are stored.
    for (const Rail &r : rails) {
        quint16 high = 0, low = 0;
        quint32 control = 0;
        BuildVoltageCheckCodes(high, low, control, quint16(std::min<quint32>(r.high, 0xFFFF)),
                               quint16(std::min<quint32>(r.low, 0xFFFF)), r.on);
        Block::Write<quint16>(p, r.lowAt, low);
        Block::Write<quint16>(p, r.highAt, high);
        Block::Write<quint16>(p, r.controlAt, quint16(control));
    }
    return QByteArray(reinterpret_cast<const char *>(p), kConfigPartSize);
}

// The buffer must hold kMaxConfigEntries entries, because all of it is cleared whatever the count.
// That clearing is also what makes the single entry without trigger conditions a zero one.
int cUHSIIParam::BuildConditionEntries(quint32 selector, quint8 *entries) const
{
    std::memset(entries, 0, size_t(kMaxConfigEntries * kConfigEntrySize));
    if (selector == kMonitorSelector)
        return 0;
    // Without trigger conditions the device still takes one entry: a zero one.
    if (!TriggerOn())
        return 1;
    return m_conditions.PackEnabled(entries, kMaxConfigEntries);
}

// The size of the result says whether the block was built, its sign whether anything can trigger.
// On 0 the caller's array is left as it was.
qint32 cUHSIIParam::BuildConfigBlock(quint32 selector, QByteArray *block) const
{
    if (!block)
        return 0;
    QByteArray part = ProtocolBytes();
    auto *p = reinterpret_cast<quint8 *>(part.data());
    // This selector changes the mode byte only; its condition entries are built as for an ordinary
    // run.
    if (selector == kMonitorSelector2)
        p[kPartMode] |= kPartMonitorBit;
    quint8 entries[kMaxConfigEntries * kConfigEntrySize];
    const int count = BuildConditionEntries(selector, entries);

    quint8 channels[kConfigChannels];
    for (int i = 0; i < kConfigChannels; ++i)
        channels[i] = quint8(kFirstConfigChannel + i);
    // The request holds plain pointers to the local arrays above, so they must stay alive and
    // unchanged until Build returns.
    ProtocolTrigBlock::Request request;
    request.channels = channels;
    request.channelCount = kConfigChannels;
    request.protocolBytes = p;
    request.objects = entries;
    request.objectCount = count;
    request.highRate = HighRateMode();
    // Kind 18 whatever id the page selected the module by.
    ProtocolTrigBlockBuilder builder(kBaseId);
    if (builder.Build(nullptr, 0, &request, int(sizeof request)) < kConfigSize)
        return 0;
    // The run sends the array whole: the block and nothing after it.
    *block = builder.Buffer().left(kConfigSize);

    // The supply checks are asked for separately because they are not part of the checks byte.
    // TriggerOn has to be tested next to the count, since with triggers off the count is still 1
    // for the zero entry.
    const bool armed = (p[kPartChecks] & 0x1F) != 0 || Vdd1Check() || Vdd2Check() ||
                       (TriggerOn() && selector != kMonitorSelector && count > 0);
    return armed ? kConfigSize : -kConfigSize;
}

bool cUHSIIParam::OptionText(char *out) const
{
    return WriteProbeChannelText(out, kOptionTextBytes);
}

bool cUHSIIParam::WriteProbeChannelText(char *out, int length) const
{
    // Two bytes are the least that hold the empty answer written below.
    if (!out || length < 2)
        return false;
    auto *buffer = reinterpret_cast<quint8 *>(out);
    if (!CustomProbeUsed()) {
        buffer[0] = 0;
        buffer[1] = 0;
        return true;
    }
    const bool written = StorageConfigPart::WriteChannelNames(buffer, length, CustomProbeKind() == 0,
                                                              m_block + kNandChannelsOffset,
                                                              m_block + kCustomChannelsOffset);
    // Comes after the names because it sets the first byte of the same buffer, and it runs even
    // when the names did not fit.
    HighRateFlag(buffer, HighRateMode());
    return written;
}

int cUHSIIParam::WriteNandDescriptor(void *destination, int length, char *decoderName, char *displayName) const
{
    if (!CustomProbeUsed() || CustomProbeKind() != 0)
        return 0;
    if (!destination || length < kBusDescriptorSize) {
        // The names alone: the descriptor is not kept.
        QByteArray scratch(kBusDescriptorSize, '\0');
        // A missing or short destination still gets the names filled in, with the descriptor going
        // into a scratch array of full size; the result is 0 all the same.
        StorageConfigPart::FillNandDescriptor(reinterpret_cast<quint8 *>(scratch.data()),
                                              m_block + kNandChannelsOffset, decoderName, displayName);
        return 0;
    }
    StorageConfigPart::FillNandDescriptor(static_cast<quint8 *>(destination), m_block + kNandChannelsOffset,
                                          decoderName, displayName);
    return 0x10000;
}

int cUHSIIParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *, int)
{
    return WriteNandDescriptor(destination, length, nullptr, nullptr);
}
