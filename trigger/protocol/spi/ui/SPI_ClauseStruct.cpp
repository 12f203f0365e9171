/*
 * Plugs the SPI option block into the shared clause program through two plain functions, and after
 * a base load marks a preset record unfilled.
 */
#include "trigger/protocol/spi/ui/SPI_ClauseStruct.h"

namespace {

void StoreSpiOptions(TrigRecord &record, const SPITriggerRecord::Options &options)
{
    options.Store(record);
}

SPITriggerRecord::Options LoadSpiOptions(const TrigRecord &record)
{
    SPITriggerRecord::Options options;
    options.Load(record);
    return options;
}

} // namespace

SPI_ClauseStruct::SPI_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, SPITriggerRecord::kLayout, &StoreSpiOptions, &LoadSpiOptions)
{
}

bool SPI_ClauseStruct::ExchangeProtocolBits(bool save)
{
    ProtocolClauseStruct::ExchangeProtocolBits(save);
    // Tested only on a load; a save leaves the filled flag as the base set it.
    if (!save && options.preset)
        filled = false;
    return true;
}
