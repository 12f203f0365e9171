#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The MDIO statistics: a flat top list whose first row is the bus and then,
// per PHY address in order of first appearance, five rows: the PHY row
// ("PHYADDR: %02X", with its "PHYADDR", "Data/Address", "Data" and
// "Address" details) and its "Read", "Write", "Address" and "Read Inc."
// rows. Driven by the decoder on the reader thread; every change holds the
// statistics' mutex.
class cMDIOStat : public cProtocolStat
{
public:
    explicit cMDIOStat(cProtocolModule *owner);

    void ResetRows() override;
    // One frame of a PHY by its header: the PHY's group is made when new.
    void CountFrame(int st, int phy, int op);
    // The frame's data word (two bytes) under the PHY's group.
    void CountOperation(int st, int phy, int op);

private:
    // The top-list position of a PHY's row, made when missing; -1 when the
    // rows are not there.
    int PhyRow(StatRowList &rows, int phy);

    StatRowIndex m_index;
    int m_groups = 0;
};
