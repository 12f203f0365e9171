/*
 * Creates the event's editor widget and passes it to the base; Editor() casts back to that same
 * type.
 */
#include "trigger/storage/nand/ui/NAND_TrigObj.h"

#include "trigger/storage/nand/ui/NAND_TrigObjWidget.h"

NAND_TrigObj::NAND_TrigObj(int state, int index) : ProtocolEventObject(state, index, UnheldStaysOff)
{
    auto *widget = new NAND_TrigObjWidget(this);
    SetEditor(widget, widget);
}

NAND_TrigObjWidget *NAND_TrigObj::Editor() const
{
    return static_cast<NAND_TrigObjWidget *>(editor);
}
