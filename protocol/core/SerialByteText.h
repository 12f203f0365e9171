#pragma once

#include <QtGlobal>

#include <string>

// The two text tables of the serial-line decoders (UART, Modbus and the
// lines that follow them), built once before the first capture: indexed by
// a 9-bit character field whose low 8 bits select the text.
//   hex:       two upper-case digits and a blank ("41 ");
//   printable: 0x20-0x7E as they are, except the apostrophe doubled ("''")
//              and the asterisk followed by a blank ("* "); others ".".
namespace SerialByteText {

constexpr int kTableSize = 512;

struct Entry
{
    char text[4];
    quint8 length;
};

const Entry &Hex(quint32 field);
const Entry &Printable(quint32 field);

// Appends a character field's texts. Fields beyond the tables (512 and up,
// characters of more than 8 bits) give the hex digits of the character,
// field - 256 masked to `valueMask`, at least two, then a blank, and "."
// as printable text.
void AppendHex(std::string &out, quint32 field, quint32 valueMask);
void AppendPrintable(std::string &out, quint32 field);

} // namespace SerialByteText
