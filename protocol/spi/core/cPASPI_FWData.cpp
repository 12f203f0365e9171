/*
 * Turns a stream of 64-bit data records into SPI report rows. Consume() collects the two bytes of
 * a valid word in m_sdi and m_sdo, and EmitPacket() passes the collected words to the statistics,
 * writes one row per side and empties the buffers. A packet ends at a frame start, at a full row
 * or in ClosePacket(). m_count ties these steps together: it is the fill level of both buffers,
 * and zero means that no packet is open.
 */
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
    // The step reads its fields from the record's data (Consume).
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
    // Words not yet emitted are dropped here, and later words are skipped until a frame start
    // opens a frame again.
    m_count = 0;
    m_frameOpen = false;
}

void cPASPI_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPASPI_FWData::ConsumeRecord()
{
    Consume(Data());
}

inline void cPASPI_FWData::Consume(quint64 data)
{
    const quint32 word = RecordBits<15, 16>(data);
    const quint32 frameStart = RecordBits<17, 1>(data);
    const quint32 wordValid = RecordBits<18, 1>(data);
    if (!frameStart && !wordValid)
        return;
    // The old packet goes out before this record's word is stored, so a record with both bits set
    // gives the first word of the new frame.
    if (frameStart) {
        m_frameOpen = true;
        EmitPacket();
    }
    if (m_frameOpen && wordValid) {
        const cSPIParam *param = SPIParam();
        const int bits = param ? param->DataBits() : kMaxDataBits;
        // A row never holds more than the buffers' room, whatever the block says.
        const int rowLength = param ? std::min(param->RowLength(), kLongRow) : kShortRow;
        // With 5 data bits the mask is 0x1F, so a word of 0xE3F5 gives SDI 0x15 and SDO 0x03.
        const quint32 mask = (1u << bits) - 1;
        if (m_count == 0)
            m_packetTime = Time();
        const quint32 sdi = word & mask;
        const quint32 sdo = (word >> 8) & mask;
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
    // Two frame starts in a row, or a close right after a full row, arrive here with nothing to
    // emit.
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
