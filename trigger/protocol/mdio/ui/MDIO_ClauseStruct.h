#pragma once

#include "trigger/protocol/mdio/core/MDIOTriggerRecord.h"
#include "trigger/protocol/mdio/ui/MDIO_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the MDIO dialog: eight frame events, two
// counters, two timers, the frame options and the preamble, MDC and MDIO
// at 328 and 332 (resources 0 and 1).
class MDIO_ClauseStruct : public ProtocolClauseStruct<MDIO_TrigObj, MDIOTrigOptions>
{
public:
    explicit MDIO_ClauseStruct(const TrigRecord &record);
};
