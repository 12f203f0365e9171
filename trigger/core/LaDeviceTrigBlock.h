#pragma once

#include "trigger/core/LaTrigSetting.h"

#include <QtGlobal>

#include <cstddef>

// The 412-byte device trigger block of the logic-analyzer trigger types (0,
// 1, 2, 4, 5, 6), sent with command 1: the head of the LaTrigSetting
// unchanged, then for each level the low 32 bits (channels 0 to 31) of its
// value, care, rising-edge and falling-edge masks. Little-endian.
struct LaDeviceTrigBlock
{
    static constexpr int kSize = 412;

    quint8 head[LaTrigSetting::kHeadSize];
    quint32 valueWord[LaTrigSetting::kLevels];
    quint32 careWord[LaTrigSetting::kLevels];
    quint32 risingWord[LaTrigSetting::kLevels];
    quint32 fallingWord[LaTrigSetting::kLevels];
};

static_assert(sizeof(LaDeviceTrigBlock) == LaDeviceTrigBlock::kSize, "LaDeviceTrigBlock size");
static_assert(offsetof(LaDeviceTrigBlock, valueWord) == 156 && offsetof(LaDeviceTrigBlock, careWord) == 220 &&
                  offsetof(LaDeviceTrigBlock, risingWord) == 284 &&
                  offsetof(LaDeviceTrigBlock, fallingWord) == 348,
              "LaDeviceTrigBlock layout");

// Packs the block from the setting; the sample rate plays no part.
void BuildLaTrigBlock(const LaTrigSetting &setting, quint64 sampleRate, LaDeviceTrigBlock *block);
