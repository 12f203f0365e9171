#pragma once

#include <QByteArray>
#include <QtGlobal>

// A value of up to 64 bits with don't-care digits, as typed into value,
// trigger and filter fields: one character per bit, '0', '1' or 'X' (don't
// care), the most significant first. Only the first `width` characters
// count; a value is aligned to the right end of them.
struct ValuePattern
{
    static constexpr int kMaxBits = 64;

    char bits[kMaxBits];
    int width; // 1 to 64

    // width clamped to 1..64, every digit don't care.
    static ValuePattern AllDontCare(int width);
    // The value and the mask of the first `width` digits, the first digit the
    // most significant: a '0' or '1' sets its mask bit (and its value bit for
    // '1'); an 'X' leaves both 0.
    void ToValueMask(quint64 *value, quint64 *mask) const;
    // The first `width` characters as a text ("000001X0").
    QByteArray Text() const;
};

// Parses one value text into the pattern (whose width the caller has set):
//   "1X0B"  binary: '0', '1', 'X' before a final B, right-aligned; more
//           digits than the width: the first `width` of them;
//   "XXh"   hexadecimal: hex digits or 'X' (four don't-care bits) before a
//           final H, right-aligned; more bits than the width: the leading
//           digits that fill it, the first giving only its low bits;
//   "90"    decimal: an unsigned number of at most 32 bits over the width.
// Leading blanks and commas are skipped, letters may be of either case,
// trailing blanks are allowed. Every digit left of the value reads '0'.
//
// False for an empty text (pattern unchanged), and for a text the notation
// rejects, a group of no characters, a decimal above 32 bits, other text
// after the group, or a width outside 1..64: the whole width is then 'X'.
//
// position: bits an earlier group of the same text left at the right end
// (0 for a text of its own); binary and hexadecimal groups separated by a
// blank or comma ("1010b,FFh") are joined, each moving the earlier bits to
// the left; a decimal group must stand alone.
bool ParseValuePattern(ValuePattern &pattern, const char *text, int position = 0);
