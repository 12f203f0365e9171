/*
 * Gives the shared clause base the SVID layout and its option writer and reader.
 */
#include "trigger/protocol/svid/ui/SVID_ClauseStruct.h"

SVID_ClauseStruct::SVID_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, SVIDTriggerRecord::Layout(), &SVIDTriggerRecord::WriteOptions,
                           &SVIDTriggerRecord::ReadOptions)
{
}
