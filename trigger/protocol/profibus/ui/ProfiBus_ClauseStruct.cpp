/*
 * Binds the shared clause program to the PROFIBUS record layout and its option functions.
 */
#include "trigger/protocol/profibus/ui/ProfiBus_ClauseStruct.h"

ProfiBus_ClauseStruct::ProfiBus_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, ProfiBusTriggerRecord::kLayout, &ProfiBusTriggerRecord::WriteOptions,
                           &ProfiBusTriggerRecord::ReadOptions)
{
}
