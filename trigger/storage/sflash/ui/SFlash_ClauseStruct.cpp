/*
 * Binds the shared clause program to the serial-flash layout and its option functions.
 */
#include "trigger/storage/sflash/ui/SFlash_ClauseStruct.h"

SFlash_ClauseStruct::SFlash_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, SFlashTriggerRecord::Layout(), &SFlashTriggerRecord::WriteOptions,
                           &SFlashTriggerRecord::ReadOptions)
{
}
