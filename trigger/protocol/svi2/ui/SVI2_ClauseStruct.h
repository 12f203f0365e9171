#pragma once

#include "trigger/protocol/svi2/core/SVI2TriggerRecord.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the SVI2 dialog: eight packet conditions, two
// counters, two timers, the error triggers and the SVT and AUX checks;
// SVC, SVD, SVT and AUX at 329-341 (resources 0-3).
class SVI2_ClauseStruct : public ProtocolClauseStruct<SVI2_TrigObj, SVI2TrigOptions>
{
public:
    explicit SVI2_ClauseStruct(const TrigRecord &record);
};
