/*
 * Packs the command trigger's options and objects into a byte-addressed record, unpacks them again
 * and builds the device block. A record starts in MakeDefaultRecord or, for a converted capture,
 * in FillFromProtocolSetting. Times and output delays are held twice, as entered values and as
 * counts of sample periods, and WriteCounts derives the counts from the values. Counts belong to
 * one sample rate, so BuildDeviceBlock derives them anew for a saved record. Channels also have
 * two forms: WriteOptions copies the words to bytes, and RestoreChannelWords copies them back.
 */
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTrigBlock.h"
#include "trigger/core/SplitPsToSamples.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"

#include "protocol/storage/core/StorageConfigPart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace SDTriggerLayout;
using ClauseArea::ReadU16;
using ClauseArea::ReadU32;
using ClauseArea::ReadU64;
using ClauseArea::WriteU16;
using ClauseArea::WriteU32;
using ClauseArea::WriteU64;

namespace {

constexpr qint32 kDefaultList[kListSize] = {17, 18, 24, 25};
constexpr int kMinLength = 16;
constexpr int kMaxLength = 1008; // 63 x 16: the largest the six bits hold

// The double travels as a 64-bit pattern through memcpy because the record's fields are unaligned;
// 169, for one, is no multiple of eight.
double Read64(const quint8 *p)
{
    const quint64 bits = ReadU64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void Write64(quint8 *p, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteU64(p, bits);
}

// Unit 0 is ps, so the exponent is unit - 1: 3 us (unit 2) gives 3 x 1000 ns, and 10 s is the
// largest time accepted. The finite check comes first because a NaN or infinity has no usable
// length.
bool TimeInRange(double value, int unit)
{
    if (!std::isfinite(value) || unit < 0 || unit > kUnitS)
        return false;
    const double ns = value * std::pow(1000.0, unit - 1);
    return ns >= 0 && ns <= kMaxTimeNs;
}

// Value and unit are accepted or replaced as a pair, so a good value is not combined with a
// fallback unit.
SDTrigOptions::Time ReadTime(const quint8 *b, int valueAt, int unitAt, SDTrigOptions::Time fallback)
{
    const SDTrigOptions::Time t{Read64(b + valueAt), b[unitAt]};
    return TimeInRange(t.value, t.unit) ? t : fallback;
}

void WriteTime(quint8 *b, int valueAt, int unitAt, const SDTrigOptions::Time &t)
{
    Write64(b + valueAt, std::isfinite(t.value) ? t.value : 0.0);
    b[unitAt] = quint8(std::clamp(t.unit, 0, kUnitS));
}

// 255 stays as an empty slot, while 64-254 cannot be command indexes and read as the default of
// that same slot. WriteList differs: it turns anything outside 0-63 into 255.
void ReadList(const quint8 *b, int at, qint32 *list)
{
    for (int i = 0; i < kListSize; ++i) {
        const quint8 v = b[at + i];
        list[i] = v < 64 || v == kNoCommand ? v : kDefaultList[i];
    }
}

void WriteList(quint8 *b, int at, const qint32 *list)
{
    for (int i = 0; i < kListSize; ++i)
        b[at + i] = list[i] >= 0 && list[i] < 64 ? quint8(list[i]) : kNoCommand;
}

quint8 WidthCode(int width)
{
    return width == 8 ? 2 : width == 4 ? 1 : 0;
}

// Bits 3 and 7 of the old byte are kept. The whole periods are cut to three bits, so -1 becomes 7;
// with 3 eighths the byte is 0x37, plus any kept bits.
quint8 OdlyByte(quint8 old, quint64 rate, qint32 ps)
{
    int eighths = 0;
    qint64 samples = 0;
    SplitPsToSamples(SDTriggerRecord::EffectiveRate(rate), ps, &eighths, &samples);
    return quint8((old & 0x88) | (eighths & 7) << 4 | (samples & 7));
}

// The counts of the SD part (laid as record 489-567) from the options at a
// rate.
void WriteCounts(quint8 *part, const SDTrigOptions &o, quint64 rate, int width)
{
    // Takes record offsets, so the same code can fill the record itself (part at 489) or the copy
    // inside a device block (part at 137).
    const auto at = [part](int recordOffset) { return part + (recordOffset - kSdPart); };
    *at(kModeByte) = quint8((*at(kModeByte) & ~3) | WidthCode(width));
    *at(kHostOdly) = OdlyByte(*at(kHostOdly), rate, o.hostOdlyPs);
    *at(kCardOdly) = OdlyByte(*at(kCardOdly), rate, o.cardOdlyPs);
    const quint32 gap = SDTriggerRecord::TimeToPeriods(o.gap.value, o.gap.unit, rate, 0, kTicks28);
    // Replaces only the low 28 bits; the check and CMD-only flags above them must survive, as
    // WriteOptions sets them before the counts are written.
    WriteU32(at(kGapWord), (ReadU32(at(kGapWord)) & ~kTicks28) | gap);
    // This field holds periods minus one, hence the 1 passed here, where the gap passes 0.
    const quint32 idle = SDTriggerRecord::TimeToPeriods(o.idleCrc.value, o.idleCrc.unit, rate, 1, kTicks28);
    WriteU32(at(kIdleCrcWord), (ReadU32(at(kIdleCrcWord)) & ~kTicks28) | idle);
    const quint32 old510 = ReadU32(at(kIdleCmdWord));
    if (o.idleAfterCommands) {
        // The limit is one below the "off" pattern 0x40000000. A longer time therefore saturates
        // at 0x3FFFFFFF and cannot be read back as a disabled check.
        const quint32 n =
            SDTriggerRecord::TimeToPeriods(o.idleCommands.value, o.idleCommands.unit, rate, 0, kIdleCmdMax);
        WriteU32(at(kIdleCmdWord), (old510 & 0x80000000u) | n);
    } else {
        WriteU32(at(kIdleCmdWord), (old510 & 0xC0000000u) | kIdleCmdOff);
    }
}

// Clears the whole program area, then sets bit 0 of state 0's mask A and the trigger flag, so any
// program that was there is lost. The layout words are all set to ones first, and the first is
// then overwritten.
void OneStateProgram(TrigRecord &record)
{
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *area = b + ClauseArea::kArea;
    std::memset(area, 0, ClauseArea::kAreaSize);
    area[ClauseArea::kFirstState] = 0x01;
    area[ClauseArea::FullState(0) + ClauseArea::kMaskA] = 0x01;
    WriteU16(area + ClauseArea::FullState(0) + ClauseArea::kFlagsA, ClauseArea::kTrigger);
    area[ClauseArea::FullState(0) + ClauseArea::kLink] = 0x01;
    for (int w = 0; w < ClauseArea::kLayoutWordCount; ++w)
        WriteU32(b + ClauseArea::kLayoutWords + 4 * w, 0xFFFFFFFFu);
    WriteU32(b + ClauseArea::kLayoutWords, 0x80000001u);
}

void WriteFixedWords(quint8 *b)
{
    WriteU32(b + kWord552, kFixedWord);
    WriteU32(b + kWord558, kFixedWord);
}

// The ten bus channels of a conversion: 255 (nothing) becomes 0, and with
// the probe's bit 0 channels of 32 and more come down by 32.
void WriteConvertedChannels(TrigRecord &record, const QVector<quint16> &channels, bool lower)
{
    // Needs at least ten entries in `channels`, which ConversionChannels supplies.
    quint8 *b = ClauseArea::Bytes(record);
    for (int k = 0; k < 10; ++k) {
        quint32 word = channels[k];
        quint8 byte = quint8(word);
        // Must come before the lowering step, or an unconnected 255 would turn into channel 223
        // instead of 0.
        if (word == 255 && byte == 255)
            word = byte = 0;
        // With the probe bit set, channel 40 becomes 8 while 20 stays as it is. Word and byte
        // change together so that both stored forms agree.
        if (lower && word >= 32 && byte >= 32) {
            word -= 32;
            byte = quint8(byte - 32);
        }
        WriteU32(b + kChannelWords + 4 * k, word);
        b[kStoredChannels + k] = byte;
    }
}

} // namespace

// Touches only the error checks, the command lists and the two idle times. Data width, data
// length, gap and output delays keep their values.
void SDTrigOptions::ResetErrorSettings()
{
    crc7 = crc16 = auxLowCrcOff = acceptCmd13 = idleAfterCrc = idleAfterCommands = false;
    for (int i = 0; i < 4; ++i)
        writeList[i] = readList[i] = idleList[i] = kDefaultList[i];
    idleCrc = Time();
    idleCommands = Time();
}

// Returns the position of the last non-zero care byte, not how many are non-zero: bytes 0 and 4
// set give 5. Zero bytes in between still count.
int SDTrigObjEntry::CountCareBytes(const quint8 *care)
{
    for (int i = kPatternBytes; i > 0; --i) {
        if (care[i - 1])
            return i;
    }
    return 0;
}

namespace SDTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    // The asserts tie the offsets together: 329 + 4 x 40 = 489 in the record, 137 + 79 = 216 in
    // the block, and 216 + 8 x 36 = 504. Moving one field without its neighbours stops the build.
    static constexpr ProtocolFamilyLayout layout{kBlockSize, kBlockChannels, kChannelWords, kSdPart,
                                                 kSdPartSize, kEntries,      kEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the SD block is its parts");
    static_assert(kBlockEntries == kBlockSdPart + kSdPartSize, "SD entries follow the SD part");
    static_assert(kChannelWords + 4 * kBlockChannels == kSdPart, "the SD part follows the forty channel words");
    static_assert(kBlockIdleCmdWord == 158, "the idle word lies at block 158");
    return layout;
}

// An index outside 0-21 gives -1, which WriteOptions would store as byte 255; SetChannel ignores
// such an index.
qint32 Channel(const TrigRecord &record, int k)
{
    return k >= 0 && k < kChannels ? ProtocolChannelWord(record, Layout(), k) : -1;
}

void SetChannel(TrigRecord &record, int k, qint32 channel)
{
    if (k >= 0 && k < kChannels)
        SetProtocolChannelWord(record, Layout(), k, channel);
}

quint64 EffectiveRate(quint64 sampleRate)
{
    return ClauseArea::CounterRate(sampleRate);
}

// `minus` is subtracted after truncation. At an effective rate of 200 MHz, 5 us (unit 2) is 5000
// ns and 1000 periods, or 999 with minus 1. A negative time or a zero rate gives 0, times over 10
// s are cut to 10 s, and counts above `max` become `max`.
quint32 TimeToPeriods(double value, int unit, quint64 sampleRate, int minus, quint32 max)
{
    const quint64 rate = EffectiveRate(sampleRate);
    if (rate == 0 || !std::isfinite(value))
        return 0;
    double ns = value * std::pow(1000.0, std::clamp(unit, 0, kUnitS) - 1);
    ns = std::clamp(ns, 0.0, kMaxTimeNs);
    // The period is 10^9 / rate ns; periods = ns / period, computed as
    // ns * rate / 10^9 so that whole multiples stay whole.
    const double periods = std::trunc(ns * double(rate) / 1e9) - minus;
    if (periods <= 0)
        return 0;
    return periods >= double(max) ? max : quint32(periods);
}

// Bits the options do not cover are kept in the gap and error fields, so a record filled by a
// conversion does not lose them. The record's SampleRate must be set before the call, because the
// counts are taken from it.
void WriteOptions(TrigRecord &record, const SDTrigOptions &o)
{
    quint8 *b = ClauseArea::Bytes(record);
    const qint32 width = o.dataWidth == 4 || o.dataWidth == 8 ? o.dataWidth : 1;
    // A width never set spreads DAT0 over the other data lines; both forms
    // of the channels take it so that a reload keeps it.
    if (o.dataWidth == 0) {
        for (int k = Dat0 + 1; k <= Dat0 + 7; ++k)
            SetChannel(record, k, Channel(record, Dat0));
    }
    // Runs after the spreading above so that the bytes pick up the spread channels.
    for (int k = 0; k < kChannels; ++k)
        b[kStoredChannels + k] = quint8(Channel(record, k));

    b[kErrorByte] = quint8((b[kErrorByte] & ~(kCrc7 | kCrc16 | kEmmc | kAuxLowOff)) | (o.crc7 ? kCrc7 : 0) |
                           (o.crc16 ? kCrc16 : 0) | (o.sd ? 0 : kEmmc) | (o.auxLowCrcOff ? kAuxLowOff : 0));
    const int length = std::clamp(o.dataLength, kMinLength, kMaxLength);
    // The length is stored in units of 16 bytes, rounded down: 512 gives 32, while 1000 gives 62
    // and reads back as 992. The clamp keeps the unit count within 1-63, so a stored 0 still means
    // that no length was set.
    b[kLengthByte] = quint8(((length * 8 / 128) & 0x3F) | (o.acceptCmd13 ? kCmd13 : 0) | (o.ddr ? kDdr : 0));
    WriteU32(b + kIdleCrcWord, (ReadU32(b + kIdleCrcWord) & ~kIdleCrcOn) | (o.idleAfterCrc ? kIdleCrcOn : 0));
    WriteList(b, kWriteList, o.writeList);
    WriteList(b, kReadList, o.readList);
    WriteList(b, kIdleList, o.idleList);
    WriteTime(b, kGapValue, kGapUnit, o.gap);
    WriteTime(b, kIdleCrcValue, kIdleCrcUnit, o.idleCrc);
    WriteTime(b, kIdleCmdValue, kIdleCmdUnit, o.idleCommands);
    WriteU32(b + kHostOdlyPs, quint32(o.hostOdlyPs));
    WriteU32(b + kCardOdlyPs, quint32(o.cardOdlyPs));
    const quint32 gapFlags = (o.gapCheck ? kGapOn : 0) | (o.commandPlusResponse ? 0 : kCmdOnly);
    WriteU32(b + kGapWord, (ReadU32(b + kGapWord) & 0x3FFFFFFFu & ~kGapOn) | gapFlags);
    // Comes after the flag writes to the gap and idle words and leaves those flags alone. It is
    // given the corrected width, so an unset 0 is coded as 1 bit.
    WriteCounts(b + kSdPart, o, record.SampleRate, width);
    WriteFixedWords(b);
    b[kDataWidth] = quint8(width);
    b[kAuxUsed] = o.auxUsed ? 1 : 0;
    record.Flags |= TrigRecord::kFilled;
}

SDTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    SDTrigOptions o;
    // Both marks must agree: the filled flag set and byte 204 zero. The other fields are decoded
    // even when this is false, so callers have to look at `valid`.
    o.valid = (record.Flags & TrigRecord::kFilled) && b[kNotFilled] == 0;
    o.filledFromProtocol = record.Flags & kFromProtocol;
    o.crc7 = b[kErrorByte] & kCrc7;
    o.crc16 = b[kErrorByte] & kCrc16;
    o.auxLowCrcOff = b[kErrorByte] & kAuxLowOff;
    o.sd = !(b[kErrorByte] & kEmmc);
    const quint32 gap = ReadU32(b + kGapWord);
    o.commandPlusResponse = !(gap & kCmdOnly);
    o.gapCheck = gap & kGapOn;
    o.hostOdlyPs = qint32(ReadU32(b + kHostOdlyPs));
    o.cardOdlyPs = qint32(ReadU32(b + kCardOdlyPs));
    o.ddr = b[kLengthByte] & kDdr;
    o.acceptCmd13 = b[kLengthByte] & kCmd13;
    const int units = b[kLengthByte] & 0x3F;
    o.dataLength = units ? units * 16 : 512;
    const quint8 width = b[kDataWidth];
    // An unknown width reads as 0, which makes the next WriteOptions spread DAT0 over the other
    // data lines.
    o.dataWidth = width == 1 || width == 4 || width == 8 ? width : 0;
    ReadList(b, kWriteList, o.writeList);
    ReadList(b, kReadList, o.readList);
    ReadList(b, kIdleList, o.idleList);
    // Bit 31 is masked out because writers preserve it whether the check is on or off.
    o.idleAfterCommands = (ReadU32(b + kIdleCmdWord) & 0x7FFFFFFFu) != kIdleCmdOff;
    // A saved record says whether the check is on in bit 31; a record
    // filled from the protocol settings carries only the count.
    const quint32 idle = ReadU32(b + kIdleCrcWord);
    o.idleAfterCrc = record.CodeWord == kCodeWord ? (idle & kIdleCrcOn) != 0 : (idle & kTicks28) != 0;
    o.gap = ReadTime(b, kGapValue, kGapUnit, SDTrigOptions::Time{0.0, kUnitNs});
    o.idleCrc = ReadTime(b, kIdleCrcValue, kIdleCrcUnit, SDTrigOptions::Time());
    o.idleCommands = ReadTime(b, kIdleCmdValue, kIdleCmdUnit, SDTrigOptions::Time());
    o.auxUsed = b[kAuxUsed] != 0;
    return o;
}

