/*
 * Reads the serial-flash keys of a traffic line and draws their frames as timed levels of SCLK,
 * CS#, SIO0-7 and DQS. SetKey fills the channel roles and hands the quoted text to ParseFrames,
 * which turns it into frames made of phases. AppendFrame then cuts the phases of one frame into
 * units, gives each unit its clock edge and bits as masked changes, sorts those by time and folds
 * them into steps. It returns the time CS# rises, from which a following frame can be laid out.
 */
#include "instrument/PaSFlashFramesLine.h"

#include "instrument/TrafficTokens.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr uint64_t kPsPerSecond = 1000000000000ull;
constexpr int kMaxChannel = 63;

// Refuses empty text, which all_of alone would accept. The cast matters because isxdigit is
// undefined for a negative char.
bool HexDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "HH" or "HH@m": the byte and its lines (1 without @).
bool ByteWord(const std::string &word, uint8_t *byte, int *lines, bool *withLines)
{
    const size_t at = word.find('@');
    const std::string digits = word.substr(0, at);
    if (digits.size() != 2 || !HexDigits(digits))
        return false;
    *byte = uint8_t(std::stoul(digits, nullptr, 16));
    *withLines = at != std::string::npos;
    // Without an @ the caller's *lines stays as it was, so callers preset it. The count is
    // compared as text, and an empty one, "3" or "08" fails before stoi sees it.
    if (*withLines) {
        const std::string m = word.substr(at + 1);
        if (m != "1" && m != "2" && m != "4" && m != "8")
            return false;
        *lines = std::stoi(m);
    }
    return true;
}

// The levels of one unit's bits on its lines: single host bits on SIO0,
// single device bits on SIO1, m lines on SIO(m-1)..SIO0.
uint32_t UnitLevels(uint32_t levels, unsigned group, int lines, bool device)
{
    using namespace PaSFlashFramesLine;
    // Every SIO line starts high and only zero bits pull one low, so lines outside the group stay
    // at idle. Group 0xA on 4 lines leaves SIO3 and SIO1 high and SIO2 and SIO0 low.
    levels |= 0xFFu << kSio0;
    if (lines == 1) {
        const int line = device ? 1 : 0;
        if (!(group & 1u))
            levels &= ~(1u << (kSio0 + line));
        return levels;
    }
    for (int k = 0; k < lines; ++k) {
        if (!((group >> k) & 1u))
            levels &= ~(1u << (kSio0 + k));
    }
    return levels;
}

// One slot of the frame: a whole clock cycle, or one clock edge in a dtr frame. With lines at 0 it
// is only a marker for a CS# high pulse and takes no slot.
struct Unit
{
    bool device = false;
    bool dummy = false;
    int lines = 1;
    unsigned group = 0;
    // The field the unit ends, if any ("cmd", "data", ...).
    const char *field = nullptr;
    // A CS# high of this many ns before the unit (glitch=high).
    uint64_t highBeforeNs = 0;
};

// Cuts each byte into groups of that many bits, highest first, one unit per group: 0x9F gives 9
// then F on 4 lines, and eight units on 1 line. The line count has to be 1, 2, 4 or 8, so that the
// groups end exactly at bit 0.
void AddBits(std::vector<Unit> &units, const std::vector<uint8_t> &bytes, int lines, bool device,
             const char *lastField, bool fieldPerByte)
{
    for (size_t b = 0; b < bytes.size(); ++b) {
        for (int at = 8 - lines; at >= 0; at -= lines) {
            Unit u;
            u.device = device;
            u.lines = lines;
            u.group = (bytes[b] >> at) & ((1u << lines) - 1u);
            units.push_back(u);
        }
        // Only a unit that completes a byte gets the name, for each byte or just for the last one;
        // AppendFrame takes the field's time from that unit.
        if (fieldPerByte || b + 1 == bytes.size())
            units.back().field = lastField;
    }
}

} // namespace

