/*
 * Ties the SD options to the generic clause program; on a load the record's channel words are
 * restored before the base class reads the protocol bits.
 */
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"

SD_ClauseStruct::SD_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct<SD_TrigObj, SDTrigOptions>(record, SDTriggerRecord::Layout(), &SDTriggerRecord::WriteOptions,
                                                       &SDTriggerRecord::ReadOptions)
{
}

bool SD_ClauseStruct::ExchangeProtocolBits(bool save)
{
    if (!save)
        SDTriggerRecord::RestoreChannelWords(Record());
    return ProtocolClauseStruct<SD_TrigObj, SDTrigOptions>::ExchangeProtocolBits(save);
}
