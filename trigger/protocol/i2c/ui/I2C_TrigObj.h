#pragma once

#include "trigger/protocol/i2c/core/I2CTriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class I2C_TrigObjWidget;

// One I2C event object of the clause program: its fields, exchanged with
// entry i of the record, and its editor.
class I2C_TrigObj : public ProtocolEventObject
{
public:
    I2C_TrigObj(int state, int index);

    I2C_TrigObjWidget *Editor() const;

    I2CTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
