#include "instrument/PaUARTFrames.h"

#include "instrument/PaSerialLineForms.h"

#include <cctype>

namespace {
const PaSerialLineForms::Limits kLimits = {"UART", 12, 5, 8};
} // namespace

bool PaUARTFrames::IsMarker(const std::string &token) const
{
    return token == "tx" || token == "rx" || token == "brk";
}

bool PaUARTFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    std::string digits = text;
    bool parity = false;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        if (text.substr(colon + 1) != "p")
            return false;
        digits = text.substr(0, colon);
        parity = true;
    }
    if (digits.empty() || digits.size() > 4)
        return false;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    // Two plain digits are the common grammar's byte; the same reading.
    token->kind = PaToken::Kind::Byte;
    token->value = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
    token->flagged = parity;
    token->repeat = 1;
    return true;
}

void PaUARTFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    const PaSerialLineForms::Format format = PaSerialLineForms::ReadFormat(context.config, {});
    const uint32_t mask = (1u << format.dataBits) - 1;
    const uint64_t frameBits = format.FrameBits();
    uint32_t line = 0;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker) {
            if (token.marker == "tx")
                line = 0;
            else if (token.marker == "rx")
                line = kRx;
            else
                out.push_back({kBreak | line, frameBits + 1});
            continue;
        }
        const uint32_t field = (0x100u + (token.value & mask)) & 0xFFFFu;
        uint32_t data = kValid | field | line;
        if (token.flagged)
            data |= kParity;
        for (uint32_t i = 0; i < token.repeat; ++i)
            out.push_back({data, frameBits});
    }
}

bool PaUARTFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    return PaSerialLineForms::JudgeLineBlock(block, kLimits, why);
}

const char *PaUARTFrames::DefaultTraffic() const
{
    // The bus's own exchange, a terminal and a device in text commands: a read
    // ("?" and its answer), a write ("!5", "OK"), a write the device refuses
    // ("!9", "NK"), and a command with a parity error. The pauses between
    // them are longer than a row's time-out, so each is a row of its own.
    return "seed 1620\n"
           "pa-uart TERM rate=9600 frames=\"3F 0D; rx 31 32 0D; 21 35 0D; rx 4F 4B 0D; 21 39 0D; "
           "rx 4E 4B 0D; 3F:p 0D\" gap=2000-3000 repeat=25\n";
}
