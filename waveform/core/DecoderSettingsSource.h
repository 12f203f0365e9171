#pragma once

#include "waveform/core/DecoderSettingsBlock.h"

// The settings side of a decode label's decoder: what the page file keeps of
// it and gives back on loading. The decode host's handler implements it.
class DecoderSettingsSource
{
public:
    virtual ~DecoderSettingsSource() = default;
    virtual DecoderSettingsBlock SettingsBlock() const = 0;
    // version: the waveform section version the block was read from.
    virtual void ApplySettingsBlock(const DecoderSettingsBlock &block, int version) = 0;
};
