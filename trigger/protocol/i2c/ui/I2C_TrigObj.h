#pragma once

#include "trigger/protocol/i2c/core/I2CTriggerEvent.h"
#include "trigger/ui/cEditedTrigObj.h"

class I2C_TrigObjWidget;

// One I2C event object of the clause program: its fields, exchanged with
// entry i of the record, and its editor.
class I2C_TrigObj : public cEditedTrigObj
{
public:
    I2C_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    I2C_TrigObjWidget *Editor() const;

    I2CTriggerEvent event;
};
