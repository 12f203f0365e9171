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
    // Counts a packet's words of both sides in order, under one lock.
    void CountWords(const quint8 *sdi, const quint8 *sdo, int n, int dataBits);

private:
    // The caller holds the mutex.
    void Count(int side, quint32 value, int dataBits);

    StatRowIndex m_index[2];
};
