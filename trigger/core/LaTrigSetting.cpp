/*
 * Puts a caller-owned setting into one of three starting states; the two richer ones call
 * EmptyTrigSetting first, because it wipes the whole block and would erase anything written before
 * it.
 */
#include "trigger/core/LaTrigSetting.h"

#include <cstring>

void EmptyTrigSetting(LaTrigSetting *setting)
{
    std::memset(setting, 0, sizeof(*setting));
    // Zero in the condition bits would mean WidthAtMost, so "no condition" must be written
    // explicitly.
    setting->widthWord1 = quint64(LaTrigSetting::NoWidthCondition) << LaTrigSetting::kWidthConditionShift;
    for (int level = 0; level < LaTrigSetting::kLevels; ++level)
        setting->levelCount[level] = LaTrigSetting::kNoCount;
}

void ResetTrigSettingBlock(LaTrigSetting *setting)
{
    EmptyTrigSetting(setting);
    for (int level = 0; level < LaTrigSetting::kLevels; ++level)
        setting->levelWord[level] = quint16(1u << level);
    setting->sequenceStart = 1;
    setting->sequenceEnd = 0xFFFF;
}

void QuickEnvironmentTrigSetting(LaTrigSetting *setting)
{
    EmptyTrigSetting(setting);
    setting->levelWord[0] = 1;
    setting->sequenceStart = 1;
    setting->sequenceEnd = 1;
    setting->rising[0].low = 1;
}
