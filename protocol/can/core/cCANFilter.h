#pragma once

#include "protocol/can/core/CANLayout.h"
#include "protocol/core/cProtocolFilter.h"

// The CAN display filter: two identifier ranges, the base and extended
// formats, a data-length range and frames with an error text hide rows. The
// row test reads the copy of the block that PrepareFilter took.
class cCANFilter : public cProtocolFilter
{
public:
    struct Range
    {
        bool on = false;
        bool inverted = false;
        qint64 low = 0;
        qint64 high = 0;
    };

    explicit cCANFilter(cProtocolModule *owner);

    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // For the panel; the setters' caller holds BlockLock().
    bool Enabled() const;
    void SetEnabled(bool on);
    // Identifier range 0 or 1.
    Range IdRange(int i) const;
    void SetIdRange(int i, const Range &range);
    Range LengthRange() const;
    void SetLengthRange(const Range &range);
    int FormatBits() const;
    void SetFormatBits(int bits);
    bool HideErrors() const;
    void SetHideErrors(bool on);

private:
    quint8 m_block[CANLayout::kFilterSize] = {};
};
