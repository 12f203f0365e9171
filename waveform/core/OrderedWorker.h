#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs jobs one after the other, in the order they were posted, on a thread
// of its own, so that a caller can go on producing while what it produced
// is stored (appends to a file-backed list, which cost about as much as the
// work that makes their data). A job that fails stops the ones after it:
// they are dropped, and its error is kept. The thread starts with the first
// job and ends with the worker, which runs what was posted before it goes.
//
// Jobs own nothing of the caller's: the caller keeps the data a job reads
// unchanged until WaitFor() says the job has run.
class OrderedWorker
{
public:
    // Returns false with *error set when it fails.
    using Job = std::function<bool(QString *error)>;

    OrderedWorker() = default;
    ~OrderedWorker();

    OrderedWorker(const OrderedWorker &) = delete;
    OrderedWorker &operator=(const OrderedWorker &) = delete;

    // The job's number: 1 for the first job posted, counting up.
    qint64 Post(Job job);
    // Waits until the job of that number (and every one before it) has run
    // or was dropped; numbers of 0 or less return at once.
    void WaitFor(qint64 job);
    // Waits until every job posted has run; false when one failed.
    bool Finish();

    bool Failed() const;
    // The number of the job that failed; 0 while none did.
    qint64 FailedJob() const;
    // Why it failed; empty while none did.
    QString ErrorString() const;

private:
    void Run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    qint64 m_posted = 0;
    qint64 m_done = 0;
    bool m_failed = false;
    qint64 m_failedJob = 0;
    bool m_quit = false;
    QString m_error;
    std::thread m_thread;
};
