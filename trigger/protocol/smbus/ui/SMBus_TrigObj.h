#pragma once

#include "trigger/protocol/smbus/core/SMBusTriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class SMBus_TrigObjWidget;

// One SMBus event object of the clause program (objects 0-7): its fields,
// exchanged with entry i of the record, and its editor. PMBus runs the same
// object as its variant (PMBus_TrigObj).
class SMBus_TrigObj : public ProtocolEventObject
{
public:
    SMBus_TrigObj(int state, int index, SMBusTriggerRecord::Variant variant = SMBusTriggerRecord::SMBus);

    SMBus_TrigObjWidget *Editor() const;
    SMBusTriggerRecord::Variant Variant() const { return m_variant; }

    SMBusTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index, m_variant); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index, m_variant); }

private:
    SMBusTriggerRecord::Variant m_variant;
};
