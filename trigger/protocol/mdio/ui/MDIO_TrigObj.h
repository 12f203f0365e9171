#pragma once

#include "trigger/protocol/mdio/core/MDIOTriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class MDIO_TrigObjWidget;

// One MDIO frame event of the clause program (objects 0-7): entry i of the
// record, its two mode bytes and enable bit i of byte 231.
class MDIO_TrigObj : public ProtocolEventObject
{
public:
    MDIO_TrigObj(int state, int index);

    MDIO_TrigObjWidget *Editor() const;

    MDIOTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
