#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"

class ProfiBus_TrigObj;

// The clause program behind the PROFIBUS trigger dialog: eight PROFIBUS
// events, two counters, two timers, and the PROFIBUS options.
class ProfiBus_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit ProfiBus_ClauseStruct(const TrigRecord &record);
    ~ProfiBus_ClauseStruct() override;

    // Index 0: the channel word at 328.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;

    ProfiBus_TrigObj *Event(int i) const;

    bool filled = false;
    ProfiBusTrigOptions options;
};
