/*
 * Decodes the OR and AND rows of an activity summary into one pair of bit rows per block, emptying
 * the index first so that each early return leaves it unusable instead of stale.
 */
#include "waveform/core/SummaryIndex.h"

#include "waveform/core/ActivitySummaryStore.h"

#include <algorithm>

void SummaryIndex::Rebuild(const ActivitySummaryStore *summary, qint64 records, int bytesPerRow)
{
    m_blocks.clear();
    // The entry count has to be the records divided by B, rounded up: 25,000 records in blocks of
    // 10,000 need three entries.
    constexpr qint64 B = ActivitySummaryStore::RecordsPerEntry;
    // A summary of another store (stale, or of another row width) would hide
    // changes.
    if (!summary || records <= 0 || summary->EntryCount() != (records + B - 1) / B ||
        summary->BytesPerRow() != bytesPerRow)
        return;
    m_records = records;
    m_bytesPerRow = bytesPerRow;
    const qint64 n = summary->EntryCount();
    const int bpr = bytesPerRow;
    m_blocks.resize(size_t(n));
    // Rows are copied at most 4096 entries at a time, so the buffers keep one size however long
    // the summary is.
    constexpr qint64 Piece = 4096;
    std::vector<quint8> o(size_t(Piece * bpr)), a(size_t(Piece * bpr));
    for (qint64 first = 0; first < n; first += Piece) {
        const qint64 count = std::min(Piece, n - first);
        summary->OrRows()->CopyOut(first * bpr, o.data(), count * bpr);
        summary->AndRows()->CopyOut(first * bpr, a.data(), count * bpr);
        for (qint64 k = 0; k < count; ++k) {
            m_blocks[size_t(first + k)].orBits = RowBits::FromBytes(o.data() + k * bpr, bpr);
            m_blocks[size_t(first + k)].andBits = RowBits::FromBytes(a.data() + k * bpr, bpr);
        }
    }
}
