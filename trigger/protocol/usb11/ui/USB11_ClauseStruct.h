#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"

class USB11_TrigObj;

// The clause program behind the USB 1.1 dialog: the record copy, eight
// packet events, two counters, two timers, the conditions and the speed.
class USB11_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit USB11_ClauseStruct(const TrigRecord &record);
    ~USB11_ClauseStruct() override;

    // 0 D+, 1 D-.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;

    USB11_TrigObj *Event(int i) const;

    bool filled = false;
    USB11TrigOptions options;
};
