/*
 * Keeps the NAND protocol's settings in one fixed-size byte block and derives from it what the
 * rest of the program needs. Settings enter through SetDefaults or LoadBlock, which repairs
 * out-of-range fields before returning, and are read by offset through small accessors that check
 * their index. From the same bytes the const builders make the configuration block with its
 * channel list, protocol bytes and trigger object, the channel text of the second probe, and the
 * bus descriptors. Several getters clamp again, because a setter can change a field after the
 * repair has run.
 */
#include "protocol/nand/core/cNANDParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "storage/core/ChannelNameList.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/cCustNANDData.h"
#include "trigger/core/ProtocolTrigBlock.h"
#include "waveform/core/DecodeDataSetting.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace NANDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A NUL-padded text field: up to its terminator, at most size - 1 bytes.
QString NandFieldText(const quint8 *field, int size)
{
    int length = 0;
    while (length < size - 1 && field[length] != 0)
        ++length;
    return QString::fromLatin1(reinterpret_cast<const char *>(field), length);
}

// A text longer than size - 1 bytes is cut. Zeroing the rest of the field ends the text and
// removes what a longer earlier text left behind.
void PutNandFieldText(quint8 *field, int size, const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const int length = std::min(int(bytes.size()), size - 1);
    std::memcpy(field, bytes.constData(), size_t(length));
    std::memset(field + length, 0, size_t(size - length));
}
} // namespace

cNANDParam::cNANDParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

// The base is constructed on this object's own m_block rather than copied from the other object,
// so the two objects keep separate settings.
cNANDParam::cNANDParam(const cNANDParam &other) : cProtocolParam(m_block, kParamSize)
{
    std::memcpy(m_block, other.m_block, sizeof m_block);
}

cNANDParam &cNANDParam::operator=(const cNANDParam &other)
{
    // memcpy must not be given overlapping ranges, so assigning an object to itself is skipped.
    if (this != &other)
        std::memcpy(m_block, other.m_block, sizeof m_block);
    return *this;
}

quint8 cNANDParam::Byte(int offset) const
{
    // An offset outside the block reads as 0, and SetByte ignores a write there.
    return offset >= 0 && offset < kParamSize ? m_block[offset] : 0;
}

void cNANDParam::SetByte(int offset, quint8 value)
{
    if (offset >= 0 && offset < kParamSize)
        m_block[offset] = value;
}

quint32 cNANDParam::Word(int offset) const
{
    return quint32(Field(offset));
}

void cNANDParam::SetWord(int offset, quint32 value)
{
    SetField(offset, int(value));
}

qint32 cNANDParam::ArrayInt(int offset, int i, int count) const
{
    // Entries are four bytes apart. The index is checked against the caller's count, so a wrong
    // index gives 0 and not a neighbouring field.
    return i >= 0 && i < count ? Int(offset + 4 * i) : 0;
}

double cNANDParam::Real(int offset) const
{
    // The check covers all eight bytes of the double: the last offset that can be read is
    // kParamSize - 8.
    return offset >= 0 && offset + 8 <= kParamSize ? Block::Read<double>(m_block, offset) : 0.0;
}

void cNANDParam::SetReal(int offset, double value)
{
    if (offset >= 0 && offset + 8 <= kParamSize)
        Block::Write<double>(m_block, offset, value);
}

