/*
 * Counts frames in a two-level table: fixed top rows and, beneath each, a child row per distinct
 * value. ResetRows builds the top rows, and AddCount finds or makes the child through m_index and
 * raises both counts. The indexes hold child positions, so rows and indexes have to be reset
 * together under one lock.
 */
#include "protocol/dali/core/cDALIStat.h"

using namespace DALILayout;

namespace {
struct TopRow
{
    const char *name;
    qint16 id;
    const char *childFormat;
};

// A position indexes this table, the working rows and m_index alike, so the order must match the
// position constants.
const TopRow kTopRows[PositionCount] = {
    {"Short address", 1, "CMD %d"},  {"Group address", 4, "CMD %d"}, {"Broadcast", 7, "CMD %d"},
    {"Special command", 9, "CMD %d"}, {"Response", 11, "0x%02Xh"},   {"Error", 12, "Error = 0x%04Xh"},
};

PTC_STAT Row(qint16 id, const QString &name, qint32 key)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(name);
    row.value = key;
    row.transactions = 0;
    row.bytes = 0;
    return row;
}
} // namespace

cDALIStat::cDALIStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change below goes through RowsLock: the decoder may hold the
    // rows for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cDALIStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    for (const TopRow &top : kTopRows)
        rows.push_back(Row(top.id, QString::fromLatin1(top.name), 0));
    for (StatRowIndex &index : m_index)
        index.Clear();
}

void cDALIStat::AddCount(quint32 value, int position)
{
    if (position < 0 || position >= PositionCount)
        return;
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    if (rows.size() < size_t(PositionCount))
        return;
    PTC_STAT &top = rows[size_t(position)];
    int child = m_index[position].Find(value);
    if (child < 0) {
        child = int(top.children.size());
        const QString name = QString::asprintf(kTopRows[position].childFormat, int(value));
        // Value 5 at position 4 makes the child "0x05h" with id 7.
        top.children.push_back(Row(qint16(position + 3), name, qint32(value)));
        m_index[position].Add(value, child);
    }
    top.children[size_t(child)].transactions += 1;
    top.transactions += 1;
}
