/*
 * Stores the trigger condition of each channel as bits spread over four 128-bit masks per level,
 * and computes the channel, name and place of grid buttons. Adding only sets bits, so a level is
 * rewritten by clearing it once and then adding the condition of each channel. Reading resolves
 * the bits in a fixed order, care before edges. Nothing is kept between calls; the state is in the
 * setting passed in.
 */
#include "trigger/core/ChannelTriggerConditions.h"

namespace {

// Guards the array index and the bit position in Read and Add. It also turns away the -1 that
// ChannelOfButton gives for a button without a channel.
bool Valid(int level, int channel)
{
    return level >= 0 && level < LaTrigSetting::kLevels && channel >= 0 &&
           channel < ChannelTriggerConditions::kChannels;
}

bool Bit(const LaTrigSetting::Mask &mask, int channel)
{
    // Channel 70, for example, is bit 6 of the high word.
    const quint64 word = channel < 64 ? mask.low : mask.high;
    return (word >> (channel & 63)) & 1;
}

// The block is packed: its words are read and written as values, never
// through a reference that assumes their alignment.
void SetBit(LaTrigSetting::Mask &mask, int channel)
{
    const quint64 bit = quint64(1) << (channel & 63);
    if (channel < 64)
        mask.low = mask.low | bit;
    else
        mask.high = mask.high | bit;
}

} // namespace

int ChannelTriggerConditions::Read(const LaTrigSetting &setting, int level, int channel)
{
    if (!Valid(level, channel))
        return Any;
    // The care bit tells Low from Any, as the value bit is clear in both.
    if (Bit(setting.care[level], channel))
        return Bit(setting.value[level], channel) ? High : Low;
    if (Bit(setting.rising[level], channel))
        return Bit(setting.falling[level], channel) ? Either : Rising;
    if (Bit(setting.falling[level], channel))
        return Falling;
    return Any;
}

// Conditions added to one channel combine: Rising and then Falling reads back as Either, and Low
// after High still reads High because the value bit stays. Any adds nothing, so it can't undo an
// earlier condition.
void ChannelTriggerConditions::Add(LaTrigSetting &setting, int level, int channel, int condition)
{
    if (!Valid(level, channel))
        return;
    switch (condition) {
    case High:
        SetBit(setting.value[level], channel);
        SetBit(setting.care[level], channel);
        break;
    case Low:
        SetBit(setting.care[level], channel);
        break;
    case Rising:
        SetBit(setting.rising[level], channel);
        break;
    case Falling:
        SetBit(setting.falling[level], channel);
        break;
    case Either:
        SetBit(setting.rising[level], channel);
        SetBit(setting.falling[level], channel);
        break;
    default:
        break;
    }
}

void ChannelTriggerConditions::ClearLevel(LaTrigSetting &setting, int level)
{
    if (level < 0 || level >= LaTrigSetting::kLevels)
        return;
    for (LaTrigSetting::Mask *mask :
         {&setting.value[level], &setting.care[level], &setting.rising[level], &setting.falling[level]})
        *mask = LaTrigSetting::Mask{0, 0};
}

int ChannelTriggerConditions::ChannelOfButton(int index, int firstChannel, bool podB)
{
    if (!podB)
        return firstChannel + index;
    // With firstChannel 32, button 4 is channel 32 and button 3 has none.
    return index < kPodBSkipped ? -1 : firstChannel + index - kPodBSkipped;
}

QString ChannelTriggerConditions::ButtonName(int index, int firstChannel, bool podB, bool podNames)
{
    if (!podNames)
        return QString::number(index);
    const int channel = firstChannel + index;
    // Every 32 channels advance the letter: channel 37 is B5 without pod-B mapping.
    const QChar pod = QLatin1Char(char((podB ? 'B' : 'A') + channel / kPodChannels));
    return QStringLiteral("%1%2").arg(pod).arg(channel % kPodChannels);
}

// The cell size is what remains after nine gaps, divided by eight in both directions, so the
// height is laid out for eight rows. With width 178 and gap 2, w is 20, column 0 starts at x 156
// and column 7 at x 2. Pixels lost in the division end up at the left and bottom edges.
QRect ChannelTriggerConditions::ButtonRect(int index, int width, int height, int hGap, int vGap)
{
    const int w = (width - (kColumns + 1) * hGap) / kColumns;
    const int h = (height - (kColumns + 1) * vGap) / kColumns;
    const int column = index % kColumns;
    const int row = index / kColumns;
    return QRect(width - (column + 1) * (w + hGap), vGap + row * (h + vGap), w + 1, h + 1);
}

const char *ChannelTriggerConditions::MenuText(int condition)
{
    // The order must follow the values of Condition, which index this table.
    static const char *const kTexts[kConditionCount] = {
        QT_TRANSLATE_NOOP("LaChannelTrigger", "Low"),    QT_TRANSLATE_NOOP("LaChannelTrigger", "High"),
        QT_TRANSLATE_NOOP("LaChannelTrigger", "Any"),    QT_TRANSLATE_NOOP("LaChannelTrigger", "Rising"),
        QT_TRANSLATE_NOOP("LaChannelTrigger", "Falling"), QT_TRANSLATE_NOOP("LaChannelTrigger", "Either")};
    return condition >= 0 && condition < kConditionCount ? kTexts[condition] : "";
}
