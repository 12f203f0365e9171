#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/spi/core/SPILayout.h"

class cSPIParam;
class cSPIStat;

// The SPI decoder: the words of a frame (from a frame start to the next, cut
// at the row length) as a pair of rows, the SDI side and the SDO side. Each
// decoder keeps its own word buffers, so two pages never share them.
class cPASPI_FWData : public cPAFWData
{
public:
    cPASPI_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    // The walk with the step above inlined: SPI steps on every word.
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void EmitPacket();
    cSPIParam *SPIParam() const;

    bool m_frameOpen = false;
    int m_count = 0;
    int m_bits = SPILayout::kMaxDataBits; // the word size of the open packet
    quint64 m_packetTime = 0;
    quint8 m_sdi[SPILayout::kLongRow] = {};
    quint8 m_sdo[SPILayout::kLongRow] = {};
};
