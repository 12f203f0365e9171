#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/i2s/core/I2SLayout.h"

// The I2S display filter: the rows of one channel (right or left) are
// hidden. The row test reads the copy of the block that PrepareFilter took.
class cI2SFilter : public cProtocolFilter
{
public:
    explicit cI2SFilter(cProtocolModule *owner);

    // A stored channel outside 0-2 hides nothing.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // For the panel; the setters' caller holds BlockLock().
    bool Enabled() const;
    void SetEnabled(bool on);
    int HiddenChannel() const; // I2SLayout::HideChannel
    void SetHiddenChannel(int choice);

private:
    quint8 m_block[I2SLayout::kFilterSize] = {};
};
