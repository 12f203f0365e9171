#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The field lines of an eMMC command argument or 48-bit response word: for
// each frame first byte (0-63 responses, 64-127 commands) and variant, the
// fields of the word, when a field's line is shown, how its value is
// written and the texts of its label and values. Constant after the first
// use; read from any thread.

// One field of a frame word; a list ends with a negative highBit.
struct EMMCFieldRow
{
    qint64 highBit;
    qint64 lowBit;
    qint64 minShown; // the line is shown for values minShown..maxShown
    qint64 maxShown;
    qint64 format; // EMMCFieldFormat
};

// How a field's value is written after its label and value text (n the
// field's width in bits).
enum EMMCFieldFormat : qint64
{
    FieldDecimal = 0,       // "%1\n"
    FieldDecimalParen = 1,  // " (%1)\n", at least n / 4 digits
    FieldBinary = 2,        // n binary digits, "b\n"
    FieldBinaryParen = 3,   // " (", n binary digits, "b)\n"
    FieldDecimalPlain = 10, // as 0
    FieldHex = 16,          // "0x", at least n / 4 upper-case digits, " h\n"
};

namespace EMMCFieldTables {
constexpr int kFirstBytes = 128;
constexpr int kVariants = 8;
constexpr int kRows = 128;
constexpr int kColumns = 32;  // 0 the label, v + 1 the text of value v
constexpr int kSelectors = 9; // (high, low) pairs; a negative high bit ends them
} // namespace EMMCFieldTables

// The 18 numbers of a first byte's selector fields (all -1 outside 0-127).
const qint32 *EMMCFieldVariantSelectors(int firstByte);
// The field list of a first byte and variant; an empty list (its first row
// ends it) for any other.
const EMMCFieldRow *EMMCFieldLayout(int firstByte, int variant);
// The text of a list's row and column; the shared empty text where none is
// listed or outside the table.
const QString &EMMCFieldText(int firstByte, int variant, int row, int column);
// The bytes the texts hold (every listed cell once), for the benchmark.
qint64 EMMCFieldTextBytes();

namespace EMMC {
// Bits lowBit..highBit of the word (either order), shifted down to bit 0.
quint32 ExtractBits(quint32 word, int highBit, int lowBit);
// The field lines of a command or response frame (byte 0 its first byte,
// bytes 1-4 the word, most significant first), each ending in "\n". Fewer
// than 5 bytes, a first byte of 128 or more, or a frame without fields give
// an empty text.
QString FrameFieldText(const QByteArray &frame);
} // namespace EMMC
