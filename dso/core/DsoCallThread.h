#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The worker thread of a stacking link: runs its jobs one after the other,
// in the order they were posted. The destructor runs no more jobs, waits for
// the one running (the link asks the driver to stop first) and joins.
class DsoCallThread
{
public:
    DsoCallThread();
    ~DsoCallThread();
    DsoCallThread(const DsoCallThread &) = delete;
    DsoCallThread &operator=(const DsoCallThread &) = delete;

    void Post(std::function<void()> job);
    // True while a job runs or waits.
    bool IsBusy() const;
    // Waits up to ms for every posted job to end (tests and shutdown).
    bool WaitIdle(int ms) const;

private:
    void Loop();

    mutable std::mutex m_lock;
    mutable std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_quit = false;
    std::thread m_thread;
};
