#pragma once

#include "trigger/ui/cEditedTrigObj.h"

// What the clause program asks of a bus family's event editor: its
// defaults, its controls into the object, the object into its controls.
class ProtocolEventEditor
{
public:
    virtual void ResetFields() = 0;
    virtual void StoreToObject() = 0;
    virtual void LoadFromObject() = 0;

protected:
    ~ProtocolEventEditor() = default;
};

// One event object (0-7) of a bus family: its fields in entry i of the
// record, the enable bit i of byte 231 and its editor (owned, hidden until
// the clause area shows it). A save lets the editor store its controls
// first, so they are the truth while the dialog is open; a load leaves the
// editor to RefreshEditor. In families whose unheld objects stay off a
// save clears enabled when no state holds the object.
class ProtocolEventObject : public cEditedTrigObj
{
public:
    enum Holding { KeepsEnabled, UnheldStaysOff };

    ProtocolEventObject(int state, int index, Holding holding = KeepsEnabled);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;

protected:
    // The family's constructor hands its editor over: the widget and its
    // fields (the same object).
    void SetEditor(QWidget *widget, ProtocolEventEditor *fields);
    // The family's fields into entry `index` of the record, and back.
    virtual void StoreEvent(TrigRecord &record) const = 0;
    virtual void LoadEvent(const TrigRecord &record) = 0;

private:
    ProtocolEventEditor *m_fields = nullptr;
    Holding m_holding;
};
