#pragma once

#include "waveform/core/OrderedWorker.h"
#include "waveform/core/WaveformStore.h"

#include <QString>

#include <cstring>
#include <vector>

// Appends rows to a WaveformStore in batches, so that a conversion pays the
// store's per-call cost once per many thousand rows. A row is its value's
// first bytes, little-endian, padded with zeros to the store's bytes per
// row.
//
// Once a conversion has filled a whole batch, the batches are appended on two
// threads of the writer's own, one for the timestamp list and one for the row
// list, while the conversion goes on filling the next batch: where the store
// lives in files, writing them costs about as much as converting, and the two
// lists are two files. The store's lists are touched only by those threads
// until Flush() has returned, each list by one thread in batch order, so the
// store ends up exactly as with appends made in place. A conversion that
// never fills a batch appends on its own thread in Flush().
//
// When the store refuses an append the writer stops taking rows and says
// why; the caller then clears the store rather than keep a half row. A
// refusal by the appending threads is seen by Failed() a batch or two later.
class StoreRowWriter
{
public:
    static constexpr int kBatchRows = 131072; // 1 MiB of timestamps
    static constexpr int kBatches = 4;        // one filling, the others queued or being written

    explicit StoreRowWriter(WaveformStore &store, int batchRows = kBatchRows);
    ~StoreRowWriter();

    StoreRowWriter(const StoreRowWriter &) = delete;
    StoreRowWriter &operator=(const StoreRowWriter &) = delete;

    // bytes: how many bytes of row are the value (at most bytes per row).
    void Append(quint64 timestamp, const void *row, int bytes)
    {
        if (m_stopped)
            return;
        quint8 *slot = m_rows + size_t(m_fill) * size_t(m_bytesPerRow);
        if (bytes == m_bytesPerRow) {
            std::memcpy(slot, row, size_t(bytes));
        } else {
            const int n = bytes < m_bytesPerRow ? bytes : m_bytesPerRow;
            std::memcpy(slot, row, size_t(n));
            if (n < m_bytesPerRow)
                std::memset(slot + n, 0, size_t(m_bytesPerRow - n));
        }
        m_times[m_fill] = timestamp;
        if (++m_fill == m_batchRows)
            Submit();
    }
    // The same for a value of exactly N bytes, the row width the caller set
    // the store to (the converters' rows of 4, 8 and 16 bytes).
    template <int N> void AppendExact(quint64 timestamp, const void *row)
    {
        if (N != m_bytesPerRow) {
            Append(timestamp, row, N);
            return;
        }
        if (m_stopped)
            return;
        std::memcpy(m_rows + size_t(m_fill) * N, row, N);
        m_times[m_fill] = timestamp;
        if (++m_fill == m_batchRows)
            Submit();
    }
    void Append64(quint64 timestamp, quint64 value) { AppendExact<8>(timestamp, &value); }

    // The free part of the filling batch, for the inner loops of converters:
    // rows written through a span cost no reload of the writer's fields.
    // Rows of exactly BytesPerRow() bytes; Close() hands them back, after
    // which a new span is opened. After a refusal rows written into a span
    // are dropped.
    struct Span
    {
        quint64 *times;
        quint8 *rows;
        int room;
    };
    Span Open()
    {
        return Span{m_times + m_fill, m_rows + size_t(m_fill) * size_t(m_bytesPerRow), m_batchRows - m_fill};
    }
    void Close(const Span &span)
    {
        m_fill = m_batchRows - span.room;
        if (m_stopped)
            m_fill = 0;
        else if (m_fill == m_batchRows)
            Submit();
    }
    // Puts one row of N = BytesPerRow() bytes into the span.
    template <int N> void Put(Span &span, quint64 timestamp, const void *row)
    {
        *span.times++ = timestamp;
        std::memcpy(span.rows, row, N);
        span.rows += N;
        if (--span.room == 0) {
            Close(span);
            span = Open();
        }
    }
    int BytesPerRow() const { return m_bytesPerRow; }

    // Appends what is batched and waits until every batch is in the store.
    bool Flush();

    bool Failed() const
    {
        return m_stopped || (m_threaded && (m_lists[0].Failed() || m_lists[1].Failed())) ||
               !m_error.isEmpty();
    }
    QString ErrorString() const;
    // Rows taken so far (appended, queued or waiting in the batch).
    qint64 Count() const { return m_taken + m_fill; }

private:
    struct Batch
    {
        std::vector<quint64> times;
        std::vector<quint8> rows;
        qint64 job = 0; // the appending jobs' number, 0 while never posted
    };

    // Hands the filling batch to the appending threads and takes a free one.
    void Submit();
    void Use(int batch);

    WaveformStore &m_store;
    const int m_bytesPerRow;
    const int m_batchRows;
    Batch m_batches[kBatches];
    int m_current = 0;
    quint64 *m_times = nullptr; // of the filling batch
    quint8 *m_rows = nullptr;
    int m_fill = 0;
    qint64 m_taken = 0;
    bool m_stopped = false; // a refusal was seen: rows are no longer taken
    QString m_error;        // a refusal in Flush() of a writer that never filled a batch
    bool m_threaded = false;
    OrderedWorker m_lists[2]; // appends to the timestamp list and to the row list
};
