/*
 * Parses I2S frame text and draws it as timed level changes on SCK, WS and SD. ParseFrames turns
 * the quoted text into frames of words, each with its channel and shaping. Render lays those words
 * out as bits behind a lead-in bit and asks one I2SBitClock for the samples of each bit's edges.
 * That clock runs on through all frames and repeats, so bits must be requested in order. The
 * output pointers may be null, and ParseFrames fills its list only on success.
 */
#include "instrument/PaI2SFramesLine.h"

#include "instrument/PaI2SFrames.h"
#include "instrument/TrafficTokens.h"

#include <algorithm>
#include <sstream>

namespace {

// Samples of SCK: a bit's start, rise and the next bit's start from one
// multiplication each (half-bit units of the rate), so long streams do not
// drift; words with a clock of their own add their samples beside.
class I2SBitClock
{
public:
    explicit I2SBitClock(const PaI2SFramesLine::Wire &wire) : wire(wire) {}

    uint64_t Half(uint64_t half) const
    {
        // Quotient and remainder are multiplied apart, which keeps the products small. At
        // 100000000 samples and 1536000 bits a second, units is 3072000, the quotient 32 and the
        // remainder 1696000, so half = 2 lies 64 + 1 = 65 samples on. The bit rate must not be 0.
        const uint64_t units = 2 * wire.bitRate;
        return wire.start + extra + half * (wire.sampleRate / units) +
               half * (wire.sampleRate % units) / units;
    }
    uint64_t Now() const { return Half(2 * bit); }
    // The next bit's start and rise; moves past it.
    void Next(const PaI2SLineWord &word, uint64_t *start, uint64_t *rise)
    {
        *start = Now();
        if (!word.period && !word.high) {
            *rise = Half(2 * bit + 1);
            ++bit;
            return;
        }
        // A shaped bit advances extra instead of bit: period 10 with high 3 rises 7 samples after
        // its start and moves later bits on by 10. With high alone the nominal period stays.
        const uint64_t period = word.period ? word.period : Half(2 * bit + 2) - *start;
        const uint64_t high = word.high ? std::min(word.high, period - 1) : period / 2;
        *rise = *start + period - high;
        extra += period;
    }
    void Idle(uint64_t bits) { bit += bits; }

private:
    // Held by reference, so the Wire must outlive the clock.
    const PaI2SFramesLine::Wire &wire;
    uint64_t bit = 0;
    uint64_t extra = 0;
};

} // namespace

namespace PaI2SFramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaI2SLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaI2SFrames renderer;
    std::vector<PaI2SLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    // Declared outside the loop: the left/right alternation, and shaping tokens still waiting at a
    // ';', carry into the next frame.
    bool left = true;
    PaI2SLineWord next;
    // Records that a period= or high= awaits its word, which the fields themselves cannot show
    // when the number is 0.
    bool shaped = false;
    while (std::getline(list, segment, ';')) {
        std::istringstream tokens(segment);
        std::string text;
        PaI2SLineFrame frame;
        while (tokens >> text) {
            const size_t equals = text.find('=');
            if (equals != std::string::npos &&
                (text.compare(0, equals, "period") == 0 || text.compare(0, equals, "high") == 0)) {
                uint64_t samples = 0;
                try {
                    samples = TrafficTokens::Number(text.substr(equals + 1), 1u << 24);
                } catch (...) {
                    return fail("\"" + text + "\" needs a number of samples");
                }
                (text[0] == 'p' ? next.period : next.high) = samples;
                shaped = true;
                continue;
            }
            if (renderer.IsMarker(text)) {
                if (text == "nostart")
                    next.noStart = true;
                else
                    left = text == "L";
                continue;
            }
            PaToken token;
            if (!renderer.ParseBusToken(text, &token))
                return fail("unknown I2S token \"" + text + "\"");
            if (token.kind == PaToken::Kind::Marker) {
                next.parts = int(token.value);
                continue;
            }
            // A period of 1 has no room for both a low and a high sample. high without period
            // passes here and is capped by the clock.
            if (next.period == 1 || (next.period && next.high >= next.period))
                return fail("a word's SCK period must be 2 or more samples, its high time inside it");
            for (uint32_t r = 0; r < token.repeat; ++r) {
                PaI2SLineWord word = next;
                word.value = token.value;
                word.left = left;
                frame.push_back(word);
                left = !left;
                // Reset inside the repeat loop, so with xN only the first word is shaped.
                next = PaI2SLineWord();
                shaped = false;
            }
        }
        if (frame.empty())
            return fail("a frame without a word");
        out.push_back(frame);
    }
    if (shaped || next.noStart || next.parts >= 0)
        return fail("the last frame ends before the word its tokens shape");
    if (out.empty())
        return fail("no frames");
    if (frames)
        *frames = out;
    return true;
}

