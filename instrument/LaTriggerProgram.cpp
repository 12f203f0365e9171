/*
 * Reads a trigger block into one of four modes and tests rows against it one at a time until
 * enough completions have passed. Load picks the mode from the block's size and fields, and Feed
 * then routes each row. State programs go to FeedState, which works on raw rows; the other modes
 * go through an optional clock filter to FeedLevels, which numbers only the rows it is given. Both
 * paths report through Complete, which counts passes. Rows must arrive in order without gaps,
 * because edges compare neighbouring rows and durations are counted in rows.
 */
#include "instrument/LaTriggerProgram.h"

#include "instrument/TrafficGenerator.h"

#include <cmath>

namespace {

uint32_t Le32(const std::vector<uint8_t> &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint64_t Le64(const std::vector<uint8_t> &b, size_t at)
{
    return uint64_t(Le32(b, at)) | uint64_t(Le32(b, at + 4)) << 32;
}

uint16_t Le16(const std::vector<uint8_t> &b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// The period in ns of the instrument's counters at a sample rate.
double CounterPeriodNs(uint64_t rate)
{
    const uint64_t counter = rate <= 200000000u ? rate : (rate % 250000000u == 0 ? 250000000u : 300000000u);
    // The period is cut to whole nanoseconds, so a 300 MHz counter gives 3 and not 3.33; a rate of
    // 0 gives 0.
    return counter ? std::trunc(1e9 / double(counter)) : 0.0;
}

// Returns -1 for a word of 0, which callers use as no level or no state.
int LowestBit(uint32_t word)
{
    for (int n = 0; n < 32; ++n) {
        if ((word >> n) & 1u)
            return n;
    }
    return -1;
}

bool ChannelLevel(uint64_t lo, uint64_t hi, int channel)
{
    return channel < 64 ? (lo >> channel) & 1u : (hi >> (channel - 64)) & 1u;
}

// Groups 0 and 1 are the low and high halves of lo, 2 and 3 those of hi.
uint32_t Group(uint64_t lo, uint64_t hi, int g)
{
    const uint64_t word = g < 2 ? lo : hi;
    return uint32_t(word >> (32 * (g % 2)));
}

} // namespace

uint32_t LaTriggerProgram::U32(size_t at) const
{
    return Le32(program, at);
}

uint16_t LaTriggerProgram::U16(size_t at) const
{
    return Le16(program, at);
}

// Bits are numbered on through the bytes, lowest first: bit 103 from offset 68 is bit 7 of byte
// 80.
bool LaTriggerProgram::Bit(size_t at, int bit) const
{
    return (program[at + size_t(bit / 8)] >> (bit % 8)) & 1u;
}

bool LaTriggerProgram::Load(const std::vector<uint8_t> &block, uint64_t sampleRate, uint32_t passes,
                            const std::vector<uint8_t> &stateClock, std::string *why)
{
    rate = sampleRate;
    passCount = passes;
    if (block.size() == kStateProgramSize) {
        mode = Mode::State;
        kind = "state program";
        // The state program is kept as raw bytes and read by offset at every row, so the size
        // check above is what keeps those reads in bounds.
        program = block;
        Enter(0);
        return true;
    }
    if (block.size() != kLevelBlockSize) {
        *why = "the logic-analyzer trigger block has " + std::to_string(block.size()) +
               " bytes, neither 412 nor 2724";
        return false;
    }
    for (int n = 0; n < 16; ++n) {
        levels[n].value = Le32(block, 156 + 4 * size_t(n));
        levels[n].care = Le32(block, 220 + 4 * size_t(n));
        levels[n].rising = Le32(block, 284 + 4 * size_t(n));
        levels[n].falling = Le32(block, 348 + 4 * size_t(n));
        words[n] = Le16(block, 48 + 2 * size_t(n));
        counts[n] = Le32(block, 80 + 4 * size_t(n));
    }
    startBits = Le16(block, 146);
    thenBits = Le16(block, 148);
    endBits = Le16(block, 150);
    const uint64_t width1 = Le64(block, 32);
    const uint64_t width2 = Le64(block, 40);
    const double period = CounterPeriodNs(rate);
    const uint64_t timeBits = (uint64_t(1) << 36) - 1;
    // The top three bits choose the mode: codes 0-3 select the width test ahead of the time-out
    // word, and 4-7 leave the choice to the tests below.
    widthCode = int(width1 >> 61);
    // At 500 MHz the counter period is 4 ns, so a field of 25 means 100 ns.
    t1Ns = double(width1 & timeBits) * period;
    t2Ns = double(width2 & timeBits) * period;
    if (widthCode <= 3) {
        mode = Mode::Width;
        kind = "pulse width";
    } else if (Le16(block, 152) == 1) {
        mode = Mode::Timeout;
        kind = "time-out";
        int last = 0;
        // Stops above bit 0, so with no higher end bit the sum is empty and the time-out is 0 ns,
        // passed at the first sample of a run.
        for (int n = 15; n > 0; --n) {
            if ((endBits >> n) & 1u) {
                last = n;
                break;
            }
        }
        double periods = 0;
        for (int n = 1; n <= last; ++n)
            periods += counts[n] == 0xFFFFFFFFu ? 0.0 : double(counts[n]);
        timeoutNs = periods * period;
    } else {
        mode = Mode::Levels;
        kind = "levels";
        for (int j = 0; j < 16; ++j) {
            if (!((startBits >> j) & 1u))
                continue;
            Sequence sequence;
            sequence.from = j;
            // A start with no end bit after it runs to position 15. Start bits 0 and 2 with end
            // bit 3 give two overlapping sequences, 0-3 and 2-3.
            sequence.to = 15;
            for (int e = j; e < 16; ++e) {
                if ((endBits >> e) & 1u) {
                    sequence.to = e;
                    break;
                }
            }
            sequences.push_back(sequence);
        }
        // Clocking exists only in this mode; width and time-out blocks see every row. With fewer
        // than two clock bytes neither edge is chosen and no row gets through.
        if (block[28] & 0x80) {
            clocked = true;
            clockChannel = block[28] & 0x7F;
            clockRising = stateClock.size() >= 2 && stateClock[0] != 0;
            clockFalling = stateClock.size() >= 2 && stateClock[1] != 0;
        }
    }
    return true;
}

bool LaTriggerProgram::Complete(uint64_t sample)
{
    ++completions;
    if (completions <= passCount)
        return false;
    triggerSample = sample;
    return true;
}

bool LaTriggerProgram::Feed(uint64_t sample, const SampleRow &row)
{
    const bool hadBefore = !first;
    const uint64_t beforeLo = previousLo, beforeHi = previousHi;
    first = false;
    previousLo = row.lo;
    previousHi = row.hi;
    // The state path needs the earlier row in the fields themselves, since EventHolds reads it
    // from there. They get the old row back for the call and the new one afterwards. The first row
    // is compared with itself and so shows no edge.
    if (mode == Mode::State) {
        // Edges need the row before; the state machine sees every row.
        const uint64_t lo = hadBefore ? beforeLo : row.lo;
        const uint64_t hi = hadBefore ? beforeHi : row.hi;
        previousLo = lo;
        previousHi = hi;
        const bool taken = FeedState(sample, row);
        previousLo = row.lo;
        previousHi = row.hi;
        return taken;
    }
    if (clocked) {
        // Only the clock channel's chosen edges are samples of the sequence.
        if (!hadBefore)
            return false;
        // The clock edge is looked for between raw neighbouring rows, while level edges compare
        // with the last row let through.
        const bool was = ChannelLevel(beforeLo, beforeHi, clockChannel);
        const bool is = ChannelLevel(row.lo, row.hi, clockChannel);
        const bool edge = (clockRising && !was && is) || (clockFalling && was && !is);
        if (!edge)
            return false;
    }
    return FeedLevels(sample, uint32_t(row.lo));
}

bool LaTriggerProgram::LevelHolds(int n, uint32_t now) const
{
    if (n < 0 || n > 15)
        return false;
    const Level &l = levels[n];
    // XOR marks the channels that differ from the value, and care keeps those that matter; with
    // care 0 and no edge bits the level holds at every sample.
    if ((now ^ l.value) & l.care)
        return false;
    if (l.rising | l.falling) {
        // The first counted sample has nothing to compare with, so a level with edge bits cannot
        // hold there.
        if (!haveCounted)
            return false;
        const uint32_t before = countedBefore;
        if (!((~before & now & l.rising) | (before & ~now & l.falling)))
            return false;
    }
    return true;
}

bool LaTriggerProgram::FeedLevels(uint64_t sample, uint32_t now)
{
    bool result = false;
    if (mode == Mode::Width) {
        const bool holds = LevelHolds(0, now);
        if (holds && !inRun) {
            inRun = true;
            runStart = counted;
        } else if (!holds && inRun) {
            inRun = false;
            // The current sample is already outside the pulse: a run over counted samples 10-12 is
            // judged at 13 with a length of 3 samples. A pulse that has not ended is not judged.
            const double w = double(counted - runStart) * 1e9 / double(rate);
            bool pass = false;
            switch (widthCode) {
            case 0:
                pass = w <= t1Ns;
                break;
            case 1:
                pass = w > t1Ns;
                break;
            case 2:
                pass = w >= t1Ns && w <= t2Ns;
                break;
            default:
                pass = w < t1Ns || w > t2Ns;
                break;
            }
            result = pass && Complete(sample);
        }
    } else if (mode == Mode::Timeout) {
        const Level &l = levels[0];
        // Every cared channel must be at the opposite of its value: value 1 with care 3 holds only
        // when channel 0 is low and channel 1 high. Edge bits play no part here.
        const bool holds = ((now ^ ~l.value) & l.care) == 0;
        if (holds && !inRun) {
            inRun = true;
            runFired = false;
            runStart = counted;
        } else if (!holds) {
            inRun = false;
        }
        // The + 1 counts the current sample. At 100 MHz with a limit of 30 ns, the third sample
        // reaches 30 and does not pass it; the fourth fires. runFired then blocks the rest of the
        // run.
        if (inRun && !runFired && double(counted - runStart + 1) * 1e9 / double(rate) > timeoutNs) {
            runFired = true;
            result = Complete(sample);
        }
    } else {
        bool onset[16];
        bool held[16];
        // All onsets are worked out before any sequence moves, since sequences may share levels.
        // heldBefore starts false, so a level already holding at the first sample has its onset
        // there.
        for (int n = 0; n < 16; ++n) {
            held[n] = LevelHolds(n, now);
            onset[n] = held[n] && !heldBefore[n];
        }
        result = FeedSequences(sample, onset);
        for (int n = 0; n < 16; ++n)
            heldBefore[n] = held[n];
    }
    // These are updated last because the tests above need the previous sample's levels and this
    // sample's own index.
    haveCounted = true;
    countedBefore = now;
    ++counted;
    return result;
}

bool LaTriggerProgram::FeedSequences(uint64_t sample, const bool *onset)
{
    // A level word of 0 gives -1, so its position can never be met and a sequence reaching it goes
    // no further.
    const auto levelAt = [this](int position) { return words[position] ? LowestBit(words[position]) : -1; };
    const auto met = [&](int position) {
        const int n = levelAt(position);
        return n >= 0 && onset[n];
    };
    for (Sequence &s : sequences) {
        bool completed = false;
        if (s.at > 0) {
            const int p = s.from + s.at;
            // The bit of the position before tells how this one follows: for position 3 it is bit
            // 2. If set and the last level was met at counted sample 40, this one must come at 41.
            const bool then = (thenBits >> (p - 1)) & 1u;
            if (met(p) && (!then || counted == s.last + 1)) {
                if (p == s.to) {
                    completed = true;
                } else {
                    ++s.at;
                    s.last = counted;
                }
            } else if (then) {
                s.at = 0; // the level due at once did not come: start over
            }
        }
        // Runs after the step above, so a sequence that has just been reset can start again on
        // this same sample.
        if (!completed && s.at == 0 && met(s.from)) {
            if (s.from == s.to) {
                completed = true;
            } else {
                s.at = 1;
                s.last = counted;
            }
        }
        if (completed) {
            // One completion clears all sequences and ends the sample, so sequences later in the
            // list are not looked at and a sample adds at most one pass.
            for (Sequence &other : sequences)
                other.at = 0;
            return Complete(sample);
        }
    }
    return false;
}

// --- state program ---------------------------------------------------------

bool LaTriggerProgram::SlotExists(int slot) const
{
    return U16(948 + 2 * size_t(slot)) != 0 || Bit(1076, slot);
}

bool LaTriggerProgram::EventHolds(int e, const SampleRow &row) const
{
    const size_t table = 1164;
    // Each group has 24 events: event 30 tests channels 32-63, and its compare code comes from bit
    // 6 of table bytes 3 and 15.
    const int g = e / 24;
    const uint32_t now = Group(row.lo, row.hi, g);
    const uint32_t before = Group(previousLo, previousHi, g);
    const uint32_t value = U32(table + 24 + 4 * size_t(e));
    const uint32_t care = U32(table + 408 + 4 * size_t(e));
    const uint32_t rising = U32(table + 792 + 4 * size_t(e));
    const uint32_t falling = U32(table + 1176 + 4 * size_t(e));
    // The edge is an extra demand: the comparison below must hold as well.
    if ((rising | falling) && !((~before & now & rising) | (before & ~now & falling)))
        return false;
    const int compare = int(Bit(table, e)) | int(Bit(table + 12, e)) << 1;
    // Cared bits keep their places and are compared as one unsigned number. With care 0 both sides
    // are 0, so only "=" can hold.
    const uint32_t word = now & care;
    switch (compare) {
    case 0:
        return word == (value & care);
    case 1:
        return word != (value & care);
    case 2:
        return word > (value & care);
    default:
        return word < (value & care);
    }
}

bool LaTriggerProgram::SlotHolds(int slot, const SampleRow &row) const
{
    const size_t mask = 68 + 13 * size_t(slot);
    const bool orJoined = Bit(mask, 103);
    bool any = false;
    bool all = true;
    bool some = false;
    for (int e = 0; e < 98; ++e) {
        if (!Bit(mask, e))
            continue;
        some = true;
        bool holds;
        if (e < 96) {
            holds = EventHolds(e, row);
        } else {
            const int r = e - 96;
            const bool below = (program[50] >> (2 + r)) & 1u;
            const uint32_t limit = U32(r ? 1160 : 1156);
            // A resource equal to its limit meets neither direction. It is read as the samples
            // before left it, since actions and timer ticks come later in FeedState.
            holds = below ? resource[r] < limit : resource[r] > limit;
        }
        any = any || holds;
        all = all && holds;
    }
    // An empty mask has to be caught here, as an OR over no events would give false.
    if (!some)
        return true;
    return orJoined ? any : all;
}

// Also runs when a slot leads back to its own state, so the qualifier starts over there too.
// Resources and running timers are untouched.
void LaTriggerProgram::Enter(int next)
{
    state = next;
    qualifierRuns = 0;
    qualifierRunLength = 0;
    qualifierHeld = false;
}

void LaTriggerProgram::TakeSlot(int slot)
{
    const bool timer[2] = {bool((program[50] >> 4) & 1u), bool((program[50] >> 5) & 1u)};
    const size_t reset[2] = {1100, 1124}, start[2] = {1108, 1132}, stop[2] = {1116, 1140};
    // The order decides slots with several actions: reset with increase leaves a counter at 1, and
    // start with stop leaves a timer stopped. A decrease at 0 does nothing.
    for (int r = 0; r < 2; ++r) {
        if (Bit(reset[r], slot))
            resource[r] = 0;
        if (timer[r]) {
            if (Bit(start[r], slot))
                timerRunning[r] = true;
            if (Bit(stop[r], slot))
                timerRunning[r] = false;
        } else {
            if (Bit(start[r], slot))
                ++resource[r];
            if (Bit(stop[r], slot) && resource[r] > 0)
                --resource[r];
        }
    }
}

bool LaTriggerProgram::FeedState(uint64_t sample, const SampleRow &row)
{
    int taken = -1;
    for (int b = 0; b < 4 && taken < 0; ++b) {
        const int slot = 4 * state + b;
        if (!SlotExists(slot))
            continue;
        const bool holds = SlotHolds(slot, row);
        if (b == 0) {
            const size_t at = 900 + 3 * size_t(state);
            const uint32_t value = uint32_t(program[at]) | uint32_t(program[at + 1]) << 8 |
                                   uint32_t(program[at + 2]) << 16;
            const bool countMode = Bit(1148, 4 * state);
            if (value != 0 && holds) {
                // A qualified IF: the state waits while its mask holds short
                // of the qualifier.
                if (!qualifierHeld) {
                    ++qualifierRuns;
                    qualifierRunLength = 0;
                }
                ++qualifierRunLength;
                qualifierHeld = true;
                // With a value of 2, count mode is met at the first sample of the third run, and
                // duration mode at the third sample in a row.
                const bool met = countMode ? qualifierRuns == value + 1 && qualifierRunLength == 1
                                           : qualifierRunLength == uint64_t(value) + 1;
                // Leaving the loop with nothing taken also keeps the state's other slots from
                // being tried.
                if (!met)
                    break;
                taken = slot;
                break;
            }
            // A failed mask ends the run, so the next sample where it holds opens a new one, and
            // the state's other slots get their turn now.
            qualifierHeld = holds;
            if (holds) {
                taken = slot;
                break;
            }
            continue;
        }
        if (holds)
            taken = slot;
    }
    bool triggered = false;
    if (taken >= 0) {
        TakeSlot(taken);
        // The trigger bit outranks the next-state word. The machine returns to state 0 even while
        // passes remain, with its resources as they are.
        if (Bit(1076, taken)) {
            triggered = Complete(sample);
            Enter(0);
        } else {
            const int next = LowestBit(U16(948 + 2 * size_t(taken)));
            Enter(next < 0 ? state : next);
        }
    }
    // Timers tick last, whether or not a slot was taken: one started at this sample reads 1 at the
    // next, and one stopped here does not count this sample.
    for (int r = 0; r < 2; ++r) {
        if (((program[50] >> (4 + r)) & 1u) && timerRunning[r])
            ++resource[r];
    }
    return triggered;
}
