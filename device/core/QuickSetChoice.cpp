/*
 * Builds the confirmation's state once from the two settings records: the constructor formats both
 * columns and picks each row's starting side by whether its texts differ. Choose then moves single
 * rows, and Options turns the chosen sides into the bits that QuickSetSettings::Merge and ResultOf
 * read.
 */
#include "device/core/QuickSetChoice.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/LaTriggerTypes.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
const char kContext[] = "QuickSetConfirmDialog";

QString OneThreshold(qint64 mv)
{
    // 1000 still prints in millivolts, 1001 becomes "1.001V"; negative values take this branch
    // too, whatever their size.
    if (mv <= 1000)
        return QString::number(mv) + QStringLiteral("mV");
    return QString::number(double(mv) / 1000.0, 'g', 6) + QStringLiteral("V");
}
} // namespace

QuickSetChoice::QuickSetChoice(const QuickSetSettings &recommended, const QuickSetSettings &current,
                               int podCount)
{
    const QuickSetSettings *records[2] = {&recommended, &current};
    for (int side = 0; side < 2; ++side) {
        const QuickSetSettings &r = *records[side];
        texts[TriggerRow][side] = TriggerText(r.triggerType);
        texts[RateRow][side] = RateText(r.sampleRate);
        texts[ThresholdRow][side] = ThresholdText(r.thresholds, podCount);
    }
    texts[ChannelRow][Recommended] = QCoreApplication::translate(kContext, "Overwrite");
    texts[ChannelRow][Current] = QCoreApplication::translate(kContext, "Append");
    // Texts are compared, not values: two settings that format alike count as the same. SlotRow
    // was given no text on either side, so it ends up disabled and on Current.
    for (int row = 0; row < RowCount; ++row) {
        const bool same = texts[row][Recommended] == texts[row][Current];
        recommendedEnabled[row] = !same;
        chosen[row] = same ? Current : Recommended;
    }
}

void QuickSetChoice::Choose(int row, Side side)
{
    if (row < 0 || row >= RowCount)
        return;
    if (side == Recommended && !recommendedEnabled[row])
        return;
    chosen[row] = side;
}

int QuickSetChoice::Options(bool transitionalStorage) const
{
    // The slot bit is set without asking chosen[SlotRow], which the constructor leaves at Current.
    int options = QuickSetSettings::RecommendedSlot;
    if (chosen[ChannelRow] == Recommended)
        options |= QuickSetSettings::OverwriteChannels;
    if (chosen[RateRow] == Recommended)
        options |= QuickSetSettings::RecommendedRate;
    if (chosen[ThresholdRow] == Recommended)
        options |= QuickSetSettings::RecommendedThreshold;
    if (chosen[TriggerRow] == Recommended)
        options |= QuickSetSettings::RecommendedTrigger;
    if (transitionalStorage)
        options |= QuickSetSettings::TransitionalStorage;
    return options;
}

QString QuickSetChoice::RateText(quint64 rate)
{
    if (rate == 0)
        return QCoreApplication::translate(kContext, "Maximum");
    return FormatFrequencyText(double(rate), 1);
}

QString QuickSetChoice::ThresholdText(const qint64 *thresholds, int podCount)
{
    bool allEqual = true;
    for (int i = 1; i < podCount && i < QuickSetSettings::kThresholdCount; ++i)
        allEqual = allEqual && thresholds[i] == thresholds[0];
    // Thresholds 1600, 1600, 800 give "1.6V" for two pods and "1.6V/1.6V/800mV" for three.
    if (allEqual || podCount <= 0)
        return OneThreshold(thresholds[0]);
    QStringList parts;
    for (int i = 0; i < podCount && i < QuickSetSettings::kThresholdCount; ++i)
        parts << OneThreshold(thresholds[i]);
    return parts.join(QLatin1Char('/'));
}

QString QuickSetChoice::TriggerText(qint32 type)
{
    return LaTriggerTypes::Text(type, kContext);
}
