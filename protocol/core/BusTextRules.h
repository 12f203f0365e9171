#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// Text rules the serial-bus modules share: the printable form of bus bytes
// and the filter panels' pattern parser.
namespace BusTextRules {

// Bytes 0x20 to 0x7E as they are, every other byte as ".".
QString PrintableText(const QByteArray &bytes);
QString PrintableText(const char *bytes, int n);
// The same into n characters at out (a text a record keeps, say).
void PrintableChars(const char *bytes, int n, QChar *out);

// How a pattern text of short hexadecimal tokens ends its tokens.
struct HexTokenRules
{
    int tokenChars = 2;              // a longer run drops what it collected and its extra character
    int maxValues = 8;               // later tokens are ignored
    bool lastTokenMustBeFull = true; // a shorter token at the very end is dropped
};

// Splits the text at blanks into tokens of at most `tokenChars` characters
// and reads each as hexadecimal (a token that is no number gives 0). A
// character beyond `tokenChars` without a blank discards the token and is
// itself dropped, so "ABCD " gives 0x0D.
std::vector<quint32> ParseHexTokens(const QString &text, const HexTokenRules &rules = HexTokenRules());

} // namespace BusTextRules
