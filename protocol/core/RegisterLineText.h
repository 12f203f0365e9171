#pragma once

// The line formatters of register texts: one field per line or line part,
// "b" its top bit and "a" its low bit (a single-bit field when they are
// equal), name and value as texts.

#include <QString>

QString BitLabelLine(int b, int a, const QString &value);
QString NameValueLine(int b, int a, const QString &name, const QString &value);
// "    [bit]= meaning (bit value)"
QString BitMeaningLine(int bit, const QString &meaning, int bitValue);
// The field, then " (raw suffix)" and the line end.
QString NameValueRawLine(int b, int a, const QString &name, const QString &value, const QString &raw,
                         const QString &suffix);
// The field without a line end.
QString NameValuePart(int b, int a, const QString &name, const QString &value);
// Binary digits with a "b".
QString NameBinaryLine(int b, int a, const QString &name, const QString &binary);
// The field name, then " (hexh)" and the line end.
QString NameHexTail(int b, int a, const QString &name, const QString &hex);
// A hexadecimal value with "h", then " (raw suffix)" without a line end.
QString NameHexRaw(int b, int a, const QString &name, const QString &hex, const QString &raw, const QString &suffix);
// The value, then " meaning (raw suffix)".
QString NameValueMeaning(int b, int a, const QString &name, const QString &value, const QString &meaning,
                         const QString &raw, const QString &suffix);
QString NameBinaryMeaning(int b, int a, const QString &name, const QString &binary, const QString &meaning,
                          const QString &raw, const QString &suffix);

// The second forms of the register texts share the first ones' layout.
inline QString NameValueLine2(int b, int a, const QString &name, const QString &value)
{
    return NameValueLine(b, a, name, value);
}
inline QString NameValueRawLine2(int b, int a, const QString &name, const QString &value, const QString &raw,
                                 const QString &suffix)
{
    return NameValueRawLine(b, a, name, value, raw, suffix);
}
