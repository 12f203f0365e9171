/*
 * Jobs pass through a queue guarded by one mutex; a thread started on demand takes them out in
 * order and runs each with the mutex released. One condition variable serves both directions,
 * waking the thread for work or quitting and waking callers that wait on the finished count.
 */
#include "waveform/core/OrderedWorker.h"

#include <utility>

OrderedWorker::~OrderedWorker()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

qint64 OrderedWorker::Post(Job job)
{
    qint64 number;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
        m_queue.push_back(std::move(job));
        number = ++m_posted;
    }
    m_wake.notify_all();
    return number;
}

void OrderedWorker::WaitFor(qint64 job)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_wake.wait(guard, [&] { return m_done >= job; });
}

bool OrderedWorker::Finish()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_wake.wait(guard, [&] { return m_done >= m_posted; });
    return !m_failed;
}

bool OrderedWorker::Failed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failed;
}

qint64 OrderedWorker::FailedJob() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failedJob;
}

QString OrderedWorker::ErrorString() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_error;
}

void OrderedWorker::Run()
{
    std::unique_lock<std::mutex> guard(m_lock);
    while (true) {
        m_wake.wait(guard, [&] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty())
            return; // quitting with nothing left
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // Jobs after a failure are skipped but still counted as done; otherwise WaitFor() and
        // Finish() would wait forever for their numbers.
        const bool skip = m_failed;
        guard.unlock();
        QString error;
        const bool ok = skip || job(&error);
        // Frees the job's captures before it counts as done, and outside the mutex.
        job = nullptr;
        guard.lock();
        ++m_done;
        if (!ok && !m_failed) {
            m_failed = true;
            // Already raised above, so it is this job's own number.
            m_failedJob = m_done;
            m_error = error;
        }
        m_wake.notify_all();
    }
}
