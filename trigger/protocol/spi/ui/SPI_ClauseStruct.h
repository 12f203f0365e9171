#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"

class SPI_TrigObj;

// The clause program behind the SPI dialog: the record copy, eight SPI
// events, two counters, two timers and the bus options.
class SPI_ClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit SPI_ClauseStruct(const TrigRecord &record);
    ~SPI_ClauseStruct() override;

    // 0 clock, 1 chip select, 2 MOSI, 3 MISO.
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    // A load of a record with the preset bit leaves it unfilled, whatever
    // its flags say: the dialog completes it with its defaults.
    bool ExchangeProtocolBits(bool save) override;

    SPI_TrigObj *Event(int i) const;

    bool filled = false;
    SPITriggerRecord::Options options;
};
