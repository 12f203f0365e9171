/*
 * Turns a time into the sample in force there, then lets the summary search find level changes
 * from that sample. Each query builds its own reader and search; the object itself only refers to
 * the store and summary, which must outlive it.
 */
#include "waveform/core/PulseMeasure.h"

#include "waveform/core/SummarySearch.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/core/WaveformTimeAxis.h"

PulseMeasure::PulseMeasure(const WaveformStore &store, const SummaryIndex *summary)
    : m_store(store), m_summary(summary)
{
}

namespace {

// The sample in force at t (the last one at or before it, row 0 before the
// first).
qint64 SampleAt(WaveformStoreReader &reader, quint64 t)
{
    const qint64 n = reader.Count();
    auto timeAt = [&reader](qint64 i) { return reader.Time(i); };
    qint64 d = WaveformTimeAxis::FindIndex(timeAt, 0, n - 1, t);
    // With times 0, 10, 20 and t = 14, a found index of 2 steps back to 1.
    if (d > 0 && timeAt(d) > t)
        --d;
    return d;
}

} // namespace

bool PulseMeasure::FindPulseAround(quint64 t, int channel, Pulse &pulse) const
{
    const qint64 n = m_store.RecordCount();
    if (n == 0 || channel < 0 || channel >= RowBits::MaxChannels)
        return false;
    WaveformStoreReader reader(m_store);
    SummarySearch search(reader, m_summary);
    RowBits mask;
    mask.SetBit(channel);
    const qint64 d = SampleAt(reader, t);
    const RowBits level = reader.Row(d) & mask;
    // Levels 0 1 1 0 with d = 2 give s = 1 and e = 3.
    const qint64 s = search.RunStart(d, 0, mask, level);
    const qint64 e = search.FindChange(d, n, mask, level);
    if (e >= n || e == s)
        return false;
    pulse.start = reader.Time(s);
    pulse.end = reader.Time(e);
    pulse.level = level.IsZero() ? 0 : 1;
    return true;
}

PulseMeasure::Transitions PulseMeasure::CountTransitions(quint64 a, quint64 b, const RowBits &mask) const
{
    Transitions r;
    const qint64 n = m_store.RecordCount();
    if (n == 0)
        return r;
    WaveformStoreReader reader(m_store);
    SummarySearch search(reader, m_summary);
    const qint64 from = SampleAt(reader, a);
    const qint64 end = m_store.LowerBound(b);
    RowBits previous = reader.Row(from) & mask;
    qint64 first = -1, last = -1;
    // Each hit supplies the new comparison value, so searching again from j moves on to the next
    // change. Masked rows 0 1 1 0 give hits at 1 and 3, a count of 2. Several channels changing in
    // one sample count once.
    for (qint64 j = search.FindChange(from, end, mask, previous); j < end;
         j = search.FindChange(j, end, mask, previous)) {
        previous = reader.Row(j) & mask;
        ++r.count;
        if (first < 0)
            first = j;
        last = j;
    }
    // A single change leaves the interval at 0, since first and last coincide.
    if (first >= 0)
        r.interval = reader.Time(last) - reader.Time(first);
    return r;
}
