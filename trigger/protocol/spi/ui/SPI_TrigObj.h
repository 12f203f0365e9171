#pragma once

#include "trigger/protocol/spi/core/SPITriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class SPI_TrigObjWidget;

// One SPI event object of the clause program: its fields, exchanged with
// entry i of the record, and its editor.
class SPI_TrigObj : public ProtocolEventObject
{
public:
    SPI_TrigObj(int state, int index);

    SPI_TrigObjWidget *Editor() const;

    SPITriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;
};
