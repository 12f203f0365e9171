/*
 * Turns a quoted, semicolon-separated list of LIN frames into structures, and lays such a
 * structure out as a run of bus levels, one bool per bit time. ParseFrames does the checking, so
 * AppendFrame takes a frame as it stands and tests none of those limits again. AppendFrame adds to
 * the end of the caller's vector, so frames sent one after another share it, and the positions it
 * reports count from that vector's first bit. FieldsText writes those positions as one line of
 * text.
 */
#include "instrument/PaLINFramesLine.h"

#include "instrument/PaBusTokenForms.h"
#include "instrument/PaLINFrames.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

constexpr int kLinBreakBits = 13;
constexpr int kLinSpaceBits = 10;
constexpr int kLinWakeBits = 8;
constexpr int kLinWakeDelimiterBits = 4;
constexpr size_t kLinMaxData = 8;
constexpr uint8_t kLinSync = 0x55;

// Takes exactly two hex digits; for "5" or "055" it returns false and leaves *value alone. The
// digit test has to come first, since std::stoul throws on text that holds no number.
bool LinHexByte(const std::string &text, uint8_t *value)
{
    if (text.size() != 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
        !std::isxdigit(static_cast<unsigned char>(text[1])))
        return false;
    *value = uint8_t(std::stoul(text, nullptr, 16));
    return true;
}

// One byte on the wire; the end of its eighth bit.
uint64_t LinPutByte(std::vector<bool> &bits, uint8_t byte, bool stopDominant)
{
    bits.push_back(false);
    for (int b = 0; b < 8; ++b)
        bits.push_back((byte >> b) & 1u);
    // Taken before the stop bit is added: a byte whose start bit is bit 14 has its data in bits
    // 15-22 and returns 23.
    const uint64_t end = bits.size();
    bits.push_back(!stopDominant);
    return end;
}

} // namespace

namespace PaLINFramesLine {

// Collects into a local list that is copied out at the very end, so a failure leaves *frames as it
// was. Both `frames` and `why` may be null.
bool ParseFrames(const std::string &quoted, std::vector<PaLINLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaLINFrames renderer;
    std::vector<PaLINLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    // An empty segment between two semicolons is refused below for want of an identifier, while a
    // semicolon as the very last character adds no segment.
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        PaLINLineFrame frame;
        bool hasId = false;
        while (words >> word) {
            uint8_t value = 0;
            PaToken token;
            if (word == "WAKE") {
                if (hasId || frame.wake)
                    return fail("\"WAKE\" is a frame of its own");
                frame.wake = true;
            } else if (word == "NOEND" || word.find(":e") != std::string::npos) {
                return fail("\"" + word + "\" is a record form, not a frame on the wire");
            } else if (renderer.IsMarker(word)) {
                // Words are read from left to right, so the identifier must already have been
                // seen. This also keeps markers out of a WAKE frame, which has no identifier.
                if (!hasId)
                    return fail("\"" + word + "\" needs the frame's identifier before it");
                (word == "BADSYNC"     ? frame.badSync
                 : word == "BADPARITY" ? frame.badParity
                 : word == "BADSUM"    ? frame.badSum
                 : word == "BADSTOP"   ? frame.badStop
                                       : frame.header) = true;
            } else if (frame.wake) {
                return fail("\"WAKE\" is a frame of its own");
            } else if (LinHexByte(word, &value) ||
                       (renderer.ParseBusToken(word, &token) && token.kind == PaToken::Kind::Byte)) {
                // A plain "HH" counts once; only the "HHxN" form takes its count from the token.
                const uint32_t repeat = LinHexByte(word, &value) ? 1 : token.repeat;
                if (!LinHexByte(word, &value))
                    value = uint8_t(token.value);
                if (!hasId) {
                    if (repeat != 1 || value > 0x3F)
                        return fail("LIN identifier \"" + word + "\" is not 00-3F");
                    hasId = true;
                    frame.id = value;
                    continue;
                }
                // Tested before the insertion, so a large repeat count is refused without growing
                // the vector. With six bytes held, "00x3" would make nine and fails.
                if (frame.data.size() + repeat > kLinMaxData)
                    return fail("a LIN frame carries at most 8 data bytes");
                frame.data.insert(frame.data.end(), repeat, value);
            } else {
                return fail("unknown LIN frame token \"" + word + "\"");
            }
        }
        if (!hasId && !frame.wake)
            return fail("a LIN frame needs an identifier");
        // Left to the end of the segment because HEADER may stand before or after the data words.
        if (frame.header && !frame.data.empty())
            return fail("a HEADER frame has no data");
        out.push_back(frame);
    }
    if (out.empty())
        return fail("no frames");
    if (frames)
        *frames = out;
    return true;
}

// With `bits` empty and two data bytes, the break fills bits 0-12, the delimiter is bit 13, and
// the fields end at sync 23, pid 33, data 43 and 53, checksum 63, stop 64 and end 74. A wake frame
// gives wakeEnd 8 and end 12 instead. `where` may be null.
void AppendFrame(const PaLINLineFrame &frame, bool enhanced, std::vector<bool> &bits, PaLINFrameBits *where)
{
    PaLINFrameBits place;
    place.wake = frame.wake;
    place.start = bits.size();
    if (frame.wake) {
        bits.insert(bits.end(), kLinWakeBits, false);
        place.wakeEnd = bits.size();
        bits.insert(bits.end(), kLinWakeDelimiterBits, true);
        place.end = bits.size();
        if (where)
            *where = place;
        return;
    }
    bits.insert(bits.end(), kLinBreakBits, false);
    place.breakEnd = bits.size();
    bits.push_back(true);
    place.sync = LinPutByte(bits, frame.badSync ? 0x00 : kLinSync, false);
    uint8_t pid = PaLINFrames::Pid(frame.id);
    // Flips both parity bits. The enhanced checksum below sums this changed value, so it still
    // agrees with the identifier as sent.
    if (frame.badParity)
        pid ^= 0xC0;
    const bool response = !frame.header;
    // The dominant stop bit goes to the last data byte, or to the identifier when no data follows;
    // the checksum's own stop bit stays recessive.
    place.pid = LinPutByte(bits, pid, frame.badStop && (!response || frame.data.empty()));
    if (response) {
        for (size_t k = 0; k < frame.data.size(); ++k)
            place.dataBytes.push_back(
                LinPutByte(bits, frame.data[k], frame.badStop && k + 1 == frame.data.size()));
        std::vector<uint8_t> summed(frame.data);
        if (enhanced)
            summed.insert(summed.begin(), pid);
        uint8_t checksum = PaLINFrames::Checksum(summed);
        if (frame.badSum)
            checksum = uint8_t(~checksum);
        place.checksum = LinPutByte(bits, checksum, false);
    }
    place.stop = bits.size();
    bits.insert(bits.end(), kLinSpaceBits, true);
    place.end = bits.size();
    if (where)
        *where = place;
}

std::string FieldsText(const PaLINFrameBits &f)
{
    std::string data;
    for (uint64_t end : f.dataBytes)
        data += (data.empty() ? "" : ",") + std::to_string(end);
    return "start=" + std::to_string(f.start) + " break=" + std::to_string(f.breakEnd) +
           " sync=" + std::to_string(f.sync) + " pid=" + std::to_string(f.pid) + " data=" + data +
           " checksum=" + std::to_string(f.checksum) + " stop=" + std::to_string(f.stop) +
           " wake=" + std::to_string(f.wakeEnd) + " end=" + std::to_string(f.end);
}

} // namespace PaLINFramesLine
