#include "protocol/i2c/core/cPAI2C_FWData.h"

#include "protocol/core/BusTextRules.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/i2c/core/I2CAddressTable.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CParam.h"
#include "protocol/i2c/core/cI2CStat.h"

using namespace I2CLayout;
using I2CAddressTable::ClassifyI2CAddress;
using I2CAddressTable::IsTenBitPrefix;

namespace {
// Upper-case hexadecimal, blanks on the left up to `width` characters.
QString PaddedHex(quint32 value, int width)
{
    static const char kDigits[] = "0123456789ABCDEF";
    QChar text[8];
    int n = 0;
    do {
        text[7 - n++] = QLatin1Char(kDigits[value & 0xF]);
        value >>= 4;
    } while (value && n < 8);
    while (n < width && n < 8)
        text[7 - n++] = QLatin1Char(' ');
    return QString(text + 8 - n, n);
}
} // namespace

cPAI2C_FWData::cPAI2C_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data (Consume).
}

int cPAI2C_FWData::LineBit() const
{
    return kLineBit;
}

cI2CParam *cPAI2C_FWData::I2CParam() const
{
    return static_cast<cI2CParam *>(Param());
}

cI2CStat *cPAI2C_FWData::I2CStat() const
{
    return static_cast<cI2CStat *>(Stat());
}

int cPAI2C_FWData::AddrMode() const
{
    const cI2CParam *param = I2CParam();
    return param ? param->AddrMode() : SevenBit;
}

void cPAI2C_FWData::ResetDecoder()
{
    m_bytes.Clear();
    m_packetTime = 0;
    m_inTransaction = false;
    m_beganWithRepeatedStart = false;
    m_stopSeen = false;
    m_tenBitSeen.store(false, std::memory_order_release);
    m_tenBitSecondBytes = 0;
    m_lastTenBitDoubled = 0;
    m_rowTenBitAddress = 0;
    m_continuation = false;
    m_firstPieceByte = -1;
    m_firstPieceNack = false;
    m_piece = 0;
    m_previous = 0;
    if (cI2CParam *param = I2CParam())
        param->SetTenBitShown(false);
}

void cPAI2C_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { ConsumeData(data); });
}

void cPAI2C_FWData::ConsumeRecord()
{
    ConsumeData(Data());
}

inline void cPAI2C_FWData::ConsumeData(quint64 data)
{
    Consume(data);
    // The run's end emits what is still buffered.
    SetPacketOpen(!m_bytes.IsEmpty());
}

void cPAI2C_FWData::ClosePacket()
{
    EmitPacket();
    m_bytes.Clear();
}

bool cPAI2C_FWData::Consume(quint64 data)
{
    const quint32 nackField = RecordBits<0, 1>(data);
    const quint32 byteField = RecordBits<8, 8>(data);
    const quint32 stop = RecordBits<9, 1>(data);
    const quint32 repeatedStart = RecordBits<10, 1>(data);
    const quint32 start = RecordBits<11, 1>(data);
    const quint32 valid = RecordBits<12, 1>(data);
    if (start || repeatedStart) {
        if (!m_bytes.IsEmpty()) {
            EmitPacket();
            m_bytes.Clear();
        }
        m_inTransaction = true;
        m_stopSeen = false;
        m_firstPieceByte = -1;
        m_piece = 0;
        m_continuation = false;
        m_beganWithRepeatedStart = repeatedStart != 0;
        m_packetTime = Time();
    }
    if (stop)
        m_stopSeen = true;
    if (m_bytes.IsFull()) {
        m_inTransaction = m_beganWithRepeatedStart = m_stopSeen = false;
        m_bytes.Clear();
        return false;
    }
    if (valid) {
        const quint8 byte = quint8(byteField);
        const bool nack = nackField != 0;
        CountByte(byte, nack);
        const int limit = m_piece == 0 ? kFirstPieceBytes : kLaterPieceBytes;
        if (m_bytes.Count() == limit) {
            if (m_firstPieceByte < 0) {
                m_firstPieceByte = m_bytes.Byte(0);
                m_firstPieceNack = m_bytes.Attribute(0) != 0;
            }
            EmitPacket();
            m_bytes.Clear();
            if (cI2CStat *stat = I2CStat())
                stat->RestartPiece(1);
            ++m_piece;
            m_packetTime = Time();
            m_continuation = true;
        }
        m_bytes.Push(byte, nack ? 1 : 0);
        m_previous = byte;
    }
    if (m_stopSeen && m_inTransaction) {
        EmitPacket();
        if (cI2CStat *stat = I2CStat())
            stat->EndTransaction();
        m_inTransaction = m_beganWithRepeatedStart = m_stopSeen = m_continuation = false;
        m_tenBitSecondBytes = 0;
        m_bytes.Clear();
        m_piece = 0;
    }
    return true;
}

