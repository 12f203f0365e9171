#pragma once

#include "trigger/protocol/can/core/CANTriggerRecord.h"
#include "trigger/protocol/can/ui/CAN_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the CAN trigger dialog: eight CAN events, two
// counters, two timers, the CAN options, the channel word at 329.
class CAN_ClauseStruct : public ProtocolClauseStruct<CAN_TrigObj, CANTrigOptions>
{
public:
    explicit CAN_ClauseStruct(const TrigRecord &record);
};
