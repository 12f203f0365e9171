#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The SPI statistics: the rows "SDI" and "SDO", each counting its distinct
// values and its words, with one detail row per value in order of first
// appearance.
class cSPIStat : public cProtocolStat
{
public:
    explicit cSPIStat(cProtocolModule *owner);

    void ResetRows() override;
    // Counts one word of value V on a side (0 SDI, 1 SDO).
    void CountValue(int side, quint32 value, int dataBits);

private:
    StatRowIndex m_index[2];
};
