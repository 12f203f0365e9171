#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/pwm/core/PWMLayout.h"

// The PWM module makes no rows, so its filter holds no setting and keeps
// every row. Its 40-byte block is still loaded and kept, for the page file.
class cPWMFilter : public cProtocolFilter
{
public:
    explicit cPWMFilter(cProtocolModule *owner);

    // A null block resets it.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &) const override { return true; }

private:
    quint8 m_block[PWMLayout::kFilterSize] = {};
};
