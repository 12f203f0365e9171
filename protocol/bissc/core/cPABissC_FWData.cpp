#include "protocol/bissc/core/cPABissC_FWData.h"

#include "protocol/bissc/core/cBissCStat.h"

using namespace BissCLayout;

namespace {
constexpr int kFirstTag = DataReadTag;

// The tag of an item: its highest bit from 14 up (-1 for none).
int TagOf(quint32 item)
{
    for (int tag = CtsTag; tag >= kFirstTag; --tag) {
        if (item & (1u << tag))
            return tag;
    }
    return -1;
}
} // namespace

cPABissC_FWData::cPABissC_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data (Consume).
}

QString cPABissC_FWData::ErrorText(int code)
{
    static const char *const kTexts[] = {"", "Read/Write", "IDA != IDS", "CRC-6", "CRC-4"};
    return code > 0 && code < 5 ? QString::fromLatin1(kTexts[code]) : QString();
}

int cPABissC_FWData::LineBit() const
{
    return kLineBit;
}

cBissCStat *cPABissC_FWData::BissCStat() const
{
    return static_cast<cBissCStat *>(Stat());
}

void cPABissC_FWData::ResetDecoder()
{
    // A frame the last capture left open is gone, not emitted here.
    m_inFrame = false;
    EndFrame();
    m_lastError = 0;
    m_errorText.clear();
    m_frameTime = 0;
}

void cPABissC_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPABissC_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPABissC_FWData::StartFrame()
{
    m_inFrame = true;
    m_end = false;
    m_dropped = false;
    m_bit = m_second = 0;
    m_cdmReg = m_cdsReg = 0;
    m_kind = -1;
    m_read = false;
    m_frameTime = Time();
    m_errorText.clear();
    m_itemCount = 0;
    m_phase = 0;
    m_skipStart = m_skipBlock = false;
}

void cPABissC_FWData::Consume(quint64 data)
{
    const quint32 control = RecordBits<4, 5>(data);
    const quint32 error = RecordBits<7, 3>(data);
    // The header's steps read the control bits of the record they run on.
    m_control = control;
    if (control & kValidBit) {
        const quint32 cdm = (control >> 1) & 1;
        const quint32 cds = control & 1;
        if (!m_inFrame) {
            // Pairs before a start bit belong to no frame.
            if (cdm)
                StartFrame();
        } else {
            CountPair(cdm, cds);
        }
    }
    if (error) {
        m_lastError = int(error);
        if (m_errorText.isEmpty())
            m_errorText = ErrorText(int(error));
    }
    if (m_inFrame && m_itemCount >= kItemRoom && !m_dropped) {
        // No row for it; its bits are still counted so that the next frame
        // is found from its own start bit, not inside this one's data.
        m_dropped = true;
        m_itemCount = 0;
    }
    if (m_inFrame && m_end)
        EndFrame();
    SetPacketOpen(m_inFrame && m_itemCount > 0);
}

void cPABissC_FWData::CountPair(quint32 cdm, quint32 cds)
{
    const bool idlePair = cdm == 1 && cds == 0;
    if ((m_skipStart && m_bit == 1 && idlePair) || (m_skipBlock && m_bit == 0 && idlePair))
        return;
    m_skipStart = m_skipBlock = false;
    ++m_bit;
    ++m_second;
    m_cdmReg = (m_cdmReg << 1) | cdm;
    m_cdsReg = (m_cdsReg << 1) | cds;
    if (m_phase == 0) {
        if (m_bit == 1) {
            m_kind = cdm ? 1 : 0;
            AddItem(CtsTag, quint32(m_kind));
        } else {
            HeaderSteps(cds);
        }
    } else if (!m_skipStart) {
        DataSteps(cdm);
    }
}

void cPABissC_FWData::HeaderSteps(quint32 cds)
{
    const quint32 n = m_bit;
    if (m_kind == 0) {
        if (n == 9) {
            AddItem(CommandTag, m_cdmReg & 0xFF);
        } else if (n == 11) {
            AddItem(CommandBitsTag, m_cdmReg & 3);
        } else if (n == 15) {
            AddItem(CrcTag, m_cdmReg & 0xF);
            m_phase = 1;
        }
    } else {
        switch (n) {
        case 4:
            AddItem(IdTag, m_cdmReg & 7);
            break;
        case 11:
            AddItem(AddressTag, m_cdmReg & 0x7F);
            if (cBissCStat *stat = BissCStat())
                stat->CountAddress(m_cdmReg & 0x7F);
            break;
        case 15:
            AddItem(CrcTag, m_cdmReg & 0xF);
            break;
        case 16:
            AddItem(RwFirstTag, m_cdmReg & 1);
            break;
        case 17:
            AddItem(RwSecondTag, m_cdmReg & 1);
            break;
        default:
            break;
        }
    }
    const quint32 c = m_second;
    if (c == 8) {
        AddItem(Idl8Tag, m_cdsReg & 0xFF);
    } else if (c == 9 && cds == 1) {
        // A ninth IDL bit: the eight-bit item becomes the nine-bit one, in
        // its place.
        for (int i = m_itemCount - 1; i >= 0; --i) {
            if (TagOf(m_items[i]) == Idl8Tag) {
                m_items[i] = (1u << Idl9Tag) | (m_cdsReg & 0x1FF);
                break;
            }
        }
    }
    if (m_kind != 1)
        return;
    if (c == 17) {
        AddItem(StatusHighTag, m_cdsReg & 1);
    } else if (c == 18) {
        AddItem(StatusLowTag, m_cdsReg & 1);
        const quint32 status = m_cdsReg & 3;
        if (status == NonImplementLow || status == NonImplementHigh) {
            m_end = true;
            return;
        }
        m_phase = 1;
        m_bit = 1;
        m_second = 0;
        m_cdsReg = 0;
        m_cdmReg = (m_control >> 1) & 1;
        m_skipStart = true;
        m_read = status == ReadStatus;
    }
}

