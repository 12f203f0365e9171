/*
 * Reads the SPI keys of a traffic line and turns its frames into pin levels, two entries for each
 * bit. SetKey stores the word size and the frames as they come, and Check compares them once the
 * keys are set, because "frames" may stand before "word". AppendFrame does no checking of its own:
 * it relies on ParseFrames for MOSI and MISO lists of equal length and on CheckWords for values
 * that fit.
 */
#include "instrument/PaSPIFramesLine.h"

#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

constexpr uint32_t kSpiSclk = 1u << 0;
constexpr uint32_t kSpiMosi = 1u << 1;
constexpr uint32_t kSpiMiso = 1u << 2;
constexpr uint32_t kSpiCs = 1u << 3;
constexpr uint32_t kMaxWordRepeat = 100000;

bool SpiHexWord(const std::string &text, uint32_t *value)
{
    // Eight digits are the most a uint32_t holds. The digit test also keeps out signs and prefixes
    // that std::stoul would accept.
    if (text.empty() || text.size() > 8)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    *value = uint32_t(std::stoul(text, nullptr, 16));
    return true;
}

// "V[/V][xN]": the word pair and its count.
bool SpiWordToken(const std::string &text, uint32_t *mosi, uint32_t *miso, uint32_t *count)
{
    std::string body = text;
    *count = 1;
    // The count is split off first, so "FF/48x3" gives MOSI FF, MISO 48 and count 3, while "0x10"
    // is the word 0 sent ten times. Without a slash MISO is 0.
    const size_t times = body.find('x');
    if (times != std::string::npos) {
        const std::string n = body.substr(times + 1);
        if (n.empty() || n.size() > 6)
            return false;
        for (char c : n) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        }
        *count = uint32_t(std::stoul(n));
        if (*count == 0 || *count > kMaxWordRepeat)
            return false;
        body = body.substr(0, times);
    }
    const size_t slash = body.find('/');
    *miso = 0;
    if (slash != std::string::npos && !SpiHexWord(body.substr(slash + 1), miso))
        return false;
    return SpiHexWord(body.substr(0, slash), mosi);
}

} // namespace

bool PaSPILine::TakesKey(const std::string &key)
{
    return key == "word" || key == "frames" || key == "cs-high";
}

void PaSPILine::SetKey(const std::string &key, const std::string &value)
{
    if (key == "cs-high") {
        if (!value.empty())
            throw TrafficLineError("cs-high takes no value");
        csHigh = true;
    } else if (key == "word") {
        const uint64_t bits = TrafficTokens::Number(value);
        if (bits < 1 || bits > 32)
            throw TrafficLineError("word must be 1 to 32");
        wordBits = int(bits);
    } else if (key == "frames") {
        std::string why;
        if (!PaSPIFramesLine::ParseFrames(value, &frames, &why))
            throw TrafficLineError(why);
    }
}

void PaSPILine::Check() const
{
    std::string why;
    if (!PaSPIFramesLine::CheckWords(frames, wordBits, &why))
        throw TrafficLineError(why);
}

namespace PaSPIFramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaSPILineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The size test refuses a lone quote, which would pass as both front and back.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    std::vector<PaSPILineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    // Each segment needs its own "F". An empty segment, as after a trailing semicolon, is skipped;
    // an "F" alone makes a frame without words.
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        bool opened = false;
        while (words >> word) {
            if (word == "F") {
                if (opened)
                    return fail("\"F\" only begins a frame");
                out.emplace_back();
                opened = true;
                continue;
            }
            uint32_t mosi = 0;
            uint32_t miso = 0;
            uint32_t count = 0;
            if (!SpiWordToken(word, &mosi, &miso, &count))
                return fail("\"" + word + "\" is no SPI word");
            if (!opened)
                return fail("a frame begins with \"F\", not \"" + word + "\"");
            out.back().mosi.insert(out.back().mosi.end(), count, mosi);
            out.back().miso.insert(out.back().miso.end(), count, miso);
        }
    }
    if (out.empty())
        return fail("no frames");
    // Stored only after the whole text has parsed, so a failure leaves the caller's frames as they
    // were.
    if (frames)
        *frames = out;
    return true;
}

bool CheckWords(const std::vector<PaSPILineFrame> &frames, int wordBits, std::string *why)
{
    if (wordBits < 1 || wordBits > 32) {
        if (why)
            *why = "word must be 1 to 32";
        return false;
    }
    // 64 bits wide because a 32-bit word gives a limit of 2^32. For 4 bits the limit is 16: F
    // fits, 10 does not.
    const uint64_t limit = uint64_t(1) << wordBits;
    for (const PaSPILineFrame &frame : frames) {
        for (const std::vector<uint32_t> *side : {&frame.mosi, &frame.miso}) {
            for (uint32_t value : *side) {
                if (value >= limit) {
                    if (why) {
                        std::ostringstream text;
                        text << std::hex << std::uppercase << value;
                        *why = "word " + text.str() + " does not fit " + std::to_string(wordBits) + " bits";
                    }
                    return false;
                }
            }
        }
    }
    return true;
}

// The levels between frames: clock at its idle level, chip select inactive, both data lines low.
// Mode 0 with an active-low select gives kSpiCs alone.
uint32_t IdleLevels(const Form &form)
{
    const bool cpol = form.mode & 2;
    return (cpol ? kSpiSclk : 0) | (form.csHigh ? 0 : kSpiCs);
}

// Appends one frame to halves, which may already hold others, so the positions in where count from
// the start of halves. One 8-bit word appended to an empty list makes 19 entries: select at 0,
// bits at 1 to 16, clock idle at 17, deselect at 18. Then start is 0, words[0] is 16 and end is
// 18.
void AppendFrame(const PaSPILineFrame &frame, const Form &form, std::vector<uint32_t> &halves,
                 PaSPIFrameBits *where)
{
    const bool cpol = form.mode & 2;
    const bool cpha = form.mode & 1;
    const uint32_t idleClock = cpol ? kSpiSclk : 0;
    const uint32_t activeClock = cpol ? 0 : kSpiSclk;
    const uint32_t selected = form.csHigh ? kSpiCs : 0;
    const uint32_t deselected = form.csHigh ? 0 : kSpiCs;
    PaSPIFrameBits parts;
    parts.start = halves.size();
    halves.push_back(idleClock | selected);
    for (size_t i = 0; i < frame.mosi.size(); ++i) {
        // Most significant bit first, MOSI and MISO side by side.
        for (int b = form.wordBits - 1; b >= 0; --b) {
            const uint32_t data = (((frame.mosi[i] >> b) & 1u) ? kSpiMosi : 0) |
                                  (((frame.miso[i] >> b) & 1u) ? kSpiMiso : 0) | selected;
            // Modes 0 and 2 put the data out before the leading edge, 1 and
            // 3 with it; the edge in the middle of the bit latches.
            halves.push_back((cpha ? activeClock : idleClock) | data);
            halves.push_back((cpha ? idleClock : activeClock) | data);
        }
        parts.words.push_back(halves.size() - 1);
    }
    // In modes 0 and 2 the last bit leaves the clock active, so this entry brings its trailing
    // edge while the chip is still selected.
    halves.push_back(idleClock | selected);
    parts.end = halves.size();
    halves.push_back(idleClock | deselected);
    if (where)
        *where = parts;
}

} // namespace PaSPIFramesLine
