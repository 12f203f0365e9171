/*
 * Holds one atomic flag, initially false; relaxed access orders no other memory.
 */
#include "device/core/DemoMode.h"

#include <atomic>

namespace {
std::atomic<bool> demoMode{false};
}

bool IsDemoMode()
{
    return demoMode.load(std::memory_order_relaxed);
}

void SetDemoMode(bool on)
{
    demoMode.store(on, std::memory_order_relaxed);
}
