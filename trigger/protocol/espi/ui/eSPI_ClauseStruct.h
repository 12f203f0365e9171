#pragma once

#include "trigger/protocol/espi/core/ESPITriggerRecord.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the eSPI dialog: eight packet events, two
// counters, two timers, the start-up settings, tCLQV and the error
// triggers; SCLK, CS#, I/O 0-3 and Alert at 329-353 (resources 0-6).
class eSPI_ClauseStruct : public ProtocolClauseStruct<eSPI_TrigObj, ESPITrigOptions>
{
public:
    explicit eSPI_ClauseStruct(const TrigRecord &record);
};
