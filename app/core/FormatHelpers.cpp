/*
 * Turns numbers into display text and reads simple texts back into numbers. The time and frequency
 * formatters follow one plan: divide by 1000 until a unit fits, split off the whole part as a
 * 64-bit integer, then build the decimals from the remainder. Magnitudes too large for that
 * integer have to leave before the split, because converting an out-of-range double to an integer
 * is undefined. Helpers in the unnamed namespace do the shared arithmetic and character tests, and
 * nothing but constant tables and one compiled pattern outlives a call.
 */
#include "app/core/FormatHelpers.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Each unit is 1000 times the one before it. The order matters, because the number of divisions
// done is used directly as the index here and in the two tables below.
const char *const kTimeUnits[] = {"ps", "ns", "us", "ms", "s"};
const char *const kFrequencyUnits[] = {"Hz", "KHz", "MHz", "GHz"};
const char *const kVoltageUnits[] = {"uV", "mV", "V", "kV"};

// Beyond this magnitude a double has no fraction digits left to show, and
// the whole part no longer fits the 64-bit integers used below.
constexpr double kLargestExact = 1e18;

// Divides x in place and returns how many divisions were made, which is the index of the unit. The
// unit limit also ends the loop for an infinite x, which no division makes smaller; a NaN fails
// both comparisons and stays at unit 0.
int scaleByThousands(double &x, int unitCount)
{
    int unit = 0;
    while ((x >= 1000 || x <= -1000) && unit + 1 < unitCount) {
        x /= 1000;
        ++unit;
    }
    return unit;
}

// Fits a qint64 up to 18 digits, so callers limit digits to 18 first.
qint64 power10(int digits)
{
    qint64 p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    return p;
}

