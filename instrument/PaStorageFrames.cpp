/*
 * Turns the text tokens of an SD or eMMC bus into timed records with their check bytes, error
 * codes and trigger marks. ParseToken is the single reader of the grammar: ReadToken and
 * ReadLineToken use it to judge or decode a token, and Render parses each marker again and skips
 * what it can't read. Render lays a token out as start, byte and end records in half-clocks,
 * PutTimed applies cuts, codes and flags, and StorageTimeline turns the times into clock
 * differences and joins records that share a tick. What must outlast one run (last command, seeded
 * block count, end position, whether the trigger has fired) sits in the context's carry vector, so
 * a source's runs have to be rendered in order.
 */
#include "instrument/PaStorageFrames.h"

#include "instrument/PaBusTokenForms.h"

#include <algorithm>
#include <cctype>

namespace {

// Takes the place of the command index in R2 and in the responses a bus lists as unchecked.
constexpr uint8_t kLongResponseFirst = 0x3F;
constexpr uint8_t kNoCheckByte = 0xFF;
constexpr int kMaxIndex = 63;
constexpr size_t kArgumentDigits = 8;
constexpr size_t kLongResponseDigits = 30;
constexpr size_t kLongResponseBytes = 15;
constexpr size_t kMaxBlock = 65536;
// Far above a block's 65536 bytes plus CRC, so a cut may lie past the end; PutTimed clips it to
// the bytes there are.
constexpr unsigned long kMaxCut = 1u << 20;
constexpr int kMaxCode = 7;
constexpr uint32_t kByteMask = 0xFF;
// A clock in the half-clocks the renderer counts (a DDR byte of 8 lines
// takes half a clock).
constexpr uint64_t kHalf = 2;
// XORed with a block's ordinal in SeededBlock; changing it changes the data of each seeded block.
constexpr uint64_t kSeedBase = 0x5D30B10C5EEDull;
// A boot: CMD0 with the boot argument, the acknowledge (its pattern 010 as
// one byte, no CRC) and one block of boot data.
constexpr uint8_t kBootArgument[] = {0xFF, 0xFF, 0xFF, 0xFA};
constexpr uint8_t kBootAcknowledge = 0x02;
constexpr size_t kBootBlock = 512;

// What a source keeps from run to run (PaRenderContext::carry).
enum Carry : size_t
{
    // These are indices into the carry vector, so kCarrySize has to stay last: Render resizes the
    // vector to it and new slots begin at 0.
    kCarryStarted,
    kCarryLastCommand,
    // Bus position, in clocks, where the last run ended; the next run compares its own start with
    // it to see whether time has passed.
    kCarryEndBit,
    kCarrySeededBlocks,
    kCarryTriggered,
    kCarrySize,
};

using StorageToken = PaStorageFrames::LineToken;

using TokenForm = PaTokenForm;

bool IsHexDigit(char c)
{
    // The cast matters: isxdigit is undefined for a negative char, which a byte above 0x7F is
    // where char is signed.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDecimalDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads the run of characters `accept` takes from `at` on, at most `limit`
// of them (one more tells that the run is too long).
std::string RunOf(const std::string &text, size_t *at, bool (*accept)(char), size_t limit)
{
    const size_t from = *at;
    // The <= lets one character more than `limit` through on purpose. With limit 2, "C123" gives
    // "123", whose size of 3 tells the caller to refuse it instead of reading 12 and stumbling
    // over the 3.
    while (*at < text.size() && accept(text[*at]) && *at - from <= limit)
        ++*at;
    return text.substr(from, *at - from);
}

// Hex digits as bytes, right-aligned in `count` bytes (count 0: as many as
// the digits make, which must be even).
std::vector<uint8_t> HexBytes(const std::string &digits, size_t count)
{
    std::string text = digits;
    // Needs at most count * 2 digits, or the unsigned subtraction wraps; hexField has checked that
    // before each call with a count. "1AA" in 4 bytes becomes "000001AA", so 00 00 01 AA.
    if (count)
        text.insert(0, count * 2 - digits.size(), '0');
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Reads one token from left to right: the kind letter, its fields, then the suffixes. NotOurs
// means that the first letter belongs to no token of this bus and leaves `why` untouched;
// Malformed fills it with the reason. Both `token` and `why` may be null, and `token` is written
// only when the whole text has been read.
TokenForm ParseToken(const std::string &text, const PaStorageFrames::Form &form, StorageToken *token,
                     std::string *why)
{
    const bool emmc = form.emmcTokens;
    // Has to come before the letter test, which would turn the B away. The text must match
    // exactly, so a boot takes no cut, code or flag.
    if (emmc && text == "BOOT") {
        if (token) {
            *token = StorageToken();
            token->kind = StorageToken::Kind::Boot;
        }
        return TokenForm::Read;
    }
    if (text.empty() || (text[0] != 'C' && text[0] != 'R' && text[0] != 'D' && !(emmc && text[0] == 'F')))
        return TokenForm::NotOurs;
    const auto malformed = [&](const std::string &reason) {
        if (why)
            *why = std::string(form.bus) + " token \"" + text + "\": " + reason;
        return TokenForm::Malformed;
    };
    StorageToken parsed;
    size_t at = 1;
    // The hex field after a colon, 1 to `digits` long.
    const auto hexField = [&](size_t digits, std::string *field) {
        // Moves `at` even when it then fails, so callers give up at once on false. The digits end
        // at the next colon or slash, which is where the suffixes start.
        if (at >= text.size() || text[at] != ':')
            return false;
        ++at;
        *field = RunOf(text, &at, IsHexDigit, digits);
        return !field->empty() && field->size() <= digits;
    };
    std::string field;
    if (text[0] == 'C') {
        parsed.kind = StorageToken::Kind::Command;
        const std::string index = RunOf(text, &at, IsDecimalDigit, 2);
        if (index.empty())
            return malformed("a command takes C<index>:<argument>");
        // The size test also counts leading zeros: "C063" is refused although its value is in
        // range. RunOf returns at most three digits here, so stoi cannot overflow.
        if (index.size() > 2 || std::stoi(index) > kMaxIndex)
            return malformed("the command index is 0 to 63");
        parsed.index = std::stoi(index);
        if (!hexField(kArgumentDigits, &field))
            return malformed("the argument is 1 to 8 hex digits after a colon");
        parsed.bytes = HexBytes(field, 4);
    } else if (text[0] == 'R') {
        parsed.kind = StorageToken::Kind::Response;
        if (at >= text.size() || text[at] < '1' || text[at] > '7')
            return malformed("a response is R1, R1b or R2 to R7");
        parsed.response = text[at] - '0';
        ++at;
        // The b is accepted after R1 alone and leaves no trace in the parsed token, so R1b renders
        // just as R1 does.
        if (parsed.response == 1 && at < text.size() && text[at] == 'b')
            ++at;
        const bool isLong = parsed.response == 2;
        if (!hexField(isLong ? kLongResponseDigits : kArgumentDigits, &field))
            return malformed(isLong ? "R2 takes bits 127-8, 1 to 30 hex digits after a colon"
                                    : "a response takes 32 bits, 1 to 8 hex digits after a colon");
        parsed.bytes = HexBytes(field, isLong ? kLongResponseBytes : 4);
    } else if (text[0] == 'F') {
        parsed.kind = StorageToken::Kind::Frame;
        // The odd-length test belongs here because HexBytes with count 0 would silently drop a
        // last single digit.
        if (!hexField(kMaxBlock * 2, &field) || field.size() % 2)
            return malformed("F: takes the frame's bytes in hex, at least one");
        parsed.bytes = HexBytes(field, 0);
    } else {
        parsed.kind = StorageToken::Kind::Block;
        // A colon straight after the D means given bytes, so "D:e1" is a block holding the byte
        // E1, while "D1:e1" is one seeded byte with error code 1.
        if (at < text.size() && text[at] == ':') {
            if (!hexField(kMaxBlock * 2, &field))
                return malformed("D: takes the block's bytes in hex");
            if (field.size() % 2)
                return malformed("an odd number of hex digits");
            parsed.bytes = HexBytes(field, 0);
        } else {
            // Six digits hold the largest length, 65536, with one to spare. D0 is allowed: an
            // empty block still gets its CRC bytes when rendered.
            const std::string length = RunOf(text, &at, IsDecimalDigit, 6);
            if (length.empty())
                return malformed("a data block is D<bytes> or D:<hex bytes>");
            if (length.size() > 6 || std::stoul(length) > kMaxBlock)
                return malformed("a block has at most 65536 bytes");
            parsed.seeded = true;
            parsed.length = std::stoul(length);
        }
    }
    // Suffixes come in any order but each at most once, since a branch is open only while its
    // field has its default. In "C0:0/3:e2/4" the second cut falls through to the last branch and
    // is refused as unexpected "/4".
    while (at < text.size()) {
        if (text[at] == '/' && parsed.cut < 0) {
            ++at;
            const std::string cut = RunOf(text, &at, IsDecimalDigit, 7);
            if (cut.empty() || cut.size() > 7 || std::stoul(cut) > kMaxCut)
                return malformed("a cut is /<bytes>, at most 1048576");
            parsed.cut = long(std::stoul(cut));
        } else if (emmc && text.compare(at, 2, ":t") == 0 && !parsed.flagged) {
            at += 2;
            parsed.flagged = true;
        } else if (text.compare(at, 2, ":e") == 0 && parsed.code == 0) {
            at += 2;
            const std::string code = RunOf(text, &at, IsDecimalDigit, 1);
            // Zero is refused because code 0 stands for no error code, and the test above relies
            // on that to spot a second :eN. Two digits, as in ":e12", fail on the size.
            if (code.size() != 1 || code[0] == '0' || code[0] - '0' > kMaxCode)
                return malformed("an error code is :e1 to :e7");
            parsed.code = code[0] - '0';
        } else {
            return malformed("unexpected \"" + text.substr(at) +
                             (emmc ? "\" (a cut /k, an error code :eN or the trigger flag :t)"
                                   : "\" (a cut /k or an error code :eN)"));
        }
    }
    if (token)
        *token = parsed;
    return TokenForm::Read;
}

// All the bits a command-line record can set apart from the error code; StorageTimeline tests them
// to tell whether a word is already in use by the command line.
uint32_t CmdFields(const PaStorageFrames::Form &form)
{
    return form.cmdStart | form.cmdEnd | form.cmdValid | (kByteMask << form.cmdByteShift);
}

uint32_t DatFields(const PaStorageFrames::Form &form)
{
    return form.datStart | form.datEnd | form.datValid | (kByteMask << form.datByteShift);
}

// Both lines share this one code field, so it is kept out of CmdFields and DatFields and checked
// separately before two records are joined.
uint32_t CodeMask(const PaStorageFrames::Form &form)
{
    return uint32_t(kMaxCode) << form.codeShift;
}

// A record waiting to be written: its word and its time in half-clocks since the start of the run.
struct Timed
{
    uint32_t data;
    uint64_t half;
};

// The records of one run on the clock of the bus, in half-clocks since the
// run's start. A command-line record shares the word of a data-line record
// before it on the same tick (the decoders read a word's data-line fields
// first); the other way round they stay two words, so a block that starts
// as a response ends is not lost.
class StorageTimeline
{
public:
    // Remembers how many records `out` held already, so that a record of this run is never joined
    // to one from before it.
    StorageTimeline(const PaStorageFrames::Form &form, const PaRenderContext &context,
                    std::vector<PaBusRecord> &out)
        : context(context), out(out), first(out.size()), cmdFields(CmdFields(form)),
          datFields(DatFields(form)), codeMask(CodeMask(form))
    {
    }

    uint64_t Now() const { return now; }
    // Whole clocks up to the last record, which equals the sum of the `bits` this run has written.
    // Render uses it to note where the run ended.
    uint64_t Clocks() const { return lastClock; }

    // Appends one record, or joins it to the last. `half` must not go back from one call to the
    // next, or the unsigned difference in clocks wraps.
    void Put(uint32_t data, uint64_t half, bool flagged, bool trigger = false)
    {
        // Rounds down to whole clocks. With 8 DDR lines a byte takes one half-clock, so bytes at
        // half-clocks 3, 4 and 5 land on clocks 1, 2 and 2, and the third gets 0 bits.
        const uint64_t clock = half / kHalf;
        const uint64_t bits = clock - lastClock;
        // Joining needs the same tick, a last word free of command fields, a new word free of data
        // fields, and at most one error code between them, because ORing two codes such as 1 and 2
        // would read as 3.
        if (out.size() > first &&
            context.Tick(context.bit + clock) == context.Tick(context.bit + lastClock) &&
            !(out.back().data & cmdFields) && !(data & datFields) &&
            !((out.back().data & codeMask) && (data & codeMask))) {
            out.back().data |= data;
            // The time has to be added even though the tick is the same; otherwise the record
            // times would no longer add up to the run's length.
            out.back().bits += bits;
            out.back().deviceFlag = out.back().deviceFlag || flagged;
            out.back().trigger = out.back().trigger || trigger;
        } else {
            PaBusRecord record;
            record.data = data;
            record.bits = bits;
            record.deviceFlag = flagged;
            record.trigger = trigger;
            out.push_back(record);
        }
        // Keeps the rounded clock for the next difference but the exact half-clock for the next
        // start, so rounding does not build up.
        lastClock = clock;
        now = half;
    }

private:
    const PaRenderContext &context;
    std::vector<PaBusRecord> &out;
    const size_t first;
    const uint32_t cmdFields;
    const uint32_t datFields;
    const uint32_t codeMask;
    uint64_t now = 0;
    uint64_t lastClock = 0;
};

// Puts a token's or block's records (start, bytes, end): the end record
// only when it is not cut, the error code and the device's flag on the last
// record there is; `matched`: the frame the kept block's objects trigger on
// (the trigger on its first record, and on eMMC the device's flag on its
// last).
void PutTimed(std::vector<Timed> records, const StorageToken &token, bool endOnLastByte,
              const PaStorageFrames::Form &form, StorageTimeline &line, bool matched = false)
{
    // Expects at least a start and an end record in `records`; with fewer the subtraction wraps.
    const size_t bytes = records.size() - 2;
    if (token.cut >= 0) {
        // The start record always stays. "/3" on a 6-byte command leaves 4 of its 8 records, and
        // "/0" leaves just the start. A cut past the last byte still drops the end record.
        records.resize(1 + std::min(size_t(token.cut), bytes));
    } else if (endOnLastByte && bytes > 0) {
        records[records.size() - 2].data |= records.back().data;
        records.pop_back();
    }
    // Comes after the cut, so the code lands on whichever record is now last, even a lone start
    // record.
    records.back().data |= uint32_t(token.code) << form.codeShift;
    const bool flagged = token.flagged || (matched && form.emmcTokens);
    for (size_t i = 0; i < records.size(); ++i)
        line.Put(records[i].data, records[i].half, flagged && i + 1 == records.size(), matched && i == 0);
}

// The object entries of a kept 504-byte block that the firmware judges
// frames by: those with a care-byte count (entry byte 1 bits 0-4), and
// whether responses are judged too (492 bit 31 clear, block byte 143).
struct KeptObjects
{
    std::vector<const uint8_t *> entries;
    bool responses = true;

    explicit KeptObjects(const std::vector<uint8_t> *config)
    {
        // Without a block of this exact size no entry is kept, so Match is false for each frame
        // and the run carries no object trigger.
        if (!config || config->size() != PaStorageFrames::kTriggerBlockSize)
            return;
        // Eight entries of 36 bytes from 216 on end at 504, exactly the block's size checked
        // above.
        for (size_t i = 0; i < 8; ++i) {
            const uint8_t *entry =
                config->data() + PaStorageFrames::kObjectEntries + PaStorageFrames::kObjectEntrySize * i;
            // An entry with count 0 has to be left out here: EntryMatches compares nothing for it
            // and would agree with any frame.
            if (entry[1] & 0x1F)
                entries.push_back(entry);
        }
        responses = !((*config)[143] & 0x80);
    }
    bool Match(const std::vector<uint8_t> &frame, bool command) const
    {
        if (!command && !responses)
            return false;
        for (const uint8_t *entry : entries) {
            if (PaStorageFrames::EntryMatches(entry, frame))
                return true;
        }
        return false;
    }
};

} // namespace

PaTokenForm PaStorageFrames::ReadLineToken(const std::string &text, bool emmc, LineToken *token, std::string *why)
{
    // ParseToken looks at just these two fields of the form, so the record layout can stay at its
    // defaults.
    Form grammar;
    grammar.bus = emmc ? "emmc" : "sd";
    grammar.emmcTokens = emmc;
    return ParseToken(text, grammar, token, why);
}

PaTokenForm PaStorageFrames::ReadToken(const std::string &text, std::string *why) const
{
    // Passes no token, so the text is judged without being kept; Render decodes it again later.
    return ParseToken(text, form, nullptr, why);
}

std::string PaStorageFrames::Hint(const std::string &text) const
{
    // Looks for text that begins like plain bytes, such as "40" or "40:FF". A valid token such as
    // "C1:0" has the same shape, so the answer means something only for text the grammar has
    // turned down.
    if (text.size() >= 2 && IsHexDigit(text[0]) && IsHexDigit(text[1]) &&
        (text.size() == 2 || text[2] == ':'))
        return std::string(form.bus) +
               (form.emmcTokens ? " frames are C, R, D, F and BOOT tokens, not bytes (\""
                                : " frames are C, R and D tokens, not bytes (\"") +
               text + "\")";
    return {};
}

bool PaStorageFrames::EntryMatches(const uint8_t *entry, const std::vector<uint8_t> &frame)
{
    // The field can hold up to 31, but 17 value bytes (2-18) and 17 masks (19-35) fill the 36-byte
    // entry, so the limit keeps the reads inside it.
    const size_t count = std::min<size_t>(entry[1] & 0x1F, 17);
    for (size_t b = 0; b < count; ++b) {
        const uint8_t care = entry[19 + b];
        // Bits that differ count only where the mask is set: frame byte 0x11 against value 0x51
        // differs in 0x40, which mask 0x3F ignores, so they agree.
        if (b >= frame.size() ? care != 0 : ((frame[b] ^ entry[2 + b]) & care) != 0)
            return false;
    }
    return true;
}

uint8_t PaStorageFrames::Crc7(const uint8_t *bytes, size_t count)
{
    // A 7-bit register with its top bit at 0x40. 0x09 is the x^3 + 1 part; the x^7 term is the bit
    // shifted out by the mask. For CMD0 with argument 0 (40 00 00 00 00) the result is 0x4A, sent
    // as 0x95.
    uint8_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((bytes[i] >> bit) & 1) != 0;
            const bool top = (crc & 0x40) != 0;
            crc = uint8_t((crc << 1) & 0x7F);
            if (in != top)
                crc ^= 0x09;
        }
    }
    return crc;
}

