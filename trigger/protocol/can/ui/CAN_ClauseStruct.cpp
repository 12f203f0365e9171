/*
 * Binds the shared protocol clause structure to the CAN layout and option functions.
 */
#include "trigger/protocol/can/ui/CAN_ClauseStruct.h"

CAN_ClauseStruct::CAN_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, CANTriggerRecord::Layout(), &CANTriggerRecord::WriteOptions,
                           &CANTriggerRecord::ReadOptions)
{
}
