/*
 * Keeps the settings of the SD / eMMC data trigger in its record and builds the device block from
 * them. WriteOptions stores the typed values and then calls WriteRateCounts, which reads them back
 * and turns them into counts for the record's sample rate. BuildDeviceBlock runs the same step on
 * its own copy of the SD part, so the counts follow the current rate and the record stays as it
 * was. WriteRateCounts does nothing until the code word and the set byte are in place.
 * FillFromProtocolSetting instead makes a fresh record from a protocol's parameter block.
 */
#include "trigger/storage/sd/core/SDDataTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/SplitPsToSamples.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"
#include "trigger/storage/sd/core/SDDataTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SDDataTriggerRecord {

using namespace SDDataTriggerLayout;
using ClauseArea::ReadU32;
using ClauseArea::ReadU64;
using ClauseArea::WriteU32;
using ClauseArea::WriteU64;
namespace L = SDTriggerLayout;

namespace {

// Picoseconds of one unit of the typed idle times (list index 0-3).
constexpr double kUnitPs[kUnits] = {1e3, 1e6, 1e9, 1e12};

// Any width but 1 and 4 gets code 2, so WriteOptions brings unknown widths to 4 before it asks.
int WidthCode(int width)
{
    return width == 1 ? 0 : width == 4 ? 1 : 2;
}

int WidthOfCode(int code)
{
    return code == 0 ? 1 : code == 2 ? 8 : 4;
}

quint8 OdlyByte(quint8 old, quint64 sampleRate, int slider)
{
    // Slider 5 is 500 ps, and the ends are 12000 ps either way.
    const qint64 ps = qint64(std::clamp(slider, kSliderMin, kSliderMax)) * kSliderStepPs;
    int eighths = 0;
    qint64 samples = 0;
    SplitPsToSamples(ClauseArea::CounterRate(sampleRate), ps, &eighths, &samples);
    // Bits 3 and 7 keep their old values. Over an old 0, 4 eighths and 1 whole sample give 0x41; a
    // negative sample count is cut to its low three bits.
    return quint8((old & 0x88) | (eighths & 7) << 4 | (samples & 7));
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Copied with memcpy because an offset such as 189 is not aligned for a double. A negative,
// infinite or NaN value reads as 5.0.
double StoredTime(const quint8 *b, int offset)
{
    double value = 0;
    std::memcpy(&value, b + offset, sizeof value);
    return std::isfinite(value) && value >= 0 ? value : 5.0;
}

// A time is never stored below 0 (nor as a value that is no number).
void StoreTime(quint8 *b, int offset, double value)
{
    // Infinity and NaN become 0 here, so they read back as 0 and not as the 5.0 of StoredTime.
    value = std::isfinite(value) ? std::max(value, 0.0) : 0.0;
    std::memcpy(b + offset, &value, sizeof value);
}

qint32 ReadI32(const quint8 *p)
{
    return qint32(ReadU32(p));
}

} // namespace

// Whole picoseconds, rounded down: a counter rate of 400 MHz gives 2500, 300 MHz gives 3333. A
// result of 0 means no usable period, and callers must test for it before dividing.
quint64 PeriodPs(quint64 sampleRate)
{
    const quint64 rate = ClauseArea::CounterRate(sampleRate);
    return rate == 0 ? 0 : 1000000000000ull / rate;
}

// For example, 5 ms at a period of 2500 ps is 5e9 / 2500 = 2000000 periods. A count above max
// returns max, and a bad value or unit returns 0, both with fits false. A missing rate also
// returns 0 but leaves fits true.
quint32 TimeToPeriods(double value, int unit, quint64 sampleRate, quint32 max, bool *fits)
{
    if (fits)
        *fits = true;
    const quint64 period = PeriodPs(sampleRate);
    if (!std::isfinite(value) || value < 0 || !InRange(unit, 0, kUnits - 1)) {
        if (fits)
            *fits = false;
        return 0;
    }
    if (period == 0)
        return 0;
    // Truncated to whole picoseconds first, as the count is taken.
    const double ps = std::trunc(value * kUnitPs[unit]);
    const double periods = std::trunc(ps / double(period));
    // Compared while still a double, because converting a value too large for quint32 is
    // undefined.
    if (periods > double(max)) {
        if (fits)
            *fits = false;
        return max;
    }
    return quint32(periods);
}

bool LengthAccepted(int bytes)
{
    return bytes >= kMinLength && bytes <= kMaxLength;
}

// Only the value 1 counts, so a zeroed record is not set and WriteRateCounts leaves it alone.
bool IsSet(const TrigRecord &record)
{
    return ClauseArea::Bytes(record)[kSet] == 1;
}

// Points into the record itself: writes through it change the record, and it is valid only as long
// as the record is.
quint8 *Image(TrigRecord &record)
{
    return ClauseArea::Bytes(record) + kImageFirst;
}

const quint8 *Image(const TrigRecord &record)
{
    return ClauseArea::Bytes(record) + kImageFirst;
}

// Collects the scattered bytes in the order Values::Read expects: the 16 address bytes from 206,
// then bytes 113 and 114.
SDDataTrigDetailRecord::Values DetailValues(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    quint8 bytes[SDDataTrigDetailRecord::Values::kSize];
    std::memcpy(bytes, b + kDetailWords, 16);
    bytes[16] = b[kDetailFlags];
    bytes[17] = b[kDetailIndex];
    return SDDataTrigDetailRecord::Values::Read(bytes);
}

void SetDetailValues(TrigRecord &record, const SDDataTrigDetailRecord::Values &values)
{
    quint8 *b = ClauseArea::Bytes(record);
    quint8 bytes[SDDataTrigDetailRecord::Values::kSize];
    values.Write(bytes);
    std::memcpy(b + kDetailWords, bytes, 16);
    b[kDetailFlags] = bytes[16];
    b[kDetailIndex] = bytes[17];
}

// The set byte is not looked at here, so a caller that must tell stored settings from a zeroed
// record asks IsSet.
Options ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    Options o;
    const int code = b[L::kModeByte] & 3;
    o.dataWidth = WidthOfCode(code);
    o.hs400 = b[L::kModeByte] & 0x80;
    o.ddr = b[L::kLengthByte] & L::kDdr;
    const int sixteenths = b[L::kLengthByte] & 0x3F;
    o.dataLength = sixteenths != 0 ? sixteenths * kLengthStep : kDefaultLength;
    o.emmc = b[L::kErrorByte] & L::kEmmc;
    o.idleAfterCrc = ReadU32(b + L::kIdleCrcWord) & L::kIdleCrcOn;
    // Off is a marker value in the low 31 bits and any other count means on; the top bit takes no
    // part.
    o.idleAfterCommands = (ReadU32(b + L::kIdleCmdWord) & 0x7FFFFFFFu) != L::kIdleCmdOff;
    for (int i = 0; i < 4; ++i) {
        const int index = b[L::kIdleList + i];
        // Command numbers end at 63; a larger byte leaves the default of Options in that place.
        if (index < 64)
            o.idleList[size_t(i)] = index;
    }
    o.idleCrcValue = StoredTime(b, kIdleCrcValue);
    o.idleCmdValue = StoredTime(b, kIdleCmdValue);
    o.idleCrcUnit = InRange(b[kIdleCrcUnit], 0, kUnits - 1) ? b[kIdleCrcUnit] : kDefaultUnit;
    o.idleCmdUnit = InRange(b[kIdleCmdUnit], 0, kUnits - 1) ? b[kIdleCmdUnit] : kDefaultUnit;
    const qint32 host = ReadI32(b + kHostSlider);
    const qint32 card = ReadI32(b + kCardSlider);
    // A stored slider out of range goes to its default, whereas WriteOptions clamps one to the
    // nearest end.
    o.hostSlider = InRange(host, kSliderMin, kSliderMax) ? host : kDefaultHostSlider;
    o.cardSlider = InRange(card, kSliderMin, kSliderMax) ? card : kDefaultCardSlider;
    // With an unknown kind the channel bytes are ignored too, and the default probe stays.
    if (SDProbeSetting::IsKind(b[kProbeKind])) {
        o.probe.kind = b[kProbeKind];
        std::memcpy(o.probe.channels.data(), b + kChannelBytes, SDProbeSetting::kSignals);
    }
    return o;
}

