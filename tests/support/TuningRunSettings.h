#pragma once

#include "storage/core/TuningSetting.h"

// The settings the tuning runs of the tests and benchmarks start from.
namespace TuningRunSettings {

// An SD 3.0 page's setting on the stand-alone probe: 4-bit UHS-I at 1 GHz,
// data lines 4-7 not connected.
inline TuningSetting Sd()
{
    TuningSetting s = StandAloneTuningSetting();
    s.busType = TuningSetting::BusSd;
    s.ddr = 0;
    s.widthCode = TuningSetting::FourLines;
    s.sampleRate = 1000000000ull;
    s.highRate = 0;
    s.taps.mode = TuningTapSet::ModeUhsI;
    for (int n = 4; n < 8; ++n) {
        s.taps.line[TuningTapSet::WrD(n)].channel = 255;
        s.taps.line[TuningTapSet::RdD(n)].channel = 255;
    }
    return s;
}

} // namespace TuningRunSettings