// Has to name the same keys as SetKey, which passes over a key it does not know without an error.
bool PaSFlashLine::TakesKey(const std::string &key)
{
    return key == "sclk" || key == "cs" || key == "sio" || key == "dqs" || key == "tclqv" || key == "frames";
}

void PaSFlashLine::SetKey(const std::string &key, const std::string &value, std::vector<int> &channels)
{
    using namespace PaSFlashFramesLine;
    // Roles not set yet become -1, while those set by an earlier key stay, so the keys can come in
    // any order.
    channels.resize(kRoles, -1);
    const auto channel = [](const std::string &text) {
        // HexDigits comes first to refuse empty text and to keep negative chars away from isdigit;
        // the second test then drops A to F.
        if (!HexDigits(text) || !std::all_of(text.begin(), text.end(), ::isdigit))
            throw TrafficLineError("\"" + text + "\" is no channel");
        return int(TrafficTokens::Number(text, kMaxChannel));
    };
    if (key == "sclk") {
        channels[kSclk] = channel(value);
    } else if (key == "cs") {
        channels[kCs] = channel(value);
    } else if (key == "dqs") {
        channels[kDqs] = channel(value);
    } else if (key == "sio") {
        std::stringstream list(value);
        std::string part;
        std::vector<int> sio;
        while (std::getline(list, part, ','))
            sio.push_back(channel(part));
        if (sio.size() != 1 && sio.size() != 2 && sio.size() != 4 && sio.size() != 8)
            throw TrafficLineError("sio takes 1, 2, 4 or 8 channels");
        // Roles past the given channels are set to -1, so a shorter list leaves nothing behind
        // from a longer one.
        for (size_t k = 0; k < 8; ++k)
            channels[size_t(kSio0) + k] = k < sio.size() ? sio[k] : -1;
    } else if (key == "tclqv") {
        tclqvPs = TrafficTokens::Number(value, 1000000) * 1000;
    } else if (key == "frames") {
        std::string why;
        if (!ParseFrames(value, &frames, &why))
            throw TrafficLineError(why);
    }
}

// Takes the widest phase over the frames; 0 when there are no frames or only CS# low pulses, as
// these have no phases.
int PaSFlashLine::LinesUsed() const
{
    int lines = 0;
    for (const PaSFlashLineFrame &frame : frames) {
        for (const PaSFlashLinePhase &phase : frame.phases) {
            // These phases carry no bits, and their default of 1 line would otherwise count.
            if (phase.kind == PaSFlashLinePhase::Dummy || phase.kind == PaSFlashLinePhase::HighGlitch)
                continue;
            const bool deviceSingle = phase.kind == PaSFlashLinePhase::DeviceData && phase.lines == 1;
            lines = std::max(lines, deviceSingle ? 2 : phase.lines);
        }
    }
    return lines;
}

