/*
 * Gives each event object its own editor widget; Editor's static cast holds because the
 * constructor sets that type.
 */
#include "trigger/protocol/espi/ui/eSPI_TrigObj.h"

#include "trigger/protocol/espi/ui/eSPI_TrigObjWidget.h"

eSPI_TrigObj::eSPI_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new eSPI_TrigObjWidget(this);
    SetEditor(widget, widget);
}

eSPI_TrigObjWidget *eSPI_TrigObj::Editor() const
{
    return static_cast<eSPI_TrigObjWidget *>(editor);
}
