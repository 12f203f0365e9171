/*
 * Checks a typed field value, either against a numeric range or by parsing it as a bit pattern,
 * writing it back and comparing the texts.
 */
#include "trigger/core/EditCheckEntry.h"

#include "trigger/core/BitPattern.h"

namespace {

QString WithoutLeadingZeros(QString text)
{
    // The last character stays, so "000" becomes "0".
    while (text.size() > 1 && text.startsWith('0'))
        text.remove(0, 1);
    return text;
}

} // namespace

bool EditCheckEntry::IsValid(const QString &text) const
{
    if (range) {
        // As the field's readers do: a text that is no number counts as 0.
        const double v = text.toDouble();
        return !(v > maximum || v < minimum);
    }
    const int n = bitCount;
    if (n == 0)
        return false;
    if (n == 1) {
        if (text.isEmpty())
            return false;
        const QChar c = text[0];
        return c == '0' || c == '1' || c == 'X' || c == 'x';
    }
    const QString typed = WithoutLeadingZeros(text);
    BitPattern pattern = BitPattern::Make(n);
    const QByteArray latin = typed.toLatin1();
    // The result isn't needed, as the comparison below decides. With 8 bits, "300" is cut to 44
    // and refused, while "0Fh" comes back as "0Fh" and passes.
    ParseBitPattern(pattern, latin.constData());
    int radix = 10;
    const QChar last = typed.isEmpty() ? QChar('H') : typed.back().toUpper();
    if (last == 'B')
        radix = 2;
    else if (last == 'H')
        radix = 16;
    const QString written = WithoutLeadingZeros(QString::fromLatin1(FormatBitPattern(pattern, radix)));
    return written.compare(typed, Qt::CaseInsensitive) == 0;
}
