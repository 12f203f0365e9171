/*
 * Turns the parsed tokens of a NAND traffic line into 24-bit log records. ReadToken and Render
 * share one token parser, so a word is read the same way when it is judged and when it is drawn.
 * Render gathers cycles and R/B# edges into a transaction and hands each finished one to a writer,
 * which applies the limits of the configuration block and appends the records. What must outlast a
 * run, such as the seeded-block index, the trigger state and the low R/B# lines, sits in the
 * context's carry vector; NoteSpecial leaves a supply drop there for the next written cycle.
 */
#include "instrument/PaNANDFrames.h"

#include "instrument/PaStorageFrames.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr uint64_t kNandFallbackRate = 40000000; // cycles per second without a stream
// In microseconds, so ten seconds at most; the malformed texts below spell out the same bound.
constexpr double kNandMaxBusyUs = 10000000.0;
constexpr int kNandChipEnables = 4;
constexpr size_t kNandEndlessAddresses = 5;
constexpr size_t kNandEndlessData = 16;
constexpr uint8_t kNandProgram = 0x80;

// What a source keeps from run to run (PaRenderContext::carry).
enum NandCarry : size_t
{
    // Counts the seeded blocks drawn, by rnd and endless= alike. The entries are indices into the
    // carry vector, so a new one goes before kNandCarrySize, the length the vector is resized to.
    kNandSeededRuns,
    // The byte of the latest latch, address latches included, since a busy edge repeats whatever
    // was latched last.
    kNandLastCommand,
    kNandVccPending, // the drop code the next cycle carries, 0: none
    kNandMatched,    // the trigger object matched a transaction already
    kNandTriggered,  // the monitor's trigger was given
    // Counts the latches drawn by unknown= over the runs; only its low 8 bits reach a record.
    kNandUnknownNext,
    kNandBusyLines, // bit n: CE n+1's R/B# is low
    kNandCarrySize,
};

struct NandToken
{
    enum class Kind
    {
        Command,
        Address,
        Data,
        Words,
        Break,
        Word,
        Seeded,
        Busy,
        Edge,
        ChipEnables,
        Unknown,
        Endless,
    };
    Kind kind = Kind::Command;
    uint32_t value = 0; // a word, a count, a chip-enable mask
    double busyUs = 0.0;
};

using NandForm = PaTokenForm;

