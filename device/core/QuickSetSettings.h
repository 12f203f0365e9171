#pragma once

#include <QtGlobal>

// The capture settings a quick environment proposes (recommended) and those
// in force (current), compared row by row in the quick-setting confirmation
// and merged by the user's choice. Zero-filled before use.
struct QuickSetSettings
{
    static constexpr int kThresholdCount = 16;

    quint64 sampleRate = 0;                  // Hz; 0 = the highest rate
    qint64 thresholds[kThresholdCount] = {}; // mV per pod (threshold group)
    qint32 triggerType = 0;                  // LA trigger type 0 to 29
    quint8 probeSlot = 0;                    // storage probe slot 0 or 1
    quint8 transitionalStorage = 0;          // 1: transitional storage on

    // Option bits of the confirmation: which recommended rows were chosen.
    enum Option
    {
        RecommendedRate = 0x1,
        RecommendedThreshold = 0x2,
        RecommendedSlot = 0x4, // always set: the recommended slot is always taken
        RecommendedTrigger = 0x8,
        OverwriteChannels = 0x100,
        TransitionalStorage = 0x200,
    };
    // Bits of the quick-setting result the page hands on.
    enum Result
    {
        ResultApplied = 1,
        ResultOverwrite = 2,
        ResultAppend = 4,
        ResultTransitional = 128,
    };

    // Takes into `recommended` the current value of every row whose
    // recommended option is clear (rate, all thresholds, slot, trigger type).
    static void Merge(QuickSetSettings &recommended, const QuickSetSettings &current, int options);
    // The page's result of an accepted confirmation: applied, overwrite or
    // append, and transitional storage.
    static int ResultOf(int options);
};
