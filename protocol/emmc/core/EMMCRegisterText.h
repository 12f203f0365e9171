#pragma once

#include <QString>
#include <QtGlobal>

// The register texts of the eMMC registers (CSD, CID, EXT_CSD): one line a
// field, from a register description table. Any storage bus whose
// registers follow the same maps reads its own tables through it.

// One row of a register description table; a row whose `first` is -1 ends
// the table.
struct EMMCRegisterRow
{
    // The field's lowest and highest bit: in the whole register (bit 0 the
    // least significant bit of its last byte) for a bit-addressed table, in
    // the byte of `count`'s upper half for a byte-indexed one.
    qint32 first;
    qint32 second;
    qint32 kind;         // EMMCRegisterKind
    qint32 selectorRole; // EMMCSelectorRole
    // A row of role 2 applies when the last selector's value equals it; a
    // decimal row of role 0 multiplies its value by it when above 1.
    qint64 match;
    // Low half: the number of value texts plus one. Byte-indexed tables: the
    // byte index in the upper half.
    qint64 count;
    const char *name;
    const char *texts[64];
};
static_assert(sizeof(void *) != 8 || sizeof(EMMCRegisterRow) == 552, "a row is 552 bytes on 64-bit builds");

enum EMMCRegisterKind : qint32
{
    // " [b:a]= text\n": the value's text (or its hexadecimal value).
    RegisterLabel = 0,
    // " [b:a]= name\n", then from the top bit down "    [bit]= text (0|1)\n"
    // for each bit with a text (texts[0] the top bit's).
    RegisterBitList = 1,
    // " [b:a] name= text (XXh)\n"; a value without a text reads "Reserved".
    RegisterEnumerated = 2,
    // " [b:a] name= characters\n": the field's bytes as Latin-1 characters.
    RegisterCharacters = 3,
    // " [b:a] name= decimal\n", a blank and texts[0] after it when given.
    RegisterDecimal = 4,
    // " [b:a] name= binaryb\n".
    RegisterBinary = 5,
    // " [b:a] name= (XXh)\n".
    RegisterHex = 6,
    // A further byte of the multi-byte value of the row before (byte-indexed
    // tables): it gives no line of its own.
    RegisterValueByte = 12,
    // " [b:a] name=", then " (XXh)" per byte from the highest, "\n"
    // (byte-indexed tables).
    RegisterByteList = 21,
    // RegisterDecimalBytes + n - 1, n = 1..8 bytes (byte-indexed tables; the
    // row's n - 1 value-byte rows follow it): " [b:a] name= decimal (hexh)\n",
    // a blank and texts[0] after the decimal when given.
    RegisterDecimalBytes = 22,
    // RegisterHexBytes + n - 1: " [b:a] name= (hexh)\n".
    RegisterHexBytes = 54,
};

enum EMMCSelectorRole : qint32
{
    SelectorNone = 0,
    // The row's value selects which of the following role-2 rows apply.
    SelectorSets = 1,
    SelectorApplies = 2,
};

enum class EMMCRegisterAddressing
{
    // Bit numbers count across the whole register, big-endian (CSD, CID).
    RegisterBits,
    // Byte index in the count's upper half, bits within that byte; a
    // multi-byte value has its least significant byte at the row's index
    // (EXT_CSD). Whole-byte fields print byte indexes as their range.
    ByteIndexed,
};

struct EMMCRegisterTable
{
    const EMMCRegisterRow *rows;
    EMMCRegisterAddressing addressing;
};

// The text of `count` register bytes through the table: a field gives its
// line when all its bytes lie inside the data (a short register gives the
// fields it holds); fields wider than 64 bits are skipped. No bytes or no
// rows: an empty text. Never reads past `count`.
QString EMMCRegisterText(const quint8 *bytes, int count, const EMMCRegisterTable &table);

// The three register tables of the eMMC module.
const EMMCRegisterTable &EMMCCsdTable();
const EMMCRegisterTable &EMMCCidTable();
const EMMCRegisterTable &EMMCExtCsdTable();
// The rows of a table before its end row.
int EMMCRegisterRowCount(const EMMCRegisterTable &table);
