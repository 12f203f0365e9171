#pragma once

#include "trigger/protocol/spmi/core/SPMITriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class SPMI_TrigObjWidget;

// One SPMI frame event of the clause program (objects 0-7): entry i of the
// record and enable bit i of byte 231.
class SPMI_TrigObj : public ProtocolEventObject
{
public:
    SPMI_TrigObj(int state, int index);

    SPMI_TrigObjWidget *Editor() const;

    SPMITriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
