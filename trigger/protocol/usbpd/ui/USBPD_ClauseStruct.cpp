/*
 * Gives the shared clause program this trigger's layout and its option reader and writer.
 */
#include "trigger/protocol/usbpd/ui/USBPD_ClauseStruct.h"

USBPD_ClauseStruct::USBPD_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, USBPDTriggerRecord::Layout(), &USBPDTriggerRecord::WriteOptions,
                           &USBPDTriggerRecord::ReadOptions)
{
}
