#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerRecord.h"
#include "trigger/protocol/usbpd/ui/USBPD_TrigObj.h"

// The clause program behind the USB PD dialog: eight message events, two
// counters, two timers, the option word and the data rate; the CC channel
// at 329 (resource 0).
class USBPD_ClauseStruct : public ProtocolClauseStruct<USBPD_TrigObj, USBPDTrigOptions>
{
public:
    explicit USBPD_ClauseStruct(const TrigRecord &record);
};
