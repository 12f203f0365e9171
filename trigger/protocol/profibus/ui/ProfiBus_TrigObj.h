#pragma once

#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class ProfiBus_TrigObjWidget;

// One PROFIBUS event of the clause program (objects 0-7): entry i of the
// record, its delimiter type at 112 + i and enable bit i of byte 231.
class ProfiBus_TrigObj : public ProtocolEventObject
{
public:
    ProfiBus_TrigObj(int state, int index);

    ProfiBus_TrigObjWidget *Editor() const;

    ProfiBusTrigEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;
};