void WriteOptions(TrigRecord &record, const Options &o)
{
    quint8 *b = ClauseArea::Bytes(record);
    const int width = o.dataWidth == 1 || o.dataWidth == 8 ? o.dataWidth : 4;

    b[kProbeKind] = quint8(SDProbeSetting::IsKind(o.probe.kind) ? o.probe.kind : SDProbeSetting::LA);
    std::memcpy(b + kChannelBytes, o.probe.channels.data(), SDProbeSetting::kSignals);
    // The words repeat the channel bytes in the form BuildDeviceBlock reads, while ReadOptions
    // reads the bytes, so the two must change together. The 40 words end at 329 + 160 = 489, where
    // the SD part starts.
    for (int k = 0; k < kSignals; ++k)
        WriteU32(b + kChannelWords + 4 * k, b[kChannelBytes + k]);

    // Bits 2-6 are kept. HS400 is stored only together with eMMC and is dropped otherwise.
    b[L::kModeByte] = quint8((b[L::kModeByte] & 0x7C) | WidthCode(width) | (o.hs400 && o.emmc ? 0x80 : 0));
    quint8 length = b[L::kLengthByte] & 0x3F;
    // The length is counted in units of 16 bytes: 512 gives 32 and 1008 gives 63, the most that
    // six bits hold. A length out of range leaves the stored one.
    if (LengthAccepted(o.dataLength))
        length = quint8(o.dataLength * 8 / 128);
    b[L::kLengthByte] = quint8((b[L::kLengthByte] & L::kCmd13) | length | (o.ddr ? L::kDdr : 0));
    b[L::kErrorByte] = quint8((b[L::kErrorByte] & ~L::kEmmc) | (o.emmc ? L::kEmmc : 0));

    // Gap check on, "CMD + RESP"; bits 28-29 stay the fill's.
    WriteU32(b + L::kGapWord, (ReadU32(b + L::kGapWord) & 0x30000000u) | L::kGapOn);
    WriteU32(b + L::kWord552, L::kFixedWord);
    WriteU32(b + L::kWord558, L::kFixedWord);

    const quint32 crc = ReadU32(b + L::kIdleCrcWord);
    // Its count is the typed time's while the check is on (below), else
    // the one the record had.
    WriteU32(b + L::kIdleCrcWord, (crc & ~L::kIdleCrcOn) | (o.idleAfterCrc ? L::kIdleCrcOn : 0));
    const quint32 cmd = ReadU32(b + L::kIdleCmdWord);
    // When the check is on, the count is 0 only until WriteRateCounts fills it in below. The off
    // marker must be gone by then, or that call would take the check as off.
    WriteU32(b + L::kIdleCmdWord, (cmd & 0x80000000u) | (o.idleAfterCommands ? 0 : L::kIdleCmdOff));
    for (int i = 0; i < 4; ++i)
        b[L::kIdleList + i] = quint8(std::clamp(o.idleList[size_t(i)], 0, 63));
    ClauseArea::WriteU16(b + L::kWord564, quint16(ClauseArea::ReadU16(b + L::kWord564) | 0x7FFF));

    b[kSet] = 1;
    b[kDataWidth] = quint8(width);
    StoreTime(b, kIdleCrcValue, o.idleCrcValue);
    b[kIdleCrcUnit] = quint8(InRange(o.idleCrcUnit, 0, kUnits - 1) ? o.idleCrcUnit : kDefaultUnit);
    StoreTime(b, kIdleCmdValue, o.idleCmdValue);
    b[kIdleCmdUnit] = quint8(InRange(o.idleCmdUnit, 0, kUnits - 1) ? o.idleCmdUnit : kDefaultUnit);
    WriteU32(b + kHostSlider, quint32(std::clamp(o.hostSlider, kSliderMin, kSliderMax)));
    WriteU32(b + kCardSlider, quint32(std::clamp(o.cardSlider, kSliderMin, kSliderMax)));

    // WriteRateCounts tests the code word and the set byte and reads the times and sliders back
    // from the record, so it comes after all the stores.
    record.CodeWord = L::kCodeWord;
    WriteRateCounts(record, b + L::kSdPart);
}

