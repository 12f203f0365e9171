#pragma once

#include "waveform/core/vXListBase.h"

#include <atomic>
#include <memory>

class WaveformStore;

// One summary per RecordsPerEntry records of a WaveformStore: the first
// record's timestamp and the bitwise OR and AND of the rows, so that drawing
// a long stretch at low zoom needs one entry instead of ten thousand rows.
// All three lists live on the heap.
class ActivitySummaryStore
{
public:
    static constexpr qint64 RecordsPerEntry = 10000;

    ActivitySummaryStore();
    ~ActivitySummaryStore();

    vXListBase<quint64> *Timestamps() const { return m_timestamps.get(); }
    vXListBase<quint8> *OrRows() const { return m_orRows.get(); }
    vXListBase<quint8> *AndRows() const { return m_andRows.get(); }
    quint16 ChannelCapacity() const { return m_channelCapacity; }
    quint16 BytesPerRow() const { return m_bytesPerRow; }
    qint64 EntryCount() const { return m_timestamps->Count(); }
    // Grows with every Clear and Build, so that a copy decoded from the
    // summary can tell that it was rebuilt, even to the same size.
    quint64 Generation() const { return m_generation; }

    // Entry i's OR row into orRow and AND row into andRow, bytes-per-row
    // bytes each.
    void ReadRows(qint64 i, quint8 *orRow, quint8 *andRow) const;
    // The bit of channel in entry i's OR or AND row: bit (channel & 7) of
    // byte (i x channel capacity + channel) >> 3. False beyond the entries.
    bool OrBit(qint64 i, quint64 channel) const;
    bool AndBit(qint64 i, quint64 channel) const;

    void Clear();
    // Rebuilds from the store: clears the lists, copies the geometry and
    // appends one entry per RecordsPerEntry records (the last entry the rest).
    // False when the store's lists fail or abort becomes true; the summary is
    // then empty.
    bool Build(WaveformStore &store, const std::atomic<bool> *abort = nullptr);

private:
    std::unique_ptr<vXListBase<quint64>> m_timestamps;
    std::unique_ptr<vXListBase<quint8>> m_orRows;
    std::unique_ptr<vXListBase<quint8>> m_andRows;
    quint16 m_channelCapacity = 16;
    quint16 m_bytesPerRow = 2;
    quint64 m_generation = 0;
};
