/*
 * Turns label channels, values and times into the masks, counts and words of a LaTrigSetting, and
 * converts the dialogs' text fields to and from numbers. LabelValueMasks makes the value and care
 * pair that the time-out and width builders take as input. Both builders convert nanoseconds to
 * whole periods through CountPeriodNs and finish their range checks before EmptyTrigSetting, so a
 * refused time leaves the caller's block intact.
 */
#include "trigger/core/LaTrigSettingBuild.h"

#include "trigger/core/TimerDelayText.h"
#include "waveform/core/LaLabelContext.h"

#include <cmath>

namespace {

constexpr quint64 kTimeoutLevelCount = quint64(1) << 31;
// Fifteen, not sixteen: level 0 holds the inverse pattern and carries no count, which leaves
// levels 1 to 15 for the time.
constexpr quint64 kTimeoutMaxPeriods = 15 * kTimeoutLevelCount;
constexpr quint64 kWidthMaxPeriods = LaTrigSetting::kWidthTimeMask;

} // namespace

void SetMaskBit(LaTrigSetting::Mask *mask, int channel, bool on)
{
    // A negative channel would give a negative shift below, which is undefined, so the range test
    // has to come first.
    if (channel < 0 || channel > 127)
        return;
    // The mask sits in a packed record: its words are written in place, never
    // through a reference that would claim their alignment.
    const quint64 bit = quint64(1) << (channel % 64);
    if (channel < 64)
        mask->low = on ? mask->low | bit : mask->low & ~bit;
    else
        mask->high = on ? mask->high | bit : mask->high & ~bit;
}

bool MaskBit(const LaTrigSetting::Mask &mask, int channel)
{
    if (channel < 0 || channel > 127)
        return false;
    return ((channel < 64 ? mask.low : mask.high) >> (channel % 64)) & 1;
}

LaLevelMasks LabelValueMasks(const QVector<int> &channels, qint64 value)
{
    LaLevelMasks masks;
    const quint64 widened = quint64(value);
    for (int k = 0; k < channels.size(); ++k) {
        const int c = channels[k];
        SetMaskBit(&masks.care, c, true);
        // The modulo keeps the shift below 64, where it is defined; the 65th channel of a wide
        // label therefore takes bit 0 of the value again.
        SetMaskBit(&masks.value, c, (widened >> (k % 64)) & 1);
    }
    return masks;
}

void SetSingleLevelHead(LaTrigSetting *setting)
{
    setting->levelWord[0] = 1;
    setting->sequenceStart = 1;
    setting->sequenceEnd = 1;
}

quint64 CountPeriodNs(quint64 counterRate)
{
    if (counterRate == 0)
        return 0;
    // Truncation sets the unit of every count: 300 MHz gives 3 ns, not 3.33. A rate above 1 GHz
    // truncates to 0, which the builders refuse just like a missing rate.
    return quint64(std::trunc(1e9 / double(counterRate)));
}

bool BuildTimeoutTrigSetting(LaTrigSetting *setting, const LaLevelMasks &masks, quint64 timeNs,
                             quint64 counterRate)
{
    const quint64 period = CountPeriodNs(counterRate);
    if (period == 0)
        return false;
    // Whole periods only: 100 ns at a 3 ns period gives 33.
    quint64 n = timeNs / period;
    if (n > kTimeoutMaxPeriods)
        return false;
    EmptyTrigSetting(setting);
    setting->levelWord[0] = 1;
    setting->sequenceStart = 1;
    setting->thenBits = 1;
    setting->timeoutWord = 1;
    // Inverts only the cared-for channels, leaving the others 0: care 0b11 with value 0b01 gives
    // 0b10.
    setting->value[0] = {masks.care.low & ~masks.value.low, masks.care.high & ~masks.value.high};
    setting->care[0] = masks.care;
    int last = 1;
    // Spends the periods level by level. For n = 2^31 + 5, level 1 counts 2^31, level 2 counts 5,
    // last becomes 2 and sequenceEnd is 1 << 2 = 4.
    for (int level = 1; n > 0 && level < LaTrigSetting::kLevels; ++level) {
        setting->levelWord[level] = quint16(1u << level);
        setting->value[level] = masks.value;
        setting->care[level] = masks.care;
        last = level;
        // Strictly greater, so exactly 2^31 periods fit in one level and no further level with a
        // zero count follows.
        if (n > kTimeoutLevelCount) {
            setting->levelCount[level] = quint32(kTimeoutLevelCount);
            n -= kTimeoutLevelCount;
        } else {
            setting->levelCount[level] = quint32(n);
            n = 0;
        }
    }
    setting->sequenceEnd = quint16(1u << last);
    return true;
}

