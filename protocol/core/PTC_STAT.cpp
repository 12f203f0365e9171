/*
 * Looks up, appends and prepares statistics rows by a linear search of one list level, in which
 * the first row with an id wins.
 */
#include "protocol/core/PTC_STAT.h"

PTC_STAT *StatRow_Find(StatRowList &list, qint16 id)
{
    for (PTC_STAT &row : list) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

PTC_STAT &StatRow_FindOrAdd(StatRowList &list, qint16 id, const QString &name)
{
    if (PTC_STAT *row = StatRow_Find(list, id))
        return *row;
    PTC_STAT row;
    row.id = id;
    row.SetName(name);
    // The reference returned, like a pointer from StatRow_Find, holds only until the list next
    // grows, because push_back may move the rows.
    list.push_back(row);
    return list.back();
}

int StatRow_LengthBucket(qint64 n)
{
    static const qint64 kLimits[] = {16, 64, 256, 1024};
    int bucket = 0;
    for (qint64 limit : kLimits) {
        if (n <= limit)
            return bucket;
        ++bucket;
    }
    return bucket;
}

PTC_STAT StatRow_Zeroed(qint16 id, const QString &name)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(name);
    row.transactions = 0;
    row.bytes = 0;
    return row;
}
