#pragma once

#include "trigger/protocol/ui/ProtocolClauseStruct.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/storage/sd/ui/SD_TrigObj.h"

// The clause program behind the SD / eMMC command trigger dialog: eight SD
// event objects, two counters, two timers, and the SD options (protocol,
// data bus, tODLY, the command gap, the error checks); CLK, CMD, DAT0-DAT7
// and AUX at resources 0, 1, 2-9 and 21.
class SD_ClauseStruct : public ProtocolClauseStruct<SD_TrigObj, SDTrigOptions>
{
public:
    explicit SD_ClauseStruct(const TrigRecord &record);

    // A load takes the channel numbers from their stored bytes first.
    bool ExchangeProtocolBits(bool save) override;

    void ResetErrorSettings() { options.ResetErrorSettings(); }

    // The error checks hold values of their own: those of a record this
    // program loaded, or those the error dialog accepted. Until then the
    // dialog shows the defaults.
    bool errorSettingsSet = false;
};
