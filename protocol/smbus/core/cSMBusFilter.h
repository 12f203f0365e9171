#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/smbus/core/SMBusLayout.h"

#include <atomic>

// The SMBus display filter over its 76-byte block: every checked condition
// hides the rows that match it ("Not" beside a value: the rows that do not).
// The row test reads the copy of the block (and of the module's addressing)
// that PrepareFilter took, so the panel may edit the block meanwhile.
class cSMBusFilter : public cProtocolFilter
{
public:
    explicit cSMBusFilter(cProtocolModule *owner);

    // Without a stored block the filter starts empty (76 zero bytes but the
    // size); a stored block of another size is refused.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // Setters for the panel; the caller holds BlockLock(). Setting any
    // condition does not enable the filter: SetEnabled does.
    void SetEnabled(bool on);
    bool Enabled() const;
    void SetAddressCondition(bool on, quint32 value, bool notFlag);
    void SetCommandCondition(bool on, quint32 value, bool notFlag);
    void SetHideWrite(bool hide);
    void SetHideRead(bool hide);
    // False for a bus without the SPD condition.
    bool SetHideNotSpd(bool hide);
    void SetHideValidPec(bool hide);
    void SetHideInvalidPec(bool hide);
    void SetHideAcked(bool hide);
    void SetHideNacked(bool hide);
    const SMBusLayout::FilterLayout &Layout() const { return m_layout; }

protected:
    cSMBusFilter(cProtocolModule *owner, const SMBusLayout::FilterLayout &layout);

private:
    void SetByte(int offset, bool on);

    const SMBusLayout::FilterLayout &m_layout;
    std::atomic<int> m_addrMode{SMBusLayout::SevenBit};
    quint8 m_block[SMBusLayout::kFilterSize] = {};
};
