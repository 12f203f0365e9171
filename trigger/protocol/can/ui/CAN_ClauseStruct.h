#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/can/core/CANTriggerRecord.h"

class CAN_TrigObj;

// The clause program behind the CAN trigger dialog: eight CAN events, two
// counters, two timers, and the CAN options.
class CAN_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit CAN_ClauseStruct(const TrigRecord &record);
    ~CAN_ClauseStruct() override;

    // Index 0: the channel word at 329.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;

    CAN_TrigObj *Event(int i) const;

    bool filled = false;
    CANTrigOptions options;
};
