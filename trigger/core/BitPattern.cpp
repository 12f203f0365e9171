/*
 * Converts between value texts and arrays of '0', '1' and 'X' characters, most significant digit
 * first. Parsing uppercases a bounded copy of the text and hands it to a recursive term reader,
 * which grows the digits from the right end of the array. Formatting cuts the digits into groups
 * of four, and the forms without a suffix are derived from its result. The width governs both
 * directions, so the owner has to set it before a parse.
 */
#include "trigger/core/BitPattern.h"

#include "trigger/core/PatternTerms.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxText = 79;

bool Reject(BitPattern &pattern, int width)
{
    // An invalid term also wipes the digits of earlier terms. The clamp keeps the fill inside the
    // array when the width itself is out of range.
    std::memset(pattern.bits, 'X', size_t(std::clamp(width, 0, int(ValuePattern::kMaxBits))));
    return false;
}

// Moves the `placed` digits at the right end left by n to make room.
void MakeRoom(BitPattern &pattern, int width, int placed, int n)
{
    std::memmove(pattern.bits + width - placed - n, pattern.bits + width - placed, size_t(placed));
}

// Each call places one term and recurses for the rest. With width 8, "10b 1b" first gives
// 00000010, then moves the 10 left by one and appends the 1, giving 00000101. A binary or
// hexadecimal term uses up at least one character and a decimal term returns, so the recursion
// ends with the text.
bool ParseTerms(BitPattern &pattern, const QByteArray &text, int from, int placed, bool first)
{
    using namespace PatternTerms;
    const int width = pattern.width;
    from = SkipSeparators(text, from);
    if (from >= text.size() && !first)
        return true; // only separators left
    // A term of no digits (a sign, a stray character) is a decimal 0, first
    // or later.
    const int n = TermLength(text, from);
    const QByteArray term = text.mid(from, n);
    const Notation notation = n == 0 ? Notation::Decimal : NotationOf(term);

    if (notation == Notation::Decimal) {
        qint64 v = 0;
        for (char c : term) {
            if (c < '0' || c > '9')
                return Reject(pattern, width);
            // Clamping after each digit keeps a long run of digits from overflowing v.
            v = std::min<qint64>(v * 10 + (c - '0'), 2147483647);
        }
        // A decimal term replaces whatever earlier terms placed. Bits above the width are dropped:
        // 20 in a width of 4 becomes 0100.
        std::memset(pattern.bits, '0', sizeof pattern.bits);
        for (int i = 0; i < width; ++i) {
            const int bit = width - 1 - i;
            pattern.bits[i] = bit < 32 && ((quint64(v) >> bit) & 1) ? '1' : '0';
        }
        return true;
    }

    const QByteArray digits = term.left(n - 1);
    QByteArray bits;
    if (notation == Notation::Binary) {
        for (char c : digits) {
            if (c != '0' && c != '1' && c != 'X')
                return Reject(pattern, width);
        }
        bits = digits.left(width - placed);
    } else {
        QByteArray all;
        for (char c : digits) {
            if (!AppendHexBits(c, all))
                return Reject(pattern, width);
        }
        const int b = std::min(int(all.size()), width - placed);
        // The leading digits that give b bits, the first of them only its
        // low bits.
        const int used = (b + 3) / 4;
        // With 6 free places, ABH expands to 10101011, b is 6 and used is 2, which leaves 101011.
        // With 4 free places only the A remains, as 1010.
        bits = all.left(used * 4).right(b);
    }
    const int count = int(bits.size());
    MakeRoom(pattern, width, placed, count);
    std::memcpy(pattern.bits + width - count, bits.constData(), size_t(count));
    // A hexadecimal term takes the character after its suffix with it.
    const int next = from + n + (notation == Notation::Hexadecimal ? 1 : 0);
    return ParseTerms(pattern, text, next, placed + count, false);
}

} // namespace

BitPattern BitPattern::Make(int count)
{
    BitPattern p;
    std::memset(p.bits, 'X', sizeof p.bits);
    p.width = count;
    return p;
}

