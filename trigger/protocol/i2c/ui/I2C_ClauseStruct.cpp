/*
 * Supplies the shared clause structure with the I2C block layout and the pair of functions that
 * write and read the simple conditions and port flag.
 */
#include "trigger/protocol/i2c/ui/I2C_ClauseStruct.h"

I2C_ClauseStruct::I2C_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, I2CTriggerRecord::kLayout, &I2CTriggerRecord::WriteOptions,
                           &I2CTriggerRecord::ReadOptions)
{
}
