/*
 * Reduces a column's sample range to its first value, last value and a changed flag. Column() and
 * ReferenceColumn() share Begin() for the clamped range and first value; the former then hands the
 * range to the summary search, the latter walks blocks and samples itself.
 */
#include "waveform/core/PixelColumnReducer.h"

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStoreReader.h"

#include <algorithm>

namespace {
constexpr qint64 B = ActivitySummaryStore::RecordsPerEntry;
}

PixelColumnReducer::PixelColumnReducer(WaveformStoreReader &reader, const SummaryIndex *summary,
                                       const std::vector<qint64> &pixelTable, const RowBits &mask)
    : m_reader(reader), m_search(reader, summary), m_table(pixelTable), m_mask(mask)
{
    m_columns = pixelTable.empty() ? 0 : int(pixelTable.size() - 1);
    // Read once, so samples added later are not seen. The table is held by reference and must
    // outlive this object.
    m_count = reader.Count();
}

qint64 PixelColumnReducer::Next(int column) const
{
    // A table that is not monotonic would give a negative column; read it as
    // empty.
    return std::max(m_table[size_t(column) + 1], m_table[size_t(column)]);
}

RowBits PixelColumnReducer::Value(qint64 sample)
{
    return m_reader.Row(sample) & m_mask;
}

bool PixelColumnReducer::BlockEquals(qint64 block, const RowBits &v) const
{
    RowBits o, a;
    // A block that cannot be read counts as differing.
    return m_search.ReadBlock(block, m_mask, o, a) && o == v && a == v;
}

bool PixelColumnReducer::BlockDiffers(qint64 block, const RowBits &v) const
{
    return !BlockEquals(block, v);
}

bool PixelColumnReducer::ScanDiffers(qint64 from, qint64 end, const RowBits &v)
{
    for (qint64 j = from; j < end; ++j) {
        if (Value(j) != v)
            return true;
    }
    return false;
}

bool PixelColumnReducer::Begin(int column, ColumnState &s, qint64 &first, qint64 &next)
{
    first = First(column);
    next = std::min(Next(column), m_count);
    // An empty column (first == next) passes and still gets its first value.
    if (first < 0 || first >= m_count)
        return false;
    s.first = Value(first);
    return true;
}

ColumnState PixelColumnReducer::ReferenceColumn(int column, bool channelRow)
{
    ColumnState s;
    qint64 first, next;
    if (!Begin(column, s, first, next))
        return s;
    const RowBits &v = s.first;
    if (next - first > LongColumnSamples && m_search.SummaryUsable()) {
        // If B were 64, samples 100 to 29999 would give headEnd 128 and tailStart 29952: blocks 2
        // to 467 are whole, and the rest is head and tail.
        const qint64 headEnd = (first + B - 1) / B * B; // ceil(first / B) * B
        const qint64 tailStart = next / B * B;
        for (qint64 k = headEnd / B; k <= next / B - 1 && !s.changed; ++k)
            s.changed = BlockDiffers(k, v);
        if (!s.changed) {
            // Block headEnd / B - 1 contains the head, so if it is constant at v the scan can be
            // skipped. The max covers first = 0, where the head is empty.
            const bool lookHead = !channelRow || BlockDiffers(std::max<qint64>(headEnd / B - 1, 0), v);
            if (lookHead)
                s.changed = ScanDiffers(first, headEnd, v);
        }
        if (!s.changed) {
            // When next lies on a block boundary at the end of the samples, next / B may be past
            // the last block, hence the min.
            const bool lookTail = !channelRow || BlockDiffers(std::min(next / B, m_search.Blocks() - 1), v);
            if (lookTail)
                s.changed = ScanDiffers(tailStart, next, v);
        }
    } else {
        bool constant = m_search.SummaryUsable();
        // Includes the block of next itself; a difference there only costs a scan.
        for (qint64 k = first / B; constant && k <= next / B; ++k)
            constant = BlockEquals(k, v);
        if (!constant)
            s.changed = ScanDiffers(first, next, v);
    }
    s.last = next > first ? Value(next - 1) : s.first;
    return s;
}

ColumnState PixelColumnReducer::Column(int column)
{
    ColumnState s;
    qint64 first, next;
    if (!Begin(column, s, first, next))
        return s;
    s.changed = next - first > 1 && m_search.AnyChange(first, next, m_mask, s.first);
    // Without a change the last value equals the first, which saves a row read.
    s.last = s.changed ? Value(next - 1) : s.first;
    return s;
}
