#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/i2c/core/I2CLayout.h"

#include <vector>

// The I2C display filter: each condition that matches hides a row (with its
// "Not" flag, each that does not match). The row test reads the copy of the
// block that PrepareFilter took, so the panel may edit the block meanwhile.
class cI2CFilter : public cProtocolFilter
{
public:
    explicit cI2CFilter(cProtocolModule *owner);

    // A stored block of the right size whose pattern count is beyond 0-8 is
    // taken with the count clamped.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // Setters for the panel; the caller holds BlockLock().
    void SetEnabled(bool on);
    bool Enabled() const;
    void SetPattern(const std::vector<quint32> &values);
    std::vector<quint32> Pattern() const;

private:
    bool TenBitSeen() const;

    quint8 m_block[I2CLayout::kFilterSize] = {};
};
