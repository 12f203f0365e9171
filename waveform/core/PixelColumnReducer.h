#pragma once

#include "waveform/core/RowBits.h"
#include "waveform/core/SummarySearch.h"

#include <QtGlobal>

#include <vector>

class SummaryIndex;
class WaveformStoreReader;

// What one pixel column of a channel or bus row shows: the masked row at the
// column's first sample, the masked row at its last sample, and whether any
// sample inside the column differs from the first one.
struct ColumnState
{
    RowBits first;
    RowBits last;
    bool changed = false;
};

// Reduces the samples of each pixel column to a ColumnState. Column i holds
// the samples table[i] .. table[i + 1] - 1 of a pixel-to-row table (the last
// entry is the sample count). The activity summary (decoded into an index
// for the drawing pass) answers whole blocks of samples at once; without a
// usable one every sample is read.
class PixelColumnReducer
{
public:
    static constexpr qint64 LongColumnSamples = 20000;

    // mask selects the channels of the row (one bit for a channel row).
    PixelColumnReducer(WaveformStoreReader &reader, const SummaryIndex *summary,
                       const std::vector<qint64> &pixelTable, const RowBits &mask);

    // Columns the table describes (its size - 1, at least 0).
    int Columns() const { return m_columns; }
    qint64 First(int column) const { return m_table[size_t(column)]; }
    qint64 Next(int column) const;

    // The state of a column, reading as little as the summary allows: whole
    // blocks from the summary, samples only inside blocks that change.
    ColumnState Column(int column);
    // The same state by the display's plain column test: long columns from
    // the summary's whole blocks plus a sample-by-sample head and tail (for a
    // channel row, only where the neighbouring block is not constant), other
    // columns sample by sample unless the summary shows them constant. Column
    // must agree with it on every column.
    ColumnState ReferenceColumn(int column, bool channelRow);

    RowBits Value(qint64 sample);
    bool SummaryUsable() const { return m_search.SummaryUsable(); }

private:
    // The column's sample range and first value; false for a column that
    // starts beyond the samples.
    bool Begin(int column, ColumnState &s, qint64 &first, qint64 &next);
    bool BlockEquals(qint64 block, const RowBits &v) const;
    bool BlockDiffers(qint64 block, const RowBits &v) const;
    bool ScanDiffers(qint64 from, qint64 end, const RowBits &v);

    WaveformStoreReader &m_reader;
    SummarySearch m_search;
    const std::vector<qint64> &m_table;
    RowBits m_mask;
    int m_columns = 0;
    qint64 m_count = 0;
};
