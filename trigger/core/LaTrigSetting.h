#pragma once

#include <QtGlobal>

#include <cstddef>

// The 1180-byte logic-analyzer trigger setting kept inside a TrigRecord for
// trigger types 0 to 6: up to 16 trigger levels, each a pattern of channel
// levels and edges, with per-level words and counts, sequence bits and a
// pulse-width qualifier. The logic-analyzer trigger dialogs fill it; the
// acquisition code resets, copies and packs it. A packed little-endian image
// read in place on this little-endian platform; its first 156 bytes reach the
// instrument unchanged.
#pragma pack(push, 1)
struct LaTrigSetting
{
    static constexpr int kSize = 1180;
    static constexpr int kHeadSize = 156;
    static constexpr int kLevels = 16;

    // A 128-bit channel mask: bit c of low is channel c, bit c of high is
    // channel 64 + c.
    struct Mask
    {
        quint64 low;
        quint64 high;
    };

    // The condition code in bits 61-63 of width word 1.
    enum WidthCondition : quint64
    {
        WidthAtMost = 0,      // Time <= T1
        WidthAbove = 1,       // Time > T1
        WidthBetween = 2,     // T1 < Time < T2
        WidthOutside = 3,     // Time > T1 or Time < T2
        NoWidthCondition = 4, // every block but the width block
    };
    static constexpr int kWidthConditionShift = 61;
    // The time bits of the width words, in sample periods.
    static constexpr quint64 kWidthTimeMask = (quint64(1) << 36) - 1;
    static constexpr quint32 kNoCount = 0xFFFFFFFFu;

    quint8 reserved0[28];
    // Bit 7: the multi-level sequence is sampled on a channel clock, bits
    // 0-6 that clock's choice.
    quint8 sampleClock;
    quint8 reserved1[3];
    quint64 widthWord1; // T1 in bits 0-35, the condition in 61-63
    quint64 widthWord2; // T2 in bits 0-35
    // A single bit per level: 1 << n, n of the dialog's numbering.
    quint16 levelWord[kLevels];
    // Sample periods a level must hold; kNoCount: none.
    quint32 levelCount[kLevels];
    quint16 reserved2;
    quint16 sequenceStart; // bit L: level L begins a condition sequence
    quint16 thenBits;      // bit L: level L + 1 is a "then" level
    quint16 sequenceEnd;   // bit L: level L ends a condition sequence
    quint16 timeoutWord;   // 1 in a time-out block
    quint16 reserved3;
    Mask value[kLevels];
    Mask care[kLevels];
    Mask rising[kLevels];
    Mask falling[kLevels];
};
#pragma pack(pop)

static_assert(sizeof(LaTrigSetting) == LaTrigSetting::kSize, "LaTrigSetting size");
static_assert(offsetof(LaTrigSetting, sampleClock) == 28 && offsetof(LaTrigSetting, widthWord1) == 32 &&
                  offsetof(LaTrigSetting, widthWord2) == 40,
              "LaTrigSetting width words");
static_assert(offsetof(LaTrigSetting, levelWord) == 48 && offsetof(LaTrigSetting, levelCount) == 80,
              "LaTrigSetting level words and counts");
static_assert(offsetof(LaTrigSetting, sequenceStart) == 146 && offsetof(LaTrigSetting, thenBits) == 148 &&
                  offsetof(LaTrigSetting, sequenceEnd) == 150 && offsetof(LaTrigSetting, timeoutWord) == 152,
              "LaTrigSetting sequence words");
static_assert(offsetof(LaTrigSetting, value) == LaTrigSetting::kHeadSize &&
                  offsetof(LaTrigSetting, care) == 412 && offsetof(LaTrigSetting, rising) == 668 &&
                  offsetof(LaTrigSetting, falling) == 924,
              "LaTrigSetting masks");

// The empty block every dialog starts its setting from: all zero but width
// word 1 (no width condition) and the sixteen level counts (none).
void EmptyTrigSetting(LaTrigSetting *setting);
// Fills the setting with the no-trigger values of trigger type 0: the empty
// block (no width condition, no level counts), level words 1 << L for all
// sixteen levels, sequence-start bits 1 and sequence-end bits 0xFFFF.
void ResetTrigSettingBlock(LaTrigSetting *setting);
// The quick environments' own no-trigger setting: the empty block with level
// word 0 = 1, sequence-start and sequence-end bits 1, and a rising edge on
// channel 0 in level 0.
void QuickEnvironmentTrigSetting(LaTrigSetting *setting);
