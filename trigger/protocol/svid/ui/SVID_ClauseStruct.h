#pragma once

#include "trigger/protocol/svid/core/SVIDTriggerRecord.h"
#include "trigger/protocol/svid/ui/SVID_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the SVID dialog: eight transaction events, two
// counters, two timers, the parity error and line options; SCLK, SDATA,
// ALERT and AUX at 329-341 (resources 0-3).
class SVID_ClauseStruct : public ProtocolClauseStruct<SVID_TrigObj, SVIDTrigOptions>
{
public:
    explicit SVID_ClauseStruct(const TrigRecord &record);
};
