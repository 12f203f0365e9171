/*
 * Turns SPI tokens into bus records and checks the configuration block they are drawn under.
 * Render takes the word size from the block through WordSize, masks both words of a pair to it and
 * makes one record for each repeat. A frame marker is held back until the next token shows whether
 * it can join a word's record. Choices left open come from the context's seed.
 */
#include "instrument/PaSPIFrames.h"

#include "instrument/PaBusTokenForms.h"

namespace {
constexpr size_t kFirstChannelByte = 8;
constexpr int kSignals = 4;
constexpr uint32_t kMaxChannel = 127;
constexpr int kMinWord = 4;
constexpr int kMaxWord = 8;
} // namespace

// Falls back to 8 for a null, short or out-of-range block, so Render can always draw;
// JudgeConfigBlock refuses the latter two instead.
int PaSPIFrames::WordSize(const std::vector<uint8_t> *block)
{
    if (!block || block->size() <= kWordSizeByte)
        return kMaxWord;
    const int bits = (*block)[kWordSizeByte];
    return bits >= kMinWord && bits <= kMaxWord ? bits : kMaxWord;
}

bool PaSPIFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    return PaBusTokenForms::ParseByteToken(text, true, false, token);
}

void PaSPIFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                         std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    const int bits = WordSize(context.config);
    const uint32_t mask = (1u << bits) - 1;
    // The unused bits of both words: for 6-bit words mask is 3F and noiseMask C0C0. For 8-bit
    // words it is 0, and the test below then draws no coin.
    const uint32_t noiseMask = (~mask & 0xFFu) | ((~mask & 0xFFu) << 8);
    bool pendingFrame = false;
    for (const PaToken &token : busTokens) {
        if (token.kind != PaToken::Kind::Byte) {
            // A second marker with no word between them: the first frame start gets a record of
            // its own, so that no empty frame is lost. The check after the loop does the same for
            // a marker at the end.
            if (pendingFrame)
                out.push_back({kFrameStart, 1});
            pendingFrame = true;
            continue;
        }
        for (uint32_t i = 0; i < token.repeat; ++i) {
            uint32_t data = kValid | (token.value & mask) | ((token.second & mask) << 8);
            if (noiseMask && choices.Coin())
                data |= uint32_t(choices.Next()) & noiseMask;
            if (pendingFrame) {
                if (choices.Coin())
                    data |= kFrameStart;
                else
                    out.push_back({kFrameStart, 1});
                pendingFrame = false;
            }
            out.push_back({data, uint64_t(bits)});
        }
    }
    if (pendingFrame)
        out.push_back({kFrameStart, 1});
}

bool PaSPIFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "SPI configuration block: " + reason;
        return false;
    };
    // Passing this also puts the channel bytes read below within the block.
    if (block.size() <= kWordSizeByte)
        return refuse("shorter than its word size byte");
    for (int signal = 0; signal < kSignals; ++signal) {
        if (block[kFirstChannelByte + size_t(signal)] > kMaxChannel)
            return refuse("channel byte " + std::to_string(kFirstChannelByte + size_t(signal)) + " is no channel");
    }
    const int bits = block[kWordSizeByte];
    if (bits < kMinWord || bits > kMaxWord)
        return refuse("word size " + std::to_string(bits) + " outside 4-8");
    return true;
}

const char *PaSPIFrames::DefaultTraffic() const
{
    // The bus's own exchange: a flash memory's write enable and page program
    // (writes, its SDO idle), a read of the same bytes, an identification read
    // no device answers (all FF) and a read whose chip select ends after the
    // command byte (SPI has neither acknowledge nor error frame).
    return "seed 1610\n"
           "pa-spi FLASH rate=1000000 frames=\"F 06/FF; F 02/FF 00/FF 10/FF 48/FF 69/FF; "
           "F 03/FF 00/FF 10/FF FF/48 FF/69; F 9F/FF FF/FF FF/FF FF/FF; F 03/FF\" gap=8-80 repeat=25\n";
}
