#pragma once

#include "device/core/QuickSetSettings.h"

#include <QString>

// The rules of the quick-setting confirmation without its widgets: the texts
// of both columns, which side of each row is chosen, and the option bits of
// the choice. The dialog shows this state and forwards the user's clicks.
class QuickSetChoice
{
public:
    enum Row
    {
        TriggerRow = 0,
        RateRow = 1,
        ThresholdRow = 2,
        SlotRow = 3, // never shown: the recommended slot is always taken
        ChannelRow = 4,
        RowCount = 5,
    };
    enum Side
    {
        Recommended = 0,
        Current = 1,
    };

    QuickSetChoice(const QuickSetSettings &recommended, const QuickSetSettings &current, int podCount);

    QString Text(int row, Side side) const { return texts[row][side]; }
    // A row whose two texts are equal can only keep the current value.
    bool RecommendedEnabled(int row) const { return recommendedEnabled[row]; }
    Side Chosen(int row) const { return chosen[row]; }
    // A click on a side of a row; the disabled recommended side stays unchosen.
    void Choose(int row, Side side);
    // The option bits of the choice, with the transitional-storage check box.
    int Options(bool transitionalStorage) const;

    // Column texts: "Maximum" for rate 0, else the frequency with one decimal.
    static QString RateText(quint64 rate);
    // "1000mV", "1.6V"; the first pod's text when the first podCount are equal
    // or podCount < 1, else the texts of the first podCount joined by "/".
    static QString ThresholdText(const qint64 *thresholds, int podCount);
    static QString TriggerText(qint32 type);

private:
    QString texts[RowCount][2];
    bool recommendedEnabled[RowCount];
    Side chosen[RowCount];
};
