/*
 * Renders the pwm bus as level changes computed from frequency and duty cycle, and judges a PWM
 * configuration block. BusKey checks keys one at a time and gives reasons, while ReadLine builds
 * the channels from them and passes over values that do not parse. Rise and Fall give the edge
 * times of period n in nanoseconds, and LevelAt, LevelsAt and the candidate search all derive from
 * those two, so that they agree on each edge. Render steps from one candidate time to the next and
 * writes a record where the levels differ. JudgeConfigBlock stands apart and uses none of this.
 */
#include "instrument/PaPWMFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
// At this limit a period is 10 ns, still several steps of the whole nanoseconds to which edges are
// rounded.
constexpr double kHighestFrequency = 100000000.0;
constexpr uint32_t kLevelMask = 0xFFFF;

// Returns false in every case, so that callers can write "check || Fail(...)" and store a reason
// only when the check fails. A null why is allowed.
bool Fail(std::string *why, const std::string &text)
{
    if (why)
        *why = text;
    return false;
}

bool ReadNumber(const std::string &text, double low, double high, double *out)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "50%" fails, while forms strtod knows, such as 1e3, pass.
    // Both bounds are inclusive, and out keeps its value on failure.
    if (!end || *end || !std::isfinite(v) || v < low || v > high)
        return false;
    *out = v;
    return true;
}

bool ReadChannel(const std::string &text, int *out)
{
    double v = 0;
    // Channel numbers become shift counts in the 16-bit level word, so whole numbers from 0 to 15
    // are the full range.
    if (!ReadNumber(text, 0, 15, &v) || v != std::floor(v))
        return false;
    *out = int(v);
    return true;
}

bool ReadDuty(const std::string &text, std::vector<double> *out)
{
    std::vector<double> list;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        double v = 0;
        if (!ReadNumber(item, 0, 100, &v))
            return false;
        list.push_back(v);
    }
    // getline yields no empty item after a final comma, so "25,50," has to be caught here;
    // "25,,50" already fails in ReadNumber. Empty text gives an empty list, which is tested first
    // so that back() is not called on it.
    if (list.empty() || text.back() == ',')
        return false;
    if (out)
        *out = list;
    return true;
}

bool ReadDirection(const std::string &text, int *channel, bool *high)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string level = text.substr(colon + 1);
    if (level != "low" && level != "high")
        return false;
    *high = level == "high";
    // The level is written before the channel is checked, so the outputs count only when the
    // result is true.
    return ReadChannel(text.substr(0, colon), channel);
}

double Period(const PaPWMFrames::Channel &c)
{
    return 1e9 / c.frequency;
}
} // namespace

bool PaPWMFrames::BusKey(const std::string &key, const std::string &value, std::string *why) const
{
    int channel = 0;
    double number = 0;
    bool high = false;
    if (key == "channel")
        return ReadChannel(value, &channel) || Fail(why, "pwm channel=" + value + ": a channel 0 to 15");
    if (key == "freq")
        return ReadNumber(value, 1, kHighestFrequency, &number) ||
               Fail(why, "pwm freq=" + value + ": 1 to 100000000 Hz");
    if (key == "duty")
        return ReadDuty(value, nullptr) || Fail(why, "pwm duty=" + value + ": percents 0 to 100, comma-separated");
    if (key == "direction")
        return ReadDirection(value, &channel, &high) ||
               Fail(why, "pwm direction=" + value + ": channel:low or channel:high");
    if (key == "stack")
        return (ReadNumber(value, 1, 1e9, &number) && number == std::floor(number)) ||
               Fail(why, "pwm stack=" + value + ": a falling edge's number from 1");
    return Fail(why, "unknown key \"" + key + "\" for pwm");
}

PaPWMFrames::Line PaPWMFrames::ReadLine(const std::vector<std::pair<std::string, std::string>> &keys)
{
    Line line;
    // freq, duty and stack belong to the latest channel= before them. If none came yet, a default
    // channel is made for them and stays in the line as an entry of its own.
    const auto current = [&]() -> Channel & {
        if (line.channels.empty())
            line.channels.push_back(Channel());
        return line.channels.back();
    };
    for (const auto &kv : keys) {
        const std::string &key = kv.first;
        const std::string &value = kv.second;
        double number = 0;
        if (key == "channel") {
            Channel c;
            ReadChannel(value, &c.channel);
            line.channels.push_back(c);
        } else if (key == "freq" && ReadNumber(value, 1, kHighestFrequency, &number)) {
            current().frequency = number;
        } else if (key == "duty") {
            ReadDuty(value, &current().duty);
        } else if (key == "direction") {
            int channel = 0;
            bool high = false;
            if (ReadDirection(value, &channel, &high)) {
                // A fixed level belongs to the line and not to the current channel, and the last
                // direction for a channel wins: 3:high sets bit 3 in both words, a later 3:low
                // clears it in fixedHigh only.
                line.fixedMask |= 1u << channel;
                if (high)
                    line.fixedHigh |= 1u << channel;
                else
                    line.fixedHigh &= ~(1u << channel);
            }
        } else if (key == "stack" && ReadNumber(value, 1, 1e9, &number)) {
            current().stack = int(number);
        }
    }
    // A line without channel settings still gets one default channel, which is also what Render
    // uses when there are no bus keys.
    if (line.channels.empty())
        line.channels.push_back(Channel());
    return line;
}

