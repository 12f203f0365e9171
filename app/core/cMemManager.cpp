/*
 * Measures free memory and this process's use, and compares the use with a budget set at the last
 * refresh. The percentage queries read the use anew each time, so their answers can change between
 * refreshes while the budget stays.
 */
#include "app/core/cMemManager.h"

#include "platform/MemoryStatus.h"

namespace {

const unsigned kDefaultLimitPercent = 50;

} // namespace

cMemManager::cMemManager(QObject *parent) : QObject(parent)
{
    RefreshMemoryInfo();
    m_limitPercent = kDefaultLimitPercent;
}

quint64 cMemManager::CurrentUseKiB()
{
    const platform::ProcessMemory process = platform::queryProcessMemory();
    if (!process.valid)
        return 0;
    const quint64 bytes = process.anonResidentBytes > 0 ? process.anonResidentBytes : process.residentBytes;
    return bytes >> 10;
}

void cMemManager::TrimWorkingSet()
{
    platform::trimProcessMemory();
}

quint64 cMemManager::RefreshMemoryInfo()
{
    const platform::MemoryStatus status = platform::queryMemoryStatus();
    if (status.valid) {
        quint64 available = status.availablePhysical;
        if (sizeof(void *) == 4 && status.availableAddressSpace < available)
            available = status.availableAddressSpace;
        m_availableKiB = available >> 10;
    } else {
        m_availableKiB = 0;
    }
    // The trim comes after the free figure is taken and before the use is read, so its effect
    // shows in the use alone.
    TrimWorkingSet();
    m_workingSetKiB = CurrentUseKiB();
    // Multiplying first keeps the integer precision: 15 KiB free gives 13.
    m_budgetKiB = m_availableKiB * 9 / 10;
    return m_budgetKiB;
}

double cMemManager::usagePercent() const
{
    if (!IsMemoryKnown())
        return 0.0;
    return double(CurrentUseKiB()) * 100.0 / double(m_budgetKiB);
}

unsigned cMemManager::SetLimitPercent(unsigned value)
{
    // A value of 150 stores 50, yet the caller gets 150 back.
    m_limitPercent = value <= 100 ? value : kDefaultLimitPercent;
    return value;
}

bool cMemManager::IsOverLimit() const
{
    return IsMemoryKnown() && usagePercent() > double(m_limitPercent);
}

bool cMemManager::IsFull() const
{
    return IsMemoryKnown() && usagePercent() >= 100.0;
}
