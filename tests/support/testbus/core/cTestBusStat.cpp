#include "tests/support/testbus/core/cTestBusStat.h"

#include <QMutexLocker>

void cTestBusStat::CountPacket(quint8 firstByte, int bytes, qint32 record)
{
    QMutexLocker lock(&Mutex());
    PTC_STAT &bus = StatRow_FindOrAdd(WorkingRows(), 0, QStringLiteral("TestBus"));
    StatRow_Count(bus, bytes, -1);
    PTC_STAT *row = StatRow_Find(bus.children, firstByte);
    if (!row)
        row = &StatRow_FindOrAdd(bus.children, firstByte,
                                 QStringLiteral("0x") +
                                     QStringLiteral("%1").arg(firstByte, 2, 16, QLatin1Char('0')).toUpper());
    StatRow_Count(*row, bytes, record);
}
