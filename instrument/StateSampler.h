#pragma once

// State sampling at the stand-in: with state mode on (paSetStateModeEx 1)
// a capture's rows are not the traffic's samples but the samples its clock
// events take, read from the 36-byte clock block:
//  - clock u (0-7) is channel u of the traffic, and its qualifier lines i
//    (0-7) are channels 0-7;
//  - clock u takes traffic sample t when its edge comes at t (byte 0 bit u
//    rising 0 -> 1, byte 1 bit u falling 1 -> 0, both bits either; sample 0
//    has no edge) or, with byte 2 bit u, at every sample, and its qualifier
//    holds: A (bits 8u to 8u + 7 of the may-be-1 mask at 4 and the may-be-0
//    mask at 12: line i may read 1 when its may-be-1 bit is set, 0 when its
//    may-be-0 bit is) or, when its B bits (masks at 20 and 28) are not all
//    clear, B by the same rule;
//  - a sample any clock takes is one state row.
// A clock block with no bit in bytes 0-2 samples nothing: the capture keeps
// its timing rows. A clock that takes no sample in 2^24 traffic samples
// has stopped: the rows from there on repeat the last one taken.

#include "instrument/TrafficGenerator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class StateSampler
{
public:
    // Where a walk over the state rows has come.
    struct Cursor
    {
        uint64_t traffic = 0; // the next traffic sample to look at
        uint64_t taken = 0;   // state rows taken so far
        SampleRow before;     // the traffic row before `traffic`
        SampleRow last;       // the last state row taken
        bool stopped = false; // the clock stopped: no row is looked for again
    };

    // False when the block enables no clock (or is not 36 bytes long).
    bool Setup(const std::vector<uint8_t> &block);
    bool Enabled() const { return enabled; }
    // Whether the traffic sample with row `now` (row `before` one sample
    // earlier; none for sample 0) is a state row.
    bool Takes(const SampleRow *before, const SampleRow &now) const;
    // The next `count` state rows from the cursor on; samples (when given)
    // gets the traffic sample of each. Returns how many were found before the
    // clock stopped; the rest of out repeats the last row taken.
    size_t Next(const TrafficGenerator &generator, Cursor &cursor, size_t count, SampleRow *out,
                uint64_t *samples = nullptr) const;
    // Steps over `count` state rows; false when the clock stopped first.
    bool Skip(const TrafficGenerator &generator, Cursor &cursor, uint64_t count) const;

    static constexpr uint64_t kStoppedAfter = uint64_t(1) << 24;

private:
    bool QualifierHolds(int clock, uint64_t lines) const;

    bool enabled = false;
    uint8_t rising = 0, falling = 0, always = 0;
    uint64_t a1 = 0, a0 = 0, b1 = 0, b0 = 0;
};
