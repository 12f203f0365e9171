#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"

// The clause program behind the USB 1.1 dialog: eight packet events, two
// counters, two timers, the conditions and the speed, D+ and D- at 329 and
// 333 (resources 0 and 1).
class USB11_ClauseStruct : public ProtocolClauseStruct<USB11_TrigObj, USB11TrigOptions>
{
public:
    explicit USB11_ClauseStruct(const TrigRecord &record);
};
