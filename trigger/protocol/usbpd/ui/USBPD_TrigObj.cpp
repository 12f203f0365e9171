/*
 * Pairs each message event with an editor widget of its own, created together with the object.
 */
#include "trigger/protocol/usbpd/ui/USBPD_TrigObj.h"

#include "trigger/protocol/usbpd/ui/USBPD_TrigObjWidget.h"

USBPD_TrigObj::USBPD_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new USBPD_TrigObjWidget(this);
    SetEditor(widget, widget);
}

USBPD_TrigObjWidget *USBPD_TrigObj::Editor() const
{
    // The unchecked cast relies on the constructor having set this widget type.
    return static_cast<USBPD_TrigObjWidget *>(editor);
}
