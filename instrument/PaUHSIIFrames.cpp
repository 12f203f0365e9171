/*
 * Reads UHS-II token text and renders it as bus records for two lanes, 0 for the host and 1 for
 * the card. ReadToken checks a token with ParseUhs2Token, and Render parses the marker text again
 * to act on it. Uhs2Lanes gathers symbols on a separate clock per lane, opens a packet at its
 * first byte and closes it when something else follows, and its Write merges the lanes at the end.
 * The configuration block decides what is logged and which packets trigger, while the carry vector
 * keeps the seeded-run count and the last transfer direction between runs.
 */
#include "instrument/PaUHSIIFrames.h"

#include "instrument/PaBusTokenForms.h"
#include "instrument/PaStorageFrames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr size_t kMaxSeeded = 65536;
constexpr unsigned long kMaxTokenRepeat = 1u << 20;
constexpr uint8_t kHeaderBytes = 2;
constexpr int kTypShift = 4;
constexpr uint8_t kTypMask = 7;
constexpr uint8_t kNativeBit = 0x80;
constexpr uint8_t kTypDcmd = 1;
constexpr uint8_t kTypData = 3;
constexpr uint8_t kSdIndexMask = 0x3F;
constexpr size_t kSdIndexByte = 3;
constexpr uint8_t kLineHigh = 0xFF;

// What a source keeps from run to run (PaRenderContext::carry).
enum Uhs2Carry : size_t
{
    kUhs2SeededRuns,
    kUhs2WriteFirst, // the last SD-TRAN DCMD wrote: a pair's first lane is D0
    // Has to stay last: Render sizes the carry vector by it.
    kUhs2CarrySize,
};

// A symbol with two codes is sent as either of them, chosen anew for each repeat. A line state is
// written with the line-state flag instead of the control flag. logField is the index of a two-bit
// field in the log filter.
struct LinkSymbol
{
    const char *name;
    uint8_t codes[2];
    int codeCount;
    bool lineState;
    int logField; // -1: no log-filter field
};

const LinkSymbol kLinkSymbols[] = {
    {"STBH", {kLineHigh, 0}, 1, true, -1}, {"STBL", {0x00, 0}, 1, true, -1},
    {"SYN", {0xBF, 0x5A}, 2, false, 0},    {"BSYN", {0xA4, 0x55}, 2, false, 1},
    {"DIR", {0x5F, 0}, 1, false, 2},       {"LIDL", {0x7C, 0xF0}, 2, false, 3},
    {"DIDL", {0xDC, 0x4C}, 2, false, 4},   {"SDB", {0x1C, 0}, 1, false, -1},
    {"EDB", {0xFB, 0}, 1, false, -1},      {"RSV", {0xFE, 0}, 1, false, -1},
};

enum class Prefix
{
    None,
    Host,
    Card,
    Pair,
    PairHalf0,
    PairHalf1,
};

// One parsed token. `link` points into the static kLinkSymbols table, so a copy of the token stays
// valid.
struct Uhs2Token
{
    enum class Kind
    {
        LaneOnly, // a prefix without a token
        Byte,
        RawByte,
        Crc,
        BadCrc,
        Seeded,
        Link,
        NoSignal,
        KCode,
        NoEop,
    };
    Prefix prefix = Prefix::None;
    Kind kind = Kind::LaneOnly;
    uint8_t byte = 0;
    const LinkSymbol *link = nullptr;
    size_t count = 0; // seeded bytes
    uint32_t repeat = 1;
    bool error = false;
};

using Uhs2Form = PaTokenForm;

// Checks for two hex digits at `at` and ignores what follows them; the caller has to look at the
// rest. `byte` is left alone on failure.
bool HexByteAt(const std::string &text, size_t at, uint8_t *byte)
{
    if (text.size() < at + 2 || !std::isxdigit(static_cast<unsigned char>(text[at])) ||
        !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
        return false;
    *byte = uint8_t(std::stoul(text.substr(at, 2), nullptr, 16));
    return true;
}

// Reads at most one digit more than allowed, which is enough to notice a run that is too long and
// keeps std::stoul from overflowing. With maxDigits 5, "123456" stops after six digits and fails.
// `at` has moved even when the result is false.
bool DecimalRun(const std::string &text, size_t *at, size_t maxDigits, unsigned long *value)
{
    const size_t from = *at;
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])) &&
           *at - from <= maxDigits)
        ++*at;
    if (*at == from || *at - from > maxDigits)
        return false;
    *value = std::stoul(text.substr(from, *at - from));
    return true;
}

