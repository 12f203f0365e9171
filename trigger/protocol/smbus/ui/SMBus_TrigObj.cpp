/*
 * Creates the editor of one SMBus event and gives it back under its own type.
 */
#include "trigger/protocol/smbus/ui/SMBus_TrigObj.h"

#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"

SMBus_TrigObj::SMBus_TrigObj(int state, int index, SMBusTriggerRecord::Variant variant)
    : ProtocolEventObject(state, index), m_variant(variant)
{
    // The editor asks for Variant() while it is being built, so m_variant must already be set.
    auto *widget = new SMBus_TrigObjWidget(this);
    SetEditor(widget, widget);
}

SMBus_TrigObjWidget *SMBus_TrigObj::Editor() const
{
    return static_cast<SMBus_TrigObjWidget *>(editor);
}
