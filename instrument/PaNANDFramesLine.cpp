/*
 * Draws NAND traffic as level changes on the bus lines. SetKey takes the options one by one and
 * passes frames= to ParseFrames, which turns the quoted text into lists of cycles; Check judges
 * options that depend on each other, so it belongs after the last key. AppendFrame lays a frame
 * out as changes placed by a quarter-cycle position plus a nanosecond delay, and returns where the
 * next frame may begin.
 */
#include "instrument/PaNANDFramesLine.h"

#include "instrument/TrafficTokens.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace {

// In microseconds; the refusal text below repeats the number.
constexpr uint64_t kNandMaxBusyUs = 10000000;

// The length must fit exactly, which also keeps the later stoul in range.
bool NandHex(const std::string &word, size_t digits)
{
    return word.size() == digits &&
           std::all_of(word.begin(), word.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

uint32_t NandBit(int role)
{
    return 1u << role;
}

uint32_t NandIoMask(bool x16)
{
    return (x16 ? 0xFFFFu : 0xFFu) << PaNANDLine::Io0;
}

} // namespace

namespace PaNANDFramesLine {

// Each stretch between semicolons is one frame, and the kind set by a letter lasts until the next
// letter, starting as a read. The result is built aside and moved out at the end, so a refused
// text leaves the caller's frames alone. A blank stretch is refused, while one with just a letter
// or a bar is a frame without cycles.
bool ParseFrames(const std::string &quoted, std::vector<std::vector<PaNANDLineCycle>> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    std::vector<std::vector<PaNANDLineCycle>> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        std::vector<PaNANDLineCycle> frame;
        PaNANDLineCycle::Kind kind = PaNANDLineCycle::Read;
        bool any = false;
        while (words >> word) {
            any = true;
            PaNANDLineCycle cycle;
            if (word == "C" || word == "A" || word == "D" || word == "P" || word == "W") {
                // W and D both give reads; P gives data clocked by WE#.
                kind = word == "C"   ? PaNANDLineCycle::Command
                       : word == "A" ? PaNANDLineCycle::Address
                       : word == "P" ? PaNANDLineCycle::Written
                                     : PaNANDLineCycle::Read;
                continue;
            }
            if (word == "|")
                continue;
            if (word == "ready") {
                cycle.kind = PaNANDLineCycle::Ready;
            } else if (word.compare(0, 5, "busy=") == 0) {
                char *end = nullptr;
                const double us = std::strtod(word.c_str() + 5, &end);
                // strtod also takes signs, exponents, inf and nan, so the number itself is tested.
                // The negated comparison catches nan, and *end catches trailing text as in
                // busy=5us.
                if (word.size() == 5 || *end || !(us >= 0) || us > double(kNandMaxBusyUs))
                    return fail("\"" + word + "\" needs 0 to 10000000 us");
                cycle.kind = PaNANDLineCycle::Busy;
                cycle.busyNs = uint64_t(std::llround(us * 1000));
            } else if (word.compare(0, 3, "rnd") == 0 || word.compare(0, 3, "ce=") == 0 || word == "edge" ||
                       word.compare(0, 8, "unknown=") == 0 || word.compare(0, 8, "endless=") == 0) {
                return fail("\"" + word + "\" is a record form, not a cycle on the wire");
            } else if (NandHex(word, 2) || (kind == PaNANDLineCycle::Read && NandHex(word, 4))) {
                // Four digits are a 16-bit read word (after W, or D on x16).
                cycle.kind = kind;
                // Whether the bus is wide enough for four digits is left to Check, as x16 may come
                // after frames=.
                cycle.value = uint16_t(std::stoul(word, nullptr, 16));
            } else {
                return fail("\"" + word + "\" is no NAND token");
            }
            frame.push_back(cycle);
        }
        if (!any)
            return fail("empty frame");
        out.push_back(frame);
    }
    if (out.empty())
        return fail("no frames");
    *frames = std::move(out);
    return true;
}

} // namespace PaNANDFramesLine