// Copies the bytes over the words, so word changes made since the last WriteOptions are lost. A
// word of -1 was stored as 255 and is handed back as 255.
void RestoreChannelWords(TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    for (int k = 0; k < kChannels; ++k)
        SetChannel(record, k, b[kStoredChannels + k]);
}

SDTrigObjEntry ReadObject(const TrigRecord &record, int i)
{
    SDTrigObjEntry e;
    if (i < 0 || i >= kEvents)
        return e;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *p = b + Entry(i);
    std::memcpy(e.value, p + kEntryValue, kPatternBytes);
    std::memcpy(e.care, p + kEntryMask, kPatternBytes);
    // The five-bit field can hold up to 31, but the pattern has only 17 bytes; the cut keeps later
    // loops inside the arrays.
    e.careBytes = std::min(p[kEntryCare] & 0x1F, kPatternBytes);
    e.data0Used = p[kEntryCare] & kData0Used;
    e.data0High = p[kEntryCare] & kData0High;
    e.filterLayout = p[kEntryFlags] & 1;
    e.typeIndex = b[kObjectType + i];
    // Any non-zero nibble counts as set. WriteObject stores 1 for it, so other nibble values do
    // not survive a read and write.
    e.sdNibble = (b[kObjectKind + i] >> 4) != 0;
    e.command = (b[kObjectKind + i] & 0x0F) != 0;
    e.enabled = b[ClauseArea::kEventEnable] & (1u << i);
    return e;
}

