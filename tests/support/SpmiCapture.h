#pragma once

#include "instrument/SpmiTrafficBuilder.h"
#include "waveform/core/WaveformStore.h"

#include <vector>

// Turns the changes of an SPMI traffic builder into the waveform store of a
// page (16 channels, one record per change, sample period periodPs), ending
// with a record tailSamples after the last change.
inline void FillSpmiStore(WaveformStore &store, const SpmiTrafficBuilder &bus, quint64 periodPs,
                          quint64 tailSamples = 100)
{
    store.SetListKind(WaveformStore::ListKind::Ram);
    store.SetGeometry(16);
    const auto &changes = bus.Changes();
    std::vector<quint64> times;
    std::vector<quint8> rows;
    times.reserve(changes.size() + 1);
    rows.reserve(2 * (changes.size() + 1));
    for (const auto &c : changes) {
        times.push_back(c.sample * periodPs);
        rows.push_back(quint8(c.levels & 0xFF));
        rows.push_back(quint8((c.levels >> 8) & 0xFF));
    }
    times.push_back((qMax<quint64>(bus.Now(), changes.back().sample) + tailSamples) * periodPs);
    rows.push_back(quint8(changes.back().levels & 0xFF));
    rows.push_back(quint8((changes.back().levels >> 8) & 0xFF));
    store.AppendRecords(times.data(), rows.data(), qint64(times.size()));
}