void cNANDParam::SetDefaults()
{
    // The whole block cleared but the protocol id, then the fields.
    ResetHeader(true);
    m_block[kHeaderByte8Offset] = 0;
    Block::Write<quint16>(m_block, kThresholdOffset, quint16(kDefaultThreshold));
    Block::Write<quint16>(m_block, kThreshold2Offset, 0);
    // New settings are of the current row layout: a page saved before its
    // settings page was ever confirmed reopens with the columns it showed.
    m_block[kRowLayoutVersionOffset] = kCurrentRowLayout;
    SetSampleRate(kDefaultSampleRate);
    m_block[kIncludeWaveformOffset] = 1;
    Block::Write<quint64>(m_block, kChannelMaskOffset, ~quint64(0));
    Block::Write<qint64>(m_block, kWord40Offset, -1);
    // Only the low four bits are replaced, by 0001; the high four keep what they hold, so 0xF6
    // would become 0xF1.
    m_block[kFlagBitsOffset] = quint8((m_block[kFlagBitsOffset] & ~0x0F) | 0x01);
    m_block[kProbeFlagsOffset] = kProbeSlotBBit;
    m_block[kHeaderByte57Offset] = 0;
    m_block[kDefaultProbeOffset] = 1;
    SetWord(kCustomProbeOffset, 0);
    m_block[kSecondaryOnOffset] = 0;
    SetWord(kSecondaryKindOffset, 0);
    SetWord(kEmmcChannelPageOffset, 0);
    SetWord(kSdChannelPageOffset, 0);
    m_block[kPrimaryOnOffset] = 1;

    // Clears from the mode field to the end of the block, so a default lying in that range has to
    // be written after this line.
    std::memset(m_block + kNandModeOffset, 0, size_t(kParamSize - kNandModeOffset));
    SetWord(kNandModeOffset, kNandMode);
    m_block[kTrigRowAddr3ByteOffset] = 1;
    SetReal(kBusyTimeOffset, kDefaultBusyTime);
    SetReal(kClockPeriodNsOffset, kDefaultClockPeriodNs);
    SetReal(kSamplePeriodNsOffset, kDefaultSamplePeriodNs);

    // The channel block: the NAND probe's wiring and part, one chip.
    cCustNANDData channels;
    SetDefaultNandChannels(channels);
    channels.SetFlag(cCustNANDData::Ce2On, false);
    channels.SetFlag(cCustNANDData::Ce4On, false);
    // I/O line i starts on channel i, the same wiring RepairStoredFields falls back to.
    for (int i = 0; i < cCustNANDData::kIoLines; ++i)
        channels.SetIoChannel(i, i);
    channels.SetText(cCustNANDData::StartupText, "Startup mode: SDR");
    // This overwrites the whole channel block. The timing steps and supply limits below lie inside
    // it and so have to be set afterwards.
    SetChannelBlock(channels);
    SetCbInt(kCbTReaStep, kDefaultTReaStep);
    SetCbInt(kCbTDqsqStep, 0);
    for (int i = 0; i < kVddLimits; ++i) {
        SetCbInt(kCbVddRange + 4 * i, kDefaultVddRange[i]);
        // The limits are stored twice, in the channel block and in a copy outside it, and both
        // start from the same defaults.
        SetInt(kVddLimitCopyOffset + 4 * i, kDefaultVddRange[i]);
    }

    SetInt(kFilterDataLengthOffset, kDefaultFilterDataLength);
    SetInt(kFilterDataLengthIndexOffset, kDefaultFilterDataLengthIndex);

    // Each channel record is filled as a local object and then copied in bytewise, since a byte
    // block promises no alignment for a struct.
    LaChannelRecord la{};
    InitLaChannelRecord(la);
    std::memcpy(m_block + kLaChannelsOffset, &la, sizeof la);
    ProbeChannelRecord sd{};
    ClearChannelRecord(sd);
    SetDefaultSdChannels(sd);
    std::memcpy(m_block + kSdChannelsOffset, &sd, sizeof sd);
    ProbeChannelRecord emmc{};
    ClearChannelRecord(emmc);
    SetDefaultEmmcChannels(emmc);
    std::memcpy(m_block + kEmmcChannelsOffset, &emmc, sizeof emmc);

    m_block[kRemoveReadStatusOffset] = 1;
    // Four bytes of 0xFF make each map entry -1, which means that the row bit belongs to no field.
    // Zeros would mean field 0, bit 0.
    std::memset(m_block + kRowBitMapOffset, 0xFF, size_t(kRowBitMapEntries * 4));
}

namespace NandRepair {
// The one-byte settings that are either off or on, with their defaults
// (block offsets; the channel block's at kChannelsOffset + cb).
struct FlagDefault
{
    int offset;
    quint8 fallback;
};
// RepairStoredFields replaces only values above 1 with the fallback; a stored 0 or 1 is kept even
// where it differs from the default.
constexpr FlagDefault kFlags[] = {
    {kIncludeWaveformOffset, 1},
    {kDefaultProbeOffset, 1},
    {kSecondaryOnOffset, 0},
    {kPrimaryOnOffset, 1},
    {kSuppressModelRowChangeOffset, 0},
    {kKeepThresholdOffset, 0},
    {kTriggerOnOffset, 0},
    {kCmdAddrDataTriggerOffset, 0},
    {kTrigRowAddr3ByteOffset, 1},
    {kTrigColAddrOnOffset, 0},
    {kTrigAnyCommandOffset, 0},
    {kTrigDataOffsetOnOffset, 0},
    {kTrigConditionSetOffset, 0},
    {kBusyCheckOnOffset, 0},
    {kBusyOptionsSetOffset, 0},
    {kFilterDataLengthOnOffset, 0},
    {kRemoveReadStatusOffset, 1},
    {kRowAddrDetailsOffset, 0},
    {kChannelsOffset + kCbCe2On, 0},
    {kChannelsOffset + kCbCe34On, 0},
    {kChannelsOffset + kCbReverseRe, 0},
    {kChannelsOffset + kCbReverseDqs, 0},
    {kChannelsOffset + kCbIgnoreRb, 0},
    {kChannelsOffset + kCbVccDetectA0, 0},
    {kChannelsOffset + kCbVccDetectA1, 0},
    {kChannelsOffset + kCbVcc1DropTrigger, 0},
    {kChannelsOffset + kCbVcc2DropTrigger, 0},
    {kChannelsOffset + kCbPartSyncMode, 0},
    {kChannelsOffset + kCbProbeSlotA, 1},
    {kChannelsOffset + kCbPartChosen, 0},
    {kChannelsOffset + kCbStartupDdr, 0},
    {kChannelsOffset + kCbDiffDqs, 0},
    {kChannelsOffset + kCbSingleRb, 0},
};

// NUL-padded texts: (first offset, size of one, count).
struct TextRun
{
    int offset;
    int size;
    int count;
};
constexpr TextRun kTexts[] = {
    {kCommandTextsOffset, kCommandTextSize, kCommandTexts},
    {kRowFieldNameOffset, kRowFieldTextSize, kRowFields},
    {kRowFieldRangeOffset, kRowFieldTextSize, kRowFields},
    {kChannelsOffset + kCbQuickSetupText, 32, 1},
    {kChannelsOffset + kCbBusyNames, kCbBusyTextSize, kCbBusyCommands},
    {kChannelsOffset + kCbBusyTimeTexts, kCbBusyTextSize, kCbBusyCommands},
    {kChannelsOffset + kCbPartCaption, 64, 1},
    {kChannelsOffset + kCbStartupText, 32, 1},
    {kChannelsOffset + kCbTReaText, 32, 1},
    {kChannelsOffset + kCbTDqsqText, 32, 1},
};

// The highest analyzer channel a line can be on.
constexpr int kMaxChannel = 63;
constexpr int kMaxTimingStep = 31;

// NaN, infinities, zero and negative numbers all fail. The periods tested with this serve as
// divisors later.
bool UsableReal(double v)
{
    return std::isfinite(v) && v > 0;
}
} // namespace NandRepair

