#pragma once

#include "protocol/core/cPAFWData.h"

#include <vector>

// Records a packet per start..end run of data records: its time, first
// byte, byte count, bytes and type.
class cPATestBus_FWData : public cPAFWData
{
public:
    cPATestBus_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ClosePacket() override;
    void ConsumeChunk() override;

private:
    // One data record; ConsumeRecord and the walk of ConsumeChunk call it.
    inline void Consume(quint64 data);
    void Emit(int type);

    quint32 m_byte = 0;
    quint32 m_start = 0;
    quint32 m_end = 0;
    quint64 m_packetTime = 0;
    std::vector<char> m_bytes; // keeps its room from packet to packet
    bool m_lost = false;
};
