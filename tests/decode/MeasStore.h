#pragma once

#include "waveform/core/WaveformStore.h"

#include <QVector>

#include <utility>

// A store from (time in ps, row of channels 0-15) records.
inline void FillMeasStore(WaveformStore &store, const QVector<std::pair<quint64, quint16>> &records)
{
    store.SetListKind(WaveformStore::ListKind::Ram);
    store.SetGeometry(16);
    for (const auto &r : records) {
        const quint8 row[2] = {quint8(r.second & 0xFF), quint8(r.second >> 8)};
        store.AppendRecord(r.first, row);
    }
}

// Channel 0 toggling after each of the given half periods, starting low at 0.
inline QVector<std::pair<quint64, quint16>> ClockRecords(const QVector<quint64> &halves, quint64 tail = 1000)
{
    QVector<std::pair<quint64, quint16>> records = {{0, 0}};
    quint64 t = 0;
    quint16 level = 0;
    for (quint64 h : halves) {
        t += h;
        level ^= 1;
        records.append({t, level});
    }
    records.append({t + tail, level});
    return records;
}
