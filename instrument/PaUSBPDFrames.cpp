/*
 * Reads the words of a USB Power Delivery frame and renders them as records that carry five-bit
 * symbols, flags and error codes. ParseBusToken strips the error code, recognises the word and
 * notes its form as a private marker in the token; Render relies on those markers to rebuild the
 * packets, adds the CRC32 and chooses an end record. RefusedToken gives the reason for a malformed
 * word and shares SplitCode with ParseBusToken, so both agree on suffixes. JudgeConfigBlock stands
 * apart and checks the fields of a configuration block.
 */
#include "instrument/PaUSBPDFrames.h"

#include "instrument/PaBusTokenForms.h"

#include <cctype>

namespace {
// K-codes of the ordered sets and the end of packet.
constexpr uint8_t kSync1 = 24;
constexpr uint8_t kSync2 = 17;
constexpr uint8_t kSync3 = 6;
constexpr uint8_t kRst1 = 7;
constexpr uint8_t kRst2 = 25;
constexpr uint8_t kEopSymbol = 13;
constexpr int kCrcCode = 3;
constexpr int kMaxCode = 7;
constexpr uint8_t kMaxChannel = 127;
constexpr size_t kRatioByte = 137;
constexpr size_t kHalfByte = 139;
constexpr size_t kTailByte = 143;
constexpr uint8_t kTail = 0xC0;
constexpr uint8_t kMaxKCode = 31;

// The 4b5b data symbols of the values 0-15.
constexpr uint8_t kUsbPdSymbols[16] = {30, 9, 20, 21, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 28, 29};

// The K-codes stand in sending order; k[0] goes into the lowest five bits of the packed value.
struct UsbPdOrderedSet
{
    const char *name;
    uint8_t k[4];
};
const UsbPdOrderedSet kUsbPdOrderedSets[] = {
    {"SOP", {kSync1, kSync1, kSync1, kSync2}},        {"SOP'", {kSync1, kSync1, kSync3, kSync3}},
    {"SOP''", {kSync1, kSync3, kSync1, kSync3}},      {"SOP'_Debug", {kSync1, kRst2, kRst2, kSync3}},
    {"SOP''_Debug", {kSync1, kRst2, kSync3, kSync2}}, {"HardReset", {kRst1, kRst1, kRst1, kRst2}},
    {"CableReset", {kRst1, kSync1, kRst1, kSync3}},
};

// What the parsed tokens of the bus's own forms carry in PaToken::marker.
const char *const kSetToken = "<set>";
// Render tells the forms apart by these texts, so a new form needs a marker here and a branch
// there.
const char *const kHeaderToken = "<h>";
const char *const kObjectToken = "<d>";
const char *const kExtendedToken = "<x>";
const char *const kSymbolToken = "<s>";

bool AllOf(const std::string &text, size_t from, int (*is)(int))
{
    // An empty rest is no match, so a lead letter alone does not pass as a number.
    if (from >= text.size())
        return false;
    for (size_t i = from; i < text.size(); ++i) {
        if (!is(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// "N" of ":eN" split off the text; 0 without a suffix, -1 when malformed.
int SplitCode(std::string *text)
{
    // "h0081:e3" leaves "h0081" and gives 3. The text is cut even when the code turns out
    // malformed, so on -1 the caller should not go on with it.
    const size_t at = text->find(":e");
    if (at == std::string::npos)
        return 0;
    const std::string code = text->substr(at + 2);
    *text = text->substr(0, at);
    // Exactly one digit from 1 to 7; ":e0" is malformed, not another way to write no error.
    if (code.size() != 1 || code[0] < '1' || code[0] > '0' + kMaxCode)
        return -1;
    return code[0] - '0';
}

// Four K-codes "A.B.C.D" packed five bits each; false when malformed.
bool KCodes(const std::string &text, uint32_t *packed)
{
    uint32_t value = 0;
    size_t at = 0;
    for (int count = 0; count < 4; ++count) {
        // The fourth part takes the whole rest, so a fifth number brings a "." into it and fails
        // the digit test.
        const size_t dot = count < 3 ? text.find('.', at) : text.size();
        if (dot == std::string::npos)
            return false;
        const std::string part = text.substr(at, dot - at);
        // The order matters: std::stoul throws on text without digits, so length and digits are
        // tested before it.
        if (part.empty() || part.size() > 2 || !AllOf(part, 0, std::isdigit) || std::stoul(part) > kMaxKCode)
            return false;
        value |= uint32_t(std::stoul(part)) << (5 * count);
        at = dot + 1;
    }
    *packed = value;
    return true;
}

// A text of the bus's own forms, without its ":eN"; false when it is none.
bool ReadUsbPdToken(const std::string &body, PaToken *token)
{
    for (const UsbPdOrderedSet &set : kUsbPdOrderedSets) {
        if (body == set.name) {
            token->kind = PaToken::Kind::Marker;
            token->marker = kSetToken;
            token->value = set.k[0] | set.k[1] << 5 | set.k[2] << 10 | uint32_t(set.k[3]) << 15;
            return true;
        }
    }
    if (body.size() < 2)
        return false;
    const char lead = body[0];
    if (lead == 'k') {
        if (!KCodes(body.substr(1), &token->value))
            return false;
        token->kind = PaToken::Kind::Marker;
        token->marker = kSetToken;
        return true;
    }
    // Once one of these letters is followed by hex digits alone, the length decides: the byte "d1"
    // is therefore refused and has to be written "D1". Eight digits at most also keep the value
    // within 32 bits.
    if ((lead == 'h' || lead == 'x' || lead == 'd') && AllOf(body, 1, std::isxdigit)) {
        if (body.size() != (lead == 'd' ? 9u : 5u))
            return false;
        token->kind = PaToken::Kind::Marker;
        token->marker = lead == 'h' ? kHeaderToken : lead == 'x' ? kExtendedToken : kObjectToken;
        token->value = uint32_t(std::stoul(body.substr(1), nullptr, 16));
        return true;
    }
    if (lead == 's' && AllOf(body, 1, std::isdigit)) {
        // Two digits at most, so "s007" is refused although its number is small.
        if (body.size() > 3 || std::stoul(body.substr(1)) > kMaxKCode)
            return false;
        token->kind = PaToken::Kind::Marker;
        token->marker = kSymbolToken;
        token->value = uint32_t(std::stoul(body.substr(1)));
        return true;
    }
    if (body.size() == 2 && AllOf(body, 0, std::isxdigit)) {
        token->kind = PaToken::Kind::Byte;
        token->value = uint32_t(std::stoul(body, nullptr, 16));
        return true;
    }
    return PaBusTokenForms::ParseByteToken(body, false, false, token);
}

// Whether a text has the shape of one of the bus's own forms (a lead
// letter and digits), so that a malformed one is refused with its reason
// rather than read as a word of the common grammar.
bool LooksUsbPd(const std::string &body)
{
    if (body.size() < 2)
        return false;
    switch (body[0]) {
    case 'h':
    case 'x':
    case 'd':
        return AllOf(body, 1, std::isxdigit);
    case 's':
        return AllOf(body, 1, std::isdigit);
    // One digit after the k is enough: "k1.2" is reported as malformed, while "key" is not taken
    // for a K-code list.
    case 'k':
        return std::isdigit(static_cast<unsigned char>(body[1])) != 0;
    default:
        return false;
    }
}

// One packet while Render builds it. symbols and codes run in parallel, one code for each symbol,
// so new symbols must go in through Add.
struct UsbPdPacket
{
    bool started = false; // opened by an ordered set
    std::vector<uint8_t> symbols;
    std::vector<int> codes;
    // Filled by AddValue alone, so raw sN symbols and the LONG fill stay outside the CRC.
    std::vector<uint8_t> content; // the bytes the CRC covers
    bool badCrc = false;
    bool noEop = false;
    bool fill = false;

    void Add(uint8_t symbol, int code = 0)
    {
        symbols.push_back(symbol & PaUSBPDFrames::kSymbolMask);
        codes.push_back(code);
    }
    // `bytes` little-endian bytes of a value, low nibble first.
    void AddValue(uint32_t value, int bytes)
    {
        // The header h31A1 goes out as byte A1 and then 31, that is as the nibbles 1, A, 1, 3.
        for (int i = 0; i < bytes; ++i) {
            const uint8_t byte = uint8_t(value >> (8 * i));
            content.push_back(byte);
            // Symbol masks its argument to four bits, so the whole byte can stand for its low
            // nibble.
            Add(PaUSBPDFrames::Symbol(byte));
            Add(PaUSBPDFrames::Symbol(byte >> 4));
        }
    }
};
} // namespace

uint8_t PaUSBPDFrames::Symbol(uint32_t nibble)
{
    return kUsbPdSymbols[nibble & 15];
}

// The inverse of Symbol by a search of the table; a K-code such as 13 is not in it and gives -1.
int PaUSBPDFrames::Nibble(uint8_t symbol)
{
    for (int v = 0; v < 16; ++v) {
        if (kUsbPdSymbols[v] == symbol)
            return v;
    }
    return -1;
}

uint32_t PaUSBPDFrames::Crc32(const std::vector<uint8_t> &bytes)
{
    // The common reflected CRC-32: it starts at all ones, takes the low bit first and is inverted
    // at the end. No bytes give 0, and the text "123456789" gives 0xCBF43926.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

bool PaUSBPDFrames::IsMarker(const std::string &token) const
{
    // These words add no symbols of their own; Render turns them into switches of the current
    // packet.
    return token == "BADCRC" || token == "NOEOP" || token == "LONG";
}

bool PaUSBPDFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    std::string body = text;
    const int code = SplitCode(&body);
    if (code < 0)
        return false;
    // Parsed into a local first, so *token stays untouched when the word is refused.
    PaToken parsed;
    if (!ReadUsbPdToken(body, &parsed))
        return false;
    parsed.errorCode = code;
    *token = parsed;
    return true;
}

std::string PaUSBPDFrames::RefusedToken(const std::string &text) const
{
    std::string body = text;
    // The suffix is judged before the shape, so a word of whatever form with a bad ":e" gets this
    // reason.
    if (SplitCode(&body) < 0)
        return "usbpd: error code of \"" + text + "\" is not 1 to 7";
    if (LooksUsbPd(body))
        return "usbpd: malformed \"" + text +
               "\" (hXXXX, xXXXX, dXXXXXXXX, sN with N 0-31, kA.B.C.D with K-codes 0-31)";
    return {};
}

void PaUSBPDFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                           std::vector<PaBusRecord> &out) const
{
    std::vector<UsbPdPacket> packets;
    for (const PaToken &token : busTokens) {
        // An ordered set opens a packet even in the middle of a frame. Tokens before the first set
        // gather in one packet that stays unstarted: it gets no start flag, no CRC and no end
        // record.
        if (token.kind == PaToken::Kind::Marker && token.marker == kSetToken) {
            packets.emplace_back();
            packets.back().started = true;
            for (int i = 0; i < 4; ++i)
                packets.back().Add(uint8_t(token.value >> (5 * i)));
        } else if (packets.empty()) {
            packets.emplace_back();
        }
        UsbPdPacket &p = packets.back();
        if (token.kind == PaToken::Kind::Byte) {
            for (uint32_t i = 0; i < token.repeat; ++i)
                p.AddValue(token.value, 1);
        } else if (token.marker == kHeaderToken || token.marker == kExtendedToken) {
            p.AddValue(token.value, 2);
        } else if (token.marker == kObjectToken) {
            p.AddValue(token.value, 4);
        } else if (token.marker == kSymbolToken) {
            p.Add(uint8_t(token.value));
        } else if (token.marker == "BADCRC") {
            p.badCrc = true;
        } else if (token.marker == "NOEOP") {
            p.noEop = true;
        } else if (token.marker == "LONG") {
            p.fill = true;
        }
        // This runs after the token's symbols are in, so the code marks the last of them: the high
        // nibble of a byte or the fourth K-code of a set. The empty test covers a marker that
        // comes before the first symbol.
        if (token.errorCode && !p.codes.empty())
            p.codes.back() = token.errorCode;
    }

    PaBusTokenForms::Choices choices(context.seed);
    for (size_t n = 0; n < packets.size(); ++n) {
        UsbPdPacket &p = packets[n];
        // A HardReset on its own has no content and therefore gets no CRC.
        const bool crc = p.started && !p.content.empty();
        if (p.fill) {
            // Eight symbols are held back for the CRC, so a filled packet reaches kLongSymbols
            // with its CRC included. One that is already long enough gets no fill.
            const size_t target = kLongSymbols - (crc ? 8 : 0);
            while (p.symbols.size() < target)
                p.Add(kUsbPdSymbols[0]);
        }
        if (crc) {
            uint32_t value = Crc32(p.content);
            // Inverting changes all 32 bits, so the sent value cannot equal the right one. The
            // error code then goes on the last CRC symbol.
            if (p.badCrc)
                value = ~value;
            // Low nibble first, the same order as in AddValue, but through Add, so the CRC does
            // not enter content.
            for (int i = 0; i < 8; ++i)
                p.Add(Symbol(value >> (4 * i)));
            if (p.badCrc)
                p.codes.back() = kCrcCode;
        }
        for (size_t i = 0; i < p.symbols.size(); ++i) {
            // "SOP h0081" gives 4 set, 4 header and 8 CRC symbols: 16 records, the first with
            // kStart, and then one end record.
            uint32_t data = kValid | p.symbols[i] | uint32_t(p.codes[i] & kMaxCode) << kErrorShift;
            if (i == 0 && p.started)
                data |= kStart;
            out.push_back({data, kSymbolBits});
        }
        // A second ordered set of the frame opens its packet inside this one.
        const bool last = n + 1 == packets.size();
        // The coin below is taken after this test, so a packet without an end record draws none.
        if (!p.started || p.noEop || !last)
            continue;
        // The end has two forms: a bare kEnd without kValid, or K-code 13 with both flags. A
        // reader of the records has to accept either.
        if (choices.Coin())
            out.push_back({kEnd, kSymbolBits});
        else
            out.push_back({kValid | kEnd | kEopSymbol, kSymbolBits});
    }
}

bool PaUSBPDFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "USB PD configuration block: " + reason;
        return false;
    };
    // The size is settled first, because the checks below index fixed bytes.
    if (block.size() != kConfigSize)
        return refuse(std::to_string(block.size()) + " bytes, not " + std::to_string(kConfigSize));
    if (block[kChannelOffset] > kMaxChannel)
        return refuse("CC channel " + std::to_string(block[kChannelOffset]) + " above " +
                      std::to_string(kMaxChannel));
    const unsigned ratio = block[kRatioByte] | unsigned(block[kRatioByte + 1]) << 8;
    const unsigned half = block[kHalfByte] | unsigned(block[kHalfByte + 1]) << 8;
    // This has to come before the test of the half: a ratio of 0 with a half of 0 would pass
    // there, as (0 + 1) / 2 is 0.
    if (ratio == 0)
        return refuse("samples per data-rate value 0");
    // The half is rounded up, so a ratio of 333 needs 167.
    if (half != (ratio + 1) / 2)
        return refuse("half " + std::to_string(half) + " of the ratio " + std::to_string(ratio));
    if (block[kTailByte] != kTail)
        return refuse("byte 143 is " + std::to_string(block[kTailByte]) + ", not 192");
    return true;
}

// Returns a string literal, so the caller frees nothing. The pieces join without a separator, so
// one that breaks off between tokens must end in a space of its own. The first packet, a header
// with three objects, makes 4 + 4 + 24 + 8 = 40 symbols before its end record.
const char *PaUSBPDFrames::DefaultTraffic() const
{
    // A source offers 5 V 3 A, 9 V 2 A and 12 V 2 A; the sink asks for
    // 5 V 3 A, Accept and PS_RDY follow, each message answered with GoodCRC;
    // the sink asks for the extended capabilities and gets them; a Request
    // whose CRC is wrong; a Hard Reset.
    return "seed 1790\n"
           "pa-usbpd CC rate=300000 frames=\"SOP h31A1 d0001912C d0002D0C8 d0003C0C8; SOP h0081; "
           "SOP h1082 d1004B12C; SOP h01A1; SOP h03A3; SOP h0281; SOP h05A6; SOP h0481; SOP h0291; "
           "SOP h03A1; SOP hF7A1 x8018 A0 15 34 12 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00; SOP h0681; SOP h1482 d1004B12C BADCRC; HardReset\" gap=200-2000 repeat=25\n";
}
