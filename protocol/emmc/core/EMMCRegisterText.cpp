#include "protocol/emmc/core/EMMCRegisterText.h"

#include "protocol/core/RegisterLineText.h"
#include "protocol/core/RegisterValueText.h"

#include <algorithm>

namespace EMMCRegisterFormat {
namespace {

constexpr int kByteBits = 8;
constexpr int kMaxValueBits = 64;

struct RegisterField
{
    bool inside = false;
    quint64 value = 0;
    int bits = 0; // the value's width
    int shownHigh = 0;
    int shownLow = 0;
};

QString Text(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

int TextCount(const EMMCRegisterRow &row)
{
    const qint64 n = (row.count & 0xFFFFFFFF) - 1;
    return int(std::clamp<qint64>(n, 0, 64));
}

int ByteCountOf(const EMMCRegisterRow &row)
{
    if (row.kind >= RegisterDecimalBytes && row.kind < RegisterDecimalBytes + 8)
        return row.kind - RegisterDecimalBytes + 1;
    if (row.kind >= RegisterHexBytes && row.kind < RegisterHexBytes + 8)
        return row.kind - RegisterHexBytes + 1;
    return 1;
}

// The field of a bit-addressed row: bits first..second of the register.
RegisterField BitField(const quint8 *bytes, int count, const EMMCRegisterRow &row)
{
    RegisterField f;
    const int low = std::min(row.first, row.second);
    const int high = std::max(row.first, row.second);
    f.bits = high - low + 1;
    f.shownHigh = high;
    f.shownLow = low;
    if (low < 0 || f.bits > kMaxValueBits || high >= count * kByteBits)
        return f;
    for (int bit = high; bit >= low; --bit) {
        const quint8 byte = bytes[count - 1 - bit / kByteBits];
        f.value = (f.value << 1) | ((byte >> (bit % kByteBits)) & 1);
    }
    f.inside = true;
    return f;
}

// The field of a byte-indexed row: `n` bytes from the row's index up
// (least significant first), bits first..second of a single byte. A field
// is shown by its byte indexes, a group of bits of a byte whose own row came
// before by its bits.
RegisterField ByteField(const quint8 *bytes, int count, const EMMCRegisterRow &row, int n, bool bitGroup)
{
    RegisterField f;
    const qint64 index = row.count >> 32;
    const int low = std::clamp(std::min(row.first, row.second), 0, kByteBits - 1);
    const int high = std::clamp(std::max(row.first, row.second), 0, kByteBits - 1);
    if (!bitGroup) {
        f.shownHigh = int(index) + n - 1;
        f.shownLow = int(index);
    } else {
        f.shownHigh = high;
        f.shownLow = low;
    }
    if (index < 0 || index + n > count)
        return f;
    if (n > 1) {
        f.bits = n * kByteBits;
        for (int i = n - 1; i >= 0; --i)
            f.value = (f.value << kByteBits) | bytes[index + i];
    } else {
        f.bits = high - low + 1;
        f.value = (quint64(bytes[index]) >> low) & ((quint64(1) << f.bits) - 1);
    }
    f.inside = true;
    return f;
}

QString HexDigits(quint64 value, int bits)
{
    return RegisterText::HexText(value, std::max(1, (bits + 3) / 4));
}

QString FieldLine(const EMMCRegisterRow &row, const RegisterField &f, const quint8 *bytes, int count,
                  bool byteIndexed)
{
    const int b = f.shownHigh;
    const int a = f.shownLow;
    const QString name = Text(row.name);
    const int texts = TextCount(row);
    switch (row.kind) {
    case RegisterLabel: {
        const QString text = f.value < quint64(texts) ? Text(row.texts[f.value]) : QString();
        return BitLabelLine(b, a, text.isEmpty() ? HexDigits(f.value, f.bits) + QLatin1Char('h') : text);
    }
    case RegisterBitList: {
        QString out = BitLabelLine(b, a, name);
        const int top = byteIndexed ? f.bits - 1 + std::min(row.first, row.second) : f.shownHigh;
        for (int k = 0; k < f.bits && k < texts; ++k) {
            if (!row.texts[k])
                continue;
            const int bitValue = int((f.value >> (f.bits - 1 - k)) & 1);
            out += BitMeaningLine(top - k, Text(row.texts[k]), bitValue);
        }
        return out;
    }
    case RegisterEnumerated: {
        QString text = f.value < quint64(texts) ? Text(row.texts[f.value]) : QString();
        if (text.isEmpty())
            text = QStringLiteral("Reserved");
        return NameValueRawLine(b, a, name, text, HexDigits(f.value, f.bits), QStringLiteral("h"));
    }
    case RegisterCharacters:
        return NameValuePart(b, a, name, FieldAsciiText(f.value, 0, f.bits - 1)) + QLatin1Char('\n');
    case RegisterDecimal: {
        const quint64 shown = row.match > 1 ? f.value * quint64(row.match) : f.value;
        QString value = QString::number(shown);
        if (texts > 0 && row.texts[0])
            value += QLatin1Char(' ') + Text(row.texts[0]);
        return NameValueLine2(b, a, name, value);
    }
    case RegisterBinary:
        return NameBinaryLine(b, a, name,
                              QString::number(f.value, 2).rightJustified(f.bits, QLatin1Char('0')));
    case RegisterHex:
        return NameHexTail(b, a, name, HexDigits(f.value, f.bits));
    case RegisterByteList: {
        // One byte a group, from the highest.
        const qint64 index = row.count >> 32;
        QString out = b == a ? QStringLiteral(" [%1] %2=").arg(b).arg(name)
                             : QStringLiteral(" [%1:%2] %3=").arg(b).arg(a).arg(name);
        for (qint64 i = index + (b - a); i >= index && i < count; --i)
            out += QStringLiteral(" (%1h)").arg(RegisterText::HexText(bytes[i], 2));
        return out + QLatin1Char('\n');
    }
    default:
        break;
    }
    if (row.kind >= RegisterDecimalBytes && row.kind < RegisterDecimalBytes + 8) {
        QString value = QString::number(f.value);
        if (texts > 0 && row.texts[0])
            value += QLatin1Char(' ') + Text(row.texts[0]);
        return NameValueRawLine2(b, a, name, value, HexDigits(f.value, f.bits), QStringLiteral("h"));
    }
    if (row.kind >= RegisterHexBytes && row.kind < RegisterHexBytes + 8)
        return NameHexTail(b, a, name, HexDigits(f.value, f.bits));
    return QString();
}

} // namespace
} // namespace EMMCRegisterFormat

using namespace EMMCRegisterFormat;

QString EMMCRegisterText(const quint8 *bytes, int count, const EMMCRegisterTable &table)
{
    QString out;
    if (!bytes || count <= 0 || !table.rows)
        return out;
    const bool byteIndexed = table.addressing == EMMCRegisterAddressing::ByteIndexed;
    qint64 selector = -1;
    qint64 lastIndex = -1;
    for (const EMMCRegisterRow *row = table.rows; row->first != -1; ++row) {
        const qint64 index = row->count >> 32;
        const bool bitGroup = byteIndexed && index == lastIndex;
        lastIndex = index;
        if (row->kind == RegisterValueByte)
            continue;
        if (row->selectorRole == SelectorApplies && row->match != selector)
            continue;
        int n = ByteCountOf(*row);
        if (row->kind == RegisterByteList) {
            // The bytes of its value-byte rows.
            n = 1;
            while (row[n].first != -1 && row[n].kind == RegisterValueByte)
                ++n;
        }
        const RegisterField f =
            byteIndexed ? ByteField(bytes, count, *row, n, bitGroup) : BitField(bytes, count, *row);
        if (row->selectorRole == SelectorSets)
            selector = f.inside ? qint64(f.value) : -1;
        if (!f.inside)
            continue;
        // A nameless selector only chooses.
        if (row->selectorRole == SelectorSets && !row->name)
            continue;
        out += FieldLine(*row, f, bytes, count, byteIndexed);
    }
    return out;
}

int EMMCRegisterRowCount(const EMMCRegisterTable &table)
{
    int n = 0;
    while (table.rows && table.rows[n].first != -1)
        ++n;
    return n;
}
