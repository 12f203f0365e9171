/*
 * Ties one SPI event to its record entry and gives the base its editor.
 */
#include "trigger/protocol/spi/ui/SPI_TrigObj.h"

#include "trigger/protocol/spi/ui/SPI_TrigObjWidget.h"

SPI_TrigObj::SPI_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new SPI_TrigObjWidget(this);
    SetEditor(widget, widget);
}

SPI_TrigObjWidget *SPI_TrigObj::Editor() const
{
    // The constructor installs an SPI_TrigObjWidget, which is what makes this cast valid.
    return static_cast<SPI_TrigObjWidget *>(editor);
}

void SPI_TrigObj::StoreEvent(TrigRecord &record) const
{
    event.Store(record, index);
}

void SPI_TrigObj::LoadEvent(const TrigRecord &record)
{
    event.Load(record, index);
}
