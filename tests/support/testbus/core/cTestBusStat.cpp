#include "tests/support/testbus/core/cTestBusStat.h"

#include <QMutexLocker>

void cTestBusStat::CountPacket(quint8 firstByte, int bytes, qint32 record)
{
    QMutexLocker lock(&Mutex());
    // The names are made only for a new row.
    PTC_STAT *found = StatRow_Find(WorkingRows(), 0);
    PTC_STAT &bus = found ? *found : StatRow_FindOrAdd(WorkingRows(), 0, QStringLiteral("TestBus"));
    StatRow_Count(bus, bytes, -1);
    PTC_STAT *row = StatRow_Find(bus.children, firstByte);
    if (!row)
        row = &StatRow_FindOrAdd(bus.children, firstByte,
                                 QStringLiteral("0x") +
                                     QStringLiteral("%1").arg(firstByte, 2, 16, QLatin1Char('0')).toUpper());
    StatRow_Count(*row, bytes, record);
}
