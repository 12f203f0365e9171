#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObjWidget.h"

USB11_TrigObj::USB11_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new USB11_TrigObjWidget(this);
    editor->hide();
}

USB11_TrigObjWidget *USB11_TrigObj::Editor() const
{
    return static_cast<USB11_TrigObjWidget *>(editor);
}

bool USB11_TrigObj::Exchange(bool save, TrigRecord &record)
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

void USB11_TrigObj::Reset()
{
    if (Editor())
        Editor()->ResetFields();
    else
        enabled = false;
}

void USB11_TrigObj::RefreshEditor()
{
    if (Editor())
        Editor()->LoadFromObject();
}
