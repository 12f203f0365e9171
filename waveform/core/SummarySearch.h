#pragma once

#include "waveform/core/RowBits.h"

#include <QtGlobal>

class ActivitySummaryStore;
class WaveformStoreReader;

// Searches for changes of masked sample rows that skip every block the
// activity summary shows constant, so that a search over a long quiet
// stretch costs one look per block of 10,000 samples instead of reading
// them. The summary is used only when it was built from this store; without
// it the samples are read.
class SummarySearch
{
public:
    SummarySearch(WaveformStoreReader &reader, const ActivitySummaryStore *summary);

    bool SummaryUsable() const { return m_blocks > 0; }
    qint64 Blocks() const { return m_blocks; }
    // The OR and AND rows of a block, masked; false for a block the summary
    // does not have.
    bool ReadBlock(qint64 block, const RowBits &mask, RowBits &orBits, RowBits &andBits) const;

    // The first sample after `from` and before `end` whose masked row differs
    // from value; end when none does.
    qint64 FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value);
    // The first sample of the run of value that holds at `from`, not going
    // below `lowest`: walks back while the masked rows equal value.
    qint64 RunStart(qint64 from, qint64 lowest, const RowBits &mask, const RowBits &value);

private:
    WaveformStoreReader &m_reader;
    const ActivitySummaryStore *m_summary;
    qint64 m_blocks = 0;
};
