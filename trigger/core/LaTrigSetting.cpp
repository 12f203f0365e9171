#include "trigger/core/LaTrigSetting.h"

#include <cstring>

namespace {

// All zero but no width condition and no level counts.
void EmptyBlock(LaTrigSetting *setting)
{
    std::memset(setting, 0, sizeof(*setting));
    setting->widthWord1 = quint64(LaTrigSetting::NoWidthCondition) << LaTrigSetting::kWidthConditionShift;
    for (int level = 0; level < LaTrigSetting::kLevels; ++level)
        setting->levelCount[level] = LaTrigSetting::kNoCount;
}

} // namespace

void ResetTrigSettingBlock(LaTrigSetting *setting)
{
    EmptyBlock(setting);
    for (int level = 0; level < LaTrigSetting::kLevels; ++level)
        setting->levelWord[level] = quint16(1u << level);
    setting->sequenceStart = 1;
    setting->sequenceEnd = 0xFFFF;
}

void QuickEnvironmentTrigSetting(LaTrigSetting *setting)
{
    EmptyBlock(setting);
    setting->levelWord[0] = 1;
    setting->sequenceStart = 1;
    setting->sequenceEnd = 1;
    setting->rising[0].low = 1;
}
