/*
 * Loads eight event entries from a settings block and looks for serial-flash transactions that
 * match them in a stream of samples, and for CS# pulses that are too short. Load turns the entries
 * into events, each with the readings at which its phases are complete. Feed takes the samples in
 * order, finds edges against the sample before and files the SIO levels through Take, which calls
 * Matches when a phase of an event is complete. Matches are kept in pending and leave Feed with
 * the next sample.
 */
#include "instrument/PaSFlashFramesMatcher.h"

#include <algorithm>

namespace {
constexpr size_t kSfChannels = 8; // SCLK, CS#, SIO0-7, DQS
constexpr size_t kSfTiming = 137;
constexpr size_t kSfEntries = 140;
constexpr size_t kSfEntrySize = 43;
constexpr uint64_t kSfPsPerSecond = 1000000000000ull;

// Never returns 0, so Load can divide by it. Rates above 200 MHz map to 250 MHz when they are a
// multiple of it, else to 300 MHz: 500 MHz gives 250, 400 MHz gives 300.
uint64_t SfReferenceRate(uint64_t rate)
{
    if (rate == 0)
        return 200000000ull;
    if (rate <= 200000000ull)
        return rate;
    return rate % 250000000ull == 0 ? 250000000ull : 300000000ull;
}

// Lines of a line-mode code: 0 for none (1 or 0), -1 for a code of more
// than one bit.
int SfLines(unsigned code)
{
    switch (code) {
    case 0:
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 4;
    case 16:
        return 8;
    default:
        return -1;
    }
}

// A channel of -1 reads as low, which keeps the shift from getting a negative count.
bool SfLevel(uint64_t levels, int channel)
{
    return channel >= 0 && ((levels >> channel) & 1u);
}

uint32_t SfU32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

// Decodes one entry and works out lasts, the edge kinds and indexes whose readings complete each
// compared phase. An event with no such reading is left unused and is passed over by Take. False
// means a line code was refused.
bool PaSFlashFramesMatcher::ReadEvent(const uint8_t *entry, Event &e, int i)
{
    e = Event();
    const int addrLines = SfLines(entry[0] >> 3);
    const int cmdLines = SfLines(entry[1] & 0x1F);
    const int dataLines = SfLines(entry[2] & 0x1F);
    if (addrLines < 0 || cmdLines < 0 || dataLines < 0)
        return Refuse("entry " + std::to_string(i) + " has a line code of more than one bit");
    e.cmdNot = entry[0] & 1u;
    e.addrNot = entry[0] & 2u;
    e.dataNot = entry[0] & 4u;
    e.cmdLines = cmdLines;
    e.addrLines = addrLines;
    e.dataLines = dataLines;
    e.dtr = entry[2] & 0x20u;
    e.dataOut = entry[2] & 0x80u;
    e.strobed = entry[1] & 0x20u;
    std::copy(entry + 3, entry + 7, e.cmd);
    e.addrEnd = entry[7];
    e.addrEnd2 = entry[25];
    e.addr = SfU32(entry + 8);
    e.addrMask = SfU32(entry + 12);
    // For dtr the address is compared by bytes: the first two on falling edges, the other two on
    // rising ones, each pair with an end position of its own.
    const uint8_t halves[4] = {entry[8], entry[9], entry[26], entry[27]};
    const uint8_t halfMasks[4] = {entry[12], entry[13], entry[30], entry[31]};
    std::copy(halves, halves + 4, e.addrHalf);
    std::copy(halfMasks, halfMasks + 4, e.addrHalfMask);
    e.pos = entry[16];
    e.pos2 = entry[34];
    std::copy(entry + 17, entry + 21, e.data);
    std::copy(entry + 21, entry + 25, e.dataMask);
    std::copy(entry + 35, entry + 39, e.data + 4);
    std::copy(entry + 39, entry + 43, e.dataMask + 4);

    // Where each compared phase is complete.
    if (e.cmdLines) {
        // dtr units take rising and falling edges in turn, so unit u is reading u / 2 of its kind.
        // On 4 lines the command's last unit is 1: Fall 0 with dtr, Rise 1 without.
        const int units = 8 / e.cmdLines;
        if (!e.dtr)
            e.lasts.push_back({Rise, units - 1});
        else
            e.lasts.push_back({(units - 1) % 2 ? Fall : Rise, (units - 1) / 2});
    }
    if (e.addrLines) {
        // Positions count from 1 and readings from 0, hence the - 1; a position of 0 has no
        // reading to wait for.
        if (!e.dtr && e.addrMask && e.addrEnd > 0)
            e.lasts.push_back({Rise, e.addrEnd - 1});
        if (e.dtr && (e.addrHalfMask[0] || e.addrHalfMask[1]) && e.addrEnd > 0)
            e.lasts.push_back({Fall, e.addrEnd - 1});
        if (e.dtr && (e.addrHalfMask[2] || e.addrHalfMask[3]) && e.addrEnd2 > 0)
            e.lasts.push_back({Rise, e.addrEnd2 - 1});
    }
    if (e.dataLines) {
        int slots = 0;
        for (int j = 0; j < 4; ++j) {
            if (e.dataMask[j])
                slots = j + 1;
        }
        const int perByte = 8 / e.dataLines;
        if (!e.dtr && slots && e.pos > 0) {
            // For strobed data pos marks the first DQS reading, otherwise the last cycle. With pos
            // 1, two slots and 4 lines, strobed data ends at reading 1 - 1 + 2 * 2 - 1 = 3.
            if (e.strobed)
                e.lasts.push_back({DqsRise, e.pos - 1 + slots * perByte - 1});
            else
                e.lasts.push_back({e.dataOut ? Device : Rise, e.pos - 1});
        }
        if (e.dtr) {
            const bool first = std::any_of(e.dataMask, e.dataMask + 4, [](uint8_t m) { return m != 0; });
            const bool second = std::any_of(e.dataMask + 4, e.dataMask + 8, [](uint8_t m) { return m != 0; });
            if (first && e.pos > 0)
                e.lasts.push_back({e.strobed ? DqsRise : Rise, e.pos - 1});
            if (second && e.pos2 > 0)
                e.lasts.push_back({e.strobed ? DqsFall : Fall, e.pos2 - 1});
        }
    }
    e.used = !e.lasts.empty();
    return true;
}

// Reads the entries first, since they tell which channels must be readable; unused entries ask for
// none.
bool PaSFlashFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    int lines = 0;
    bool deviceSingle = false;
    bool strobed = false;
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        if (!ReadEvent(block.data() + kSfEntries + kSfEntrySize * size_t(i), events[i], i))
            return false;
        const Event &e = events[i];
        if (!e.used)
            continue;
        any = true;
        lines = std::max({lines, e.cmdLines, e.addrLines, e.dataLines});
        deviceSingle = deviceSingle || (e.dataLines == 1 && e.dataOut);
        strobed = strobed || (e.strobed && e.dataLines);
    }
    const uint8_t timing = block[kSfTiming];
    glitchMode = (timing >> 4) & 3;
    glitchSamples = block[kSfTiming + 1] & 0x7Fu;
    const uint64_t rate = context.sampleRate;
    const uint64_t reference = SfReferenceRate(rate);
    // A count of reference periods turned into samples, rounded down: 4 at 500 MHz is 4 * 4000 ps,
    // or 8 samples.
    tshslSamples = uint64_t(block[kSfTiming + 2] & 0x1Fu) * (kSfPsPerSecond / reference) * rate / kSfPsPerSecond;
    // Counted in quarters of the reference period, from 1 to 16: a low nibble of 3 at 500 MHz
    // gives 4000 ps, or 2 samples.
    const uint64_t tclqvPs = uint64_t((timing & 0x0Fu) + 1) * 250000000000ull / reference;
    tclqvSamples = tclqvPs * rate / kSfPsPerSecond;

    const bool high = context.highRate;
    sclk = BlockChannel(block[kSfChannels], high);
    cs = BlockChannel(block[kSfChannels + 1], high);
    for (int k = 0; k < 8; ++k)
        sio[k] = BlockChannel(block[kSfChannels + 2 + size_t(k)], high);
    dqs = BlockChannel(block[kSfChannels + 10], high);
    static const char *const kSioNames[8] = {"SIO0", "SIO1", "SIO2", "SIO3", "SIO4", "SIO5", "SIO6", "SIO7"};
    if (RefuseUnreadable(cs, "CS#") || (any && RefuseUnreadable(sclk, "SCLK")))
        return false;
    for (int k = 0; k < 8; ++k) {
        const bool needed = k < lines || (k == 1 && deviceSingle);
        if (needed && RefuseUnreadable(sio[k], kSioNames[k]))
            return false;
    }
    if (strobed && RefuseUnreadable(dqs, "DQS"))
        return false;
    // Channels that no entry needs may be out of range here; -1 makes SfLevel read them as low.
    for (int &channel : sio) {
        if (channel >= kReadableChannels)
            channel = -1;
    }
    if (dqs >= kReadableChannels)
        dqs = -1;
    return true;
}

