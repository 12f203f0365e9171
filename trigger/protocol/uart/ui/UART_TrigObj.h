#pragma once

#include "trigger/protocol/uart/core/UARTTriggerRecord.h"
#include "trigger/ui/cEditedTrigObj.h"

class UART_TrigObjWidget;

// One UART event of the clause program (objects 0-7): entry i of the
// record, its ASCII bit, its bypass copy and enable bit i of byte 231.
class UART_TrigObj : public cEditedTrigObj
{
public:
    UART_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    UART_TrigObjWidget *Editor() const;

    UARTTrigEvent event;
};
