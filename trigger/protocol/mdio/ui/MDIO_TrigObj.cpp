/*
 * Gives each MDIO event object an editor widget of its own and hands it back typed.
 */
#include "trigger/protocol/mdio/ui/MDIO_TrigObj.h"

#include "trigger/protocol/mdio/ui/MDIO_TrigObjWidget.h"

MDIO_TrigObj::MDIO_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new MDIO_TrigObjWidget(this);
    SetEditor(widget, widget);
}

MDIO_TrigObjWidget *MDIO_TrigObj::Editor() const
{
    // The cast holds because the constructor sets no other kind of editor.
    return static_cast<MDIO_TrigObjWidget *>(editor);
}
