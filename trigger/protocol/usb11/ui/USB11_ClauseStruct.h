#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"

class USB11_TrigObj;

// The clause program behind the USB 1.1 dialog: the record copy, eight
// packet events, two counters, two timers, the conditions and the speed.
class USB11_ClauseStruct : public ProtocolClauseStruct
{
public:
    // Resources: 0 D+, 1 D-.
    explicit USB11_ClauseStruct(const TrigRecord &record);

    USB11_TrigObj *Event(int i) const;

    USB11TrigOptions options;

protected:
    void SaveOptions(TrigRecord &record) override;
    void LoadOptions(const TrigRecord &record) override;
};
