#pragma once

#include <QString>
#include <QtGlobal>

// The seven clock modes of an LA capture: 0 to 2 sample on the internal
// clock (asynchronous), 3 to 6 latch on channel CK0 (synchronous).
class ClockModeTable
{
public:
    static constexpr int kCount = 7;
    static constexpr int kFirstSynchronous = 3;
    // Above this rate only the default mode can run.
    static constexpr qint64 kMaxRateForClockModes = 300000000;

    static bool IsValid(int mode) { return mode >= 0 && mode < kCount; }
    static bool IsSynchronous(int mode) { return mode >= kFirstSynchronous && mode < kCount; }
    // The menu entry text, and the two-line button text ending in a blank;
    // translated in the toolbar's context. Empty for an invalid mode.
    static QString MenuText(int mode);
    static QString ButtonText(int mode);
    // Mode 0 always; the others only up to 300 MHz.
    static bool IsAllowedAtRate(int mode, quint64 rate);
    static QString IconPath(int mode);
};
