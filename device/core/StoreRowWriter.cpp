#include "device/core/StoreRowWriter.h"

#include <algorithm>

namespace {
constexpr int kTimestampList = 0;
constexpr int kRowList = 1;
} // namespace

StoreRowWriter::StoreRowWriter(WaveformStore &store, int batchRows)
    : m_store(store), m_bytesPerRow(store.BytesPerRow()), m_batchRows(std::max(1, batchRows))
{
    Use(0);
}

StoreRowWriter::~StoreRowWriter()
{
    Flush();
    if (m_threaded) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
}

void StoreRowWriter::Use(int batch)
{
    Batch &b = m_batches[batch];
    // Batches are allocated when first used: a short conversion needs one.
    if (b.times.empty()) {
        b.times.resize(size_t(m_batchRows));
        b.rows.resize(size_t(m_batchRows) * size_t(m_bytesPerRow));
    }
    m_current = batch;
    m_times = b.times.data();
    m_rows = b.rows.data();
    m_fill = 0;
}

QString StoreRowWriter::ErrorString() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

void StoreRowWriter::Fail(const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_failed.load(std::memory_order_relaxed))
            return;
        m_error = error;
    }
    m_failed.store(true, std::memory_order_release);
}

bool StoreRowWriter::AppendPart(int list, const Batch &batch)
{
    if (list == kTimestampList) {
        vXListBase<quint64> *times = m_store.Timestamps();
        if (!times->AppendArray(batch.times.data(), batch.fill)) {
            Fail(times->ErrorString());
            return false;
        }
    } else {
        vXListBase<quint8> *rows = m_store.Rows();
        if (!rows->AppendArray(batch.rows.data(), qint64(batch.fill) * m_bytesPerRow)) {
            Fail(rows->ErrorString());
            return false;
        }
    }
    return true;
}

void StoreRowWriter::StartThreads()
{
    m_threaded = true;
    m_threads[kTimestampList] = std::thread([this] { AppendLoop(kTimestampList); });
    m_threads[kRowList] = std::thread([this] { AppendLoop(kRowList); });
}

void StoreRowWriter::AppendLoop(int list)
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (true) {
        m_wake.wait(lock, [&] { return m_quit || !m_queue[list].empty(); });
        if (m_queue[list].empty())
            return; // quitting, nothing left
        const int index = m_queue[list].front();
        m_queue[list].pop_front();
        lock.unlock();
        // After a refusal the later batches are dropped: the store is
        // cleared anyway.
        if (!m_failed.load(std::memory_order_acquire))
            AppendPart(list, m_batches[index]);
        lock.lock();
        --m_batches[index].pending;
        m_wake.notify_all();
    }
}

void StoreRowWriter::Submit()
{
    if (m_fill == 0)
        return;
    if (m_failed.load(std::memory_order_acquire)) {
        m_stopped = true;
        m_fill = 0;
        return;
    }
    if (!m_threaded)
        StartThreads();
    m_taken += m_fill;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        Batch &full = m_batches[m_current];
        full.fill = m_fill;
        full.pending = 2;
        m_queue[kTimestampList].push_back(m_current);
        m_queue[kRowList].push_back(m_current);
        m_wake.notify_all();
        // The next batch to fill: the next one in turn, once both lists took
        // it (batches are queued in turn, so it is the oldest one).
        const int next = (m_current + 1) % kBatches;
        m_wake.wait(lock, [&] { return m_batches[next].pending == 0; });
        m_fill = 0;
        m_current = next;
    }
    Use(m_current);
}

bool StoreRowWriter::Flush()
{
    if (!m_threaded) {
        // Everything still fits one batch: append it here.
        if (m_fill > 0 && !m_stopped) {
            if (!m_store.AppendRecords(m_times, m_rows, m_fill))
                Fail(m_store.ErrorString());
            m_taken += m_fill;
        }
        m_fill = 0;
        if (m_failed.load(std::memory_order_acquire))
            m_stopped = true;
        return !Failed();
    }
    Submit();
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_wake.wait(lock, [&] {
            for (const Batch &b : m_batches) {
                if (b.pending != 0)
                    return false;
            }
            return true;
        });
    }
    if (m_failed.load(std::memory_order_acquire))
        m_stopped = true;
    return !Failed();
}
