#include "papage/core/PAHidePass.h"

#include "waveform/core/vXListBase.h"

#include <QMutex>
#include <QMutexLocker>

#include <chrono>

PAHidePass::PAHidePass(vXListBase<PAReportRecord> *store, QMutex *modelMutex, Test test,
                       std::function<void()> caughtUp)
    : m_store(store), m_modelMutex(modelMutex), m_test(std::move(test)), m_caughtUp(std::move(caughtUp))
{
}

PAHidePass::~PAHidePass()
{
    Stop();
}

void PAHidePass::Start()
{
    Stop();
    m_run = true;
    m_running = true;
    m_thread = std::thread([this] { Run(); });
}

void PAHidePass::Stop()
{
    m_run = false;
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

void PAHidePass::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        ++m_wakes;
    }
    m_wakeCondition.notify_all();
}

void PAHidePass::Hold()
{
    m_hold = true;
}

void PAHidePass::Run()
{
    using Clock = std::chrono::steady_clock;
    auto lastUpdate = Clock::now();
    PAReportRecord record;
    while (m_run) {
        quint64 seen;
        {
            std::lock_guard<std::mutex> lock(m_wakeMutex);
            seen = m_wakes;
        }
        qint64 count;
        {
            QMutexLocker lock(m_modelMutex);
            count = m_store->Count();
        }
        const qint64 b = m_next.load();
        if (b >= count || m_hold) {
            m_updatePending = true;
            if (m_caughtUp)
                m_caughtUp();
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wakeCondition.wait(lock, [&] { return m_wakes != seen || !m_run; });
            m_hold = false;
            continue;
        }
        bool shown;
        {
            QMutexLocker lock(m_modelMutex);
            record = *m_store->At(b);
            // The test sees row 0 too: a filter that follows the rows in
            // order (a telegram that starts there) must know where it
            // stands. Row 0 stays shown whatever it answers, and so does
            // every note row of the page (time -1): a filter names
            // packets, and a note is none.
            const bool passes = !m_test || m_test(record);
            shown = b == 0 || passes || record.time == -1;
            m_flags.push_back(shown);
            if (shown)
                m_shown.push_back(qint32(b));
        }
        if (shown)
            ++m_shownCount;
        m_next = b + 1;
        if (Clock::now() - lastUpdate > std::chrono::seconds(3)) {
            m_updatePending = true;
            lastUpdate = Clock::now();
        }
    }
    m_store->ReleaseCache();
    m_updatePending = true;
    m_running = false;
}
