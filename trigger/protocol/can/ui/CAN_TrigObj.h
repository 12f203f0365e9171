#pragma once

#include "trigger/protocol/can/core/CANTriggerRecord.h"
#include "trigger/ui/cEditedTrigObj.h"

class CAN_TrigObjWidget;

// One CAN event of the clause program (objects 0-7): entry i of the record,
// its mode byte and enable bit i of byte 231.
class CAN_TrigObj : public cEditedTrigObj
{
public:
    CAN_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    CAN_TrigObjWidget *Editor() const;

    CANTrigEvent event;
};
