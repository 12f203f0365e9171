#pragma once

#include "protocol/core/cPAFWData.h"

class cI2SStat;

// The I2S decoder: one row per sample word, from its start-of-word record
// through its data bytes (first bit highest; the last byte of a word whose
// size is no multiple of 8 carries its bits right-aligned). Bytes before the
// first start of word are ignored; a word cut by the next start, or still
// open at the run's end, gives no row.
class cPAI2S_FWData : public cPAFWData
{
public:
    cPAI2S_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    // An incomplete word gives no row.
    void ClosePacket() override {}

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void EmitPacket();
    cI2SStat *I2SStat() const;

    int m_dataBits = 16; // taken from the parameters at the capture start
    int m_digits = 4;    // of the row's text: data bits / 4
    bool m_synchronised = false;
    int m_byteCount = 0;
    quint32 m_bitCount = 0;
    quint64 m_value = 0;
    int m_channel = 0;
    quint64 m_wordTime = 0;
};
