/*
 * Applies the confirmation's option bits: Merge overwrites the recommended record in place
 * wherever a row's bit is clear, and ResultOf maps the overwrite and storage bits to the page's
 * result.
 */
#include "device/core/QuickSetSettings.h"

void QuickSetSettings::Merge(QuickSetSettings &recommended, const QuickSetSettings &current, int options)
{
    if (!(options & RecommendedRate))
        recommended.sampleRate = current.sampleRate;
    if (!(options & RecommendedThreshold)) {
        for (int i = 0; i < kThresholdCount; ++i)
            recommended.thresholds[i] = current.thresholds[i];
    }
    if (!(options & RecommendedSlot))
        recommended.probeSlot = current.probeSlot;
    if (!(options & RecommendedTrigger))
        recommended.triggerType = current.triggerType;
}

int QuickSetSettings::ResultOf(int options)
{
    int result = ResultApplied;
    // One of the two is added in each case: options 0x300 give 1 + 2 + 128 = 131.
    result += (options & OverwriteChannels) ? ResultOverwrite : ResultAppend;
    if (options & TransitionalStorage)
        result += ResultTransitional;
    return result;
}
