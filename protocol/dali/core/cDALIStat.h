#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/dali/core/DALILayout.h"

// The DALI statistics: six top rows in a fixed order (short address, group
// address, broadcast, special command, response, error), each with a child
// row per counted value in order of first appearance. Only frame counters
// change after a row is made. Driven by the decoder on the reader thread,
// once per frame; every change holds the statistics' mutex.
class cDALIStat : public cProtocolStat
{
public:
    explicit cDALIStat(cProtocolModule *owner);

    void ResetRows() override;
    // One frame counted under the value's child of the top row at a position
    // (0-5); a position outside them counts nothing.
    void AddCount(quint32 value, int position);

private:
    StatRowIndex m_index[DALILayout::PositionCount];
};
