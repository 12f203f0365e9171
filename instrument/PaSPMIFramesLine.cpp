/*
 * Parses a quoted list of SPMI sequences into words and renders them as timed level changes of the
 * two bus lines. ParseFrames checks the spelling and the place of the command and packs values
 * into the words; Render relies on that packing and replays the words through one
 * SpmiTrafficBuilder. The builder's time runs on across sequences and repeats, so calls on it must
 * follow bus order, and the samples it returns become the field marks of a sequence.
 */
#include "instrument/PaSPMIFramesLine.h"

#include "instrument/SpmiTrafficBuilder.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <random>
#include <sstream>

namespace {

bool SpmiHex(const std::string &text, uint32_t *value)
{
    if (text.empty())
        return false;
    // Checking the digits first rejects signs and a 0x prefix, which stoul would accept. The
    // callers pass one or two digits, so the value fits.
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    *value = uint32_t(std::stoul(text, nullptr, 16));
    return true;
}

} // namespace

namespace PaSPMIFramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaSPMILineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    // Results are gathered here and moved out at the end, so a failed parse leaves *frames as it
    // was.
    std::vector<PaSPMILineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string part;
    while (std::getline(list, part, ';')) {
        std::stringstream words(part);
        std::string word;
        PaSPMILineFrame frame;
        bool command = false;
        while (words >> word) {
            PaSPMILineWord w;
            std::string body = word;
            // A lone "!" stays a word and is rejected below; otherwise the mark is cut off so the
            // body can be matched. With the mark, ack, nack and idle=n match no branch and are
            // refused.
            if (body.size() > 1 && body.back() == '!') {
                w.parityError = true;
                body.pop_back();
            }
            using K = PaSPMILineWord::Kind;
            uint32_t value = 0;
            if (body == "arb") {
                w.kind = K::Arbitration;
            } else if (body == "park") {
                w.kind = K::Park;
            } else if ((body == "ack" || body == "nack") && !w.parityError) {
                w.kind = body == "ack" ? K::Ack : K::Nack;
            } else if (body.compare(0, 5, "idle=") == 0 && !w.parityError) {
                const std::string n = body.substr(5);
                // At most six digits keep stoul and the 32-bit value in range.
                if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
                    return fail("spmi: malformed \"" + word + "\" (idle=n bit times)");
                w.kind = K::Idle;
                w.value = uint32_t(std::stoul(n));
            } else if (body.size() == 4 && body[1] == '.' && SpmiHex(body.substr(0, 1), &value)) {
                uint32_t cmd = 0;
                if (!SpmiHex(body.substr(2), &cmd))
                    return fail("spmi: malformed command \"" + word + "\" (S.CC)");
                w.kind = K::Command;
                // Slave address and command share one value: 3.41 becomes 0x341, which Render
                // splits again.
                w.value = value << 8 | cmd;
                command = true;
            } else if (body.size() == 2 && SpmiHex(body, &value)) {
                w.kind = K::Byte;
                w.value = value;
            } else {
                return fail("spmi: \"" + word +
                            "\" is no SPMI word (arb, arb!, S.CC, HH, ack, nack, park, park!, idle=n)");
            }
            // Before the command, arbitration is the one other word allowed.
            if (w.kind != K::Arbitration && w.kind != K::Command && !command)
                return fail("spmi: a sequence opens with its command (\"" + part + "\")");
            frame.words.push_back(w);
        }
        // Blank parts, as after a closing semicolon, are skipped.
        if (frame.words.empty())
            continue;
        if (!command)
            return fail("spmi: a sequence without its command (\"" + part + "\")");
        out.push_back(std::move(frame));
    }
    if (out.empty())
        return fail("frames missing");
    *frames = std::move(out);
    return true;
}

Changes Render(const std::vector<PaSPMILineFrame> &frames, uint64_t start, uint64_t half, int repeat,
               uint64_t gapMin, uint64_t gapMax, uint64_t seed)
{
    SpmiTrafficBuilder bus(0, 1, half, start);
    std::mt19937_64 random(seed);
    Changes out;
    using K = PaSPMILineWord::Kind;
    for (int r = 0; r < repeat; ++r) {
        for (const PaSPMILineFrame &frame : frames) {
            // Fields preset to 0 keep it when the sequence lacks that word; data and park stay
            // empty lists instead.
            TrafficFrameField first{"start", {bus.Now()}}, arb{"arb", {0}}, ssc{"ssc", {0}},
                command{"command", {0}}, data{"data", {}}, ack{"ack", {0}}, park{"park", {}};
            for (const PaSPMILineWord &w : frame.words) {
                switch (w.kind) {
                case K::Arbitration:
                    arb.samples[0] =
                        w.parityError ? bus.UnwonArbitrationAndSsc() : bus.SlaveArbitrationAndSsc();
                    break;
                case K::Command: {
                    uint64_t fall = 0;
                    // The start condition must reach the bus before the command frame; its SDATA
                    // fall is kept as the field mark.
                    bus.Ssc(nullptr, &fall);
                    ssc.samples[0] = fall;
                    command.samples[0] =
                        bus.CommandFrame(int(w.value >> 8), int(w.value & 0xFF), w.parityError).back();
                    break;
                }
                case K::Byte:
                    data.samples.push_back(bus.Frame(uint8_t(w.value), w.parityError).back());
                    break;
                case K::Ack:
                case K::Nack:
                    ack.samples[0] = bus.ClockDataWhileHigh(w.kind == K::Ack);
                    break;
                case K::Park:
                    park.samples.push_back(bus.BusPark(w.parityError));
                    break;
                case K::Idle:
                    // A bit time is two halves: idle=3 with half 5 holds for 30 samples.
                    bus.Hold(2 * half * w.value);
                    break;
                }
            }
            // The span includes both ends: 2-5 gives 4 values, so gaps of 2 to 5 bit times. A
            // maximum not above the minimum gives the minimum.
            const uint64_t span = gapMax > gapMin ? gapMax - gapMin + 1 : 1;
            const uint64_t gap = gapMin + random() % span;
            // Taken before the gap is added, so the end mark excludes the idle time.
            TrafficFrameField end{"end", {bus.Now()}};
            out.frames.push_back({first, arb, ssc, command, data, ack, park, end});
            bus.Hold(2 * half * gap);
        }
    }
    for (const SpmiTrafficBuilder::Change &c : bus.Changes())
        out.levels.push_back({c.sample, uint32_t(c.levels & 3u)});
    return out;
}

} // namespace PaSPMIFramesLine
