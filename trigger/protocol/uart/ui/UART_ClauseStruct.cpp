/*
 * Fits the shared clause program to UART by handing its base the UART layout and the functions
 * that write and read the options. Channel numbers bypass the options struct: they are written to
 * and read from the record's own words directly.
 */
#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"

using namespace ClauseArea;

namespace {
constexpr int kUartFullStates = 4;
}

UART_ClauseStruct::UART_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, UARTTriggerRecord::Layout(), &UARTTriggerRecord::WriteOptions,
                           &UARTTriggerRecord::ReadOptions, kUartFullStates)
{
}

void UART_ClauseStruct::SetResourceValue(int index, int value)
{
    WriteU32(Bytes(Record()) + (index == 0 ? UARTTriggerLayout::kTxChannel : UARTTriggerLayout::kRxChannel),
             quint32(value));
}

int UART_ClauseStruct::GetResourceValue(int index)
{
    return int(
        ReadU32(Bytes(Record()) + (index == 0 ? UARTTriggerLayout::kTxChannel : UARTTriggerLayout::kRxChannel)));
}
