/*
 * Sets up the shared clause program for HID events with I2C's layout and option functions.
 */
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_ClauseStruct.h"

HIDoverI2C_ClauseStruct::HIDoverI2C_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, I2CTriggerRecord::kLayout, &I2CTriggerRecord::WriteOptions,
                           &I2CTriggerRecord::ReadOptions)
{
}
