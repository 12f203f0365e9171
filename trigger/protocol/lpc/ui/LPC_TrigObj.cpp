/*
 * Connects one event of the clause program to its editor widget and to its place in the record.
 * The constructor creates the editor, and the store and load overrides pass the object's index on
 * to the event.
 */
#include "trigger/protocol/lpc/ui/LPC_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObjWidget.h"

LPC_TrigObj::LPC_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new LPC_TrigObjWidget(this);
    SetEditor(widget, widget);
}

LPC_TrigObjWidget *LPC_TrigObj::Editor() const
{
    // Holds because the constructor installs an LPC_TrigObjWidget as the editor.
    return static_cast<LPC_TrigObjWidget *>(editor);
}

void LPC_TrigObj::StoreEvent(TrigRecord &record) const
{
    event.Store(record, index);
    // The byte is common to the eight objects, so the last one stored decides it; they must agree
    // on the flag.
    ClauseArea::Bytes(record)[LPCTriggerLayout::kAux] = m_aux ? 1 : 0;
}

void LPC_TrigObj::LoadEvent(const TrigRecord &record)
{
    event.Load(record, index);
    m_aux = ClauseArea::Bytes(record)[LPCTriggerLayout::kAux] != 0;
}
