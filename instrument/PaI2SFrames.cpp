/*
 * Turns I2S word tokens into bus records, one per byte of a word, and judges the configuration
 * block that sets the word size. Render walks the tokens in order, carrying the channel and any
 * shaping forward to the next word, and splits each word with WordBytes at the size WordBits reads
 * from the block. The placing of word starts is drawn from the context's seed.
 */
#include "instrument/PaI2SFrames.h"

#include "instrument/PaBusTokenForms.h"

#include <cctype>

namespace {
constexpr size_t kFirstChannelByte = 8;
constexpr int kSignals = 3;
constexpr uint32_t kMaxChannel = 127;
constexpr size_t kFormatByte = 48;
constexpr uint8_t kFormatMark = 4;
constexpr size_t kOptionByte = 96;
constexpr int kDefaultBits = 16;
constexpr uint32_t kMaxRepeat = 1u << 20;

bool AllHex(const std::string &text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return !text.empty();
}
} // namespace

// Falls back to 16 for a null block, one too short to hold byte 51, or a value above 31 there, so
// the result is 1 to 32 whatever the block holds.
int PaI2SFrames::WordBits(const std::vector<uint8_t> *block)
{
    if (!block || block->size() <= kBitsByte)
        return kDefaultBits;
    const int bits = (*block)[kBitsByte] + 1;
    return bits <= 32 ? bits : kDefaultBits;
}

std::vector<uint8_t> PaI2SFrames::WordBytes(uint32_t word, int bits)
{
    std::vector<uint8_t> bytes;
    const int whole = bits / 8;
    const int rest = bits % 8;
    // 20 bits of 12345 (hex) give 12, 34 and 05: whole bytes come from the top, the remaining 4
    // bits right-aligned.
    for (int i = 0; i < whole; ++i)
        bytes.push_back(uint8_t(word >> (bits - 8 * (i + 1))));
    if (rest)
        bytes.push_back(uint8_t(word & ((1u << rest) - 1)));
    return bytes;
}

bool PaI2SFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    if (text.compare(0, 5, "part=") == 0) {
        const std::string n = text.substr(5);
        // One or two digits, so N is 0 to 99 and stoul cannot throw.
        if (n.empty() || n.size() > 2 || !std::isdigit(static_cast<unsigned char>(n[0])) ||
            (n.size() == 2 && !std::isdigit(static_cast<unsigned char>(n[1]))))
            return false;
        token->kind = PaToken::Kind::Marker;
        token->marker = "part";
        token->value = uint32_t(std::stoul(n));
        return true;
    }
    std::string word = text;
    uint32_t repeat = 1;
    const size_t x = text.find('x');
    if (x != std::string::npos) {
        const std::string count = text.substr(x + 1);
        // Seven digits at most keep stoul in range; kMaxRepeat is checked after the conversion.
        if (count.empty() || count.size() > 7)
            return false;
        for (char c : count) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        }
        repeat = uint32_t(std::stoul(count));
        if (repeat < 1 || repeat > kMaxRepeat)
            return false;
        word = text.substr(0, x);
    }
    // Eight hex digits just fill the 32-bit value; bits above the word size are dropped in Render.
    if (word.size() > 8 || !AllHex(word))
        return false;
    token->kind = PaToken::Kind::Byte;
    token->value = uint32_t(std::stoul(word, nullptr, 16));
    token->repeat = repeat;
    return true;
}

void PaI2SFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                         std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    const int bits = WordBits(context.config);
    // Shifting a 32-bit 1 by 32 is undefined, hence the separate case.
    const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const int lastBits = bits % 8 ? bits % 8 : 8;
    bool left = true;
    bool withoutStart = false;
    // -1 means no cut; 0 is a real request that sends none of the word's bytes.
    int part = -1;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker) {
            if (token.marker == "L" || token.marker == "R")
                left = token.marker == "L";
            else if (token.marker == "nostart")
                withoutStart = true;
            else if (token.marker == "part")
                part = int(token.value);
            continue;
        }
        const std::vector<uint8_t> bytes = WordBytes(token.value & mask, bits);
        for (uint32_t r = 0; r < token.repeat; ++r) {
            const uint32_t channel = left ? kLeft : 0;
            const size_t count = part >= 0 ? std::min(bytes.size(), size_t(part)) : bytes.size();
            bool start = !withoutStart;
            // With no byte to carry it, the start must stand alone. Otherwise the coin decides,
            // and a record of its own costs one more bit time.
            if (start && (count == 0 || !choices.Coin())) {
                out.push_back({kStart | channel, 1});
                start = false;
            }
            for (size_t i = 0; i < count; ++i) {
                uint32_t data = kValid | channel | bytes[i];
                if (start) {
                    data |= kStart;
                    start = false;
                }
                // Compared with the full word's size, not count: at 20 bits, part=1 sends one byte
                // of 8 bit times, and only a third byte would take 4.
                out.push_back({data, uint64_t(i + 1 == bytes.size() ? lastBits : 8)});
            }
            // nostart and part shape one word: with xN, the first of the repeats.
            withoutStart = false;
            part = -1;
            left = !left;
        }
    }
}

bool PaI2SFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "I2S configuration block: " + reason;
        return false;
    };
    // This check also covers the reads of bytes 8-10, 48 and 51 below.
    if (block.size() <= kOptionByte)
        return refuse("shorter than its option byte");
    for (int signal = 0; signal < kSignals; ++signal) {
        if (block[kFirstChannelByte + size_t(signal)] > kMaxChannel)
            return refuse("channel byte " + std::to_string(kFirstChannelByte + size_t(signal)) +
                          " is no channel");
    }
    if (!(block[kFormatByte] & kFormatMark))
        return refuse("format byte 48 lacks bit 2");
    if (block[kBitsByte] > 31)
        return refuse("data bits " + std::to_string(block[kBitsByte] + 1) + " outside 1-32");
    const uint8_t option = block[kOptionByte];
    // Clearing the lowest set bit leaves 0 only when one bit was set: 8 & 7 is 0, but 12 & 11 is
    // 8.
    if (option == 0 || (option & (option - 1)) != 0)
        return refuse("option byte 96 does not hold one bit");
    return true;
}

const char *PaI2SFrames::DefaultTraffic() const
{
    // The bus's own exchange: stereo samples, left and right in turn, one of
    // them cut after its first byte (I2S knows neither reads, writes nor
    // acknowledge; a cut word is its fault).
    return "seed 1670\n"
           "pa-i2s AUDIO rate=1536000 frames=\"1234 FEDC 2345 EDCB; 3456 DCBA; "
           "4567 part=1 CBA9 5678 BA98\" gap=2-40 repeat=25\n";
}
