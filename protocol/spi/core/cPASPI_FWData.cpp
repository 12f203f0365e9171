#include "protocol/spi/core/cPASPI_FWData.h"

#include "protocol/core/BusTextRules.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/spi/core/cSPIParam.h"
#include "protocol/spi/core/cSPIStat.h"

#include <algorithm>
#include <cstring>

using namespace SPILayout;

cPASPI_FWData::cPASPI_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    const FirmwareFieldSpec fields[] = {
        {&m_word, 15, 16},     {&m_bit16, 16, 1},  {&m_frameStart, 17, 1},
        {&m_wordValid, 18, 1}, {&m_levels, 27, 9}, {},
    };
    SetFieldLayout(fields);
}

int cPASPI_FWData::LineBit() const
{
    return kLineBit;
}

cSPIParam *cPASPI_FWData::SPIParam() const
{
    return static_cast<cSPIParam *>(Param());
}

void cPASPI_FWData::ResetDecoder()
{
    m_count = 0;
    m_frameOpen = false;
}

void cPASPI_FWData::ConsumeChunk()
{
    WalkChunk([this] { cPASPI_FWData::ConsumeRecord(); });
}

void cPASPI_FWData::ConsumeRecord()
{
    if (!m_frameStart && !m_wordValid)
        return;
    if (m_frameStart) {
        m_frameOpen = true;
        EmitPacket();
    }
    if (m_frameOpen && m_wordValid) {
        const cSPIParam *param = SPIParam();
        const int bits = param ? param->DataBits() : kMaxDataBits;
        // A row never holds more than the buffers' room, whatever the block says.
        const int rowLength = param ? std::min(param->RowLength(), kLongRow) : kShortRow;
        const quint32 mask = (1u << bits) - 1;
        if (m_count == 0)
            m_packetTime = Time();
        const quint32 sdi = m_word & mask;
        const quint32 sdo = (m_word >> 8) & mask;
        m_sdi[m_count] = quint8(sdi);
        m_sdo[m_count] = quint8(sdo);
        m_bits = bits;
        ++m_count;
        if (m_count >= rowLength) {
            EmitPacket();
            m_packetTime = Time();
        }
    }
    SetPacketOpen(m_count > 0);
}

void cPASPI_FWData::ClosePacket()
{
    EmitPacket();
}

void cPASPI_FWData::EmitPacket()
{
    if (m_count == 0)
        return;
    // The packet's words go into the statistics at once, in their order.
    if (auto *stat = static_cast<cSPIStat *>(Stat()))
        stat->CountWords(m_sdi, m_sdo, m_count, m_bits);
    const quint8 *sides[2] = {m_sdi, m_sdo};
    for (int side = Sdi; side <= Sdo; ++side) {
        // The kept record: its raw-data block keeps its room from packet to packet.
        PAReportRecordBuilder &row = PacketRecord();
        row.Begin(qint64(m_packetTime), PAReportRecord::DefaultColour);
        row.Set(StateField, side);
        row.SetBlock(DataField, RawDataBytes, sides[side], m_count);
        BusTextRules::PrintableChars(reinterpret_cast<const char *>(sides[side]), m_count,
                                     row.SetText(AsciiField, m_count));
        if (AddPacketRecord() >= 0)
            CountResult();
    }
    m_count = 0;
}