uint64_t PaPWMFrames::Rise(const Channel &c, uint64_t n)
{
    // Multiplied out from n instead of adding up rounded periods, so rounding does not build up:
    // at 3 Hz the rise of period 3 is at exactly 1,000,000,000 ns.
    return uint64_t(std::llround(double(n) * Period(c)));
}

uint64_t PaPWMFrames::Fall(const Channel &c, uint64_t n)
{
    // The duty list repeats over the periods: with 25,50, period 3 uses 50. The list must not be
    // empty, or the remainder would divide by zero.
    const double duty = c.duty[size_t(n % c.duty.size())];
    return Rise(c, n) + uint64_t(std::llround(duty / 100.0 * Period(c)));
}

bool PaPWMFrames::LevelAt(const Channel &c, uint64_t t)
{
    // The division is only an estimate, as rises are rounded to whole nanoseconds. The two loops
    // move n until Rise(n) <= t < Rise(n + 1). At 1 kHz and 25 %, t = 1,200,000 gives n = 1 and a
    // fall at 1,250,000, so the level is high.
    uint64_t n = uint64_t(double(t) / Period(c));
    while (n > 0 && Rise(c, n) > t)
        --n;
    while (Rise(c, n + 1) <= t)
        ++n;
    // Duty 100 falls where the next period rises: high throughout.
    return t < Fall(c, n) || Fall(c, n) == Rise(c, n + 1);
}

uint32_t PaPWMFrames::LevelsAt(const Line &line, uint64_t t)
{
    uint32_t word = line.fixedHigh & line.fixedMask;
    for (const Channel &c : line.channels) {
        // A fixed level overrides the waveform of the same channel, so its bit from fixedHigh is
        // left as it is.
        if (line.fixedMask & (1u << c.channel))
            continue;
        if (LevelAt(c, t))
            word |= 1u << c.channel;
        else
            word &= ~(1u << c.channel);
    }
    return word & kLevelMask;
}

namespace {
// The first rise or fall of a channel after time t.
uint64_t NextCandidate(const PaPWMFrames::Channel &c, uint64_t t)
{
    uint64_t n = uint64_t(double(t) / (1e9 / c.frequency));
    // Starts a period early in case the division rounded up past an edge. The result is strictly
    // later than t, which is what keeps the cursor in Render moving.
    n = n > 0 ? n - 1 : 0;
    for (;; ++n) {
        const uint64_t r = PaPWMFrames::Rise(c, n);
        if (r > t)
            return r;
        const uint64_t f = PaPWMFrames::Fall(c, n);
        if (f > t)
            return f;
    }
}

// The number of falling edges of a channel up to and including time t.
uint64_t FallsUpTo(const PaPWMFrames::Channel &c, uint64_t t)
{
    uint64_t count = 0;
    // The margin of 2 covers the period that t lies in and a rounding error of the estimate; falls
    // after t are sorted out below.
    const uint64_t periods = uint64_t(double(t) / (1e9 / c.frequency)) + 2;
    for (uint64_t n = 0; n < periods; ++n) {
        const uint64_t f = PaPWMFrames::Fall(c, n);
        // Duty 0 falls at its own rise and duty 100 at the next one, so neither makes an edge to
        // count. At 1 kHz and 50 %, t = 1,500,000 gives 2.
        if (f <= t && f != PaPWMFrames::Rise(c, n) && f != PaPWMFrames::Rise(c, n + 1))
            ++count;
    }
    return count;
}
} // namespace

void PaPWMFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                         std::vector<PaBusRecord> &out) const
{
    static const std::vector<std::pair<std::string, std::string>> kNoKeys;
    const Line line = ReadLine(context.busKeys ? *context.busKeys : kNoKeys);
    // The cursor is the time in nanoseconds reached so far and runs on across the P tokens of this
    // call; last is the time of the latest record, from which the next distance is counted.
    uint64_t cursor = context.bit;
    uint64_t last = cursor;
    bool first = cursor == 0;
    for (const PaToken &token : busTokens) {
        if (token.kind != PaToken::Kind::Marker || token.marker != "P")
            continue;
        // Only a render that starts at time 0 writes the opening levels, and only once it meets a
        // P token.
        if (first) {
            // The levels the capture starts with.
            out.push_back({LevelsAt(line, 0), 0});
            first = false;
        }
        uint32_t before = LevelsAt(line, cursor);
        // Candidates that change nothing (duty 0 or 100) are passed over,
        // but a line whose channels never change ends.
        int unchanged = 0;
        for (int changes = 0; changes < kChangesPerFrame && unchanged < 4 * kChangesPerFrame;) {
            uint64_t next = UINT64_MAX;
            for (const Channel &c : line.channels) {
                if (!(line.fixedMask & (1u << c.channel)))
                    next = std::min(next, NextCandidate(c, cursor));
            }
            // Every channel is held at a fixed level, so no edge will ever come.
            if (next == UINT64_MAX)
                break;
            cursor = next;
            const uint32_t after = LevelsAt(line, cursor);
            // The stacked edges: low, high, then low again at one time.
            for (const Channel &c : line.channels) {
                const uint32_t bit = 1u << c.channel;
                // The cheap tests come first because FallsUpTo counts from period 0 on each call.
                if (c.stack > 0 && (before & bit) && !(after & bit) && FallsUpTo(c, cursor) == uint64_t(c.stack)) {
                    // A stacked fall 700 ns after the last record gives low at 700, high at 0 and,
                    // from the push further down, low at 0: two falling edges at one time.
                    out.push_back({after, cursor - last});
                    out.push_back({after | bit, 0});
                    last = cursor;
                    changes += 2;
                }
            }
            if (after == before) {
                // The time last is not moved here, so the next record's distance also covers the
                // candidates passed over.
                ++unchanged;
                continue;
            }
            unchanged = 0;
            out.push_back({after, cursor - last});
            last = cursor;
            before = after;
            ++changes;
        }
    }
}

bool PaPWMFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    // Reads little-endian words without a bounds check, so it may be called only after the size
    // test.
    const auto u16 = [&](size_t at) { return unsigned(block[at] | (block[at + 1] << 8)); };
    if (block.size() != 1180)
        return Fail(why, "PWM configuration block: " + std::to_string(block.size()) + " bytes, not 1180");
    uint64_t condition = 0;
    for (int i = 7; i >= 0; --i)
        condition = (condition << 8) | block[size_t(32 + i)];
    // The top three bits must be 100 and the low 36 bits zero, so byte 39 lies in 0x80 to 0x9F.
    // Bits 36 to 60 are not looked at.
    if ((condition >> 61) != 4 || (condition & ((uint64_t(1) << 36) - 1)) != 0)
        return Fail(why, "PWM configuration block: the condition word is no free run");
    for (int i = 0; i < 16; ++i) {
        // Each word selects one channel: word 3 is 8, stored as 08 00 at bytes 54 and 55.
        if (u16(size_t(48 + 2 * i)) != (1u << i))
            return Fail(why, "PWM configuration block: level word " + std::to_string(i) + " is not 1 << " +
                                 std::to_string(i));
    }
    // Bytes 80 to 143 must all be 0xFF; a single other value counts as a set level count.
    if (std::any_of(block.begin() + 80, block.begin() + 144, [](uint8_t b) { return b != 0xFF; }))
        return Fail(why, "PWM configuration block: a level count is set");
    if (u16(146) != 1 || u16(150) != 0xFFFF)
        return Fail(why, "PWM configuration block: the sequence words are not those of no trigger");
    return true;
}

// The order of the keys matters, as ReadLine gives freq=2000 and duty=50 to channel 1 only because
// they follow channel=1. The twelve duty values span 12 ms at 1 kHz, after which Fall starts the
// list again.
const char *PaPWMFrames::DefaultTraffic() const
{
    // The bus's own signals: channel 0 at 1 kHz, its duty cycle 25, 50 and
    // 75 % for four periods each, and channel 1 at 2 kHz with 50 % (PWM
    // knows no packets).
    return "seed 1730\n"
           "pa-pwm FAN channel=0 freq=1000 duty=25,25,25,25,50,50,50,50,75,75,75,75 channel=1 freq=2000 duty=50 repeat=32\n";
}
