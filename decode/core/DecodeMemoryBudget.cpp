#include "decode/core/DecodeMemoryBudget.h"

#include "platform/MemoryStatus.h"

#include <atomic>

namespace {
std::atomic<quint64> g_override{0};
}

quint64 DecodeMemoryBudgetKiB()
{
    const quint64 fixed = g_override.load();
    if (fixed)
        return fixed;
    const platform::MemoryStatus status = platform::queryMemoryStatus();
    if (!status.valid)
        return 0;
    quint64 available = status.availablePhysical;
    if (Q_PROCESSOR_WORDSIZE == 4)
        available = qMin(available, status.availableAddressSpace);
    return available / 1024 * 9 / 10;
}

void SetDecodeMemoryBudgetOverride(quint64 kib)
{
    g_override.store(kib);
}