// NotOurs is returned only for text without a lane prefix, so that another grammar can try it;
// once a prefix is seen, any problem is Malformed with a reason. `token` and `why` may both be
// null, and `token` is written only for Read.
Uhs2Form ParseUhs2Token(const std::string &text, Uhs2Token *token, std::string *why)
{
    Uhs2Token parsed;
    size_t at = 0;
    static const std::pair<const char *, Prefix> prefixes[] = {
        {"hd0:", Prefix::PairHalf0}, {"hd1:", Prefix::PairHalf1}, {"hd:", Prefix::Pair},
        {"h:", Prefix::Host},        {"c:", Prefix::Card},
    };
    for (const auto &prefix : prefixes) {
        const size_t length = std::char_traits<char>::length(prefix.first);
        if (text.compare(0, length, prefix.first) == 0) {
            parsed.prefix = prefix.second;
            at = length;
            break;
        }
    }
    const std::string rest = text.substr(at);
    const auto malformed = [&](const std::string &reason) {
        if (why)
            *why = "uhs2 token \"" + text + "\": " + reason;
        return Uhs2Form::Malformed;
    };
    const bool pair = parsed.prefix == Prefix::Pair || parsed.prefix == Prefix::PairHalf0 ||
                      parsed.prefix == Prefix::PairHalf1;
    // `pos` is the end of what has been read of `rest`. Each branch moves it past its own part,
    // and whatever is left after the repeat and the error mark makes the token malformed.
    size_t pos = 0;
    bool repeatable = false;
    bool markable = false;
    if (rest.empty()) {
        // A bare prefix is a token of its own, which only selects the lane or starts a pair; empty
        // text is not.
        if (parsed.prefix == Prefix::None)
            return Uhs2Form::NotOurs;
        parsed.kind = Uhs2Token::Kind::LaneOnly;
    } else if (rest == "crc" || rest == "crc!") {
        parsed.kind = rest == "crc" ? Uhs2Token::Kind::Crc : Uhs2Token::Kind::BadCrc;
        pos = rest.size();
    } else if (rest == "noeop") {
        parsed.kind = Uhs2Token::Kind::NoEop;
        pos = rest.size();
    } else if (rest == "nosig" || rest.compare(0, 6, "nosig:") == 0 || rest.compare(0, 6, "nosigx") == 0) {
        // Stops after the name, so the common code below reads "x4" or ":e1" from a token such as
        // "nosigx4:e1".
        parsed.kind = Uhs2Token::Kind::NoSignal;
        pos = 5;
        repeatable = markable = true;
    } else if (rest.compare(0, 3, "rnd") == 0) {
        // Takes neither a repeat nor an error mark, so "rnd16x2" fails at the leftover "x2".
        parsed.kind = Uhs2Token::Kind::Seeded;
        pos = 3;
        unsigned long count = 0;
        if (!DecimalRun(rest, &pos, 5, &count) || count > kMaxSeeded)
            return malformed("rndN takes 0 to 65536 bytes");
        parsed.count = count;
    } else if (rest.compare(0, 2, "K:") == 0) {
        parsed.kind = Uhs2Token::Kind::KCode;
        if (!HexByteAt(rest, 2, &parsed.byte))
            return malformed("K: takes the control symbol's byte, two hex digits");
        pos = 4;
        repeatable = markable = true;
    } else {
        // Names are tried before hex bytes because "EDB" also begins with two hex digits; read as
        // a byte it would be ED with a stray "B". The character after a name must be the end, "x"
        // or ":".
        for (const LinkSymbol &link : kLinkSymbols) {
            const size_t length = std::char_traits<char>::length(link.name);
            if (rest.compare(0, length, link.name) == 0 &&
                (rest.size() == length || rest[length] == 'x' || rest[length] == ':')) {
                parsed.kind = Uhs2Token::Kind::Link;
                parsed.link = &link;
                pos = length;
                repeatable = markable = true;
                break;
            }
        }
        if (!parsed.link) {
            if (!HexByteAt(rest, 0, &parsed.byte))
                return parsed.prefix == Prefix::None ? Uhs2Form::NotOurs
                                                     : malformed("not a byte, link symbol or packet token");
            pos = 2;
            parsed.kind = Uhs2Token::Kind::Byte;
            if (pos < rest.size() && rest[pos] == 'r') {
                parsed.kind = Uhs2Token::Kind::RawByte;
                ++pos;
            }
            // A byte can carry an error mark but no repeat, so "FFx2" is malformed.
            markable = true;
        }
    }
    // The repeat comes before the error mark: "LIDLx16:e1" is sixteen symbols, each with the error
    // bit.
    if (repeatable && pos < rest.size() && rest[pos] == 'x') {
        ++pos;
        unsigned long repeat = 0;
        if (!DecimalRun(rest, &pos, 7, &repeat) || repeat == 0 || repeat > kMaxTokenRepeat)
            return malformed("a repeat is xN, N from 1 to 1048576");
        parsed.repeat = uint32_t(repeat);
    }
    if (markable && rest.compare(pos, 2, ":e") == 0) {
        // Exactly ":e1" at the end is accepted; ":e", ":e2" and ":e12" are all refused.
        if (rest.compare(pos, 3, ":e1") != 0 || rest.size() > pos + 3)
            return malformed("the records carry one error bit: :e1");
        parsed.error = true;
        pos += 3;
    }
    if (pos != rest.size())
        return malformed("unexpected \"" + rest.substr(pos) + "\"");
    // Render keeps only the bytes and seeded runs of a pair, so another kind accepted here would
    // be lost without a message.
    if (pair && parsed.kind != Uhs2Token::Kind::Byte && parsed.kind != Uhs2Token::Kind::Seeded &&
        parsed.kind != Uhs2Token::Kind::LaneOnly)
        return malformed("a 2L-HD pair takes bytes and rndN (its CRCs are its own)");
    if (pair && parsed.error)
        return malformed("a 2L-HD pair takes no error mark");
    if (token)
        *token = parsed;
    return Uhs2Form::Read;
}

