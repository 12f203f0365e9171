#pragma once

#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the I2C dialog: the record copy, eight I2C
// events, two counters, two timers, the simple conditions and the port
// choice; SCL and SDA are resources 0 and 1.
class I2C_ClauseStruct : public ProtocolClauseStruct<I2C_TrigObj, I2CTriggerRecord::Options>
{
public:
    explicit I2C_ClauseStruct(const TrigRecord &record);
};
