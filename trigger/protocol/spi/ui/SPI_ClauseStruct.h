#pragma once

#include "trigger/protocol/spi/core/SPITriggerRecord.h"
#include "trigger/protocol/spi/ui/SPI_TrigObj.h"
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

// The clause program behind the SPI dialog: the record copy, eight SPI
// events, two counters, two timers and the bus options; clock, chip
// select, MOSI and MISO are resources 0-3.
class SPI_ClauseStruct : public ProtocolClauseStruct<SPI_TrigObj, SPITriggerRecord::Options>
{
public:
    explicit SPI_ClauseStruct(const TrigRecord &record);

    // A load of a record with the preset bit leaves it unfilled, whatever
    // its flags say: the dialog completes it with its defaults.
    bool ExchangeProtocolBits(bool save) override;
};
