/*
 * Gives each SPMI event its own editor widget.
 */
#include "trigger/protocol/spmi/ui/SPMI_TrigObj.h"

#include "trigger/protocol/spmi/ui/SPMI_TrigObjWidget.h"

SPMI_TrigObj::SPMI_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new SPMI_TrigObjWidget(this);
    SetEditor(widget, widget);
}

SPMI_TrigObjWidget *SPMI_TrigObj::Editor() const
{
    // The cast holds because the constructor installs this type.
    return static_cast<SPMI_TrigObjWidget *>(editor);
}