bool PaNANDLine::TakesKey(const std::string &key)
{
    return key == "x16" || key == "ddr" || key == "rev-re" || key == "trea" || key == "tdqsq" || key == "frames";
}

// Expects a key that TakesKey accepts; another one changes nothing. A repeated frames= replaces
// the earlier list.
void PaNANDLine::SetKey(const std::string &key, const std::string &value)
{
    if (key == "x16" || key == "ddr" || key == "rev-re") {
        if (!value.empty())
            throw TrafficLineError(key + " takes no value");
        (key == "x16" ? x16 : key == "ddr" ? ddr : reversedRe) = true;
    } else if (key == "trea" || key == "tdqsq") {
        (key == "trea" ? treaNs : tdqsqNs) = TrafficTokens::Number(value, 1000000);
    } else if (key == "frames") {
        std::string why;
        if (!PaNANDFramesLine::ParseFrames(value, &frames, &why))
            throw TrafficLineError(why);
    }
}

void PaNANDLine::Check(size_t ioLines, bool hasDqs) const
{
    if (ioLines != (x16 ? 16u : 8u))
        throw TrafficLineError(std::string("io= needs ") + (x16 ? "16" : "8") + " lines, not " +
                               std::to_string(ioLines));
    if (ddr && !hasDqs)
        throw TrafficLineError("ddr needs dqs=");
    if (frames.empty())
        throw TrafficLineError("frames missing");
    for (const auto &frame : frames) {
        for (const PaNANDLineCycle &cycle : frame) {
            // Goes by the value, not the digits: without x16, 0100 is refused and 00FF passes.
            if (cycle.value > 0xFF && !x16)
                throw TrafficLineError("16-bit words need x16");
        }
    }
}

// WE#, CE# and R/B# rest high, and so does RE# unless it is reversed. The other lines rest low.
uint32_t PaNANDLine::Idle() const
{
    return (reversedRe ? 0 : NandBit(Re)) | NandBit(We) | NandBit(Ce) | NandBit(Rb);
}

