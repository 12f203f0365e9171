#pragma once

#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformStore.h"

// A waveform section read whole but not yet taken by a model: a page whose
// body holds more pieces after the section takes it only once the rest has
// been read too, so that a body damaged further on leaves the view as it was.
struct WaveformStagedSection
{
    WaveformSection section;
    // The section's records; left empty (and not taken) for a section of
    // settings only, whose model keeps its own records.
    WaveformStore store;
    bool ready = false;
};
