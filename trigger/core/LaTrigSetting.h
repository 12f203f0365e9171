#pragma once

#include <QtGlobal>

#include <cstddef>

// The 1180-byte logic-analyzer trigger setting kept inside a TrigRecord for
// trigger types 0 to 6: a 156-byte head and 64 entries of 16 bytes. Its
// inside belongs to the logic-analyzer trigger dialogs; the acquisition code
// only resets, copies and packs it. Little-endian.
struct LaTrigSetting
{
    static constexpr int kSize = 1180;
    static constexpr int kHeadSize = 156;
    static constexpr int kEntryCount = 64;
    static constexpr int kEntrySize = 16;

    quint8 Head[kHeadSize];
    quint8 Entries[kEntryCount][kEntrySize];

    // The first 32-bit word of entry e.
    quint32 EntryWord(int e) const;
};

static_assert(sizeof(LaTrigSetting) == LaTrigSetting::kSize, "LaTrigSetting size");
static_assert(offsetof(LaTrigSetting, Entries) == LaTrigSetting::kHeadSize, "LaTrigSetting entries offset");

// Fills the setting with the no-trigger values: all zero; in the 64-bit word
// at byte 32 bits 61 and 62 clear and bit 63 set; the eight 64-bit words at
// bytes 80 to 143 all ones; the 16-bit word at byte 146 = 1 and the one at
// byte 150 = 0xFFFF; the sixteen 16-bit words at bytes 48 to 79 = 1 << i.
void ResetTrigSettingBlock(LaTrigSetting *setting);
