#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"
#include "trigger/storage/sflash/core/SFlashTriggerEvent.h"

class SFlash_TrigObjWidget;

// One serial-flash transaction event of the clause program (objects 0-7):
// entry i of the record, its host bytes and enable bit i of byte 231.
class SFlash_TrigObj : public ProtocolEventObject
{
public:
    SFlash_TrigObj(int state, int index);

    SFlash_TrigObjWidget *Editor() const;

    SFlashTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
