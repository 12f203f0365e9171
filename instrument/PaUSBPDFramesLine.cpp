/*
 * ParseFrames turns a quoted, semicolon-separated list into token frames, and AppendFrame turns
 * one such frame into BMC half-bit levels plus the index at which each field ends. Symbols are not
 * encoded here: AppendFrame runs the tokens through PaUSBPDFrames::Render and reads the symbols
 * back from the records, so the wire follows what the renderer wrote for that seed. Nothing is
 * kept between calls except the caller's `halves`, whose size on entry is the origin of the
 * frame's indices.
 */
#include "instrument/PaUSBPDFramesLine.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaUSBPDFrames.h"
#include "instrument/TrafficTokens.h"

#include <sstream>

namespace {
constexpr int kPdSymbolBits = 5;
} // namespace

namespace PaUSBPDFramesLine {

// Builds a local list and moves it to *frames only at the end, so a failure leaves the caller's
// list as it was. `why` may be null.
bool ParseFrames(const std::string &quoted, std::vector<PaUSBPDLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaUSBPDFrames bus;
    std::vector<PaUSBPDLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string part;
    while (std::getline(list, part, ';')) {
        std::stringstream words(part);
        std::string word;
        PaUSBPDLineFrame frame;
        bool opened = false;
        while (words >> word) {
            PaToken token;
            if (bus.IsMarker(word)) {
                token.kind = PaToken::Kind::Marker;
                token.marker = word;
            } else if (!bus.ParseBusToken(word, &token)) {
                const std::string refused = bus.RefusedToken(word);
                return fail(refused.empty() ? "usbpd: \"" + word + "\" is no USB PD token" : refused);
            }
            // An ordered set anywhere in the frame is enough, so tokens placed before it are
            // accepted.
            opened = opened || (token.kind == PaToken::Kind::Marker && token.marker == "<set>");
            frame.tokens.push_back(token);
        }
        // Blank parts are skipped, so a trailing ';' adds no frame.
        if (frame.tokens.empty())
            continue;
        if (!opened)
            return fail("usbpd: a frame opens with its ordered set (\"" + part + "\")");
        out.push_back(std::move(frame));
    }
    if (out.empty())
        return fail("frames missing");
    *frames = std::move(out);
    return true;
}

void AppendFrame(const PaUSBPDLineFrame &frame, uint64_t seed, std::vector<bool> &halves,
                 TrafficFrameFields *where)
{
    std::vector<PaBusRecord> records;
    PaRenderContext context;
    context.seed = seed;
    PaUSBPDFrames().Render(frame.tokens, context, records);

    std::vector<uint8_t> symbols;
    for (const PaBusRecord &r : records) {
        // A valid record gives its symbol, and an end bit on it adds nothing more. An end bit
        // without a valid symbol stands for the EOP, so either form puts K-code 13 on the wire
        // once.
        if (r.data & PaUSBPDFrames::kValid)
            symbols.push_back(uint8_t(r.data & PaUSBPDFrames::kSymbolMask));
        else if (r.data & PaUSBPDFrames::kEnd)
            symbols.push_back(PaUSBPDFrames::kEopKCode);
    }
    const uint64_t first = halves.size();
    // Half-bit index after bit b of the packet.
    const auto after = [first](size_t b) { return first + 2 * (b + 1); };
    std::vector<bool> bits;
    for (int i = 0; i < kPreambleBits; ++i)
        bits.push_back(i % 2 == 1);
    TrafficFrameField start{"start", {first}}, sop{"sop", {0}}, header{"header", {0}}, ext{"ext", {0}},
        bytes{"data", {}}, crc{"crc", {0}}, eop{"eop", {0}};
    int nibble = -1;
    int byteCount = 0;
    for (size_t s = 0; s < symbols.size(); ++s) {
        for (int k = 0; k < kPdSymbolBits; ++k)
            bits.push_back((symbols[s] >> k) & 1u);
        const size_t last = bits.size() - 1;
        // The set's last bit is bit 83 (64 preamble bits and 20 more), so "sop" is first + 168.
        if (s == 3)
            sop.samples[0] = after(last);
        if (s < 4)
            continue;
        if (symbols[s] == PaUSBPDFrames::kEopKCode) {
            eop.samples[0] = after(last);
            break;
        }
        const int value = PaUSBPDFrames::Nibble(symbols[s]);
        // A symbol outside the data table drops a waiting low nibble, and pairing starts afresh
        // after it.
        if (value < 0) {
            nibble = -1;
            continue;
        }
        if (nibble < 0) {
            nibble = value;
            continue;
        }
        nibble = -1;
        ++byteCount;
        bytes.samples.push_back(after(last));
    }
    // The content's last four bytes are its CRC.
    if (bytes.samples.size() >= 4) {
        // A header and one object make 2 + 4 + 4 = 10 bytes: the tenth gives "crc", six stay, and
        // "data" keeps four once the header's two are erased.
        crc.samples[0] = bytes.samples.back();
        bytes.samples.resize(bytes.samples.size() - 4);
    }
    if (bytes.samples.size() >= 2)
        header.samples[0] = bytes.samples[1];
    bytes.samples.erase(bytes.samples.begin(), bytes.samples.begin() + std::min<size_t>(2, bytes.samples.size()));
    // Whether the header asks for an extended header: its bit 15, the
    // second byte's top bit, sent as the byte's high nibble (symbol 7 of
    // the packet's content).
    if (symbols.size() > 7 && header.samples[0] != 0) {
        const int high = PaUSBPDFrames::Nibble(symbols[7]);
        // The header's two entries are already erased, so index 1 is the content's fourth byte,
        // the extended header's second.
        if (high >= 0 && (high & 8) && bytes.samples.size() >= 2)
            ext.samples[0] = bytes.samples[1];
    }
    (void)byteCount;
    bool level = false;
    for (bool bit : bits) {
        // From low, the bits 0, 1 give the halves 1 1 0 1.
        level = !level;
        halves.push_back(level);
        if (bit)
            level = !level;
        halves.push_back(level);
    }
    // The closing change, a half bit held, then idle low.
    level = !level;
    // PaUSBPDLineReader takes a bit from the change that ends it, so without this change the
    // packet's last bit would go unread. The low half after it matches the level the next call
    // starts from.
    halves.push_back(level);
    halves.push_back(false);
    TrafficFrameField end{"end", {halves.size()}};
    *where = {start, sop, header, ext, bytes, crc, eop, end};
}

} // namespace PaUSBPDFramesLine