bool ParseBitPattern(BitPattern &pattern, const char *text, int placed)
{
    if (!text || !*text)
        return false;
    const int width = pattern.width;
    if (width < 1 || width > ValuePattern::kMaxBits)
        return Reject(pattern, width);
    while (PatternTerms::IsSeparator(*text))
        ++text;
    const QByteArray upper = QByteArray(text, int(std::min<size_t>(std::strlen(text), kMaxText))).toUpper();
    placed = std::clamp(placed, 0, width);
    // With a nonzero placed, the digits already at the right end must survive, because the new
    // terms join them.
    if (placed == 0)
        std::memset(pattern.bits, '0', sizeof pattern.bits);
    return ParseTerms(pattern, upper, 0, placed, placed == 0);
}

QByteArray FormatBitPattern(const BitPattern &pattern, int radix)
{
    const int n = std::clamp(pattern.width, 1, int(ValuePattern::kMaxBits));
    const QByteArray digits(pattern.bits, n);
    // Groups of four aligned to the least significant end.
    QList<QByteArray> groups;
    // The leftmost group may be short: 101011 splits into 10 and 1011, which reads 2Bh in
    // hexadecimal.
    for (int end = n; end > 0; end -= 4)
        groups.prepend(digits.mid(std::max(0, end - 4), std::min(4, end)));
    bool mixed = false;
    for (const QByteArray &g : groups) {
        const int x = int(g.count('X'));
        mixed = mixed || (x > 0 && x < g.size());
    }
    if (mixed)
        radix = 2;
    switch (radix) {
    case 2:
        return digits + 'b';
    case 16: {
        QByteArray out;
        for (const QByteArray &g : groups) {
            // Compared with the group's own size, so a short leading group of don't cares also
            // gives one 'X'. Groups that get past this test hold only '0' and '1', since mixed
            // ones have forced radix 2.
            if (g.count('X') == g.size()) {
                out += 'X';
                continue;
            }
            int v = 0;
            for (char c : g)
                v = v * 2 + (c == '1');
            out += "0123456789ABCDEF"[v];
        }
        return out + 'h';
    }
    case 10: {
        quint32 v = 0;
        for (int i = std::max(0, n - 32); i < n; ++i)
            v = v * 2 + (digits[i] == '1');
        return QByteArray::number(v);
    }
    default:
        return QByteArray();
    }
}

bool FormatBitPattern(const BitPattern &pattern, char *out, int radix)
{
    if (!out || (radix != 2 && radix != 10 && radix != 16))
        return true;
    const QByteArray text = FormatBitPattern(pattern, radix);
    // The extra byte is the terminating zero that QByteArray keeps behind its data.
    std::memcpy(out, text.constData(), size_t(text.size()) + 1);
    return true;
}

QByteArray BitPatternToText(const BitPattern &pattern, int base)
{
    if (base != 2 && base != 10 && base != 16)
        return QByteArray();
    // The framework's form without its suffix; its hexadecimal form falls
    // back to binary for a group mixing 'X' and digits, which stands as it
    // is in every base.
    QByteArray text = FormatBitPattern(pattern, base == 2 ? 2 : 16);
    const bool mixed = text.endsWith('b');
    text.chop(1);
    if (base != 10 || mixed)
        return text;
    const QByteArray digits = FormatBitPattern(pattern, 2);
    quint32 v = 0;
    // The size includes the suffix, hence 33 for 32 bits. The sign comes from bit 31 alone: 32
    // ones give -1, while 8 ones give 255.
    for (int i = std::max(0, int(digits.size()) - 33); i < digits.size() - 1; ++i)
        v = v * 2 + (digits[i] == '1');
    return QByteArray::number(qint32(v));
}

bool BitPatternToText(const BitPattern &pattern, char *out, int base)
{
    if (!out || (base != 2 && base != 10 && base != 16))
        return true;
    const QByteArray text = BitPatternToText(pattern, base);
    std::memcpy(out, text.constData(), size_t(text.size()) + 1);
    return true;
}

bool BitPatternFromValueMask(BitPattern &pattern, quint8 value, quint8 mask)
{
    const int n = std::clamp(pattern.width, 1, 8);
    for (int i = 0; i < n; ++i) {
        // Character 0 takes bit n - 1. With width 4, value 0x0A and mask 0x0E give 101X.
        const quint8 bit = quint8(1u << (n - 1 - i));
        pattern.bits[i] = !(mask & bit) ? 'X' : (value & bit) ? '1' : '0';
    }
    return true;
}
