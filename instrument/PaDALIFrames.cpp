#include "instrument/PaDALIFrames.h"

#include "instrument/PaBusTokenForms.h"

namespace {
constexpr size_t kChannelByte = 8;
constexpr size_t kHalfBitByte = 137;
constexpr size_t kModeByte = 143;
constexpr uint32_t kMaxChannel = 127;
constexpr uint64_t kStartBits = 1;
constexpr uint64_t kEndBits = 2;
} // namespace

void PaDALIFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    bool open = false;    // a frame has begun and not ended
    bool keepOpen = false; // "N": its end is left out
    bool timeless = false; // "Z"
    bool bytes = false;    // the frame has a byte record of its own to end on
    const auto bits = [&](uint64_t n) { return timeless ? 0 : n; };
    const auto end = [&]() {
        if (!open)
            return;
        if (!keepOpen) {
            const uint32_t endBit = choices.Coin() ? kEnd : kSecondEnd;
            if (bytes && choices.Coin())
                out.back().data |= endBit;
            else
                out.push_back({endBit, bits(kEndBits)});
        }
        open = keepOpen = bytes = false;
    };
    uint64_t pendingStart = 0;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            for (uint32_t i = 0; i < token.repeat; ++i) {
                const uint32_t data = kValid | (token.value & 0xFF) | (uint32_t(token.errorCode & 3) << kErrorShift);
                out.push_back({data, bits(kByteBits + pendingStart)});
                pendingStart = 0;
                bytes = true;
            }
            continue;
        }
        const std::string &m = token.marker;
        if (m == "F" || m == "B") {
            end();
            open = true;
            pendingStart = kStartBits;
        } else if (m == "E") {
            // An end record of its own, with or without a frame before it.
            out.push_back({choices.Coin() ? kEnd : kSecondEnd, bits(kEndBits)});
            open = bytes = false;
        } else if (m == "N") {
            keepOpen = true;
        } else if (m == "Z") {
            timeless = true;
        }
    }
    end();
}

bool PaDALIFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "DALI configuration block: " + reason;
        return false;
    };
    if (block.size() <= kModeByte)
        return refuse("shorter than its mode byte");
    if (block[kChannelByte] > kMaxChannel)
        return refuse("channel " + std::to_string(block[kChannelByte]) + " is no channel");
    const uint32_t half = uint32_t(block[kHalfBitByte]) | uint32_t(block[kHalfBitByte + 1]) << 8 |
                          uint32_t(block[kHalfBitByte + 2] & 0x03) << 16;
    if (half == 0)
        return refuse("half-bit length 0");
    const uint8_t mode = block[kModeByte];
    if (mode != 0x40 && mode != 0x48)
        return refuse("mode byte " + std::to_string(mode) + " is neither line polarity");
    return true;
}

const char *PaDALIFrames::DefaultTraffic() const
{
    // The bus's own exchange: a broadcast arc power level (a write), a level
    // query of gear 0 and its answer (a read), a query gear 1 does not answer,
    // and a command whose byte the instrument marks with an error.
    return "seed 1650\n"
           "pa-dali LIGHT rate=1200 frames=\"F FE FE; F 01 A0; B FE; F 03 91; F 05 90:e1\" gap=20-60 "
           "repeat=25\n";
}
