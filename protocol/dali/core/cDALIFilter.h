#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/dali/core/DALILayout.h"

#include <vector>

// The DALI display filter: listed command numbers, address/data byte
// ranges and addressing types hide rows. The row test reads the copy of the
// block that PrepareFilter took, so the panel may edit the block meanwhile.
class cDALIFilter : public cProtocolFilter
{
public:
    // One address/data condition; an absent bound (its kind bit set) is 0.
    struct Condition
    {
        quint8 kind = 0;
        quint8 lowAddress = 0;
        quint8 highAddress = 0;
        quint8 lowData = 0;
        quint8 highData = 0;
        bool operator==(const Condition &o) const
        {
            return kind == o.kind && lowAddress == o.lowAddress && highAddress == o.highAddress &&
                   lowData == o.lowData && highData == o.highData;
        }
    };

    explicit cDALIFilter(cProtocolModule *owner);

    // A stored block of the right size keeps at most 20 conditions and 288
    // commands; listed numbers outside 0-287 are dropped.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // For the panel; the setters' caller holds BlockLock().
    bool Enabled() const;
    void SetEnabled(bool on);
    std::vector<Condition> Conditions() const;
    void SetConditions(const std::vector<Condition> &conditions);
    std::vector<int> Commands() const;
    void SetCommands(const std::vector<int> &commands);
    // The five hide flags: short, group, broadcast, special, empty type.
    bool HideFlag(int i) const;
    void SetHideFlag(int i, bool on);

    static bool ConditionHolds(const Condition &c, int address, int data);

private:
    quint8 m_block[DALILayout::kFilterSize] = {};
};
