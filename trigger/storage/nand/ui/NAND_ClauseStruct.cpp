/*
 * Binds the shared clause program to the NAND layout and its option functions.
 */
#include "trigger/storage/nand/ui/NAND_ClauseStruct.h"

NAND_ClauseStruct::NAND_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, NANDTriggerRecord::Layout(), &NANDTriggerRecord::WriteOptions,
                           &NANDTriggerRecord::ReadOptions)
{
}
