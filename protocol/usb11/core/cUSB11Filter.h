#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/usb11/core/USB11Layout.h"

// The USB 1.1 display filter: one hide flag per PID code (SOF to PRE).
// Rows of an invalid PID and rows of no USB code always pass.
class cUSB11Filter : public cProtocolFilter
{
public:
    explicit cUSB11Filter(cProtocolModule *owner);

    bool RecordPasses(const PAReportRecord &record) const override;

    // The block's flags, for the panel (which holds BlockLock() to write).
    bool Hidden(int code) const;
    void SetHidden(int code, bool hidden);

private:
    quint8 m_block[USB11Layout::kFilterSize] = {};
};
