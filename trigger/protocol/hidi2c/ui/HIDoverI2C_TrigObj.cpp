/*
 * Creates the editor widget together with its event object and hands it back under its concrete
 * type.
 */
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObj.h"

#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObjWidget.h"

HIDoverI2C_TrigObj::HIDoverI2C_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new HIDoverI2C_TrigObjWidget(this);
    // The same widget is passed twice because it is both a QWidget and a ProtocolEventEditor.
    SetEditor(widget, widget);
}

HIDoverI2C_TrigObjWidget *HIDoverI2C_TrigObj::Editor() const
{
    return static_cast<HIDoverI2C_TrigObjWidget *>(editor);
}
