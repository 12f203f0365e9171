#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstddef>

// The 36-byte state-mode clock setting sent with paSetStateModeEx and stored
// raw with the capture settings (little-endian). The four masks start at
// byte 4, so they are kept as bytes and read through Mask().
struct StateClockSetting
{
    static constexpr int kSize = 36;
    static constexpr int kMasks = 4;

    quint8 LatchRising;  // clock modes 3 and 5
    quint8 LatchFalling; // clock modes 4 and 5
    quint8 Qualified;    // clock modes 1 and 2
    quint8 Reserved;
    quint8 MaskBytes[kMasks][8];

    quint64 Mask(int i) const { return qFromLittleEndian<quint64>(MaskBytes[i]); }
    void SetMask(int i, quint64 mask) { qToLittleEndian<quint64>(mask, MaskBytes[i]); }
};

static_assert(sizeof(StateClockSetting) == StateClockSetting::kSize, "StateClockSetting size");
static_assert(offsetof(StateClockSetting, MaskBytes) == 4, "StateClockSetting masks offset");
