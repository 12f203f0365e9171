#pragma once

#include "trigger/core/ValuePattern.h"

#include <QByteArray>

// The bit pattern the protocol trigger dialogs exchange with their records:
// a ValuePattern whose width (its bit count) the owner sets before a parse.
// Texts are read by ParseBitPattern and written by FormatBitPattern in the
// three forms the value fields show.
struct BitPattern : ValuePattern
{
    // count bits (kept as given; the parser refuses one outside 1..64),
    // every digit don't care.
    static BitPattern Make(int count);
    int Count() const { return width; }
};

// Reads a value text into the pattern:
//   terms separated by blanks or commas; a binary (…B) or hexadecimal (…H)
//   term is placed right-aligned, later terms of the text join at the
//   right, moving the earlier digits left; a term with more digits than
//   the room keeps its leading digits; a hexadecimal term passes over the
//   one character after its suffix;
//   a decimal term is a signed 32-bit value saturating at 2147483647,
//   written over the whole width; text after it is ignored. A term of no
//   digits (a sign, a stray character) is the decimal 0.
// An empty text returns false and leaves the pattern; an invalid term (or a
// bit count outside 1..64) makes the first bits 'X' and returns false. At
// most 79 characters after the leading separators are read. `placed` is the
// parser's own running position; callers pass 0.
bool ParseBitPattern(BitPattern &pattern, const char *text, int placed = 0);
// The same reading under the name the storage buses' trigger dialogs use.
inline bool PatternTextToBits(BitPattern &pattern, const char *text, int placed = 0)
{
    return ParseBitPattern(pattern, text, placed);
}

// Writes the pattern as text: radix 2 the digits and "b", 16 one digit per
// group of four from the right ('X' for a group of don't cares) and "h", 10
// the value of the last 32 bits ('X' counts 0). A group that mixes 'X' and
// other digits forces the binary form. The count is clamped to 1..64.
// Another radix gives an empty text.
QByteArray FormatBitPattern(const BitPattern &pattern, int radix);
// The same into a caller's buffer of at least count + 2 characters
// (clamped count), zero-terminated; another radix leaves it untouched.
// Always true.
bool FormatBitPattern(const BitPattern &pattern, char *out, int radix);

// The pattern as the storage trigger dialogs show it: FormatBitPattern's
// text without its suffix, and base 10 as the last 32 bits read signed. A
// group of four mixing 'X' and digits gives the digits as they stand in
// every base. Another base gives an empty text (the buffer form leaves the
// buffer untouched; it takes at least 66 characters). Always true.
QByteArray BitPatternToText(const BitPattern &pattern, int base);
bool BitPatternToText(const BitPattern &pattern, char *out, int base);
// The first width characters (at most 8) from a byte's value and care
// mask, the most significant bit first: 'X' where the mask bit is clear.
// Always true.
bool BitPatternFromValueMask(BitPattern &pattern, quint8 value, quint8 mask);