// Common body of the two FormatEngineeringValue functions, which differ only in the separator.
// With 3 digits, 1234567 ps scales to 1.234567 at unit 2; the fraction becomes 234.567, rounds to
// 235, and the text is "1.235us".
QString engineeringText(double x, int digits, bool trim, const QString &separator)
{
    const QString unit = QLatin1String(kTimeUnits[scaleByThousands(x, 5)]);
    if (!std::isfinite(x) || std::fabs(x) >= kLargestExact)
        return QString::number(x, 'g', 15) + separator + unit;
    // The conversion cuts toward zero, so n and x never lie on opposite sides of zero and the
    // remainder can be taken as a magnitude.
    const qint64 n = qint64(x);
    if (x == double(n))
        return QString::number(n) + separator + unit;

    digits = qBound(0, digits, 18);
    double f = std::fabs(x - double(n));
    for (int i = 0; i < digits; ++i)
        f *= 10;
    // Adding one half before the cut rounds half up on the magnitude, so negative values round
    // away from zero at the half.
    const qint64 r = qint64(f + 0.5);
    // The fraction rounded up to a full unit: 1.9996 with 3 digits gives r = 1000, which has no
    // three-digit form, so the whole part moves one step away from zero and no decimals are shown.
    if (r >= power10(digits))
        return QString::number(x > 0 ? n + 1 : n - 1) + separator + unit;
    if (digits == 0)
        return QString::number(n) + separator + unit;

    // Padding on the left restores the zeros an integer loses: for 1.05 with 3 digits r is 50 and
    // the decimals must read "050".
    QString decimals = QString::number(r).rightJustified(digits, QLatin1Char('0'));
    if (trim) {
        while (decimals.size() > 1 && decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
    }
    // A whole part of 0 carries no sign, so -0.5 would otherwise read as 0.5. For other negative
    // values n brings its own minus.
    const QString sign = x < 0 && n == 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(n) + QLatin1Char('.') + decimals + separator + unit;
}

const char *const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

// Expects a 7-bit code. Control codes, blank and DEL get a name in angle brackets because they
// would be invisible; the rest appear in single quotes, so 65 gives 'A'.
QString characterName(unsigned code)
{
    if (code < 32)
        return QLatin1String(kControlNames[code]);
    if (code == 32)
        return QStringLiteral("<Space>");
    if (code == 127)
        return QStringLiteral("<DEL>");
    return QLatin1Char('\'') + QChar(code) + QLatin1Char('\'');
}

// A fixed set of blanks, so the result doesn't depend on the locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The longest leading decimal floating-point number, as strtod would take it
// but independent of the C locale; 0 when there is none.
double leadingNumber(const QByteArray &text)
{
    int p = 0;
    const int size = text.size();
    while (p < size && isBlank(text.at(p)))
        ++p;
    const int start = p;
    if (p < size && (text.at(p) == '+' || text.at(p) == '-'))
        ++p;
    int mantissaDigits = 0;
    while (p < size && isDigit(text.at(p))) {
        ++p;
        ++mantissaDigits;
    }
    if (p < size && text.at(p) == '.') {
        ++p;
        while (p < size && isDigit(text.at(p))) {
            ++p;
            ++mantissaDigits;
        }
    }
    // A sign or a point without any digit is not a number.
    if (mantissaDigits == 0)
        return 0;
    // The number ends here unless a complete exponent follows. In "12e+" no digit comes after the
    // sign, so end stays behind the 2 and the result is 12.
    int end = p;
    if (p < size && (text.at(p) == 'e' || text.at(p) == 'E')) {
        int q = p + 1;
        if (q < size && (text.at(q) == '+' || text.at(q) == '-'))
            ++q;
        if (q < size && isDigit(text.at(q))) {
            while (q < size && isDigit(text.at(q)))
                ++q;
            end = q;
        }
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0;
}

// Cuts toward zero and saturates at the ends of the 64-bit range, with NaN reading as 0.
qint64 cutToInt64(double v)
{
    if (!(v == v))
        return 0;
    // The bound is 2^63, one above the largest qint64. That largest value has no exact double,
    // hence the comparison with >= against 2^63.
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

QString FormatEngineeringValue(double picoseconds, int digits, bool trim)
{
    return engineeringText(picoseconds, digits, trim, QString());
}

QString FormatEngineeringValueFixed(double picoseconds, int digits, bool trim)
{
    return engineeringText(picoseconds, digits, trim, QStringLiteral(" "));
}

// Null buffers and sizes below 1 are left untouched; otherwise snprintf keeps the text and its
// terminator within size.
void FormatTimeText(double picoseconds, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    double x = picoseconds;
    const char *unit = kTimeUnits[scaleByThousands(x, 5)];
    if (!std::isfinite(x) || std::fabs(x) >= kLargestExact) {
        std::snprintf(buffer, size_t(size), "%.15g%s", x, unit);
        return;
    }
    const qint64 n = qint64(x);
    if (x == double(n)) {
        std::snprintf(buffer, size_t(size), "%lld%s", static_cast<long long>(n), unit);
        return;
    }
    // Cutting keeps this below 1000, so there is no carry into the whole part: 1234999 ps gives
    // 234 and reads "1.234us".
    const long long thousandths = static_cast<long long>(std::fabs(x - double(n)) * 1000);
    std::snprintf(buffer, size_t(size), "%s%lld.%03lld%s", x < 0 && n == 0 ? "-" : "",
                  static_cast<long long>(n), thousandths, unit);
}

QString TimeUnitName(int index)
{
    if (index < 0 || index > 4)
        return QString();
    return QLatin1String(kTimeUnits[index]);
}

QString FormatFrequencyText(double hertz, int digits)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(hertz >= 0.1))
        return QStringLiteral("< 0.1Hz");
    double x = hertz;
    int unit = 0;
    while (x >= 1000 && unit < 3) {
        x /= 1000;
        ++unit;
    }
    const QString name = QLatin1String(kFrequencyUnits[unit]);
    if (x >= kLargestExact)
        return QString::number(x, 'g', 15) + name;
    const qint64 a = qint64(x);
    if (digits <= 0)
        return QString::number(a) + name;
    const double f = x - double(a);
    if (f == 0)
        return QString::number(a) + name;
    digits = qMin(digits, 18);
    const double m = double(power10(digits));
    const double t = f * m + 0.5;
    // Same carry as for times: 1.999 with 2 digits gives t = 100.4 against m = 100 and reads as 2.
    if (t >= m)
        return QString::number(a + 1) + name;
    return QString::number(a) + QLatin1Char('.') +
           QString::number(qint64(t)).rightJustified(digits, QLatin1Char('0')) + name;
}

// The caller's variable is changed and has to be shown together with the returned unit. Each step
// drops the remainder: -1999999 becomes -1999, then -1 with "V".
QString FormatVoltageText(qint64 &value)
{
    int unit = 0;
    while ((value >= 1000 || value <= -1000) && unit < 3) {
        value = qint64(std::trunc(double(value) / 1000.0));
        ++unit;
    }
    return QLatin1String(kVoltageUnits[unit]);
}

// Writes the highest digit first and drops digits above the count, so 0x1FF with 8 bits gives
// "FF".
QString HexText(quint64 value, int bits)
{
    static const char digits[] = "0123456789ABCDEF";
    const int count = (bits + 3) / 4;
    QString text;
    for (int i = count - 1; i >= 0; --i) {
        const int shift = 4 * i;
        // Shifting a 64-bit value by 64 or more is undefined, so digits beyond the sixteenth are
        // written as 0.
        text += QLatin1Char(digits[shift < 64 ? (value >> shift) & 0xF : 0]);
    }
    return text;
}

QString HexTextH(quint64 value, int bits)
{
    return HexText(value, bits) + QLatin1Char('h');
}

QString FormatBusValue(int flags, quint64 value, int type, int bits)
{
    // Done before the type is chosen, so every display type shows the Gray code: 5 (101) xor 2
    // (010) gives 7 (111).
    if (flags & BusValueGrayCode)
        value ^= value >> 1;
    const int hexDigits = qMax(0, (bits + 3) / 4);
    switch (type) {
    case BusValueHex:
        // bits sets a minimum width only. Unlike in HexText, a wider value keeps its digits: 0x1FF
        // with 8 bits reads "1FF".
        return QString::number(value, 16).toUpper().rightJustified(hexDigits, QLatin1Char('0'));
    case BusValueDecimal:
        return QString::number(value);
    case BusValueOctal:
        return QString::number(value, 8);
    case BusValueBinary:
        return QString::number(value, 2).rightJustified(qMax(0, bits), QLatin1Char('0'));
    case BusValueCharacter:
        // Only the low byte counts. With bit 7 set there is no 7-bit character, so the byte
        // appears as lower-case hexadecimal: 0xC3 with 8 bits gives "<c3h>".
        if (value & 0x80)
            return QStringLiteral("<%1h>").arg(
                QString::number(value & 0xFF, 16).rightJustified(hexDigits, QLatin1Char('0')));
        return characterName(unsigned(value & 0x7F));
    default:
        return QString();
    }
}

QString ChannelNumberText(int channel)
{
    if (channel < 4096)
        return QString::number(channel);
    return QStringLiteral("DSO CH%1").arg(channel - 4095);
}

QString FormatTimestampText(qint64 ps)
{
    const quint64 t = quint64(ps);
    const quint64 h = t / 3600000000000000ull;
    const quint64 m = (t / 60000000000000ull) % 60;
    const quint64 s = (t / 1000000000000ull) % 60;
    const quint64 f = (t / 1000) % 1000000000ull;
    QString out;
    if (h != 0)
        out += QString::number(h) + QLatin1Char(':');
    if (!out.isEmpty())
        out += QStringLiteral("%1:").arg(m, 2, 10, QLatin1Char('0'));
    else if (m != 0)
        out += QString::number(m) + QLatin1Char(':');
    if (!out.isEmpty())
        out += QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    else
        out += QString::number(s);
    out += QStringLiteral(".%1.%2.%3")
               .arg(f / 1000000, 3, 10, QLatin1Char('0'))
               .arg((f / 1000) % 1000, 3, 10, QLatin1Char('0'))
               .arg(f % 1000, 3, 10, QLatin1Char('0'));
    return out;
}

QString FormatElapsedTime(qint64 milliseconds)
{
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, zero)
        .arg((seconds / 60) % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

// The dots come on top of maxLength, so a shortened text is up to three characters longer than it.
QString ElideText(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    return text.left(qMax(0, maxLength)) + QStringLiteral("...");
}

// Drops folders from the left until the tail fits beside the head. For "C:/Users/data/run.VKW" and
// 16 the room is 13; dropping "Users/" leaves 12 characters and gives "C:/.../data/run.VKW".
QString ElidePathText(const QString &path, int maxLength)
{
    const int firstSlash = path.indexOf(QLatin1Char('/'));
    const QString head = firstSlash < 0 ? QString() : path.left(firstSlash + 1);
    QString rest = path.mid(head.size());
    const int room = maxLength - head.size();
    if (rest.size() <= room)
        return path;
    for (;;) {
        const int slash = rest.indexOf(QLatin1Char('/'));
        // Not even the last part fits, so only its end is kept.
        if (slash < 0)
            return head + QStringLiteral("...") + (room < 0 ? rest : rest.right(room));
        rest = rest.mid(slash + 1);
        if (rest.size() <= room)
            return head + QStringLiteral(".../") + rest;
    }
}

// The letter is looked for anywhere in the text, not just behind the number, and K is tested
// before M and G: "12.5 MHz" gives 12500000.
qint64 ParseKiloValue(const QString &text)
{
    double value = leadingNumber(text.toLatin1());
    const QString upper = text.toUpper();
    if (upper.contains(QLatin1Char('K')))
        value *= 1000;
    else if (upper.contains(QLatin1Char('M')))
        value *= 1000000;
    else if (upper.contains(QLatin1Char('G')))
        value *= 1000000000;
    return cutToInt64(value);
}

// Works on counted bytes, so zero bytes inside the buffer don't end the search. An empty pattern
// matches before the pointers are looked at.
bool ContainsNoCase(const char *buffer, const char *pattern, int bufferLength, int patternLength)
{
    if (bufferLength < 0 || patternLength < 0)
        return false;
    if (patternLength == 0)
        return true;
    if (!buffer || !pattern)
        return false;
    for (int i = 0; i + patternLength <= bufferLength; ++i) {
        int k = 0;
        while (k < patternLength && upperAscii(buffer[i + k]) == upperAscii(pattern[k]))
            ++k;
        if (k == patternLength)
            return true;
    }
    return false;
}

int IndexOfAnyChar(const QString &text, const char *set, int start)
{
    if (!set || !*set)
        return -1;
    const QByteArray bytes = text.toLocal8Bit();
    for (int i = qMax(0, start); i < bytes.size(); ++i) {
        // strchr also finds the terminator of the set, so a zero byte in the text has to be
        // excluded first.
        if (bytes.at(i) != '\0' && std::strchr(set, bytes.at(i)))
            return i;
    }
    return -1;
}

bool IsOsVersion5(const QString &versionText)
{
    return versionText.contains(QLatin1Char('5'));
}

QString KernelVersionText()
{
    // The release reads like "6.1.0-18-amd64"; only the three version
    // numbers take part, as they would on a system that reports them apart.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QString release = QSysInfo::kernelVersion();
    const QRegularExpressionMatch m = numbers.match(release);
    // A release that doesn't start with a number is returned as it is.
    if (!m.hasMatch())
        return release;
    QStringList parts;
    // Absent parts read as 0, so "6.1" gives "6.1.0"; the trip through a number drops leading
    // zeros.
    for (int i = 1; i <= 3; ++i)
        parts << (m.captured(i).isEmpty() ? QStringLiteral("0")
                                          : QString::number(m.captured(i).toLongLong()));
    return parts.join(QLatin1Char('.'));
}

bool IsOsVersion5()
{
    // The question asks after one old desktop system whose scheduler wanted
    // its busy threads at normal priority. A kernel release containing a "5"
    // says nothing of the kind, so the running system answers with a fixed
    // policy: never that system, busy threads at high priority.
    return false;
}
