/*
 * Lays out the bits of UHS-II SD-TRAN commands and responses as tables, one row for each field
 * with its names, width and top bit. Two lists pair display names with these tables, and
 * UhsSdTableAt turns a list index into a table. Rows run from the highest bit down without a gap,
 * so a row's top bit is the one above it less that row's width. Tables with SD numbering put
 * argument bit n at position n + 8, while the R2 and user-defined tables count from their own top
 * bit. EndOfTableRow closes a table, and a null name closes a list.
 */
#include "UhsSdFieldTables.h"

// The SD commands and responses as the UHS-II SD-TRAN trigger describes
// them: 40-bit frames (bits 47 to 8 of the SD frame, no CRC and no end bit)
// whose bit 46 tells application commands from regular ones, and 128-bit R2
// frames of the register bits alone. The register sub-lists are the SD ones.
//
// One row a line, as in the other field tables.
// clang-format off

// The frames built from the SD tables of the same name without "Uhs": the
// SD table's rows between its head and its tail, under an SD-TRAN head.
const SDFrameFieldEntry UhsSdR1Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    CommandIndexRow,
    {"Card Status", "Status", 16, 39, nullptr, SdCardStatusHigh, nullptr, 0, nullptr},
    {"Card Status", "Status", 16, 23, nullptr, SdCardStatusLow, nullptr, 0, nullptr},
    EndOfTableRow,
};

// The eight response flag bits fill exactly one byte: two single bits at 23 and 22, the two-bit
// state at 21 and 20, then four single bits from 19 to 16. The data byte can therefore start at 15
// and end at 8, the last bit of the frame. A change to one width has to be balanced within that
// byte, or the rows below no longer meet their bits.
const SDFrameFieldEntry UhsSdR5Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    CommandIndexRow,
    {"Stuff bits", "Stuff bits", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff bits", "Stuff bits", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"COM_CRC_ERROR", "C", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"ILLEGAL_COMMAND", "I", 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"IO_CURRENT_STATE", "I/O", 2, 21, nullptr, nullptr, IoCurrentStateTexts, 0, "DIS = Disabled\nCMD = DAT lines free\nTRN = Transfer"},
    {"ERROR", "E", 1, 19, nullptr, nullptr, nullptr, 0, "A general or an unknown error occurred during the operation."},
    {"Reserved", "r", 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"FUNCTION_NUMBER", "F", 1, 17, nullptr, nullptr, nullptr, 0, "An invalid function number was requested"},
    {"OUT_OF_RANGE", "O", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"Read or Write Data", "Read or Write Data", 8, 15, nullptr, nullptr, nullptr, 0x8000, "R/W = 1 and RAW = 1: the value of the register read back after the write.\n\nR/W = 1 and RAW = 0: the byte written to the register.\n\nR/W = 0: the value read from the register."},
    EndOfTableRow,
};

