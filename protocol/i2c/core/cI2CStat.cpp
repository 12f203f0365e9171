#include "protocol/i2c/core/cI2CStat.h"

namespace {
constexpr qint16 kBusId = 1;
constexpr qint16 kAddressId = 2;
constexpr qint16 kReadId = 3;
constexpr qint16 kWriteId = 4;
constexpr int kRowsPerAddress = 3;
constexpr quint64 kTenBitKey = quint64(1) << 32;

PTC_STAT Row(qint16 id, qint16 children, const char *name, qint32 count)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = children;
    row.SetName(QString::fromLatin1(name));
    row.transactions = count;
    row.bytes = count;
    return row;
}

void Add(PTC_STAT &row, int transactions, int bytes)
{
    row.transactions += transactions;
    row.bytes += bytes;
}

// "Acknowledgement" is the sum of its two rows, in both counters: set after
// each count, it stood one count behind whichever counter changed last.
void SumAcknowledgement(StatRowList &detail)
{
    detail[cI2CStat::AckTotal].transactions = detail[cI2CStat::Ack].transactions + detail[cI2CStat::Nack].transactions;
    detail[cI2CStat::AckTotal].bytes = detail[cI2CStat::Ack].bytes + detail[cI2CStat::Nack].bytes;
}
} // namespace

cI2CStat::cI2CStat(cProtocolModule *owner) : cI2CStat(owner, "I2C Bus") {}

cI2CStat::cI2CStat(cProtocolModule *owner, const char *rootName) : cProtocolStat(owner), m_rootName(rootName)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

StatRowList cI2CStat::DetailTemplate()
{
    return {
        Row(5, 2, "Acknowledgement", 0), Row(5, 2, "ACK", 0),   Row(6, 0, "Address", 0),
        Row(7, 0, "Data", 0),            Row(8, 2, "NACK", 0),  Row(9, 0, "Address", 0),
        Row(10, 0, "Data", 0),           Row(11, 5, "Length", 0), Row(12, 0, "<= 16", 0),
        Row(13, 0, "<= 64", 0),          Row(14, 0, "<= 256", 0), Row(15, 0, "<= 1024", 0),
        Row(16, 0, "> 1024", 0),
    };
}

void cI2CStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(Row(kBusId, 0, m_rootName, -1));
    m_index.Clear();
    m_addressRows = 0;
    m_current = -1;
    m_direction = 0;
    m_pieceBytes = 0;
    m_pendingData[0] = m_pendingData[1] = 0;
}

void cI2CStat::CountAddress(quint32 value, bool nack, bool tenBit)
{
    RowsLock lock(*this);
    FlushData();
    StatRowList &rows = WorkingRows();
    const int direction = int(value & 1);
    const quint32 address = (value >> 1) & 0xFFFF;
    const quint64 key = (tenBit ? kTenBitKey : 0) | address;
    m_pieceBytes = 0;
    int row = m_index.Find(key);
    if (row < 0) {
        row = int(rows.size());
        PTC_STAT entry = Row(kAddressId, 2, "", 0);
        entry.SetName(tenBit ? QString::asprintf("%d bit Address: %03X", 10, address)
                             : QString::asprintf("%d bit Address: %02X", 7, address));
        entry.value = qint32(address);
        entry.children = DetailTemplate();
        rows.push_back(entry);
        rows.push_back(Row(kReadId, 0, "Read", 0));
        rows.push_back(Row(kWriteId, 0, "Write", 0));
        m_index.Add(key, row);
        ++m_addressRows;
        rows[0].secondId = qint16(m_addressRows);
    }
    CountAddressRow(row, direction, nack);
}

void cI2CStat::CountAddressRow(int row, int direction, bool nack)
{
    StatRowList &rows = WorkingRows();
    m_current = row;
    m_direction = direction;
    rows[size_t(row)].transactions += 1;
    rows[size_t(row + (direction ? 1 : 2))].transactions += 1;
    StatRowList &detail = rows[size_t(row)].children;
    Add(detail[nack ? Nack : Ack], 1, 1);
    Add(detail[nack ? NackAddress : AckAddress], 1, 1);
    SumAcknowledgement(detail);
}

void cI2CStat::FlushData()
{
    const int acked = m_pendingData[0];
    const int nacked = m_pendingData[1];
    m_pendingData[0] = m_pendingData[1] = 0;
    StatRowList &rows = WorkingRows();
    if (acked + nacked == 0 || rows.size() < 2 || m_current < 0 || m_current + kRowsPerAddress > int(rows.size()))
        return;
    rows[size_t(m_current)].bytes += acked + nacked;
    rows[size_t(m_current + (m_direction ? 1 : 2))].bytes += acked + nacked;
    StatRowList &detail = rows[size_t(m_current)].children;
    Add(detail[Ack], acked, acked);
    Add(detail[AckData], acked, acked);
    Add(detail[Nack], nacked, nacked);
    Add(detail[NackData], nacked, nacked);
    SumAcknowledgement(detail);
}

void cI2CStat::EndCapture()
{
    RowsLock lock(*this);
    FlushData();
}

void cI2CStat::CountTenBitRead(quint32 doubledAddress, quint8 prefix, bool nack)
{
    RowsLock lock(*this);
    FlushData();
    m_pieceBytes = 0;
    const int row = m_index.Find(kTenBitKey | ((doubledAddress >> 1) & 0xFFFF));
    if (row < 0) {
        m_current = -1; // nothing counted until the next address byte
        return;
    }
    CountAddressRow(row, prefix & 1, nack);
}

void cI2CStat::EndTransaction()
{
    RowsLock lock(*this);
    FlushData();
    StatRowList &rows = WorkingRows();
    if (m_current < 0 || m_pieceBytes == 0 || rows.size() < 2 || m_current >= int(rows.size()))
        return;
    StatRowList &detail = rows[size_t(m_current)].children;
    Add(detail[Length], 1, m_pieceBytes);
    Add(detail[FirstBucket + StatRow_LengthBucket(m_pieceBytes)], 1, m_pieceBytes);
}
