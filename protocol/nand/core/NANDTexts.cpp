#include "protocol/nand/core/NANDTexts.h"

#include "protocol/nand/core/NANDLayout.h"

using namespace NANDLayout;

namespace {
const char *const kNandCeTexts[kCeTexts] = {
    " ",   "1",   "2",     "1,2", "3",     "1,3",   "2,3",     "1,2,3", "4",
    "1,4", "2,4", "1,2,4", "3,4", "1,3,4", "2,3,4", "1,2,3,4", " ",
};

QString NandCodeText(const QStringList &texts, qint64 index)
{
    return index >= 0 && index < texts.size() ? texts.at(int(index)) : QString();
}
} // namespace

QString NandCeText(int index)
{
    return index >= 0 && index < kCeTexts ? QString::fromLatin1(kNandCeTexts[index]) : QStringLiteral(" ");
}

QString NANDFieldName(const QStringList &texts, quint8 layoutVersion, qint64 value)
{
    if (layoutVersion < kLayoutBVersion)
        return NandCodeText(texts, value);
    const quint32 v = quint32(value);
    if (v & kCodeUnknownBit) {
        QString text = NandCodeText(texts, v & 0xFF);
        return text.replace(QStringLiteral("%1"),
                            QStringLiteral("%1").arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
    }
    if (v & kCodeBusyStartBit)
        return QStringLiteral("    BUSY START");
    if (v & kCodeBusyEndBit)
        return QStringLiteral("    BUSY END");
    if (v & kCodeCeBit)
        return NandCeText(int(v & 0x1F));
    return NandCodeText(texts, v & 0xFF);
}
