#pragma once

#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"

#include <atomic>

class cI2CParam;
class cI2CStat;

// The I2C decoder: one row per transaction (start or repeated start to the
// next start, repeated start or stop), cut into pieces of at most 897 and
// then 896 bytes, with the address in the form of the addressing mode, the
// direction, the data bytes with their acknowledge flags, their printable
// text and the meaning of a reserved address.
class cPAI2C_FWData : public cPAFWData
{
public:
    cPAI2C_FWData(cProtocolModule *owner, int fieldCount);

    // Whether a row of this capture showed a 10-bit address; read by the
    // filter on the page's row-hiding thread.
    bool TenBitSeen() const { return m_tenBitSeen.load(std::memory_order_acquire); }

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    // The walk with the step above inlined: I2C steps on every byte's word.
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    // One data record, its fields read from its data; false when the byte
    // buffer was full and the open transaction was dropped.
    bool Consume(quint64 data);
    // Consume, then whether a packet is left open.
    void ConsumeData(quint64 data);
    void EmitPacket();
    void CountByte(quint8 byte, bool nack);
    cI2CParam *I2CParam() const;
    cI2CStat *I2CStat() const;
    int AddrMode() const;

    PacketByteCollector m_bytes; // the piece's bytes with their NACK flags
    quint64 m_packetTime = 0;
    quint8 m_previous = 0;
    bool m_inTransaction = false;
    bool m_beganWithRepeatedStart = false;
    bool m_stopSeen = false;
    int m_tenBitSecondBytes = 0;
    quint32 m_lastTenBitDoubled = 0; // address x 2
    quint32 m_rowTenBitAddress = 0;
    std::atomic<bool> m_tenBitSeen{false};
    bool m_continuation = false;
    int m_piece = 0;
    int m_firstPieceByte = -1;
    bool m_firstPieceNack = false;
};