namespace PaSFlashFramesLine {

// Splits the list at semicolons and each frame at spaces, then reads each word by its key; a word
// without = is a byte, dtr or ~. Frames are gathered in out, so *frames keeps its old content when
// a token is refused.
bool ParseFrames(const std::string &quoted, std::vector<PaSFlashLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The length test stops a lone quote from passing as both the first and the last one.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    std::vector<PaSFlashLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        PaSFlashLineFrame frame;
        // Points into frame.phases, so a push_back there can leave it dangling. Each branch that
        // adds a phase and can be followed by a data byte therefore clears it or sets it anew; dtr
        // and gap= add none and let the run go on.
        PaSFlashLinePhase *run = nullptr; // the data run bytes join
        bool any = false;
        while (words >> word) {
            any = true;
            uint8_t byte = 0;
            int lines = 1;
            bool withLines = false;
            const size_t equals = word.find('=');
            const std::string key = equals == std::string::npos ? std::string() : word.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
            if (word == "dtr") {
                frame.dtr = true;
                continue;
            }
            if (word == "~") {
                // Only right behind the command, since the byte and its line count are copied from
                // there: 9F gives 60.
                if (frame.phases.empty() || frame.phases.back().kind != PaSFlashLinePhase::Command)
                    return fail("\"~\" follows the command");
                PaSFlashLinePhase mirror = frame.phases.back();
                mirror.kind = PaSFlashLinePhase::Mirror;
                mirror.bytes[0] = uint8_t(~mirror.bytes[0]);
                frame.phases.push_back(mirror);
                run = nullptr;
                continue;
            }
            if (key == "gap") {
                if (!HexDigits(value) || !std::all_of(value.begin(), value.end(), ::isdigit))
                    return fail("\"" + word + "\" needs a time in ns");
                // An explicit 0 differs from the default of -1, which AppendFrame replaces by four
                // clocks.
                frame.gapNs = int64_t(std::stoull(value));
                continue;
            }
            if (key == "glitch") {
                const size_t colon = value.find(':');
                const std::string side = value.substr(0, colon);
                const std::string ns = colon == std::string::npos ? std::string() : value.substr(colon + 1);
                // Zero is refused because lowGlitchNs at 0 means that the frame is no low pulse.
                if ((side != "low" && side != "high") || !HexDigits(ns) ||
                    !std::all_of(ns.begin(), ns.end(), ::isdigit) || std::stoull(ns) == 0)
                    return fail("\"" + word + "\" is glitch=low:NS or glitch=high:NS");
                if (side == "low") {
                    frame.lowGlitchNs = std::stoull(ns);
                } else {
                    PaSFlashLinePhase high;
                    high.kind = PaSFlashLinePhase::HighGlitch;
                    high.count = std::stoull(ns);
                    frame.phases.push_back(high);
                }
                run = nullptr;
                continue;
            }
            if (key == "a") {
                const size_t at = value.find('@');
                const std::string digits = value.substr(0, at);
                if (!HexDigits(digits) || digits.size() % 2 || digits.size() > 8)
                    return fail("\"" + word + "\" is no address of 1 to 4 bytes");
                PaSFlashLinePhase address;
                address.kind = PaSFlashLinePhase::Address;
                for (size_t k = 0; k < digits.size(); k += 2)
                    address.bytes.push_back(uint8_t(std::stoul(digits.substr(k, 2), nullptr, 16)));
                // ByteWord expects a byte in front of @m, so 00 is put there just to have the line
                // count checked; the parsed byte is dropped.
                if (at != std::string::npos && !ByteWord("00" + value.substr(at), &byte, &address.lines, &withLines))
                    return fail("\"" + word + "\" has lines other than 1, 2, 4 or 8");
                frame.phases.push_back(address);
                run = nullptr;
                continue;
            }
            if (key == "d") {
                // Three digits cap the count at 999, and with it the units AppendFrame creates. A
                // count of 0 adds no units but still ends a data run.
                if (value.empty() || !std::all_of(value.begin(), value.end(), ::isdigit) || value.size() > 3)
                    return fail("\"" + word + "\" is no dummy count");
                PaSFlashLinePhase dummy;
                dummy.kind = PaSFlashLinePhase::Dummy;
                dummy.count = std::stoull(value);
                frame.phases.push_back(dummy);
                run = nullptr;
                continue;
            }
            if (key == "i" || key == "o") {
                PaSFlashLinePhase data;
                data.kind = key == "i" ? PaSFlashLinePhase::HostData : PaSFlashLinePhase::DeviceData;
                frame.phases.push_back(data);
                run = &frame.phases.back();
                std::stringstream bytes(value);
                std::string part;
                while (std::getline(bytes, part, ',')) {
                    if (!ByteWord(part, &byte, &lines, &withLines))
                        return fail("\"" + part + "\" is no data byte");
                    run->bytes.push_back(byte);
                    // The last @m seen holds for the whole run: o=EF,40 18@4 sends all three bytes
                    // on 4 lines.
                    if (withLines)
                        run->lines = lines;
                }
                continue;
            }
            if (!key.empty())
                return fail("\"" + word + "\" is no serial-flash token");
            if (!ByteWord(word, &byte, &lines, &withLines))
                return fail("\"" + word + "\" is no serial-flash token");
            // A bare byte belongs to the open run; with none open it can only be the command.
            if (run) {
                run->bytes.push_back(byte);
                if (withLines)
                    run->lines = lines;
                continue;
            }
            if (!frame.phases.empty())
                return fail("\"" + word + "\": a command byte begins the frame");
            PaSFlashLinePhase command;
            command.kind = PaSFlashLinePhase::Command;
            command.lines = lines;
            command.bytes.push_back(byte);
            frame.phases.push_back(command);
        }
        // Blank segments are passed over, so a semicolon at the end is allowed.
        if (!any)
            continue;
        if (frame.lowGlitchNs && !frame.phases.empty())
            return fail("glitch=low stands alone in its frame");
        if (!frame.lowGlitchNs && (frame.phases.empty() || frame.phases.front().kind != PaSFlashLinePhase::Command))
            return fail("a frame begins with its command byte");
        // i= and o= may stand alone with their bytes following as words, so only here is it known
        // that none came.
        for (const PaSFlashLinePhase &phase : frame.phases) {
            if ((phase.kind == PaSFlashLinePhase::HostData || phase.kind == PaSFlashLinePhase::DeviceData) &&
                phase.bytes.empty())
                return fail("a data run without bytes");
        }
        out.push_back(frame);
    }
    if (out.empty())
        return fail("no frames");
    *frames = std::move(out);
    return true;
}

