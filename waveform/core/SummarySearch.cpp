#include "waveform/core/SummarySearch.h"

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStoreReader.h"

#include <algorithm>

namespace {
constexpr qint64 B = ActivitySummaryStore::RecordsPerEntry;
}

SummarySearch::SummarySearch(WaveformStoreReader &reader, const ActivitySummaryStore *summary)
    : m_reader(reader), m_summary(summary)
{
    const qint64 count = reader.Count();
    // A summary of another store (stale, or of another row width) would hide
    // changes.
    if (summary && count > 0 && summary->EntryCount() == (count + B - 1) / B &&
        summary->BytesPerRow() == reader.BytesPerRow())
        m_blocks = summary->EntryCount();
}

bool SummarySearch::ReadBlock(qint64 block, const RowBits &mask, RowBits &orBits, RowBits &andBits) const
{
    if (block < 0 || block >= m_blocks)
        return false;
    const int bpr = m_summary->BytesPerRow();
    quint8 o[16], a[16];
    m_summary->OrRows()->CopyOut(block * bpr, o, bpr);
    m_summary->AndRows()->CopyOut(block * bpr, a, bpr);
    orBits = RowBits::FromBytes(o, bpr) & mask;
    andBits = RowBits::FromBytes(a, bpr) & mask;
    return true;
}

qint64 SummarySearch::FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value)
{
    end = std::min(end, m_reader.Count());
    if (m_blocks == 0)
        return m_reader.FindChange(from, end, mask, value);
    qint64 j = from + 1;
    while (j < end) {
        const qint64 block = j / B;
        const qint64 blockEnd = std::min(end, (block + 1) * B);
        RowBits o, a;
        ReadBlock(block, mask, o, a);
        if (o == a) {
            // Constant over the block: equal to value throughout, or
            // different at every sample.
            if (o != value)
                return j;
        } else {
            const qint64 hit = m_reader.FindChange(j - 1, blockEnd, mask, value);
            if (hit < blockEnd)
                return hit;
        }
        j = blockEnd;
    }
    return end;
}

qint64 SummarySearch::RunStart(qint64 from, qint64 lowest, const RowBits &mask, const RowBits &value)
{
    lowest = std::max<qint64>(lowest, 0);
    qint64 k = from;
    while (k > lowest) {
        const qint64 block = (k - 1) / B;
        RowBits o, a;
        if (ReadBlock(block, mask, o, a) && o == value && a == value && block * B >= lowest) {
            k = block * B; // the whole block holds the value
            continue;
        }
        // Sample by sample down to the block's start (or lowest).
        const qint64 stop = std::max(lowest, block * B);
        while (k > stop) {
            if ((m_reader.Row(k - 1) & mask) != value)
                return k;
            --k;
        }
    }
    return k;
}
