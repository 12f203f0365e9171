#include "instrument/PaBusTokenForms.h"

#include <cctype>

namespace {
bool HexPair(const std::string &text, size_t at, uint32_t *value)
{
    if (text.size() < at + 2 || !std::isxdigit(static_cast<unsigned char>(text[at])) ||
        !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
        return false;
    *value = static_cast<uint32_t>(std::stoul(text.substr(at, 2), nullptr, 16));
    return true;
}

// Repeats of one token are bounded, so a description cannot ask for an
// endless frame.
constexpr unsigned long kMaxRepeat = 1u << 20;
} // namespace

namespace PaBusTokenForms {

bool ParseByteToken(const std::string &text, bool allowSecond, bool allowFlag, PaToken *token)
{
    uint32_t first = 0;
    if (!HexPair(text, 0, &first))
        return false;
    size_t at = 2;
    PaToken parsed;
    parsed.kind = PaToken::Kind::Byte;
    parsed.value = first;
    if (allowSecond && at < text.size() && text[at] == '/') {
        if (!HexPair(text, at + 1, &parsed.second))
            return false;
        at += 3;
    }
    if (allowFlag && at < text.size() && text[at] == '!') {
        parsed.flagged = true;
        ++at;
    }
    if (at < text.size() && text[at] == 'x') {
        const std::string count = text.substr(at + 1);
        if (count.empty() || count.size() > 7)
            return false;
        for (char c : count) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        }
        const unsigned long n = std::stoul(count);
        if (n == 0 || n > kMaxRepeat)
            return false;
        parsed.repeat = static_cast<uint32_t>(n);
        at = text.size();
    }
    if (at != text.size() || at == 2)
        return false; // not a form of the bus, or the plain "HH"
    *token = parsed;
    return true;
}

uint64_t Choices::Next()
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace PaBusTokenForms
