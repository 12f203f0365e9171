#pragma once

#include "trigger/ui/cEditedTrigObj.h"

#include <QtGlobal>

class cCnterObjDlg;

// A loop counter of the clause program (index 8 or 9): count = passes - 1,
// of which the instrument gets 15 bits.
class cCounterObj : public cEditedTrigObj
{
public:
    cCounterObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    void CloseEditor() override;
    cCnterObjDlg *Editor() const;

    quint32 count = 0;
};
