#pragma once

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/core/cProtocolFilter.h"

#include <vector>

// The BiSS-C display filter: a list of register addresses (hidden, or the
// only ones shown when inverted), the three access statuses and the two
// command kinds hide rows. The row test reads the copy of the block that
// PrepareFilter took.
class cBissCFilter : public cProtocolFilter
{
public:
    explicit cBissCFilter(cProtocolModule *owner);

    // Null resets the block; a stored block of another size is refused. An
    // address count beyond the list is cut to it.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // For the panel; the setters' caller holds BlockLock().
    bool Enabled() const;
    void SetEnabled(bool on);
    bool AddressFilterOn() const;
    bool AddressesInverted() const;
    std::vector<quint32> Addresses() const;
    // At most eight addresses are kept.
    void SetAddresses(bool on, bool inverted, const std::vector<quint32> &addresses);
    // The stored value of a status field (offset kHide...Offset): 0 when not
    // chosen, else the status it names.
    int Field(int offset) const;
    void SetField(int offset, int value);

private:
    quint8 m_block[BissCLayout::kFilterSize] = {};
};
