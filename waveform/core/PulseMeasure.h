#pragma once

#include "waveform/core/RowBits.h"

#include <QtGlobal>

class SummaryIndex;
class WaveformStore;

// The pulse and transition figures the waveform area shows under the mouse
// and in its drag measurement, found with the activity summary's help so
// that they cost the same anywhere in a long capture.
class PulseMeasure
{
public:
    // summary: the decoded activity summary of the store, or null.
    PulseMeasure(const WaveformStore &store, const SummaryIndex *summary);

    struct Pulse
    {
        quint64 start = 0;
        quint64 end = 0;
        int level = 0;
    };
    // The run of the channel's level that holds at t: from its first sample
    // to the first sample of another level. False when the level never
    // changes after t, or the store is empty.
    bool FindPulseAround(quint64 t, int channel, Pulse &pulse) const;

    struct Transitions
    {
        int count = 0;
        quint64 interval = 0; // ps from the first to the last counted change
    };
    // Changes of the masked rows from the sample in force at a up to the
    // first sample at or after b.
    Transitions CountTransitions(quint64 a, quint64 b, const RowBits &mask) const;

private:
    const WaveformStore &m_store;
    const SummaryIndex *m_summary;
};