bool NandAllHex(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Reads a decimal count within the two bounds, the upper one given first. At most seven digits are
// let through, so stoul cannot run out of range, and the empty text after a bare rnd is refused.
// The output is written only on success.
bool NandCount(const std::string &text, size_t maxValue, size_t minValue, uint32_t *value)
{
    if (text.empty() || text.size() > 7 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return false;
    const unsigned long n = std::stoul(text);
    if (n < minValue || n > maxValue)
        return false;
    *value = uint32_t(n);
    return true;
}

// A word with a known prefix but a bad value is malformed and does not fall through to NotOurs, so
// its reason reaches the caller. A two-digit byte is not ours; Render takes those from Byte
// tokens. Both outputs may be null, and the token is written only when the word was read.
NandForm ParseNandToken(const std::string &text, NandToken *token, std::string *why)
{
    NandToken parsed;
    const auto malformed = [&](const std::string &reason) {
        if (why)
            *why = "nand token \"" + text + "\": " + reason;
        return NandForm::Malformed;
    };
    if (text == "C" || text == "A") {
        parsed.kind = text == "C" ? NandToken::Kind::Command : NandToken::Kind::Address;
    } else if (text == "D") {
        parsed.kind = NandToken::Kind::Data;
    } else if (text == "W") {
        parsed.kind = NandToken::Kind::Words;
    } else if (text == "|") {
        parsed.kind = NandToken::Kind::Break;
    } else if (text == "edge") {
        parsed.kind = NandToken::Kind::Edge;
    } else if (text.size() == 4 && NandAllHex(text)) {
        parsed.kind = NandToken::Kind::Word;
        parsed.value = uint32_t(std::stoul(text, nullptr, 16));
    } else if (text.compare(0, 3, "rnd") == 0) {
        parsed.kind = NandToken::Kind::Seeded;
        if (!NandCount(text.substr(3), PaNANDFrames::kMaxRepeat, 0, &parsed.value))
            return malformed("rndN takes 0 to 65536 cycles");
    } else if (text.compare(0, 5, "busy=") == 0) {
        parsed.kind = NandToken::Kind::Busy;
        const std::string value = text.substr(5);
        // The character test comes before stod, which would also take signs, exponents, inf and
        // nan. A point at either end is fine: .5 and 5. both read.
        const bool digits = !value.empty() && value.find_first_not_of("0123456789.") == std::string::npos &&
                            std::count(value.begin(), value.end(), '.') <= 1 && value != ".";
        if (!digits)
            return malformed("busy= takes a time in us, 0 to 10000000");
        parsed.busyUs = std::stod(value);
        if (!(parsed.busyUs >= 0.0 && parsed.busyUs <= kNandMaxBusyUs))
            return malformed("busy= takes a time in us, 0 to 10000000");
    } else if (text.compare(0, 3, "ce=") == 0) {
        parsed.kind = NandToken::Kind::ChipEnables;
        const std::string list = text.substr(3);
        int last = 0;
        size_t at = 0;
        // Runs once more when a comma ends the list, or when the list is empty, so that the empty
        // item is refused. With ce=1,3 the first pass takes 1 (mask 1, at 2), the second 3 (mask
        // 5, at 4), and 4 is past the length 3.
        while (at <= list.size()) {
            const size_t comma = std::min(list.find(',', at), list.size());
            const std::string item = list.substr(at, comma - at);
            if (item.size() != 1 || item[0] < '1' || item[0] > '4' || item[0] - '0' <= last)
                return malformed("ce= takes chip enables 1 to 4, each once, ascending");
            last = item[0] - '0';
            parsed.value |= 1u << (last - 1);
            at = comma + 1;
        }
    } else if (text.compare(0, 8, "unknown=") == 0) {
        parsed.kind = NandToken::Kind::Unknown;
        if (!NandCount(text.substr(8), PaNANDFrames::kMaxRepeat, 1, &parsed.value))
            return malformed("unknown= takes 1 to 65536 transactions");
    } else if (text.compare(0, 8, "endless=") == 0) {
        parsed.kind = NandToken::Kind::Endless;
        if (!NandCount(text.substr(8), PaNANDFrames::kMaxRepeat, 1, &parsed.value))
            return malformed("endless= takes 1 to 65536 transactions");
    } else {
        return NandForm::NotOurs;
    }
    if (token)
        *token = parsed;
    return NandForm::Read;
}

// Little-endian: bytes 34 12 give 0x1234. The caller must make sure that at + 1 lies inside the
// block; NandSettingsOf and NoteSpecial test the block size first.
uint16_t NandWord(const std::vector<uint8_t> &block, size_t at)
{
    return uint16_t(block[at] | block[at + 1] << 8);
}

// What the kept block asks of the log (the defaults without one).
struct NandSettings
{
    bool watchBusy = true;
    uint32_t dataLimit = PaNANDFrames::kDefaultLength;
    uint32_t busyLimit = 0; // in clock periods; watched with busyOn
    bool busyOn = false;
    const uint8_t *object = nullptr;
};

// A missing block, or one of another size, gives the defaults. The object pointer points into the
// block's own storage, so the block must not be resized or go away while the settings are in use.
NandSettings NandSettingsOf(const std::vector<uint8_t> *block)
{
    NandSettings settings;
    if (!block || block->size() != PaNANDFrames::kBlockSize)
        return settings;
    const std::vector<uint8_t> &b = *block;
    settings.watchBusy = (b[PaNANDFrames::kModeByte] & PaNANDFrames::kWatchBusy) != 0;
    settings.dataLimit = NandWord(b, PaNANDFrames::kLengthWord) & PaNANDFrames::kLengthMask;
    // Two little-endian halves, the low one first: 0x800000FA switches the check on with a limit
    // of 250 periods, or 1000 ns at 4 ns each.
    const uint32_t busy = uint32_t(NandWord(b, PaNANDFrames::kBusyWord)) |
                          uint32_t(NandWord(b, PaNANDFrames::kBusyWord + 2)) << 16;
    settings.busyOn = (busy & PaNANDFrames::kBusyOn) != 0;
    settings.busyLimit = busy & PaNANDFrames::kBusyLimitMask;
    settings.object = b.data() + PaNANDFrames::kObjectOffset;
    return settings;
}

// One step of a transaction, in token order.
struct NandStep
{
    enum class Kind
    {
        Latch,
        Data8,
        Data16,
        Busy,
        Edge,
    };
    Kind kind = Kind::Latch;
    uint16_t value = 0;
    double busyUs = 0.0;
};

struct NandTransaction
{
    std::vector<NandStep> steps;
    uint32_t chipEnables = 1; // mask, bit 0 CE1
};

// Appends the records of one transaction after another. It keeps references to the settings, the
// carry and the output, which must all outlive it. One writer serves a whole Render call, so time
// left over from one transaction reaches the first record of the next.
class NandWriter
{
public:
    NandWriter(const NandSettings &settings, const PaRenderContext &context, std::vector<uint64_t> &carry,
               std::vector<PaBusRecord> &out)
        : settings(settings), carry(carry), out(out),
          rate(context.bitRate ? context.bitRate : kNandFallbackRate)
    {
    }

    // Goes over the steps twice: the first pass collects the values for the trigger object,
    // because the verdict on the whole transaction must be known before its first record goes out.
    void Write(const NandTransaction &t)
    {
        std::vector<uint8_t> latches;
        std::vector<uint16_t> data;
        for (const NandStep &step : t.steps) {
            if (step.kind == NandStep::Kind::Latch)
                latches.push_back(uint8_t(step.value));
            else if (step.kind == NandStep::Kind::Data8 || step.kind == NandStep::Kind::Data16)
                data.push_back(step.value);
        }
        // Once a transaction of the source has matched, later ones are not compared. The values
        // compared include data cycles past the length limit, which get no record.
        bool flagFirst = false;
        if (settings.object && !carry[kNandMatched] &&
            PaNANDFrames::Matches(settings.object, latches, data)) {
            carry[kNandMatched] = 1;
            flagFirst = true;
        }
        bool first = true;
        uint32_t dataCycles = 0;
        for (const NandStep &step : t.steps) {
            switch (step.kind) {
            case NandStep::Kind::Latch:
            case NandStep::Kind::Data8:
            case NandStep::Kind::Data16: {
                const bool isData = step.kind != NandStep::Kind::Latch;
                // Counts before comparing: with a limit of 4 the fifth data cycle is the first
                // left out. Latches do not count, and one that follows the limit is still written.
                if (isData && ++dataCycles > settings.dataLimit) {
                    ++pendingBits; // the firmware does not log it; its time passes
                    break;
                }
                if (!isData)
                    carry[kNandLastCommand] = step.value;
                const uint32_t cycle = step.kind == NandStep::Kind::Latch   ? PaNANDFrames::kLatch
                                       : step.kind == NandStep::Kind::Data8 ? PaNANDFrames::kData8
                                                                            : PaNANDFrames::kData16;
                uint32_t word = step.value | cycle;
                if (first)
                    word |= PaNANDFrames::kTransactionStart;
                // A drop marks one cycle, on each chip enable's copy of it, and waits through busy
                // edges and left-out data cycles. VCC1's code 2 becomes 0x800000 in the word.
                if (carry[kNandVccPending]) {
                    word |= uint32_t(carry[kNandVccPending]) << PaNANDFrames::kVccShift;
                    carry[kNandVccPending] = 0;
                }
                PerEnable(t.chipEnables, word, 1, first && flagFirst);
                first = false;
                break;
            }
            case NandStep::Kind::Busy: {
                // At 40,000,000 cycles per second, 25 us are 1000 bit times. The limit is checked
                // in nanoseconds and so does not depend on the rate: 25,000 ns make 6250 periods
                // of 4 ns, which a limit of 6250 lets pass and one of 6249 does not.
                const uint64_t length = uint64_t(std::llround(step.busyUs * double(rate) / 1e6));
                const uint64_t ns = uint64_t(std::llround(step.busyUs * 1000.0));
                const bool violation =
                    settings.busyOn && ns / PaNANDFrames::kBusyClockNs > settings.busyLimit;
                Edge(t.chipEnables, 1, false, true);
                Edge(t.chipEnables, length, violation, false);
                break;
            }
            case NandStep::Kind::Edge:
                // One direction is taken for the whole mask: a fall when none of its lines is low,
                // otherwise a rise.
                Edge(t.chipEnables, 1, false, !(carry[kNandBusyLines] & t.chipEnables));
                break;
            }
        }
    }

    // Hands out the current index and moves on, so no two seeded blocks drawn from the same carry
    // share one.
    uint64_t Seeded() { return carry[kNandSeededRuns]++; }

private:
    // The word once per chip enable of the mask, the first `bits` after the
    // record before it, the others on the same instant.
    void PerEnable(uint32_t enables, uint32_t word, uint64_t bits, bool flagged)
    {
        bool firstCopy = true;
        for (int ce = 0; ce < kNandChipEnables; ++ce) {
            if (!(enables >> ce & 1))
                continue;
            PaBusRecord record;
            record.data = word | uint32_t(ce) << PaNANDFrames::kCeShift;
            // The first copy also takes over the time of everything left out before it: three
            // left-out data cycles and a written one make 4 bits. Copies with 0 bits stay on its
            // instant.
            record.bits = firstCopy ? bits + pendingBits : 0;
            if (firstCopy)
                pendingBits = 0;
            record.deviceFlag = flagged && firstCopy;
            // The trigger is given once per source, while the flag can come again, as on a second
            // overlong busy period.
            if (record.deviceFlag && !carry[kNandTriggered]) {
                record.trigger = true;
                carry[kNandTriggered] = 1;
            }
            out.push_back(record);
            firstCopy = false;
            // Only the lowest chip enable's copy keeps the start bit, so a transaction on several
            // enables shows one start.
            word &= ~PaNANDFrames::kTransactionStart;
        }
    }

    // An edge of each enable's R/B# line: falling (busy) or rising.
    void Edge(uint32_t enables, uint64_t bits, bool flagged, bool falling)
    {
        // The line state is kept up even when edges are not written, since a later lone edge takes
        // its direction from it.
        if (falling)
            carry[kNandBusyLines] |= enables;
        else
            carry[kNandBusyLines] &= ~uint64_t(enables);
        if (!settings.watchBusy) {
            pendingBits += bits;
            return;
        }
        PerEnable(enables, uint32_t(carry[kNandLastCommand] & 0xFF) | PaNANDFrames::kBusyEdge, bits, flagged);
    }

    const NandSettings &settings;
    std::vector<uint64_t> &carry;
    std::vector<PaBusRecord> &out;
    const uint64_t rate;
    // Bit times passed without a record since the last one written; PerEnable adds them to the
    // next record and clears them, so later records keep their place in time.
    uint64_t pendingBits = 0;
};

} // namespace

PaTokenForm PaNANDFrames::ReadToken(const std::string &text, std::string *why) const
{
    return ParseNandToken(text, nullptr, why);
}

// NAND has no keys of its own, so whatever comes here is refused.
bool PaNANDFrames::BusKey(const std::string &key, const std::string &value, std::string *why) const
{
    (void)value;
    if (why)
        *why = "unknown key \"" + key + "\" for nand";
    return false;
}

// Judges the size alone, not the contents. Where the block is used its size is tested again, and
// there a wrong one means defaults or no effect, not an error.
bool PaNANDFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "NAND configuration block: " + reason;
        return false;
    };
    if (block.empty())
        return refuse("empty");
    if (block.size() != kBlockSize)
        return refuse(std::to_string(block.size()) + " bytes, NAND's has 476");
    return true;
}

