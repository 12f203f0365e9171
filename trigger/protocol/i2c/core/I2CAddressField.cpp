/*
 * Translates between the address an editor shows and the value and care bytes stored in an event.
 * Encode and Decode are inverses for each mode, with the direction held in the lowest bit of the
 * first byte; a clear care bit there means either direction.
 */
#include "trigger/protocol/i2c/core/I2CAddressField.h"

#include "trigger/protocol/core/TriggerPatternText.h"

namespace I2CAddressField {

int Bits(int mode)
{
    return mode == SevenBitWithRW ? 8 : mode == TenBit ? 10 : 7;
}

Bytes Encode(int mode, const QString &text, int rw)
{
    Bytes b;
    const int width = Bits(mode);
    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(text, width).ToValueMask(&v, &c);
    if (width == 7) {
        // Address 2Ch with Read becomes 59h, care FFh; with "---" it becomes 58h, care FEh.
        v = v * 2 + (rw == Read ? 1 : 0);
        c = c * 2 + (rw != AnyDirection ? 1 : 0);
    }
    if (width == 10) {
        b.kind = 2;
        // 2A5h with Write gives F4h and A5h: A9 and A8 (binary 10) land in bits 2 and 1, and bit 0
        // stays 0 for a write.
        b.value[0] = quint8(0xF0 | ((v >> 8) & 3) << 1 | (rw == Read ? 1 : 0));
        b.value[1] = quint8(v);
        b.care[0] = quint8(0xF8 | ((c >> 8) & 3) << 1 | (rw != AnyDirection ? 1 : 0));
        b.care[1] = quint8(c);
        return b;
    }
    for (int k = 0; k < 3; ++k) {
        b.value[k] = quint8(v >> (8 * k));
        b.care[k] = quint8(c >> (8 * k));
    }
    return b;
}

Shown Decode(int mode, const quint8 value[3], const quint8 care[3])
{
    quint32 v = quint32(value[0]) | quint32(value[1]) << 8 | quint32(value[2]) << 16;
    quint32 c = quint32(care[0]) | quint32(care[1]) << 8 | quint32(care[2]) << 16;
    Shown s;
    const int rw = !(c & 1) ? AnyDirection : (v & 1) ? Read : Write;
    if (mode == TenBit) {
        s.mode = TenBit;
        s.rw = rw;
        // Reverses the 10-bit packing: from F4h, A5h the two bits after the prefix give 200h and
        // the second byte adds A5h, so 2A5h is shown.
        v = ((v >> 1) & 3) << 8 | ((v >> 8) & 0xFF);
        c = ((c >> 1) & 3) << 8 | ((c >> 8) & 0xFF);
    } else if (mode == SevenBitWithRW) {
        s.mode = SevenBitWithRW;
    } else {
        s.mode = SevenBit;
        s.rw = rw;
        v >>= 1;
        c >>= 1;
    }
    s.text = QString::fromLatin1(FormatBitPattern(PatternOf(v, c, Bits(s.mode)), 16));
    return s;
}

QString TextForMode(int mode, const QString &text)
{
    if (mode != TenBit && text.compare(QLatin1String("XXXh"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("XXh");
    if (mode == TenBit && text.compare(QLatin1String("XXh"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("XXXh");
    return text;
}

} // namespace I2CAddressField
