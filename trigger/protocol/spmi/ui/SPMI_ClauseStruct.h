#pragma once

#include "trigger/protocol/spmi/core/SPMITriggerRecord.h"
#include "trigger/protocol/spmi/ui/SPMI_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the SPMI dialog: eight frame events, two
// counters, two timers and the protocol bytes; clock, data and aux at
// 329-340 (resources 0-2).
class SPMI_ClauseStruct : public ProtocolClauseStruct<SPMI_TrigObj, SPMITrigOptions>
{
public:
    explicit SPMI_ClauseStruct(const TrigRecord &record);

    // A load also clears the entries' byte 0 bits the instrument does not
    // take, in the structure's copy.
    bool ExchangeProtocolBits(bool save) override;
};
