/*
 * Ties the shared clause program to the MDIO record layout and its option functions.
 */
#include "trigger/protocol/mdio/ui/MDIO_ClauseStruct.h"

MDIO_ClauseStruct::MDIO_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, MDIOTriggerRecord::Layout(), &MDIOTriggerRecord::WriteOptions,
                           &MDIOTriggerRecord::ReadOptions)
{
}
