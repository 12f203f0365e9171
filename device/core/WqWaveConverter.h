#pragma once

#include <QtGlobal>

class WaveformStore;
class vXDataStream;

// A converter of one of the instrument's compact raw forms into waveform
// store rows, which also parses the raw data record by record for the
// protocol decoders.
class WqWaveConverter
{
public:
    virtual ~WqWaveConverter() = default;

    // The buffer NextRecord reads from; the read position becomes 0.
    virtual void Attach(const quint8 *data, quint64 byteCount) = 0;
    // Parses the next word or record. head: bits 0 to 23 the ticks since the
    // previous record (or a gap's length), bits 24 to 27 the record kind,
    // bit 28 the trigger flag, bit 29 set for a status (special) word, whose
    // kind may be 0; value: the channel levels or the record's data. False
    // when less than a word (a record) remains.
    virtual bool NextRecord(quint32 &head, quint64 &value) = 0;
    virtual void ReleaseScratch() = 0;
    virtual bool ConvertStream(WaveformStore *store, vXDataStream &stream, quint64 rate) = 0;
    virtual bool ConvertBlock(const quint8 *data, quint64 byteCount, WaveformStore *store, quint64 rate) = 0;
};
