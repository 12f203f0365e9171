#pragma once

#include "waveform/core/WaveformStore.h"

#include <QString>

#include <cstring>
#include <vector>

// Appends rows to a WaveformStore in batches, so that a conversion pays the
// store's per-call cost once per few thousand rows. A row is its value's
// first bytes, little-endian, padded with zeros to the store's bytes per
// row. When the store refuses an append the writer stops taking rows and
// says why; the caller then clears the store rather than keep a half row.
class StoreRowWriter
{
public:
    static constexpr int kBatchRows = 8192;

    explicit StoreRowWriter(WaveformStore &store)
        : m_store(store), m_bytesPerRow(store.BytesPerRow()),
          m_rows(size_t(kBatchRows) * size_t(m_bytesPerRow)), m_times(kBatchRows)
    {
    }
    ~StoreRowWriter() { Flush(); }

    StoreRowWriter(const StoreRowWriter &) = delete;
    StoreRowWriter &operator=(const StoreRowWriter &) = delete;

    // bytes: how many bytes of row are the value (at most bytes per row).
    void Append(quint64 timestamp, const void *row, int bytes)
    {
        if (m_failed)
            return;
        quint8 *slot = m_rows.data() + size_t(m_fill) * size_t(m_bytesPerRow);
        const int n = bytes < m_bytesPerRow ? bytes : m_bytesPerRow;
        std::memcpy(slot, row, size_t(n));
        if (n < m_bytesPerRow)
            std::memset(slot + n, 0, size_t(m_bytesPerRow - n));
        m_times[size_t(m_fill)] = timestamp;
        if (++m_fill == kBatchRows)
            Flush();
    }
    void Append64(quint64 timestamp, quint64 value) { Append(timestamp, &value, 8); }

    bool Flush()
    {
        if (m_fill > 0 && !m_failed) {
            if (!m_store.AppendRecords(m_times.data(), m_rows.data(), m_fill)) {
                m_failed = true;
                m_error = m_store.ErrorString();
            }
            m_appended += m_fill;
        }
        m_fill = 0;
        return !m_failed;
    }

    bool Failed() const { return m_failed; }
    QString ErrorString() const { return m_error; }
    // Rows taken so far (appended or waiting in the batch).
    qint64 Count() const { return m_appended + m_fill; }

private:
    WaveformStore &m_store;
    const int m_bytesPerRow;
    std::vector<quint8> m_rows;
    std::vector<quint64> m_times;
    int m_fill = 0;
    qint64 m_appended = 0;
    bool m_failed = false;
    QString m_error;
};
