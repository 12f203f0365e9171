#pragma once

#include <QtGlobal>

#include <cstddef>

// The 36-byte state-mode clock setting sent with paSetStateModeEx and stored
// raw with the capture settings (little-endian, no padding).
#pragma pack(push, 1)
struct StateClockSetting
{
    static constexpr int kSize = 36;

    quint8 LatchRising;  // clock modes 3 and 5
    quint8 LatchFalling; // clock modes 4 and 5
    quint8 Qualified;    // clock modes 1 and 2
    quint8 Reserved;
    quint64 Masks[4];
};
#pragma pack(pop)

static_assert(sizeof(StateClockSetting) == StateClockSetting::kSize, "StateClockSetting size");
static_assert(offsetof(StateClockSetting, Masks) == 4, "StateClockSetting masks offset");
