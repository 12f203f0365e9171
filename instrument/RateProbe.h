#pragma once

// The short logic-analyzer captures of the data-rate probe: once a slot is
// programmed for it (pure LA mode, the 1,180-byte capture block, the read
// queue set up), every read of the queue gives one block: a 1,024-byte
// lead-in, then transitional words of the channel traffic at the slot's
// sample rate. Channel c's level is bit (line bit + c) of a word (narrow
// form, line bit below 25: ticks in bits 24-28, gap words for longer
// stretches). A line bit of 25 or more leaves the words no level bits (the
// wide form holds only record data and ticks): such blocks carry time only.
// Each block continues the traffic where the last one ended, the traffic
// repeating once its serial frames are over.

#include "instrument/TrafficGenerator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RateProbe
{
public:
    static constexpr size_t kLeadInBytes = 1024;
    static constexpr uint8_t kLeadInByte = 0xA5;
    // One block covers at most this many samples (10 ms at 50 MHz).
    static constexpr uint64_t kWindowSamples = 500000;
    static constexpr int kWideLineBit = 25;

    // False when the traffic cannot be rendered at this rate (the probe then
    // sees quiet lines).
    bool Arm(const TrafficDescription &traffic, uint64_t sampleRate, int lineBit, size_t blockBytes);
    // The next block.
    std::vector<uint8_t> NextBlock();

private:
    void AppendWord(std::vector<uint8_t> &block, uint32_t word) const;
    uint32_t Levels(const SampleRow &row) const;

    TrafficGenerator generator;
    uint64_t cursor = 0;
    int lineBit = 0;
    size_t blockBytes = 0;
};
