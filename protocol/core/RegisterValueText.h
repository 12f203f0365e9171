#pragma once

// The shared formatters of register values and bit fields: the storage
// modules explain registers and command arguments with them. Results are
// plain text with "\n" line ends; hexadecimal digits are upper case.

#include "protocol/core/RegisterFieldText.h"

#include <QColor>
#include <QString>

QString Hex16Text(quint64 value);
QString Hex24Text(quint64 value);
QString Hex32Text(quint64 value);
// The two 32-bit halves with the bit ranges of 64-bit group `group`.
QString Hex64Text(quint64 value, int group);
// `digits` zero-filled hexadecimal digits (more where the value needs
// them). Scoped: the shell's HexText (app/core/FormatHelpers.h) takes a bit
// width, and two global functions of one signature would leave a program
// with whichever the linker met first.
namespace RegisterText {
QString HexText(quint64 value, int digits);
}
// mode 1: decimal; otherwise the hexadecimal digits bits low..high span,
// with an "h" unless it is a single digit below 10.
QString FieldValueText(quint64 value, int low, int high, int mode);
// The bytes of bits low..high, most significant first, as Latin-1
// characters (control bytes become blanks).
QString FieldAsciiText(quint64 value, int low, int high);
// "[b0b1] [b2b3]" and then the remaining bytes in pairs.
QString FourByteGroupText(const quint8 *bytes, int count);

// Register widths of the heading.
enum RegisterWidth
{
    RegisterNoHeading = -1,
    Register16 = 0,
    Register24 = 1,
    Register32 = 2,
    Register64 = 3,
};

// The text of a register value through its field table: an optional name
// and heading (wrapped in a background span when the colour is valid), then
// one line per field. Bit numbers are the field's plus 64 x group. No table:
// an empty text.
QString FieldTableText(quint64 value, const RegisterFieldText *table, int width, const QString &name, int group,
                       const QColor &background);
