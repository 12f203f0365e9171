#pragma once

#include "trigger/protocol/hidi2c/core/HIDTriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class HIDoverI2C_TrigObjWidget;

// One HID over I2C event object of the clause program: its fields,
// exchanged with entry i of the record, and its editor.
class HIDoverI2C_TrigObj : public ProtocolEventObject
{
public:
    HIDoverI2C_TrigObj(int state, int index);

    HIDoverI2C_TrigObjWidget *Editor() const;

    HIDTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
