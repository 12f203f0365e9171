#pragma once

#include <QString>
#include <QtGlobal>

// The names and answer readings the DALI decoder shows and the filter panel
// lists, by the numbering of the lighting standard's control-gear (16-bit
// forward frames) and control-device (24-bit) commands. Every table is
// complete before its first use and never changes; a code beyond a table's
// end has the empty text.
namespace DALITexts {

constexpr int kCommandCount = 256;
constexpr int kSpecialRows = 48;
constexpr int kFirstSpecialCode = 256;
constexpr int kSpecialCodeCount = 32; // codes 256-287
constexpr int kResponseRows = 300;
constexpr int kDescriptorCount = 8;

// Command D of a 16-bit forward frame with an odd address byte.
QString CommandName(int code);

// The special command of table row (address byte >> 1) & 63; rows 0-15
// have code 0 and no name.
struct SpecialCommand
{
    int code;
    const char *name;
};
SpecialCommand SpecialCommandAt(int row);
// The name of a special command by its code 256-287.
QString SpecialCommandName(int code);

// Opcodes of 24-bit frames: the second byte after address byte 0xC1, the
// third byte after a second byte 0xFE, and the third byte otherwise.
QString DeviceSpecialName(int opcode);
QString DeviceCommandName(int opcode);
QString InstanceCommandName(int opcode);

// How the answer to a command index (0-255 commands, 256-287 special codes)
// reads.
enum ResponseKind
{
    NoReading = 0,
    YesNo = 1,
    TextByValue = 2,
    DecimalFields = 3,
    BinaryFieldsWithRange = 4,
};
struct BitField
{
    int low;
    int high;
    int minimum;
    int maximum;
};
struct ResponseRow
{
    int kind = NoReading;
    int fieldCount = 0; // descriptors before the list's end
    BitField fields[kDescriptorCount] = {};
    // T[0..255]; a text not listed is empty.
    const char *Text(int i) const;
    const char *const *texts = nullptr;
    int textCount = 0;
};
// The row of a command index; an index outside 0-299 reads as a row of kind 0.
const ResponseRow &Response(int commandIndex);

// The firmware's error texts by the record's 2-bit code (0: empty).
QString ErrorText(int code);

} // namespace DALITexts