uint32_t PaSFlashFramesMatcher::Holding(uint64_t levels) const
{
    (void)levels;
    return holdingNow;
}

void PaSFlashFramesMatcher::StartTransaction(uint64_t sample)
{
    inTransaction = true;
    for (std::vector<uint8_t> &stream : readings)
        stream.clear();
    deviceReads.clear();
    // The clock may already be low when CS# falls, so the read for cycle 0 is timed from CS# and
    // not from a clock edge.
    deviceReads.push_back({sample + tclqvSamples, 0});
}

bool PaSFlashFramesMatcher::Available(const Reading &r) const
{
    return r.index >= 0 && size_t(r.index) < readings[r.kind].size();
}

// Gives 0 outside the stream, so a window reaching before the first reading is filled with zeros.
uint8_t PaSFlashFramesMatcher::At(Kind kind, int index) const
{
    return index >= 0 && size_t(index) < readings[kind].size() ? readings[kind][size_t(index)] : 0;
}

// Joins the readings of a half-open range, the first in the highest bits: 9 then F on 4 lines give
// 0x9F. A single device line is read from SIO1.
uint64_t PaSFlashFramesMatcher::Bits(Kind kind, int from, int to, int lines, bool device) const
{
    uint64_t v = 0;
    const unsigned groupMask = (1u << lines) - 1u;
    for (int c = from; c < to; ++c) {
        const uint8_t s = At(kind, c);
        const unsigned group = lines == 1 ? (s >> (device ? 1 : 0)) & 1u : s & groupMask;
        v = (v << lines) | group;
    }
    return v;
}

