#pragma once

#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the SMBus dialog: eight SMBus events, two
// counters, two timers, the simple conditions, Check PEC, the port choice
// and the command list in use; SMBCLK and SMBDAT are resources 0 and 1.
class SMBus_ClauseStruct : public ProtocolClauseStruct<SMBus_TrigObj, SMBusTriggerRecord::Options>
{
public:
    explicit SMBus_ClauseStruct(const TrigRecord &record);
};
