#pragma once

#include "trigger/protocol/lpc/core/LPCTriggerEvent.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

class LPC_TrigObjWidget;

// One LPC cycle condition of the clause program (objects 0-7): entry i and
// cycle type i of the record, enable bit i of byte 231, and the dialog's
// AUX choice, which every object also keeps in byte 120.
class LPC_TrigObj : public ProtocolEventObject
{
public:
    LPC_TrigObj(int state, int index);

    LPC_TrigObjWidget *Editor() const;

    void SetAuxFlag(bool on) { m_aux = on; }
    bool AuxFlag() const { return m_aux; }

    LPCTriggerEvent event;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;

private:
    bool m_aux = false;
};
