#include "tests/support/testbus/core/cTestBusStat.h"

cTestBusStat::cTestBusStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change below goes through RowsLock: the decoder may hold the
    // rows for a whole chunk.
    UpdateThroughRowsLock();
}

void cTestBusStat::ResetRows()
{
    cProtocolStat::ResetRows();
    RowsLock lock(*this);
    m_rows.Clear();
}

void cTestBusStat::CountPacket(quint8 firstByte, int bytes, qint32 record)
{
    RowsLock lock(*this);
    StatRowList &top = WorkingRows();
    // The bus row is the only top row; the names are made only for a new row.
    PTC_STAT *bus = !top.empty() && top.front().id == 0 ? &top.front() : StatRow_Find(top, 0);
    if (!bus)
        bus = &StatRow_FindOrAdd(top, 0, QStringLiteral("TestBus"));
    StatRow_Count(*bus, bytes, -1);
    StatRowList &rows = bus->children;
    int at = m_rows.Find(firstByte);
    // Rows the index does not know (put there by someone else) are found
    // the long way and indexed.
    if (at < 0 || at >= int(rows.size()) || rows[size_t(at)].id != firstByte) {
        PTC_STAT *row = StatRow_Find(rows, firstByte);
        if (!row)
            row = &StatRow_FindOrAdd(rows, firstByte,
                                     QStringLiteral("0x") +
                                         QStringLiteral("%1").arg(firstByte, 2, 16, QLatin1Char('0')).toUpper());
        at = int(row - rows.data());
        m_rows.Add(firstByte, at);
    }
    StatRow_Count(rows[size_t(at)], bytes, record);
}
