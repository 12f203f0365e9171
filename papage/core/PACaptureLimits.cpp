/*
 * Stateless threshold tests: a limit of 80 stops memory above 80.0, not at it; 100.0 stops it
 * regardless.
 */
#include "papage/core/PACaptureLimits.h"

bool PACaptureLimits::MemoryStops(const Memory &memory, bool limitEnabled, int limitPercent)
{
    if (!memory.known)
        return false;
    return memory.usagePercent >= 100.0 || (limitEnabled && memory.usagePercent > double(limitPercent));
}

bool PACaptureLimits::DiskLow(qint64 freeBytes)
{
    return freeBytes >= 0 && freeBytes <= kLowDiskBytes;
}
