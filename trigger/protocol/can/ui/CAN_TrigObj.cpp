/*
 * Connects one CAN event with its editor and its record entry, leaving the packing to
 * CANTriggerRecord.
 */
#include "trigger/protocol/can/ui/CAN_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_TrigObjWidget.h"

CAN_TrigObj::CAN_TrigObj(int state, int index) : ProtocolEventObject(state, index, UnheldStaysOff)
{
    auto *widget = new CAN_TrigObjWidget(this);
    SetEditor(widget, widget);
}

CAN_TrigObjWidget *CAN_TrigObj::Editor() const
{
    return static_cast<CAN_TrigObjWidget *>(editor);
}

bool CAN_TrigObj::Exchange(bool save, TrigRecord &record)
{
    // Clears the two low flag bits in the caller's record itself, before the base class reads it,
    // so a load also modifies the record.
    if (!save)
        ClauseArea::Bytes(record)[CANTriggerLayout::Entry(index)] &= quint8(~0x03);
    return ProtocolEventObject::Exchange(save, record);
}

void CAN_TrigObj::StoreEvent(TrigRecord &record) const
{
    CANTriggerRecord::WriteEvent(record, index, event);
}

void CAN_TrigObj::LoadEvent(const TrigRecord &record)
{
    event = CANTriggerRecord::ReadEvent(record, index);
}
