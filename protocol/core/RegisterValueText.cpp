#include "protocol/core/RegisterValueText.h"

#include "protocol/core/PacketDetailText.h"

namespace {

constexpr int kMaxTextIndex = RegisterFieldText::kValueTexts - 1;

quint64 Bits(quint64 value, int low, int high)
{
    if (low < 0 || low > 63 || high < low)
        return 0;
    high = qMin(high, 63);
    const int width = high - low + 1;
    const quint64 mask = width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
    return (value >> low) & mask;
}

QString Text(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// The value text i of a row, null outside the table's bounds.
const char *ValueText(const RegisterFieldText &row, int i, int count)
{
    if (i < 0 || i > kMaxTextIndex || i >= count)
        return nullptr;
    return row.valueTexts[i];
}

QString RangeHead(int high, int low, const QString &name)
{
    if (high == low)
        return QStringLiteral(" [%1] %2").arg(high).arg(name);
    return QStringLiteral(" [%1:%2] %3").arg(high).arg(low).arg(name);
}

} // namespace

QString RegisterText::HexText(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString Hex16Text(quint64 value)
{
    return QStringLiteral("[15:0]=%1h\n\n").arg(RegisterText::HexText(value & 0xFFFF, 4));
}

QString Hex24Text(quint64 value)
{
    return QStringLiteral("[23:0]=%1h\n\n").arg(RegisterText::HexText(value & 0xFFFFFF, 6));
}

QString Hex32Text(quint64 value)
{
    return QStringLiteral("[31:0]=%1h\n\n").arg(RegisterText::HexText(value & 0xFFFFFFFF, 8));
}

QString Hex64Text(quint64 value, int group)
{
    const int base = 64 * group;
    return QStringLiteral("[%1:%2]=%3h [%4:%5]=%6h\n\n")
        .arg(base + 63)
        .arg(base + 32)
        .arg(RegisterText::HexText(value >> 32, 8))
        .arg(base + 31)
        .arg(base)
        .arg(RegisterText::HexText(value & 0xFFFFFFFF, 8));
}

QString FieldValueText(quint64 value, int low, int high, int mode)
{
    if (mode == 1)
        return QString::number(value);
    int digits = (high - low + 1) / 4;
    if (((low % 4) + 4) % 4 != (((high + 1) % 4) + 4) % 4)
        ++digits;
    digits = qBound(1, digits, 16);
    if (digits == 1 && value < 10)
        return QString::number(value);
    return RegisterText::HexText(value, digits) + QLatin1Char('h');
}

QString FieldAsciiText(quint64 value, int low, int high)
{
    int count = (high - low + 1) / 8;
    if (((low % 8) + 8) % 8 != (((high + 1) % 8) + 8) % 8)
        ++count;
    count = qBound(0, count, 8);
    const quint64 field = Bits(value, low, high);
    QString text;
    for (int i = count - 1; i >= 0; --i) {
        const quint8 byte = quint8((field >> (8 * i)) & 0xFF);
        text += byte < 0x20 ? QChar(QLatin1Char(' ')) : QChar(QLatin1Char(char(byte)));
    }
    return text;
}

QString FourByteGroupText(const quint8 *bytes, int count)
{
    if (!bytes || count <= 0)
        return QString();
    const auto hex = [&](int i) { return i < count ? RegisterText::HexText(bytes[i], 2) : QString(); };
    QString text = QStringLiteral("[%1%2] [%3%4]").arg(hex(0), hex(1), hex(2), hex(3));
    if (count > 4) {
        text += QLatin1Char(' ');
        for (int i = 4; i < count; i += 2)
            text += hex(i) + hex(i + 1) + QLatin1Char(' ');
    }
    return text;
}

QString FieldTableText(quint64 value, const RegisterFieldText *table, int width, const QString &name, int group,
                       const QColor &background)
{
    if (!table)
        return QString();
    QString text = QStringLiteral("\n");
    if (width != RegisterNoHeading) {
        text += name;
        switch (width) {
        case Register16:
            text += Hex16Text(value);
            break;
        case Register24:
            text += Hex24Text(value);
            break;
        case Register32:
            text += Hex32Text(value);
            break;
        default:
            text += Hex64Text(value, group);
            break;
        }
        if (background.isValid())
            text = HtmlBackgroundText(RichText(text), background).html;
    }
    const int base = 64 * group;
    int lastIndex = 0;
    for (const RegisterFieldText *row = table; row->lowBit != -1; ++row) {
        const int low = row->lowBit;
        const int high = row->highBit;
        const QString rowName = Text(row->name);
        const int kind = row->kind;
        const bool conditionHolds = row->match == lastIndex;
        if (kind == RegisterFieldText::Enumerated || (kind == RegisterFieldText::EnumeratedIf && conditionHolds)) {
            const quint64 index = Bits(value, low, high);
            if (index < row->count && index <= quint64(kMaxTextIndex)) {
                lastIndex = int(index);
                text += RangeHead(base + high, base + low, rowName);
                text += QStringLiteral("=%1 (%2)\n")
                            .arg(Text(row->valueTexts[index]), FieldValueText(index, low, high, 0));
            }
        } else if (kind == RegisterFieldText::Numeric || kind > RegisterFieldText::NumericModeBase ||
                   (kind == RegisterFieldText::NumericIf && conditionHolds)) {
            const int mode = kind > RegisterFieldText::NumericModeBase ? kind - RegisterFieldText::NumericModeBase : 0;
            const quint64 offset = row->count == RegisterFieldText::kNoCount ? 0 : row->count;
            const QString shown = mode == 2 ? FieldAsciiText(value, low, high)
                                            : FieldValueText(offset + Bits(value, low, high), low, high, mode);
            const QString first = Text(row->valueTexts[0]);
            if (!rowName.isEmpty() && !first.isEmpty())
                text += QStringLiteral(" [%1:%2] %3=%4 (%5)\n")
                            .arg(base + high)
                            .arg(base + low)
                            .arg(rowName, first, shown);
            else if (!rowName.isEmpty())
                text += QStringLiteral(" [%1:%2] %3=%4\n").arg(base + high).arg(base + low).arg(rowName, shown);
            else
                text += QStringLiteral(" [%1:%2]=%3 (%4)\n").arg(base + high).arg(base + low).arg(first, shown);
        } else if (kind == RegisterFieldText::BitList || (kind == RegisterFieldText::BitListIf && conditionHolds)) {
            if (row->count == RegisterFieldText::kNoCount)
                return QString();
            if (row->count == 1) {
                const int bit = int(Bits(value, low, low));
                const char *valueText = ValueText(*row, bit, RegisterFieldText::kValueTexts);
                if (valueText && !rowName.isEmpty())
                    text += QStringLiteral(" [%1] %2").arg(base + low).arg(rowName);
                else
                    text += QStringLiteral(" [%1]").arg(base + low);
                text += QStringLiteral("=%1 (%2)\n").arg(Text(valueText)).arg(bit);
            } else {
                text += QStringLiteral(" [%1:%2] %3\n").arg(base + high).arg(base + low).arg(rowName);
                for (int k = qMin(int(row->count), 64) - 1; k >= 0; --k) {
                    const int bit = int(Bits(value, low + k, low + k));
                    const char *valueText = ValueText(*row, 2 * k + bit, RegisterFieldText::kValueTexts);
                    if (valueText)
                        text += QStringLiteral("   [%1]=%2 ").arg(base + low + k).arg(Text(valueText)) +
                                QStringLiteral("(%1)\n").arg(bit);
                }
            }
        }
    }
    return text;
}
