#pragma once

#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the PROFIBUS trigger dialog: eight PROFIBUS
// events, two counters, two timers, the PROFIBUS options, the channel word
// at 328.
class ProfiBus_ClauseStruct : public ProtocolClauseStruct<ProfiBus_TrigObj, ProfiBusTrigOptions>
{
public:
    explicit ProfiBus_ClauseStruct(const TrigRecord &record);
};
