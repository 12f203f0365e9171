#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"
#include "trigger/protocol/usb11/core/USB11TriggerEvent.h"

class USB11_TrigObjWidget;

// One USB 1.1 packet event of the clause program (objects 0-7): entry i of
// the record, its two mode bytes and enable bit i of byte 231.
class USB11_TrigObj : public ProtocolEventObject
{
public:
    USB11_TrigObj(int state, int index);

    USB11_TrigObjWidget *Editor() const;

    USB11TriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
