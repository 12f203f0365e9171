#pragma once

// Plain reference of a capture conversion: the rows a store must hold for a
// sequence of samples, one row per change, the first at time 0 and a closing
// row one period after the last sample when that sample made no row.

#include "instrument/TrafficGenerator.h"
#include "waveform/core/WaveformStore.h"

#include <QByteArray>
#include <QVector>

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

// rows: the samples as the store sees them (already masked to its channels).
inline QVector<ReferenceRow> ReferenceRows(const QVector<SampleRow> &samples, int bytes, quint64 period)
{
    QVector<ReferenceRow> rows;
    bool produced = false;
    for (int i = 0; i < samples.size(); ++i) {
        const QByteArray value = RowBytes(samples[i], bytes);
        produced = rows.isEmpty() || rows.last().bytes != value;
        if (produced)
            rows.append({quint64(i) * period, value});
    }
    if (!samples.isEmpty() && !produced)
        rows.append({quint64(samples.size()) * period, rows.last().bytes});
    return rows;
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
