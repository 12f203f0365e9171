#pragma once

#include "trigger/protocol/lin/core/LINTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class LIN_TrigObjWidget;

// One LIN event of the clause program (objects 0-7): entry i of the record
// and enable bit i of byte 231. The LIN 2.2 flag is the dialog's version,
// for the editor only.
class LIN_TrigObj : public ProtocolEventObject
{
public:
    LIN_TrigObj(int state, int index);

    LIN_TrigObjWidget *Editor() const;

    // The editor's enabling after the version changed.
    void RefreshDataEnables();

    bool version22 = false;

    LINTrigEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;
};
