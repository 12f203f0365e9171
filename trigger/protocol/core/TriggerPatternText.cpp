/*
 * Converts between pattern text, bit patterns and value/care pairs for the trigger editors.
 */
#include "trigger/protocol/core/TriggerPatternText.h"

BitPattern ReadTriggerPattern(const QString &text, int bits)
{
    BitPattern pattern = BitPattern::Make(bits);
    const QByteArray latin = text.toLatin1();
    // Returns a fresh pattern on failure, so no digit of a refused text survives.
    if (text.trimmed().isEmpty() || !ParseBitPattern(pattern, latin.constData(), 0))
        return BitPattern::Make(bits);
    return pattern;
}

BitPattern PatternOf(quint64 value, quint64 care, int bits)
{
    BitPattern pattern = BitPattern::Make(bits);
    const int n = pattern.Count();
    for (int i = 0; i < n && i < ValuePattern::kMaxBits; ++i) {
        // bits[0] is the highest bit: value 0xA with care 0xE in 4 bits gives "101X".
        const int bit = n - 1 - i;
        const quint64 mask = quint64(1) << bit;
        pattern.bits[i] = !(care & mask) ? 'X' : (value & mask) ? '1' : '0';
    }
    return pattern;
}

QString PatternFieldText(quint64 value, quint64 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}
