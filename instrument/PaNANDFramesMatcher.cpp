/*
 * Follows a NAND flash bus sample by sample and returns a bit mask of the events that hold at each
 * sample. Load decodes the block into channel numbers, delays, busy entries and events, and Feed
 * relies on that state. Feed turns edges into cycles: a WE# rise goes through Latch, while a read
 * strobe waits in the reads queue until its delay has passed and then goes to DataWord. Both share
 * the transaction state (command, addresses, data), which an accepted command latch restarts. Busy
 * times are judged apart from the events and leave through simpleTrigger.
 */
#include "instrument/PaNANDFramesMatcher.h"

namespace {

// The order is that of the block's channel bytes and also gives the bit positions of the role word
// in Feed, so I/O j sits at 7 + j in both.
enum NandRole
{
    kNandCle,
    kNandAle,
    kNandRe,
    kNandWe,
    kNandCe,
    kNandRb,
    kNandDqs,
    kNandIo0,
};
const char *const kNandRoleNames[] = {"CLE", "ALE", "RE#", "WE#", "CE#", "R/B#", "DQS"};

constexpr size_t kNandChannels = 8;
constexpr size_t kNandBus = 137;
constexpr size_t kNandTrea = 138;
constexpr size_t kNandTdqsq = 139;
constexpr size_t kNandBusyList = 140;
constexpr size_t kNandBusyEntries = 149;
constexpr size_t kNandEvents = 212;
constexpr size_t kNandEventSize = 33;

constexpr uint8_t kNandRbMonitored = 1u << 0;
constexpr uint8_t kNandDdr = 1u << 4;
constexpr uint8_t kNandX16 = 1u << 5;
constexpr uint8_t kNandReverseDqs = 1u << 6;
constexpr uint8_t kNandReverseRe = 1u << 7;

enum NandLatch
{
    kCommandLatch,
    kAddressLatch,
    kWrittenLatch
};

uint16_t NandU16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// The trigger clock of a sample rate (0 counts as 200 MHz).
uint64_t NandTriggerClock(uint64_t rate)
{
    if (rate == 0)
        rate = 200000000ull;
    if (rate <= 200000000ull)
        return rate;
    // Above 200 MHz the clock no longer follows the rate: 500 MHz gives 250 MHz, 400 MHz gives 300
    // MHz.
    return rate % 250000000ull == 0 ? 250000000ull : 300000000ull;
}

// A timing byte as samples, rounded up: whole periods and eighths.
uint64_t NandDelaySamples(uint8_t byte, uint64_t sampleRate)
{
    // Worked in picoseconds to keep the eighths. Byte 0x23 at 200 MHz is 3 periods of 5000 ps and
    // one eighth of 625 ps, 15625 ps or 3.125 samples, which rounds up to 4.
    const uint64_t periodPs = 1000000000000ull / NandTriggerClock(sampleRate);
    const uint64_t ps = (byte & 31u) * periodPs + (byte >> 5) * (periodPs / 8);
    const uint64_t rate = sampleRate ? sampleRate : 200000000ull;
    return (ps * (rate / 1000000) + 999999) / 1000000;
}

} // namespace

int PaNANDFramesMatcher::Level(uint64_t levels, int role) const
{
    // A role without a channel reads as 0 here. Feed inverts RE# and DQS afterwards, so the
    // reverse bits act on that 0 too.
    const int c = channels[role];
    return c < 0 ? 0 : int((levels >> c) & 1u);
}

