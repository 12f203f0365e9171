#include "protocol/sd30/core/SDRegisterLines.h"

namespace SDRegisterLines {

const QString kH = QStringLiteral("h");

QString Fill(const char *format, std::initializer_list<QString> values)
{
    // The values by place, without a list on the heap: a detail text fills
    // a few dozen lines.
    const QString *v[9] = {};
    int count = 0;
    int length = 0;
    for (const QString &s : values) {
        if (count == 9)
            break;
        v[count++] = &s;
        length += s.size();
    }
    QString out;
    out.reserve(length + int(qstrlen(format)));
    for (const char *p = format; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' && p[1] - '1' < count) {
            const QString &value = *v[p[1] - '1'];
            // The "h" place: by identity, so a value text "h" is no marker.
            if (value.constData() == kH.constData())
                out = out.toUpper();
            out += value;
            ++p;
            continue;
        }
        out += QLatin1Char(*p);
    }
    return out;
}

QString Hex(quint64 value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    digits = qBound(1, digits, 16);
    int n = digits;
    while (n < 16 && (value >> (4 * n)) != 0)
        ++n;
    QString out(n, QLatin1Char('0'));
    for (int i = n - 1; i >= 0; --i, value >>= 4)
        out[i] = QLatin1Char(kDigits[value & 0xF]);
    return out;
}

int HexDigits(int bits)
{
    return qMax(1, (bits + 3) / 4);
}

QString Dec(quint64 value)
{
    return QString::number(value);
}

QString Bin(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 2, QLatin1Char('0'));
}

QString Text(const char *text)
{
    return QString::fromLatin1(text);
}

QString BitText(quint64 bit, const char *zero, const char *one)
{
    return Text(bit ? one : zero);
}

quint64 Bits(const QByteArray &bytes, int first, int totalBits, int high, int low)
{
    if (high < low || low < 0 || high >= totalBits || high - low >= 64)
        return 0;
    quint64 v = 0;
    // A whole-byte string: the bytes that hold the field, then one shift.
    const int top = first + (totalBits - 1 - high) / 8;
    const int bottom = first + (totalBits - 1 - low) / 8;
    if (totalBits % 8 == 0 && bottom - top < 8) {
        for (int at = top; at <= bottom; ++at)
            v = (v << 8) | (at >= 0 && at < bytes.size() ? quint8(bytes[at]) : 0u);
        v >>= low % 8;
        const int width = high - low + 1;
        return width >= 64 ? v : v & ((quint64(1) << width) - 1);
    }
    for (int bit = high; bit >= low; --bit) {
        // Bit n of the string is bit (n mod 8) of byte first + (total - 1 - n) / 8.
        const int at = first + (totalBits - 1 - bit) / 8;
        const int b = at >= 0 && at < bytes.size() ? (quint8(bytes[at]) >> (bit % 8)) & 1 : 0;
        v = (v << 1) | quint64(b);
    }
    return v;
}

QString LineV(const QString &label, const QString &value)
{
    return Fill("%1%2\n", {label, value});
}

QString LineT(const QString &label, const QString &text, quint64 raw)
{
    return Fill("%1%2 (%3)\n", {label, text, Dec(raw)});
}

QString LineTn(const QString &label, const QString &text, quint64 raw)
{
    return Fill("%1%2(%3)\n", {label, text, Dec(raw)});
}

QString LineH(const QString &label, quint64 raw, int digits)
{
    return Fill("%1%2%3\n", {label, Hex(raw, digits), kH});
}

QString LineG(const QString &label, const QString &text, quint64 raw, int digits)
{
    return Fill("%1%2 (%3%4)\n", {label, text, Hex(raw, digits), kH});
}

QString LineL(const QString &lead, quint64 raw)
{
    return Fill("%1 (%2)\n", {lead, Dec(raw)});
}

QString LineS(const QString &lead, quint64 raw, int digits)
{
    return Fill("%1 (%2%3)\n", {lead, Hex(raw, digits), kH});
}

} // namespace SDRegisterLines