// Does not check the size; callers compare the block with kBlockSize first.
uint16_t LittleWord(const std::vector<uint8_t> &block, size_t at)
{
    return uint16_t(block[at] | block[at + 1] << 8);
}

// What the kept block asks of the log (the defaults without one).
struct LogSettings
{
    uint32_t lengthLimit = PaUHSIIFrames::kLengthMask;
    uint16_t logFilter = PaUHSIIFrames::kDefaultLogFilter;
    // Points into the configuration block, which must outlive the settings. Null turns packet
    // triggers off.
    const uint8_t *entries = nullptr;
};

LogSettings SettingsOf(const std::vector<uint8_t> *block)
{
    LogSettings settings;
    // A missing block and one of the wrong size both give the defaults, so the fixed offsets below
    // are read only from a full block.
    if (!block || block->size() != PaUHSIIFrames::kBlockSize)
        return settings;
    settings.lengthLimit = LittleWord(*block, PaUHSIIFrames::kLengthWord) & PaUHSIIFrames::kLengthMask;
    settings.logFilter = LittleWord(*block, PaUHSIIFrames::kLogFilterWord);
    settings.entries = block->data() + PaUHSIIFrames::kEntriesOffset;
    return settings;
}

struct Symbol
{
    uint64_t clock = 0;
    uint32_t half = 0;
    int lane = 0;
    bool error = false;
    bool trigger = false;
    bool dropped = false; // not logged
};

// The symbols of one run on both lanes, clock by clock.
class Uhs2Lanes
{
public:
    // Keeps references to both arguments, so they have to live as long as the lanes do.
    Uhs2Lanes(const LogSettings &settings, std::vector<uint64_t> &carry) : settings(settings), carry(carry) {}

    void Put(int lane, uint32_t half, bool error, bool dropped = false)
    {
        Symbol s;
        // The clock moves on for dropped symbols too, so leaving them out of the log does not
        // shift what follows.
        s.clock = cursor[lane]++;
        s.half = half | PaUHSIIFrames::kLanePresent;
        s.lane = lane;
        s.error = error;
        s.dropped = dropped;
        symbols.push_back(s);
    }

