#pragma once

#include "trigger/core/cTrigObj.h"

// A trigger object whose editor lives in the dialog's tab area: the shared
// showing and closing every object class uses. The editor is the object's
// (deleted with it).
class cEditedTrigObj : public cTrigObj
{
public:
    using cTrigObj::cTrigObj;
    ~cEditedTrigObj() override;

    // Shows the editor (a loose one becomes a child of the tab control,
    // filling the area).
    void ShowEditor(const QRect &area, QWidget *tabs) override;
    // Closes the editor when it is visible.
    void CloseEditor() override;
};
