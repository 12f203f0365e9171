#include "instrument/PaUARTFrames.h"

#include <cctype>

namespace {
constexpr size_t kTxByte = 8;
constexpr size_t kRxByte = 9;
constexpr uint8_t kMaxDataCode = 12;
constexpr uint8_t kParityCodes = 5;
constexpr uint8_t kStopCodes = 8;
constexpr uint8_t kEngineBit = 0x20;
constexpr uint8_t kMaxChannel = 63;
constexpr uint8_t kPortChannels[2] = {14, 15};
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

PaUARTFrames::Format PaUARTFrames::ReadFormat(const std::vector<uint8_t> *block)
{
    Format format;
    if (!block || block->size() <= kStopBitsByte)
        return format;
    const uint8_t code = (*block)[kDataBitsByte];
    format.dataBits = code <= kMaxDataCode ? code + 4 : 8;
    format.parity = (*block)[kParityByte] != 0 && (*block)[kParityByte] < kParityCodes;
    const uint8_t stop = (*block)[kStopBitsByte];
    format.stopHalves = stop < kStopCodes ? 2 + stop : 2;
    return format;
}

void PaUARTFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    const Format format = ReadFormat(context.config);
    const uint32_t mask = (1u << format.dataBits) - 1;
    // Start, data, parity and stop bits, the stop bits rounded up.
    const uint64_t frameBits = 1 + uint64_t(format.dataBits) + (format.parity ? 1 : 0) + (format.stopHalves + 1) / 2;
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
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "UART configuration block: " + reason;
        return false;
    };
    if (block.size() <= kEngineByte)
        return refuse("shorter than its engine byte");
    const uint8_t tx = block[kTxByte];
    const uint8_t rx = block[kRxByte];
    const bool port = tx == kPortChannels[0] && rx == kPortChannels[1];
    if (!port && (tx > kMaxChannel || rx > kMaxChannel))
        return refuse("channel bytes 8-9 name no channel");
    if (block[kDataBitsByte] > kMaxDataCode)
        return refuse("data bits code " + std::to_string(block[kDataBitsByte]) + " outside 0-12");
    if (block[kParityByte] >= kParityCodes)
        return refuse("parity code " + std::to_string(block[kParityByte]) + " outside 0-4");
    if (block[kStopBitsByte] >= kStopCodes)
        return refuse("stop bits code " + std::to_string(block[kStopBitsByte]) + " outside 0-7");
    if (block[kEngineByte] != kEngineBit)
        return refuse("engine byte 185 is not the UART engine");
    if ((block[139] | block[140] | block[141]) == 0)
        return refuse("no samples per bit");
    return true;
}
