/*
 * Moves one event object between its own fields and the trigger record, and passes protocol
 * changes to its editor. The protocol, command-only and AUX settings are shared by the whole
 * record.
 */
#include "trigger/storage/sd/ui/SD_TrigObj.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"

#include <cstring>

using namespace SDTriggerLayout;

SD_TrigObj::SD_TrigObj(int state, int index) : ProtocolEventObject(state, index)
{
    auto *widget = new SD_TrigObjWidget(this);
    SetEditor(widget, widget);
}

SD_TrigObjWidget *SD_TrigObj::Editor() const
{
    return static_cast<SD_TrigObjWidget *>(editor);
}

void SD_TrigObj::ApplyProtocolType()
{
    entry.typeIndex = 0;
    if (Editor())
        Editor()->ApplyObjectState(0);
}

void SD_TrigObj::StoreEvent(TrigRecord &record) const
{
    // The method is const, so the enable state is merged into a copy.
    SDTrigObjEntry stored = entry;
    stored.enabled = enabled;
    SDTriggerRecord::WriteObject(record, index, stored);
    // One byte serves all objects, so the last one stored decides it.
    ClauseArea::Bytes(record)[kAuxUsed] = auxUsed ? 1 : 0;
}

void SD_TrigObj::LoadEvent(const TrigRecord &record)
{
    entry = SDTriggerRecord::ReadObject(record, index);
    const quint8 *b = ClauseArea::Bytes(record);
    // The protocol is the record's, whatever the entry's own nibble says.
    sd = !(b[kErrorByte] & kEmmc);
    // Copying avoids an unaligned read.
    quint32 gap;
    std::memcpy(&gap, b + kGapWord, sizeof gap);
    commandPlusResponse = !(gap & kCmdOnly);
    auxUsed = b[kAuxUsed] != 0;
}
