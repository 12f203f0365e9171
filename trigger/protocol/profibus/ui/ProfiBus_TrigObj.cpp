/*
 * Ties one PROFIBUS event to its editor widget and moves it between memory and record entry index.
 */
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"

#include "trigger/protocol/profibus/ui/ProfiBus_TrigObjWidget.h"

ProfiBus_TrigObj::ProfiBus_TrigObj(int state, int index) : ProtocolEventObject(state, index, UnheldStaysOff)
{
    auto *widget = new ProfiBus_TrigObjWidget(this);
    SetEditor(widget, widget);
}

ProfiBus_TrigObjWidget *ProfiBus_TrigObj::Editor() const
{
    // The cast holds because the constructor installs exactly this widget type as editor.
    return static_cast<ProfiBus_TrigObjWidget *>(editor);
}

void ProfiBus_TrigObj::StoreEvent(TrigRecord &record) const
{
    ProfiBusTriggerRecord::WriteEvent(record, index, event);
}

void ProfiBus_TrigObj::LoadEvent(const TrigRecord &record)
{
    event = ProfiBusTriggerRecord::ReadEvent(record, index);
}
