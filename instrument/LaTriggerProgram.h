#pragma once

// The stand-in's reading of the logic-analyzer trigger under mode id 300:
// the 412-byte level block or the 2724-byte state program, by its own
// reading of the bytes (the program side's builders are not used, so a
// fault in one shows against the other). The caller feeds it the capture's
// rows from the armed sample on; Feed returns true at the completion that
// is the trigger (the pass count's + 1-th).
//
// Level block (little-endian; j a position 0-15):
//  - Position j's level is the one its level word names (word 1 << n: the
//    masks of index n, channels 0-31: value at 156 + 4n, care 220, rising
//    284, falling 348). It holds at sample t when every cared channel has
//    its value and, with edge bits, one of its edge channels makes its edge
//    at t (rising 0 -> 1, falling 1 -> 0, both bits either). Holding on, it
//    completes once per run: at the first sample of each run of samples
//    where it holds.
//  - Width word 1's code 0-3: a pulse is a run where level 0 holds, its
//    length w (samples x 10^9 / rate ns) tested against T1 and T2 (width
//    words' bits 0-35 x the period of the counter rate): 0 w <= T1, 1 w >
//    T1, 2 T1 <= w <= T2, 3 w < T1 or w > T2. The trigger is the sample
//    after the pulse.
//  - Time-out word 1: level 0's cared channels at the inverse of its
//    values, held longer than the level counts of levels 1-k (k the highest
//    end bit; 0xFFFFFFFF counts 0) x the period; the trigger is the first
//    sample at which the time held (samples of the run so far, this one
//    included) has passed it. Once per run.
//  - Otherwise condition sequences: each start bit begins one, up to the
//    next end bit at or after it. The first level completes at its run's
//    first sample; a then bit (bit j - 1 for position j) makes position j
//    due at the very next sample (else the sequence restarts), otherwise at
//    any later sample. The last level completes the sequence; any sequence
//    completing is a trigger completion, after which every sequence starts
//    over. No start bit: never.
//  - Byte 28 bit 7: only samples where channel (byte 28 & 0x7F) makes the
//    clock edge of the paSetStateModeEx block (byte 0 rising, byte 1
//    falling) count; the others are not seen at all.
//
// State program (2724 bytes, offsets as the instrument reads them):
//  - Slot 4 s + b exists when its next-state word (948 + 2 slot) is not 0
//    or its trigger bit (1076) is set. At each sample the current state (0
//    first) takes its first existing slot whose mask (68 + 13 slot) holds:
//    bit 103 set: any of its event bits, clear: all; no event bit: always.
//  - Event e (0-95) tests channel group e / 24 with element e of the event
//    table at 1164: "=", "!=", ">", "<" (its bits in bytes 0-11 / 12-23) of
//    the group's channels masked by care against value, unsigned; rising /
//    falling masks: one of those channels makes that edge at the sample.
//    Bits 96/97 compare resource 0/1 with its limit (1156/1160): a timer its
//    samples while started, a counter its count; byte 50 bit 2/3 "<", else
//    ">"; bit 4/5 a timer.
//  - State s's IF (slot 4 s) with a qualifier (900 + 3 s not 0): with its
//    count bit (1148) it is taken at the (value + 1)-th run of its mask
//    holding, else at the sample where a run of it has lasted more than
//    value samples; while its mask holds short of that, the state takes no
//    slot. Entering a state starts its count afresh.
//  - A taken slot does its actions (1100-1140: reset, start/increase,
//    stop/decrease of resources 0 and 1), then triggers (back to state 0)
//    or goes to the lowest state of its next-state word. Bytes 51-54 are
//    not read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SampleRow;

class LaTriggerProgram
{
public:
    static constexpr size_t kLevelBlockSize = 412;
    static constexpr size_t kStateProgramSize = 2724;

    // Reads a block; false (with why) for one of neither size.
    bool Load(const std::vector<uint8_t> &block, uint64_t sampleRate, uint32_t passCount,
              const std::vector<uint8_t> &stateClock, std::string *why);
    // The next row (in order from the armed sample on); true at the trigger.
    bool Feed(uint64_t sample, const SampleRow &row);
    uint64_t TriggerSample() const { return triggerSample; }
    const std::string &Kind() const { return kind; }

private:
    struct Level
    {
        uint32_t value = 0, care = 0, rising = 0, falling = 0;
    };
    bool LevelHolds(int position, uint32_t now) const;
    bool Complete(uint64_t sample);
    bool FeedLevels(uint64_t sample, uint32_t now);
    bool FeedSequences(uint64_t sample, const bool *onset);
    bool FeedState(uint64_t sample, const SampleRow &row);
    bool EventHolds(int e, const SampleRow &row) const;
    bool SlotExists(int slot) const;
    bool SlotHolds(int slot, const SampleRow &row) const;
    void TakeSlot(int slot);
    void Enter(int next);
    uint32_t U32(size_t at) const;
    uint16_t U16(size_t at) const;
    bool Bit(size_t at, int bit) const;

    enum class Mode { Levels, Width, Timeout, State } mode = Mode::Levels;
    std::string kind;
    uint64_t rate = 0;
    uint32_t passCount = 0;
    uint32_t completions = 0;
    uint64_t triggerSample = 0;
    bool first = true;
    uint64_t previousLo = 0, previousHi = 0; // the raw row before

    // Level block.
    Level levels[16];
    uint16_t words[16] = {};
    uint32_t counts[16] = {};
    uint16_t startBits = 0, thenBits = 0, endBits = 0;
    int widthCode = 4;
    double t1Ns = 0, t2Ns = 0, timeoutNs = 0;
    bool clocked = false;
    int clockChannel = 0;
    bool clockRising = false, clockFalling = false;
    struct Sequence
    {
        int from = 0, to = 0; // positions
        int at = 0;           // next position due, relative to from
        uint64_t last = 0;    // counted-sample index of the last level met
    };
    std::vector<Sequence> sequences;
    bool heldBefore[16] = {};
    bool haveCounted = false;
    uint32_t countedBefore = 0; // channels 0-31 at the counted sample before
    uint64_t counted = 0;       // counted samples so far
    uint64_t runStart = 0;
    bool inRun = false;
    bool runFired = false;

    // State program.
    std::vector<uint8_t> program;
    int state = 0;
    uint32_t qualifierRuns = 0;
    uint64_t qualifierRunLength = 0;
    bool qualifierHeld = false;
    uint64_t resource[2] = {0, 0};
    bool timerRunning[2] = {false, false};
};
