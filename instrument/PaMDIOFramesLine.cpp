/*
 * Two steps from text to line levels, joined by PaMDIOLineFrame. ParseFrames splits the quoted
 * list at semicolons and packs ST, OP, PHY, register and TA into a frame's first two bytes.
 * AppendFrame therefore needs no knowledge of the operation's codes: it shifts bytes out behind
 * the preamble. It appends to the caller's vector, so the positions it reports count from that
 * vector's first bit across several calls.
 */
#include "instrument/PaMDIOFramesLine.h"

#include "instrument/PaBusTokenForms.h"
#include "instrument/PaMDIOFrames.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

constexpr uint8_t kMdioTaGood = 0x2;
constexpr uint8_t kMdioTaBad = 0x3;
constexpr size_t kMdioOperationBytes = 4;

// The last bit of each field of an operation, counted from the first bit
// after the preamble.
struct MdioFieldEnd
{
    const char *name;
    uint64_t lastBit;
};
// Indexes are zero-based: ST and OP fill bits 0-3, so "op" ends at 3. In a frame whose first bit
// is 32, "reg" lies at 45.
constexpr MdioFieldEnd kMdioFieldEnds[] = {{"op", 3}, {"phy", 8}, {"reg", 13}, {"ta", 15}, {"data", 31}};

} // namespace

namespace PaMDIOFramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaMDIOLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaMDIOFrames renderer;
    // Frames collect here and move to the caller at the very end, so a failed parse leaves *frames
    // as it was.
    std::vector<PaMDIOLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        PaMDIOLineFrame frame;
        bool begun = false;
        bool taError = false;
        uint8_t st = 0;
        uint8_t op = 0;
        while (words >> word) {
            PaToken token;
            if (word == "N" || word.find(":e") != std::string::npos)
                return fail("\"" + word + "\" is a record form, not a frame on the wire");
            if (renderer.IsMarker(word)) {
                if (begun)
                    return fail("\"" + word + "\" begins a frame: one a segment");
                begun = true;
                // st and op stay in these locals until the segment ends, because the header can be
                // packed once the bytes and a possible "TA!" are known.
                frame.operation = PaMDIOFrames::OperationCodes(word, &st, &op);
            } else if (word == "TA!") {
                if (!frame.operation)
                    return fail("\"TA!\" needs an operation before it");
                taError = true;
            } else if (begun && renderer.ParseBusToken(word, &token) && token.kind == PaToken::Kind::Byte) {
                for (uint32_t k = 0; k < token.repeat; ++k)
                    frame.bytes.push_back(uint8_t(token.value));
                taError = taError || token.flagged;
            } else if (begun && word.size() == 2 && std::isxdigit(static_cast<unsigned char>(word[0])) &&
                       std::isxdigit(static_cast<unsigned char>(word[1]))) {
                frame.bytes.push_back(uint8_t(std::stoul(word, nullptr, 16)));
            } else {
                return fail(begun ? "\"" + word + "\" is no MDIO token"
                                  : "\"" + word + "\" needs an operation or F before it");
            }
        }
        // A segment without words gets here, as between two semicolons; a word before the marker
        // has already failed above.
        if (!begun)
            return fail(frame.bytes.empty() && !taError ? "empty frame" : "a frame needs an operation or F");
        if (frame.operation) {
            if (frame.bytes.size() != kMdioOperationBytes)
                return fail("an operation takes PHY, register and two data bytes, not " +
                            std::to_string(frame.bytes.size()));
            // The first two bytes arrive as PHY and register and are overwritten with the 16
            // header bits; the two data bytes stay as given.
            PaMDIOFrames::PackHeader(st, op, taError ? kMdioTaBad : kMdioTaGood, &frame.bytes[0], &frame.bytes[1]);
        } else if (frame.bytes.empty()) {
            return fail("\"F\" needs the frame's bytes");
        }
        out.push_back(frame);
    }
    if (out.empty())
        return fail("no frames");
    *frames = std::move(out);
    return true;
}

void AppendFrame(const PaMDIOLineFrame &frame, uint64_t preamble, std::vector<bool> &bits, TrafficFrameFields *where)
{
    const uint64_t start = bits.size();
    bits.insert(bits.end(), static_cast<size_t>(preamble), true);
    // With an empty vector and a preamble of 32, start is 0 and first is 32; an operation then has
    // "ta" at 47, "data" at 63 and "end" at 64, one past its last bit.
    const uint64_t first = bits.size();
    for (uint8_t byte : frame.bytes) {
        for (int b = 7; b >= 0; --b)
            bits.push_back((byte >> b) & 1u);
    }
    if (!where)
        return;
    where->clear();
    where->push_back({"start", {start}});
    where->push_back({"sof", {first}});
    if (frame.operation) {
        for (const MdioFieldEnd &field : kMdioFieldEnds)
            where->push_back({field.name, {first + field.lastBit}});
    }
    where->push_back({"end", {uint64_t(bits.size())}});
}

} // namespace PaMDIOFramesLine
