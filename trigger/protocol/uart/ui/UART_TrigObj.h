#pragma once

#include "trigger/protocol/uart/core/UARTTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class UART_TrigObjWidget;

// One UART event of the clause program (objects 0-7): entry i of the
// record, its ASCII bit, its bypass copy and enable bit i of byte 231.
class UART_TrigObj : public ProtocolEventObject
{
public:
    UART_TrigObj(int state, int index);

    // A load first clears the entry's bits that the event does not hold
    // (a save keeps them).
    bool Exchange(bool save, TrigRecord &record) override;
    UART_TrigObjWidget *Editor() const;

    UARTTrigEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;
};
