/*
 * Keeps one event and the dialog's two checks, and moves them to and from the record. The editor
 * works on the event directly; a changed check is set here first and then read back by the
 * editor's refresh.
 */
#include "trigger/protocol/svi2/ui/SVI2_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObjWidget.h"

SVI2_TrigObj::SVI2_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new SVI2_TrigObjWidget(this);
    SetEditor(widget, widget);
}

SVI2_TrigObjWidget *SVI2_TrigObj::Editor() const
{
    return static_cast<SVI2_TrigObjWidget *>(editor);
}

void SVI2_TrigObj::SetSvtCheck(bool on)
{
    m_svtCheck = on;
    if (Editor())
        Editor()->RefreshSvtGroup();
}

void SVI2_TrigObj::SetAuxCheck(bool on)
{
    m_auxCheck = on;
    if (Editor())
        Editor()->RefreshAuxGroup();
}

void SVI2_TrigObj::StoreEvent(TrigRecord &record) const
{
    event.Store(record, index);
    quint8 *b = ClauseArea::Bytes(record);
    // One pair of bytes serves the whole record, so the object stored last decides them.
    b[SVI2TriggerLayout::kSvtCheck] = m_svtCheck ? 1 : 0;
    b[SVI2TriggerLayout::kAuxCheck] = m_auxCheck ? 1 : 0;
}

void SVI2_TrigObj::LoadEvent(const TrigRecord &record)
{
    event.Load(record, index);
    const quint8 *b = ClauseArea::Bytes(record);
    m_svtCheck = b[SVI2TriggerLayout::kSvtCheck] != 0;
    m_auxCheck = b[SVI2TriggerLayout::kAuxCheck] != 0;
}
