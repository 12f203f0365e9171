#include "device/core/StoreRowWriter.h"

#include <algorithm>

StoreRowWriter::StoreRowWriter(WaveformStore &store, int batchRows)
    : m_store(store), m_bytesPerRow(store.BytesPerRow()), m_batchRows(std::max(1, batchRows))
{
    Use(0);
}

StoreRowWriter::~StoreRowWriter()
{
    Flush();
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
    if (!m_error.isEmpty())
        return m_error;
    // The list that refused first in batch order, as appends in place would
    // have met it: both lists take every batch, the timestamps first.
    const qint64 times = m_lists[0].FailedJob();
    const qint64 rows = m_lists[1].FailedJob();
    if (times != 0 && (rows == 0 || times <= rows))
        return m_lists[0].ErrorString();
    return m_lists[1].ErrorString();
}

void StoreRowWriter::Submit()
{
    if (m_fill == 0)
        return;
    if (Failed()) {
        m_stopped = true;
        m_fill = 0;
        return;
    }
    m_threaded = true;
    m_taken += m_fill;
    Batch &full = m_batches[m_current];
    const quint64 *times = full.times.data();
    const quint8 *rows = full.rows.data();
    const qint64 n = m_fill;
    vXListBase<quint64> *timeList = m_store.Timestamps();
    vXListBase<quint8> *rowList = m_store.Rows();
    const qint64 rowBytes = n * m_bytesPerRow;
    full.job = m_lists[0].Post([timeList, times, n](QString *error) {
        if (timeList->AppendArray(times, n))
            return true;
        *error = timeList->ErrorString();
        return false;
    });
    m_lists[1].Post([rowList, rows, rowBytes](QString *error) {
        if (rowList->AppendArray(rows, rowBytes))
            return true;
        *error = rowList->ErrorString();
        return false;
    });
    // The next batch in turn is free once both lists took it.
    const int next = (m_current + 1) % kBatches;
    m_lists[0].WaitFor(m_batches[next].job);
    m_lists[1].WaitFor(m_batches[next].job);
    Use(next);
}

bool StoreRowWriter::Flush()
{
    if (!m_threaded) {
        // Everything still fits one batch: append it here.
        if (m_fill > 0 && !m_stopped) {
            if (!m_store.AppendRecords(m_times, m_rows, m_fill))
                m_error = m_store.ErrorString();
            m_taken += m_fill;
        }
        m_fill = 0;
        if (!m_error.isEmpty())
            m_stopped = true;
        return !Failed();
    }
    Submit();
    m_lists[0].Finish();
    m_lists[1].Finish();
    if (Failed())
        m_stopped = true;
    return !Failed();
}
