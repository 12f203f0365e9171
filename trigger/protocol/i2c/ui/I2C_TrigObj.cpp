#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObjWidget.h"

I2C_TrigObj::I2C_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new I2C_TrigObjWidget(this);
    editor->hide();
}

I2C_TrigObjWidget *I2C_TrigObj::Editor() const
{
    return static_cast<I2C_TrigObjWidget *>(editor);
}

bool I2C_TrigObj::Exchange(bool save, TrigRecord &record)
{
    quint8 &enable = ClauseArea::Bytes(record)[ClauseArea::kEventEnable];
    if (save) {
        if (Editor())
            Editor()->StoreToObject();
        event.Store(record, index);
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        event.Load(record, index);
        enabled = enable & (1u << index);
    }
    return true;
}

void I2C_TrigObj::Reset()
{
    if (Editor())
        Editor()->ResetFields();
    else
        enabled = false;
}

void I2C_TrigObj::RefreshEditor()
{
    if (Editor())
        Editor()->LoadFromObject();
}
