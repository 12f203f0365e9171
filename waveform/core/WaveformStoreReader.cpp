#include "waveform/core/WaveformStoreReader.h"

#include "waveform/core/WaveformStore.h"

#include <algorithm>
#include <cstring>

namespace {
// Rows read at once: a search usually ends within a few rows, so the
// batches start small and grow while it goes on.
constexpr qint64 FirstBatchRows = 32;
constexpr qint64 MaxBatchRows = 4096;
} // namespace

WaveformStoreReader::WaveformStoreReader(const WaveformStore &store)
    : m_store(store), m_count(store.RecordCount()), m_bytesPerRow(store.BytesPerRow())
{
    m_randomTimes = m_store.Timestamps()->BeginRandomRead();
}

WaveformStoreReader::~WaveformStoreReader()
{
    if (m_randomTimes)
        m_store.Timestamps()->EndRandomRead();
}

quint64 WaveformStoreReader::Time(qint64 index)
{
    return m_randomTimes ? *m_store.Timestamps()->RandomAt(index) : *m_store.Timestamps()->At(index);
}

RowBits WaveformStoreReader::Row(qint64 index)
{
    quint8 row[16];
    m_store.Rows()->CopyOut(index * m_bytesPerRow, row, m_bytesPerRow);
    return RowBits::FromBytes(row, m_bytesPerRow);
}

void WaveformStoreReader::Rows(qint64 first, qint64 n, quint8 *dest)
{
    if (n > 0)
        m_store.Rows()->CopyOut(first * m_bytesPerRow, dest, n * m_bytesPerRow);
}

namespace {

// Forward: the index of the first row that mismatches, or n. Backward: one
// past the last row that mismatches, or 0.
template <bool Backward, typename Test> qint64 Scan(qint64 n, Test mismatch)
{
    if (Backward) {
        for (qint64 k = n - 1; k >= 0; --k) {
            if (mismatch(k))
                return k + 1;
        }
        return 0;
    }
    for (qint64 k = 0; k < n; ++k) {
        if (mismatch(k))
            return k;
    }
    return n;
}

} // namespace

template <bool Backward>
qint64 WaveformStoreReader::Mismatch(const quint8 *rows, qint64 n, const RowBits &mask,
                                     const RowBits &value) const
{
    const int bpr = m_bytesPerRow;
    // Rows of up to 64 channels compare as one word (the stored rows are
    // little-endian, like the words of this machine).
    auto words = [&](auto word) {
        using Word = decltype(word);
        return Scan<Backward>(n, [&](qint64 k) {
            Word w;
            std::memcpy(&w, rows + k * qint64(sizeof(Word)), sizeof(Word));
            return (quint64(w) & mask.lo) != value.lo;
        });
    };
    if (mask.hi == 0) {
        switch (bpr) {
        case 1:
            return words(quint8());
        case 2:
            return words(quint16());
        case 4:
            return words(quint32());
        case 8:
            return words(quint64());
        default:
            break;
        }
    }
    return Scan<Backward>(
        n, [&](qint64 k) { return (RowBits::FromBytes(rows + k * bpr, bpr) & mask) != value; });
}

qint64 WaveformStoreReader::FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value)
{
    m_batch.resize(size_t(MaxBatchRows * m_bytesPerRow));
    qint64 i = from + 1;
    qint64 batch = FirstBatchRows;
    while (i < end) {
        const qint64 n = std::min(batch, end - i);
        batch = std::min(batch * 2, MaxBatchRows);
        Rows(i, n, m_batch.data());
        const qint64 k = Mismatch<false>(m_batch.data(), n, mask, value);
        if (k < n)
            return i + k;
        i += n;
    }
    return end;
}

qint64 WaveformStoreReader::FindRunStart(qint64 from, qint64 lowest, const RowBits &mask,
                                         const RowBits &value)
{
    m_batch.resize(size_t(MaxBatchRows * m_bytesPerRow));
    qint64 k = from; // every sample k .. from holds value
    qint64 batch = FirstBatchRows;
    while (k > lowest) {
        const qint64 n = std::min(batch, k - lowest);
        batch = std::min(batch * 2, MaxBatchRows);
        Rows(k - n, n, m_batch.data());
        const qint64 start = Mismatch<true>(m_batch.data(), n, mask, value);
        if (start > 0)
            return k - n + start;
        k -= n;
    }
    return k;
}
