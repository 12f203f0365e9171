#pragma once

#include "trigger/protocol/uart/core/UARTTriggerRecord.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the UART trigger dialog: eight UART events (the
// dialog offers four), two counters, two timers, and the UART options. Its
// base is told four full states; the clause area keeps the layout of eight.
class UART_ClauseStruct : public ProtocolClauseStruct<UART_TrigObj, UARTTrigOptions>
{
public:
    explicit UART_ClauseStruct(const TrigRecord &record);

    // Index 0: the Tx word at 329; every other index the Rx word at 333.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
};
