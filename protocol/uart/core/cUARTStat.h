#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The UART statistics: per line a top row ("UART Tx", "UART Rx") counting
// the distinct character values (Txns) and the characters (Bytes), with a
// first "Data" row and one row per value in order of first appearance.
class cUARTStat : public cProtocolStat
{
public:
    enum RowId
    {
        TxRow = 1,
        RxRow = 2,
        ValueRow = 3,
    };

    explicit cUARTStat(cProtocolModule *owner);

    void ResetRows() override;
    // Counts characters in their order under one lock; each entry is the
    // line in bit 16 and the character field - 256 below, counted under
    // its value masked to the data bits.
    void CountCharacters(const quint32 *entries, int n, quint32 valueMask);

private:
    // The caller holds the mutex.
    void BuildTree();
    bool HasTree();

    StatRowIndex m_index[2];
};
