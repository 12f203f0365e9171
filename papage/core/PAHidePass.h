#pragma once

#include "protocol/core/PAReportRecord.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QMutex;
template <typename T> class vXListBase;

// The hide-items pass: a worker thread that runs the protocol's filter test
// over the records as they arrive and keeps, per record, whether it is
// shown (one bit each) and the ascending list of shown record indexes.
// Record 0 and the note rows (time -1) are always shown. The lists are guarded by the page's model
// mutex, under which the decoder appends; the worker takes it per record.
//
// When it has caught up with the store the worker sleeps until Wake (new
// records) or Stop; it never spins.
class PAHidePass
{
public:
    using Test = std::function<bool(const PAReportRecord &)>;

    // caughtUp is called on the worker thread (model mutex not held) each
    // time the pass reaches the end of the store.
    PAHidePass(vXListBase<PAReportRecord> *store, QMutex *modelMutex, Test test,
               std::function<void()> caughtUp = {});
    ~PAHidePass();

    PAHidePass(const PAHidePass &) = delete;
    PAHidePass &operator=(const PAHidePass &) = delete;

    void Start();
    // Ends the worker and waits for it.
    void Stop();
    // New records have arrived.
    void Wake();
    // Asks the worker to wait at its next record until woken.
    void Hold();
    bool IsRunning() const { return m_running.load(); }
    qint64 Examined() const { return m_next.load(); }
    qint64 ShownCount() const { return m_shownCount.load(); }
    // True once after the worker caught up or 3 s passed since the last.
    bool TakeUpdate() { return m_updatePending.exchange(false); }

    // Under the model mutex:
    bool IsShownLocked(qint64 record) const
    {
        return record >= 0 && record < qint64(m_flags.size()) && m_flags[size_t(record)];
    }
    const std::vector<qint32> &ShownRowsLocked() const { return m_shown; }

private:
    void Run();

    vXListBase<PAReportRecord> *m_store;
    QMutex *m_modelMutex;
    Test m_test;
    std::function<void()> m_caughtUp;
    std::vector<bool> m_flags;
    std::vector<qint32> m_shown;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_updatePending{false};
    std::atomic<qint64> m_next{0};
    std::atomic<qint64> m_shownCount{0};
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    quint64 m_wakes = 0;
    std::thread m_thread;
};
