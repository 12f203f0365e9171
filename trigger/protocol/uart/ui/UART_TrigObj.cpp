/*
 * Connects one UART event to its editor widget and to its entry in the record, leaving the order
 * of an exchange to the base class.
 */
#include "trigger/protocol/uart/ui/UART_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"

UART_TrigObj::UART_TrigObj(int state, int index) : ProtocolEventObject(state, index, UnheldStaysOff)
{
    auto *widget = new UART_TrigObjWidget(this);
    SetEditor(widget, widget);
}

UART_TrigObjWidget *UART_TrigObj::Editor() const
{
    return static_cast<UART_TrigObjWidget *>(editor);
}

bool UART_TrigObj::Exchange(bool save, TrigRecord &record)
{
    // This changes the caller's record, before the base class runs: an entry whose first byte is
    // 0x73 goes on as 0x13.
    if (!save)
        ClauseArea::Bytes(record)[UARTTriggerLayout::Entry(index)] &= quint8(~0x60);
    return ProtocolEventObject::Exchange(save, record);
}

void UART_TrigObj::StoreEvent(TrigRecord &record) const
{
    UARTTriggerRecord::WriteEvent(record, index, event);
}

void UART_TrigObj::LoadEvent(const TrigRecord &record)
{
    event = UARTTriggerRecord::ReadEvent(record, index);
}
