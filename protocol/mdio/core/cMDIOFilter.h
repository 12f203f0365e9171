#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/mdio/core/MDIOLayout.h"

// The MDIO display filter: PHY address, register (or device) address and
// data conditions, each naming the rows to hide (or, with "Not", the rows to
// keep), and the four operations to hide. The row test reads the copy of the
// block that PrepareFilter took, so the panel may edit the block meanwhile.
class cMDIOFilter : public cProtocolFilter
{
public:
    enum Condition
    {
        PhyCondition = 0,
        RegCondition = 1,
        DataCondition = 2,
    };
    enum Operation
    {
        HideWrite = 0,
        HideRead = 1,
        HideAddress = 2,
        HideReadInc = 3,
    };

    explicit cMDIOFilter(cProtocolModule *owner);

    // Without a stored block the block is cleared; a stored block of another
    // size is refused.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // A row that holds no value for a condition's column (a turnaround
    // header, a short frame, a capture note) is not judged by it.
    bool RecordPasses(const PAReportRecord &record) const override;

    // For the panel; the setters' caller holds BlockLock().
    bool Enabled() const;
    void SetEnabled(bool on);
    void SetCondition(Condition c, bool on, quint32 value, bool notFlag);
    bool ConditionOn(Condition c) const;
    quint32 ConditionValue(Condition c) const;
    bool ConditionNot(Condition c) const;
    void SetHide(Operation op, bool hide);
    bool Hides(Operation op) const;

private:
    quint8 m_block[MDIOLayout::kFilterSize] = {};
};
