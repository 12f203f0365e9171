#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/lin/core/LINTriggerRecord.h"

class LIN_TrigObj;

// The clause program behind the LIN trigger dialog: eight LIN events, two
// counters, two timers, and the LIN options.
class LIN_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit LIN_ClauseStruct(const TrigRecord &record);
    ~LIN_ClauseStruct() override;

    // Index 0: the channel word at 328.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;

    LIN_TrigObj *Event(int i) const;

    bool filled = false;
    LINTrigOptions options;
};
