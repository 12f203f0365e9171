/*
 * Joins I2C's record layout with the SMBus option functions in the shared clause program.
 */
#include "trigger/protocol/smbus/ui/SMBus_ClauseStruct.h"

SMBus_ClauseStruct::SMBus_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, I2CTriggerRecord::kLayout, &SMBusTriggerRecord::WriteOptions,
                           &SMBusTriggerRecord::ReadOptions)
{
}