bool PaNANDFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    // The fixed offsets below run to byte 475 (212 + 8 × 33 - 1), so nothing may be read from the
    // block before this check.
    if (!StartLoad(block))
        return false;
    for (int k = 0; k < 23; ++k)
        channels[k] = BlockChannel(block[kNandChannels + size_t(k)], context.highRate);
    options = block[kNandBus];
    const bool x16 = options & kNandX16;
    const bool ddr = options & kNandDdr;
    clock = NandTriggerClock(context.sampleRate);
    treaSamples = NandDelaySamples(block[kNandTrea], context.sampleRate);
    tdqsqSamples = NandDelaySamples(block[kNandTdqsq], context.sampleRate);
    for (int k = 0; k < 8; ++k)
        busyCommands[k] = block[kNandBusyList + size_t(k)];
    busyEntries.clear();
    for (size_t j = 0; j < 6; ++j) {
        const uint8_t *e = &block[kNandBusyEntries + 8 * j];
        const uint32_t word = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | uint32_t(e[3]) << 24;
        // Disabled entries are dropped, so an empty list also means that busy times put no demand
        // on the R/B# channel below.
        if (!(word & 0x80000000u))
            continue;
        BusyEntry entry;
        entry.periods = word & 0x0FFFFFFFu;
        for (int k = 0; k < 4; ++k)
            entry.commands[k] = e[4 + k];
        busyEntries.push_back(entry);
    }
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kNandEvents + kNandEventSize * i];
        Event &event = events[i];
        event = Event();
        event.count = e[0] & 7;
        event.range = e[0] & 0x20;
        event.negate = e[0] & 0x40;
        event.command = e[1];
        event.commandCare = e[8];
        const int n = event.count > 0 ? event.count - 1 : 0;
        for (int k = 0; k < n; ++k) {
            // The n bytes end at byte 7 for lower and byte 14 for upper. With n = 2, byte 6 is the
            // low and byte 7 the high byte of lower; bytes 13 and 14 do the same for upper.
            event.lower |= uint64_t(e[8 - n + k]) << (8 * k);
            event.upper |= uint64_t(e[15 - n + k]) << (8 * k);
        }
        if (e[15] & 0x40) {
            int slots = 0;
            // The last slot with care bits sets the length, so an earlier slot without any still
            // takes a place as a word of any value.
            for (int s = 0; s < 4; ++s) {
                if (NandU16(e + 25 + 2 * s))
                    slots = s + 1;
            }
            event.words = slots;
            // Byte 16 counts the data cycles up to and including the last compared word. With 5
            // there and 3 slots the offset is 2, and the words meet data[2] to data[4].
            event.offset = int(e[16]) - slots;
            for (int k = 0; k < slots; ++k) {
                // The slots are stored last word first: with 3 slots, data[0] comes from slot 2
                // and data[2] from slot 0.
                event.data[k] = NandU16(e + 17 + 2 * (slots - 1 - k));
                event.care[k] = NandU16(e + 25 + 2 * (slots - 1 - k));
            }
            // A start before the first data cycle cannot be met. The data comparison is dropped,
            // and the event is then judged on its command and addresses alone.
            if (event.offset < 0)
                event.words = 0;
        }
    }
    // The channels the block needs, within the traffic's 0-63.
    std::vector<int> needed = {kNandCle, kNandAle, kNandRe, kNandWe, kNandCe};
    if ((options & kNandRbMonitored) || !busyEntries.empty())
        needed.push_back(kNandRb);
    if (ddr)
        needed.push_back(kNandDqs);
    for (int role : needed) {
        if (RefuseUnreadable(channels[role], kNandRoleNames[role]))
            return false;
    }
    for (int j = 0; j < (x16 ? 16 : 8); ++j) {
        const std::string name = "I/O " + std::to_string(j);
        if (RefuseUnreadable(channels[kNandIo0 + j], name.c_str()))
            return false;
    }
    // The value in last may stay from an earlier run: with started false, the first Feed looks for
    // no edges and only stores its levels.
    started = false;
    reads.clear();
    inTransaction = false;
    addresses.clear();
    data.clear();
    busyLow = false;
    busyFound = false;
    return true;
}

bool PaNANDFramesMatcher::CommandHolds(const Event &e) const
{
    // Without an accepted command no command comparison holds, even with all care bits clear. Care
    // bits 0xF0 with command 0x30 accept 0x30 to 0x3F.
    return inTransaction && ((command ^ e.command) & e.commandCare) == 0;
}

bool PaNANDFramesMatcher::AddressHolds(const Event &e) const
{
    const int n = e.count - 1;
    if (n <= 0)
        return true;
    // Too few address latches fail before the negate bit is applied, so a negated event does not
    // hold on an incomplete address either.
    if (int(addresses.size()) < n)
        return false;
    uint64_t v = 0;
    // The last n latches are taken, the oldest as the low byte: after 00, 10, 05 with n = 2, v is
    // 0x0510.
    for (int k = 0; k < n; ++k)
        v |= uint64_t(addresses[addresses.size() - size_t(n) + size_t(k)]) << (8 * k);
    // Without a range, upper carries the care bits instead of a bound.
    const bool holds = e.range ? e.lower <= v && v <= e.upper : ((v ^ e.lower) & e.upper) == 0;
    return holds != e.negate;
}

bool PaNANDFramesMatcher::DataHolds(const Event &e) const
{
    for (int k = 0; k < e.words; ++k) {
        const size_t at = size_t(e.offset + k);
        if (at >= data.size() || ((data[at] ^ e.data[k]) & e.care[k]))
            return false;
    }
    return true;
}

uint32_t PaNANDFramesMatcher::Latch(uint64_t sample, uint32_t value, int kind, bool busy)
{
    (void)sample;
    uint32_t holding = 0;
    const uint8_t byte = uint8_t(value);
    if (kind == kWrittenLatch)
        return DataWord(byte);
    if (kind == kCommandLatch) {
        // A command refused while busy returns before any state changes, so the running
        // transaction keeps its command, addresses and data.
        if (busy && (options & kNandRbMonitored)) {
            bool accepted = false;
            for (uint8_t c : busyCommands)
                accepted = accepted || c == byte;
            if (!accepted)
                return 0;
        }
        inTransaction = true;
        command = byte;
        addresses.clear();
        data.clear();
        for (int i = 0; i < 8; ++i) {
            const Event &e = events[i];
            if (e.count == 1 && e.words == 0 && CommandHolds(e))
                holding |= 1u << i;
        }
        return holding;
    }
    addresses.push_back(byte);
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        // The test runs again at each further address latch, on the n bytes that are then the
        // last. An event with data words is left to DataWord.
        if (e.count > 1 && e.words == 0 && CommandHolds(e) && AddressHolds(e))
            holding |= 1u << i;
    }
    return holding;
}

