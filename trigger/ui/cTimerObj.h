#pragma once

#include "trigger/ui/cEditedTrigObj.h"

#include <QtGlobal>

class cTimerObjDlg;

// A timer of the clause program (index 10 or 11): its delay in ns, stored
// in ticks of the record's sample rate (48 bits reach the instrument).
class cTimerObj : public cEditedTrigObj
{
public:
    cTimerObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    cTimerObjDlg *Editor() const;

    quint64 delay = 0;
};