// A null pointer loads the defaults and succeeds. If the base class refuses the stored bytes, the
// result is false and neither the defaults nor the repair are applied.
bool cNANDParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        SetDefaults();
        return true;
    }
    cNANDParam defaults;
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // An older, smaller block holds no fields past its end: those take
    // their defaults, not zeros (an all-zero row map would put every row
    // bit into field 0).
    TakeDefaultsPastStoredEnd(defaults);
    // The repair comes last, so it sees the stored fields together with the defaults filled in
    // past the stored end.
    RepairStoredFields();
    return true;
}

void cNANDParam::RepairStoredFields()
{
    using namespace NandRepair;
    for (const FlagDefault &f : kFlags) {
        if (m_block[f.offset] > 1)
            m_block[f.offset] = f.fallback;
    }
    for (const TextRun &t : kTexts) {
        // The last byte of each text slot is forced to NUL, so a stored text that fills its slot
        // loses its last character but stays inside it.
        for (int i = 0; i < t.count; ++i)
            m_block[t.offset + i * t.size + t.size - 1] = 0;
    }
    // A count of more than seven commands keeps the seven the object holds.
    if (Int(kTrigCmdCountOffset) > kTrigObjectCmdEntries)
        SetInt(kTrigCmdCountOffset, kTrigObjectCmdEntries);
    const int cb = kChannelsOffset;
    // Each row reads offset, lowest value, highest value, fallback. The mode row has equal bounds,
    // so it admits a single value.
    const FieldLimits limits[] = {
        {kSecondaryKindOffset, 0, SecondaryLa, 0},
        {kEmmcChannelPageOffset, 0, 2, 0},
        {kSdChannelPageOffset, 0, 2, 0},
        {kNandModeOffset, int(kNandMode), int(kNandMode), int(kNandMode)},
        {kTrigCmdCountOffset, 0, kTrigObjectCmdEntries, 0},
        {kTrigDataCountOffset, 0, kObjDataBytes, 0},
        {kBusyTimeUnitOffset, 0, 1, 0},
        {kFilterDataLengthOffset, 0, 0x7FFF, kDefaultFilterDataLength},
        {kFilterDataLengthIndexOffset, 0, kDefaultFilterDataLengthIndex, kDefaultFilterDataLengthIndex},
        {kCeCountOffset, 0, 4, 0},
        {kRowCyclesOffset, 0, kMaxRowCycles, 0},
        {cb + kCbBusX8, 0, 1, 1},
        {cb + kCbBusX16, 0, 1, 0},
        {cb + kCbQuickSetup, 0, 1, 1},
        {cb + kCbFirstIoChannel, 0, kMaxChannel, 0},
        {cb + kCbTReaStep, 0, kMaxTimingStep, kDefaultTReaStep},
        {cb + kCbTDqsqStep, 0, kMaxTimingStep, 0},
        {cb + kCbVendorIndex, 0, kCustomVendorIndex, 0},
        {cb + kCbPartIndex, 0, kMaxPartIndex, 0},
    };
    // The command count was cut beforehand, so a stored 9 arrives here as 7 and is kept, while a
    // negative count falls back to 0.
    RepairFields(limits, int(sizeof limits / sizeof limits[0]));
    // Exactly one bus width.
    if (BusX8() == BusX16()) {
        // After the range repair both widths are 0 or 1, so equal values mean both or neither is
        // chosen. Either case becomes an 8-bit bus.
        SetCbInt(kCbBusX8, 1);
        SetCbInt(kCbBusX16, 0);
    }
    for (int i = 0; i < kCbIoChannels; ++i) {
        // A channel outside 0 to 63 is replaced by the line's own number: a bad entry 9 becomes
        // channel 9.
        const qint32 channel = CbInt(kCbIoChannel + 4 * i);
        if (channel < 0 || channel > NandRepair::kMaxChannel)
            SetCbInt(kCbIoChannel + 4 * i, i);
    }
    // CLE ... DQS, CE2# ... R/B3#, CE4#, R/B4#: channels 8-20 by default.
    const int lines[] = {kCbControlChannels,      kCbControlChannels + 4,  kCbControlChannels + 8,
                         kCbControlChannels + 12, kCbControlChannels + 16, kCbControlChannels + 20,
                         kCbControlChannels + 24, kCbCe2Channels,          kCbCe2Channels + 4,
                         kCbCe2Channels + 8,      kCbCe2Channels + 12,     kCbCe4Channels,
                         kCbCe4Channels + 4};
    // The fallback comes from the position in the list, so the order of the list matters: index 2
    // gets channel 10 and the last, index 12, gets channel 20.
    for (int i = 0; i < int(sizeof lines / sizeof lines[0]); ++i) {
        const qint32 channel = CbInt(lines[i]);
        if (channel < 0 || channel > NandRepair::kMaxChannel)
            SetCbInt(lines[i], 8 + i);
    }
    for (int i = 0; i < kVddLimits; ++i) {
        const qint32 limit = CbInt(kCbVddRange + 4 * i);
        if (limit < 0 || limit > kMaxVddLimit)
            SetCbInt(kCbVddRange + 4 * i, kDefaultVddRange[i]);
        // The copy outside the channel block is set to the defaults on each repair, whatever
        // limits were stored; only the channel block keeps loaded limits.
        SetInt(kVddLimitCopyOffset + 4 * i, kDefaultVddRange[i]);
    }
    // Zero is a valid busy time, so only negative or non-finite values are replaced. The two
    // periods below must be above zero because they are divided by.
    const double busy = BusyTime();
    if (!std::isfinite(busy) || busy < 0)
        SetReal(kBusyTimeOffset, kDefaultBusyTime);
    if (!NandRepair::UsableReal(ClockPeriodNs()))
        SetReal(kClockPeriodNsOffset, kDefaultClockPeriodNs);
    if (!NandRepair::UsableReal(SamplePeriodNs()))
        SetReal(kSamplePeriodNsOffset, kDefaultSamplePeriodNs);
    // A map entry names a field (0-7) and a bit within it (0-31), or none.
    for (int i = 0; i < kRowBitMapEntries; ++i) {
        // The field number is in the high 16 bits and the bit in the low 16. 0x0002000A is field
        // 2, bit 10; 0x00080000 names field 8, which does not exist, and becomes -1.
        const qint32 entry = RowBitMap(i);
        if (entry != -1 &&
            (entry < 0 || (entry >> 16) >= kRowFields || (entry & 0xFFFF) >= kRowBitMapEntries))
            SetInt(kRowBitMapOffset + 4 * i, -1);
    }
    for (int i = 0; i < kRowFields; ++i) {
        // A field is at most as wide as the map has entries; a width outside that range becomes 0.
        const qint32 bits = Int(kRowFieldBitsOffset + 4 * i);
        if (bits < 0 || bits > kRowBitMapEntries)
            SetInt(kRowFieldBitsOffset + 4 * i, 0);
    }
    const quint64 rate = GetSampleRate();
    if (rate == 0 || rate > Block::kMaxSampleRate)
        SetSampleRate(kDefaultSampleRate);
}

