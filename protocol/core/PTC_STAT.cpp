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
    list.push_back(row);
    return list.back();
}
