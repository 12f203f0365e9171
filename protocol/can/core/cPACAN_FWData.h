#pragma once

#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"

#include <QString>

class cCANStat;

// The CAN decoder: one row per frame (start-of-frame record to its end, or to
// the next start when the end is never reported) with its type, identifier,
// data length code, data bytes, CRC, acknowledge bit and first error. The
// frame's fields are read from its bytes as they arrive, one byte a record;
// a frame that ends early shows what was read, and one beyond 1024 bytes is
// dropped.
class cPACAN_FWData : public cPAFWData
{
public:
    cPACAN_FWData(cProtocolModule *owner, int fieldCount);

    // The error text of an event code 1-7; empty for others.
    static QString EventText(int code);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    // A frame still open at the run's end gets no row.
    void ClosePacket() override {}

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void StartFrame();
    void Step(int index);
    void EmitPacket();
    void EndFrame();
    bool Extended() const;
    cCANStat *CANStat() const;

    PacketByteCollector m_frame;
    int m_state = 6;
    bool m_extendedTable = false;
    int m_type = 0;
    quint32 m_identifier = 0;
    quint32 m_baseIdentifier = 0;
    bool m_remote = false;
    int m_dlc = 0;
    quint8 m_data[16] = {};
    int m_dataCount = 0;
    quint32 m_crc = 0;
    int m_crcCount = 0;
    bool m_ack = false;
    bool m_inFrame = false;
    bool m_endOfFrame = false;
    bool m_classified = false; // the frame was counted in the statistics
    int m_lastEvent = 0;
    QString m_error;
    quint64 m_frameTime = 0;
};