char cNANDParam::RowLayoutOf(quint8 version)
{
    // Versions above kLayoutBVersion count as layout C, so a higher version number than the known
    // ones is still accepted.
    return version < kLayoutBVersion ? 'A' : version == kLayoutBVersion ? 'B' : 'C';
}

int cNANDParam::TrigCmdCount() const
{
    // Clamped on each read too, because TriggerObject uses the result as the bound for filling its
    // fixed command arrays.
    return std::clamp(Int(kTrigCmdCountOffset), 0, kTrigObjectCmdEntries);
}

QString cNANDParam::CommandText(int i) const
{
    if (i < 0 || i >= kCommandTexts)
        return QString();
    return NandFieldText(m_block + kCommandTextsOffset + kCommandTextSize * i, kCommandTextSize);
}

void cNANDParam::SetCommandText(int i, const QString &text)
{
    if (i >= 0 && i < kCommandTexts)
        PutNandFieldText(m_block + kCommandTextsOffset + kCommandTextSize * i, kCommandTextSize, text);
}

QStringList cNANDParam::CommandTexts() const
{
    QStringList texts;
    for (int i = 0; i < kCommandTexts; ++i) {
        QString text = CommandText(i);
        // The first empty text ends the list, so texts behind a gap are left out: with texts 0, 1
        // and 3 set, only 0 and 1 are returned.
        if (text.isEmpty())
            break;
        texts << text;
    }
    return texts;
}

qint32 cNANDParam::RowBitMap(int i) const
{
    // A wrong index gives -1, the mark for no field, because 0 would be a real entry for field 0,
    // bit 0.
    return i >= 0 && i < kRowBitMapEntries ? Int(kRowBitMapOffset + 4 * i) : -1;
}

QString cNANDParam::RowFieldName(int i) const
{
    if (i < 0 || i >= kRowFields)
        return QString();
    return NandFieldText(m_block + kRowFieldNameOffset + kRowFieldTextSize * i, kRowFieldTextSize);
}

QString cNANDParam::BusyName(int i) const
{
    if (i < 0 || i >= kCbBusyCommands)
        return QString();
    return NandFieldText(m_block + kChannelsOffset + kCbBusyNames + kCbBusyTextSize * i, kCbBusyTextSize);
}

QString cNANDParam::BusyTimeText(int i) const
{
    if (i < 0 || i >= kCbBusyCommands)
        return QString();
    return NandFieldText(m_block + kChannelsOffset + kCbBusyTimeTexts + kCbBusyTextSize * i, kCbBusyTextSize);
}

cCustNANDData cNANDParam::ChannelBlock() const
{
    return cCustNANDData::FromBytes(reinterpret_cast<const char *>(m_block + kChannelsOffset), kChannelsSize);
}

void cNANDParam::SetChannelBlock(const cCustNANDData &block)
{
    // Exactly kChannelsSize bytes are copied, so the block passed in must hold at least that many.
    std::memcpy(m_block + kChannelsOffset, block.constData(), size_t(kChannelsSize));
}

qint32 cNANDParam::IoChannel(int i) const
{
    return i >= 0 && i < kCbIoChannels ? CbInt(kCbIoChannel + 4 * i) : 0;
}

