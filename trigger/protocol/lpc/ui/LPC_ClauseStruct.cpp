/*
 * Binds the shared clause program to the LPC layout and the functions that write and read its
 * options.
 */
#include "trigger/protocol/lpc/ui/LPC_ClauseStruct.h"

LPC_ClauseStruct::LPC_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, LPCTriggerRecord::Layout(), &LPCTriggerRecord::WriteOptions,
                           &LPCTriggerRecord::ReadOptions)
{
}
