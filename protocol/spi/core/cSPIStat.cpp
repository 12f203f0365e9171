/*
 * Counts decoded words per side in a tree of rows and finds the row of a value through one index
 * per side. CountWords() and CountValue() take the rows lock and pass words to Count(), which adds
 * a row when a value is new. The index holds positions among the side's children, so value rows
 * are only appended, and rows and indexes are cleared together.
 */
#include "protocol/spi/core/cSPIStat.h"

namespace {
PTC_STAT Row(qint16 id, const char *name)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(QString::fromLatin1(name));
    row.transactions = 0;
    row.bytes = 0;
    return row;
}
} // namespace

cSPIStat::cSPIStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cSPIStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(Row(2, "SDI"));
    rows.push_back(Row(3, "SDO"));
    // The Data row takes position 0 of each side, so the first counted value lands at position 1.
    for (PTC_STAT &side : rows)
        side.children.push_back(Row(1, "Data"));
    m_index[0].Clear();
    m_index[1].Clear();
}

void cSPIStat::CountValue(int side, quint32 value, int dataBits)
{
    RowsLock lock(*this);
    Count(side, value, dataBits);
}

void cSPIStat::CountWords(const quint8 *sdi, const quint8 *sdo, int n, int dataBits)
{
    RowsLock lock(*this);
    for (int i = 0; i < n; ++i) {
        Count(0, sdi[i], dataBits);
        Count(1, sdo[i], dataBits);
    }
}

void cSPIStat::Count(int side, quint32 value, int dataBits)
{
    if (side < 0 || side > 1)
        return;
    StatRowList &rows = WorkingRows();
    if (rows.size() < 2)
        return;
    PTC_STAT &top = rows[size_t(side)];
    int position = m_index[side].Find(value);
    if (position < 0) {
        PTC_STAT row = Row(1, "");
        row.SetName(dataBits > 8 ? QString::asprintf("Data: %04X", value) : QString::asprintf("Data: %02X", value));
        row.value = qint32(value);
        position = int(top.children.size());
        top.children.push_back(row);
        m_index[side].Add(value, position);
        // After the SDI words 5A, 5A and 3C the SDI row has 2 transactions, its distinct values,
        // and 3 bytes, its words.
        top.transactions += 1;
    }
    top.children[size_t(position)].transactions += 1;
    top.bytes += 1;
}
