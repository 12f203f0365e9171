#pragma once

class QRect;
class QWidget;
struct TrigRecord;

// One trigger object of a clause program: an event object of the family
// (indexes 0-7), a counter (8, 9) or a timer (10, 11). It exchanges its
// values with the trigger record and owns its editor widget; the editor
// side (showing, closing) is the widget library's (trigger/ui), so the
// program model stays free of widgets.
class cTrigObj
{
public:
    enum Kind { EventObject = 0, Counter = 2, Timer = 3 };

    cTrigObj(int state, int index, int kind) : index(index), state(state), kind(kind) {}
    virtual ~cTrigObj() = default;

    // save: the object into the record; otherwise the record into the
    // object.
    virtual bool Exchange(bool save, TrigRecord &record) = 0;
    // Shows the editor in the tab area and sets editorShown.
    virtual void ShowEditor(const QRect &area, QWidget *tabs) = 0;
    virtual void CloseEditor() = 0;
    // The editor back to its defaults; without an editor clears enabled.
    virtual void Reset() = 0;
    // The editor shows the object's current values.
    virtual void RefreshEditor() = 0;

    int index;
    int state;
    QWidget *editor = nullptr;
    bool enabled = false;
    bool editorShown = false;
    int kind;
    // What the dialog hands the object before its editor is shown.
    void *editorContext = nullptr;
};
