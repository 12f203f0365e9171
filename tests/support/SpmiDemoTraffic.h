#pragma once

#include "instrument/SpmiTrafficBuilder.h"

// A few SPMI sequences on SCLK = channel 0 and SDAT = channel 1 for views and
// end-to-end runs: a register write whose command parity fails, a register
// read, and a bus ownership transfer, each won by a slave in arbitration.
inline void BuildSpmiDemoTraffic(SpmiTrafficBuilder &b, int repeats = 1)
{
    for (int r = 0; r < repeats; ++r) {
        b.SlaveArbitrationAndSsc();
        b.CommandFrame(0x3, 0x4A, true);
        b.Frame(0x5C);
        b.BusPark();
        b.Hold(40);
        b.SlaveArbitrationAndSsc();
        b.CommandFrame(0x5, 0x62);
        b.BusPark();
        b.Frame(0xC3);
        b.BusPark();
        b.Hold(40);
        b.SlaveArbitrationAndSsc();
        b.CommandFrame(0x0, 0x1A);
        b.BusPark();
        b.Frame(0xA5);
        b.BusPark();
        b.Hold(60);
    }
}
