#include "trigger/ui/cTimerObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/ui/cTimerObjDlg.h"

cTimerObj::cTimerObj(int state, int index) : cEditedTrigObj(state, index, Timer)
{
    editor = new cTimerObjDlg(this, nullptr);
    editor->hide();
}

cTimerObjDlg *cTimerObj::Editor() const
{
    return static_cast<cTimerObjDlg *>(editor);
}

bool cTimerObj::Exchange(bool save, TrigRecord &record)
{
    // The text is read once more, so what the field shows is what is stored.
    if (save && editor)
        Editor()->on_edTime_editingFinished();
    ClauseArea::ExchangeTimer(save, record, index, &delay, &enabled);
    return true;
}

void cTimerObj::Reset()
{
    if (editor)
        Editor()->ResetDelay();
    else
        enabled = false;
}

void cTimerObj::RefreshEditor()
{
    if (editor)
        Editor()->LoadFromTimer();
}
