#pragma once

#include "trigger/protocol/spi/core/SPITriggerEvent.h"
#include "trigger/ui/cEditedTrigObj.h"

class SPI_TrigObjWidget;

// One SPI event object of the clause program: its fields, exchanged with
// entry i of the record, and its editor.
class SPI_TrigObj : public cEditedTrigObj
{
public:
    SPI_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    SPI_TrigObjWidget *Editor() const;

    SPITriggerEvent event;
};
