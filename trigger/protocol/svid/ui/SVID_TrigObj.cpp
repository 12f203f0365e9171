/*
 * Ties one SVID event to its editor widget and passes the dialog's ALERT and AUX options on to it.
 */
#include "trigger/protocol/svid/ui/SVID_TrigObj.h"

#include "trigger/protocol/svid/ui/SVID_TrigObjWidget.h"

SVID_TrigObj::SVID_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new SVID_TrigObjWidget(this);
    SetEditor(widget, widget);
    widget->ApplyAlertOption();
    widget->ApplyAuxOption();
}

SVID_TrigObjWidget *SVID_TrigObj::Editor() const
{
    return static_cast<SVID_TrigObjWidget *>(editor);
}

void SVID_TrigObj::SetAlertOption(bool on)
{
    // The flag is set before the editor is told, because ApplyAlertOption() reads it back through
    // AlertOption().
    m_alertOption = on;
    if (Editor())
        Editor()->ApplyAlertOption();
}

void SVID_TrigObj::SetAuxOption(bool on)
{
    m_auxOption = on;
    if (Editor())
        Editor()->ApplyAuxOption();
}

void SVID_TrigObj::HideAuxOption()
{
    if (Editor())
        Editor()->HideAuxRow();
}
