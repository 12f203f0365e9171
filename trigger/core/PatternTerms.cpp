/*
 * Splits value text into terms and classifies them, without keeping a position of its own. A
 * reader alternates SkipSeparators and TermLength, moving its index on by each result; a length of
 * 0 before the end of the text means a character that belongs to no term.
 */
#include "trigger/core/PatternTerms.h"

namespace PatternTerms {

bool IsTermChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'X' || c == 'H';
}

bool IsSeparator(char c)
{
    return c == ' ' || c == ',';
}

int SkipSeparators(const QByteArray &text, int from)
{
    while (from < text.size() && IsSeparator(text[from]))
        ++from;
    return from;
}

int TermLength(const QByteArray &text, int from)
{
    int n = 0;
    while (from + n < text.size() && IsTermChar(text[from + n]))
        ++n;
    return n;
}

// The last character decides even where it could be a digit: "1B" is binary, "1BH" hexadecimal and
// "1F" decimal.
Notation NotationOf(const QByteArray &term)
{
    if (term.endsWith('B'))
        return Notation::Binary;
    if (term.endsWith('H'))
        return Notation::Hexadecimal;
    return Notation::Decimal;
}

// 'A' appends "1010"; 'H' is refused and leaves out unchanged.
bool AppendHexBits(char c, QByteArray &out)
{
    if (c == 'X') {
        out += "XXXX";
        return true;
    }
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    if (v < 0)
        return false;
    for (int b = 3; b >= 0; --b)
        out += (v >> b) & 1 ? '1' : '0';
    return true;
}

} // namespace PatternTerms
