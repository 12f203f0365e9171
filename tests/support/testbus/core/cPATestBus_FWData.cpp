/*
 * Decodes the bus's data records into packet records. ConsumeRecord and ConsumeChunk both feed
 * Consume, which opens a packet at a start flag, gathers bytes and calls Emit at the end flag; a
 * new start or ClosePacket ends an open packet as Broken. Emit writes the packet record, passes it
 * to the statistics and empties the buffer for the next packet.
 */
#include "tests/support/testbus/core/cPATestBus_FWData.h"

#include "protocol/core/PacketDetailText.h"
#include "tests/support/testbus/core/TestBusLayout.h"
#include "tests/support/testbus/core/cTestBusStat.h"

using namespace TestBusLayout;

cPATestBus_FWData::cPATestBus_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    const FirmwareFieldSpec fields[] = {
        {&m_byte, 7, 8}, {&m_start, 8, 1}, {&m_end, 9, 1}, {},
    };
    SetFieldLayout(fields);
}

int cPATestBus_FWData::LineBit() const
{
    return kLineBit;
}

void cPATestBus_FWData::ResetDecoder()
{
    m_bytes.clear();
    m_lost = false;
}

inline void cPATestBus_FWData::Consume(quint64 data)
{
    if (data & kStartBit) {
        // The old packet must go out before its time and bytes are overwritten below.
        if (PacketOpen())
            Emit(Broken);
        SetPacketOpen(true);
        m_packetTime = Time();
        m_bytes.clear();
        m_lost = false;
    }
    if (!PacketOpen())
        return; // a byte outside any packet
    m_bytes.push_back(char(data & 0xFF));
    if (Overflow())
        m_lost = true;
    // Tested after the byte is stored, so 0x341 (start, end, byte 0x41) makes a complete one-byte
    // packet.
    if (data & kEndBit)
        Emit(Complete);
}

void cPATestBus_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPATestBus_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPATestBus_FWData::ClosePacket()
{
    Emit(Broken);
}

void cPATestBus_FWData::Emit(int type)
{
    SetPacketOpen(false);
    if (m_bytes.empty())
        return;
    const int count = int(m_bytes.size());
    PAReportRecordBuilder &record = PacketRecord();
    record.Begin(qint64(m_packetTime));
    record.Set(FirstByteField, int(quint8(m_bytes[0])));
    record.Set(CountField, count);
    record.SetBlock(DataField, RawDataBytes, reinterpret_cast<const quint8 *>(m_bytes.data()), count);
    // Lost data outranks the caller's type, even when the end record arrived.
    record.Set(TypeField, m_lost ? int(Lost) : type);
    const qint64 number = AddPacketRecord();
    if (number >= 0)
        CountResult();
    if (auto *stat = static_cast<cTestBusStat *>(Stat()))
        stat->CountPacket(quint8(m_bytes[0]), count, qint32(number));
    m_bytes.clear();
    m_lost = false;
}
