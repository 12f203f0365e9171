#pragma once

#include "decode/core/LaPluginAbi.h"

#include <cstdint>
#include <functional>

// The SPMI state machine over the signal changes of a run: bus arbitration,
// sequence start, command frame and the frames the command calls for. Each
// recognised element becomes one result (type, value, sample position)
// through the sink; a position of -1 is dropped.
class SpmiBusWalk
{
public:
    using Sink = std::function<void(int type, int value, int64_t position)>;

    struct Setup
    {
        int sclk = 0;
        int sdat = 1;
        int version = 0;
        bool arbitrationOff = false;
        int64_t samplePeriodPs = 1;
        int64_t start = 0;
        int64_t end = 0;
    };

    // Walks [start, end) through the host's GetSample callback; stops at the
    // next step once *abort becomes nonzero, and writes progress 0 to 500.
    static void Run(const Setup &setup, LaGetSampleFn getSample, volatile int32_t *abort, int32_t *progress,
                    const Sink &sink);
};