qint32 cNANDParam::VddRange(int i) const
{
    return i >= 0 && i < kVddLimits ? std::clamp(CbInt(kCbVddRange + 4 * i), 0, kMaxVddLimit) : 0;
}

quint8 cNANDParam::BusyCommandByte(int i) const
{
    return i >= 0 && i < kCbBusyCommands ? Byte(kChannelsOffset + kCbBusyCommandBytes + i) : 0;
}

qint32 cNANDParam::VendorIndex() const
{
    const qint32 v = CbInt(kCbVendorIndex);
    return v >= 0 && v <= kCustomVendorIndex ? v : 0;
}

qint32 cNANDParam::PartIndex() const
{
    const qint32 v = CbInt(kCbPartIndex);
    return v >= 0 && v <= kMaxPartIndex ? v : 0;
}

double cNANDParam::ClockPeriod() const
{
    // The stored period is checked again here, so TimingByte and BusyWord can divide by the result
    // even if the field was changed after loading.
    const double period = ClockPeriodNs();
    return std::isfinite(period) && period > 0 ? period : kDefaultClockPeriodNs;
}

double cNANDParam::SamplePeriod() const
{
    const double period = SamplePeriodNs();
    return std::isfinite(period) && period > 0 ? period : kDefaultSamplePeriodNs;
}

// Splits a time into whole clocks (low five bits) and the remainder in sample periods (high three
// bits). With a 4 ns clock and 0.5 ns samples, 10 ns is 2.5 clocks: coarse is 2, the remaining 2
// ns are 4 samples, and the byte is 4 << 5 | 2 = 0x82.
quint8 cNANDParam::TimingByte(double ns) const
{
    const double clock = ClockPeriod();
    // Negative and non-finite times count as 0. The cap keeps the conversion to int below in
    // range, since converting a double too large for int is undefined.
    const double x = std::isfinite(ns) && ns > 0 ? std::min(ns / clock, 1.0e9) : 0.0;
    const int coarse = int(x) & 0x1F;
    const double rest = (x - coarse) * clock / SamplePeriod();
    const int fine = std::isfinite(rest) && rest > 0 ? int(std::min(rest, 1.0e9)) : 0;
    const quint8 byte = quint8(((fine & 7) << 5) | coarse);
    // The result is never 0: a time shorter than one sample period gives 0x20, which is zero
    // clocks and one sample.
    return byte ? byte : quint8(0x20);
}

quint32 cNANDParam::BusyWord() const
{
    // The trigger, the busy check and its options must all be on. ProtocolBytes and
    // BuildConfigBlock take a result of 0 to mean that no busy time is checked.
    if (!TriggerOn() || !BusyCheckOn() || !BusyOptionsSet())
        return 0;
    // Brings the time to nanoseconds: unit 1 is microseconds, the other is milliseconds. A time of
    // 3 in unit 1 with a 5 ns clock gives 3000 / 5 = 600 clocks.
    const double scale = BusyTimeUnit() == 1 ? 1000.0 : 1000000.0;
    const double clocks = BusyTime() * scale / ClockPeriod();
    // A time that is not a number or below 0 checks nothing; one beyond the
    // word's 28 bits checks its longest.
    quint32 limit = 0;
    // The limit is compared before the cast, as casting a double beyond the integer's range is
    // undefined. Positive infinity fails isfinite and is caught by the second branch; NaN fails
    // both and leaves 0.
    if (std::isfinite(clocks) && clocks > 0)
        limit = clocks >= double(kBusyWordLimitMask) ? kBusyWordLimitMask : quint32(clocks);
    else if (clocks > 0)
        limit = kBusyWordLimitMask;
    return kBusyWordOn | limit;
}

quint16 cNANDParam::VccCode(qint32 limit)
{
    // Maps 0 to kMaxVddLimit onto 0 to 65535, dropping the fraction: half the maximum gives 32767.
    // The division is done in double because in integers it would give 0 for every limit below the
    // maximum.
    return quint16(double(std::clamp(limit, 0, kMaxVddLimit)) / kMaxVddLimit * 65535);
}

// Fills the entries in a fixed layout and returns how many of them count. The caller's array must
// hold kConfigMaxChannels bytes whatever the result, since the whole range is cleared first.
int cNANDParam::ConfigChannels(quint8 *entries) const
{
    std::memset(entries, 0, size_t(kConfigMaxChannels));
    for (int i = 0; i < kCbControlCount; ++i)
        entries[i] = quint8(CbInt(kCbControlChannels + 4 * i));
    const int ioLines = BusX16() ? 16 : BusX8() ? 8 : 0;
    for (int i = 0; i < ioLines; ++i)
        entries[kConfigIoEntry + i] = quint8(QuickSetup() ? FirstIoChannel() + i : IoChannel(i));
    const bool ce2 = Ce2On();
    const bool ce34 = Ce34On();
    // Chips 3 and 4 sit behind chip 2's entries: without chip 2 those are
    // sent unconnected, so chip 4 keeps its place.
    entries[kConfigCe2Entry] = ce2 ? quint8(CbInt(kCbCe2Channels)) : kNoChannel;
    entries[kConfigCe2Entry + 1] = ce2 ? quint8(CbInt(kCbCe2Channels + 4)) : kNoChannel;
    // These four are filled in even when chips 3 and 4 are off; the returned count decides whether
    // they are used.
    entries[kConfigCe2Entry + 2] = quint8(CbInt(kCbCe2Channels + 8));
    entries[kConfigCe2Entry + 3] = quint8(CbInt(kCbCe2Channels + 12));
    entries[kConfigCe2Entry + 4] = quint8(CbInt(kCbCe4Channels));
    entries[kConfigCe2Entry + 5] = quint8(CbInt(kCbCe4Channels + 4));
    // Tested before chip 2, because chips 3 and 4 need the full length even when chip 2 is off.
    if (ce34)
        return kConfigMaxChannels;
    return ce2 ? kConfigBaseChannels + 2 : kConfigBaseChannels;
}

