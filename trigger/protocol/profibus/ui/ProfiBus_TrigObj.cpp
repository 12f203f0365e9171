#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObjWidget.h"

ProfiBus_TrigObj::ProfiBus_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new ProfiBus_TrigObjWidget(this);
    editor->hide();
}

ProfiBus_TrigObjWidget *ProfiBus_TrigObj::Editor() const
{
    return static_cast<ProfiBus_TrigObjWidget *>(editor);
}

bool ProfiBus_TrigObj::Exchange(bool save, TrigRecord &record)
{
    quint8 &enable = ClauseArea::Bytes(record)[ClauseArea::kEventEnable];
    if (save) {
        if (editor)
            Editor()->StoreToObject();
        // An object no state holds stays off.
        enabled = state >= 0;
        ProfiBusTriggerRecord::WriteEvent(record, index, event);
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        event = ProfiBusTriggerRecord::ReadEvent(record, index);
        enabled = enable & (1u << index);
    }
    return true;
}

void ProfiBus_TrigObj::Reset()
{
    if (editor)
        Editor()->ResetFields();
    else
        enabled = false;
}

void ProfiBus_TrigObj::RefreshEditor()
{
    if (editor)
        Editor()->LoadFromObject();
}