std::vector<uint8_t> PaStorageFrames::BlockCrc(const std::vector<uint8_t> &data, const DatLines &lines)
{
    const int width = lines.width;
    const int edges = lines.ddr ? 2 : 1;
    // The width must divide 8, as 1, 4 and 8 do; a byte is sent in 8, 2 or 1 groups of bits.
    const int slotsPerByte = 8 / width;
    const uint32_t group = (1u << width) - 1;
    // crc[line * edges + edge]: the CRC16-CCITT (x^16 + x^12 + x^5 + 1,
    // initial 0) of the bits the line carried on that edge.
    std::vector<uint16_t> crc(size_t(width * edges), 0);
    // Counts on across bytes so that the edges keep alternating. On 4 DDR lines the high half of a
    // byte goes on edge 0 and the low half on edge 1; on 8 lines whole bytes take turns.
    uint64_t slot = 0;
    for (uint8_t byte : data) {
        for (int s = 0; s < slotsPerByte; ++s, ++slot) {
            const uint32_t bits = (uint32_t(byte) >> (8 - width * (s + 1))) & group;
            const int edge = int(slot % uint64_t(edges));
            for (int line = 0; line < width; ++line) {
                uint16_t &c = crc[size_t(line * edges + edge)];
                const bool in = ((bits >> line) & 1) != 0;
                const bool top = (c & 0x8000) != 0;
                c = uint16_t(c << 1);
                if (in != top)
                    c ^= 0x1021;
            }
        }
    }
    // 16 clocks (on both edges with DDR), each line sending its CRC's next
    // bit, packed into bytes as the data were.
    std::vector<uint8_t> out;
    uint8_t byte = 0;
    // Gives 2 * width * edges bytes: 2 for one line, 8 for four, 32 for eight with DDR. The number
    // of groups is a multiple of slotsPerByte, so no part of a byte is left over at the end.
    for (int t = 0; t < 16 * edges; ++t) {
        const int clock = t / edges;
        const int edge = t % edges;
        uint32_t bits = 0;
        for (int line = 0; line < width; ++line)
            bits |= uint32_t((crc[size_t(line * edges + edge)] >> (15 - clock)) & 1) << line;
        const int s = t % slotsPerByte;
        byte = uint8_t(byte | (bits << (8 - width * (s + 1))));
        if (s == slotsPerByte - 1) {
            out.push_back(byte);
            byte = 0;
        }
    }
    return out;
}