void Render(const std::vector<PaI2SLineFrame> &frames, const Wire &wire, std::vector<PaI2SLevels> *changes,
            std::vector<PaI2SWordBits> *words, uint32_t *idle)
{
    const int bits = std::max(1, std::min(32, wire.bits));
    // WS before the first frame: the level the first word does not have.
    bool firstLeft = frames.empty() || frames.front().empty() || frames.front().front().left;
    uint32_t levels = firstLeft ? kWs : 0u;
    // changes lists only departures from this level, so a caller needs idle to know the lines
    // before the first entry.
    if (idle)
        *idle = levels;
    const auto put = [&](uint64_t sample, uint32_t newLevels) {
        if (newLevels == levels)
            return;
        levels = newLevels;
        if (!changes)
            return;
        // Two edges falling on one sample merge, and the later levels win.
        if (!changes->empty() && changes->back().sample == sample)
            changes->back().levels = newLevels;
        else
            changes->push_back({sample, newLevels});
    };
    const auto wsOf = [](bool left) { return left ? 0u : kWs; };
    I2SBitClock clock(wire);
    for (int r = 0; r < wire.repeat; ++r) {
        for (const PaI2SLineFrame &frame : frames) {
            // One flat list of bits: the lead-in, then each word's.
            struct Bit
            {
                const PaI2SLineWord *word;
                bool sd;
                size_t index; // the word's place in `frame`, or npos for the lead-in
            };
            std::vector<Bit> stream;
            PaI2SLineWord leadIn;
            // The lead-in is a clocked bit with SD low that belongs to no word; it lets WS change
            // one bit before the first word.
            stream.push_back({&leadIn, false, std::string::npos});
            // A nostart word inherits the WS level already on the line, or the one set for the
            // word before it.
            bool wsLeft = (levels & kWs) == 0;
            std::vector<bool> wordLeft;
            for (size_t w = 0; w < frame.size(); ++w) {
                const PaI2SLineWord &word = frame[w];
                // At 20 bits, part=2 sends 16 bits and part=3 all 20.
                const int sent = word.parts >= 0 ? std::min(bits, 8 * word.parts) : bits;
                if (!word.noStart)
                    wsLeft = word.left;
                wordLeft.push_back(wsLeft);
                for (int b = 0; b < sent; ++b)
                    stream.push_back({&word, ((word.value >> (bits - 1 - b)) & 1u) != 0, w});
            }
            std::vector<PaI2SWordBits> placed(frame.size());
            for (size_t i = 0; i < stream.size(); ++i) {
                // WS runs one bit ahead: it shows the channel of the next bit's word.
                const size_t ahead = i + 1 < stream.size() ? stream[i + 1].index : stream[i].index;
                // The frame's last bit has no successor and keeps its own word's level.
                const bool left = ahead == std::string::npos ? (levels & kWs) == 0 : wordLeft[ahead];
                uint64_t start = 0, rise = 0;
                clock.Next(*stream[i].word, &start, &rise);
                put(start, wsOf(left) | (stream[i].sd ? kSd : 0u));
                // levels already holds what the put at start set, so WS and SD stay steady while
                // SCK rises.
                put(rise, levels | kSck);
                const size_t w = stream[i].index;
                if (w == std::string::npos)
                    continue;
                // Only sent bits are gathered: a 16-bit 4567 cut to one byte gives the value 45
                // (hex) and 8 bits.
                PaI2SWordBits &where = placed[w];
                if (where.bits == 0) {
                    where.left = frame[w].left;
                    where.start = start;
                    where.firstRise = rise;
                }
                where.value = (where.value << 1) | (stream[i].sd ? 1u : 0u);
                ++where.bits;
                where.end = clock.Now();
            }
            // Ends the last bit: SCK and SD go low while WS keeps its level, from which the next
            // frame goes on.
            put(clock.Now(), levels & ~(kSck | kSd));
            if (words) {
                for (const PaI2SWordBits &where : placed) {
                    if (where.bits > 0)
                        words->push_back(where);
                }
            }
            // The gap is drawn anew after each frame and counted in nominal bit times.
            clock.Idle(wire.gap ? wire.gap() : 0);
        }
    }
}

} // namespace PaI2SFramesLine