// Collects the CS# fall, the units and the CS# rise as masked changes and builds the levels from
// them at the end. At 50 MHz a clock is 20000 ps, so with fromPs 0 and no gap= CS# falls at 80000,
// the first cycle starts at 90000 and its rising edge is at 100000.
uint64_t AppendFrame(const PaSFlashLineFrame &frame, uint64_t clockHz, uint64_t tclqvPs, uint64_t fromPs,
                     std::vector<Step> &steps, TrafficFrameFields *where)
{
    // The lower bound of 1 Hz avoids a division by zero.
    const uint64_t period = kPsPerSecond / std::max<uint64_t>(1, clockHz);
    const uint64_t half = period / 2;
    const uint64_t quarter = period / 4;
    const uint64_t gap = frame.gapNs >= 0 ? uint64_t(frame.gapNs) * 1000 : 4 * period;
    TrafficFrameFields fields;
    // A name seen before gets another sample, as data does for each byte; a new one goes to the
    // end of the list.
    const auto field = [&](const char *name, uint64_t ps) {
        for (TrafficFrameField &f : fields) {
            if (f.name == name) {
                f.samples.push_back(ps);
                return;
            }
        }
        fields.push_back({name, {ps}});
    };
    // Level changes by mask, put in time order at the end: a device bit's
    // tCLQV may reach past the rising edge.
    struct Change
    {
        uint64_t ps;
        uint32_t mask;
        uint32_t bits;
    };
    std::vector<Change> pending;
    const auto change = [&](uint64_t ps, uint32_t mask, uint32_t bits) { pending.push_back({ps, mask, bits & mask}); };
    uint32_t levels = kIdle;

    const uint64_t t0 = fromPs + gap;
    field("start", t0);
    change(t0, 1u << kCs, 0);
    if (frame.lowGlitchNs) {
        change(t0 + frame.lowGlitchNs * 1000, 1u << kCs, 1u << kCs);
        field("end", t0 + frame.lowGlitchNs * 1000);
    } else {
        std::vector<Unit> units;
        for (const PaSFlashLinePhase &phase : frame.phases) {
            switch (phase.kind) {
            case PaSFlashLinePhase::Command:
                AddBits(units, phase.bytes, phase.lines, false, "cmd", false);
                break;
            case PaSFlashLinePhase::Mirror:
                AddBits(units, phase.bytes, phase.lines, false, "mirror", false);
                break;
            case PaSFlashLinePhase::Address:
                AddBits(units, phase.bytes, phase.lines, false, "addr", false);
                break;
            case PaSFlashLinePhase::HostData:
            case PaSFlashLinePhase::DeviceData:
                AddBits(units, phase.bytes, phase.lines, phase.kind == PaSFlashLinePhase::DeviceData, "data", true);
                break;
            case PaSFlashLinePhase::Dummy:
                for (uint64_t k = 0; k < phase.count; ++k) {
                    Unit u;
                    u.dummy = true;
                    units.push_back(u);
                }
                break;
            case PaSFlashLinePhase::HighGlitch: {
                Unit u;
                u.dummy = true;
                u.highBeforeNs = phase.count;
                u.lines = 0; // a marker, no unit of its own
                units.push_back(u);
                break;
            }
            }
        }
        const uint32_t sioMask = 0xFFu << kSio0;
        uint64_t cycleStart = t0 + half;
        size_t slot = 0; // units placed, markers not counted
        for (const Unit &u : units) {
            if (u.lines == 0) {
                // CS# high with the clock low, then the cycles go on.
                const uint64_t at = frame.dtr && slot % 2 ? cycleStart + period : cycleStart;
                change(at, 1u << kCs, 1u << kCs);
                change(at + u.highBeforeNs * 1000, 1u << kCs, 0);
                // Later units move by the pulse and half a clock, so the next cycle keeps its
                // distance from the CS# fall. slot stays as it is, which keeps the rising and
                // falling units of dtr in turn.
                cycleStart += u.highBeforeNs * 1000 + half;
                continue;
            }
            const uint32_t bits = u.dummy ? sioMask : UnitLevels(0, u.group, u.lines, u.device);
            const uint32_t dqs = u.device ? 1u << kDqs : 0;
            if (!frame.dtr) {
                const uint64_t fall = cycleStart;
                const uint64_t rise = cycleStart + half;
                change(fall, 1u << kSclk, 0);
                change(u.device ? fall + tclqvPs : fall, sioMask, bits);
                change(rise, (1u << kSclk) | (1u << kDqs), (1u << kSclk) | dqs);
                change(fall + period, 1u << kDqs, 0);
                if (u.field)
                    field(u.field, u.device ? fall : rise);
                cycleStart += period;
            } else if (slot % 2 == 0) {
                change(cycleStart, 1u << kSclk, 0);
                // In a cycle that starts at 90000 at 50 MHz, this unit's bits change at 95000 for
                // the edge at 100000, and the next unit's at 105000 for the edge at 110000.
                // tclqvPs plays no part with dtr.
                change(cycleStart + quarter, sioMask, bits);
                change(cycleStart + half, (1u << kSclk) | (1u << kDqs), (1u << kSclk) | dqs);
                if (u.field)
                    field(u.field, cycleStart + half);
            } else {
                change(cycleStart + half + quarter, sioMask, bits);
                change(cycleStart + period, (1u << kSclk) | (1u << kDqs), 0);
                if (u.field)
                    field(u.field, cycleStart + period);
                cycleStart += period;
            }
            ++slot;
        }
        // An odd unit count leaves the last cycle at its rising edge, so the cycle is finished
        // before the clock returns low.
        if (frame.dtr && slot % 2)
            cycleStart += period;
        change(cycleStart, (1u << kSclk) | (1u << kDqs), 0);
        const uint64_t end = cycleStart + half;
        change(end, (1u << kCs) | sioMask | (1u << kDqs), (1u << kCs) | sioMask);
        field("end", end);
    }
    // Stable, so that changes of the same instant keep the order in which they were added; where
    // two touch the same line, the later one wins.
    std::stable_sort(pending.begin(), pending.end(), [](const Change &a, const Change &b) { return a.ps < b.ps; });
    for (const Change &c : pending) {
        levels = (levels & ~c.mask) | c.bits;
        // Changes at one instant share a step, so no level between them is seen, as when the clock
        // falls and the bits move together.
        if (!steps.empty() && steps.back().ps == c.ps)
            steps.back().levels = levels;
        else
            steps.push_back({c.ps, levels});
    }
    if (where)
        *where = fields;
    // "end" is added last and under a name of its own, so the last field's last sample is the CS#
    // rise.
    return fields.back().samples.back();
}

} // namespace PaSFlashFramesLine
