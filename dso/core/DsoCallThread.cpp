/*
 * Jobs are queued under m_lock and taken out by Loop on the one worker thread. m_wake serves both
 * directions: it wakes the worker for a new job or for quitting, and WaitIdle when a job has
 * ended.
 */
#include "dso/core/DsoCallThread.h"

#include <chrono>

// m_thread is declared last, so the lock, queue and flags exist before Loop uses them.
DsoCallThread::DsoCallThread() : m_thread([this] { Loop(); }) {}

DsoCallThread::~DsoCallThread()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void DsoCallThread::Post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_quit)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

bool DsoCallThread::IsBusy() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_running || !m_jobs.empty();
}

bool DsoCallThread::WaitIdle(int ms) const
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_wake.wait_for(hold, std::chrono::milliseconds(ms), [this] { return !m_running && m_jobs.empty(); });
}

void DsoCallThread::Loop()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_quit || !m_jobs.empty(); });
        if (m_quit)
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before unlocking, so IsBusy never sees a gap between queue and run.
        m_running = true;
        hold.unlock();
        job();
        job = nullptr; // what the job holds (a driver reference) goes here, on this thread
        hold.lock();
        m_running = false;
        m_wake.notify_all();
    }
}
