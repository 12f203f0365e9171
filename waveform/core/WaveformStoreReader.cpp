#include "waveform/core/WaveformStoreReader.h"

#include "waveform/core/WaveformStore.h"

#include <algorithm>

namespace {
constexpr qint64 BatchRows = 4096;
}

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

qint64 WaveformStoreReader::FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value)
{
    const int bpr = m_bytesPerRow;
    m_batch.resize(size_t(BatchRows * bpr));
    qint64 i = from + 1;
    while (i < end) {
        const qint64 n = std::min(BatchRows, end - i);
        Rows(i, n, m_batch.data());
        const quint8 *row = m_batch.data();
        if (bpr <= 8 && mask.hi == 0) {
            // The common geometries (up to 64 channels) compare one word per row.
            for (qint64 k = 0; k < n; ++k, row += bpr) {
                quint64 word = 0;
                for (int b = bpr - 1; b >= 0; --b)
                    word = (word << 8) | row[b];
                if ((word & mask.lo) != value.lo)
                    return i + k;
            }
        } else {
            for (qint64 k = 0; k < n; ++k, row += bpr) {
                if ((RowBits::FromBytes(row, bpr) & mask) != value)
                    return i + k;
            }
        }
        i += n;
    }
    return end;
}
