#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/uart/core/UARTTriggerRecord.h"

class UART_TrigObj;

// The clause program behind the UART trigger dialog: eight UART events (the
// dialog offers four), two counters, two timers, and the UART options. Its
// base is told four full states; the clause area keeps the layout of eight.
class UART_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit UART_ClauseStruct(const TrigRecord &record);
    ~UART_ClauseStruct() override;

    // Index 0: the Tx word at 329; every other index the Rx word at 333.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;

    UART_TrigObj *Event(int i) const;

    bool filled = false;
    UARTTrigOptions options;
};