uint32_t PaNANDFramesMatcher::DataWord(uint16_t value)
{
    data.push_back(value);
    uint32_t holding = 0;
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        // Data grows by one word per call, so this equality picks a single cycle per transaction,
        // the one that brings the last compared word.
        if (e.words == 0 || int(data.size()) != e.offset + e.words)
            continue;
        // An event with count 0 skips the command test and so can hold on data seen before any
        // command; AddressHolds is true for it as well.
        if ((e.count == 0 || CommandHolds(e)) && AddressHolds(e) && DataHolds(e))
            holding |= 1u << i;
    }
    return holding;
}

uint32_t PaNANDFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    uint32_t holding = 0;
    const bool reverseRe = options & kNandReverseRe;
    const bool reverseDqs = options & kNandReverseDqs;
    const bool x16 = options & kNandX16;
    const bool ddr = options & kNandDdr;
    // The levels of the roles: RE# and DQS as the block reads them.
    uint64_t now = 0;
    for (int role = 0; role < 23; ++role)
        now |= uint64_t(Level(levels, role)) << role;
    // Inverting here lets the edge tests below treat RE# as active low whatever the block's
    // setting, and last is stored in the same sense.
    if (reverseRe)
        now ^= 1u << kNandRe;
    if (reverseDqs)
        now ^= 1u << kNandDqs;
    const auto bit = [](uint64_t v, int role) { return (v >> role) & 1u; };
    const uint32_t io = uint32_t(now >> kNandIo0) & (x16 ? 0xFFFFu : 0xFFu);

    if (started) {
        const bool selected = !bit(now, kNandCe);
        const bool busy = channels[kNandRb] >= 0 && !bit(now, kNandRb);
        if (selected && !bit(last, kNandWe) && bit(now, kNandWe)) {
            const bool cle = bit(now, kNandCle);
            const bool ale = bit(now, kNandAle);
            // CLE and ALE high together is no cycle and is skipped; both low is a written byte.
            // Latches take I/O 0-7 even on an x16 bus.
            if (cle != ale || (!cle && !ale))
                holding |= Latch(sample, io & 0xFF, cle ? kCommandLatch : ale ? kAddressLatch : kWrittenLatch, busy);
        }
        // Only the time is queued, since the data is not yet due. One fixed delay for all strobes
        // keeps the queue in time order, so looking at its front is enough.
        if (selected && !ddr && bit(last, kNandRe) && !bit(now, kNandRe))
            reads.push_back(sample + treaSamples);
        if (selected && ddr && bit(last, kNandDqs) != bit(now, kNandDqs))
            reads.push_back(sample + tdqsqSamples);
        // The busy periods: R/B# falling after a transaction's command.
        if (channels[kNandRb] >= 0) {
            if (busy && !busyLow) {
                busyLow = true;
                busySince = sample;
                busyAfterCommand = inTransaction;
                // A copy is needed because a command accepted during the busy time replaces the
                // current one, while the entries ask for the one that came before R/B# fell.
                busyCommand = command;
            } else if (!busy) {
                busyLow = false;
            }
        }
    }
    // Runs after the strobes are queued, so a delay of 0 takes the I/O levels of the very sample
    // with the edge.
    while (!reads.empty() && reads.front() <= sample) {
        reads.pop_front();
        holding |= DataWord(uint16_t(io));
    }
    if (busyLow && busyAfterCommand && !busyFound) {
        // Both sides of the comparison below are scaled by rate and clock. At 500 MHz the clock is
        // 250 MHz, so 1000 periods (4 µs) are reached at 2000 elapsed samples.
        const uint64_t elapsed = sample - busySince;
        const uint64_t rate = context.sampleRate ? context.sampleRate : 200000000ull;
        for (const BusyEntry &entry : busyEntries) {
            bool listed = false;
            for (uint8_t c : entry.commands)
                listed = listed || c == busyCommand;
            // elapsed samples × clock / rate periods, kept in 64 bits.
            if (listed && elapsed * (clock / 1000) >= entry.periods * (rate / 1000)) {
                // Stays set until the next Load, so later busy periods are not examined again.
                busyFound = true;
                simpleCause = "busy time";
            }
        }
    }
    started = true;
    last = now;
    *simpleTrigger = ReportSimple(busyFound);
    return holding;
}
