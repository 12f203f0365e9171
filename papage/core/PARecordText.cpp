/*
 * Formats raw packet-record values as text from the arguments alone, with no shared state. For an
 * integer field, SplitNumber separates a value that NumberText can format from a mark byte that
 * Decorate can apply. For a byte field, SplitBlock cuts the stored bytes by their form byte into a
 * Block, which HexList prints with its marks and whose data HexRun prints without them.
 */
#include "papage/core/PARecordText.h"

#include "app/core/FormatHelpers.h"

namespace PARecordText
{

// The bits combine freely: "1F" with 0x07 gives "[1F*]", so the star stays inside the closing
// bracket.
QString Decorate(const QString &text, quint8 decoration)
{
    QString out;
    out.reserve(text.size() + 3);
    if (decoration & 0x02)
        out += QLatin1Char('[');
    out += text;
    if (decoration & 0x01)
        out += QLatin1Char('*');
    if (decoration & 0x04)
        out += QLatin1Char(']');
    return out;
}

Number SplitNumber(qint64 raw, int displayKind)
{
    switch (displayKind) {
    // For example 0x0141 gives value 0x41 and decoration 0x01, which Decorate shows as "41*".
    case 3:
        return {raw & 0xFF, quint8((raw >> 8) & 0xFF)};
    case 5:
        return {raw & 0xFFFF, quint8((raw >> 24) & 0xFF)};
    default:
        return {raw, 0};
    }
}

QString NumberText(qint64 value, int valueKind, bool character13)
{
    switch (valueKind) {
    case 6:
        return QStringLiteral("%1").arg(quint64(value & 0xFF), 2, 16, QLatin1Char('0')).toUpper();
    case 7:
    case 9:
        return QStringLiteral("%1").arg(quint64(value & 0xFFFF), 4, 16, QLatin1Char('0')).toUpper();
    case 8:
        return QStringLiteral("%1").arg(quint64(value & 0xFFFFFFFFu), 8, 16, QLatin1Char('0')).toUpper();
    case 11:
        // No mask here: a negative value prints as the 16 digits of its 64-bit two's complement.
        return QString::number(quint64(value), 16).toUpper();
    case 13:
        if (character13)
            return QString(QChar::fromLatin1(char(value & 0xFF)));
        return QString::number(qint32(value));
    default:
        // Narrowed to 32 bits before printing, so 0xFFFFFFFF reads as -1.
        return QString::number(qint32(value));
    }
}

Block SplitBlock(const QByteArray &bytes)
{
    Block block;
    if (bytes.isEmpty())
        return block;
    block.form = quint8(bytes[0]);
    switch (block.form) {
    case 2: {
        // Data and marks share the bytes after the form byte equally: 5 bytes give n = 2, data
        // from bytes 1-2 and marks from 3-4. An odd byte left at the end is dropped.
        const int n = (bytes.size() - 1) / 2;
        block.data = bytes.mid(1, n);
        block.decorations = bytes.mid(1 + n, n);
        break;
    }
    case 3:
        for (int i = 1; i <= 4 && i < bytes.size(); ++i)
            block.detailNumber = (block.detailNumber << 8) | quint8(bytes[i]);
        // Byte 5 is kept in neither field; a block of six bytes or fewer has empty data.
        block.data = bytes.mid(6);
        break;
    default:
        block.data = bytes.mid(1);
        break;
    }
    return block;
}

QString HexRun(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex().toUpper());
}

QString HexList(const Block &block, int limit)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    const int n = block.data.size();
    // With limit 2, three bytes print as "AA BB...", while two print as "AA BB " with the blank.
    const int shown = limit > 0 && n > limit ? limit : n;
    out.reserve(shown * 4 + 3);
    for (int i = 0; i < shown; ++i) {
        const quint8 b = quint8(block.data[i]);
        const QString hex = QString(QLatin1Char(digits[b >> 4])) + QLatin1Char(digits[b & 15]);
        out += block.decorations.size() > i ? Decorate(hex, quint8(block.decorations[i])) : hex;
        if (i == shown - 1 && shown < n)
            out += QLatin1String("...");
        else
            out += QLatin1Char(' ');
    }
    return out;
}

QString TimestampText(qint64 ps)
{
    return FormatTimestampText(ps);
}

QString DeltaText(qint64 previousPs, qint64 ps)
{
    if (previousPs == -1)
        return QStringLiteral(" 0");
    if (ps < previousPs)
        return QString();
    // Unsigned subtraction is sound only because the backwards case has already returned.
    const quint64 d = quint64(ps - previousPs);
    struct Unit
    {
        quint64 limit;
        const char *name;
    };
    static const Unit units[] = {{1000000ull, "ns"}, {1000000000ull, "us"}, {1000000000000ull, "ms"}};
    for (const Unit &unit : units) {
        if (d < unit.limit) {
            // Digits are cut, not rounded: 1,239,999 ps falls under the us limit, so whole is
            // 1,000,000 and hundredth 10,000, giving " 1.23us". The units must stay in ascending
            // order, as the first limit above d wins.
            const quint64 whole = unit.limit / 1000;
            const quint64 hundredth = unit.limit / 100000;
            return QStringLiteral(" %1.%2%3")
                .arg(d / whole)
                .arg((d % whole) / hundredth, 2, 10, QLatin1Char('0'))
                .arg(QLatin1String(unit.name));
        }
    }
    return QStringLiteral(" %1.%2s").arg(d / 1000000000000ull).arg((d % 1000000000000ull) / 10000000000ull, 2, 10,
                                                                    QLatin1Char('0'));
}

} // namespace PARecordText
