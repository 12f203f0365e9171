/*
 * Ties one LIN event to its record entry and its editor; storing and loading go through the cached
 * event, not the widgets.
 */
#include "trigger/protocol/lin/ui/LIN_TrigObj.h"

#include "trigger/protocol/lin/ui/LIN_TrigObjWidget.h"

LIN_TrigObj::LIN_TrigObj(int state, int index) : ProtocolEventObject(state, index, UnheldStaysOff)
{
    auto *widget = new LIN_TrigObjWidget(this);
    SetEditor(widget, widget);
}

LIN_TrigObjWidget *LIN_TrigObj::Editor() const
{
    // The cast holds because the constructor installs a LIN_TrigObjWidget as the editor.
    return static_cast<LIN_TrigObjWidget *>(editor);
}

void LIN_TrigObj::StoreEvent(TrigRecord &record) const
{
    LINTriggerRecord::WriteEvent(record, index, event);
}

void LIN_TrigObj::LoadEvent(const TrigRecord &record)
{
    event = LINTriggerRecord::ReadEvent(record, index);
}

void LIN_TrigObj::RefreshDataEnables()
{
    if (editor)
        Editor()->UpdateDataEnables();
}
