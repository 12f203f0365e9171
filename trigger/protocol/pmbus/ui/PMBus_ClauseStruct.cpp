/*
 * Runs the PMBus events on the I2C record layout with the PMBus option functions.
 */
#include "trigger/protocol/pmbus/ui/PMBus_ClauseStruct.h"

PMBus_ClauseStruct::PMBus_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, I2CTriggerRecord::kLayout, &SMBusTriggerRecord::WritePMBusOptions,
                           &SMBusTriggerRecord::ReadPMBusOptions)
{
}
