#pragma once

#include "device/core/BitFieldMap.h"
#include "device/core/WqWaveConverter.h"

#include <vector>

// Reads fixed-size PA records of R bytes: word 0 holds the ticks since the
// previous record (bits 0 to 23) and the record kind and flags (bit 28 the
// trigger flag), then H header words, then F groups of B channel bits,
// packed most significant bit first, then X extra words.
class KDNWqWaveConverter_PA : public WqWaveConverter
{
public:
    KDNWqWaveConverter_PA() = default;

    // F groups per record, T record bits, H header words (0 to 2), X extra
    // words, an optional dump stream (records written as a qint32 head and
    // the channel-data bytes), the high-rate flag, and whether to build the
    // group map without a dump stream. False when F or T is 0 or T is not a
    // multiple of 64.
    bool Setup(int subSamples, int recordBits, int headerWords, quint8 extraWords, vXDataStream *dump,
               bool highRate, bool buildMap);

    void Attach(const quint8 *data, quint64 byteCount) override;
    bool NextRecord(quint32 &head, quint64 &value) override;
    void ReleaseScratch() override;
    bool ConvertStream(WaveformStore *store, vXDataStream &stream, quint64 rate) override;
    bool ConvertBlock(const quint8 *data, quint64 byteCount, WaveformStore *store, quint64 rate) override;

    int RecordBytes() const { return m_recordBytes; }
    int ChannelDataBytes() const { return m_channelDataBytes; }
    const BitFieldMap &Map() const { return m_map; }

private:
    // Converts records whose channel data the reader hands out one by one.
    template <typename NextChannelData>
    bool ConvertRecords(WaveformStore *store, quint64 rate, NextChannelData next);
    void ReadRecord(const quint8 *record, quint32 &head, quint64 &value);

    bool m_value64 = false;
    int m_recordBits = 0;
    int m_recordBytes = 0;
    int m_subSamples = 1;
    vXDataStream *m_dump = nullptr;
    const quint8 *m_data = nullptr;
    quint64 m_length = 0;
    quint64 m_position = 0;
    std::vector<quint8> m_carry;
    int m_carryFill = 0;
    int m_headerBytes = 4;
    BitFieldMap m_map;
    int m_channelDataBytes = 0;
    int m_groupBitsRounded = 0;
    int m_channelOffset = 8;
    bool m_skipLeadingZeros = false;
};
