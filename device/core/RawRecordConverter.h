#pragma once

#include "device/core/BitFieldMap.h"

#include <QtGlobal>

class WaveformStore;

// Converts a whole file of fixed-size raw records (word 0 ticks and flags,
// H header words, G groups of B bits, X extra words) into a 64-channel
// waveform store, for the raw-file display of the storage tools.
class RawRecordConverter
{
public:
    RawRecordConverter() = default;

    // False when the record size in bits is not a multiple of 64.
    bool Setup(int groups, int bits, int headerWords, int extraWords, quint64 rate, bool highRate);
    void ConvertRaw(const quint8 *data, quint64 byteCount, WaveformStore *store);

    bool GetTriggerTime(quint64 *ps) const;
    int RecordBytes() const { return m_map.recordSize; }
    const BitFieldMap &Map() const { return m_map; }

private:
    BitFieldMap m_map;
    quint64 m_rate = 0;
    quint64 m_recordRate = 0;
    int m_groups = 0;
    quint64 m_triggerTime = 0;
    bool m_triggerSeen = false;
};
