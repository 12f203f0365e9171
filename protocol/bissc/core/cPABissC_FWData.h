#pragma once

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"

#include <QString>

class cBissCStat;

// The BiSS-C decoder: the CDM/CDS pair of each BiSS frame is collected into
// control frames (register accesses and commands), counted by frame bits
// from the start bit; the frame's fields are kept as tagged items and one
// row is made of them when the frame ends. A command whose bits match no
// end pattern is closed past its frame bit 25 with the error "No end
// pattern"; a frame beyond 1024 items is dropped without a row and read on
// to its end, so the next frame is found from its own start bit.
class cPABissC_FWData : public cPAFWData
{
public:
    cPABissC_FWData(cProtocolModule *owner, int fieldCount);

    // The error text of a firmware error code 1-4; empty for others.
    static QString ErrorText(int code);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void StartFrame();
    void CountPair(quint32 cdm, quint32 cds);
    void HeaderSteps(quint32 cds);
    void DataSteps(quint32 cdm);
    void EndOfBlock(quint32 cdm);
    void AddItem(int tag, quint32 value);
    void EmitPacket();
    void EndFrame();
    cBissCStat *BissCStat() const;

    // The control bits of the record being consumed (CDS bit 0, CDM bit 1,
    // bits 2-3 unused, valid bit 4), which the header's steps read.
    quint32 m_control = 0;

    bool m_inFrame = false;
    bool m_end = false;
    bool m_dropped = false; // the frame outgrew its items: no row
    int m_phase = 0;        // 0 header, 1 data
    int m_kind = -1;        // -1 before frame bit 1, 0 command, 1 register access
    bool m_read = false;
    quint32 m_bit = 0;    // frame bit counter
    quint32 m_second = 0; // second bit counter
    quint32 m_cdmReg = 0;
    quint32 m_cdsReg = 0;
    bool m_skipStart = false; // waiting for the start of the data part
    bool m_skipBlock = false; // waiting for the start of the next data block
    quint32 m_items[BissCLayout::kItemRoom] = {};
    int m_itemCount = 0;
    int m_lastError = 0;
    QString m_errorText;
    PacketByteCollector m_bytes; // the row's data bytes
    quint64 m_frameTime = 0;
};
