/*
 * Gives an event its editor on construction; the same widget serves as both arguments of
 * SetEditor, and Editor relies on that type when it casts the pointer back.
 */
#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"

#include "trigger/protocol/i2c/ui/I2C_TrigObjWidget.h"

I2C_TrigObj::I2C_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new I2C_TrigObjWidget(this);
    SetEditor(widget, widget);
}

I2C_TrigObjWidget *I2C_TrigObj::Editor() const
{
    return static_cast<I2C_TrigObjWidget *>(editor);
}
