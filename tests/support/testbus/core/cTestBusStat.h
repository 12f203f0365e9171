#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// Two levels: the bus row "TestBus", below it one row per first byte.
class cTestBusStat : public cProtocolStat
{
public:
    explicit cTestBusStat(cProtocolModule *owner);

    void ResetRows() override;
    // One packet of `bytes` bytes, record number `record`.
    void CountPacket(quint8 firstByte, int bytes, qint32 record);

private:
    // Where each first byte's row stands below the bus row.
    StatRowIndex m_rows;
};
