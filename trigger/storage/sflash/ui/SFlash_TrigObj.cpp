/*
 * Creates the event's editor widget when the object is built and hands it back under its concrete
 * type.
 */
#include "trigger/storage/sflash/ui/SFlash_TrigObj.h"

#include "trigger/storage/sflash/ui/SFlash_TrigObjWidget.h"

SFlash_TrigObj::SFlash_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new SFlash_TrigObjWidget(this);
    SetEditor(widget, widget);
}

SFlash_TrigObjWidget *SFlash_TrigObj::Editor() const
{
    return static_cast<SFlash_TrigObjWidget *>(editor);
}
