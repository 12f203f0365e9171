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

void cPATestBus_FWData::ConsumeRecord()
{
    if (m_start) {
        if (PacketOpen())
            Emit(Broken);
        SetPacketOpen(true);
        m_packetTime = Time();
        m_bytes.clear();
        m_lost = false;
    }
    if (!PacketOpen())
        return; // a byte outside any packet
    m_bytes.append(char(m_byte));
    m_lost = m_lost || Overflow();
    if (m_end)
        Emit(Complete);
}

void cPATestBus_FWData::ClosePacket()
{
    Emit(Broken);
}

void cPATestBus_FWData::Emit(int type)
{
    SetPacketOpen(false);
    if (m_bytes.isEmpty())
        return;
    PAReportRecord record;
    record.time = qint64(m_packetTime);
    record.values[FirstByteField] = int(quint8(m_bytes[0]));
    record.values[CountField] = m_bytes.size();
    record.values[DataField] = MakeRawDataValue(m_bytes);
    record.values[TypeField] = m_lost ? int(Lost) : type;
    const qint64 number = RecordCount();
    if (AddRecord(record))
        CountResult();
    if (auto *stat = static_cast<cTestBusStat *>(Stat()))
        stat->CountPacket(quint8(m_bytes[0]), m_bytes.size(), qint32(number));
    m_bytes.clear();
    m_lost = false;
}
