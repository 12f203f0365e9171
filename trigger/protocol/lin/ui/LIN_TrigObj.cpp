#include "trigger/protocol/lin/ui/LIN_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lin/ui/LIN_TrigObjWidget.h"

LIN_TrigObj::LIN_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new LIN_TrigObjWidget(this);
    editor->hide();
}

LIN_TrigObjWidget *LIN_TrigObj::Editor() const
{
    return static_cast<LIN_TrigObjWidget *>(editor);
}

bool LIN_TrigObj::Exchange(bool save, TrigRecord &record)
{
    quint8 &enable = ClauseArea::Bytes(record)[ClauseArea::kEventEnable];
    if (save) {
        if (editor)
            Editor()->StoreToObject();
        // An object no state holds stays off.
        enabled = state >= 0;
        LINTriggerRecord::WriteEvent(record, index, event);
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        event = LINTriggerRecord::ReadEvent(record, index);
        enabled = enable & (1u << index);
    }
    return true;
}

void LIN_TrigObj::Reset()
{
    if (editor)
        Editor()->ResetFields();
    else
        enabled = false;
}

void LIN_TrigObj::RefreshEditor()
{
    if (editor)
        Editor()->LoadFromObject();
}

void LIN_TrigObj::RefreshDataEnables()
{
    if (editor)
        Editor()->UpdateDataEnables();
}
