/*
 * Converts stored value and care-bit pairs into display text and typed text back into such pairs.
 * NandPattern builds the digit pattern that NandPatternText formats, and NandReadPattern goes the
 * other way. NandTriggerSummary joins the address bytes, then shows the first kind of condition
 * that has a care bit, in the order command, address, data. The functions keep no state between
 * calls.
 */
#include "protocol/nand/core/NandSettingsTexts.h"

#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cNANDParam.h"
#include "trigger/core/EditCheckEntry.h"
#include "trigger/core/PatternTerms.h"

void NandJoinedBytes(const cNANDParam &param, int valueOffset, int maskOffset, int count, quint64 *value,
                     quint64 *mask)
{
    *value = 0;
    *mask = 0;
    // Fields holding 0x34 and 0x12 join to 0x1234. Bits above the low byte are cut off so they
    // cannot spill into the next byte, and count must not exceed 8 because the result has 64 bits.
    for (int i = 0; i < count; ++i) {
        *value |= quint64(quint32(param.ArrayInt(valueOffset, i, count)) & 0xFFu) << (8 * i);
        *mask |= quint64(quint32(param.ArrayInt(maskOffset, i, count)) & 0xFFu) << (8 * i);
    }
}

BitPattern NandPattern(quint64 value, quint64 mask, int bits)
{
    BitPattern pattern = BitPattern::Make(bits);
    // The width is taken from the pattern itself, so the loop stays within what Make set up. Value
    // 0x5A with mask 0xF0 at 8 bits gives "0101XXXX".
    const int width = pattern.Count();
    for (int i = 0; i < width; ++i) {
        const int bit = width - 1 - i;
        if ((mask >> bit) & 1)
            pattern.bits[i] = ((value >> bit) & 1) ? '1' : '0';
    }
    return pattern;
}

QString NandPatternText(quint64 value, quint64 mask, int bits)
{
    return QString::fromLatin1(FormatBitPattern(NandPattern(value, mask, bits), 16));
}

void NandReadPattern(const QString &text, int bits, quint64 *value, quint64 *mask)
{
    BitPattern pattern = BitPattern::Make(bits);
    // What the edit's checker paints red is stored all don't care: the
    // parser alone would take the leading digits of "7Gh" as a decimal 7.
    EditCheckEntry rule;
    rule.bitCount = quint8(bits);
    if (rule.IsValid(text)) {
        // The parser reads a bounded number of characters; the leading
        // zeros of a valid text mean nothing, so a long one keeps its digits.
        QByteArray latin = text.trimmed().toLatin1().toUpper();
        int zeros = 0;
        // The bound keeps at least two characters, so "00H" can lose one zero at most and still
        // has a digit before its suffix.
        while (zeros + 2 < latin.size() && latin[zeros] == '0' && PatternTerms::IsTermChar(latin[zeros + 1]))
            ++zeros;
        latin.remove(0, zeros);
        // A failed parse may have filled part of the pattern, so a fresh one takes its place.
        if (!ParseBitPattern(pattern, latin.constData()))
            pattern = BitPattern::Make(bits);
    }
    pattern.ToValueMask(value, mask);
}

QString NandTriggerSummary(const cNANDParam &param)
{
    using namespace NANDLayout;
    // Care bits above the low byte do not count, since a command is one byte.
    const quint32 cmdMask = param.Word(kTrigCmdMaskOffset) & 0xFFu;
    if (cmdMask != 0)
        return QStringLiteral("CMD:") + NandPatternText(param.Word(kTrigCmdValueOffset), cmdMask, 8);

    const int rowBytes = param.Flag(kTrigRowAddr3ByteOffset) ? 3 : kTrigRowAddrBytes;
    quint64 rowValue = 0, rowMask = 0, colValue = 0, colMask = 0;
    NandJoinedBytes(param, kTrigRowAddrOffset, kTrigRowAddrMaskOffset, rowBytes, &rowValue, &rowMask);
    NandJoinedBytes(param, kTrigColAddrOffset, kTrigColAddrMaskOffset, kTrigColAddrBytes, &colValue,
                    &colMask);
    const bool colOn = param.Flag(kTrigColAddrOnOffset);
    const QString colText = NandPatternText(colValue, colMask, 16);
    // Column care bits count only while the column is switched on. With row care bits alone, a
    // column that is on still shows its digits, as don't care.
    if (rowMask != 0 || (colOn && colMask != 0)) {
        // The row text loses its suffix: the column's digits, or the row's
        // own "h", follow it.
        QString row = NandPatternText(rowValue, rowMask, rowBytes * 8);
        // A row of "123456h" and a column of "0010h" become "ADDR:1234560010h".
        row.chop(1);
        return QStringLiteral("ADDR:") + row + (colOn ? colText : QStringLiteral("h"));
    }

    const int dataBits = param.BusX8() ? 8 : 16;
    const quint32 dataBitsMask = dataBits == 8 ? 0xFFu : 0xFFFFu;
    bool anyData = false;
    QString data = QStringLiteral("DATA:");
    for (int i = 0; i < kTrigDataWords; ++i) {
        // On an 8-bit bus, care bits left above bit 7 are cut off, so they cannot turn the caption
        // into a data condition.
        const quint32 mask = param.TrigDataMask(i) & dataBitsMask;
        // The text is built for all words before it is known whether one has a care bit; if none
        // has, it is discarded.
        anyData = anyData || mask != 0;
        data += NandPatternText(param.TrigData(i), mask, dataBits) + QLatin1Char(' ');
    }
    return anyData ? data : QStringLiteral("Any Command");
}

QString NandBusyUnitText(int unit)
{
    return unit == 1 ? QStringLiteral(" us") : QStringLiteral(" ms");
}

QString NandBusyTimeText(const cNANDParam &param)
{
    return QStringLiteral(" >= ") + QString::number(param.BusyTime(), 'g', 6) +
           NandBusyUnitText(param.BusyTimeUnit());
}
