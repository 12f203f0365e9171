/*
 * Hands the shared clause program the eSPI record layout and its options' writer and reader.
 */
#include "trigger/protocol/espi/ui/eSPI_ClauseStruct.h"

eSPI_ClauseStruct::eSPI_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, ESPITriggerRecord::Layout(), &ESPITriggerRecord::WriteOptions,
                           &ESPITriggerRecord::ReadOptions)
{
}
