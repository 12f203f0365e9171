#pragma once

#include "trigger/protocol/lpc/core/LPCTriggerRecord.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the LPC dialog: eight cycle conditions, two
// counters, two timers, the error triggers, the clock edge and AUX; LCLK,
// LFRAME#, LAD[0-3] and AUX at 329-353 (resources 0-6).
class LPC_ClauseStruct : public ProtocolClauseStruct<LPC_TrigObj, LPCTrigOptions>
{
public:
    explicit LPC_ClauseStruct(const TrigRecord &record);
};