bool PaSFlashFramesMatcher::Matches(const Event &e) const
{
    // Take asks as soon as one phase is complete, so of several phases only the one that ends last
    // can bring a match.
    for (const Reading &r : e.lasts) {
        if (!Available(r))
            return false;
    }
    if (e.cmdLines) {
        const int units = 8 / e.cmdLines;
        uint64_t v = 0;
        if (!e.dtr) {
            v = Bits(Rise, 0, units, e.cmdLines, false);
        } else {
            for (int u = 0; u < units; ++u)
                v = (v << e.cmdLines) | (At(u % 2 ? Fall : Rise, u / 2) & ((1u << e.cmdLines) - 1u));
        }
        // Each pair is a value and a mask. Normally the first pair decides; with cmdNot the byte
        // must fail both, so a pair with mask 0, which fits any byte, keeps the event from
        // matching.
        const bool a = ((v ^ e.cmd[0]) & e.cmd[1]) == 0;
        const bool b = ((v ^ e.cmd[2]) & e.cmd[3]) == 0;
        if (e.cmdNot ? (a || b) : !a)
            return false;
    }
    if (e.addrLines) {
        bool differs = false;
        bool compared = false;
        if (!e.dtr) {
            // Looks at the last 32 bits up to addrEnd. With a shorter address the top bits hold
            // what came before: after a 1-line command, a 24-bit address on 1 line ends at 32 and
            // the top byte is the command, which the mask has to leave out.
            const int cycles = 32 / e.addrLines;
            const uint64_t v = Bits(Rise, e.addrEnd - cycles, e.addrEnd, e.addrLines, false);
            compared = e.addrMask != 0;
            differs = ((uint32_t(v) ^ e.addr) & e.addrMask) != 0;
        } else {
            const Reading places[4] = {{Fall, e.addrEnd - 1}, {Fall, e.addrEnd - 2}, {Rise, e.addrEnd2 - 1},
                                       {Rise, e.addrEnd2 - 2}};
            for (int k = 0; k < 4; ++k) {
                if (!e.addrHalfMask[k])
                    continue;
                compared = true;
                differs = differs || ((At(places[k].kind, places[k].index) ^ e.addrHalf[k]) & e.addrHalfMask[k]);
            }
        }
        // A phase without a mask passes either way; otherwise one differing bit is enough for
        // addrNot and too much without it.
        if (compared && differs != e.addrNot)
            return false;
    }
    if (e.dataLines) {
        bool differs = false;
        bool compared = false;
        const int perByte = 8 / e.dataLines;
        int slots = 0;
        for (int j = 0; j < 4; ++j) {
            if (e.dataMask[j])
                slots = j + 1;
        }
        for (int j = 0; j < 8; ++j) {
            if (!e.dataMask[j] || (!e.dtr && j >= 4))
                continue;
            compared = true;
            uint8_t v = 0;
            if (e.dtr) {
                const bool first = j < 4;
                const Kind kind = e.strobed ? (first ? DqsRise : DqsFall) : (first ? Rise : Fall);
                v = At(kind, (first ? e.pos : e.pos2) - 1 - j % 4);
            } else if (e.strobed) {
                // Slot 0 is the latest byte: with pos 1, three slots and 8 lines, slot 2 is
                // reading 0 and slot 0 is reading 2.
                const int begin = e.pos - 1 + (slots - 1 - j) * perByte;
                v = uint8_t(Bits(DqsRise, begin, begin + perByte, e.dataLines, true));
            } else {
                // Counts back from pos: with pos 24 on 1 line, slot 0 is readings 16 to 23 and
                // slot 1 is 8 to 15.
                const int end = e.pos - j * perByte;
                v = uint8_t(Bits(e.dataOut ? Device : Rise, end - perByte, end, e.dataLines, e.dataOut));
            }
            differs = differs || ((v ^ e.data[j]) & e.dataMask[j]);
        }
        if (compared && differs != e.dataNot)
            return false;
    }
    return true;
}

