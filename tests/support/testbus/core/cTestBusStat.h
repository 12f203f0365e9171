#pragma once

#include "protocol/core/cProtocolStat.h"

// Two levels: the bus row "TestBus", below it one row per first byte.
class cTestBusStat : public cProtocolStat
{
public:
    using cProtocolStat::cProtocolStat;

    // One packet of `bytes` bytes, record number `record`.
    void CountPacket(quint8 firstByte, int bytes, qint32 record);
};
