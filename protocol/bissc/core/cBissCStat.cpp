#include "protocol/bissc/core/cBissCStat.h"

namespace {
constexpr qint16 kRootId = 1;
constexpr qint16 kAddressId = 2;
constexpr qint16 kReadId = 3;
constexpr qint16 kWriteId = 4;
constexpr qint16 kDataId = 5;
constexpr qint16 kFirstSizeId = 6;
// The address row's children: "Data", "Length" and the size rows.
constexpr int kDataChild = 0;
constexpr int kLengthChild = 1;
constexpr int kFirstSizeChild = 2;

PTC_STAT Row(qint16 id, qint16 children, const QString &name)
{
    PTC_STAT row = StatRow_Zeroed(id, name);
    row.secondId = children;
    return row;
}

PTC_STAT AddressRow(quint32 address)
{
    PTC_STAT row = Row(kAddressId, 2, QString::asprintf("Address: %02X", address));
    row.value = qint32(address);
    row.children.push_back(Row(kDataId, 5, QStringLiteral("Data")));
    row.children.push_back(Row(kDataId, 5, QStringLiteral("Length")));
    static const char *const kSizes[] = {"<= 16", "<= 64", "<= 256", "<= 1024", "> 1024"};
    for (int i = 0; i < 5; ++i)
        row.children.push_back(Row(qint16(kFirstSizeId + i), 0, QString::fromLatin1(kSizes[i])));
    return row;
}
} // namespace

cBissCStat::cBissCStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cBissCStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    PTC_STAT root;
    root.id = kRootId;
    root.SetName(QStringLiteral("BiSS-C Bus"));
    rows.push_back(root);
    m_groups.Clear();
    m_current = -1;
    m_pendingRead = m_pendingWrite = 0;
    m_accessBytes = 0;
    m_firstByte = false;
}

void cBissCStat::CountAddress(quint32 address)
{
    RowsLock lock(*this);
    Flush();
    StatRowList &rows = WorkingRows();
    int at = m_groups.Find(address);
    if (at < 0) {
        at = int(rows.size());
        rows.push_back(AddressRow(address));
        rows.push_back(Row(kReadId, 0, QStringLiteral("Read")));
        rows.push_back(Row(kWriteId, 0, QStringLiteral("Write")));
        m_groups.Add(address, at);
        rows[0].secondId = qint16(m_groups.Count());
    }
    rows[size_t(at)].transactions += 1;
    m_current = at;
    m_accessBytes = 0;
    m_firstByte = true;
}

void cBissCStat::CountByte(bool read)
{
    if (m_current < 0)
        return;
    ++(read ? m_pendingRead : m_pendingWrite);
}

void cBissCStat::Flush()
{
    if (m_current < 0 || (m_pendingRead == 0 && m_pendingWrite == 0))
        return;
    StatRowList &rows = WorkingRows();
    PTC_STAT &address = rows[size_t(m_current)];
    PTC_STAT &read = rows[size_t(m_current + 1)];
    PTC_STAT &write = rows[size_t(m_current + 2)];
    PTC_STAT &data = address.children[kDataChild];
    if (m_firstByte) {
        // The access counts once, on the side of its first byte.
        (m_pendingRead ? read : write).transactions += 1;
        data.transactions = read.transactions + write.transactions;
        m_firstByte = false;
    }
    read.bytes += m_pendingRead;
    write.bytes += m_pendingWrite;
    address.bytes = data.bytes = read.bytes + write.bytes;
    m_accessBytes += m_pendingRead + m_pendingWrite;
    m_pendingRead = m_pendingWrite = 0;
}

void cBissCStat::EndAccess()
{
    RowsLock lock(*this);
    Flush();
    if (m_current < 0 || m_accessBytes == 0)
        return;
    PTC_STAT &address = WorkingRows()[size_t(m_current)];
    address.children[kLengthChild].bytes += m_accessBytes;
    address.children[size_t(kFirstSizeChild + StatRow_LengthBucket(m_accessBytes))].bytes += m_accessBytes;
    m_accessBytes = 0;
}

void cBissCStat::EndCapture()
{
    // A finished capture keeps its rows; the bytes of an access the run left
    // open are entered.
    RowsLock lock(*this);
    Flush();
}
