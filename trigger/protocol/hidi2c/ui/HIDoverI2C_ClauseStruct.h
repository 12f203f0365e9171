#pragma once

#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObj.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the HID over I2C dialog: the record copy,
// eight HID events, two counters, two timers, and I2C's simple conditions
// and port choice; SCL and SDA are resources 0 and 1.
class HIDoverI2C_ClauseStruct : public ProtocolClauseStruct<HIDoverI2C_TrigObj, I2CTriggerRecord::Options>
{
public:
    explicit HIDoverI2C_ClauseStruct(const TrigRecord &record);
};
