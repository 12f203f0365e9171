#pragma once

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"

#include <QString>

class cLINStat;

// The LIN decoder: one frame row per frame (the break, the sync byte, then
// the protected identifier, the data bytes and the checksum up to the end
// of frame or the next break) and a status row at once for a sync or a
// checksum error. A frame keeps its first 1024 bytes; a longer one is
// marked "overflow". A frame still open at the run's end gives no row.
class cPALIN_FWData : public cPAFWData
{
public:
    cPALIN_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void EmitFrame(int length);
    void EmitStatusRow(int code);
    // "[%1:%2]": the byte and the text of its error code.
    void Annotate(quint8 byte, int code);
    void AppendInformation(const QString &word);
    bool Version22() const;
    cLINStat *LINStat() const;

    PacketByteCollector m_bytes;
    bool m_inFrame = false;
    bool m_overflow = false;
    int m_latched = 0;
    quint8 m_id = 0;
    QString m_information;
    quint64 m_frameTime = 0;
};
