/*
 * Reads the tune and tune-fault lines of a traffic description and writes a made-up tuning run as
 * 16-byte records. ParseLine fills a TuningTraffic; Records hands it with one run's settings to a
 * Writer, whose Run sends the start-up commands and then the transfers. Time advances in
 * picoseconds and Put appends the records, so the order of calls is the order of the output.
 * Passes checks a line's tap against its eye, and a miss flips one bit. Running counts of
 * commands, triggers and blocks decide the clock, the moving tap and the zero blocks.
 */
#include "instrument/TuningTraffic.h"

#include "instrument/PaBusTokenForms.h"
#include "instrument/PaStorageFrames.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficTokens.h"

#include <cstring>
#include <sstream>

namespace {

using TrafficTokens::Number;

bool Fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

std::string Trim(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Takes one bit per element, first sent first, with polynomial 0x1021 and a start value of 0. A
// lone 1 bit gives 0x1021, and a run of zeros stays 0.
uint16_t Crc16(const std::vector<uint8_t> &bits)
{
    uint16_t crc = 0;
    for (uint8_t bit : bits) {
        const bool top = (crc >> 15) & 1;
        crc = uint16_t(crc << 1);
        if ((bit & 1) != top)
            crc ^= 0x1021;
    }
    return crc;
}

constexpr int kClk = 0, kCmd = 4, kResp = 5;
int WrD(int n)
{
    return 6 + 2 * n;
}
int RdD(int n)
{
    return 7 + 2 * n;
}

// Writes the records of one run.
class Writer
{
public:
    Writer(const TuningTraffic &t, const TuningRunInput &in) : t(t), in(in), rng(in.seed ^ 0x7475E3ull)
    {
        // Ticks of a time in ps, exactly: time x num / den.
        const uint64_t rate = PaStream::TickRate(in.sampleRate);
        // Euclid's algorithm leaves the greatest common divisor in a. At a tick rate of 250 MHz
        // that is 250000000, which gives tickNum 1 and tickDen 4000: one tick per 4000 ps, with no
        // rounding in the ratio.
        uint64_t a = rate, b = 1000000000000ull;
        while (b) {
            const uint64_t t = a % b;
            a = b;
            b = t;
        }
        tickNum = rate / a;
        tickDen = 1000000000000ull / a;
    }

    std::vector<uint8_t> Run();

private:
    struct Frame
    {
        std::vector<uint8_t> bytes;
        int kind = 0; // 0 48-bit with CRC7, 1 136-bit, 2 without CRC
    };

    // The last entry in list order whose command count has been reached wins; until then the first
    // entry holds. With 400000,200000000@8 the change comes once eight commands are out, so the
    // eighth command's own response already runs at 200 MHz.
    uint64_t ClockHz() const
    {
        uint64_t hz = t.clocks.empty() ? 200000000ull : t.clocks.front().first;
        for (const auto &c : t.clocks)
            if (commandIndex >= c.second)
                hz = c.first;
        return hz;
    }
    void Advance(uint64_t periods) { timePs += periods * (1000000000000ull / ClockHz()); }
    void Put(uint32_t w, uint64_t f)
    {
        // Whole multiples of tickDen and the rest are scaled apart, since timePs times tickNum at
        // once could overflow 64 bits in a long run.
        const uint64_t tick = timePs / tickDen * tickNum + (timePs % tickDen) * tickNum / tickDen;
        uint64_t delta = tick - lastTick;
        lastTick = tick;
        // The difference shares its word with the flags, so it must fit 24 bits. A longer gap is
        // cut, and as lastTick has already moved on, the cut time is not made up later.
        if (delta > 0xFFFFFF)
            delta = 0xFFFFFF;
        w |= uint32_t(delta);
        uint8_t r[16] = {};
        std::memcpy(r, &w, 4);
        std::memcpy(r + 4, &f, 8);
        out.insert(out.end(), r, r + 16);
    }
    void PutFrame(const Frame &frame, bool spoil, bool sameTick, uint32_t endW)
    {
        std::vector<uint8_t> bytes = frame.bytes;
        uint8_t crc = 0x7F;
        if (frame.kind == 0)
            crc = PaStorageFrames::Crc7(bytes.data(), bytes.size());
        else if (frame.kind == 1)
            crc = PaStorageFrames::Crc7(bytes.data() + 1, bytes.size() - 1);
        // Must come after the CRC is worked out, so that the flipped bit disagrees with it. For
        // five bytes r % 32 + 8 picks one of bits 8 to 39.
        if (spoil) {
            const uint64_t r = rng.Next();
            const int bit = int(r % uint64_t(bytes.size() * 8 - 8)) + 8; // never the first byte's kind
            bytes[size_t(bit / 8)] ^= uint8_t(0x80 >> (bit % 8));
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (!sameTick || i == 0)
                Advance(8);
            Put(0, (i == 0 ? 0x8ull : 0) | 0x4ull | (uint64_t(bytes[i]) << 48));
        }
        if (!sameTick)
            Advance(8);
        Put(endW, 0x10ull | (uint64_t((crc << 1) | 1) << 48));
        Advance(2);
    }
    bool Passes(int entry, int tap) const;
    // With bit 16 of the channel word set, the tap moves on by one per finished trigger and wraps
    // at 32: start 30 after three triggers samples at 1. Otherwise it stays at its start.
    int SampledTap(int entry) const
    {
        const uint32_t start = in.tap[entry] & 31;
        return (in.channel[entry] & 0x10000) ? int((start + uint32_t(triggers)) % 32) : int(start);
    }
    bool IsTrigger(int command) const
    {
        for (int c : in.triggerCommands)
            if (c == command)
                return true;
        return false;
    }
    void Command(int index, uint32_t argument, int response, bool trigger = false);
    void Block(bool write, bool last, bool triggerEnd);
    void Start();

    const TuningTraffic &t;
    const TuningRunInput &in;
    PaBusTokenForms::Choices rng;
    uint64_t tickNum = 1;
    uint64_t tickDen = 1;
    uint64_t timePs = 0;
    uint64_t lastTick = 0;
    int commandIndex = 0;
    // Triggers finished so far. It goes up only after the closing record, so a response or block
    // is sampled at the tap from before it.
    int triggers = 0;
    uint64_t blockNumber = 0;
    bool ddr = false;
    int lines = 1;
    std::vector<uint8_t> out;
};

// Tells whether a tap lies in the eye of its line. A line's own entry beats DAT*, the last of
// several equal entries counts, and a line with no entry passes at any tap.
bool Writer::Passes(int entry, int tap) const
{
    std::string own;
    bool data = false;
    if (entry == kCmd)
        own = "CMD";
    else if (entry == kResp)
        own = "RESP";
    else if (entry >= 6) {
        const int n = (entry - 6) / 2;
        own = ((entry - 6) % 2 ? "RdD" : "WrD") + std::to_string(n);
        data = true;
    } else {
        return true;
    }
    const TuningTraffic::EyeEntry *found = nullptr;
    for (const auto &e : t.eye)
        if (e.line == own)
            found = &e;
    if (!found && data)
        for (const auto &e : t.eye)
            if (e.line == "DAT*")
                found = &e;
    if (!found)
        return true;
    // Only the upper edge moves. For an eye of 8-20 with widen 2, lift 1, 3 steps and 900 mV it
    // becomes 20 + 6 + 2 = 28. The 50 mV steps are counted whole, so 849 mV adds nothing.
    int high = found->high + t.widen * in.todlySteps;
    if (in.thresholdMv > 800)
        high += t.lift * ((in.thresholdMv - 800) / 50);
    return tap >= found->low && tap <= high;
}

void Writer::Command(int index, uint32_t argument, int response, bool trigger)
{
    const bool cmdSpoiled = !Passes(kCmd, int(in.tap[kCmd] & 31));
    Frame cmd;
    cmd.bytes = {uint8_t(0x40 | index), uint8_t(argument >> 24), uint8_t(argument >> 16),
                 uint8_t(argument >> 8), uint8_t(argument)};
    Advance(16);
    PutFrame(cmd, cmdSpoiled, t.sameTick, 0);
    ++commandIndex;
    if (response < 0)
        return;
    Advance(16);
    Frame resp;
    if (response == 2) {
        resp.kind = 1;
        resp.bytes.assign(16, 0);
        resp.bytes[0] = 0x3F;
        for (size_t i = 1; i < 16; ++i)
            resp.bytes[i] = uint8_t(rng.Next());
    } else if (response == 3) {
        resp.kind = 2;
        resp.bytes = {0x3F, 0xC0, 0xFF, 0x80, 0x00};
    } else {
        resp.bytes = {uint8_t(index), 0x00, 0x00, 0x09, 0x00};
    }
    const bool respFails = !Passes(kResp, SampledTap(kResp)) || cmdSpoiled;
    // Without trigger commands, each answered command ends a trigger, those of Start included; a
    // command without a response never does.
    const bool endsTrigger = trigger || (in.triggerCommands.empty());
    PutFrame(resp, respFails, false, endsTrigger ? (1u << 28) : 0);
    if (endsTrigger)
        ++triggers;
}

void Writer::Block(bool write, bool last, bool triggerEnd)
{
    const int length = t.blockLength > 0 ? t.blockLength : t.length;
    const int d = ddr ? 2 : 1;
    ++blockNumber;
    // With zero = 4, blocks 4, 8 and so on hold only zeros and take no random numbers. The count
    // runs on across transfers.
    const bool zero = t.zero > 0 && blockNumber % uint64_t(t.zero) == 0;
    std::vector<uint8_t> data(static_cast<size_t>(length));
    for (auto &b : data)
        b = zero ? 0 : uint8_t(rng.Next());
    // Samples of each line and edge.
    const int perLine = length * 8 / lines; // all edges together
    std::vector<std::vector<uint8_t>> edge[2];
    edge[0].assign(size_t(lines), {});
    edge[1].assign(size_t(lines), {});
    for (int s = 0; s < perLine; ++s) {
        const int bitBase = s * lines; // bit position in the byte stream, MSB first
        for (int k = 0; k < lines; ++k) {
            const int bit = bitBase + (lines - 1 - k);
            const uint8_t v = (data[size_t(bit / 8)] >> (7 - bit % 8)) & 1;
            edge[d == 2 ? s % 2 : 0][size_t(k)].push_back(v);
        }
    }
    for (int e = 0; e < d; ++e)
        for (int k = 0; k < lines; ++k) {
            auto &bits = edge[e][size_t(k)];
            const uint16_t crc = Crc16(bits);
            for (int i = 15; i >= 0; --i)
                bits.push_back((crc >> i) & 1);
        }
    // A failing line gets one of its bits flipped.
    for (int k = 0; k < lines; ++k) {
        const int entry = write ? WrD(k) : RdD(k);
        // All-zero blocks pass at any tap. The flip hits the first edge only and may fall in the
        // CRC bits, which breaks the match just as well.
        if (!zero && !Passes(entry, SampledTap(entry))) {
            auto &bits = edge[0][size_t(k)];
            bits[size_t(rng.Next() % bits.size())] ^= 1;
        }
    }
    size_t samples = edge[0][0].size();
    // A block of 512 bytes on four lines at one edge has 1024 + 16 = 1040 samples and is cut to
    // 1016, losing the CRC and the last 8 data samples. At 24 or fewer only the end record is
    // written.
    if (t.cutBlock)
        samples = samples > 24 ? samples - 24 : 0;
    Advance(4);
    for (size_t i = 0; i < samples; ++i) {
        uint64_t first = 0, second = 0;
        for (int k = 0; k < lines; ++k) {
            first |= uint64_t(edge[0][size_t(k)][i]) << k;
            if (d == 2 && i < edge[1][size_t(k)].size())
                second |= uint64_t(edge[1][size_t(k)][i]) << k;
        }
        uint64_t f = 0x2ull | (first << 40);
        if (d == 2)
            f |= 0x1ull | (second << 32);
        if (i == 0)
            f |= 0x100ull;
        Advance(1);
        Put(0, f);
    }
    Advance(1);
    const bool endsTrigger = last && triggerEnd;
    Put(endsTrigger ? (1u << 28) : 0, 0x200ull);
    if (endsTrigger)
        ++triggers;
}

// Leaves lines and ddr as Block needs them. Eight commands go out on eMMC and eleven on SD, all
// but the first answered. The first transfer command therefore has count 8 or 11 for clock=, and
// without trigger commands a moving tap is by then 7 or 10 steps on.
void Writer::Start()
{
    if (t.emmc) {
        Command(0, 0, -1);
        Command(1, 0x40FF8080, 3);
        Command(2, 0, 2);
        Command(3, 0x00010000, 1);
        Command(7, 0x00010000, 1);
        const uint32_t widthValue = t.width == 8 ? 2 : (t.width == 4 ? 1 : 0);
        if (t.enter == "hs400") {
            Command(6, 0x03B70000 | ((t.width == 8 ? 6u : 5u) << 8), 1);
            lines = t.width;
            ddr = true;
            Command(6, 0x03B90300, 1);
            lines = 8;
        } else {
            Command(6, t.enter == "hs" ? 0x03B90100 : 0x03B90200, 1);
            lines = t.enter == "hs" ? 1 : 8;
            Command(6, 0x03B70000 | (widthValue << 8), 1);
            lines = t.width;
        }
    } else {
        Command(0, 0, -1);
        Command(8, 0x1AA, 1);
        Command(55, 0, 1);
        Command(41, 0x51FF8000, 3);
        Command(2, 0, 2);
        Command(3, 0, 1);
        Command(7, 0x00010000, 1);
        Command(55, 0x00010000, 1);
        Command(6, t.width == 4 ? 2 : 0, 1);
        lines = t.width == 4 ? 4 : 1;
        static const char *const kModes[] = {"sdr12", "sdr25", "sdr50", "sdr104", "ddr50"};
        // The position in kModes is the low digit of the argument: sdr104 is 3 and gives
        // 0x80FFFFF3, ddr50 is 4 and turns on the second edge.
        uint32_t group = 2;
        for (uint32_t i = 0; i < 5; ++i)
            if (t.enter == kModes[i])
                group = i;
        Command(6, 0x80FFFFF0u | group, 1);
        ddr = group == 4;
    }
    Command(16, uint32_t(t.length), 1);
}

std::vector<uint8_t> Writer::Run()
{
    Start();
    uint32_t address = 0;
    // One transfer per trigger command the run is to see.
    for (int i = 0; i < in.commands; ++i) {
        switch (t.transfer) {
        case TuningTraffic::Transfer::Read:
        case TuningTraffic::Transfer::Write: {
            const bool write = t.transfer == TuningTraffic::Transfer::Write;
            const int index = write ? 25 : 18;
            const bool trigger = IsTrigger(index);
            // When 18 or 25 is a trigger command, its trigger ends with the last block, so the
            // response must not count one as well.
            Command(index, address, 1, false);
            for (int b = 0; b < t.blocks; ++b)
                Block(write, b + 1 == t.blocks, trigger);
            Command(12, 0, 1);
            address += uint32_t(t.blocks);
            break;
        }
        case TuningTraffic::Transfer::Command:
            Command(16, uint32_t(t.length), 1, IsTrigger(16));
            break;
        }
    }
    // out is a member, so a plain return would copy it; the move empties it, which makes a Writer
    // good for one Run.
    return std::move(out);
}

} // namespace

// Adds one line's tokens to what earlier lines set. A tune-fault line may come before or after the
// tune line and may be repeated; any other first word is read as the tune line. On false, keys
// before the bad one are already stored.
bool TuningTraffic::ParseLine(const std::vector<std::string> &tokens, std::string *error)
{
    if (tokens.empty())
        return Fail(error, "empty line");
    try {
        if (tokens[0] == "tune-fault") {
            if (tokens.size() != 2)
                return Fail(error, "tune-fault takes one form");
            const std::string &f = tokens[1];
            if (f == "same-tick")
                sameTick = true;
            else if (f == "cut-block")
                cutBlock = true;
            else if (f == "endless")
                endless = true;
            else if (f.compare(0, 13, "block-length=") == 0)
                blockLength = int(Number(f.substr(13), 65536));
            else
                return Fail(error, "unknown tune-fault \"" + f + "\"");
            return true;
        }
        if (present)
            return Fail(error, "only one tune line");
        bool enterGiven = false;
        if (tokens.size() < 2 || tokens[1].find('=') != std::string::npos)
            return Fail(error, "a tune line needs a name");
        name = tokens[1];
        for (size_t i = 2; i < tokens.size(); ++i) {
            const std::string &token = tokens[i];
            const size_t eq = token.find('=');
            if (eq == std::string::npos)
                return Fail(error, "\"" + token + "\" is not key=value");
            const std::string key = token.substr(0, eq);
            const std::string value = TrafficTokens::Unquoted(token.substr(eq + 1));
            if (key == "bus") {
                if (value != "emmc" && value != "sd")
                    return Fail(error, "bus= takes emmc or sd");
                emmc = value == "emmc";
            } else if (key == "clock") {
                clocks.clear();
                std::stringstream list(value);
                std::string item;
                while (std::getline(list, item, ',')) {
                    const size_t at = item.find('@');
                    const uint64_t hz = Number(item.substr(0, at), 1000000000ull);
                    const int from = at == std::string::npos ? 0 : int(Number(item.substr(at + 1), 1000000));
                    if (hz == 0)
                        return Fail(error, "clock= needs Hz above 0");
                    clocks.emplace_back(hz, from);
                }
                if (clocks.empty())
                    return Fail(error, "clock= is empty");
            } else if (key == "enter") {
                static const char *const kKnown[] = {"hs",    "hs200", "hs400",  "sdr12",
                                                     "sdr25", "sdr50", "sdr104", "ddr50"};
                bool known = false;
                for (const char *k : kKnown)
                    known = known || value == k;
                if (!known)
                    return Fail(error, "unknown enter= \"" + value + "\"");
                enter = value;
                enterGiven = true;
            } else if (key == "width") {
                width = int(Number(value, 8));
                if (width != 1 && width != 4 && width != 8)
                    return Fail(error, "width= takes 1, 4 or 8");
            } else if (key == "transfer") {
                if (value == "read")
                    transfer = Transfer::Read;
                else if (value == "write")
                    transfer = Transfer::Write;
                else if (value == "cmd")
                    transfer = Transfer::Command;
                else
                    return Fail(error, "transfer= takes read, write or cmd");
            } else if (key == "blocks") {
                blocks = int(Number(value, 65535));
                if (blocks < 1)
                    return Fail(error, "blocks= needs at least 1");
            } else if (key == "length") {
                length = int(Number(value, 4096));
                if (length < 1)
                    return Fail(error, "length= needs 1-4096");
            } else if (key == "zero") {
                zero = int(Number(value, 1000000));
            } else if (key == "widen") {
                widen = int(Number(value, 31));
            } else if (key == "lift") {
                lift = int(Number(value, 31));
            } else if (key == "eye") {
                eye.clear();
                std::stringstream list(value);
                std::string item;
                while (std::getline(list, item, ';')) {
                    item = Trim(item);
                    if (item.empty())
                        continue;
                    const size_t e = item.find('=');
                    if (e == std::string::npos)
                        return Fail(error, "eye entry \"" + item + "\" needs line=low-high");
                    EyeEntry entry;
                    entry.line = Trim(item.substr(0, e));
                    uint64_t low = 0, high = 0;
                    TrafficTokens::Range(Trim(item.substr(e + 1)), &low, &high);
                    if (low > 31 || high > 31 || low > high)
                        return Fail(error, "eye range of " + entry.line + " outside 0-31");
                    entry.low = int(low);
                    entry.high = int(high);
                    eye.push_back(entry);
                }
            } else {
                return Fail(error, "unknown tune key \"" + key + "\"");
            }
        }
        // The default depends on the bus, and bus= may come after enter= or be left out, so both
        // this and the check below wait for the end of the loop.
        if (!enterGiven)
            enter = emmc ? "hs200" : "sdr104";
        if (emmc ? (enter.compare(0, 2, "hs") != 0) : (enter.compare(0, 2, "hs") == 0))
            return Fail(error, "enter=" + enter + " is not a switch of that bus");
        present = true;
        return true;
    } catch (const TrafficLineError &e) {
        return Fail(error, e.text);
    }
}

namespace TuningHost {

std::vector<uint8_t> Records(const TuningTraffic &traffic, const TuningRunInput &input)
{
    Writer writer(traffic, input);
    return writer.Run();
}

// Turns a delay given as whole periods (bits 0 to 2) and eighths (bits 4 to 6) of a 300 MHz clock
// into 500 ps steps, rounded to the nearest. 0x12 is 2 periods and 1 eighth, about 7083 ps or
// 14.17 steps, so 14.
int TodlySteps(uint8_t byte2)
{
    const int periods = byte2 & 7;
    const int eighths = (byte2 >> 4) & 7;
    const double ps = periods * (1e12 / 300e6) + eighths * (1e12 / 300e6 / 8);
    return int(ps / 500.0 + 0.5);
}

} // namespace TuningHost