// Files one reading and judges just the events waiting for this very index, so an event is not
// reported again at later edges of the window. Bits are added to pending because one sample can
// bring several readings.
void PaSFlashFramesMatcher::Take(Kind kind, uint8_t sioLevels)
{
    readings[kind].push_back(sioLevels);
    const int index = int(readings[kind].size()) - 1;
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        if (!e.used)
            continue;
        const bool judged = std::any_of(e.lasts.begin(), e.lasts.end(),
                                        [&](const Reading &r) { return r.kind == kind && r.index == index; });
        if (judged && Matches(e))
            pending |= 1u << i;
    }
}

uint32_t PaSFlashFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    // What the sample before matched goes out now, so a match shows one sample after the reading
    // that completed it.
    holdingNow = pending;
    pending = 0;
    bool glitch = false;
    if (!primed) {
        // Nothing before the armed sample: a window already open is not seen.
        primed = true;
        last = levels;
        seenHigh = SfLevel(levels, cs);
        highSince = sample;
        *simpleTrigger = false;
        return holdingNow;
    }
    uint8_t sioLevels = 0;
    for (int k = 0; k < 8; ++k)
        sioLevels = uint8_t(sioLevels | (SfLevel(levels, sio[k]) ? 1u << k : 0));
    const bool csNow = SfLevel(levels, cs);
    const bool csBefore = SfLevel(last, cs);
    if (csBefore && !csNow) {
        // A pulse counts only between two edges seen after the armed sample.
        glitch = (glitchMode & 2) && riseSeen && sample - highSince < glitchSamples;
        // After a CS# high too short to end the window, the old readings go on.
        if (!inTransaction && seenHigh)
            StartTransaction(sample);
        lowSince = sample;
        fallSeen = true;
    } else if (!csBefore && csNow) {
        // Strictly shorter: with glitchSamples 3 a pulse of 2 samples counts and one of 3 does
        // not.
        glitch = (glitchMode & 1) && fallSeen && sample - lowSince < glitchSamples;
        highSince = sample;
        seenHigh = true;
        riseSeen = true;
    }
    // Tested at each sample, so the window ends only once CS# has been high for tshslSamples; with
    // 0 it ends at the rise.
    if (csNow && inTransaction && sample - highSince >= tshslSamples)
        inTransaction = false;
    // The clock stands still while CS# is high inside a window.
    if (inTransaction) {
        const bool clockNow = SfLevel(levels, sclk);
        const bool clockBefore = SfLevel(last, sclk);
        if (clockNow && !clockBefore) {
            Take(Rise, sioLevels);
        } else if (!clockNow && clockBefore) {
            Take(Fall, sioLevels);
            // The number of rising edges so far is the index of the cycle this edge opens: after 8
            // of them the read is for cycle 8.
            deviceReads.push_back({sample + tclqvSamples, int(readings[Rise].size())});
        }
        const bool strobeNow = SfLevel(levels, dqs);
        const bool strobeBefore = SfLevel(last, dqs);
        if (dqs >= 0 && strobeNow != strobeBefore)
            Take(strobeNow ? DqsRise : DqsFall, sioLevels);
    }
    // Comes after the clock edges, so a read with no delay is done in the same sample. The delay
    // is the same for all reads, so the front one is due first.
    while (inTransaction && !deviceReads.empty() && deviceReads.front().at <= sample) {
        // A read for a cycle already read (CS# high inside the window) is
        // dropped; one ahead fills the gap.
        const int cycle = deviceReads.front().cycle;
        deviceReads.pop_front();
        if (cycle < int(readings[Device].size()))
            continue;
        // Keeps index and cycle equal, so a missing read does not shift those after it.
        while (int(readings[Device].size()) < cycle)
            readings[Device].push_back(0xFF);
        Take(Device, sioLevels);
    }
    last = levels;
    if (glitch)
        simpleCause = "CS# glitch";
    *simpleTrigger = ReportSimple(glitch);
    return holdingNow;
}
