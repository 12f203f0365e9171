/*
 * Builds the characters of Modbus frames from parsed tokens and writes one record for each. Render
 * gathers bytes and parity marks until a line marker or the end of the tokens, then its emit step
 * adds the check and framing for RTU or ASCII and pushes the records. The bytes and their flags
 * grow in step, and emit clears both for the next line. Crc16 and Lrc work on the raw bytes,
 * before hex digits are formed or the data bits mask is applied.
 */
#include "instrument/PaModbusFrames.h"

#include "instrument/PaSerialLineForms.h"

#include <algorithm>
#include <cctype>

namespace {
// With "Don't care" parity the data bits code is one higher.
const PaSerialLineForms::Limits kLimits = {"Modbus", 5, 3, 3};

struct Options
{
    bool ascii = false;
    bool badCheck = false;
};

// Absent keys leave RTU with a good check; a value other than "ascii" or "bad" also reads as that
// default.
Options ReadOptions(const PaRenderContext &context)
{
    Options options;
    if (!context.busKeys)
        return options;
    for (const auto &key : *context.busKeys) {
        if (key.first == "mode")
            options.ascii = key.second == "ascii";
        else if (key.first == "crc")
            options.badCheck = key.second == "bad";
    }
    return options;
}

struct Character
{
    uint32_t value;
    bool parity;
};
} // namespace

bool PaModbusFrames::IsMarker(const std::string &token) const
{
    return token == "tx" || token == "rx" || token == "cr:p" || token == "lf:p" || token == "nolf";
}

bool PaModbusFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    // Without a colon, find gives npos and substr takes the whole text. "03:p" gives value 3 with
    // the flag set; "03:" and "3" are refused.
    const size_t colon = text.find(':');
    const std::string digits = text.substr(0, colon);
    if (colon != std::string::npos && text.substr(colon + 1) != "p")
        return false;
    // Both characters must be hex digits before std::stoul runs, which would throw on text with no
    // digits.
    if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[1])))
        return false;
    token->kind = PaToken::Kind::Byte;
    token->value = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
    token->flagged = colon != std::string::npos;
    token->repeat = 1;
    return true;
}

bool PaModbusFrames::BusKey(const std::string &key, const std::string &value, std::string *why) const
{
    if ((key == "mode" && (value == "rtu" || value == "ascii")) || (key == "crc" && (value == "good" || value == "bad")))
        return true;
    if (why)
        *why = key == "mode" || key == "crc" ? "bad " + key + " \"" + value + "\"" : "unknown key \"" + key + "\"";
    return false;
}

uint16_t PaModbusFrames::Crc16(const std::vector<uint8_t> &bytes)
{
    // For 01 03 00 00 00 02 the result is 0x0BC4, which Render sends as C4 0B. With crc=bad it is
    // inverted to 0xF43B and goes out as 3B F4. No bytes give 0xFFFF.
    uint16_t crc = 0xFFFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

uint8_t PaModbusFrames::Lrc(const std::vector<uint8_t> &bytes)
{
    // The sum wraps at 8 bits: 01 03 00 00 00 02 adds up to 06 and gives FAh, so bytes and LRC
    // together sum to zero.
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    return uint8_t(-sum);
}

void PaModbusFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                            std::vector<PaBusRecord> &out) const
{
    const Options options = ReadOptions(context);
    PaSerialLineForms::Format fallback;
    fallback.dataBits = options.ascii ? 7 : 8;
    const PaSerialLineForms::Format format = PaSerialLineForms::ReadFormat(context.config, fallback);
    // Characters are cut to the data bits, at most 8: 7 bits give the mask 7Fh. The check was
    // computed before this cut.
    const uint32_t mask = (1u << std::min(format.dataBits, 8)) - 1;
    const uint64_t frameBits = format.FrameBits();

    uint32_t line = 0;
    bool started = false;
    std::vector<uint8_t> bytes;
    std::vector<bool> flags;
    bool crParity = false;
    bool lfParity = false;
    bool noLf = false;
    const auto emit = [&]() {
        // A marker with no bytes before it writes nothing and leaves `started` unset, so a leading
        // "rx" adds no answering gap.
        if (bytes.empty())
            return;
        std::vector<Character> characters;
        if (options.ascii) {
            static const char kDigits[] = "0123456789ABCDEF";
            uint8_t lrc = Lrc(bytes);
            if (options.badCheck)
                lrc = uint8_t(~lrc);
            characters.push_back({':', false});
            for (size_t i = 0; i < bytes.size(); ++i) {
                // A flagged byte puts its parity error on the first of its two hex characters:
                // "03:p" marks the "0", not the "3".
                characters.push_back({uint32_t(kDigits[bytes[i] >> 4]), flags[i]});
                characters.push_back({uint32_t(kDigits[bytes[i] & 15]), false});
            }
            characters.push_back({uint32_t(kDigits[lrc >> 4]), false});
            characters.push_back({uint32_t(kDigits[lrc & 15]), false});
            characters.push_back({0x0D, crParity});
            if (!noLf)
                characters.push_back({0x0A, lfParity});
        } else {
            uint16_t crc = Crc16(bytes);
            if (options.badCheck)
                crc = uint16_t(~crc);
            for (size_t i = 0; i < bytes.size(); ++i)
                characters.push_back({bytes[i], flags[i]});
            characters.push_back({uint32_t(crc & 0xFF), false});
            characters.push_back({uint32_t(crc >> 8), false});
        }
        // A second line answers 3.5 characters after the first.
        uint64_t lead = started ? (7 * frameBits + 1) / 2 : 0;
        for (const Character &c : characters) {
            uint32_t data = kValid | line | (c.value & mask);
            if (c.parity)
                data |= kParity;
            out.push_back({data, frameBits + lead});
            lead = 0;
        }
        started = true;
        bytes.clear();
        flags.clear();
        crParity = lfParity = noLf = false;
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker) {
            if (token.marker == "tx" || token.marker == "rx") {
                // The gathered bytes belong to the line named before, so they must go out before
                // `line` changes.
                emit();
                line = token.marker == "rx" ? kRx : 0;
            } else if (token.marker == "cr:p") {
                crParity = true;
            } else if (token.marker == "lf:p") {
                lfParity = true;
            } else {
                // "nolf" is the one marker of IsMarker's five left for this branch.
                noLf = true;
            }
            continue;
        }
        for (uint32_t i = 0; i < token.repeat; ++i) {
            // One flag per byte: emit reads both vectors with the same index.
            bytes.push_back(uint8_t(token.value));
            flags.push_back(token.flagged);
        }
    }
    // No marker follows the last bytes, so without this call they would be lost.
    emit();
}

bool PaModbusFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    return PaSerialLineForms::JudgeLineBlock(block, kLimits, why);
}

const char *PaModbusFrames::DefaultTraffic() const
{
    // The bus's own exchange between a master and slave 1 (RTU): a register
    // read and its answer, a register write and its echo, a write the slave
    // refuses with an exception (illegal data address), and a request with a
    // parity error.
    return "seed 1700\n"
           "pa-modbus PLC mode=rtu rate=9600 frames=\"tx 01 03 00 00 00 02; rx 01 03 04 00 2A 00 2B; "
           "tx 01 06 00 01 00 64; rx 01 06 00 01 00 64; tx 01 06 00 09 00 01; rx 01 86 02; "
           "tx 01 03:p 00 00 00 01\" gap=60-200 repeat=25\n";
}