void WriteObject(TrigRecord &record, int i, const SDTrigObjEntry &e)
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *p = b + Entry(i);
    std::memcpy(p + kEntryValue, e.value, kPatternBytes);
    std::memcpy(p + kEntryMask, e.care, kPatternBytes);
    // Bit 5 is kept from the old byte. The care count is stored as given, not counted from
    // `e.care`, so a caller that edits the mask must update it too, for example with
    // CountCareBytes.
    p[kEntryCare] = quint8((p[kEntryCare] & 0x20) | (std::clamp(e.careBytes, 0, kPatternBytes) & 0x1F) |
                           (e.data0High ? kData0High : 0) | (e.data0Used ? kData0Used : 0));
    p[kEntryFlags] = e.filterLayout ? 1 : 0;
    b[kObjectType + i] = quint8(std::clamp(e.typeIndex, 0, 255));
    b[kObjectKind + i] = quint8((e.sdNibble ? 0x10 : 0) | (e.command ? 1 : 0));
    const quint8 bit = quint8(1u << i);
    b[ClauseArea::kEventEnable] = quint8(e.enabled ? b[ClauseArea::kEventEnable] | bit
                                                   : b[ClauseArea::kEventEnable] & ~bit);
}

// Wipes the whole record, including flags and sample rate, so anything to be kept has to be set
// afterwards. Without the filled flag, ReadOptions reports the result as not valid until
// WriteOptions has run.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels, int count, Protocol protocol)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    WriteU32(b, kHeadWord);
    b[kAuxUsed] = 0;
    // Unset leaves the byte 0, which ReadOptions takes as SD.
    if (protocol != Unset)
        b[kErrorByte] = protocol == EMMC ? kEmmc : 0;
    WriteU32(b + kIdleCmdWord, kIdleCmdOff);
    WriteU32(b + kGapWord, kGapOn | kCmdOnly);
    std::memset(b + kWriteList, kNoCommand, kListSize);
    std::memset(b + kReadList, kNoCommand, kListSize);
    std::memset(b + kIdleList, kNoCommand, kListSize);
    OneStateProgram(record);
    // Object 0: start bit 0 and transmission bit 1, any command from the
    // host.
    quint8 *e = b + Entry(0);
    // Clears bits 1-4 and sets bit 0 for a care count of one, matching the single mask byte 0xC0
    // below. That mask checks just the top two bits of the frame, and 0x40 asks for 0 then 1.
    e[kEntryCare] = quint8((e[kEntryCare] & 0xE1) | 1);
    e[kEntryValue] = 0x40;
    e[kEntryMask] = 0xC0;
    // Channels beyond the list become 0, not unconnected.
    count = std::min(count, int(channels.size()));
    for (int k = 0; k < kChannels; ++k) {
        const qint32 channel = k < count ? channels[k] : 0;
        SetChannel(record, k, channel);
        b[kStoredChannels + k] = quint8(channel);
    }
    WriteFixedWords(b);
}