void cPAI2C_FWData::CountByte(quint8 byte, bool nack)
{
    cI2CStat *stat = I2CStat();
    const bool tenBitMode = AddrMode() == TenBit;
    if (m_bytes.Count() > 0) {
        if (tenBitMode && m_tenBitSecondBytes == 0 && IsTenBitPrefix(m_previous)) {
            m_lastTenBitDoubled = ((quint32(m_previous & 6) << 7) | byte) * 2;
            if (stat) {
                stat->CountAddress(m_lastTenBitDoubled, nack, true);
                stat->AddPieceByte();
            }
            ++m_tenBitSecondBytes;
        } else if (stat) {
            stat->AddPieceByte();
            stat->CountData(nack);
        }
        return;
    }
    if (tenBitMode && IsTenBitPrefix(byte)) {
        // The address is counted at its second byte, unless this is a read
        // after a repeated start, which sends the prefix alone: the bytes
        // after it are data, counted under the address before the repeated
        // start or, without one, not at all.
        if (m_inTransaction && m_beganWithRepeatedStart) {
            if (stat)
                stat->CountTenBitRead(m_lastTenBitDoubled, byte, nack);
            m_tenBitSecondBytes = 1;
        }
        return;
    }
    if (stat)
        stat->CountAddress(byte, nack, false);
}

void cPAI2C_FWData::EmitPacket()
{
    const int n = m_bytes.Count();
    if (n == 0)
        return;
    // The kept record: fields this packet does not set are emptied when it is added.
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_packetTime), PAReportRecord::DefaultColour);
    const int mode = AddrMode();
    cI2CParam *param = I2CParam();
    int first = 1; // the first buffered byte that is data
    bool tenBitLayout = false;
    quint8 directionByte = m_bytes.Byte(0);
    bool addressNack = m_bytes.Attribute(0) != 0;
    int reservedRow = I2CAddressTable::kNoMatchRow;
    if (m_continuation) {
        directionByte = quint8(m_firstPieceByte < 0 ? 0 : m_firstPieceByte);
        addressNack = m_firstPieceNack;
        first = 0;
    } else {
        row.Set(StatusField, m_beganWithRepeatedStart ? int(RepeatStartCode) : int(StartCode));
        if (param)
            param->SetTenBitShown(false);
        const quint8 b = m_bytes.Byte(0);
        reservedRow = ClassifyI2CAddress(b);
        // A prefix needs its second byte, or a repeated start that reuses the
        // address before it; a lone prefix has no low address byte and shows
        // in the one-byte form.
        const bool tenBit = mode == TenBit && reservedRow == I2CAddressTable::kTenBitPrefixRow &&
                            (m_beganWithRepeatedStart || n >= 2);
        if (tenBit) {
            if (!m_beganWithRepeatedStart)
                m_rowTenBitAddress = (quint32(b & 6) << 7) | m_bytes.Byte(1);
            row.SetValue(AddressField, PaddedHex(m_rowTenBitAddress & 0x3FF, 3));
            m_tenBitSeen.store(true, std::memory_order_release);
            if (param)
                param->SetTenBitShown(true);
            tenBitLayout = true;
            first = m_beganWithRepeatedStart ? 1 : 2;
        } else {
            const quint32 address = mode == SevenBitWithRw ? b : quint32(b >> 1);
            row.SetValue(AddressField, PaddedHex(address, mode == TenBit ? 3 : 2));
        }
    }
    const bool read = (directionByte & 1) != 0;
    row.Set(RwField, (read ? int(ReadCode) : int(WriteCode)) | (addressNack ? kAddressNackFlag : 0));
    row.SetFlags(read ? quint8(ReadCode) : quint8(WriteCode));
    if (first < n) {
        const QByteArray pair = m_bytes.RawDataPair(first);
        row.SetValue(DataField, pair);
        BusTextRules::PrintableChars(pair.constData() + 1, n - first, row.SetText(AsciiField, n - first));
    }
    if (!m_continuation)
        row.SetValue(InformationField, I2CAddressTable::RowText(
                                           tenBitLayout ? I2CAddressTable::kTenBitPrefixRow : reservedRow));
    if (AddPacketRecord() >= 0)
        CountResult();
}
