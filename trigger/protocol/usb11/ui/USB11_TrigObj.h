#pragma once

#include "trigger/protocol/usb11/core/USB11TriggerEvent.h"
#include "trigger/ui/cEditedTrigObj.h"

class USB11_TrigObjWidget;

// One USB 1.1 packet event of the clause program (objects 0-7): entry i of
// the record, its two mode bytes and enable bit i of byte 231.
class USB11_TrigObj : public cEditedTrigObj
{
public:
    USB11_TrigObj(int state, int index);

    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    USB11_TrigObjWidget *Editor() const;

    USB11TriggerEvent event;
};
