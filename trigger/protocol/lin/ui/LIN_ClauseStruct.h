#pragma once

#include "trigger/protocol/lin/core/LINTriggerRecord.h"
#include "trigger/protocol/lin/ui/LIN_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the LIN trigger dialog: eight LIN events, two
// counters, two timers, the channel word at 328 (resource 0) and the LIN
// options.
class LIN_ClauseStruct : public ProtocolClauseStruct<LIN_TrigObj, LINTrigOptions>
{
public:
    explicit LIN_ClauseStruct(const TrigRecord &record)
        : ProtocolClauseStruct(record, LINTriggerRecord::Layout(), &LINTriggerRecord::WriteOptions,
                               &LINTriggerRecord::ReadOptions)
    {
    }
};
