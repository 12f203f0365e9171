#include "trigger/protocol/spi/ui/SPI_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spi/ui/SPI_TrigObjWidget.h"

SPI_TrigObj::SPI_TrigObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new SPI_TrigObjWidget(this);
    editor->hide();
}

SPI_TrigObjWidget *SPI_TrigObj::Editor() const
{
    return static_cast<SPI_TrigObjWidget *>(editor);
}

bool SPI_TrigObj::Exchange(bool save, TrigRecord &record)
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

void SPI_TrigObj::Reset()
{
    if (Editor())
        Editor()->ResetFields();
    else
        enabled = false;
}

void SPI_TrigObj::RefreshEditor()
{
    if (Editor())
        Editor()->LoadFromObject();
}