std::vector<uint8_t> PaStorageFrames::SeededBlock(uint64_t ordinal, size_t count)
{
    // The ordinal is the whole seed; neither the length nor the source's own seed takes part.
    PaBusTokenForms::Choices choices(kSeedBase ^ ordinal);
    std::vector<uint8_t> bytes(count);
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) {
        // Draws one word for each eight bytes and uses it low byte first; a last partial group
        // leaves the rest of its word unused.
        if (i % 8 == 0)
            word = choices.Next();
        bytes[i] = uint8_t(word >> (8 * (i % 8)));
    }
    return bytes;
}

bool PaStorageFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    // Caught before KeptLines, which takes an empty block as the default lines and would not
    // refuse it.
    if (block.empty()) {
        if (why)
            *why = std::string(form.name) + " configuration block: empty";
        return false;
    }
    // Passes null for `lines`, and Render passes null for the reason, so each bus's KeptLines has
    // to cope with either being null.
    return KeptLines(block, nullptr, why);
}

// Default spacing of one bit per clock; a bus whose source keys change the spacing overrides this,
// and Render asks once per run.
uint64_t PaStorageFrames::FrameByteClocks(const PaRenderContext &context) const
{
    (void)context;
    return kFrameByteClocks;
}

void PaStorageFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                             std::vector<PaBusRecord> &out) const
{
    // Stays at 4 lines on a single edge when there is no configuration block.
    DatLines lines;
    if (context.config)
        KeptLines(*context.config, &lines, nullptr); // a refused block never runs
    // Half-clocks per data byte: 16 for one line, 4 for four lines, 1 for eight lines with DDR,
    // which is why time is counted in halves.
    const uint64_t datByte = 8 * kHalf / uint64_t(lines.width * (lines.ddr ? 2 : 1));
    const uint64_t frameByte = FrameByteClocks(context) * kHalf;

    // Stands in when the caller keeps no carry; the seeded blocks then count from 0 again and the
    // trigger can fire anew in each run.
    std::vector<uint64_t> own;
    std::vector<uint64_t> &carry = context.carry ? *context.carry : own;
    // Has to be read before the resize below, after which the vector is never empty.
    const bool started = !carry.empty();
    carry.resize(kCarrySize, 0);
    // The first token of a run waits its gap only when no time came between
    // the runs (a frame straight after the one before, a special between
    // tokens).
    bool gapDue = started && context.bit == carry[kCarryEndBit];

    StorageTimeline line(form, context, out);
    const KeptObjects kept(context.config);
    // Lays out one token after the last record and writes it. The lambda changes the carry, so
    // tokens must pass through it in bus order.
    const auto put = [&](const StorageToken &token) {
        const uint64_t start = line.Now() + (gapDue ? kTokenGap * kHalf : 0);
        gapDue = true;
        std::vector<uint8_t> bytes;
        std::vector<Timed> records;
        if (token.kind == StorageToken::Kind::Block) {
            // The count goes up for each seeded block, the boot's included, so a source's blocks
            // differ from each other but repeat from one rendering to the next.
            bytes = token.seeded ? SeededBlock(carry[kCarrySeededBlocks]++, token.length) : token.bytes;
            if (token.seeded || form.crcAfterGivenBytes) {
                const std::vector<uint8_t> crc = BlockCrc(bytes, lines);
                bytes.insert(bytes.end(), crc.begin(), crc.end());
            }
            // One clock of start bit before the data, one of end bit after.
            records.push_back({form.datStart, start});
            // A byte's record is stamped at the byte's end. On four lines a block starting at
            // half-clock 0 has its first byte at 6 (one start clock plus two clocks of data), so
            // on clock 3.
            for (size_t i = 0; i < bytes.size(); ++i)
                records.push_back({form.datValid | (uint32_t(bytes[i]) << form.datByteShift),
                                   start + kHalf + datByte * (i + 1)});
            records.push_back({form.datEnd, records.back().half + kHalf});
            PutTimed(records, token, false, form, line);
            return;
        }
        if (token.kind == StorageToken::Kind::Frame) {
            bytes = token.bytes;
        } else if (token.kind == StorageToken::Kind::Command) {
            // The 0x40 is the transmission bit after a zero start bit, and the index fills the low
            // six bits: CMD17 begins with 0x51.
            bytes.push_back(uint8_t(0x40 | token.index));
            // Kept in the carry so that a response in a later run, after an idle for example,
            // still echoes this command. A cut command is noted as well.
            carry[kCarryLastCommand] = uint64_t(token.index);
        } else if (token.response == 2 || (form.uncheckedResponses >> token.response) & 1) {
            bytes.push_back(kLongResponseFirst);
        } else {
            // Is 0 as long as the source has sent no command.
            bytes.push_back(uint8_t(carry[kCarryLastCommand]));
        }
        if (token.kind != StorageToken::Kind::Frame) {
            bytes.insert(bytes.end(), token.bytes.begin(), token.bytes.end());
            if (token.kind == StorageToken::Kind::Response && token.response != 2 &&
                (form.uncheckedResponses >> token.response) & 1)
                bytes.push_back(kNoCheckByte);
            else if (token.kind == StorageToken::Kind::Response && token.response == 2)
                bytes.push_back(uint8_t(Crc7(bytes.data() + 1, bytes.size() - 1) << 1 | 1));
            else
                bytes.push_back(uint8_t(Crc7(bytes.data(), bytes.size()) << 1 | 1));
        }
        // The start bit is the first of byte 0's clocks, the end bit the
        // last of the check byte's.
        records.push_back({form.cmdStart, start});
        for (size_t i = 0; i < bytes.size(); ++i)
            records.push_back(
                {form.cmdValid | (uint32_t(bytes[i]) << form.cmdByteShift), start + frameByte * (i + 1)});
        // Same time as the last byte, so as a record of its own it adds 0 bits; PutTimed folds it
        // into that byte where the bus ends frames so.
        records.push_back({form.cmdEnd, records.back().half});
        // Matches on the full frame, check byte included, before any cut is applied. Frames from F
        // tokens are never judged, and once one frame has matched the carry stops further matches.
        const bool matched = !carry[kCarryTriggered] && token.kind != StorageToken::Kind::Frame &&
                             kept.Match(bytes, token.kind == StorageToken::Kind::Command);
        if (matched)
            carry[kCarryTriggered] = 1;
        PutTimed(records, token, form.endOnLastByte, form, line, matched);
    };
    for (const PaToken &busToken : busTokens) {
        StorageToken token;
        if (busToken.kind != PaToken::Kind::Marker ||
            ParseToken(busToken.marker, form, &token, nullptr) != TokenForm::Read)
            continue;
        // A boot is spelled out below as three ordinary tokens, so gaps, CRC and the seeded count
        // work as they do for written ones. The command's index stays at its default 0.
        if (token.kind != StorageToken::Kind::Boot) {
            put(token);
            continue;
        }
        StorageToken part;
        part.kind = StorageToken::Kind::Command;
        part.bytes.assign(std::begin(kBootArgument), std::end(kBootArgument));
        put(part);
        part = StorageToken();
        part.kind = StorageToken::Kind::Block;
        part.bytes = {kBootAcknowledge};
        put(part);
        part = StorageToken();
        part.kind = StorageToken::Kind::Block;
        part.seeded = true;
        part.length = kBootBlock;
        put(part);
    }
    carry[kCarryStarted] = 1;
    // The caller moves its position on by the sum of the records' bits, so the next run starts at
    // this value unless a gap or idle came between, and that comparison decides on the token gap.
    carry[kCarryEndBit] = context.bit + line.Clocks();
}
