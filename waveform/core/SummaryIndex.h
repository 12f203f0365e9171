#pragma once

#include "waveform/core/RowBits.h"

#include <QtGlobal>

#include <vector>

class ActivitySummaryStore;

// The activity summary decoded once for the searches of one drawing pass:
// each block's OR and AND rows as bits, so that testing a block costs two
// masked compares instead of two list reads. Usable only when the summary was
// built from the store being searched (one entry per block of records, the
// same row width); otherwise it holds no blocks and the searches read the
// samples.
class SummaryIndex
{
public:
    void Rebuild(const ActivitySummaryStore *summary, qint64 records, int bytesPerRow);
    void Clear() { m_blocks.clear(); }

    bool Usable() const { return !m_blocks.empty(); }
    // Whether it was built for a store of that many records and that row
    // width (an index of another store would hide its changes).
    bool Fits(qint64 records, int bytesPerRow) const
    {
        return Usable() && m_records == records && m_bytesPerRow == bytesPerRow;
    }
    qint64 Blocks() const { return qint64(m_blocks.size()); }
    // Block k's OR and AND rows under mask; false beyond the blocks.
    bool Block(qint64 k, const RowBits &mask, RowBits &orBits, RowBits &andBits) const
    {
        if (k < 0 || k >= qint64(m_blocks.size()))
            return false;
        orBits = m_blocks[size_t(k)].orBits & mask;
        andBits = m_blocks[size_t(k)].andBits & mask;
        return true;
    }

private:
    struct Entry
    {
        RowBits orBits;
        RowBits andBits;
    };
    std::vector<Entry> m_blocks;
    qint64 m_records = 0;
    int m_bytesPerRow = 0;
};
