/*
 * Binds the shared clause structure to the SPMI layout and option functions.
 */
#include "trigger/protocol/spmi/ui/SPMI_ClauseStruct.h"

SPMI_ClauseStruct::SPMI_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, SPMITriggerRecord::Layout(), &SPMITriggerRecord::WriteOptions,
                           &SPMITriggerRecord::ReadOptions)
{
}

bool SPMI_ClauseStruct::ExchangeProtocolBits(bool save)
{
    // Masked before the base call, so that works on the reduced flags.
    if (!save)
        SPMITriggerRecord::MaskEntryFlags(Record());
    return ProtocolClauseStruct::ExchangeProtocolBits(save);
}