QByteArray cNANDParam::ProtocolBytes() const
{
    quint8 p[kConfigPartSize] = {};
    quint8 mode = 0;
    if (!IgnoreRb())
        mode |= kModeRbObserved;
    mode |= StartupDdr() ? kModeDdrStart : kModeSdrStart;
    if (BusX16())
        mode |= kModeBusX16;
    if (ReverseDqs())
        mode |= kModeReverseDqs;
    if (ReverseRe())
        mode |= kModeReverseRe;
    p[kPartMode] = mode;
    // The steps count from 0, so one is added before scaling: step 2 is 15 ns here and 1.5 ns on
    // the next line, where a step is 0.5 ns.
    p[kPartTRea] = TimingByte((TReaStep() + 1) * 5.0);
    p[kPartTDqsq] = TimingByte((TDqsqStep() + 1) * 0.5);
    const quint8 fixed[4] = {0x70, 0xFF, 0x78, 0x7B};
    std::memcpy(p + kPartFixedCommands, fixed, sizeof fixed);
    std::memset(p + kPartFixedFF, 0xFF, 4);
    p[kPartCeBits] = quint8(kCeBitsBase | (Ce2On() ? kCeBitsCe2 : 0) | (Ce34On() ? kCeBitsCe34 : 0));

    const quint32 busy = BusyWord();
    Block::Write<quint32>(p, kPartBusyWord, busy);
    // With the busy check on, the first four slots take the commands of the trigger settings;
    // otherwise they take the first four commands of the channel block.
    for (int i = 0; i < 4; ++i)
        p[kPartBusyCommands + i] = busy ? quint8(BusyCmdValue(i)) : BusyCommandByte(i);
    // The groups continue after those four commands: group 0 takes commands 4 to 7, group 1 takes
    // 8 to 11.
    for (int g = 0; g < kPartBusyGroupCount; ++g) {
        for (int i = 0; i < 4; ++i)
            p[kPartBusyGroups + kPartBusyGroupStride * g + i] = BusyCommandByte(4 + 4 * g + i);
    }

    // A supply window needs the trigger switched on as well as its own drop setting. The first
    // uses limits 0 and 1, the second limits 2 and 3; a window that is off spans the full range, 0
    // to 0xFFFF.
    const bool windows[2] = {TriggerOn() && Vcc1DropTrigger(), TriggerOn() && Vcc2DropTrigger()};
    for (int w = 0; w < 2; ++w) {
        const int at = w == 0 ? kPartVcc1Window : kPartVcc2Window;
        Block::Write<quint16>(p, at, windows[w] ? VccCode(VddRange(2 * w)) : quint16(0));
        Block::Write<quint16>(p, at + 2, windows[w] ? VccCode(VddRange(2 * w + 1)) : quint16(0xFFFF));
        Block::Write<quint16>(p, at + 4, 0);
    }

    const quint16 length =
        FilterDataLengthOn() ? quint16(std::clamp(FilterDataLength(), 0, 0x7FFF)) : kNoDataLengthLimit;
    Block::Write<quint16>(p, kPartDataLength, quint16(length & 0x7FFF));
    return QByteArray(reinterpret_cast<const char *>(p), kConfigPartSize);
}

bool cNANDParam::ConditionTriggerOn() const
{
    // TriggerObject and BuildConfigBlock both ask this, so the object's contents and the reported
    // armed state rest on the same three settings.
    return TriggerOn() && CmdAddrDataTrigger() && TrigConditionSet();
}

QByteArray cNANDParam::TriggerObject() const
{
    quint8 o[kConfigObjectSize] = {};
    // Without a condition the object carries just these two bytes, and the rest stays zero.
    if (!ConditionTriggerOn()) {
        o[kObjCmdCount] = 0x01;
        o[kObjCmdCount + 1] = 0xFF;
        return QByteArray(reinterpret_cast<const char *>(o), kConfigObjectSize);
    }
    const int count = TrigCmdCount();
    o[kObjCmdCount] = quint8(count & 7);
    for (int i = 0; i < count; ++i) {
        o[kObjCmdCodes + i] = quint8(TrigCmdCode(i));
        o[kObjCmdMasks + i] = quint8(TrigCmdMask(i));
    }
    o[kObjDataFlags] = TrigDataOffsetOn() ? kObjDataOffsetBit : 0;
    o[kObjDataCount] = quint8(TrigDataCount());
    const bool x8 = BusX8();
    for (int i = 0; i < kTrigDataWords; ++i) {
        const quint32 value = TrigData(i);
        const quint32 mask = TrigDataMask(i);
        // Each word is stored high byte first. On an 8-bit bus the high byte of value and mask is
        // cleared, so 0x12AB becomes 00 AB and only its low byte is compared.
        o[kObjDataValues + 2 * i] = x8 ? 0 : quint8(value >> 8);
        o[kObjDataValues + 2 * i + 1] = quint8(value);
        o[kObjDataMasks + 2 * i] = x8 ? 0 : quint8(mask >> 8);
        o[kObjDataMasks + 2 * i + 1] = quint8(mask);
    }
    int used = 0;
    for (int i = 0; i < kObjDataBytes; ++i)
        used += o[kObjDataMasks + i] != 0 ? 1 : 0;
    // Counts the mask bytes in use and reverses twice that many, up to the array's end. On an
    // 8-bit bus with two words masked FF, the values 00 A1 00 B2 have two used bytes and a span of
    // 4, and become B2 00 A1 00. Values and masks must be reversed over the same span, or a mask
    // would no longer match its value.
    const int span = std::min(2 * used, kObjDataBytes);
    std::reverse(o + kObjDataValues, o + kObjDataValues + span);
    std::reverse(o + kObjDataMasks, o + kObjDataMasks + span);
    return QByteArray(reinterpret_cast<const char *>(o), kConfigObjectSize);
}

