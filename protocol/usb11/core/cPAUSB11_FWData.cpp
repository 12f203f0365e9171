#include "protocol/usb11/core/cPAUSB11_FWData.h"

#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/USB11Names.h"
#include "protocol/usb11/core/cUSB11Stat.h"

#include <QVector>

using namespace USB11Layout;

namespace {
constexpr int kCodesWithText = 6;
constexpr quint8 kErrorColour = 0; // the error colour of the packet list

quint8 Reverse8(quint8 b)
{
    b = quint8((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = quint8((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = quint8((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}

// "CRC5:%02X" of the 32 values, made once: a token row shares its text.
QString Crc5Text(quint32 crc)
{
    static const QVector<QString> texts = [] {
        QVector<QString> all;
        for (int v = 0; v < 32; ++v)
            all << QString::asprintf("CRC5:%02X", v);
        return all;
    }();
    return texts[int(crc & 0x1F)];
}

// "CRC16:%04X" and a request name into a row's text, without the format
// parser and in the room the row's text kept: a data row's text is made
// per row.
void WriteCrc16Text(PAReportRecordBuilder &row, int field, quint32 crc, const QString &request)
{
    static const char kDigits[] = "0123456789ABCDEF";
    constexpr int kCrcChars = 10;
    QChar *out = row.SetText(field, kCrcChars + request.size());
    if (!out)
        return;
    const char head[] = "CRC16:";
    for (int i = 0; i < 6; ++i)
        out[i] = QLatin1Char(head[i]);
    for (int i = 0; i < 4; ++i)
        out[6 + i] = QLatin1Char(kDigits[(crc >> (12 - 4 * i)) & 0xF]);
    for (int i = 0; i < request.size(); ++i)
        out[kCrcChars + i] = request[i];
}

// Bits 3-7 of the byte in reverse order: bit 3 becomes bit 4, bit 7 bit 0.
quint32 Crc5Field(quint8 b)
{
    return Reverse8(b) & 0x1F;
}
} // namespace

cPAUSB11_FWData::cPAUSB11_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record\'s data (ByteRecordFields::Of).
}

int cPAUSB11_FWData::LineBit() const
{
    return ByteRecordFields::kLineBit;
}

cUSB11Stat *cPAUSB11_FWData::USB11Stat() const
{
    return static_cast<cUSB11Stat *>(Stat());
}

void cPAUSB11_FWData::ResetDecoder()
{
    m_bytes.Clear();
    m_open = m_end = false;
    m_error.clear();
    m_previousPid = 0;
    m_packetTime = 0;
}

void cPAUSB11_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPAUSB11_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPAUSB11_FWData::ClosePacket()
{
    // A packet without its end of packet at the run's end gives no row;
    // its counts are entered by the statistics' end of capture.
}

bool cPAUSB11_FWData::Consume(quint64 data)
{
    const ByteRecordFields fields = ByteRecordFields::Of(data);
    cUSB11Stat *stat = USB11Stat();
    if (fields.start) {
        if (!m_bytes.IsEmpty()) {
            Emit();
            if (stat)
                stat->ClosePacket(false);
        }
        m_bytes.Clear();
        m_open = true;
        m_end = false;
        m_error.clear();
        m_packetTime = Time();
    }
    if (m_open && fields.end)
        m_end = true;
    if (fields.code != 0 && fields.code < kCodesWithText && m_error.isEmpty())
        m_error = USB11Names::ErrorText(fields.code);
    if (m_bytes.IsFull()) {
        // Beyond the buffer: the packet is lost, its counts so far stay.
        m_open = m_end = false;
        m_bytes.Clear();
        if (stat)
            stat->ClosePacket(false);
        return false;
    }
    if (!m_open)
        return true;
    if (fields.valid) {
        if (stat) {
            if (m_bytes.IsEmpty())
                stat->CountPacket(quint8(fields.byte));
            else
                stat->CountByte();
        }
        m_bytes.Push(quint8(fields.byte), 0);
    }
    if (m_end) {
        Emit();
        if (stat)
            stat->ClosePacket(true);
        m_open = m_end = false;
        m_bytes.Clear();
    }
    return true;
}

void cPAUSB11_FWData::SetError(bool incomplete)
{
    PAReportRecordBuilder &row = PacketRecord();
    if (!m_error.isEmpty())
        row.SetValue(ErrorField, m_error);
    else if (incomplete)
        row.SetValue(ErrorField, QStringLiteral("incomplete"));
    if (!m_error.isEmpty() || incomplete)
        row.SetFlags(kErrorColour);
}

void cPAUSB11_FWData::Emit()
{
    if (m_bytes.IsEmpty())
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_packetTime), PAReportRecord::DefaultColour);
    const quint8 pid = m_bytes.Byte(0);
    const int code = USB11Names::PidCode(pid);
    if (code < 0) {
        row.Set(PidField, int(InvalidPidCode));
        SetError(false);
        m_previousPid = 0;
    } else {
        row.Set(PidField, code);
        if (code <= SetupCode)
            FormatToken(pid);
        else if (code <= Data1Code)
            FormatData(pid);
        else
            SetError(false);
        m_previousPid = pid;
    }
    if (AddPacketRecord() >= 0)
        CountResult();
}

void cPAUSB11_FWData::FormatToken(quint8 pid)
{
    PAReportRecordBuilder &row = PacketRecord();
    const int n = m_bytes.Count();
    const quint8 b1 = m_bytes.Byte(1);
    const quint8 b2 = m_bytes.Byte(2);
    // Only the fields whose bytes arrived are shown.
    if (pid == kSofPid) {
        if (n >= 3)
            row.SetValue(InformationField, QString::asprintf("Frame No.:%d;CRC5:%02X", ((b2 << 8) | b1) & 0x7FF,
                                                             Crc5Field(b2)));
    } else {
        if (n >= 2)
            row.Set(AddressField, int(b1 & 0x7F));
        if (n >= 3) {
            row.Set(EndpointField, int(((b1 >> 7) | (b2 << 1)) & 0x0F));
            row.SetValue(InformationField, Crc5Text(Crc5Field(b2)));
        }
    }
    SetError(n < 3);
}

void cPAUSB11_FWData::FormatData(quint8 pid)
{
    PAReportRecordBuilder &row = PacketRecord();
    const int n = m_bytes.Count();
    if (n >= 3) {
        const int dataBytes = n - 3;
        if (dataBytes > 0)
            row.SetBlock(DataField, 1, m_bytes.Data() + 1, dataBytes);
        const quint32 crc = (quint32(Reverse8(m_bytes.Byte(n - 2))) << 8) | Reverse8(m_bytes.Byte(n - 1));
        const bool setup = pid == kData0Pid && m_previousPid == kSetupPid && dataBytes >= 2;
        WriteCrc16Text(row, InformationField, crc, setup ? USB11Names::RequestName(m_bytes.Byte(2)) : QString());
    }
    SetError(n < 3);
}
