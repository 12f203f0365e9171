#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"
#include "trigger/storage/nand/core/NANDTriggerEvent.h"

class NAND_TrigObjWidget;

// One NAND event of the clause program (objects 0-7): entry i of the
// record, its host bytes and enable bit i of byte 231.
class NAND_TrigObj : public ProtocolEventObject
{
public:
    NAND_TrigObj(int state, int index);

    NAND_TrigObjWidget *Editor() const;

    NANDTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }
};
