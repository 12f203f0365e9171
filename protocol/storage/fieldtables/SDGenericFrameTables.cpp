/*
 * Static rows that describe frames from the first bit sent to the last, read by the walk in
 * StorageFieldWalk. A row gives a label, a caption, a width and the frame bit it starts at, then
 * an optional fixed text and an optional sub-list that splits the row into smaller fields.
 * Positions are found by adding up widths, so row order and widths matter as much as the stated
 * bits. EndOfTableRow must close each list, since readers stop at the row without a label.
 */
#include "SDFrameFields.h"

// The tables every storage bus's lists share: free 48- and 136-bit frames,
// a command with a free or a user-given index, and the command filter.

const SDFrameFieldEntry CommonArgBytes[] = {
    {"[39:32]", "[39:32]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[31:24]", "[31:24]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[23:16]", "[23:16]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[15:8]", "[15:8]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[7:1]", "[7:1]", 7, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The widths add up to the frame: 1 + 1 + 6 + 39 + 1 = 48. COMMON is 39 wide because its sub-list
// holds 8 + 8 + 8 + 8 + 7 bits; the two sums must stay equal, or the fields after it shift.
const SDFrameFieldEntry UserDefined48Fields[] = {
    StartBitRow,
    {"Transmission bit", "T", 1, 46, nullptr, nullptr, nullptr, 0, nullptr},
    {"[45:40]", "[45:40]", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"COMMON", "COMMON", 39, 39, nullptr, CommonArgBytes, nullptr, 0x8000, nullptr},
    EndBitRow,
    EndOfTableRow,
};

// The start row is written out because its bit is 135, and the walk takes the frame's top bit from
// the first row. The total of 136 cells exactly fills the 17 bytes of StorageTriggerPattern; a
// matched field beyond that makes BuildFieldPattern fail.
const SDFrameFieldEntry UserDefined136Fields[] = {
    {"Start", "S", 1, 135, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Transmission bit", "T", 1, 134, nullptr, nullptr, nullptr, 0, nullptr},
    {"[133:128]", "[133:128]", 6, 133, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[127:120]", "[127:120]", 8, 127, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[119:112]", "[119:112]", 8, 119, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[111:104]", "[111:104]", 8, 111, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[103:96]", "[103:96]", 8, 103, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[95:88]", "[95:88]", 8, 95, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[87:80]", "[87:80]", 8, 87, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[79:72]", "[79:72]", 8, 79, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[71:64]", "[71:64]", 8, 71, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[63:56]", "[63:56]", 8, 63, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[55:48]", "[55:48]", 8, 55, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[47:40]", "[47:40]", 8, 47, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"COMMON", "COMMON", 39, 39, nullptr, CommonArgBytes, nullptr, 0x8000, nullptr},
    EndBitRow,
    EndOfTableRow,
};

// The labels count argument bits while the fourth column counts frame bits, which are 8 higher:
// "Stuff Bits[31:24]" covers frame bits 39 to 32.
const SDFrameFieldEntry AnyCommandFields[] = {
    StartBitRow,
    HostTxBitRow,
    {"Command", "Command", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Differs from AnyCommandFields only in the flags of the Command row; a change to the layout of
// one belongs in the other too.
const SDFrameFieldEntry UserCommandFields[] = {
    StartBitRow,
    HostTxBitRow,
    {"Command", "Command", 6, 45, nullptr, nullptr, nullptr, 0xC800, nullptr},
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Eight command headers for "the command is none of these": each group
// restarts at bit 47, the one place where rows do not follow one another.
// clang-format off
const SDFrameFieldEntry CommandFilterFields[] = {
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    StartBitRow, AnyTxBitRow, FilterCommandRow,
    EndOfTableRow,
};
// clang-format on