// Returns the size when some trigger condition is armed, the negated size when none is, and 0 when
// nothing could be built. The caller's block is filled in both non-zero cases and left alone on 0.
qint32 cNANDParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    quint8 channels[kConfigMaxChannels];
    const int channelCount = ConfigChannels(channels);
    QByteArray part = ProtocolBytes();
    QByteArray object = TriggerObject();

    // The request holds only pointers into the local channels, part and object, so these have to
    // stay alive and unchanged until Build returns.
    ProtocolTrigBlock::Request request;
    request.channels = channels;
    request.channelCount = channelCount;
    request.protocolBytes = reinterpret_cast<const quint8 *>(part.constData());
    request.objects = reinterpret_cast<const quint8 *>(object.constData());
    request.objectCount = 1;
    request.highRate = ProbeOnSlotB();
    ProtocolTrigBlockBuilder builder(kBaseId);
    if (builder.Build(nullptr, 0, &request, int(sizeof request)) < kConfigSize)
        return 0;
    *block = builder.Buffer().left(kConfigSize);

    // The supply conditions are tested together with TriggerOn, as in ProtocolBytes; the other two
    // functions check it themselves.
    const bool armed = ConditionTriggerOn() || BusyWord() != 0 || (TriggerOn() && Vcc1DropTrigger()) ||
                       (TriggerOn() && Vcc2DropTrigger());
    return armed ? kConfigSize : -kConfigSize;
}

bool cNANDParam::OptionText(char *out) const
{
    return WriteProbeChannelText(out, kOptionTextBytes);
}

bool cNANDParam::WriteProbeChannelText(char *out, int length) const
{
    // The shortest output is two zero bytes, so a smaller buffer is refused before anything is
    // written.
    if (!out || length < 2)
        return false;
    auto *buffer = reinterpret_cast<quint8 *>(out);
    bool written = true;
    // No second probe is a valid state: the text is empty and the result true. An unknown kind
    // writes the same two zeros but returns false.
    if (!SecondaryOn()) {
        buffer[0] = 0;
        buffer[1] = 0;
    } else {
        switch (SecondaryKind()) {
        case SecondarySd: {
            ProbeChannelRecord sd;
            std::memcpy(&sd, m_block + kSdChannelsOffset, sizeof sd);
            written = BuildSdChannelNames(sd, buffer, length);
            break;
        }
        case SecondaryEmmc: {
            ProbeChannelRecord emmc;
            std::memcpy(&emmc, m_block + kEmmcChannelsOffset, sizeof emmc);
            written = BuildEmmcChannelNames(emmc, buffer, length);
            break;
        }
        case SecondaryLa: {
            LaChannelRecord la;
            std::memcpy(&la, m_block + kLaChannelsOffset, sizeof la);
            written = BuildLaChannelNames(la, buffer, length);
            break;
        }
        default:
            buffer[0] = 0;
            buffer[1] = 0;
            written = false;
            break;
        }
    }
    // Applied after the names are written, and in the empty and failed cases as well, so the
    // buffer carries the slot setting whatever the result.
    HighRateFlag(buffer, ProbeOnSlotB());
    return written;
}