    void Link(int lane, const Uhs2Token &token, PaBusTokenForms::Choices &choices)
    {
        // A link symbol cannot lie inside a packet, so an open one gets its EOP first.
        Close(lane, true);
        const LinkSymbol &link = *token.link;
        // Field n sits in bits 2n and 2n+1 of the filter: LIDL, field 3, is dropped when bits 6-7
        // equal kNotLogged.
        const bool dropped = link.logField >= 0 &&
                             ((settings.logFilter >> (2 * link.logField)) & 3) == PaUHSIIFrames::kNotLogged;
        for (uint32_t i = 0; i < token.repeat; ++i) {
            if (link.lineState) {
                Put(lane,
                    PaUHSIIFrames::kLineStateFlag | link.codes[0] |
                        (link.codes[0] == kLineHigh ? PaUHSIIFrames::kLevelFlag : 0),
                    token.error);
            } else {
                // Draws from the choices only for symbols with two codes. Changing when a draw
                // happens changes the later codes for the same seed.
                const uint8_t code = link.codes[link.codeCount > 1 && choices.Coin() ? 1 : 0];
                Put(lane, PaUHSIIFrames::kControlFlag | code, token.error, dropped);
            }
        }
    }

    void NoSignal(int lane, const Uhs2Token &token)
    {
        Close(lane, true);
        for (uint32_t i = 0; i < token.repeat; ++i)
            Put(lane, PaUHSIIFrames::kNoSignal, token.error);
    }

    // Unlike Link and NoSignal this leaves an open packet open, so a control symbol can stand in
    // the middle of one. It is not added to the packet's bytes and so does not count for the CRC
    // or the entry match.
    void Control(int lane, const Uhs2Token &token)
    {
        for (uint32_t i = 0; i < token.repeat; ++i)
            Put(lane, PaUHSIIFrames::kControlFlag | token.byte, token.error);
    }

    // A byte of the lane's packet (opened by it when none is).
    void Byte(int lane, uint8_t byte, bool raw, bool error)
    {
        Packet &p = packets[lane];
        if (!p.open) {
            // Drops the bytes of the lane's previous packet, which stay in place after Close.
            p = Packet();
            p.open = true;
            // An index, not a pointer, because `symbols` may reallocate as it grows.
            p.sop = symbols.size();
            Put(lane, PaUHSIIFrames::kControlFlag | PaUHSIIFrames::kSop, false);
        }
        // Stored even when the log drops it, since the CRC and the entry match need the whole
        // packet. Raw bytes and CRC bytes are stored as well.
        p.bytes.push_back(byte);
        // The log keeps a DATA packet's header and the limit's bytes after it.
        const bool data = ((p.bytes[0] >> kTypShift) & kTypMask) == kTypData;
        // With a limit of 4 a DATA packet keeps its first 2 + 4 = 6 bytes. CRC bytes come through
        // here too, so they count against the limit.
        const bool kept = !data || p.bytes.size() <= kHeaderBytes + size_t(settings.lengthLimit);
        Put(lane, (raw ? PaUHSIIFrames::kRawFlag : 0) | byte, error, !kept);
    }

    void Crc(int lane, bool wrong)
    {
        const std::vector<uint8_t> &bytes = packets[lane].bytes;
        // Has to be computed before the Byte calls below, which append to the same vector. Without
        // an open packet the leftover bytes of the last one are not counted, and the CRC opens a
        // new packet.
        uint16_t crc = PaUHSIIFrames::Crc16(bytes.data(), packets[lane].open ? bytes.size() : 0);
        // Inverts the low byte only: 0x1234 is sent as 12 CB.
        if (wrong)
            crc ^= 0x00FF;
        Byte(lane, uint8_t(crc >> 8), false, false);
        Byte(lane, uint8_t(crc), false, false);
    }

    std::vector<uint8_t> Seeded(size_t count)
    {
        // Each call uses up a run number, even for a count of 0, so successive runs ask for
        // different blocks and a source goes on where its last run stopped.
        return PaStorageFrames::SeededBlock(carry[kUhs2SeededRuns]++, count);
    }

    // Ends the lane's packet, with its EOP unless `withEop` is false.
    void Close(int lane, bool withEop)
    {
        Packet &p = packets[lane];
        if (!p.open)
            return;
        // Closing twice is harmless, because the second call finds no open packet.
        p.open = false;
        if (withEop)
            Put(lane, PaUHSIIFrames::kControlFlag | PaUHSIIFrames::kEop, false);
        const std::vector<uint8_t> &b = p.bytes;
        // Remembers the direction for the next pair. A packet 11 00 00 11 has type 1 and index
        // 0x11 = 17, which is none of the three, so the carry becomes 0; index 0x19 = 25 makes it
        // 1. Other packet types and ones shorter than four bytes leave it unchanged.
        if (b.size() > kSdIndexByte && !(b[0] & kNativeBit) && ((b[0] >> kTypShift) & kTypMask) == kTypDcmd) {
            const uint8_t index = b[kSdIndexByte] & kSdIndexMask;
            carry[kUhs2WriteFirst] = index == 24 || index == 25 || index == 27 ? 1 : 0;
        }
        if (settings.entries) {
            for (size_t e = 0; e < PaUHSIIFrames::kEntries; ++e) {
                if (PaUHSIIFrames::Matches(settings.entries + e * PaUHSIIFrames::kEntrySize, lane, b)) {
                    // The trigger goes on the SOP, although the match is known only at the end.
                    // SOPs are never dropped, so the mark reaches a record.
                    symbols[p.sop].trigger = true;
                    break;
                }
            }
        }
    }

