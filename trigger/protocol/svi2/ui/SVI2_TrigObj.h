#pragma once

#include "trigger/protocol/svi2/core/SVI2TriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class SVI2_TrigObjWidget;

// One SVI2 packet condition of the clause program (objects 0-7): entry i
// of the record, enable bit i of byte 231, and the dialog's SVT and AUX
// checks, which every object also keeps in bytes 112 and 113.
class SVI2_TrigObj : public ProtocolEventObject
{
public:
    SVI2_TrigObj(int state, int index);

    SVI2_TrigObjWidget *Editor() const;

    // The checks, applied to the editor at once (its SVT group, its AUX
    // group).
    void SetSvtCheck(bool on);
    void SetAuxCheck(bool on);
    bool SvtCheck() const { return m_svtCheck; }
    bool AuxCheck() const { return m_auxCheck; }

    SVI2TriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;

private:
    bool m_svtCheck = false;
    bool m_auxCheck = false;
};
