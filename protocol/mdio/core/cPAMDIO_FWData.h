#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/mdio/core/MDIOLayout.h"

class cMDIOStat;

// The MDIO decoder: the bytes of one management frame after its preamble,
// from the start record to the frame-end record, give one row (Clause 22 or
// Clause 45). A frame of other than four bytes shows the fields of the bytes
// it holds and the error "Length". A turnaround error closes the header
// gathered so far as a row of its own (ST and OP, error "TA"); the bytes
// after it give a row with the data word alone at the frame's end. Each
// frame counts once, by its header, in the statistics.
class cPAMDIO_FWData : public cPAFWData
{
public:
    cPAMDIO_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    // Rows are emitted by the records that end them; an open frame at the
    // run's end gives none.
    void ClosePacket() override {}

private:
    void Consume(quint64 data);
    // The header row of a frame cut by a turnaround error.
    void CloseTaHeader();
    // The frame's row at its end record.
    void CloseFrame();
    void CloseTaRest();
    void EmitRow(quint8 flags);
    cMDIOStat *MDIOStat() const;

    quint64 m_packetTime = 0;
    quint8 m_bytes[MDIOLayout::kMaxFrameBytes] = {};
    int m_count = 0;
    bool m_frameOpen = false;
    bool m_frameEnd = false;
    bool m_taErrorPending = false;
    bool m_taError = false; // the frame's error text is "TA"
    // The frame's header was counted (a turnaround error after byte 1).
    bool m_headerCounted = false;
    int m_st = 0;
    int m_op = 0;
    int m_phy = 0;
    int m_reg = 0;
};