// `image` must hold 616 bytes laid out as record bytes 240-855. A block too short for the last
// field returns false and leaves the image untouched.
bool MapProtocolFields(quint8 *image, const QByteArray &block, bool emmc)
{
    if (!image || block.size() < kParamNeeded)
        return false;
    const ParamColumn &c = emmc ? kEmmcColumn : kSd30Column;
    const auto *s = reinterpret_cast<const quint8 *>(block.constData());
    const auto at = [image](int recordOffset) { return image + (recordOffset - kImageFirst); };
    const auto on = [s](int offset) { return s[offset] != 0; };

    // Bit 31 is cleared, so in a record without the saved kind word ReadOptions takes a non-zero
    // count as the sign that the check is on.
    WriteU32(at(kIdleCrcWord), (ReadU32(at(kIdleCrcWord)) & 0x70000000u) | (ReadU32(s + c.idleCrc) & kTicks28));
    *at(kModeByte) = quint8((s[c.widthCode] & 3) | (on(c.mode4) ? 0x10 : 0) | 0x40 |
                            (ReadU32(s + c.hs400) ? 0x80 : 0));
    *at(kHostOdly) = quint8((*at(kHostOdly) & 0x88) | (s[c.hostSamples] & 7) | (s[c.hostEighths] & 7) << 4);
    *at(kCardOdly) = quint8((*at(kCardOdly) & 0x88) | (s[c.cardSamples] & 7) | (s[c.cardEighths] & 7) << 4);
    // The whole word is replaced. Bit 31 stays clear, so the options read back as command plus
    // response with the gap check on.
    WriteU32(at(kGapWord), kConvertedGap | (on(c.gap29) ? 1u << 29 : 0) | (on(c.gap28) ? 1u << 28 : 0));
    *at(kErrorByte) = quint8((*at(kErrorByte) & 0xC0) | (s[c.crc7] & 1) | (s[c.crc16] & 1) << 1 |
                             (s[c.endBit] & 1) << 2 | (emmc ? kEmmc : 0));
    *at(kLengthByte) =
        quint8((*at(kLengthByte) & kCmd13) | (s[c.blockLength] & 0x3F) | (on(c.ddr) ? kDdr : 0));
    WriteU32(at(kIdleCmdWord), (ReadU32(at(kIdleCmdWord)) & 0x80000000u) | kIdleCmdOff);
    std::memcpy(at(kWriteList), kConvertedLists[0], kListSize);
    std::memcpy(at(kReadList), kConvertedLists[1], kListSize);
    std::memcpy(at(kIdleList), kConvertedLists[2], kListSize);
    WriteU16(at(kWord564), quint16(ReadU16(at(kWord564)) | 0x7FFF));
    // Sets only the upper half of the word and leaves the lower half as the image had it, unlike
    // WriteFixedWords.
    WriteU16(at(kWord552 + 2), 0xFFFF);
    WriteU16(at(kWord558 + 2), 0xFFFF);
    return true;
}