// The two ranges share byte 240, which both copies take from work, so their order does not matter
// here. The code word goes along because WriteRateCounts does nothing without it.
void CopyDialogParts(const TrigRecord &work, TrigRecord &record)
{
    std::memcpy(Image(record), Image(work), kImageSize);
    std::memcpy(ClauseArea::Bytes(record) + kDialogBlock, ClauseArea::Bytes(work) + kDialogBlock,
                kDialogBlockSize);
    record.CodeWord = work.CodeWord;
}

// The part is the SD part alone, either the record's own or the copy in a device block. Typed
// values come from the record, while the on/off flags and the bits to keep come from the part. A
// null part is ignored.
void WriteRateCounts(const TrigRecord &record, quint8 *part)
{
    if (!part || record.CodeWord != L::kCodeWord || !IsSet(record))
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const auto at = [part](int recordOffset) { return part + (recordOffset - L::kSdPart); };
    const quint64 rate = record.SampleRate;
    const Options o = ReadOptions(record);

    *at(L::kHostOdly) = OdlyByte(*at(L::kHostOdly), rate, o.hostSlider);
    *at(L::kCardOdly) = OdlyByte(*at(L::kCardOdly), rate, o.cardSlider);
    const quint64 period = PeriodPs(rate);
    // At a period of 2500 ps the 10 ms gap is 4000000 periods. Without a rate the gap is 0 and the
    // division is not reached.
    const quint32 gap = period == 0 ? 0 : quint32(std::min<quint64>(quint64(kGapPs) / period, L::kTicks28));
    WriteU32(at(L::kGapWord), (ReadU32(at(L::kGapWord)) & ~L::kTicks28) | gap);
    const quint32 crc = ReadU32(at(L::kIdleCrcWord));
    // A check that is off keeps the count it had.
    if (crc & L::kIdleCrcOn) {
        const quint32 n = TimeToPeriods(o.idleCrcValue, o.idleCrcUnit, rate, L::kTicks28);
        WriteU32(at(L::kIdleCrcWord), (crc & ~L::kTicks28) | n);
    }
    const quint32 cmd = ReadU32(at(L::kIdleCmdWord));
    // The off marker sits in the count bits themselves, so a count written over it would turn the
    // check on.
    if ((cmd & 0x7FFFFFFFu) != L::kIdleCmdOff) {
        const quint32 n = TimeToPeriods(o.idleCmdValue, o.idleCmdUnit, rate, L::kIdleCmdMax);
        WriteU32(at(L::kIdleCmdWord), (cmd & 0x80000000u) | n);
    }
    Q_UNUSED(b);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block(L::kBlockSize, '\0');
    auto *out = reinterpret_cast<quint8 *>(block.data());
    const quint8 *b = ClauseArea::Bytes(record);
    for (int k = 0; k < L::kBlockChannels; ++k)
        out[ProtocolBlock::kChannels + k] = ProtocolBlockChannel(qint32(ReadU32(b + kChannelWords + 4 * k)), highRate);
    ClauseArea::PackClauseProgram(b + ClauseArea::kArea, out + L::kBlockProgram, true);
    std::memcpy(out + L::kBlockSdPart, b + L::kSdPart, L::kSdPartSize);
    std::memcpy(out + L::kBlockEntries, b + L::kEntries, L::kEntrySize * L::kEvents);
    // Has to follow the copy of the SD part, which would overwrite the new counts. For a record
    // without the code word or the set byte, the copied counts go out as they are.
    WriteRateCounts(record, out + L::kBlockSdPart);
    return block;
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup, bool emmc)
{
    const QByteArray &block = setup.settings;
    const L::ParamColumn &c = emmc ? L::kEmmcColumn : L::kSd30Column;
    const auto *s = reinterpret_cast<const quint8 *>(block.constData());
    // Settings, rate and probe flag each have their own length test, so a short block can still
    // give a rate while its settings are skipped.
    const bool whole = block.size() >= L::kParamNeeded;
    const quint64 rate = block.size() >= c.sampleRate + 8 ? ReadU64(s + c.sampleRate) : 0;
    const bool lower = block.size() > c.probe && (s[c.probe] & 1);

    // This clears the set byte too, so with a short block or the data switch off the record stays
    // unset and gets only channels and the rate.
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    if (whole && s[c.dataSwitch]) {
        // The protocol's fields are mapped into a local copy, as the setup's block is const.
        quint8 image[kImageSize];
        std::memcpy(image, s + L::kParamImage, kImageSize);
        SDTriggerRecord::MapProtocolFields(image, block, emmc);
        WriteU32(b, L::kHeadWord);
        record.SampleRate = rate;
        std::memcpy(b + kImageFirst, image, kImageSize);
        // The dialog block after the image: it owns byte 240.
        std::memset(b + kDialogBlock, 0, kDialogBlockSize);
        b[kProbeKind] = SDProbeSetting::LA;
        b[kDetailFlags] = s[L::kParamDetailBytes];
        b[kDetailIndex] = s[L::kParamDetailBytes + 1];
        // A width code of 3 is no width: 4 bits, as the dialog reads it.
        b[kDataWidth] = quint8(WidthOfCode(s[c.widthCode] & 3));
        std::memcpy(b + kDetailWords, s + L::kParamDetailWords, 16);
        b[kSet] = 1;
    }
    // The bus channels (CLK, CMD, DAT0-DAT7); one outside 0-127 is not
    // connected.
    const QVector<quint16> channels = SDTriggerRecord::ConversionChannels(setup);
    // With the lower flag set, channel 40 becomes 8 and channel 5 stays 5. Byte and word forms are
    // written together, after the clearing of the dialog block that holds the bytes.
    for (int k = 0; k < 10; ++k) {
        int channel = channels[k];
        if (channel > 127)
            channel = SDProbeSetting::kNotConnected;
        else if (lower && channel >= 32)
            channel -= 32;
        WriteU32(b + kChannelWords + 4 * k, quint32(channel));
        b[kChannelBytes + k] = quint8(channel);
    }
    for (int k = 10; k < kProbeSignals; ++k) {
        WriteU32(b + kChannelWords + 4 * k, SDProbeSetting::kNotConnected);
        b[kChannelBytes + k] = SDProbeSetting::kNotConnected;
    }
    // Also has to follow that clearing, which covers these bytes. They end at byte 240, the clause
    // area's first, and the top byte that lands there is 0 for any rate below 2^56.
    WriteU64(b + kFillRate, rate);
}

} // namespace SDDataTriggerRecord
