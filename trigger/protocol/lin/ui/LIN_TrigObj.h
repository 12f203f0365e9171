#pragma once

#include "trigger/protocol/lin/core/LINTriggerRecord.h"
#include "trigger/ui/cEditedTrigObj.h"

class LIN_TrigObjWidget;

// One LIN event of the clause program (objects 0-7): entry i of the record
// and enable bit i of byte 231. The LIN 2.2 flag is the dialog's version,
// for the editor only.
class LIN_TrigObj : public cEditedTrigObj
{
public:
    LIN_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    // The editor's enabling after the version changed.
    void RefreshDataEnables();
    LIN_TrigObjWidget *Editor() const;

    LINTrigEvent event;
    bool version22 = false;
};
