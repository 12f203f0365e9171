#pragma once

#include "trigger/protocol/can/core/CANTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class CAN_TrigObjWidget;

// One CAN event of the clause program (objects 0-7): entry i of the record,
// its mode byte and enable bit i of byte 231.
class CAN_TrigObj : public ProtocolEventObject
{
public:
    CAN_TrigObj(int state, int index);

    // A load first clears the entry's bits that the event does not hold
    // (a save keeps them).
    bool Exchange(bool save, TrigRecord &record) override;
    CAN_TrigObjWidget *Editor() const;

    CANTrigEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;
};
