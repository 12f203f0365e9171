/*
 * Fills the device block from a setting by copying the head verbatim and narrowing each level's
 * masks to their low words.
 */
#include "trigger/core/LaDeviceTrigBlock.h"

#include <cstring>

void BuildLaTrigBlock(const LaTrigSetting &setting, quint64 sampleRate, LaDeviceTrigBlock *block)
{
    Q_UNUSED(sampleRate);
    // The head is 156 bytes, so the copy ends where the value words start.
    std::memcpy(block->head, &setting, sizeof(block->head));
    for (int level = 0; level < LaTrigSetting::kLevels; ++level) {
        block->valueWord[level] = quint32(setting.value[level].low);
        block->careWord[level] = quint32(setting.care[level].low);
        block->risingWord[level] = quint32(setting.rising[level].low);
        block->fallingWord[level] = quint32(setting.falling[level].low);
    }
}
