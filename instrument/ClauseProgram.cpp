/*
 * Unpacks the 89-byte program into ten states and steps through them as objects begin to hold.
 * Feed is the driver: it works out which objects are new at a sample, tries the current state's
 * two conditions through Holds, and hands the chosen one to Apply and then to Complete or Enter.
 * Time is kept as start samples that Ticks converts on demand, so samples must come in rising
 * order. Holds and Ticks change nothing; the other steps share the current state, two entry counts
 * and two timer starts.
 */
#include "instrument/ClauseProgram.h"

#include <cstring>

namespace {

// Stored states are one-based: 1-10 become 0-9, while 0 and 11-15 become -1, which the run treats
// as no state.
int StateOf(int nibble)
{
    return nibble >= 1 && nibble <= 10 ? nibble - 1 : -1;
}

bool Bit(uint8_t byte, int bit)
{
    return (byte >> bit) & 1;
}

uint32_t Word(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// samples x mul / div without overflow for the rates of an instrument.
uint64_t MulDiv(uint64_t samples, uint64_t mul, uint64_t div)
{
    // A zero sample rate ends here, so timers then read 0 ticks.
    if (div == 0)
        return 0;
    // Splitting off whole multiples of div keeps the products small and the floor exact:
    // 2500000003 samples at 1 GHz with a 250 MHz counter give 500000000 + 125000000 ticks.
    return samples / div * mul + (samples % div) * mul / div;
}

} // namespace

ClauseProgram ClauseProgram::Unpack(const uint8_t *p)
{
    ClauseProgram out;
    out.first = StateOf(p[20] & 0x0F);
    int next[10];
    // The state nibbles run on low half first: 0x43 in p[21] makes state 1 go to state 2 and state
    // 2 go to state 3.
    next[0] = StateOf(p[20] >> 4);
    for (int i = 0; i < 4; ++i) {
        next[1 + 2 * i] = StateOf(p[21 + i] & 0x0F);
        next[2 + 2 * i] = StateOf(p[21 + i] >> 4);
    }
    next[9] = StateOf(p[25] & 0x0F);
    for (int i = 0; i < 5; ++i) {
        out.states[2 * i].link = StateOf(p[26 + i] & 0x0F);
        out.states[2 * i + 1].link = StateOf(p[26 + i] >> 4);
    }
    for (int s = 0; s < 8; ++s) {
        ClauseCondition &a = out.states[s].a;
        a.mask = p[3 + 2 * s];
        // Two bits per timer: 0x0B gives timer 0 code 3 and timer 1 code 2. Holds tests only codes
        // 2 and 3, so 0 and 1 both leave the timer out.
        a.timerCondition[0] = p[4 + 2 * s] & 3;
        a.timerCondition[1] = (p[4 + 2 * s] >> 2) & 3;
        a.logicAnd = Bit(p[19], s);
        a.next = next[s];
        a.trigger = Bit(p[31], s);
        a.resetCounter[0] = Bit(p[33], s);
        a.resetCounter[1] = Bit(p[35], s);
        a.startTimer[0] = Bit(p[37], s);
        a.startTimer[1] = Bit(p[39], s);
        ClauseCondition &b = out.states[s].b;
        b.mask = p[61 + 2 * s];
        b.timerCondition[0] = p[62 + 2 * s] & 3;
        b.timerCondition[1] = (p[62 + 2 * s] >> 2) & 3;
        b.logicAnd = Bit(p[77], s);
        const uint8_t nb = s % 2 == 0 ? (p[78 + s / 2] & 0x0F) : (p[78 + s / 2] >> 4);
        b.next = StateOf(nb);
        b.trigger = Bit(p[82], s);
        b.resetCounter[0] = Bit(p[83], s);
        b.resetCounter[1] = Bit(p[84], s);
        b.startTimer[0] = Bit(p[85], s);
        b.startTimer[1] = Bit(p[86], s);
    }
    // The counter states fill only the action half of condition A. Their masks stay 0; Enter reads
    // them directly and never asks Holds.
    for (int k = 0; k < 2; ++k) {
        ClauseCondition &c = out.states[8 + k].a;
        c.next = next[8 + k];
        c.trigger = Bit(p[32], k);
        c.resetCounter[0] = Bit(p[34], k);
        c.resetCounter[1] = Bit(p[36], k);
        c.startTimer[0] = Bit(p[38], k);
        c.startTimer[1] = Bit(p[40], k);
        out.loops[k] = (uint32_t(p[45 + 2 * k]) | uint32_t(p[46 + 2 * k]) << 8) & 0x7FFF;
        uint64_t t = 0;
        for (int i = 5; i >= 0; --i)
            t = t << 8 | p[49 + 6 * k + i];
        out.timers[k] = t;
    }
    return out;
}

bool ChannelPatternMatcher::Load(const std::vector<uint8_t> &block)
{
    if (block.size() != BlockSize())
        return false;
    for (int i = 0; i < 8; ++i) {
        value[i] = Word(block.data() + 137 + 8 * i);
        care[i] = Word(block.data() + 137 + 8 * i + 4);
    }
    return true;
}

uint32_t ChannelPatternMatcher::Holding(uint64_t levels) const
{
    uint32_t mask = 0;
    const uint32_t low = uint32_t(levels);
    for (int i = 0; i < 8; ++i) {
        // Both sides are masked, so value bits outside care have no effect, and a pattern with
        // care 0 holds at every sample.
        if ((low & care[i]) == (value[i] & care[i]))
            mask |= 1u << i;
    }
    return mask;
}

ClauseRun::ClauseRun(const ClauseProgram &program, uint32_t passCount, uint64_t sampleRate, uint64_t armedAt)
    : program(program), passCount(passCount), sampleRate(sampleRate)
{
    // Above 200 MHz the counters run slower than the samples: 500 MHz counts at 250 MHz, 600 MHz
    // at 300 MHz.
    counterRate = sampleRate <= 200000000ull ? sampleRate
                                             : (sampleRate % 250000000ull == 0 ? 250000000ull : 300000000ull);
    Restart(armedAt);
}

// Leaves holding and completions alone: an object that holds across the restart does not begin
// again, and passes keep adding up.
void ClauseRun::Restart(uint64_t sample)
{
    current = program.first;
    counts[0] = counts[1] = 0;
    timerStart[0] = timerStart[1] = sample;
}

uint64_t ClauseRun::Ticks(uint64_t since, uint64_t sample) const
{
    return MulDiv(sample - since, counterRate, sampleRate) & ((uint64_t(1) << 48) - 1);
}

bool ClauseRun::Holds(const ClauseCondition &c, uint64_t sample) const
{
    // Without this test an empty AND mask would equal its own empty input and hold.
    if (c.mask == 0)
        return false;
    // Tests everything that holds now, not just what began, so an AND is met when its last object
    // joins the others.
    const uint32_t in = holding & c.mask;
    if (c.logicAnd ? in != c.mask : in == 0)
        return false;
    for (int k = 0; k < 2; ++k) {
        const uint64_t ticks = Ticks(timerStart[k], sample);
        if (c.timerCondition[k] == 2 && ticks < program.timers[k])
            return false;
        if (c.timerCondition[k] == 3 && ticks >= program.timers[k])
            return false;
    }
    return true;
}

void ClauseRun::Apply(const ClauseCondition &c, uint64_t sample)
{
    for (int k = 0; k < 2; ++k) {
        if (c.startTimer[k])
            timerStart[k] = sample;
        if (c.resetCounter[k])
            counts[k] = 0;
    }
}

void ClauseRun::Complete(int state, uint64_t sample)
{
    // With a pass count of 2, the first two completions restart the program and the third is the
    // trigger.
    if (++completions == passCount + 1) {
        found = true;
        triggerSample = sample;
        triggerState = state;
        return;
    }
    Restart(sample);
}

void ClauseRun::Enter(int state, int from, uint64_t sample, int depth)
{
    // The depth limit ends chains of counter states that lead to each other, such as 8 to 9 to 8;
    // current then stays as it was.
    if (state < 0 || depth > 10)
        return;
    if (state < 8) {
        current = state;
        return;
    }
    const int k = state - 8;
    const ClauseCondition &c = program.states[state].a;
    // With a loop count of 2, entries one and two take the link and the third moves on. A
    // condition that resets this counter does so before entering, so that entry counts as one.
    if (++counts[k] == program.loops[k] + 1) {
        counts[k] = 0;
        Apply(c, sample);
        if (c.trigger) {
            Complete(state, sample);
            return;
        }
        if (c.next >= 0 && c.next != state)
            Enter(c.next, state, sample, depth + 1);
        else
            current = state;
        return;
    }
    const int link = program.states[state].link;
    if (link >= 0 && link != state)
        Enter(link, state, sample, depth + 1);
    else
        current = from >= 0 ? from : state;
}

bool ClauseRun::Feed(uint64_t sample, uint32_t nowHolding)
{
    if (found)
        return true;
    // Nothing before the armed sample counts: an object holding there
    // begins to hold there.
    const uint32_t begun = started ? nowHolding & ~holding : nowHolding;
    started = true;
    // Must be stored even when nothing begins, as the next sample's new objects are found against
    // it.
    holding = nowHolding;
    // Timers alone move nothing: a limit reached between instants is noticed only when some object
    // next begins to hold.
    if (!begun || current < 0)
        return false;
    // A run resting in a counter state leaves by its link at the next instant, without counting
    // another entry.
    if (current >= 8) {
        const int link = program.states[current].link;
        if (link >= 0 && link != current)
            Enter(link, current, sample, 0);
        return found;
    }
    const ClauseState &st = program.states[current];
    const ClauseCondition *taken = Holds(st.a, sample) ? &st.a : (Holds(st.b, sample) ? &st.b : nullptr);
    if (taken) {
        Apply(*taken, sample);
        if (taken->trigger)
            Complete(current, sample);
        else if (taken->next >= 0 && taken->next != current)
            Enter(taken->next, current, sample, 0);
        return found;
    }
    if (st.link >= 0 && st.link != current)
        Enter(st.link, current, sample, 0);
    return found;
}

int BlockChannel(uint8_t byte, bool highRate)
{
    if (byte == 255)
        return -1;
    if (highRate)
        return int(byte) + 4;
    // Bytes 0-31 map straight and later ones skip four channels: 31 gives 31, 32 gives 36.
    return byte < 32 ? int(byte) : int(byte) + 4;
}