void cNANDParam::FillNandDescriptor(quint8 *d) const
{
    std::memset(d, 0, size_t(kBusDescriptorSize));
    d[kDescKind] = 1;
    // The steps are stored one higher, in bits 8 and 16 upwards: steps 4 and 0 give 0x500 |
    // 0x10000 = 0x10500, to which the fixed bits are added.
    Block::Write<quint32>(
        d, kDescTiming, (quint32(TReaStep() + 1) << 8) | (quint32(TDqsqStep() + 1) << 16) | kDescTimingBits);
    Block::Write<quint32>(d, kDescSignals,
                          kDescSignalBits | (ReverseRe() ? 1u << 29 : 0u) | (ReverseDqs() ? 1u << 31 : 0u));
    const bool ce2 = Ce2On(), ce34 = Ce34On();
    // Chips 3 and 4 take precedence over chip 2. A single shared ready/busy line keeps the single
    // code however many chips are on.
    quint32 ceCode = kDescCeSingle;
    if (!SingleRb() && ce34)
        ceCode = kDescCe34;
    else if (!SingleRb() && ce2)
        ceCode = kDescCe2;
    const quint32 part = quint32(VendorIndex() & kDescriptorVendorBits) |
                         (quint32(PartIndex() & kDescriptorPartBits) << 4) | (BusX8() ? kDescBusX8Bit : 0) |
                         (BusX16() ? kDescBusX16Bit : 0) | ceCode | (StartupDdr() ? kDescStartupDdr : 0) |
                         (PartSyncMode() ? kDescPartSync : 0) | kDescFixedBits |
                         (IgnoreRb() ? kDescIgnoreRb : 0);
    Block::Write<quint32>(d, kDescPart, part);
    d[kDescByte13] = 1;
    Block::Write<quint16>(d, kDescWord14, 7);

    int count = 0;
    // Channels are packed without gaps, so leaving one out moves the later ones forward and the
    // order of the calls below is the layout. Once the list is full, further channels are neither
    // stored nor counted.
    const auto add = [&](qint32 channel) {
        if (count < kDescMaxChannels)
            Block::Write<quint16>(d, kDescChannels + 2 * count++, quint16(channel));
    };
    const auto control = [this](int i) { return CbInt(kCbControlChannels + 4 * i); };
    for (int i = 0; i < 8; ++i)
        add(QuickSetup() ? FirstIoChannel() + i : IoChannel(i));
    for (int i = 0; i < 5; ++i)
        add(control(i)); // CLE, ALE, RE#, WE#, CE#
    if (!IgnoreRb())
        add(control(5));
    if (BusX16()) {
        // With quick setup the upper lines follow the lower eight, and the default probe puts them
        // six channels further on: from first channel 0 they are on 14 to 21.
        for (int k = 0; k < 8; ++k)
            add(QuickSetup() ? FirstIoChannel() + 8 + k + (DefaultProbe() ? 6 : 0) : IoChannel(8 + k));
    }
    // The further chips are listed only when ready/busy lines are observed and each chip has its
    // own. Chips 3 and 4 bring chip 2's pair along even if chip 2 is off.
    if (!IgnoreRb() && !SingleRb() && (ce2 || ce34)) {
        add(CbInt(kCbCe2Channels));
        add(CbInt(kCbCe2Channels + 4));
        if (ce34) {
            add(CbInt(kCbCe2Channels + 8));
            add(CbInt(kCbCe2Channels + 12));
            add(CbInt(kCbCe4Channels));
            add(CbInt(kCbCe4Channels + 4));
        }
    }
    if ((StartupDdr() || PartSyncMode()) && !BusX16())
        add(control(6));
    // Written last, because the count depends on which optional lines were added.
    Block::Write<quint16>(d, kDescChannelCount, quint16(count));
}

namespace {
void CopyNandName(char *to, int size, const char *text)
{
    if (!to)
        return;
    // Clearing the field first and copying at most size - 1 characters keeps the name terminated,
    // since strncpy adds no NUL when it cuts a text.
    std::memset(to, 0, size_t(size));
    std::strncpy(to, text, size_t(size - 1));
}
} // namespace

// Writes the NAND descriptor first, if it is on, then two for an SD or eMMC probe. The result
// holds the first count in the low 16 bits and the second in the high 16: both on gives 0x20001.
// With nothing to describe or too little room it returns 0 and writes nothing.
quint32 cNANDParam::WriteBusDescriptors(void *destination, int length, char *primaryNames,
                                        char *secondaryNames) const
{
    const int primary = PrimaryOn() ? 1 : 0;
    const quint32 kind = SecondaryKind();
    // A second probe of the logic analyzer kind has no descriptors and counts as 0 here.
    const int secondary = SecondaryOn() && (kind == SecondarySd || kind == SecondaryEmmc) ? 2 : 0;
    const int total = primary + secondary;
    if (!destination || total == 0 || length < total * kBusDescriptorSize)
        return 0;
    QByteArray set(total * kBusDescriptorSize, '\0');
    auto *out = reinterpret_cast<quint8 *>(set.data());
    if (primary) {
        FillNandDescriptor(out);
        CopyNandName(primaryNames, kDescriptorNameSize, "NAND Flash");
        // The display name follows the decoder name in the same buffer. The null test comes first
        // so that no offset is added to a null pointer.
        CopyNandName(primaryNames ? primaryNames + kDescriptorNameSize : nullptr, kDescriptorDisplaySize,
                     "Decode");
    }
    if (secondary) {
        ProbeChannelRecord record;
        std::memcpy(&record, m_block + (kind == SecondarySd ? kSdChannelsOffset : kEmmcChannelsOffset),
                    sizeof record);
        for (int i = 0; i < 2; ++i) {
            // Adding primary places the pair behind the NAND descriptor, or at the start when
            // there is none. The name buffer has no such shift: its two slots start at 0.
            auto *setting = reinterpret_cast<DecodeDataSetting *>(out + (primary + i) * kBusDescriptorSize);
            char *names = secondaryNames ? secondaryNames + i * kDescriptorNamesSize : nullptr;
            char *decoderName = names;
            char *displayName = names ? names + kDescriptorNameSize : nullptr;
            if (kind == SecondarySd)
                BuildSdDecodeConfig(record, *setting, decoderName, displayName, i == 0);
            else
                BuildEmmcDecodeConfig(record, *setting, decoderName, displayName, i == 0);
        }
    }
    std::memcpy(destination, set.constData(), size_t(set.size()));
    return quint32(primary) | (quint32(secondary) << 16);
}

int cNANDParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *, int)
{
    // The packed counts are returned as they are, so this is not a plain number of descriptors.
    // The name buffer is left untouched, as null is passed for both name arguments.
    return int(WriteBusDescriptors(destination, length, nullptr, nullptr));
}