// A block too short to hold the data-trigger switch counts as using the command trigger.
bool UsesCmdTrigger(const QByteArray &block, bool isSD)
{
    const int at = isSD ? kSd30Column.dataSwitch : kEmmcColumn.dataSwitch;
    return block.size() <= at || block.at(at) == 0;
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup, bool emmc)
{
    const QByteArray &block = setup.settings;
    const ParamColumn &c = emmc ? kEmmcColumn : kSd30Column;
    const auto *s = reinterpret_cast<const quint8 *>(block.constData());
    const bool whole = block.size() >= kParamNeeded;
    // The rate and the probe bit have their own size checks, so a block too short for the trigger
    // fields can still supply them.
    const quint64 rate = block.size() >= c.sampleRate + 8 ? ReadU64(s + c.sampleRate) : 0;
    const bool lower = block.size() > c.probe && (s[c.probe] & 1);

    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    if (whole && s[c.commandSwitch]) {
        quint8 image[kImageSize];
        std::memcpy(image, s + kParamImage, kImageSize);
        MapProtocolFields(image, block, emmc);
        WriteU32(b, kHeadWord);
        record.Flags |= kFromProtocol;
        record.SampleRate = rate;
        std::memcpy(b + kImageFirst, image, kImageSize);
        OneStateProgram(record);
        // A type index that does not fit a byte becomes 0 rather than being cut to its low eight
        // bits.
        const quint32 type = ReadU32(s + kParamObjectType);
        b[kObjectType] = quint8(type <= 255 ? type : 0);
    }
    // Must follow the image copy, because the channel words from 329 on lie inside bytes 240-855
    // and would be overwritten by it. It also runs with the switch off, so channels are set either
    // way.
    WriteConvertedChannels(record, ConversionChannels(setup), lower);
    WriteU64(b + ClauseArea::kSecondRate, rate);
}

