#pragma once

#include "trigger/protocol/espi/core/ESPITriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class eSPI_TrigObjWidget;

// One eSPI packet event (objects 0-7): entry i of the record, its four
// choices and enable bit i of byte 231, nothing else; so the eSPI settings
// page's packet trigger drives the same object over a scratch record.
class eSPI_TrigObj : public ProtocolEventObject
{
public:
    eSPI_TrigObj(int state, int index);

    eSPI_TrigObjWidget *Editor() const;

    ESPITriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