// Writes no record itself. A second drop before the next written cycle replaces the first, and a
// reading inside its window does not clear a drop that is still pending.
void PaNANDFrames::NoteSpecial(int kind, uint32_t value, const PaRenderContext &context) const
{
    // analog2 (kind 3) is A0, VCC1; analog1 (kind 2) A1, VCC2.
    if ((kind != 2 && kind != 3) || !context.carry || !context.config || context.config->size() != kBlockSize)
        return;
    std::vector<uint64_t> &carry = *context.carry;
    // This can come before the source's first Render, so the carry is sized here too; resize keeps
    // the entries already there.
    carry.resize(kNandCarrySize, 0);
    const size_t window = kind == 3 ? kVcc1Window : kVcc2Window;
    const uint32_t low = NandWord(*context.config, window);
    const uint32_t high = NandWord(*context.config, window + 2);
    // Raw readings are in 4000 / 4096 mV, the window in 4000 / 65535 mV.
    const uint64_t scaled = uint64_t(value) * 65535 / 4096;
    // Both bounds belong to the window. A raw reading of 3124 scales to 49983, about 3.05 V, so a
    // window from 49000 to 51000 accepts it and one starting at 50000 gives a drop.
    if (scaled < low || scaled > high)
        carry[kNandVccPending] = kind == 3 ? kVcc1Drop : kVcc2Drop;
}

