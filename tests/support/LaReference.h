#pragma once

// Plain reference of a capture conversion: the rows a store must hold for a
// sequence of samples, one row per change, the first at time 0 and a closing
// row one period after the last sample when that sample made no row.

#include "instrument/TrafficGenerator.h"
#include "waveform/core/WaveformStore.h"

#include <QByteArray>
#include <QVector>

#include <cstddef>

#include <cstring>

struct ReferenceRow
{
    quint64 time;
    QByteArray bytes;
    bool operator==(const ReferenceRow &o) const { return time == o.time && bytes == o.bytes; }
};

inline QByteArray RowBytes(const SampleRow &row, int bytes)
{
    quint8 raw[16];
    std::memcpy(raw, &row.lo, 8);
    std::memcpy(raw + 8, &row.hi, 8);
    return QByteArray(reinterpret_cast<const char *>(raw), bytes);
}

// One row per change of the raw sample (every sample in state mode) with
// the value the store keeps for it, and the closing row.
template <typename Samples, typename Value>
QVector<ReferenceRow> ReferenceRowsOf(const Samples &samples, bool stateMode, quint64 period, Value value)
{
    QVector<ReferenceRow> rows;
    bool produced = false;
    const size_t count = size_t(samples.size());
    for (size_t i = 0; i < count; ++i) {
        produced = rows.isEmpty() || stateMode || !(samples[i] == samples[i - 1]);
        if (produced)
            rows.append({quint64(i) * period, value(samples[i])});
    }
    if (count > 0 && !produced)
        rows.append({quint64(count) * period, value(samples[count - 1])});
    return rows;
}

// samples: as the store sees them (already masked to its channels).
inline QVector<ReferenceRow> ReferenceRows(const QVector<SampleRow> &samples, int bytes, quint64 period)
{
    return ReferenceRowsOf(samples, false, period,
                           [bytes](const SampleRow &s) { return RowBytes(s, bytes); });
}

inline QVector<ReferenceRow> StoreRows(WaveformStore &store)
{
    QVector<ReferenceRow> rows;
    QByteArray row(store.BytesPerRow(), '\0');
    for (qint64 i = 0; i < store.RecordCount(); ++i) {
        store.GetSampleRow(i, reinterpret_cast<quint8 *>(row.data()));
        rows.append({store.TimestampAt(i), row});
    }
    return rows;
}
