/*
 * Holds the fixed list of items an event's first data bytes can be compared with, and gives
 * guarded access to it by index. A row's position is its identity: the editor fills its list in
 * this order and the trigger record stores the index, so inserting or moving a row changes what
 * stored records mean and can shift the indices named in the header. A mask of 0xFF compares one
 * byte, while the length item's 0xFFFF compares two, 1E and then 00. The array is sized by kCount,
 * so a surplus row fails to compile, but a missing one would leave a zeroed row with a null text.
 */
#include "trigger/protocol/hidi2c/core/HIDDescriptorTable.h"

namespace {

// The report items: the prefix byte in the text is the value.
const HIDDescriptorItem kRows[HIDDescriptorTable::kCount] = {
    {"XXh", 0, 0, false, 0},
    {"wHIDDescLength:30 bytes HID Descriptor (001Eh)", 0x1E, 0xFFFF, true, 0},
    {"--- Report Descriptor ---", 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0},
    {"USAGE_PAGE (05h)", 0x05, 0xFF, false, 0},
    {"USAGE_PAGE (06h)", 0x06, 0xFF, false, 0},
    {"USAGE (09h)", 0x09, 0xFF, false, 0},
    {"USAGE_MINIMUM (19h)", 0x19, 0xFF, false, 0},
    {"USAGE_MAXIMUM (29h)", 0x29, 0xFF, false, 0},
    {"DESIGNATOR_INDEX (39h)", 0x39, 0xFF, false, 0},
    {"DESIGNATOR_INDEX (3Ah)", 0x3A, 0xFF, false, 0},
    {"DESIGNATOR_INDEX (3Bh)", 0x3B, 0xFF, false, 0},
    {"DESIGNATOR_MINIMUM (49h)", 0x49, 0xFF, false, 0},
    {"DESIGNATOR_MINIMUM (4Ah)", 0x4A, 0xFF, false, 0},
    {"DESIGNATOR_MINIMUM (4Bh)", 0x4B, 0xFF, false, 0},
    {"DESIGNATOR_MAXIMUM (59h)", 0x59, 0xFF, false, 0},
    {"DESIGNATOR_MAXIMUM (5Ah)", 0x5A, 0xFF, false, 0},
    {"DESIGNATOR_MAXIMUM (5Bh)", 0x5B, 0xFF, false, 0},
    {"STRING_INDEX (69h)", 0x69, 0xFF, false, 0},
    {"STRING_INDEX (6Ah)", 0x6A, 0xFF, false, 0},
    {"STRING_INDEX (6Bh)", 0x6B, 0xFF, false, 0},
    {"STRING_MINIMUM (79h)", 0x79, 0xFF, false, 0},
    {"STRING_MINIMUM (7Ah)", 0x7A, 0xFF, false, 0},
    {"STRING_MINIMUM (7Bh)", 0x7B, 0xFF, false, 0},
    {"STRING_MAXIMUM (89h)", 0x89, 0xFF, false, 0},
    {"STRING_MAXIMUM (8Ah)", 0x8A, 0xFF, false, 0},
    {"STRING_MAXIMUM (8Bh)", 0x8B, 0xFF, false, 0},
    {"COLLECTION (A1h)", 0xA1, 0xFF, false, 0},
    {"END_COLLECTION (C0h)", 0xC0, 0xFF, false, 0},
    {"INPUT (81h)", 0x81, 0xFF, false, 0},
    {"INPUT (82h)", 0x82, 0xFF, false, 0},
    {"OUTPUT (91h)", 0x91, 0xFF, false, 0},
    {"OUTPUT (92h)", 0x92, 0xFF, false, 0},
    {"FEATURE (B1h)", 0xB1, 0xFF, false, 0},
    {"FEATURE (B2h)", 0xB2, 0xFF, false, 0},
    {"LOGICAL_MINIMUM (15h)", 0x15, 0xFF, false, 0},
    {"LOGICAL_MINIMUM (16h)", 0x16, 0xFF, false, 0},
    {"LOGICAL_MINIMUM (17h)", 0x17, 0xFF, false, 0},
    {"LOGICAL_MAXIMUM (25h)", 0x25, 0xFF, false, 0},
    {"LOGICAL_MAXIMUM (26h)", 0x26, 0xFF, false, 0},
    {"LOGICAL_MAXIMUM (27h)", 0x27, 0xFF, false, 0},
    {"PHYSICAL_MINIMUM (35h)", 0x35, 0xFF, false, 0},
    {"PHYSICAL_MINIMUM (36h)", 0x36, 0xFF, false, 0},
    {"PHYSICAL_MINIMUM (37h)", 0x37, 0xFF, false, 0},
    {"PHYSICAL_MAXIMUM (45h)", 0x45, 0xFF, false, 0},
    {"PHYSICAL_MAXIMUM (46h)", 0x46, 0xFF, false, 0},
    {"PHYSICAL_MAXIMUM (47h)", 0x47, 0xFF, false, 0},
    {"UNIT_EXPONENT (55h)", 0x55, 0xFF, false, 0},
    {"UNIT (65h)", 0x65, 0xFF, false, 0},
    {"UNIT (66h)", 0x66, 0xFF, false, 0},
    {"UNIT (67h)", 0x67, 0xFF, false, 0},
    {"REPORT_SIZE (75h)", 0x75, 0xFF, false, 0},
    {"REPORT_SIZE (76h)", 0x76, 0xFF, false, 0},
    {"REPORT_SIZE (77h)", 0x77, 0xFF, false, 0},
    {"REPORT_ID (85h)", 0x85, 0xFF, false, 0},
    {"REPORT_COUNT (95h)", 0x95, 0xFF, false, 0},
    {"REPORT_COUNT (96h)", 0x96, 0xFF, false, 0},
    {"REPORT_COUNT (97h)", 0x97, 0xFF, false, 0},
    {"PUSH (A4h)", 0xA4, 0xFF, false, 0},
    {"POP (B4h)", 0xB4, 0xFF, false, 0},
    {"DELIMITER (A9h)", 0xA9, 0xFF, false, 0},
};

} // namespace

namespace HIDDescriptorTable {

// Accepts 0 to 59; 60 fails, and so does -1, which a combo box reports when nothing is selected.
// The separator at index 2 counts as valid, so a caller that must not select it has to test for it
// separately.
bool IsValid(int index)
{
    return index >= 0 && index < kCount;
}

const HIDDescriptorItem &Row(int index)
{
    // The fallback row has a zero mask, so an unknown index compares no data instead of reading
    // past the array: Row(200) returns the same row as Row(0). The reference points into static
    // storage and never dangles.
    return kRows[IsValid(index) ? index : kAnyData];
}

} // namespace HIDDescriptorTable
