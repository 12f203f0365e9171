/*
 * Links a counter of the clause program to its editor and to the trigger record.
 */
#include "trigger/ui/cCounterObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/ui/cCnterObjDlg.h"

cCounterObj::cCounterObj(int state, int index) : cEditedTrigObj(state, index, Counter)
{
    // The editor starts without a parent; the base class destructor deletes it.
    editor = new cCnterObjDlg(this, nullptr);
    editor->hide();
}

cCnterObjDlg *cCounterObj::Editor() const
{
    return static_cast<cCnterObjDlg *>(editor);
}

bool cCounterObj::Exchange(bool save, TrigRecord &record)
{
    // The spin box must be applied first, as the exchange works on count and enabled; applying
    // also enables the counter.
    if (save && editor)
        Editor()->ApplyToCounter();
    ClauseArea::ExchangeCounter(save, record, index, &count, &enabled);
    return true;
}

void cCounterObj::Reset()
{
    if (editor)
        Editor()->ResetCount();
    else
        enabled = false;
}

void cCounterObj::RefreshEditor()
{
    if (editor)
        Editor()->LoadFromCounter();
}

void cCounterObj::CloseEditor()
{
    if (editor)
        editor->close();
    editorShown = false;
}
