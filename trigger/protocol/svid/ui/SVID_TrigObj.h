#pragma once

#include "trigger/protocol/svid/core/SVIDTriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class SVID_TrigObjWidget;

// One SVID transaction event of the clause program (objects 0-7): entry i
// of the record and enable bit i of byte 231. Whether the ALERT and AUX
// lines are used is the dialog's to say (both off until it does, as in the
// single-trigger dialog, which never says).
class SVID_TrigObj : public ProtocolEventObject
{
public:
    SVID_TrigObj(int state, int index);

    SVID_TrigObjWidget *Editor() const;

    // The line options, applied to the editor at once.
    void SetAlertOption(bool on);
    void SetAuxOption(bool on);
    bool AlertOption() const { return m_alertOption; }
    bool AuxOption() const { return m_auxOption; }
    // The editor's AUX row hidden for good.
    void HideAuxOption();

    SVIDTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override { event.Store(record, index); }
    void LoadEvent(const TrigRecord &record) override { event.Load(record, index); }

private:
    bool m_alertOption = false;
    bool m_auxOption = false;
};
