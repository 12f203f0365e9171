/*
 * Binds the shared clause program to the SVI2 record's layout, option writer and option reader.
 */
#include "trigger/protocol/svi2/ui/SVI2_ClauseStruct.h"

SVI2_ClauseStruct::SVI2_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, SVI2TriggerRecord::Layout(), &SVI2TriggerRecord::WriteOptions,
                           &SVI2TriggerRecord::ReadOptions)
{
}
