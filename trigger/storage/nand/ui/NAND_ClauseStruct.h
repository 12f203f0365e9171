#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"
#include "trigger/storage/nand/ui/NAND_TrigObj.h"

// The clause program behind the NAND dialog: eight NAND events, two
// counters, two timers, the bus and busy options, and the forty channel
// words at 328 (resources 0-39).
class NAND_ClauseStruct : public ProtocolClauseStruct<NAND_TrigObj, NANDTrigOptions>
{
public:
    explicit NAND_ClauseStruct(const TrigRecord &record);
};