// Latches are compared by position: entry i looks at latch i only, and an entry without care bits
// is skipped without shifting the others. A transaction too short for an entry with care bits does
// not match. The data pairs are reordered in local copies, so the object stays as it was.
bool PaNANDFrames::Matches(const uint8_t *object, const std::vector<uint8_t> &latches,
                           const std::vector<uint16_t> &data)
{
    constexpr size_t kCodes = 1, kCodeMasks = 8, kFlags = 15, kDataCount = 16, kValues = 17, kMasks = 25;
    constexpr uint8_t kOffsetOn = 0x40;
    bool anyCare = false;
    const size_t count = object[0] & 7;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t mask = object[kCodeMasks + i];
        if (!mask)
            continue;
        anyCare = true;
        if (i >= latches.size() || (latches[i] & mask) != (object[kCodes + i] & mask))
            return false;
    }
    uint8_t values[8];
    uint8_t masks[8];
    std::copy(object + kValues, object + kValues + 8, values);
    std::copy(object + kMasks, object + kMasks + 8, masks);
    // With values 11 00 22 00 and care bytes FF 00 FF 00, n is 2 and four bytes are reversed: the
    // values become 00 22 00 11, the care bytes 00 FF 00 FF. The first data value must then have
    // 0x22 in its low byte and the second 0x11. The cap at 8 keeps the reversal inside the arrays
    // when more than four care bytes are set.
    const size_t n = size_t(std::count_if(masks, masks + 8, [](uint8_t m) { return m != 0; }));
    const size_t reversed = std::min<size_t>(2 * n, 8);
    std::reverse(values, values + reversed);
    std::reverse(masks, masks + reversed);
    // Ends up as the position after the last pair with a care bit. A pair without care bits before
    // it still takes up a data value and so acts as a wildcard.
    size_t compared = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (masks[2 * i] || masks[2 * i + 1])
            compared = i + 1;
    }
    if (compared) {
        anyCare = true;
        size_t offset = 0;
        // With the offset on, byte 16 tells where the comparison ends: 5 with two values compared
        // gives offset 3, so data[3] and data[4] are looked at. If it is less than the number
        // compared, the comparison starts at 0.
        if (object[kFlags] & kOffsetOn)
            offset = object[kDataCount] >= compared ? object[kDataCount] - compared : 0;
        for (size_t i = 0; i < compared; ++i) {
            const uint16_t mask = uint16_t(masks[2 * i] << 8 | masks[2 * i + 1]);
            const uint16_t value = uint16_t(values[2 * i] << 8 | values[2 * i + 1]);
            if (!mask)
                continue;
            if (offset + i >= data.size() || (data[offset + i] & mask) != (value & mask))
                return false;
        }
    }
    return anyCare;
}

