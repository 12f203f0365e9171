/*
 * Parses the quoted frames text into command and response bytes, then draws each frame as line
 * levels, one word per half clock. Parsing is stricter than rendering to records: each segment
 * between semicolons holds one complete "S" to "P" transaction or a lone "A", and error codes are
 * refused. CRC tokens are resolved to plain bytes while parsing, so drawing needs just the bytes,
 * the I/O width and the choice of alert line.
 */
#include "instrument/PaESPIFramesLine.h"

#include "instrument/PaESPIFrames.h"
#include "instrument/PaSMBusFrames.h"
#include "instrument/PaTraffic.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

bool ESPIPlainHexByte(const std::string &text, uint32_t *value)
{
    // The length and digit tests leave the conversion nothing it could throw on.
    if (text.size() != 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
        !std::isxdigit(static_cast<unsigned char>(text[1])))
        return false;
    *value = uint32_t(std::stoul(text, nullptr, 16));
    return true;
}

} // namespace

namespace PaESPIFramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaESPILineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    // Used for its token grammar alone, so that repeats such as "FFx4" are read as they are for
    // records.
    const PaESPIFrames tokens;
    std::vector<PaESPILineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        PaESPILineFrame frame;
        bool opened = false;
        bool responding = false;
        bool any = false;
        uint8_t crc = 0;
        while (words >> word) {
            any = true;
            std::vector<uint8_t> &side = responding ? frame.response : frame.command;
            if (word == "A") {
                if (opened || frame.alert)
                    return fail("\"A\" stands alone");
                frame.alert = true;
                continue;
            }
            if (frame.alert)
                return fail("\"A\" stands alone");
            if (word == "S") {
                if (opened)
                    return fail("\"S\" only begins a transaction");
                opened = true;
                continue;
            }
            if (!opened)
                return fail("a transaction begins with \"S\", not \"" + word + "\"");
            if (word == "P") {
                opened = false;
                // Anything after "P" is an error, so a second transaction needs its own segment
                // after a semicolon.
                if (words >> word)
                    return fail("\"P\" ends the transaction");
                break;
            }
            if (word == "|") {
                if (responding)
                    return fail("one \"|\" a transaction");
                responding = true;
                // The response has a CRC span of its own, which starts again from 0.
                crc = 0;
                continue;
            }
            if (word == "C" || word == "C!") {
                const uint8_t sent = word == "C" ? crc : uint8_t(crc ^ 0x5A);
                side.push_back(sent);
                crc = PaSMBusFrames::Crc8(&sent, 1, crc);
                continue;
            }
            PaToken token;
            if (ESPIPlainHexByte(word, &token.value))
                token.repeat = 1;
            else if (tokens.IsMarker(word) || !tokens.ParseBusToken(word, &token) ||
                     token.kind != PaToken::Kind::Byte || token.errorCode)
                return fail("\"" + word + "\" is no eSPI byte");
            for (uint32_t k = 0; k < token.repeat; ++k) {
                const uint8_t b = uint8_t(token.value);
                side.push_back(b);
                crc = PaSMBusFrames::Crc8(&b, 1, crc);
            }
        }
        // Blank segments are skipped, so a trailing semicolon does no harm.
        if (!any)
            continue;
        if (opened)
            return fail("a transaction ends with \"P\"");
        if (!frame.alert && frame.command.empty())
            return fail("a transaction without a command");
        out.push_back(frame);
    }
    if (out.empty())
        return fail("frames has no transaction");
    *frames = std::move(out);
    return true;
}

void AppendFrame(const PaESPILineFrame &frame, int ioLines, bool alertPin, std::vector<uint32_t> &halves,
                 TrafficFrameFields *where)
{
    // Positions are indexes into the whole vector, which may already hold earlier frames.
    TrafficFrameField start{"start", {uint64_t(halves.size())}};
    if (frame.alert) {
        // CS# keeps its idle level during an alert; one line alone is pulled low, either the alert
        // pin or the second I/O line.
        const uint32_t low = alertPin ? kIdle & ~kAlert : kIdle & ~(kIo0 << 1);
        halves.insert(halves.end(), kAlertHalves, low);
        if (where)
            *where = {start, {"end", {uint64_t(halves.size())}}};
        return;
    }
    const int lines = ioLines == 4 ? 4 : ioLines == 2 ? 2 : 1;
    uint32_t data = kIdle & ~kSclk & ~kCs;
    halves.push_back(data);
    TrafficFrameField bytes{"bytes", {}};
    const auto send = [&](uint8_t byte, bool response) {
        for (int bit = 8 - lines; bit >= 0; bit -= lines) {
            uint32_t levels = kIdle & ~kSclk & ~kCs;
            if (lines == 1) {
                // With one line, command and response use separate wires, and the other wire keeps
                // its idle level. With two or four lines both directions share the same ones.
                const uint32_t line = response ? kIo0 << 1 : kIo0;
                levels = (levels & ~line) | (((byte >> bit) & 1u) ? line : 0u);
            } else {
                const uint32_t nibble = uint32_t((byte >> bit) & ((1u << lines) - 1));
                levels = (levels & ~(((1u << lines) - 1) << 2)) | (nibble << 2);
            }
            // The data is in place for the low half before the clock rises and holds through the
            // high half. A byte therefore adds 16 / lines words.
            halves.push_back(levels);
            halves.push_back(levels | kSclk);
            data = levels;
        }
        // Marks the word just after the byte's last high half.
        bytes.samples.push_back(uint64_t(halves.size()));
    };
    for (uint8_t b : frame.command)
        send(b, false);
    for (uint8_t b : frame.response)
        send(b, true);
    // Brings the clock low with the last data held before CS# is released. For one byte on one
    // line the start is at 0, the byte mark at 17 and the end at 18, the idle word.
    halves.push_back(data & ~kSclk);
    const uint64_t end = halves.size();
    halves.push_back(kIdle);
    if (where)
        *where = {start, bytes, {"end", {end}}};
}

} // namespace PaESPIFramesLine
