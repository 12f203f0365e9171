/*
 * Runs a thread that does no work and sleeps on a condition variable until its flag clears.
 */
#include "storage/ui/cDetectProbe.h"

#include <chrono>

void cDetectProbe::StartIdle()
{
    SetRunning(true);
    start(LowPriority);
}

void cDetectProbe::Stop()
{
    {
        // Held so the clear cannot slip between run()'s flag test and its sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        SetRunning(false);
    }
    m_wake.notify_all();
    while (isRunning() && !isFinished())
        msleep(10);
    wait();
}

void cDetectProbe::run()
{
    m_ranAt.store(priority());
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_run.load())
        m_wake.wait_for(lock, std::chrono::milliseconds(kStepMs), [this] { return !m_run.load(); });
}
