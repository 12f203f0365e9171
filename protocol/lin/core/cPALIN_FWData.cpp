#include "protocol/lin/core/cPALIN_FWData.h"

#include "protocol/core/BusTextRules.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/LINTexts.h"
#include "protocol/lin/core/cLINParam.h"
#include "protocol/lin/core/cLINStat.h"

#include <QVector>

using namespace LINLayout;

namespace {
// "%1 (%2)" of the 256 PID bytes, made once: a frame row shares its text.
const QString &IdText(quint8 pid)
{
    static const QVector<QString> texts = [] {
        QVector<QString> all;
        for (int v = 0; v < 256; ++v)
            all << QString::asprintf("%02x (%02x)", v & 0x3F, v);
        return all;
    }();
    return texts[pid];
}
} // namespace

cPALIN_FWData::cPALIN_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record\'s data (ByteRecordFields::Of).
}

int cPALIN_FWData::LineBit() const
{
    return ByteRecordFields::kLineBit;
}

cLINStat *cPALIN_FWData::LINStat() const
{
    return static_cast<cLINStat *>(Stat());
}

bool cPALIN_FWData::Version22() const
{
    const auto *param = static_cast<const cLINParam *>(Param());
    return param && param->Version22();
}

void cPALIN_FWData::ResetDecoder()
{
    m_bytes.Clear();
    m_inFrame = false;
    m_overflow = false;
    m_latched = 0;
    m_id = 0;
    m_information.clear();
    m_frameTime = 0;
}

void cPALIN_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPALIN_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPALIN_FWData::ClosePacket()
{
    // A frame without its end at the run's end gives no row; its counts
    // are entered by the statistics' end of capture.
}

void cPALIN_FWData::Consume(quint64 data)
{
    const ByteRecordFields fields = ByteRecordFields::Of(data);
    const int code = int(fields.code);
    if (code != 0) {
        m_latched = code;
        if (code == ChecksumError) {
            // The frame's bytes stay its row, which says so; the byte on
            // this record is one of them. Only an error without a frame to
            // carry it gets a row of its own (a second row beside the
            // frame's stood there empty but for the text).
            if (m_bytes.IsEmpty())
                EmitStatusRow(ChecksumError);
            else
                AppendInformation(LINTexts::StatusText(ChecksumError));
        }
    }
    if (!fields.start && !fields.end && !fields.valid)
        return;
    cLINStat *stat = LINStat();
    if (fields.start) {
        if (!m_bytes.IsEmpty())
            EmitFrame(m_bytes.Count());
        m_bytes.Clear();
        m_overflow = false;
        m_inFrame = false;
        m_frameTime = Time();
    }
    if (fields.valid) {
        const quint8 byte = quint8(fields.byte);
        if (!m_inFrame) {
            // The sync byte: not stored.
            m_inFrame = true;
            if (m_latched == SyncError) {
                EmitStatusRow(SyncError);
                m_bytes.Clear();
            }
        } else if (m_bytes.IsEmpty()) {
            m_bytes.Push(byte, 0);
            if (m_latched == ParityError || m_latched == StopBitError)
                Annotate(byte, m_latched);
            m_id = byte;
            if (stat)
                stat->CountFrame(byte);
        } else {
            if (!m_bytes.Push(byte, 0) && !m_overflow) {
                m_overflow = true;
                AppendInformation(QStringLiteral("overflow"));
            }
            if (code == ParityError || code == StopBitError)
                Annotate(byte, code);
            if (stat)
                stat->CountByte(m_id);
        }
    }
    if (fields.end) {
        int length = m_bytes.Count();
        // V2.2: the instrument reports one byte past the checksum. A frame
        // that overflowed never stored its last byte.
        if (Version22() && !m_overflow && length > 0) {
            --length;
            if (stat && length > 0)
                stat->UncountByte(m_id);
        }
        EmitFrame(length);
        if (stat)
            stat->CloseFrame();
        m_bytes.Clear();
        m_overflow = false;
        m_latched = 0;
    }
}

void cPALIN_FWData::Annotate(quint8 byte, int code)
{
    m_information += QStringLiteral("[%1:%2]").arg(byte, 2, 16, QLatin1Char('0')).arg(LINTexts::StatusText(code));
}

void cPALIN_FWData::AppendInformation(const QString &word)
{
    if (!m_information.isEmpty())
        m_information += QLatin1Char(' ');
    m_information += word;
}

void cPALIN_FWData::EmitFrame(int length)
{
    if (length <= 0)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_frameTime), PAReportRecord::DefaultColour);
    const quint8 *bytes = m_bytes.Data();
    row.SetValue(IdField, IdText(bytes[0]));
    if (length >= 3)
        row.SetBlock(DataField, 1, bytes + 1, length - 2);
    row.SetBlock(ChecksumField, 1, bytes + length - 1, 1);
    // The printable form of the data bytes the row shows. Taken from the
    // bytes received it would carry the checksum's character whenever V2.2
    // drops the byte the instrument reports past the checksum.
    const int ascii = length - 2;
    if (ascii > 0) {
        if (QChar *out = row.SetText(AsciiField, ascii))
            BusTextRules::PrintableChars(reinterpret_cast<const char *>(bytes + 1), ascii, out);
    } else {
        row.SetValue(AsciiField, QString());
    }
    if (!m_information.isEmpty())
        row.SetValue(InformationField, m_information);
    if (AddPacketRecord() >= 0)
        CountResult();
    m_information.clear();
}

void cPALIN_FWData::EmitStatusRow(int code)
{
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_frameTime), PAReportRecord::DefaultColour);
    const QString text = code == 0 ? QString() : LINTexts::StatusText(code);
    if (!text.isEmpty())
        row.SetValue(InformationField, text);
    if (AddPacketRecord() >= 0)
        CountResult();
}
