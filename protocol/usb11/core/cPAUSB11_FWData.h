#pragma once

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"

#include <QString>

class cUSB11Stat;

// The USB 1.1 decoder: one row per packet (start of packet to its end of
// packet or the next start), with the PID, the token's address and
// endpoint, the frame number, the data bytes, the CRC fields and the
// instrument's first error. A packet of more than 1024 bytes is dropped;
// one still open at the run's end gives no row.
class cPAUSB11_FWData : public cPAFWData
{
public:
    cPAUSB11_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    // One data record; false when the packet was dropped for its length.
    // One data record, its fields read from its data.
    bool Consume(quint64 data);
    void Emit();
    void FormatToken(quint8 pid);
    void FormatData(quint8 pid);
    // The error cell: the instrument's text, else "incomplete" when the
    // packet is too short for its fields.
    void SetError(bool incomplete);
    cUSB11Stat *USB11Stat() const;

    PacketByteCollector m_bytes;
    bool m_open = false;
    bool m_end = false;
    QString m_error;
    quint8 m_previousPid = 0;
    quint64 m_packetTime = 0;
};
