#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"
#include "trigger/storage/sflash/ui/SFlash_TrigObj.h"

// The clause program behind the serial-flash dialog: eight transaction
// events, two counters, two timers, the tSHSL, tCLQV and CS# glitch
// thresholds, and the twelve channel words at 329 (resources 0-11).
class SFlash_ClauseStruct : public ProtocolClauseStruct<SFlash_TrigObj, SFlashTimingOptions>
{
public:
    explicit SFlash_ClauseStruct(const TrigRecord &record);
};
