/*
 * Carries one event between its editor, its own fields and the record. A save runs from editor to
 * object to record, while a load stops at the object until RefreshEditor is called.
 */
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include "trigger/core/ClauseArea.h"

#include <QWidget>

ProtocolEventObject::ProtocolEventObject(int state, int index, Holding holding)
    : cEditedTrigObj(state, index, EventObject), m_holding(holding)
{
}

void ProtocolEventObject::SetEditor(QWidget *widget, ProtocolEventEditor *fields)
{
    editor = widget;
    m_fields = fields;
    if (editor)
        editor->hide();
}

bool ProtocolEventObject::Exchange(bool save, TrigRecord &record)
{
    quint8 &enable = ClauseArea::Bytes(record)[ClauseArea::kEventEnable];
    if (save) {
        if (m_fields)
            m_fields->StoreToObject();
        // This comes after the editor has stored its controls, so an object without a state (state
        // below 0) ends up off whatever the editor set.
        if (m_holding == UnheldStaysOff)
            enabled = state >= 0;
        StoreEvent(record);
        // Only this event's bit changes: with index 1 enabled, a byte of 0x05 becomes 0x07.
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        LoadEvent(record);
        enabled = enable & (1u << index);
    }
    return true;
}

void ProtocolEventObject::Reset()
{
    if (m_fields)
        m_fields->ResetFields();
    else
        enabled = false;
}

void ProtocolEventObject::RefreshEditor()
{
    if (m_fields)
        m_fields->LoadFromObject();
}