    // A 2L-HD pair (or one half of it: `only` 0 or 1) of the given header
    // and payload bytes.
    void Pair(const std::vector<uint8_t> &bytes, int only)
    {
        Close(0, true);
        Close(1, true);
        const size_t header = std::min<size_t>(bytes.size(), kHeaderBytes);
        // After a write lane 0 takes the first payload byte, otherwise lane 1.
        const int first = carry[kUhs2WriteFirst] ? 0 : 1;
        std::vector<uint8_t> halves[2];
        for (int lane = 0; lane < 2; ++lane)
            halves[lane].assign(bytes.begin(), bytes.begin() + long(header));
        // Both halves carry the full header and share the payload byte by byte. After a read,
        // payload 11 22 33 44 puts 11 33 on lane 1 and 22 44 on lane 0.
        for (size_t i = header; i < bytes.size(); ++i)
            halves[(i - header) % 2 == 0 ? first : 1 - first].push_back(bytes[i]);
        // Both halves start at the later of the two clocks, so they run side by side. When only
        // one half is sent, the other lane's clock stays where it was.
        const uint64_t start = std::max(cursor[0], cursor[1]);
        for (int lane = 0; lane < 2; ++lane) {
            if (only >= 0 && lane != only)
                continue;
            cursor[lane] = start;
            for (uint8_t b : halves[lane])
                Byte(lane, b, false, false);
            // Each half gets a CRC over its own header and bytes, not over the whole payload.
            Crc(lane, false);
            Close(lane, true);
        }
    }

    // The records, both lanes merged by clock (D0 first), each stamped at
    // its clock's end.
    void Write(std::vector<PaBusRecord> &out)
    {
        // Both packets must be closed before the sort: Close adds the EOP and uses the SOP's
        // index, which is valid only in the order of insertion.
        Close(0, true);
        Close(1, true);
        std::stable_sort(symbols.begin(), symbols.end(), [](const Symbol &a, const Symbol &b) {
            return a.clock != b.clock ? a.clock < b.clock : a.lane < b.lane;
        });
        uint64_t end = 0;
        for (const Symbol &s : symbols) {
            if (s.dropped)
                continue;
            PaBusRecord record;
            record.data = s.half | (s.lane ? PaUHSIIFrames::kCardLane : 0);
            // Time since the end of the last record written. Two symbols at clock 0 get 1 and 0
            // bits; if the next one logged is at clock 5, it gets 6 - 1 = 5, which covers the
            // dropped clocks between.
            record.bits = s.clock + 1 - std::min(end, s.clock + 1);
            record.deviceFlag = s.error;
            record.trigger = s.trigger;
            out.push_back(record);
            end = std::max(end, s.clock + 1);
        }
    }

private:
    struct Packet
    {
        bool open = false;
        size_t sop = 0; // its SOP among the symbols
        std::vector<uint8_t> bytes;
    };

    const LogSettings &settings;
    std::vector<uint64_t> &carry;
    std::vector<Symbol> symbols;
    uint64_t cursor[2] = {0, 0};
    Packet packets[2];
};

} // namespace

// Only checks the text; nothing parsed is kept.
PaTokenForm PaUHSIIFrames::ReadToken(const std::string &text, std::string *why) const
{
    return ParseUhs2Token(text, nullptr, why);
}

// Gives an empty string unless the text is two hex digits, a colon and at least one more
// character, as in "3F:e2".
std::string PaUHSIIFrames::Hint(const std::string &text) const
{
    // "HH:eN" the common grammar would take with another code.
    if (text.size() > 3 && std::isxdigit(static_cast<unsigned char>(text[0])) &&
        std::isxdigit(static_cast<unsigned char>(text[1])) && text[2] == ':')
        return "uhs2 token \"" + text + "\": the records carry one error bit: :e1";
    return {};
}