// Goes over the tokens twice, because ce= applies wherever it stands and must be known before the
// first transaction is written. Without a carry a local one is used, and the counters and the
// trigger state then start afresh at each call.
void PaNANDFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    std::vector<uint64_t> own;
    std::vector<uint64_t> &carry = context.carry ? *context.carry : own;
    carry.resize(kNandCarrySize, 0);
    const NandSettings settings = NandSettingsOf(context.config);
    NandWriter writer(settings, context, carry, out);

    // The chip enables of the run's transactions: its last ce=.
    uint32_t chipEnables = 1;
    for (const PaToken &busToken : busTokens) {
        NandToken token;
        if (busToken.kind == PaToken::Kind::Marker &&
            ParseNandToken(busToken.marker, &token, nullptr) == NandForm::Read &&
            token.kind == NandToken::Kind::ChipEnables)
            chipEnables = token.value;
    }
    NandTransaction transaction;
    transaction.chipEnables = chipEnables;
    NandStep::Kind mode = NandStep::Kind::Data8;
    bool commands = false; // each latch begins a transaction
    const auto cycle = [&](uint16_t value) {
        // In C 90 A 00 D AD the A ends command mode, so 90, 00 and AD stay one transaction, while
        // C 60 70 gives two. A busy period already waiting in the transaction is closed off with
        // it.
        if (commands && mode == NandStep::Kind::Latch && !transaction.steps.empty()) {
            writer.Write(transaction);
            transaction.steps.clear();
        }
        NandStep step;
        step.kind = mode;
        step.value = mode == NandStep::Kind::Data16 ? value : uint16_t(value & 0xFF);
        transaction.steps.push_back(step);
    };
    // Also forgets the C, A, D or W in force, so bytes after a break are 8-bit data until the next
    // letter.
    const auto end = [&]() {
        if (!transaction.steps.empty())
            writer.Write(transaction);
        transaction.steps.clear();
        mode = NandStep::Kind::Data8;
        commands = false;
    };
    for (const PaToken &busToken : busTokens) {
        if (busToken.kind == PaToken::Kind::Byte) {
            cycle(uint16_t(busToken.value));
            continue;
        }
        NandToken token;
        if (busToken.kind != PaToken::Kind::Marker ||
            ParseNandToken(busToken.marker, &token, nullptr) != NandForm::Read)
            continue;
        switch (token.kind) {
        case NandToken::Kind::Command:
        case NandToken::Kind::Address:
            mode = NandStep::Kind::Latch;
            commands = token.kind == NandToken::Kind::Command;
            break;
        case NandToken::Kind::Data:
            mode = NandStep::Kind::Data8;
            commands = false;
            break;
        case NandToken::Kind::Words:
            mode = NandStep::Kind::Data16;
            commands = false;
            break;
        case NandToken::Kind::Word: {
            // The word is 16 bits wide for itself only: in A 00 1234 05 the 05 is an address latch
            // again.
            const NandStep::Kind before = mode;
            mode = NandStep::Kind::Data16;
            cycle(uint16_t(token.value));
            mode = before;
            break;
        }
        case NandToken::Kind::Break:
            end();
            break;
        case NandToken::Kind::Seeded: {
            const bool words = mode == NandStep::Kind::Data16;
            // Words take two seeded bytes each: 12 34 gives 0x1234. Even rnd0 uses up an index,
            // and in command mode each seeded byte becomes a transaction of its own.
            const std::vector<uint8_t> bytes =
                PaStorageFrames::SeededBlock(writer.Seeded(), size_t(token.value) * (words ? 2 : 1));
            for (size_t i = 0; i < token.value; ++i)
                cycle(words ? uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]) : bytes[i]);
            break;
        }
        case NandToken::Kind::Busy: {
            NandStep step;
            step.kind = NandStep::Kind::Busy;
            step.busyUs = token.busyUs;
            transaction.steps.push_back(step);
            break;
        }
        case NandToken::Kind::Edge: {
            NandStep step;
            step.kind = NandStep::Kind::Edge;
            transaction.steps.push_back(step);
            break;
        }
        case NandToken::Kind::ChipEnables:
            break;
        case NandToken::Kind::Unknown:
            end();
            for (uint32_t i = 0; i < token.value; ++i) {
                // Set in each round because end() puts the mode back to 8-bit data. From a fresh
                // counter, 300 transactions run from 00 to FF and go on to 2B.
                mode = NandStep::Kind::Latch;
                cycle(uint16_t(carry[kNandUnknownNext]++ & 0xFF));
                end();
            }
            break;
        case NandToken::Kind::Endless:
            end();
            for (uint32_t i = 0; i < token.value; ++i) {
                mode = NandStep::Kind::Latch;
                cycle(kNandProgram);
                // One seeded block serves both parts: its first 5 bytes become address latches and
                // the other 16 data, 22 cycles with the opening 80. Command mode is off after
                // end(), so the latches do not split the transaction.
                const std::vector<uint8_t> bytes =
                    PaStorageFrames::SeededBlock(writer.Seeded(), kNandEndlessAddresses + kNandEndlessData);
                for (size_t k = 0; k < bytes.size(); ++k) {
                    mode = k < kNandEndlessAddresses ? NandStep::Kind::Latch : NandStep::Kind::Data8;
                    cycle(bytes[k]);
                }
                end();
            }
            break;
        }
    }
    // Closes what is still open, so no transaction reaches into the next run.
    end();
}

// The pieces join into two lines, the seed and one source, so a piece that breaks off inside the
// second must end in a space.
const char *PaNANDFrames::DefaultTraffic() const
{
    // The chip's own exchange: a reset, its ID, a page read of 2,112 bytes,
    // a program with its status, an erase with a status poll while busy,
    // and the supply reading of VCC1.
    return "seed 1320\n"
           "pa-nand CHIP rate=40000000 frames=\"analog2=3124 C FF busy=5; C 90 A 00 D AD F1 80 1D; "
           "C 00 A 00 00 05 00 00 C 30 busy=25 D rnd2112; "
           "C 80 A 00 00 06 00 00 D rnd64 C 10 busy=200; C 70 D C0; "
           "C 60 A 40 00 00 C D0 busy=2000; C 70 D 80; C 70 D C2\" gap=20-200 repeat=25\n";
}
