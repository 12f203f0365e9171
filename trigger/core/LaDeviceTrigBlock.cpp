#include "trigger/core/LaDeviceTrigBlock.h"

#include <cstring>

void BuildLaTrigBlock(const LaTrigSetting &setting, quint64 sampleRate, LaDeviceTrigBlock *block)
{
    Q_UNUSED(sampleRate);
    std::memcpy(block->Head, setting.Head, sizeof(block->Head));
    for (int e = 0; e < LaTrigSetting::kEntryCount; ++e)
        std::memcpy(block->EntryWords[e], setting.Entries[e], 4);
}