// The RCA labels count inside the 16-bit address, not inside the frame: RCA[15:8] lies at 39 to 32
// and RCA[7:0] at 31 to 24. A card that publishes 0x1234 shows 12 in the first row and 34 in the
// second. The status half reuses SdCardStatusLow, the list that R1 has at the same position 23, so
// an edit to that list changes both responses.
const SDFrameFieldEntry UhsSdR6Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    CommandIndexRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "New published RCA [31:16] of the card"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "New published RCA [31:16] of the card"},
    {"Card Status", "CS", 16, 23, nullptr, SdCardStatusLow, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Twenty reserved bits come first, split as 8 + 8 + 4, so that the voltage nibble starts at 19 and
// the echoed pattern at 15. These are the positions of the voltage and check pattern in
// UhsSdCmd8Fields, which lets a CMD 8 and its answer be compared field by field: a pattern of 0xAA
// sent at bits 15 to 8 comes back at bits 15 to 8.
const SDFrameFieldEntry UhsSdR7Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    CommandIndexRow,
    {"reserved", "r", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 4, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Voltage accepted", "V_Accept", 4, 19, nullptr, nullptr, VoltageAcceptedTexts, 0x8000, nullptr},
    {"Echo-back of check pattern", "Echo-back", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Shared by CMD 0, 2, 3, 12, 27 and 38, whose arguments carry no information. The command number
// stands only in the list entry's name, so a change made here for one of these commands reaches
// the other five too. The four byte rows cover argument bits 31 to 0 at positions 39 to 8.
const SDFrameFieldEntry UhsCmdStuffArgFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Has the same bit layout as UhsCmdStuffArgFields and differs only in its labels, because the
// argument of CMD 42 is called reserved and not stuff. It is kept as a table of its own so that
// the wording can follow the command.
const SDFrameFieldEntry UhsCmdReservedArgFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"reserved[31:24]", "r[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[23:16]", "r[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[15:8]", "r[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved [7:0]", "r[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The 32-bit length of CMD 16 is spread over four byte rows, highest byte first. A length of 512
// is 0x00000200, which gives 00 at 39, 00 at 31, 02 at 23 and 00 at 15.
const SDFrameFieldEntry UhsCmdBlockLengthFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Block Length[31:24]", "Block Length[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Length[23:16]", "Block Length[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Length[15:8]", "Block Length[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Length[7:0]", "Block Length[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The CMD 23 count uses the whole 32-bit argument, unlike the 23-bit count of ACMD 23 in
// UhsAcmd23Fields. A count of 300 is 0x0000012C, so the row at 23 holds 01 and the row at 15 holds
// 2C.
const SDFrameFieldEntry UhsCmdBlockCountFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Block Count[31:24]", "Block Count[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Count[23:16]", "Block Count[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Count[15:8]", "Block Count[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Count[7:0]", "Block Count[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Shared by the single and multiple block reads and writes (CMD 17, 18, 24 and 25) and by the
// erase limits (CMD 32 and 33). The rows hold the raw argument and do not tell its unit:
// standard-capacity cards count bytes, high-capacity ones count 512-byte blocks. The second block
// of a card is thus 0x00000200 on the former and 0x00000001 on the latter.
const SDFrameFieldEntry UhsCmdDataAddressFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Data Address[31:24]", "Data Address[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Data Address[23:16]", "Data Address[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Data Address[15:8]", "Data Address[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Data Address [7:0]", "Data Address[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The lowest argument bit gives the direction of the transfer, so the last stuff row is one bit
// shorter than in UhsCmdStuffArgFields. It takes 7 bits from 15 to 9, which leaves bit 8 for
// RD/WR, whose values are named by RdWrBitTexts.
const SDFrameFieldEntry UhsCmdGenCmdFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:1]", "Stuff Bits[7:1]", 7, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"RD/WR", "R", 1, 8, nullptr, nullptr, RdWrBitTexts, 0, nullptr},
    EndOfTableRow,
};

// Shared by the commands that address one card: CMD 7, 9, 10, 13 and 55. The RCA fills the upper
// half of the argument, so RCA[15:8] is argument bits 31 to 24 at positions 39 to 32. The stuff
// labels count inside the lower half, which here gives the same numbers as the argument bits. For
// RCA 0x0001 the four rows hold 00, 01, 00 and 00.
const SDFrameFieldEntry UhsCmdRcaFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Seven stuff bits and S18R make up the top argument byte. The voltage window follows as sixteen
// one-bit rows from 31 down to 16, each 0.1 V lower than the one before. Since position is
// argument bit plus 8, the 3.2-3.3V row at 28 is OCR bit 20. The short name VDD_VOLT stands only
// at 31 and 23, the first bit of each window byte, and the other voltage rows pass a null short
// name. Code that reads short names has to expect that null.
const SDFrameFieldEntry UhsSdCmd5Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Stuff Bits[6:0]", "Stuff Bits[6:0]", 7, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"S18R", "S", 1, 32, nullptr, nullptr, nullptr, 0x8000, "Switching to 1.8V Request"},
    {"3.5-3.6V", "VDD_VOLT", 1, 31, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.4-3.5V", nullptr, 1, 30, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.3-3.4V", nullptr, 1, 29, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.2-3.3V", nullptr, 1, 28, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.1-3.2V", nullptr, 1, 27, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.0-3.1V", nullptr, 1, 26, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.9-3.0V", nullptr, 1, 25, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.8-2.9V", nullptr, 1, 24, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.7-2.8V", "VDD_VOLT", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.6-2.7V", nullptr, 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.5-2.6V", nullptr, 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.4-2.5V", nullptr, 1, 20, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.3-2.4V", nullptr, 1, 19, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.2-2.3V", nullptr, 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.1-2.2V", nullptr, 1, 17, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.0-2.1V", nullptr, 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The reserved labels [14:8] and [7:0] count inside the 15 bits between the mode bit and the
// function groups, not inside the argument. The four groups follow as nibbles in falling order,
// group 4 at 23 down to group 1 at 11, which ends at bit 8. An argument of 0x80FFFFF1 has mode 1,
// Fh in groups 4, 3 and 2, and 1h in group 1.
const SDFrameFieldEntry UhsSdCmd6Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Mode", "M", 1, 39, nullptr, nullptr, SwitchModeTexts, 0, nullptr},
    {"reserved[14:8]", "r[14:8]", 7, 38, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[7:0]", "r[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "reserved for function group 6 (0h or Fh)"},
    {"Function Group 4", "FG-4", 4, 23, nullptr, nullptr, nullptr, 0x8000, "Function group 4 for current limit"},
    {"Function Group 3", "FG-3", 4, 19, nullptr, nullptr, nullptr, 0x8000, "Function group 3 for drive strength"},
    {"Function Group 2", "FG-2", 4, 15, nullptr, nullptr, nullptr, 0x8000, "Function group 2 for command system"},
    {"Function Group 1", "FG-1", 4, 11, nullptr, nullptr, nullptr, 0x8000, "Function group 1 for access mode"},
    EndOfTableRow,
};

// The reserved labels run from 19 to 0 because they count inside the 20-bit reserved field, whose
// bit 0 is argument bit 12. With the argument 0x000001AA the reserved rows are 0, the voltage
// nibble at 19 to 16 is 1h and the check pattern at 15 to 8 is AAh.
const SDFrameFieldEntry UhsSdCmd8Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"reserved[19:12]", "r[19:12]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[11:4]", "r[11:4]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[3:0]", "r[3:0]", 4, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Supply Voltage(VHS)", "VHS", 4, 19, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Check Pattern", "Check Pattern", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The control code takes the top nibble of the argument, positions 39 to 36, and
// SpeedClassControlTexts names its values. The other 28 bits are reserved and cut as 4 + 8 + 8 +
// 8, so that from position 31 on the rows fall on byte boundaries again.
const SDFrameFieldEntry UhsSdCmd20Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"Speed Class Control", "SCC", 4, 39, nullptr, nullptr, SpeedClassControlTexts, 0x8000, nullptr},
    {"reserved[27:24]", "r[23:16]", 4, 35, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[23:16]", "r[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[15:8]", "r[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved [7:0]", "r[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The 17-bit register address crosses byte boundaries and is cut into 2 + 8 + 7 bits at 33, 31 and
// 23. Address 0x00107 is binary 00 00000010 0000111, so the three rows hold 0, 02h and 07h. The
// single stuff bits at 34 and 16 are part of the layout: without the one at 16 the data byte would
// not start at 15.
const SDFrameFieldEntry UhsSdCmd52Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"R/W Flag", "F", 1, 39, nullptr, nullptr, nullptr, 0x8000, "This bit determines the direction of the I/O operation"},
    {"Function Num.", "Func.", 3, 38, nullptr, nullptr, nullptr, 0, "The number of the function within the I/O card you wish to read or write. Note that function 0 selects the common I/O area (CIA)."},
    {"RAW Flag", "F", 1, 35, nullptr, nullptr, nullptr, 0, "The Read after Write flag."},
    {"Stuff bit", "s", 1, 34, nullptr, nullptr, nullptr, 0, nullptr},
    {"Register Address[16:15]", "A", 2, 33, nullptr, nullptr, nullptr, 0x8000, "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[14:7]", "Address[14:7]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[6:0]", "Address[6:0]", 7, 23, nullptr, nullptr, nullptr, 0x8000, "This is the address of the byte of data inside of the selected function to read or write."},
    {"Stuff bit", "s", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"Write Data or Stuff Bits", "Write Data / Stuff Bits", 8, 15, nullptr, nullptr, nullptr, 0x8000, "The byte written to the selected address by a direct write (R/W = 1). A direct read (R/W = 0) does not use these bits and sends them as 0."},
    EndOfTableRow,
};

// Down to the end of the address the fields sit where UhsSdCmd52Fields has them, with Block Mode
// and OP code in place of the RAW flag and the stuff bit at 35 and 34. The count has 9 bits, its
// top bit at 16 and the rest at 15 to 8. A count of 256 therefore shows 1 in the first row and 00
// in the second, and 255 shows 0 and FFh.
const SDFrameFieldEntry UhsSdCmd53Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    TrigCommandRow,
    {"R/W Flag", "F", 1, 39, nullptr, nullptr, nullptr, 0x8000, "This bit determines the direction of the I/O operation"},
    {"Function Num.", "Func.", 3, 38, nullptr, nullptr, nullptr, 0, "The number of the function within the I/O card you wish to read or write. Note that function 0 selects the common I/O area (CIA)."},
    {"Block Mode", "M", 1, 35, nullptr, nullptr, nullptr, 0, "If set to 1, indicates that the read or write operation shall be performed on a block basis, rather than the normal byte basis."},
    {"OP code", "C", 1, 34, nullptr, nullptr, nullptr, 0, "0: Multi byte R/W to fixed address\n 1: Multi byte R/W to incrementing address"},
    {"Register Address[16:15]", "A", 2, 33, nullptr, nullptr, nullptr, 0x8000, "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[14:7]", "Address[14:7]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[6:0]", "Address[6:0]", 7, 23, nullptr, nullptr, nullptr, 0x8000, "This is the address of the byte of data inside of the selected function to read or write."},
    {"Byte/Block Count[8]", "B", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"Byte/Block Count[7:0]", "Byte/Block Count[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The register answers without their reserved bits and end bit; R2 as the
// register bits alone.
const SDFrameFieldEntry UhsSdR3Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    {"reserved", "r", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"OCR Register", "OCR", 32, 39, nullptr, SdOcrFields, nullptr, 0, nullptr},
    EndOfTableRow,
};

// The index bits 45 to 40 are a reserved row here, not CommandIndexRow, because R4 does not repeat
// the command number. The byte above the OCR adds up to 1 + 3 + 1 + 2 + 1 bits from 39 to 32. The
// I/O OCR then needs only 24 bits at 31 and its own sub-list, where R3 gives the memory OCR 32
// bits at 39.
const SDFrameFieldEntry UhsSdR4Fields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    {"reserved", "reserved", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 1, 39, nullptr, nullptr, nullptr, 0, "Set to 1 if Card is ready to operate after initialization"},
    {"Num. of I/O Func.", "I/O", 3, 38, nullptr, nullptr, nullptr, 0, "Indicates the total number of I/O functions supported by this card."},
    {"Memory Present", "M", 1, 35, nullptr, nullptr, nullptr, 0, "Set to 1 if the card also contains SD memory. Set to 0 if the card is I/O only."},
    {"s", "s", 2, 34, nullptr, nullptr, nullptr, 0, "Stuff bits"},
    {"S18A", "S", 1, 32, nullptr, nullptr, nullptr, 0, "Switching to 1.8V Accepted (Supported in SD mode only)"},
    {"I/O OCR Register", "OCR", 24, 31, nullptr, SdioOcrFields, nullptr, 0, nullptr},
    EndOfTableRow,
};

// The register takes 127 bits from 127 down to 1 and UhsReservedLowBitRow completes the 128. There
// is no top bit, APP or index row in front, so code that handles responses cannot expect those
// three rows in every table.
const SDFrameFieldEntry UhsSdR2CidFields[] = {
    {"CID Register", "CID", 127, 127, nullptr, SdCidFields, nullptr, 0, nullptr},
    UhsReservedLowBitRow,
    EndOfTableRow,
};

// The CSD is joined from three pieces so that both versions can share the first and the last: 52
// bits from 127 to 76, 29 bits from 75 to 47 and 46 bits from 46 to 1, together 127. The middle
// piece holds the size fields, which differ by version. All three bear the same name, so the name
// alone does not tell them apart.
const SDFrameFieldEntry UhsSdR2CsdV1Fields[] = {
    {"CSD Register", "CSD", 52, 127, nullptr, SdCsdHeadFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 29, 75, nullptr, SdCsdV1SizeFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 46, 46, nullptr, SdCsdTailFields, nullptr, 0, nullptr},
    UhsReservedLowBitRow,
    EndOfTableRow,
};

// Differs from the version 1 table only in its middle sub-list. SdCsdV2SizeFields has to span the
// same 29 bits as SdCsdV1SizeFields, since the shared tail is fixed at bit 46.
const SDFrameFieldEntry UhsSdR2CsdV2Fields[] = {
    {"CSD Register", "CSD", 52, 127, nullptr, SdCsdHeadFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 29, 75, nullptr, SdCsdV2SizeFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 46, 46, nullptr, SdCsdTailFields, nullptr, 0, nullptr},
    UhsReservedLowBitRow,
    EndOfTableRow,
};

// A free command index: open APP bit, or, for a command name that no list
// holds, APP 0 and the index taken from the name.
const SDFrameFieldEntry UhsAnyCommandFields[] = {
    UhsReservedTopBitRow,
    UhsAppAnyRow,
    {"Command", "Command", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The table UhsSdTableAt falls back to; it stands in neither list, so no valid index leads to it.
// Its rows match UhsAnyCommandFields except for the fixed APP row and the flag word of the Command
// row, 0xC800 in place of 0x8000. A change to the argument rows of one table belongs in the other
// as well.
const SDFrameFieldEntry UhsUserCommandFields[] = {
    UhsReservedTopBitRow,
    UhsAppZeroRow,
    {"Command", "Command", 6, 45, nullptr, nullptr, nullptr, 0xC800, nullptr},
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The application commands (APP fixed to 1), which the SD set has no
// entries for.
const SDFrameFieldEntry UhsAcmdStuffArgFields[] = {
    UhsReservedTopBitRow,
    UhsAppOneRow,
    TrigCommandRow,
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:2]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The count has 23 bits, which leaves argument bit 23 as a single stuff bit at position 31 and
// makes the next row 7 bits wide. The largest count is 0x7FFFFF, or 8388607. A count of 0x012345
// gives 01 at 30, 23 at 23 and 45 at 15.
const SDFrameFieldEntry UhsAcmd23Fields[] = {
    UhsReservedTopBitRow,
    UhsAppOneRow,
    TrigCommandRow,
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23]", "S", 1, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Num of blocks[22:16]", "Num of blocks[22:16]", 7, 30, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Num of blocks[15:8]", "Num of blocks[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Num of blocks[7:0]", "Num of blocks[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The top argument byte is split as 1 + 1 + 1 + 1 + 3 + 1 bits from 39 to 32, with HCS at 38,
// which is OCR bit 30 plus 8. From 32 down the rows repeat those of UhsSdCmd5Fields: S18R, sixteen
// voltage bits with a short name only at 31 and 23, and a reserved byte. The two tables are
// separate copies, so an edit to the voltage window has to be made in both.
const SDFrameFieldEntry UhsAcmd41Fields[] = {
    UhsReservedTopBitRow,
    UhsAppOneRow,
    TrigCommandRow,
    {"reserved bit", "r", 1, 39, nullptr, nullptr, nullptr, 0, nullptr},
    {"HCS(OCR[30])", "H", 1, 38, nullptr, nullptr, nullptr, 0, "Host capacity support(HCS)"},
    {"reserved for eSD", "r", 1, 37, nullptr, nullptr, nullptr, 0, nullptr},
    {"XPC", "X", 1, 36, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved bits", "r", 3, 35, nullptr, nullptr, nullptr, 0, nullptr},
    {"S18R", "S", 1, 32, nullptr, nullptr, nullptr, 0x8000, "Switching to 1.8V Request"},
    {"3.5-3.6V", "VDD_VOLT", 1, 31, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.4-3.5V", nullptr, 1, 30, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.3-3.4V", nullptr, 1, 29, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.2-3.3V", nullptr, 1, 28, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.1-3.2V", nullptr, 1, 27, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.0-3.1V", nullptr, 1, 26, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.9-3.0V", nullptr, 1, 25, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.8-2.9V", nullptr, 1, 24, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.7-2.8V", "VDD_VOLT", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.6-2.7V", nullptr, 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.5-2.6V", nullptr, 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.4-2.5V", nullptr, 1, 20, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.3-2.4V", nullptr, 1, 19, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.2-2.3V", nullptr, 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.1-2.2V", nullptr, 1, 17, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.0-2.1V", nullptr, 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// The free frames.
const SDFrameFieldEntry UhsCommonArgBytes[] = {
    {"[31:24]", "[31:24]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[23:16]", "[23:16]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[15:8]", "[15:8]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"[7:0]", "[7:0]", 8, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Counts its 40 bits from 39 to 0 and not from 47 to 8, so each position is 8 lower than for the
// same bit in the command tables: APP is at 38 here and at 46 there. The low 32 bits thereby span
// 31 to 0, the range of UhsCommonArgBytes. Both lists use this table for their 40-bit user entry.
const SDFrameFieldEntry UhsUserDefined40Fields[] = {
    {"Start", "S", 1, 39, "0", nullptr, nullptr, 0x18000, nullptr},
    {"APP", "A", 1, 38, nullptr, nullptr, nullptr, 0, UhsAppBitHelp},
    {"[37:32]", "[37:32]", 6, 37, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"COMMON", "COMMON", 32, 31, nullptr, UhsCommonArgBytes, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Opens like the 40-bit form, with start, APP and a six-bit row, but from bit 127. Eleven byte
// rows then cover 119 to 32, and the shared COMMON word closes the frame: 1 + 1 + 6 + 88 + 32 =
// 128. COMMON starts at 31 in both user-defined frames, which is why one sub-list can serve the
// two.
const SDFrameFieldEntry UhsUserDefined128Fields[] = {
    {"Start", "S", 1, 127, "0", nullptr, nullptr, 0x18000, nullptr},
    {"APP", "A", 1, 126, nullptr, nullptr, nullptr, 0, UhsAppBitHelp},
    {"[125:120]", "[125:120]", 6, 125, nullptr, nullptr, nullptr, 0x8000, nullptr},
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
    {"[39:32]", "[39:32]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"COMMON", "COMMON", 32, 31, nullptr, UhsCommonArgBytes, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// An entry is found by its place in this list, not by its command number: index 0 is Any Command,
// index 4 is CMD 5, and CMD 17 is at index 13. An entry inserted or moved shifts the meaning of
// the indices after it, so callers that hold an index depend on this order. Entries may share a
// table, as ACMD 13, 22 and 51 do. The null entry at index 34 must stay last, because the lookup
// has no other length to go by.
const SDFrameTableRef UhsSdCommandTables[] = {
    {"Any Command", UhsAnyCommandFields},
    {"CMD 0 - GO_IDLE_STATE", UhsCmdStuffArgFields},
    {"CMD 2 - ALL_SEND_CID", UhsCmdStuffArgFields},
    {"CMD 3 - SEND_RELATIVE_ADDR", UhsCmdStuffArgFields},
    {"CMD 5 - IO_SEND_OP_COND", UhsSdCmd5Fields},
    {"CMD 6 - SWITCH_FUNC", UhsSdCmd6Fields},
    {"CMD 7 - SELECT/DESELECT_CARD", UhsCmdRcaFields},
    {"CMD 8 - SEND_IF_COND", UhsSdCmd8Fields},
    {"CMD 9 - SEND_CSD", UhsCmdRcaFields},
    {"CMD 10 - SEND_CID", UhsCmdRcaFields},
    {"CMD 12 - STOP_TRANSMISSION", UhsCmdStuffArgFields},
    {"CMD 13 - SEND_STATUS", UhsCmdRcaFields},
    {"CMD 16 - SET_BLOCKLEN", UhsCmdBlockLengthFields},
    {"CMD 17 - READ_SINGLE_BLOCK", UhsCmdDataAddressFields},
    {"CMD 18 - READ_MULTIPLE_BLOCK", UhsCmdDataAddressFields},
    {"CMD 20 - SPEED_CLASS_CONTROL", UhsSdCmd20Fields},
    {"CMD 23 - SET_BLOCK_COUNT", UhsCmdBlockCountFields},
    {"CMD 24 - WRITE_BLOCK", UhsCmdDataAddressFields},
    {"CMD 25 - WRITE_MULTIPLE_BLOCK", UhsCmdDataAddressFields},
    {"CMD 27 - PROGRAM_CSD", UhsCmdStuffArgFields},
    {"CMD 32 - ERASE_WR_BLK_START", UhsCmdDataAddressFields},
    {"CMD 33 - ERASE_WR_BLK_END", UhsCmdDataAddressFields},
    {"CMD 38 - ERASE", UhsCmdStuffArgFields},
    {"CMD 42 - LOCK_UNLOCK", UhsCmdReservedArgFields},
    {"CMD 52 - IO_RW_DIRECT", UhsSdCmd52Fields},
    {"CMD 53 - IO_RW_EXTENDED", UhsSdCmd53Fields},
    {"CMD 55 - APP_CMD", UhsCmdRcaFields},
    {"CMD 56 - GEN_CMD", UhsCmdGenCmdFields},
    {"ACMD 13 - SD_STATUS", UhsAcmdStuffArgFields},
    {"ACMD 22 - SEND_NUM_WR_BLOCKS", UhsAcmdStuffArgFields},
    {"ACMD 23 - SET_WR_BLK_ERASE_COUNT", UhsAcmd23Fields},
    {"ACMD 41 - SD_SEND_OP_COND", UhsAcmd41Fields},
    {"ACMD 51 - SEND_SCR", UhsAcmdStuffArgFields},
    {"User Defined(40bit)", UhsUserDefined40Fields},
    {nullptr, nullptr},
};

// Indexed apart from the commands, so the same number means another frame here: index 1 is
// R2(CID), while in the command list it is CMD 0. R2 takes three entries, since the frame has no
// index field and its layout depends on the register asked for. The null entry is at index 11.
const SDFrameTableRef UhsSdResponseTables[] = {
    {"SD R1", UhsSdR1Fields},
    {"SD R2(CID)", UhsSdR2CidFields},
    {"SD R2(CSD Ver.1)", UhsSdR2CsdV1Fields},
    {"SD R2(CSD Ver.2)", UhsSdR2CsdV2Fields},
    {"SD R3(OCR)", UhsSdR3Fields},
    {"SD R4(I/O OCR)", UhsSdR4Fields},
    {"SD R5(IO_RW_DIRECT)", UhsSdR5Fields},
    {"SD R6(RCA)", UhsSdR6Fields},
    {"SD R7", UhsSdR7Fields},
    {"User Defined(40bit)", UhsUserDefined40Fields},
    {"User Defined(128bit)", UhsUserDefined128Fields},
    {nullptr, nullptr},
};

// clang-format on

const SDFrameFieldEntry *UhsSdTableAt(bool response, int index)
{
    // The lists differ in length, so the same index can be valid for commands and outside for
    // responses: 20 is CMD 32 in the first and past the end in the second.
    const SDFrameTableRef *list = response ? UhsSdResponseTables : UhsSdCommandTables;
    // Has to come before the walk: with a negative index the loop below would not run at all, and
    // list[index] would read in front of the array.
    if (index < 0)
        return UhsUserCommandFields;
    // The array arrives as a bare pointer without a length, so the entries before index are
    // checked one at a time. An index far past the end stops at the null entry and never reads
    // beyond it.
    for (int i = 0; i < index; ++i) {
        // For responses and index 12 this returns at i = 11. With index 11 the loop ends after i =
        // 10, and the test in the last line finds the null name.
        if (!list[i].name)
            return UhsUserCommandFields;
    }
    // The walk has proved only the entries before index to be real. This one may still be the null
    // entry, whose table pointer is null, so its name is tested before the table is handed out.
    return list[index].name ? list[index].table : UhsUserCommandFields;
}
