#pragma once

#include <QByteArray>

// The term reader the value-text parsers share (ParseValuePattern,
// ParseBitPattern): a text is terms separated by blanks or commas; a term is
// the longest run of 0-9, A-F, X and H (upper case), and its last character
// names its notation: B binary, H hexadecimal, else decimal.
namespace PatternTerms {

enum class Notation { Binary, Hexadecimal, Decimal };

bool IsTermChar(char c);
bool IsSeparator(char c);
// Index of the first character at or after `from` that is no separator.
int SkipSeparators(const QByteArray &text, int from);
// Length of the term that starts at `from` (0: none there).
int TermLength(const QByteArray &text, int from);
Notation NotationOf(const QByteArray &term);
// Appends the four bits of a hexadecimal digit (or 'X': four don't cares),
// most significant first; false for another character.
bool AppendHexBits(char c, QByteArray &out);

} // namespace PatternTerms
