/*
 * Parses typed binary, hexadecimal and decimal values into one character per bit, and converts
 * such patterns into a value and mask pair. ParseValuePattern handles one group of characters per
 * call and calls itself for the next one, passing the number of bits already placed at the right
 * end. The pattern itself thus carries the earlier groups from call to call, and any rejected
 * group turns the whole width to don't care.
 */
#include "trigger/core/ValuePattern.h"

#include "trigger/core/PatternTerms.h"

#include <algorithm>
#include <cstring>

using PatternTerms::IsSeparator;

namespace {

bool IsGroupChar(char c)
{
    return PatternTerms::IsTermChar(c);
}

bool HexBits(char c, QByteArray &out)
{
    return PatternTerms::AppendHexBits(c, out);
}

} // namespace

ValuePattern ValuePattern::AllDontCare(int width)
{
    ValuePattern p;
    p.width = std::clamp(width, 1, kMaxBits);
    std::memset(p.bits, 'X', sizeof p.bits);
    return p;
}

void ValuePattern::ToValueMask(quint64 *value, quint64 *mask) const
{
    quint64 v = 0;
    quint64 m = 0;
    const int n = std::clamp(width, 0, kMaxBits);
    // Shifting before each digit makes the first one the most significant: "1X0" gives value 4 and
    // mask 5.
    for (int i = 0; i < n; ++i) {
        v <<= 1;
        m <<= 1;
        if (bits[i] == '0' || bits[i] == '1') {
            m |= 1;
            if (bits[i] == '1')
                v |= 1;
        }
    }
    if (value)
        *value = v;
    if (mask)
        *mask = m;
}

QByteArray ValuePattern::Text() const
{
    return QByteArray(bits, std::clamp(width, 0, kMaxBits));
}

bool ParseValuePattern(ValuePattern &pattern, const char *text, int position)
{
    if (!text || !*text)
        return false;
    const int width = pattern.width;
    // An unusable width cannot limit the fill, so the whole array is set to 'X'.
    if (width < 1 || width > ValuePattern::kMaxBits) {
        std::memset(pattern.bits, 'X', sizeof pattern.bits);
        return false;
    }
    const auto reject = [&pattern, width] {
        std::memset(pattern.bits, 'X', size_t(width));
        return false;
    };
    while (IsSeparator(*text))
        ++text;
    // The upper-case copy lets the checks below test capitals only. It also owns the text that the
    // recursive call reads, so it must live until that call returns.
    const QByteArray rest = QByteArray(text).toUpper();
    position = std::clamp(position, 0, width);
    // Only the first group clears the pattern; later groups still need the bits already placed
    // there.
    if (position == 0)
        std::memset(pattern.bits, '0', sizeof pattern.bits);

    int n = 0;
    while (n < rest.size() && IsGroupChar(rest[n]))
        ++n;
    if (n == 0)
        return reject();
    const QByteArray group = rest.left(n);
    int tail = n;
    while (tail < rest.size() && IsSeparator(rest[tail]))
        ++tail;
    const bool more = tail < rest.size();
    // The last character decides the notation, so "1B" is binary 1, while "1BH" is hexadecimal.
    const char notation = group.back();

    if (notation != 'B' && notation != 'H') {
        // Decimal: one unsigned number of at most 32 bits over the width.
        if (more || position > 0)
            return reject();
        quint64 v = 0;
        for (char c : group) {
            if (c < '0' || c > '9')
                return reject();
            v = v * 10 + quint64(c - '0');
            // Checking after every digit also keeps v far from overflowing its 64 bits, however
            // long the text is.
            if (v > 0xFFFFFFFFull)
                return reject();
        }
        for (int i = 0; i < width; ++i) {
            const int bit = width - 1 - i;
            // Positions from bit 32 up read '0'. A narrow width drops the high bits: 90 (1011010)
            // in 4 bits gives "1010".
            pattern.bits[i] = bit < 32 && ((v >> bit) & 1) ? '1' : '0';
        }
        return true;
    }

    const QByteArray digits = group.left(n - 1);
    if (digits.isEmpty())
        return reject();
    QByteArray bits;
    if (notation == 'B') {
        for (char c : digits) {
            if (c != '0' && c != '1' && c != 'X')
                return reject();
        }
        bits = digits.size() > width ? digits.left(width) : digits;
    } else {
        for (char c : digits) {
            if (!HexBits(c, bits))
                return reject();
        }
        // Too many bits: the leading digits that fill the width, the first
        // of them giving only its low bits.
        if (bits.size() > width) {
            // Width 10 needs 3 hex digits: "1234H" keeps 1, 2 and 3 as 12 bits, then the right 10
            // of them, "0100100011".
            const int used = (width + 3) / 4;
            bits = bits.left(used * 4).right(width);
        }
    }
    // Joined to the bits of earlier groups, which move to the left.
    QByteArray joined = QByteArray(pattern.bits + width - position, position) + bits;
    // When the groups together exceed the width, the leftmost bits, from the earliest groups, are
    // lost.
    if (joined.size() > width)
        joined = joined.right(width);
    std::memset(pattern.bits, '0', size_t(width - joined.size()));
    std::memcpy(pattern.bits + width - joined.size(), joined.constData(), size_t(joined.size()));
    // With width 4, "10b,1b" first gives "0010" and position 2; the next call joins "10" and "1"
    // into "0101". The position passed on is at least 1, so that call does not clear the pattern.
    if (more)
        return ParseValuePattern(pattern, rest.constData() + tail, int(joined.size()));
    return true;
}
