/*
 * Finds changes and run starts in masked sample rows by asking the summary index about a whole
 * block first and reading samples where that answer is not enough. FindChange and AnyChange share
 * the forward Walk, while RunStart steps backwards. The index has to be built from the reader's
 * store, because its answers stand in for the samples.
 */
#include "waveform/core/SummarySearch.h"

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/WaveformStoreReader.h"

#include <algorithm>

namespace {
constexpr qint64 B = ActivitySummaryStore::RecordsPerEntry;
}

SummarySearch::SummarySearch(WaveformStoreReader &reader, const SummaryIndex *index)
    : m_reader(reader), m_index(index)
{
    // m_blocks stays 0 without a usable index; ReadBlock and Walk test it before m_index, which
    // may be null, is used.
    if (index && index->Usable())
        m_blocks = index->Blocks();
}

bool SummarySearch::ReadBlock(qint64 block, const RowBits &mask, RowBits &orBits, RowBits &andBits) const
{
    return m_blocks > 0 && m_index->Block(block, mask, orBits, andBits);
}

qint64 SummarySearch::Walk(qint64 from, qint64 end, const RowBits &mask, const RowBits &value, bool exact)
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
        // Where OR and AND agree on each masked bit, no bit changes within the block, so o is the
        // row of all its samples.
        if (o == a) {
            // Constant over the block: equal to value throughout, or
            // different at every sample.
            if (o != value)
                return j;
        } else if (!exact && block * B >= from && (block + 1) * B <= end) {
            // Its samples differ among themselves, so some differ from value.
            return j;
        } else {
            // The reader looks after its first argument, so passing j - 1 makes j the first sample
            // tested.
            const qint64 hit = m_reader.FindChange(j - 1, blockEnd, mask, value);
            if (hit < blockEnd)
                return hit;
        }
        j = blockEnd;
    }
    return end;
}

qint64 SummarySearch::FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value)
{
    return Walk(from, end, mask, value, true);
}

bool SummarySearch::AnyChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value)
{
    // Walk returns the clamped end when it finds nothing, so the comparison needs the same clamp.
    return Walk(from, end, mask, value, false) < std::min(end, m_reader.Count());
}

qint64 SummarySearch::RunStart(qint64 from, qint64 lowest, const RowBits &mask, const RowBits &value)
{
    lowest = std::max<qint64>(lowest, 0);
    qint64 k = from;
    while (k > lowest) {
        // The sample before k decides the next block: k = 20,000 looks at block 1, not block 2.
        const qint64 block = (k - 1) / B;
        RowBits o, a;
        if (ReadBlock(block, mask, o, a) && o == value && a == value && block * B >= lowest) {
            k = block * B; // the whole block holds the value
            continue;
        }
        // The samples down to the block's start (or lowest).
        const qint64 stop = std::max(lowest, block * B);
        const qint64 start = m_reader.FindRunStart(k, stop, mask, value);
        // A start above stop is where the run begins; otherwise the value held down to stop and
        // the walk goes on from there.
        if (start > stop)
            return start;
        k = stop;
    }
    return k;
}
