#pragma once

#include "waveform/core/RowBits.h"

#include <QtGlobal>

class SummaryIndex;
class WaveformStoreReader;

// Searches for changes of masked sample rows that skip every block the
// activity summary shows constant, so that a search over a long quiet
// stretch costs one look per block of 10,000 samples instead of reading
// them. Without a usable summary the samples are read.
class SummarySearch
{
public:
    SummarySearch(WaveformStoreReader &reader, const SummaryIndex *index);

    bool SummaryUsable() const { return m_blocks > 0; }
    qint64 Blocks() const { return m_blocks; }
    // The OR and AND rows of a block, masked; false for a block the summary
    // does not have.
    bool ReadBlock(qint64 block, const RowBits &mask, RowBits &orBits, RowBits &andBits) const;

    // The first sample after `from` and before `end` whose masked row differs
    // from value; end when none does.
    qint64 FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value);
    // Whether any sample from `from` up to `end` (exclusive) has a masked row
    // other than value. A block that lies inside the range and is not
    // constant answers at once: some of its samples differ from value.
    bool AnyChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value);
    // The first sample of the run of value that holds at `from`, not going
    // below `lowest`: walks back while the masked rows equal value.
    qint64 RunStart(qint64 from, qint64 lowest, const RowBits &mask, const RowBits &value);

private:
    // The first change after from (exact), or, without exact, any sample
    // before end known to change; end when there is none.
    qint64 Walk(qint64 from, qint64 end, const RowBits &mask, const RowBits &value, bool exact);

    WaveformStoreReader &m_reader;
    const SummaryIndex *m_index;
    qint64 m_blocks = 0;
};