void cPABissC_FWData::DataSteps(quint32 cdm)
{
    if (m_kind == 0) {
        if (m_bit == 17 && (m_cdmReg & 3) == 3) {
            AddItem(BroadcastTag, 0);
            m_end = true;
        } else if (m_bit == 25 && (m_cdmReg & 0x3FF) == 0x201) {
            AddItem(AddressedTag, 0);
            AddItem(IdaTag, (m_cdsReg >> 1) & 0xFF);
            m_end = true;
        } else if (m_bit > quint32(kLastCommandBit)) {
            // Neither end pattern came: the command ends here instead of
            // swallowing every later frame.
            if (m_errorText.isEmpty())
                m_errorText = QStringLiteral("No end pattern");
            m_end = true;
        }
        return;
    }
    if (m_second == 14) {
        EndOfBlock(cdm);
        return;
    }
    cBissCStat *stat = BissCStat();
    if (m_read && m_second == 9) {
        AddItem(DataReadTag, m_cdsReg & 0xFF);
        if (stat)
            stat->CountByte(true);
    } else if (!m_read && m_bit == 9) {
        AddItem(DataWriteTag, m_cdmReg & 0xFF);
        if (stat)
            stat->CountByte(false);
    }
}

void cPABissC_FWData::EndOfBlock(quint32 cdm)
{
    m_bit = m_second = 0;
    m_cdmReg = m_cdsReg = 0;
    if (cdm)
        m_skipBlock = true; // another data block follows
    else
        m_end = true;
}

void cPABissC_FWData::AddItem(int tag, quint32 value)
{
    if (m_dropped || m_itemCount >= kItemRoom)
        return;
    m_items[m_itemCount++] = (1u << tag) | (value & 0x1FF);
}

void cPABissC_FWData::EmitPacket()
{
    if (m_itemCount == 0)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_frameTime), 15);
    QString info;
    m_bytes.Clear();
    int statusHigh = 0;
    for (int i = 0; i < m_itemCount; ++i) {
        const quint32 item = m_items[i];
        const int tag = TagOf(item);
        const quint32 v = item & 0x1FF;
        switch (tag) {
        case CtsTag:
            row.Set(CtsField, int(v & 0xFF));
            break;
        case IdTag:
        case CommandTag:
            row.Set(IdField, int(v & 0xFF));
            break;
        case AddressTag:
        case CommandBitsTag:
            row.Set(AddressField, int(v & 0xFF));
            break;
        case Idl8Tag:
            info += QString::asprintf("IDL = %02X;", v);
            break;
        case Idl9Tag:
            info += QString::asprintf("IDL = %03X;", v);
            break;
        case IdaTag:
            info += QString::asprintf("IDA = %02X;", v);
            break;
        case StatusHighTag:
            statusHigh = int(v & 1);
            break;
        case StatusLowTag:
            row.Set(StatusField, statusHigh * 2 + int(v & 1));
            break;
        case BroadcastTag:
            info += QStringLiteral(" Broadcast Command; ");
            break;
        case AddressedTag:
            info += QStringLiteral(" Addressed Command; ");
            break;
        case DataWriteTag:
        case DataReadTag:
            m_bytes.Push(quint8(v), 0);
            break;
        default: // the CRC and the two access bits are not shown
            break;
        }
    }
    if (!m_bytes.IsEmpty())
        row.SetValue(DataField, m_bytes.RawDataPair(0));
    if (!m_errorText.isEmpty()) {
        row.SetValue(ErrorField, m_errorText);
        row.SetFlags(0);
    }
    if (!info.isEmpty())
        row.SetValue(InformationField, info);
    if (AddPacketRecord() >= 0)
        CountResult();
}

void cPABissC_FWData::EndFrame()
{
    if (m_inFrame) {
        if (!m_dropped)
            EmitPacket();
        if (m_kind != 0) {
            if (cBissCStat *stat = BissCStat())
                stat->EndAccess();
        }
    }
    m_inFrame = m_end = m_dropped = false;
    m_bit = m_second = 0;
    m_cdmReg = m_cdsReg = 0;
    m_itemCount = 0;
    m_kind = -1;
    m_read = false;
    m_phase = 0;
    m_skipStart = m_skipBlock = false;
    m_errorText.clear();
}

void cPABissC_FWData::ClosePacket()
{
    // The run's end: a frame still open shows what it holds.
    if (m_inFrame && !m_dropped)
        EmitPacket();
    m_inFrame = false;
    EndFrame();
}
