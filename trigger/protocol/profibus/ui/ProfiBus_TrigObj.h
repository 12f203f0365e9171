#pragma once

#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"
#include "trigger/ui/cEditedTrigObj.h"

class ProfiBus_TrigObjWidget;

// One PROFIBUS event of the clause program (objects 0-7): entry i of the
// record, its delimiter type at 112 + i and enable bit i of byte 231.
class ProfiBus_TrigObj : public cEditedTrigObj
{
public:
    ProfiBus_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    ProfiBus_TrigObjWidget *Editor() const;

    ProfiBusTrigEvent event;
};
