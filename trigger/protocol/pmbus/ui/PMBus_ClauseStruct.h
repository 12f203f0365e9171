#pragma once

#include "trigger/protocol/pmbus/ui/PMBus_TrigObj.h"
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the PMBus dialog: eight PMBus events, two
// counters, two timers, the simple conditions, Check PEC, Group Command and
// the port choice; PMBCLK and PMBDAT are resources 0 and 1.
class PMBus_ClauseStruct : public ProtocolClauseStruct<PMBus_TrigObj, SMBusTriggerRecord::Options>
{
public:
    explicit PMBus_ClauseStruct(const TrigRecord &record);
};
