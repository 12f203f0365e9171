/*
 * Binds the shared clause program to the USB 1.1 layout and to the functions that write and read
 * its options.
 */
#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"

USB11_ClauseStruct::USB11_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, USB11TriggerRecord::Layout(), &USB11TriggerRecord::WriteOptions,
                           &USB11TriggerRecord::ReadOptions)
{
}
