#pragma once

#include "trigger/protocol/can/core/CANTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

class CAN_TrigObj;

// The clause program behind the CAN trigger dialog: eight CAN events, two
// counters, two timers, and the CAN options.
class CAN_ClauseStruct : public ProtocolClauseStruct
{
public:
    // Resource 0: the channel word at 329.
    explicit CAN_ClauseStruct(const TrigRecord &record);

    CAN_TrigObj *Event(int i) const;

    CANTrigOptions options;

protected:
    void SaveOptions(TrigRecord &record) override;
    void LoadOptions(const TrigRecord &record) override;
};
