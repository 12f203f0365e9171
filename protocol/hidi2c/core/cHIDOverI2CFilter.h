#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/hidi2c/core/HIDOverI2CLayout.h"

// The HID over I2C display filter over its 64-byte block: every set option
// names rows to hide (HID descriptor rows or the others, report descriptor
// rows or the others, write rows, read rows). A row's direction is its RW
// value, else its flag byte (2 read, 3 write), so the rows after the first
// of a transaction follow it; capture notes have none. The row test reads
// the copy of the block that PrepareFilter took.
class cHIDOverI2CFilter : public cProtocolFilter
{
public:
    explicit cHIDOverI2CFilter(cProtocolModule *owner);

    // Without a stored block the filter starts empty (64 zero bytes but the
    // size); a stored block of another size is refused.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // Setters for the panel; the caller holds BlockLock().
    void SetEnabled(bool on);
    bool Enabled() const;
    // `offset` one of the option words of HIDOverI2CLayout.
    void SetOption(int offset, bool on);
    bool Option(int offset) const;

private:
    quint8 m_block[HIDOverI2CLayout::kFilterSize] = {};
};
