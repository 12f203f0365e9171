/*
 * Converts delays between nanosecond counts and editor texts. Reading goes through ScaledDecimal,
 * which collects the digits as text and moves the decimal point by integer arithmetic in Scale, so
 * no binary fraction takes part. Nanosecond input is the exception and is read directly as a whole
 * number. Text that cannot be read gives 0 instead of an error, and callers of ScaledDecimal can
 * tell it from a real zero through isNumber.
 */
#include "trigger/core/TimerDelayText.h"

#include <algorithm>
#include <limits>

namespace TimerDelayText {

namespace {

constexpr quint64 kMax = std::numeric_limits<quint64>::max();

int UnitExponent(int unit)
{
    switch (unit) {
    case Us:
        return 3;
    case Ms:
        return 6;
    case S:
        return 9;
    default:
        return 0;
    }
}

// digits x 10^exponent, truncated, saturated.
quint64 Scale(const QString &digits, int exponent)
{
    QString kept = digits;
    if (exponent < 0) {
        // A negative exponent drops that many trailing digits, which truncates: "1234" with -2
        // leaves "12". If no digit would remain, the value is below 1.
        if (-exponent >= kept.size())
            return 0;
        kept.chop(-exponent);
        exponent = 0;
    }
    quint64 v = 0;
    const auto push = [&v](int d) {
        // Tested before multiplying, since v * 10 + d would wrap around silently once past 64
        // bits.
        if (v > (kMax - quint64(d)) / 10)
            return false;
        v = v * 10 + quint64(d);
        return true;
    };
    for (QChar c : kept) {
        if (!push(c.unicode() - '0'))
            return kMax;
    }
    // Zero never overflows, so without this exit a large exponent would run through its whole loop
    // for nothing.
    if (v == 0)
        return 0;
    for (int i = 0; i < exponent; ++i) {
        if (!push(0))
            return kMax;
    }
    return v;
}

} // namespace

QString UnitName(int unit)
{
    static const char *const kNames[kUnitCount] = {"ns", "us", "ms", "S"};
    return QString::fromLatin1(kNames[unit >= 0 && unit < kUnitCount ? unit : 0]);
}

int NaturalUnit(quint64 d)
{
    // Zero is a multiple of every unit and would otherwise come out as seconds.
    if (d == 0)
        return Ns;
    // Larger units are tried first: 2000000 gives ms although it is also a multiple of 1000, and
    // 1500 stays ns.
    if (d % 1000000000ull == 0)
        return S;
    if (d % 1000000ull == 0)
        return Ms;
    if (d % 1000ull == 0)
        return Us;
    return Ns;
}

QString Text(quint64 d, int unit)
{
    switch (unit) {
    case Us:
        return QString::asprintf("%.*f", 3, double(d) / 1000.0);
    case Ms:
        return QString::asprintf("%.*f", 6, double(d) / 1000000.0);
    case S:
        return QString::asprintf("%.*f", 9, double(d) / 1000000000.0);
    default:
        return QString::number(d);
    }
}

quint64 Parse(const QString &input, int unit)
{
    const QString text = input.trimmed();
    // Units outside the enum are treated as ns too. Exponents are not accepted on this path, so
    // "1e3" gives 0.
    if (unit <= Ns || unit >= kUnitCount) {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok, 10);
        return ok && v > 0 ? quint64(v) : 0;
    }
    return ScaledDecimal(text, UnitExponent(unit));
}

quint64 ScaledDecimal(const QString &input, int scale, bool *isNumber)
{
    const QString text = input.trimmed();
    if (isNumber)
        *isNumber = false;
    // [+|-] digits [. digits] [e|E [+|-] digits], as a C-locale number.
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    QString digits;
    int fraction = 0;
    int seen = 0;
    // isDigit also accepts digits of other scripts; the ASCII test keeps them out because Scale
    // subtracts '0'.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        digits += text[i++];
        ++seen;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            digits += text[i++];
            ++fraction;
            ++seen;
        }
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
    if (seen == 0)
        return 0;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        int expDigits = 0;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            // The cap keeps a long exponent from overflowing int; 10000 is already far beyond what
            // 64 bits can hold.
            exponent = std::min(exponent * 10 + (text[i++].unicode() - '0'), 10000);
            ++expDigits;
        }
        if (expDigits == 0)
            return 0;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != text.size())
        return 0;
    if (isNumber)
        *isNumber = true;
    // Digits after the point lower the exponent: "1.5e-1" with scale 3 is "15" with -1 - 1 + 3 =
    // 1, which gives 150.
    const quint64 v = Scale(digits, exponent - fraction + scale);
    // A negative number still reports isNumber as true; only its value becomes 0.
    return negative ? 0 : v;
}

} // namespace TimerDelayText