QVector<quint16> ConversionChannels(const ProtocolTriggerRecord::Setup &setup)
{
    constexpr int kBusLines = 10;
    const QByteArray &block = setup.settings;
    constexpr int kHighestChannel = 127;
    // Only a whole module block is read: a cut one holds no map to trust.
    const bool mapped = block.size() >= kParamNeeded;
    QVector<quint16> channels(kBusLines, StorageConfigPart::kNoChannel);
    for (int k = 0; k < kBusLines; ++k) {
        // The setup's own list wins position by position and is taken unchecked. The block's map
        // fills only the positions past its end, and a line above 127 there leaves the signal
        // unconnected.
        if (k < setup.channels.size()) {
            channels[k] = setup.channels[k];
        } else if (mapped) {
            const int line = StorageConfigPart::MapChannel(reinterpret_cast<const quint8 *>(block.constData()), k);
            if (line <= kHighestChannel)
                channels[k] = quint16(line);
        }
    }
    return channels;
}

bool IsEmmcSetup(const ProtocolTriggerRecord::Setup &setup)
{
    // Only the last three digits count, so 310 and 1310 both match.
    return setup.protocolId % 1000 == 310;
}

void WriteRateCounts(const TrigRecord &record, quint8 *part)
{
    // Without the saved kind word the counts came from a conversion, with no entered times behind
    // them. Deriving them here would replace real counts with ones made from defaults.
    if (!part || record.CodeWord != kCodeWord)
        return;
    const SDTrigOptions o = ReadOptions(record);
    WriteCounts(part, o, record.SampleRate, o.dataWidth);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    // Corrects the counts in the block's copy of the SD part, so the record stays as it was even
    // if its rate changed after the save.
    WriteRateCounts(record, reinterpret_cast<quint8 *>(block.data()) + kBlockSdPart);
    return block;
}

// Passes the SD part on without calling WriteRateCounts, so its counts must already suit the rate
// in use.
QByteArray BuildTuningTrigBlock(const quint8 *channels, int count, const quint8 *sdPart, const quint8 *entry,
                                bool highRate)
{
    // The program waits for object 0 even when no entry is given (a zero
    // entry, which matches nothing).
    static const quint8 kNoEntry[kEntrySize] = {};
    return BuildProtocolTrigBlock(kTriggerType, channels, count, sdPart, entry ? entry : kNoEntry, 1, highRate);
}

} // namespace SDTriggerRecord
