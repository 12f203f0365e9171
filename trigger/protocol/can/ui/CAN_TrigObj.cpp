#include "trigger/protocol/can/ui/CAN_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_TrigObjWidget.h"

CAN_TrigObj::CAN_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new CAN_TrigObjWidget(this);
    editor->hide();
}

CAN_TrigObjWidget *CAN_TrigObj::Editor() const
{
    return static_cast<CAN_TrigObjWidget *>(editor);
}

bool CAN_TrigObj::Exchange(bool save, TrigRecord &record)
{
    quint8 &enable = ClauseArea::Bytes(record)[ClauseArea::kEventEnable];
    if (save) {
        if (editor)
            Editor()->StoreToObject();
        // An object no state holds stays off.
        enabled = state >= 0;
        CANTriggerRecord::WriteEvent(record, index, event);
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        ClauseArea::Bytes(record)[CANTriggerLayout::Entry(index)] &= quint8(~0x03);
        event = CANTriggerRecord::ReadEvent(record, index);
        enabled = enable & (1u << index);
    }
    return true;
}

void CAN_TrigObj::Reset()
{
    if (editor)
        Editor()->ResetFields();
    else
        enabled = false;
}

void CAN_TrigObj::RefreshEditor()
{
    if (editor)
        Editor()->LoadFromObject();
}
