#pragma once

#include <QtGlobal>

// The checks a PA page makes of a running capture on each status tick that
// are not the device's: the PC memory and the working folder's drive.
namespace PACaptureLimits
{
constexpr qint64 kLowDiskBytes = qint64(100) * 1024 * 1024;

// What the memory manager reports; unknown figures stop nothing.
struct Memory
{
    bool known = false;
    double usagePercent = 0.0; // of the budget
};

// The budget used up stops a capture; the page's share stops it when the
// settings enable that limit.
bool MemoryStops(const Memory &memory, bool limitEnabled, int limitPercent);
// 100 MiB or less free. A drive whose figure cannot be read (negative)
// stops nothing.
bool DiskLow(qint64 freeBytes);
} // namespace PACaptureLimits
