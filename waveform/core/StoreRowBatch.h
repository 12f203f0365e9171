#pragma once

#include "waveform/core/RowBits.h"
#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

// Sample rows of a store read a batch at a time around the record asked
// for, so that a walk in either direction costs one list copy per batch and
// a load per record. A backward walker gets the batch that ends at the
// record asked for. The store must stay unchanged while the walker lives.
class StoreRowBatch
{
public:
    static constexpr qint64 Batch = 4096;

    StoreRowBatch(const WaveformStore &store, bool backward)
        : m_store(store), m_bytes(store.BytesPerRow()), m_count(store.RecordCount()), m_backward(backward),
          m_buffer(size_t(Batch) * size_t(m_bytes))
    {
    }

    // index: 0 .. RecordCount() - 1.
    RowBits At(qint64 index)
    {
        if (index < m_first || index >= m_first + m_n)
            Load(index);
        const quint8 *p = m_buffer.data() + size_t(index - m_first) * size_t(m_bytes);
        // Channel c is bit c mod 8 of byte c div 8: the row bytes read as a
        // little-endian number, in one load for the usual row sizes.
        switch (m_bytes) {
        case 1:
            return RowBits{p[0], 0};
        case 2:
            return RowBits{qFromLittleEndian<quint16>(p), 0};
        case 4:
            return RowBits{qFromLittleEndian<quint32>(p), 0};
        case 8:
            return RowBits{qFromLittleEndian<quint64>(p), 0};
        case 16:
            return RowBits{qFromLittleEndian<quint64>(p), qFromLittleEndian<quint64>(p + 8)};
        default: {
            quint8 word[16] = {};
            std::memcpy(word, p, size_t(m_bytes));
            return RowBits{qFromLittleEndian<quint64>(word), qFromLittleEndian<quint64>(word + 8)};
        }
        }
    }

private:
    void Load(qint64 index)
    {
        m_first = m_backward ? std::max<qint64>(0, index - Batch + 1) : index;
        m_n = std::min(Batch, m_count - m_first);
        m_store.Rows()->CopyOut(m_first * m_bytes, m_buffer.data(), m_n * m_bytes);
    }

    const WaveformStore &m_store;
    int m_bytes;
    qint64 m_count;
    bool m_backward;
    std::vector<quint8> m_buffer;
    qint64 m_first = 0;
    qint64 m_n = 0;
};
