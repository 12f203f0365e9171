#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerEvent.h"

class USBPD_TrigObjWidget;

// One USB PD message event of the clause program (objects 0-7): entry i
// of the record, its editor choices at 112-151 and enable bit i of byte
// 231.
class USBPD_TrigObj : public ProtocolEventObject
{
public:
    USBPD_TrigObj(int state, int index);

    USBPD_TrigObjWidget *Editor() const;

    USBPDTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
