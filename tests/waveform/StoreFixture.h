#pragma once

// Small stores for the display's tests: explicit rows of 16 channels at
// given times, mapped for reading, with their activity summary.

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

#include <vector>

namespace StoreFixture {

inline void Fill(WaveformStore &store, const std::vector<quint64> &times, const std::vector<quint16> &rows,
                 ActivitySummaryStore *summary = nullptr)
{
    store.SetGeometry(16);
    store.Clear();
    std::vector<quint8> bytes;
    for (quint16 r : rows) {
        bytes.push_back(quint8(r));
        bytes.push_back(quint8(r >> 8));
    }
    QVERIFY(store.AppendRecords(times.data(), bytes.data(), qint64(times.size())));
    QVERIFY(store.MapForReading());
    if (summary)
        QVERIFY(summary->Build(store));
}

// Records step apart from 0.
inline void Fill(WaveformStore &store, const std::vector<quint16> &rows, quint64 step,
                 ActivitySummaryStore *summary = nullptr)
{
    std::vector<quint64> times(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        times[i] = quint64(i) * step;
    Fill(store, times, rows, summary);
}

// The summary decoded for searches over store.
inline SummaryIndex IndexOf(const ActivitySummaryStore &summary, const WaveformStore &store)
{
    SummaryIndex index;
    index.Rebuild(&summary, store.RecordCount(), store.BytesPerRow());
    return index;
}

} // namespace StoreFixture
