/*
 * Counts messages and their data in a list with the root at index 0 and a row per message name
 * after it, each with one data child. CountMessage finds or makes the row and leaves its index in
 * m_current; the CountData calls that follow add to that row's child. Counting, resetting and
 * copying the rows out all run under RowsLock.
 */
#include "protocol/usbpd/core/cUSBPDStat.h"

#include "protocol/usbpd/core/USBPDLayout.h"

using namespace USBPDLayout;

namespace {
PTC_STAT USBPDStatRow(qint16 id, const QString &name, qint32 key, qint32 a, qint32 b)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(name);
    row.value = key;
    row.transactions = a;
    row.bytes = b;
    return row;
}
} // namespace

cUSBPDStat::cUSBPDStat(cProtocolModule *owner, CodeName codeName) : cProtocolStat(owner), m_codeName(codeName)
{
    UpdateThroughRowsLock();
    ResetRows();
}

void cUSBPDStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(USBPDStatRow(RootStat, QLatin1String(kStatRootName), 0, -1, -1));
    m_byCode.Clear();
    m_byName.clear();
    m_messageRows = 0;
    // Index 0 is the root, so 0 stands for "no message yet" and CountData then counts nothing.
    m_current = 0;
}

void cUSBPDStat::CountMessage(int code)
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    const quint64 key = quint64(quint32(code));
    int at = m_byCode.Find(key);
    if (at < 0) {
        const QString name = m_codeName ? m_codeName(code) : QString::number(code);
        // A new code can have a name that already has a row. It joins that row, whose value stays
        // the first code seen.
        at = m_byName.value(name, -1);
        if (at < 0) {
            PTC_STAT row = USBPDStatRow(MessageStat, name, code, 0, -1);
            row.children.push_back(USBPDStatRow(DataStat, QLatin1String(kStatDataName), 0, 0, 0));
            at = int(rows.size());
            rows.push_back(row);
            m_byName.insert(name, at);
            rows[0].secondId = qint16(++m_messageRows);
        }
        // The stored index stays good because rows are only appended until the next reset.
        m_byCode.Add(key, at);
    }
    m_current = at;
    ++rows[size_t(at)].transactions;
}

void cUSBPDStat::CountData(int bytes)
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    if (m_current <= 0 || size_t(m_current) >= rows.size() || rows[size_t(m_current)].children.empty())
        return;
    PTC_STAT &data = rows[size_t(m_current)].children.front();
    ++data.transactions;
    data.bytes += bytes;
}

StatRowList cUSBPDStat::Rows()
{
    RowsLock lock(*this);
    return WorkingRows();
}
