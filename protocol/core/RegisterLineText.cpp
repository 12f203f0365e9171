#include "protocol/core/RegisterLineText.h"

namespace {

// " [b] name=" or " [b:a] name=" followed by the value as given.
QString Field(int b, int a, const QString &name, const QString &value)
{
    if (b == a)
        return QStringLiteral(" [%1] %2= %3").arg(b).arg(name, value);
    return QStringLiteral(" [%1:%2] %3= %4").arg(b).arg(a).arg(name, value);
}

QString RawTail(const QString &raw, const QString &suffix)
{
    return QStringLiteral(" (%1%2)").arg(raw, suffix);
}

} // namespace

QString BitLabelLine(int b, int a, const QString &value)
{
    if (b == a)
        return QStringLiteral(" [%1]= %2\n").arg(b).arg(value);
    return QStringLiteral(" [%1:%2]= %3\n").arg(b).arg(a).arg(value);
}

QString NameValueLine(int b, int a, const QString &name, const QString &value)
{
    return Field(b, a, name, value) + QLatin1Char('\n');
}

QString BitMeaningLine(int bit, const QString &meaning, int bitValue)
{
    return QStringLiteral("    [%1]= %2 (%3)\n").arg(bit).arg(meaning).arg(bitValue);
}

QString NameValueRawLine(int b, int a, const QString &name, const QString &value, const QString &raw,
                         const QString &suffix)
{
    return Field(b, a, name, value) + RawTail(raw, suffix) + QLatin1Char('\n');
}

QString NameValuePart(int b, int a, const QString &name, const QString &value)
{
    return Field(b, a, name, value);
}

QString NameBinaryLine(int b, int a, const QString &name, const QString &binary)
{
    return Field(b, a, name, binary) + QStringLiteral("b\n");
}

QString NameHexTail(int b, int a, const QString &name, const QString &hex)
{
    const QString head = b == a ? QStringLiteral(" [%1] %2=").arg(b).arg(name)
                                : QStringLiteral(" [%1:%2] %3=").arg(b).arg(a).arg(name);
    return head + QStringLiteral(" (%1h)\n").arg(hex);
}

QString NameHexRaw(int b, int a, const QString &name, const QString &hex, const QString &raw, const QString &suffix)
{
    return Field(b, a, name, hex) + QLatin1Char('h') + RawTail(raw, suffix);
}

QString NameValueMeaning(int b, int a, const QString &name, const QString &value, const QString &meaning,
                         const QString &raw, const QString &suffix)
{
    return Field(b, a, name, value) + QStringLiteral(" %1").arg(meaning) + RawTail(raw, suffix);
}

QString NameBinaryMeaning(int b, int a, const QString &name, const QString &binary, const QString &meaning,
                          const QString &raw, const QString &suffix)
{
    return Field(b, a, name, binary) + QStringLiteral("b %1").arg(meaning) + RawTail(raw, suffix);
}
