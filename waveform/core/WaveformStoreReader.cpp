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

template <typename Word> qint64 ForwardMismatch(const quint8 *rows, qint64 n, quint64 mask, quint64 value)
{
    for (qint64 k = 0; k < n; ++k) {
        Word w;
        std::memcpy(&w, rows + k * qint64(sizeof(Word)), sizeof(Word));
        if ((quint64(w) & mask) != value)
            return k;
    }
    return n;
}

template <typename Word> qint64 BackwardMismatch(const quint8 *rows, qint64 n, quint64 mask, quint64 value)
{
    for (qint64 k = n - 1; k >= 0; --k) {
        Word w;
        std::memcpy(&w, rows + k * qint64(sizeof(Word)), sizeof(Word));
        if ((quint64(w) & mask) != value)
            return k + 1;
    }
    return 0;
}

} // namespace

qint64 WaveformStoreReader::FirstMismatch(const quint8 *rows, qint64 n, const RowBits &mask,
                                          const RowBits &value) const
{
    if (mask.hi == 0) {
        switch (m_bytesPerRow) {
        case 1:
            return ForwardMismatch<quint8>(rows, n, mask.lo, value.lo);
        case 2:
            return ForwardMismatch<quint16>(rows, n, mask.lo, value.lo);
        case 4:
            return ForwardMismatch<quint32>(rows, n, mask.lo, value.lo);
        case 8:
            return ForwardMismatch<quint64>(rows, n, mask.lo, value.lo);
        default:
            break;
        }
    }
    for (qint64 k = 0; k < n; ++k) {
        if ((RowBits::FromBytes(rows + k * m_bytesPerRow, m_bytesPerRow) & mask) != value)
            return k;
    }
    return n;
}

qint64 WaveformStoreReader::RunStartIn(const quint8 *rows, qint64 n, const RowBits &mask,
                                       const RowBits &value) const
{
    if (mask.hi == 0) {
        switch (m_bytesPerRow) {
        case 1:
            return BackwardMismatch<quint8>(rows, n, mask.lo, value.lo);
        case 2:
            return BackwardMismatch<quint16>(rows, n, mask.lo, value.lo);
        case 4:
            return BackwardMismatch<quint32>(rows, n, mask.lo, value.lo);
        case 8:
            return BackwardMismatch<quint64>(rows, n, mask.lo, value.lo);
        default:
            break;
        }
    }
    for (qint64 k = n - 1; k >= 0; --k) {
        if ((RowBits::FromBytes(rows + k * m_bytesPerRow, m_bytesPerRow) & mask) != value)
            return k + 1;
    }
    return 0;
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
        const qint64 k = FirstMismatch(m_batch.data(), n, mask, value);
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
        const qint64 start = RunStartIn(m_batch.data(), n, mask, value);
        if (start > 0)
            return k - n + start;
        k -= n;
    }
    return k;
}