// Refuses every key, since this bus has none of its own.
bool PaUHSIIFrames::BusKey(const std::string &key, const std::string &value, std::string *why) const
{
    (void)value;
    if (why)
        *why = "unknown key \"" + key + "\" for uhs2";
    return false;
}

uint16_t PaUHSIIFrames::Crc16(const uint8_t *bytes, size_t count)
{
    // On one line the CRC16 of a block's bits is the CRC-16/XMODEM of its
    // bytes, high byte first.
    PaStorageFrames::DatLines oneLine;
    oneLine.width = 1;
    const std::vector<uint8_t> crc =
        PaStorageFrames::BlockCrc(std::vector<uint8_t>(bytes, bytes + count), oneLine);
    return uint16_t(crc[0] << 8 | crc[1]);
}

// An entry holds the start of a packet in reverse: the highest position in use is the SOP, and
// position 0 is the last byte compared. With n = 4, values[3] is checked against the SOP and
// values[2], [1] and [0] against packet bytes 0, 1 and 2.
bool PaUHSIIFrames::Matches(const uint8_t *entry, int lane, const std::vector<uint8_t> &bytes)
{
    int n = 0;
    // Only the highest set bit of the bitmap counts, as it gives the length; lower positions are
    // compared through their masks whether their bit is set or not.
    for (int bit = int(kEntryBytes) - 1; bit >= 0 && n == 0; --bit) {
        if ((entry[kEntryBitmap + size_t(bit / 8)] >> (bit % 8)) & 1)
            n = bit + 1;
    }
    // An empty bitmap matches nothing; without this test n - 1 would index before the arrays.
    if (n == 0)
        return false;
    const int entryLane = (entry[1] << 8 & kCardEntry) ? 1 : 0;
    // The packet may be longer than the entry, which then matches its beginning.
    if (entryLane != lane || bytes.size() < size_t(n - 1))
        return false;
    const uint8_t *values = entry + kEntryValues;
    const uint8_t *masks = entry + kEntryMasks;
    if ((kSop & masks[n - 1]) != (values[n - 1] & masks[n - 1]))
        return false;
    for (int i = 0; i + 1 < n; ++i) {
        const size_t at = size_t(n - 2 - i);
        if ((bytes[size_t(i)] & masks[at]) != (values[at] & masks[at]))
            return false;
    }
    return true;
}

bool PaUHSIIFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "UHS-II configuration block: " + reason;
        return false;
    };
    if (block.empty())
        return refuse("empty");
    if (block.size() != kBlockSize)
        return refuse(std::to_string(block.size()) + " bytes, UHS-II's has 679");
    // All three mode bits must be set, not just one of them.
    if ((block[kModeByte] & kModeBits) != kModeBits)
        return refuse("mode byte (137) without bits 0-2");
    const uint16_t filter = LittleWord(block, kLogFilterWord);
    for (int field = 0; field < kLogFilterFields; ++field) {
        // The filter's two-bit fields may hold 0 to 2.
        if (((filter >> (2 * field)) & 3) == 3)
            return refuse("log-filter field " + std::to_string(field) + " is 3");
    }
    return true;
}

void PaUHSIIFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                           std::vector<PaBusRecord> &out) const
{
    // Stands in when the context keeps no carry; its counts then end with this call.
    std::vector<uint64_t> own;
    std::vector<uint64_t> &carry = context.carry ? *context.carry : own;
    // Keeps the values of earlier runs and sets only new places to zero.
    carry.resize(kUhs2CarrySize, 0);
    const LogSettings settings = SettingsOf(context.config);
    PaBusTokenForms::Choices choices(context.seed);
    Uhs2Lanes lanes(settings, carry);

    // Each call starts on the host lane, whatever the last one ended on.
    int lane = 0;
    // The pair being read: -1 none, else the half it keeps (2: both).
    int pairHalf = -1;
    std::vector<uint8_t> pairBytes;
    // A pair is collected whole before it is sent, because Pair splits the payload and appends the
    // CRCs in one go.
    const auto endPair = [&]() {
        if (pairHalf < 0)
            return;
        lanes.Pair(pairBytes, pairHalf == 2 ? -1 : pairHalf);
        pairBytes.clear();
        pairHalf = -1;
    };
    for (const PaToken &busToken : busTokens) {
        Uhs2Token token;
        // Tokens that are not markers, or whose text does not parse, are skipped without an error.
        if (busToken.kind != PaToken::Kind::Marker ||
            ParseUhs2Token(busToken.marker, &token, nullptr) != Uhs2Form::Read)
            continue;
        switch (token.prefix) {
        case Prefix::Host:
        case Prefix::Card:
            endPair();
            // A prefix ends the packet on the lane being left, even if it names the same lane
            // again: "h:01 h:02" gives two packets.
            lanes.Close(lane, true);
            lane = token.prefix == Prefix::Host ? 0 : 1;
            break;
        case Prefix::Pair:
        case Prefix::PairHalf0:
        case Prefix::PairHalf1:
            endPair();
            pairHalf = token.prefix == Prefix::Pair ? 2 : token.prefix == Prefix::PairHalf0 ? 0 : 1;
            break;
        case Prefix::None:
            // Bytes and seeded runs without a prefix continue the pair; any other token ends it
            // and then acts on the lane chosen before the pair.
            if (token.kind != Uhs2Token::Kind::Byte && token.kind != Uhs2Token::Kind::Seeded)
                endPair();
            break;
        }
        if (pairHalf >= 0) {
            if (token.kind == Uhs2Token::Kind::Byte) {
                pairBytes.push_back(token.byte);
            } else if (token.kind == Uhs2Token::Kind::Seeded) {
                const std::vector<uint8_t> seeded = lanes.Seeded(token.count);
                pairBytes.insert(pairBytes.end(), seeded.begin(), seeded.end());
            }
            continue;
        }
        switch (token.kind) {
        case Uhs2Token::Kind::LaneOnly:
            break;
        case Uhs2Token::Kind::Byte:
        case Uhs2Token::Kind::RawByte:
            lanes.Byte(lane, token.byte, token.kind == Uhs2Token::Kind::RawByte, token.error);
            break;
        case Uhs2Token::Kind::Crc:
        case Uhs2Token::Kind::BadCrc:
            lanes.Crc(lane, token.kind == Uhs2Token::Kind::BadCrc);
            break;
        case Uhs2Token::Kind::Seeded:
            // With "rnd0" the loop does not run, so no packet is opened.
            for (uint8_t b : lanes.Seeded(token.count))
                lanes.Byte(lane, b, false, false);
            break;
        case Uhs2Token::Kind::Link:
            lanes.Link(lane, token, choices);
            break;
        case Uhs2Token::Kind::NoSignal:
            lanes.NoSignal(lane, token);
            break;
        case Uhs2Token::Kind::KCode:
            lanes.Control(lane, token);
            break;
        case Uhs2Token::Kind::NoEop:
            // The packet ends without an EOP symbol but is still compared with the trigger
            // entries.
            lanes.Close(lane, false);
            break;
        }
    }
    // A pair that is last in the list has nothing after it to end it, so it is sent here, before
    // Write.
    endPair();
    lanes.Write(out);
}

// Each lane has its own clock, so "h:STBLx4 c:STBLx4" fills clocks 0 to 3 on both lanes at once
// instead of eight clocks in a row.
const char *PaUHSIIFrames::DefaultTraffic() const
{
    // The card's own exchange: both lanes out of standby into idle, a
    // native register read (CCMD and RES), CMD8 and its R7 through SD-TRAN,
    // a read with a short block of given data (its bytes the same every
    // round), and a response whose CRC is wrong, with the supply readings
    // of VDD1 and VDD2.
    return "seed 1330\n"
           "pa-uhs2 CARD rate=156000000 frames=\"analog2=3380 analog1=1844 h:STBLx4 c:STBLx4; "
           "h:SYNx8 c:SYNx8; h:LIDLx16 c:LIDLx16; "
           "h:81 00 00 00 crc c:DIDLx8; c:A0 10 00 00 00 00 00 01 crc h:LIDLx14; "
           "h:01 00 00 08 00 00 01 AA crc c:DIDLx12; c:20 10 00 08 00 00 01 AA crc h:LIDLx12; "
           "h:11 00 00 11 00 00 00 00 crc c:DIDLx10; c:20 10 00 11 00 00 09 00 crc h:LIDLx10; "
           "c:30 10 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF crc h:LIDLx20; "
           "c:20 10 00 0D 00 00 09 00 crc! h:LIDLx12\" gap=20-200 repeat=25\n";
}
