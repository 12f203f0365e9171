/*
 * Turns the firmware's records into frame rows and statistics. Both consume entry points feed
 * Consume, which gathers bytes between a start and an end record and picks how the frame is
 * closed. A frame without a turnaround error goes to CloseFrame, while one with such an error is
 * split between CloseTaHeader and CloseTaRest. The header values left in the members by the first
 * half are what the second half counts its data word under.
 */
#include "protocol/mdio/core/cPAMDIO_FWData.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/mdio/core/MDIOTexts.h"
#include "protocol/mdio/core/cMDIOStat.h"

using namespace MDIOLayout;

namespace {
const QString &MdioTaText()
{
    static const QString text = QStringLiteral("TA");
    return text;
}

const QString &MdioLengthText()
{
    static const QString text = QStringLiteral("Length");
    return text;
}
} // namespace

cPAMDIO_FWData::cPAMDIO_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data.
}

int cPAMDIO_FWData::LineBit() const
{
    return kLineBit;
}

// The cast holds because the MDIO module entry pairs this decoder with cMDIOStat; callers still
// check for null.
cMDIOStat *cPAMDIO_FWData::MDIOStat() const
{
    return static_cast<cMDIOStat *>(Stat());
}

void cPAMDIO_FWData::ResetDecoder()
{
    m_packetTime = 0;
    m_count = 0;
    m_frameOpen = false;
    m_frameEnd = false;
    m_taErrorPending = false;
    m_taError = false;
    m_headerCounted = false;
    m_st = m_op = m_phy = m_reg = 0;
}

void cPAMDIO_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPAMDIO_FWData::ConsumeRecord()
{
    Consume(Data());
}

inline void cPAMDIO_FWData::Consume(quint64 data)
{
    // A start record also abandons a frame that is still open, which then gives no row. Its time
    // is kept for every row of the frame.
    if (data & kStartBit) {
        m_count = 0;
        m_frameOpen = true;
        m_frameEnd = false;
        m_taError = false;
        m_taErrorPending = false;
        m_headerCounted = false;
        m_packetTime = Time();
    }
    // Ends, turnaround errors and bytes outside a frame belong to none.
    if (!m_frameOpen)
        return;
    // The end is only noted here and acted on at the bottom, so that a byte carried by the end
    // record itself still joins the frame.
    if (data & kEndBit)
        m_frameEnd = true;
    // Only the first turnaround error of a frame is acted on.
    if ((data & kTaErrorBit) && !m_taError) {
        m_taError = true;
        m_taErrorPending = true;
        // The header is closed before this record's own byte is stored, so that byte becomes the
        // first of the rest.
        CloseTaHeader();
        m_count = 0;
    }
    // This bound keeps the store below inside m_bytes; a frame that runs past it is dropped.
    if (m_count >= kMaxFrameBytes) {
        m_frameOpen = false;
        m_frameEnd = false;
        m_count = 0;
        return;
    }
    if (data & kValidBit)
        m_bytes[m_count++] = quint8(data & kByteMask);
    if (m_frameEnd) {
        if (m_taErrorPending)
            CloseTaRest();
        else
            CloseFrame();
        m_taErrorPending = false;
        m_frameOpen = false;
        m_frameEnd = false;
        m_count = 0;
    }
}

void cPAMDIO_FWData::CloseTaHeader()
{
    if (m_count == 0)
        return;
    // Byte 0 holds ST in bits 7-6, OP in bits 5-4 and the upper four PHY bits; the lowest PHY bit
    // is the top of byte 1. For example, 0x61 0x8A gives ST 1, OP 2 and PHY 1 * 2 + 1 = 3.
    m_st = m_bytes[0] >> 6;
    m_op = (m_bytes[0] >> 4) & 3;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_packetTime), kRowFlagError);
    row.SetValue(StField, MDIOTexts::StText(m_st));
    row.SetValue(OpField, MDIOTexts::OpText(m_st, m_op));
    row.SetValue(ErrorField, MdioTaText());
    EmitRow(kRowFlagError);
    // The PHY address needs byte 1: a header without it counts nothing.
    if (m_count >= 2) {
        m_phy = (m_bytes[0] & 0x0F) * 2 + (m_bytes[1] >> 7);
        if (cMDIOStat *stat = MDIOStat())
            stat->CountFrame(m_st, m_phy, m_op);
        m_headerCounted = true;
    }
}

void cPAMDIO_FWData::CloseTaRest()
{
    if (m_count == 0)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_packetTime), kRowFlagError);
    // The data word is the frame's last 16 bits.
    if (m_count >= 2) {
        row.Set(DataField, uint(m_bytes[m_count - 2]) << 8 | m_bytes[m_count - 1]);
        // Without a counted header m_phy may still belong to an earlier frame, so the word is
        // shown but not counted.
        if (m_headerCounted) {
            if (cMDIOStat *stat = MDIOStat())
                stat->CountOperation(m_st, m_phy, m_op);
        }
    }
    row.SetValue(ErrorField, MdioTaText());
    EmitRow(kRowFlagError);
}

void cPAMDIO_FWData::CloseFrame()
{
    const int n = m_count;
    if (n == 0)
        return;
    const bool whole = n == kFrameBytes;
    const quint8 flags = whole ? kRowFlagDefault : kRowFlagError;
    m_st = m_bytes[0] >> 6;
    m_op = (m_bytes[0] >> 4) & 3;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_packetTime), flags);
    row.SetValue(StField, MDIOTexts::StText(m_st));
    row.SetValue(OpField, MDIOTexts::OpText(m_st, m_op));
    cMDIOStat *stat = MDIOStat();
    if (n >= 2) {
        m_phy = (m_bytes[0] & 0x0F) * 2 + (m_bytes[1] >> 7);
        // The register is in bits 6-2 of byte 1, above the two turnaround bits: 0x8A gives 2.
        m_reg = (m_bytes[1] >> 2) & 0x1F;
        row.Set(PhyField, uint(m_phy));
        row.SetValue(RegField, MDIOTexts::RegText(m_st, m_reg));
        if (stat)
            stat->CountFrame(m_st, m_phy, m_op);
    }
    // A frame of five bytes still shows bytes 2 and 3 as its data, along with the length error;
    // one of three bytes shows no data.
    if (n >= kFrameBytes) {
        row.Set(DataField, uint(m_bytes[2]) << 8 | m_bytes[3]);
        if (stat)
            stat->CountOperation(m_st, m_phy, m_op);
    }
    if (!whole)
        row.SetValue(ErrorField, MdioLengthText());
    EmitRow(flags);
}

void cPAMDIO_FWData::EmitRow(quint8 flags)
{
    PAReportRecordBuilder &row = PacketRecord();
    row.SetFlags(flags);
    // A negative result means that no row was added, so nothing is counted.
    if (AddPacketRecord() >= 0)
        CountResult();
}