// Changes are not appended in time order: the rise of a busy period goes in before the cycles that
// run during it. Of two changes to a line on the same instant, the one appended later must win,
// because a cycle lowers CLE or ALE at its end and the next may raise it again at that very
// quarter.
uint64_t PaNANDLine::AppendFrame(const std::vector<PaNANDLineCycle> &frame, uint64_t quarter, uint64_t rate,
                                 std::vector<PaNANDLineChange> &changes, TrafficFrameFields *where) const
{
    const uint32_t io = NandIoMask(x16);
    const uint32_t reLow = reversedRe ? NandBit(Re) : 0;
    const uint32_t reHigh = reLow ^ NandBit(Re);
    std::vector<uint64_t> cmd, addr, wdata, rdata, busy, ready;
    const auto put = [&](uint64_t q, uint64_t ns, uint32_t mask, uint32_t bits) {
        changes.push_back({q, ns, mask, bits});
    };
    const uint64_t start = quarter;
    put(quarter, 0, NandBit(Ce), 0);
    uint64_t lastRise = 0;
    // DDR: the cycle whose first byte went on the rising DQS edge and
    // whose falling edge is still to come.
    bool halfCycle = false;
    const auto closeHalf = [&] {
        if (!halfCycle)
            return;
        // An odd number of DDR reads leaves DQS high. It falls where the second byte would have
        // gone, and the cursor moves on past the half-used cycle.
        put(quarter + 3, 0, NandBit(Dqs), 0);
        quarter += kQuarters;
        halfCycle = false;
    };
    for (const PaNANDLineCycle &cycle : frame) {
        // Has to come before q is taken, since closing a half cycle moves the cursor.
        if (cycle.kind != PaNANDLineCycle::Read)
            closeHalf();
        const uint64_t q = quarter;
        const uint32_t value = uint32_t(cycle.value) << Io0;
        switch (cycle.kind) {
        case PaNANDLineCycle::Command:
        case PaNANDLineCycle::Address:
        case PaNANDLineCycle::Written: {
            const uint32_t control = cycle.kind == PaNANDLineCycle::Command   ? NandBit(Cle)
                                     : cycle.kind == PaNANDLineCycle::Address ? NandBit(Ale)
                                                                              : 0;
            put(q, 0, NandBit(Cle) | NandBit(Ale) | NandBit(We) | io, control | value);
            // The device takes the value on the rising WE# edge, so the fields below record q + 2
            // and not the start of the cycle.
            put(q + 2, 0, NandBit(We), NandBit(We));
            put(q + kQuarters, 0, NandBit(Cle) | NandBit(Ale), 0);
            (cycle.kind == PaNANDLineCycle::Command ? cmd : cycle.kind == PaNANDLineCycle::Address ? addr : wdata)
                .push_back(q + 2);
            quarter += kQuarters;
            break;
        }
        case PaNANDLineCycle::Read:
            if (!ddr) {
                put(q, 0, NandBit(Re), reLow);
                put(q + 2, 0, NandBit(Re), reHigh);
                put(q, treaNs, io, value);
                rdata.push_back(q);
                quarter += kQuarters;
            } else if (!halfCycle) {
                // Two DDR reads share one cycle: from quarter 0 the first value belongs to the DQS
                // rise at 1 and the second to the fall at 3, and only then does the cursor move
                // on.
                put(q, 0, NandBit(Re), reLow);
                put(q + 2, 0, NandBit(Re), reHigh);
                put(q + 1, 0, NandBit(Dqs), NandBit(Dqs));
                put(q + 1, tdqsqNs, io, value);
                rdata.push_back(q + 1);
                halfCycle = true;
            } else {
                put(q + 3, 0, NandBit(Dqs), 0);
                put(q + 3, tdqsqNs, io, value);
                rdata.push_back(q + 3);
                quarter += kQuarters;
                halfCycle = false;
            }
            break;
        case PaNANDLineCycle::Busy: {
            const uint64_t fall = q + kQuarters;
            // Rounded up and at least one quarter, so even busy=0 has its rise after its fall.
            // 25,000 ns at 40,000,000 cycles per second are 1000 cycles, or 1000 times kQuarters.
            const uint64_t length = std::max<uint64_t>(
                1, uint64_t(std::ceil(double(cycle.busyNs) * double(rate) * kQuarters / 1e9)));
            put(fall, 0, NandBit(Rb), 0);
            put(fall + length, 0, NandBit(Rb), NandBit(Rb));
            busy.push_back(fall);
            ready.push_back(fall + length);
            lastRise = std::max(lastRise, fall + length);
            // The cursor passes the falling edge but does not wait for the rise, so following
            // cycles, such as a status poll, can run while R/B# is low.
            quarter += 2 * kQuarters;
            break;
        }
        case PaNANDLineCycle::Ready:
            // Waits until one cycle after the latest rise in this frame; max keeps the cursor from
            // going back when that has already passed.
            quarter = std::max(quarter, lastRise + kQuarters);
            break;
        }
    }
    closeHalf();
    put(quarter, 0, NandBit(Ce), NandBit(Ce));
    // Positions are in quarters. A kind that did not occur gets no field, while start and end are
    // given for an empty frame too.
    if (where) {
        where->clear();
        where->push_back({"start", {start}});
        for (auto field : {std::make_pair("cmd", &cmd), std::make_pair("addr", &addr), std::make_pair("wdata", &wdata),
                           std::make_pair("rdata", &rdata), std::make_pair("busy", &busy),
                           std::make_pair("ready", &ready)}) {
            if (!field.second->empty())
                where->push_back({field.first, *field.second});
        }
        where->push_back({"end", {quarter}});
    }
    // Leaves one cycle with CE# high before the next frame.
    return quarter + kQuarters;
}
