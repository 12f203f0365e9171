#include "trigger/protocol/uart/ui/UART_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"

UART_TrigObj::UART_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new UART_TrigObjWidget(this);
    editor->hide();
}

UART_TrigObjWidget *UART_TrigObj::Editor() const
{
    return static_cast<UART_TrigObjWidget *>(editor);
}

bool UART_TrigObj::Exchange(bool save, TrigRecord &record)
{
    quint8 &enable = ClauseArea::Bytes(record)[ClauseArea::kEventEnable];
    if (save) {
        if (editor)
            Editor()->StoreToObject();
        // An object no state holds stays off.
        enabled = state >= 0;
        UARTTriggerRecord::WriteEvent(record, index, event);
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        ClauseArea::Bytes(record)[UARTTriggerLayout::Entry(index)] &= quint8(~0x60);
        event = UARTTriggerRecord::ReadEvent(record, index);
        enabled = enable & (1u << index);
    }
    return true;
}

void UART_TrigObj::Reset()
{
    if (editor)
        Editor()->ResetFields();
    else
        enabled = false;
}

void UART_TrigObj::RefreshEditor()
{
    if (editor)
        Editor()->LoadFromObject();
}