bool BuildWidthTrigSetting(LaTrigSetting *setting, const LaLevelMasks &masks, quint64 t1Ns, quint64 t2Ns,
                           quint64 counterRate, quint64 code)
{
    const quint64 period = CountPeriodNs(counterRate);
    if (period == 0)
        return false;
    const quint64 p1 = t1Ns / period;
    const quint64 p2 = t2Ns / period;
    if (p1 > kWidthMaxPeriods || p2 > kWidthMaxPeriods)
        return false;
    EmptyTrigSetting(setting);
    // The range check above keeps p1 within bits 0-35, so the OR cannot disturb the condition
    // bits.
    setting->widthWord1 = (code << LaTrigSetting::kWidthConditionShift) | p1;
    setting->widthWord2 = p2;
    setting->levelWord[0] = 1;
    setting->sequenceStart = 1;
    setting->value[0] = masks.value;
    setting->care[0] = masks.care;
    return true;
}

WidthChoice WidthConditionChoice(int index)
{
    switch (index) {
    case 0:
        return {LaTrigSetting::WidthBetween, false};
    case 1:
        return {LaTrigSetting::WidthOutside, false};
    case 2:
        return {LaTrigSetting::WidthAbove, false};
    case 3:
        return {LaTrigSetting::WidthAtMost, false};
    case 4:
        return {LaTrigSetting::WidthBetween, true};
    case 5:
        return {LaTrigSetting::WidthOutside, true};
    default:
        // Reached by index 5's successor and by an index outside the list, a negative one
        // included, so a valid code is returned for every input.
        return {LaTrigSetting::WidthAtMost, true};
    }
}

int ValidTimeUnit(int unit)
{
    return unit >= 1 && unit <= 4 ? unit : 1;
}

quint64 TimeFieldNs(const QString &text, int unit, bool *isNumber)
{
    // The unit becomes a power of ten: unit 1 (ns) scales by 10^0, unit 3 by 10^6.
    return TimerDelayText::ScaledDecimal(text, 3 * (ValidTimeUnit(unit) - 1), isNumber);
}

quint64 DelayFieldPs(const QString &text, int unit)
{
    // Units start at 0 here, unlike the time fields, and the result is in ps, so ns already scales
    // by 10^3 and s by 10^12. An index out of range is clamped to the nearest end.
    return TimerDelayText::ScaledDecimal(text, 3 * (qBound(0, unit, 3) + 1));
}

void DelayFieldShown(qint64 delayPs, qint64 *number, int *unit)
{
    qint64 d = delayPs / 1000;
    int u = 0;
    // 3,000,000,000 ps is 3,000,000 ns and is shown as 3 with unit 2; 2,500,000 ps stays 2500 with
    // unit 0. Zero divides evenly forever, so the bound on u is what ends the loop for it.
    while (u < 3 && d % 1000 == 0) {
        d /= 1000;
        ++u;
    }
    *number = d;
    *unit = u;
}

qint64 ReadHexValueText(const QString &input)
{
    QString text = input.toLower();
    if (text.endsWith('h'))
        text.chop(1);
    // The field shows the low 32 bits ("FFFFFFFFh" for -1), so the whole
    // unsigned range reads back as the signed number it was shown from.
    bool ok = false;
    const uint bits = text.toUInt(&ok, 16);
    if (ok)
        return qint64(qint32(bits));
    // Reached when the unsigned parse fails, which lets a signed text such as "-5" through as -5.
    const int v = text.toInt(&ok, 16);
    return ok ? qint64(v) : 0;
}

int LabelWidthOf(const LaLabelContext *labels, const QString &name)
{
    if (!labels)
        return 1;
    const auto width = [labels](int i) {
        const int kind = labels->LabelKind(i);
        // The kind is tested before the channels are requested, so a label of another kind counts
        // as 0 wide whatever channels it has.
        if (kind < LaLabelContext::SingleChannel || kind > LaLabelContext::Decode)
            return 0;
        return labels->LabelTriggerChannels(i).size();
    };
    if (name.isEmpty())
        return labels->LabelCount() > 0 ? width(0) : 0;
    for (int i = 0; i < labels->LabelCount(); ++i) {
        if (labels->LabelName(i) == name)
            return width(i);
    }
    return 1;
}
