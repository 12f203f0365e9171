#pragma once

#include "trigger/core/LaTrigSetting.h"

#include <QtGlobal>

// The 412-byte device trigger block of the logic-analyzer trigger types (0,
// 1, 2, 4, 5, 6), sent with command 1: the head of the LaTrigSetting
// unchanged, then the first 32-bit word of each of its 64 entries.
struct LaDeviceTrigBlock
{
    static constexpr int kSize = 412;

    quint8 Head[LaTrigSetting::kHeadSize];
    quint8 EntryWords[LaTrigSetting::kEntryCount][4];
};

static_assert(sizeof(LaDeviceTrigBlock) == LaDeviceTrigBlock::kSize, "LaDeviceTrigBlock size");

// Packs the block from the setting; the sample rate plays no part.
void BuildLaTrigBlock(const LaTrigSetting &setting, quint64 sampleRate, LaDeviceTrigBlock *block);
