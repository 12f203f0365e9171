#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

class SD_TrigObjWidget;

// One SD / eMMC event object of the command trigger (objects 0-7): entry i
// of the record, its type index and kind at 112 + i and 120 + i, enable bit
// i of byte 231. Besides its entry it knows the dialog's protocol-wide
// choices its editor depends on: SD or eMMC, whether responses may be
// matched ("CMD + RESP"), whether AUX is used.
class SD_TrigObj : public ProtocolEventObject
{
public:
    SD_TrigObj(int state, int index);

    SD_TrigObjWidget *Editor() const;

    // The editor takes the object's protocol and kind and starts its type
    // list again from the first entry.
    void ApplyProtocolType();
    void SetAuxUsed(bool on) { auxUsed = on; }

    SDTrigObjEntry entry;
    bool sd = true;
    bool commandPlusResponse = false;
    bool auxUsed = false;

protected:
    void StoreEvent(TrigRecord &record) const override;
    void LoadEvent(const TrigRecord &record) override;
};
