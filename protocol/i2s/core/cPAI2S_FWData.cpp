#include "protocol/i2s/core/cPAI2S_FWData.h"

#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SParam.h"
#include "protocol/i2s/core/cI2SStat.h"

using namespace I2SLayout;

cPAI2S_FWData::cPAI2S_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The channel levels from bit 12 up reach the logic-analyzer conversion
    // through the line bit; the decoder itself reads four fields, which the
    // framework's walk extracts without a loop.
    // The step reads its fields from the record's data (Consume).
}

int cPAI2S_FWData::LineBit() const
{
    return kLineBit;
}

cI2SStat *cPAI2S_FWData::I2SStat() const
{
    return static_cast<cI2SStat *>(Stat());
}

void cPAI2S_FWData::ResetDecoder()
{
    const auto *param = static_cast<const cI2SParam *>(Param());
    m_dataBits = param ? param->DataBits() : kDefaultDataBits;
    m_digits = m_dataBits / 4;
    m_synchronised = false;
    m_byteCount = 0;
    m_bitCount = 0;
    m_value = 0;
    m_channel = 0;
    m_wordTime = 0;
}

// The step, inlined into the chunk's walk.
Q_ALWAYS_INLINE void cPAI2S_FWData::Consume(quint64 data)
{
    const quint32 byte = RecordBits<7, 8>(data);
    const quint32 left = RecordBits<8, 1>(data);
    const quint32 start = RecordBits<9, 1>(data);
    const quint32 valid = RecordBits<10, 1>(data);
    if (start) {
        // A new word: a partly collected one is dropped.
        m_synchronised = true;
        m_byteCount = 0;
        m_bitCount = 0;
        m_value = 0;
        m_wordTime = Time();
    }
    if (!valid || !m_synchronised)
        return;
    const quint32 bits = quint32(m_dataBits);
    m_bitCount += 8;
    m_channel = left ? kLeft : kRight;
    const quint32 take = m_bitCount <= bits ? 8 : bits % 8;
    m_value = (m_value << take) | (byte & ((1u << take) - 1));
    ++m_byteCount;
    if (m_bitCount >= bits) {
        EmitPacket();
        if (cI2SStat *stat = I2SStat())
            stat->CountWord(m_channel, quint32(m_value), m_dataBits);
        m_byteCount = 0;
        m_bitCount = 0;
        m_value = 0;
    }
}

void cPAI2S_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
    if (cI2SStat *stat = I2SStat())
        stat->Flush();
}

void cPAI2S_FWData::ConsumeRecord()
{
    Consume(Data());
}


void cPAI2S_FWData::EmitPacket()
{
    if (m_byteCount == 0)
        return;
    static const char kDigits[] = "0123456789abcdef";
    const quint32 value = quint32(m_value);
    // Lower-case hexadecimal, padded with "0" to data bits / 4 digits.
    int n = 1;
    while (n < 8 && (value >> (4 * n)) != 0)
        ++n;
    if (n < m_digits)
        n = m_digits;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_wordTime), PAReportRecord::DefaultColour);
    row.Set(ChannelField, m_channel);
    if (QChar *text = row.SetText(DataField, n)) {
        for (int i = n - 1, shift = 0; i >= 0; --i, shift += 4)
            text[i] = QLatin1Char(shift < 32 ? kDigits[(value >> shift) & 0xF] : '0');
    }
    if (AddPacketRecord() >= 0)
        CountResult();
}
