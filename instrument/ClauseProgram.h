#pragma once

// The stand-in's reading of a clause trigger block: the 89-byte program at
// offset 48 unpacked by its own inverse of the packing (the program side's
// code is not used, so a fault in one shows against the other), and its
// run over the instants of a capture's traffic.
//
// How a program runs (the instrument's rules as the stand-in keeps them):
//  - Instants are the family's events (the matcher's). At each instant the
//    current state (first the block's first state; none: never triggers)
//    takes condition A, else condition B, else its second link (none or
//    itself: it stays).
//  - A condition holds when its objects do (Logic AND: all of its mask,
//    OR: any; an empty mask never holds) and its timer conditions are met
//    (">=": the timer's ticks reached, "<": not yet). Then it starts its
//    timers, resets its counters, and triggers or goes to its next state
//    (none: stays).
//  - Entering counter state 8 or 9 counts one; the (loop count + 1)-th
//    entry moves on as a condition does (starts, resets, triggers or goes
//    to the counter state's next state) and clears the count; earlier
//    entries go at once to its second link, or, when that is none or the
//    counter state itself, back to the state that entered it.
//  - Timers count counter-rate ticks (samples x counter rate / sample rate,
//    48 bits) since their last start, or since the program was armed.
//  - The trigger is the (pass count + 1)-th triggering condition, plus the
//    trigger delay in samples; an earlier one restarts the program (first
//    state, counters cleared, timers armed again).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ClauseCondition
{
    uint8_t mask = 0;
    bool logicAnd = false;
    int timerCondition[2] = {0, 0}; // 0 none, 2 ">=", 3 "<"
    int next = -1;
    bool trigger = false;
    bool startTimer[2] = {false, false};
    bool resetCounter[2] = {false, false};
};

struct ClauseState
{
    ClauseCondition a;
    ClauseCondition b; // full states only
    int link = -1;
};

struct ClauseProgram
{
    static constexpr int kSize = 89;
    static constexpr int kOffset = 48;

    int first = -1;
    ClauseState states[10];
    uint32_t loops[2] = {0, 0};  // 15 bits
    uint64_t timers[2] = {0, 0}; // 48 bits

    // From the program bytes (89 of them).
    static ClauseProgram Unpack(const uint8_t *program);
    // Whether the first state's condition A triggers on `object` (the one
    // state of a protocol module's configuration block with its object).
    bool TriggersAtOnceOn(int object) const
    {
        if (first < 0)
            return false;
        const ClauseCondition &a = states[first].a;
        return a.trigger && (a.mask >> object & 1u);
    }
};

// What a matcher knows of the capture it judges.
struct ClauseMatcherContext
{
    uint64_t sampleRate = 0;
    bool extPin = false;   // paEnableExtPin: the bus comes from the instrument's own port
    bool highRate = false; // the block numbers its channels from 4 (MapTrigChannel's high rate)
};

// Which of the family's objects hold at a sample, and the instants.
//
// Two forms. The stateless one (ChannelPatternMatcher) tells from one
// sample's levels alone which objects hold. The stateful one decodes the
// family's bus from the armed sample on, sample after sample, a frame only
// from its start (a frame under way at the armed sample is not seen):
//  - an event holds for one sample, the one after the last bit it
//    compares (an acknowledge it compares included);
//  - a simple condition the block chooses triggers by itself where it is
//    recognised: a start at its first bit, an end at its last, an error
//    where the bus rule breaks;
//  - the program runs on the events by the rules above; the simple
//    condition and the program: the first of the two wins.
class ClauseMatcher
{
public:
    virtual ~ClauseMatcher() = default;
    // The exact block size the family sends.
    virtual size_t BlockSize() const = 0;
    // The capture's context, before Load.
    virtual void Prepare(const ClauseMatcherContext &context) { (void)context; }
    // Takes the block's objects; false for a block it cannot read (Misfit
    // says why when the matcher knows more than the size).
    virtual bool Load(const std::vector<uint8_t> &block) = 0;
    virtual std::string Misfit() const { return std::string(); }
    virtual int ObjectCount() const = 0;
    // The objects holding at a sample whose channels 0-63 are `levels`.
    virtual uint32_t Holding(uint64_t levels) const = 0;
    // The samples in order from the armed one: the objects holding at each
    // and whether a simple condition triggers there. The stateless form
    // holds what Holding says and has no simple condition.
    virtual uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
    {
        (void)sample;
        *simpleTrigger = false;
        return Holding(levels);
    }
    // What the simple condition that triggered was ("start", "stop", ...).
    virtual std::string SimpleKind() const { return std::string(); }
    // After Load: the program as the family's instrument runs it, where it
    // reads states of its own beyond the rules above (unchanged by default).
    virtual void AdaptProgram(ClauseProgram &program) const { (void)program; }
};

// The analyzer channel of a block's channel byte: the inverse of
// MapTrigChannel (-1 for 255, no channel).
int BlockChannel(uint8_t byte, bool highRate);

// The stand-in's own stateful matcher of an LA mode id (the protocol
// trigger families: 600 I2C, ...) for a block of that size; null for an
// id without one.
std::unique_ptr<ClauseMatcher> MakeProtocolTriggerMatcher(uint32_t modeId, size_t blockSize = 0);

// The stand-in's own matcher for the tests' family: eight patterns of a
// 32-bit value and care mask over channels 0-31 at block offset 137; an
// object holds while its pattern does; an instant is a sample where one
// begins to hold.
class ChannelPatternMatcher : public ClauseMatcher
{
public:
    size_t BlockSize() const override { return 201; }
    bool Load(const std::vector<uint8_t> &block) override;
    int ObjectCount() const override { return 8; }
    uint32_t Holding(uint64_t levels) const override;

private:
    uint32_t value[8] = {};
    uint32_t care[8] = {};
};

// One run of a program over the traffic from the armed sample on; the
// caller feeds the objects' holding masks sample after sample.
class ClauseRun
{
public:
    ClauseRun(const ClauseProgram &program, uint32_t passCount, uint64_t sampleRate, uint64_t armedAt);

    // The sample's holding objects; true once the trigger condition was
    // met (then TriggerSample() is its sample, without the delay).
    bool Feed(uint64_t sample, uint32_t holding);
    uint64_t TriggerSample() const { return triggerSample; }
    int TriggerState() const { return triggerState; }

private:
    bool Holds(const ClauseCondition &c, uint64_t sample) const;
    void Apply(const ClauseCondition &c, uint64_t sample);
    void Enter(int state, int from, uint64_t sample, int depth);
    void Complete(int state, uint64_t sample);
    void Restart(uint64_t sample);
    uint64_t Ticks(uint64_t since, uint64_t sample) const;

    ClauseProgram program;
    uint32_t passCount;
    uint64_t sampleRate;
    uint64_t counterRate;
    int current = -1;
    uint32_t counts[2] = {0, 0};
    uint64_t timerStart[2] = {0, 0};
    uint32_t completions = 0;
    uint32_t holding = 0;
    bool started = false;
    bool found = false;
    uint64_t triggerSample = 0;
    int triggerState = -1;
};
