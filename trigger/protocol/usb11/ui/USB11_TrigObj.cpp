/*
 * Gives each packet event its own editor widget, which copies its fields to and from the event
 * held here.
 */
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"

#include "trigger/protocol/usb11/ui/USB11_TrigObjWidget.h"

USB11_TrigObj::USB11_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new USB11_TrigObjWidget(this);
    // The same widget goes in twice because it is both a QWidget and a ProtocolEventEditor.
    SetEditor(widget, widget);
}

USB11_TrigObjWidget *USB11_TrigObj::Editor() const
{
    return static_cast<USB11_TrigObjWidget *>(editor);
}
