/*
 * Converts the I2S dialog's settings to and from a trigger record and builds the 78-byte device
 * block from that record. Store writes a host part, which Read shows again, and the settings area
 * in the device's encoding, which BuildBlock copies unchanged. On the way levels become
 * left-aligned sample counts and timing limits become 5 ns ticks. The IsSet byte, written by Store
 * and FillFromSetup, decides whether BuildBlock sends the settings area at all.
 */
#include "trigger/protocol/i2s/core/I2STriggerRecord.h"

#include "trigger/core/BitPattern.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/TriggerPatternText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace I2STriggerLayout;

namespace {

constexpr int kDefaultFullScale = 2000;
// Store replaces a width not listed here with the first entry, and Read ignores one. The items of
// the dialog's width combo have to match this list.
constexpr int kOfferedBits[] = {8, 16, 24, 32};
// The block's compare codes by compare index: ">=" is 3 and "<=" is 2.
constexpr quint8 kCompareCodes[kCompares] = {0, 1, 3, 2, 4, 5};

// In Timing order, like the texts below, and both have to agree: 360 ns is 71 ticks by TicksOfNs,
// and a limit that is off is 255 here and "0" there.
constexpr quint8 kMasterTicks[kTimings] = {71, 87, 31, 31, 255, 19};
constexpr quint8 kSlaveTicks[kTimings] = {71, 87, 31, 31, 11, 255};
const char *const kMasterTexts[kTimings] = {"360", "440", "160", "160", "0", "100"};
const char *const kSlaveTexts[kTimings] = {"360", "440", "160", "160", "60", "0"};

quint8 *At(TrigRecord &record, int offset)
{
    return ClauseArea::Bytes(record) + offset;
}
const quint8 *At(const TrigRecord &record, int offset)
{
    return ClauseArea::Bytes(record) + offset;
}

double ReadF64(const TrigRecord &record, int offset)
{
    double v = 0;
    // Copied bytewise, because the record's offsets promise no alignment for a double.
    std::memcpy(&v, At(record, offset), sizeof v);
    return v;
}
void WriteF64(TrigRecord &record, int offset, double v)
{
    std::memcpy(At(record, offset), &v, sizeof v);
}

quint32 Shifted(qint64 count, int shift)
{
    // Shifted as an unsigned word: a negative count keeps its two's
    // complement bits.
    return shift >= 32 ? 0u : quint32(qint32(count)) << shift;
}

// A value of `bits` bits read as signed; the most negative one counts as
// −(2^(bits−1) − 1), so that its magnitude fits.
qint64 SignedOfBits(quint64 value, int bits)
{
    const qint64 half = qint64(1) << (bits - 1);
    const qint64 full = half - 1;
    qint64 v = qint64(value & ((quint64(1) << bits) - 1));
    // With 8 bits half is 128, so FFh becomes 255 − 256 = −1, and 80h becomes −128, which the last
    // line raises to −127.
    if (v >= half)
        v -= qint64(1) << bits;
    return std::max(v, -full);
}

int IntOf(const QString &text)
{
    bool ok = false;
    // Text that is not a whole number gives 0, so callers cannot tell it from an entered 0.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

double NumberOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

I2STrigSettings I2STrigSettings::Defaults()
{
    I2STrigSettings s;
    // The member initialisers cover everything but the timing texts, which would otherwise stay
    // empty.
    for (int t = 0; t < kTimings; ++t)
        s.timing[t] = QLatin1String(kMasterTexts[t]);
    return s;
}

namespace I2STriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static const ProtocolFamilyLayout layout{kBlockSize, 3, kChannels, kSettings, kSettingsSize, 0, 0};
    return layout;
}

qint32 LevelToCount(bool dB, double level, int bits, int fullScale)
{
    // One bit would make full 0, and more than 32 would not fit the qint32 result.
    bits = std::max(2, std::min(32, bits));
    const double full = double((qint64(1) << (bits - 1)) - 1);
    if (std::isnan(level))
        return 0;
    double count = 0;
    if (dB) {
        // Without this test 0 dB would give full scale, since 10^0 is 1.
        if (level == 0)
            return 0;
        // 20 dB at 16 bits is 32767 × 0.1, cut to 3276. The entry's sign is ignored, so −20 gives
        // the same positive count.
        count = full * std::pow(10.0, -std::fabs(level) / 20.0);
    } else {
        const double scale = fullScale > 0 ? fullScale : kDefaultFullScale;
        count = level / scale * full;
    }
    // Held within ±full before the cast, as converting a double outside qint32 is undefined. At 16
    // bits and 2000 mV full scale, 1000 mV is 16383.5 and gives 16383, while 3000 mV stops at
    // 32767.
    return qint32(std::trunc(std::max(-full, std::min(full, count))));
}

quint8 TicksOfNs(int ns)
{
    ns = std::max(0, std::min(kMaxTimingNs, ns));
    // Rounds up to whole ticks: 360 ns gives 72 − 1 = 71, 1 ns gives 0 and 1275 ns gives 254. Only
    // 0 ns reaches −1, which wraps to the off code 255.
    return quint8((ns + kTickNs - 1) / kTickNs - 1);
}

int NsOfTicks(quint8 ticks)
{
    return ticks == kTickOff ? 0 : (int(ticks) + 1) * kTickNs;
}

bool TimingFits(const QString &text)
{
    bool ok = false;
    const int ns = text.trimmed().toInt(&ok);
    return ok && ns >= 0 && ns <= kMaxTimingNs;
}

const quint8 *PresetTicks(int preset)
{
    // Custom gets the Master values here too, so a caller has to test for Custom first.
    return preset == Slave ? kSlaveTicks : kMasterTicks;
}

const char *const *PresetTexts(int preset)
{
    return preset == Slave ? kSlaveTexts : kMasterTexts;
}

bool IsSet(const TrigRecord &record)
{
    return *At(record, kIsSet) != 0;
}

void Store(TrigRecord &record, const I2STrigSettings &s)
{
    using ClauseArea::WriteU16;
    using ClauseArea::WriteU32;
    // The branches below count on this clearing: the unit byte is not written for Value, nor the
    // pattern words for dB and voltage, and they then have to read as zero.
    std::memset(At(record, 48), 0, size_t(TrigRecord::kSize - 48));
    for (int k = 0; k < 3; ++k)
        SetProtocolChannelWord(record, Layout(), k, s.channels[k]);

    const int bits =
        std::find(std::begin(kOfferedBits), std::end(kOfferedBits), s.bits) != std::end(kOfferedBits)
            ? s.bits
            : kOfferedBits[0];
    *At(record, kWordBits) = quint8(bits - 1);
    // Samples sit at the top of the 32-bit level words: a 16-bit count moves up by 16, a 24-bit
    // one by 8.
    const int shift = 32 - bits;
    const quint32 lowMask = shift >= 32 ? 0xFFFFFFFFu : (quint32(1) << shift) - 1;
    const int method = s.method >= 0 && s.method < kMethods ? s.method : DataMatch;
    const int compare = s.compare >= 0 && s.compare < kCompares ? s.compare : Equal;
    *At(record, kMethod) = quint8(method);
    *At(record, kCompare) = quint8(compare);
    *At(record, kIsSet) = 1;
    quint8 select = quint8(s.channelSelect == Left || s.channelSelect == Right ? s.channelSelect : Both);
    const QString fullScaleText = s.fullScale.trimmed();
    // An empty entry stores 2000. Text that is no number stores 0, for which LevelToCount reckons
    // with 2000 as well.
    const int fullScale = fullScaleText.isEmpty() ? kDefaultFullScale : IntOf(fullScaleText);
    WriteU32(At(record, kFullScale), quint32(fullScale));
    const double levelA = NumberOf(s.levelA);
    const double levelB = NumberOf(s.levelB);
    WriteF64(record, kLevelA, levelA);
    WriteF64(record, kLevelB, levelB);

    const bool edge = method == RisingEdge || method == FallingEdge || method == Glitch;
    const bool band = method == Mute || method == Clip;
    quint32 a = 0, maskA = 0, b = 0, maskB = 0;
    if (s.unit == Decibel || s.unit == Voltage) {
        const bool dB = s.unit == Decibel;
        *At(record, kUnit) = quint8(s.unit);
        const qint64 countA = LevelToCount(dB, levelA, bits, fullScale);
        qint64 lowA = countA, highB = countA;
        // A dB count is never negative, so it can span a band from −count to +count. The edge
        // methods keep one threshold in both words.
        if (dB && !edge) {
            lowA = -countA;
            highB = countA;
        } else if (!dB && band) {
            // The sign of the entry does not matter for a band: at 16 bits and 2000 mV full scale,
            // 1000 and −1000 mV both give ±16383, stored as C0010000h and 3FFF0000h.
            lowA = -std::llabs(countA);
            highB = std::llabs(countA);
        } else if (!dB && !edge) {
            highB = LevelToCount(false, levelB, bits, fullScale);
        }
        a = Shifted(lowA, shift);
        b = Shifted(highB, shift);
        maskA = maskB = lowMask;
    } else {
        quint64 valueA = 0, careA = 0, valueB = 0, careB = 0;
        ReadTriggerPattern(s.levelA, bits).ToValueMask(&valueA, &careA);
        ReadTriggerPattern(s.levelB, bits).ToValueMask(&valueB, &careB);
        WriteU32(At(record, kPatternA), quint32(valueA));
        WriteU32(At(record, kPatternACare), quint32(careA));
        WriteU32(At(record, kPatternB), quint32(valueB));
        WriteU32(At(record, kPatternBCare), quint32(careB));
        a = Shifted(qint64(valueA), shift);
        maskA = Shifted(qint64(careA), shift);
        b = Shifted(qint64(valueB), shift);
        maskB = Shifted(qint64(careB), shift);
        if (band) {
            // The band comes from the pattern's magnitude: 80h at 8 bits counts as −127 and gives
            // 81000000h and 7F000000h.
            const qint64 level = std::llabs(SignedOfBits(valueA, bits));
            a = Shifted(-level, shift);
            b = Shifted(level, shift);
        }
    }

    quint8 code = kCompareCodes[compare];
    // Mute and Clip use the codes of In Range and Not In Range on the band built above. The host
    // byte kCompare still keeps the combo's choice.
    if (method == Mute)
        code = 4;
    else if (method == Clip)
        code = 5;
    *At(record, kCompareCode) = code;

    bool ok = false;
    const int frames = s.duration.trimmed().toInt(&ok);
    // Stored less one so that 65536 frames fit 16 bits. Any other text stores 0, which means one
    // frame.
    WriteU16(At(record, kDuration), quint16(ok && frames >= 1 && frames <= 65536 ? frames - 1 : 0));

    // The enum values 1 to 3 go out as the device's edge codes, so Method must not be reordered.
    // Glitch on the right channel gives 3 | 3 << 4 = 33h.
    const quint8 edgeCode = edge ? quint8(method) : 0;
    *At(record, kEdgeSelect) = quint8(edgeCode | select << kChannelSelectShift);
    *At(record, kFlags) = method == TimingViolation ? kTimingCheck : kDataCondition;

    const int preset = s.preset == Master || s.preset == Slave ? s.preset : Custom;
    *At(record, kPreset) = quint8(preset);
    for (int t = 0; t < kTimings; ++t) {
        // Presets take their ticks from the table and ignore the texts in s.timing. The offsets go
        // through kTickOffsets because bytes 256-261 are not in Timing order.
        if (preset == Custom) {
            const int ns = std::max(0, std::min(kMaxTimingNs, IntOf(s.timing[t])));
            *At(record, kCustomTiming + t) = quint8(ns);
            *At(record, kTickOffsets[t]) = TicksOfNs(ns);
        } else {
            *At(record, kCustomTiming + t) = PresetTicks(preset)[t];
            *At(record, kTickOffsets[t]) = PresetTicks(preset)[t];
        }
    }

    if (method == DataMatch) {
        if (compare == InRange || compare == NotInRange) {
            // Compared as signed words, which works for every width because the sign bit is always
            // bit 31. At 8 bits, 10h and F0h (−16) are swapped, while the host part keeps them as
            // entered.
            if (qint32(a) > qint32(b)) {
                std::swap(a, b);
                std::swap(maskA, maskB);
            }
        } else {
            b = a;
            maskB = maskA;
        }
    }
    WriteU32(At(record, kBlockLevelA), a);
    WriteU32(At(record, kBlockMaskA), maskA);
    WriteU32(At(record, kBlockLevelB), b);
    WriteU32(At(record, kBlockMaskB), maskB);
}

I2STrigSettings Read(const TrigRecord &record, const I2STrigSettings &shown)
{
    using ClauseArea::ReadU16;
    using ClauseArea::ReadU32;
    I2STrigSettings s = shown;
    for (int k = 0; k < 3; ++k)
        s.channels[k] = ProtocolChannelWord(record, Layout(), k);
    // Settled before the patterns, which are formatted with s.bits. A zeroed byte reads as 1 bit,
    // which is not offered, so the shown width stays.
    const int bits = (*At(record, kWordBits) & 0x1F) + 1;
    if (std::find(std::begin(kOfferedBits), std::end(kOfferedBits), bits) != std::end(kOfferedBits))
        s.bits = bits;
    const int method = *At(record, kMethod);
    s.method = method < kMethods ? method : DataMatch;
    const int compare = *At(record, kCompare);
    s.compare = compare < kCompares ? compare : Equal;
    const int select = (*At(record, kEdgeSelect) >> kChannelSelectShift) & 3;
    s.channelSelect = select == Left ? Left : select == Both ? Both : Right;
    s.fullScale = QString::number(qint32(ReadU32(At(record, kFullScale))));
    const int unit = *At(record, kUnit);
    if (unit == Voltage || unit == Decibel) {
        s.unit = unit;
        // Six significant digits: 1234.5678 comes back as 1234.57, and a later Store keeps that.
        s.levelA = QString::number(ReadF64(record, kLevelA), 'g', 6);
        s.levelB = QString::number(ReadF64(record, kLevelB), 'g', 6);
    } else {
        s.unit = Value;
        const auto text = [&](int value, int care) {
            const BitPattern p = PatternOf(ReadU32(At(record, value)), ReadU32(At(record, care)), s.bits);
            return QString::fromLatin1(FormatBitPattern(p, 16));
        };
        s.levelA = text(kPatternA, kPatternACare);
        s.levelB = text(kPatternB, kPatternBCare);
    }
    s.duration = QString::number(int(ReadU16(At(record, kDuration))) + 1);
    const int preset = *At(record, kPreset);
    s.preset = preset == Slave || preset == Custom ? preset : Master;
    // Custom limits come back from the ticks, so they show rounded up to 5 ns: 101 ns is stored as
    // 20 and shown as 105.
    for (int t = 0; t < kTimings; ++t) {
        s.timing[t] = s.preset == Custom ? QString::number(NsOfTicks(*At(record, kTickOffsets[t])))
                                         : QLatin1String(PresetTexts(s.preset)[t]);
    }
    return s;
}

QByteArray BuildBlock(const TrigRecord &record)
{
    QByteArray block(kBlockSize, '\0');
    quint8 *out = reinterpret_cast<quint8 *>(block.data());
    // The instrument takes I2S at any rate with the channels of the low
    // numbering.
    for (int k = 0; k < Layout().channelWords; ++k)
        out[ProtocolBlock::kChannels + k] =
            ProtocolBlockChannel(ProtocolChannelWord(record, Layout(), k), false);
    // Only the settings area is copied; the host part stays behind. The channels above are filled
    // in even for a record never set.
    if (IsSet(record))
        std::memcpy(out + kBlockSettings, At(record, kSettings), size_t(kSettingsSize));
    return block;
}

void FillFromSetup(TrigRecord &record, const QVector<quint16> &channels)
{
    // Changes channels and two marks only, so the other flag bits and settings survive. A later
    // Store assigns the flags afresh and drops the setup bit.
    for (int k = 0; k < 3; ++k)
        SetProtocolChannelWord(record, Layout(), k, k < channels.size() ? channels[k] : k);
    *At(record, kFlags) |= kFromProtocolSetup;
    *At(record, kIsSet) = 1;
}

} // namespace I2STriggerRecord
