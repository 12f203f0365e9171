/*
 * Supplies constant data that turns raw register, argument, response and data-block bits into
 * readable text; there is no executable logic here. A command's slot leads from SdCommandTable to
 * its name, response type and data layout, and the same slot in SdArgumentFields leads to the rows
 * for its argument. Each field list is an array of rows giving a low bit, a high bit, a display
 * mode, two mode-dependent numbers, a caption and value texts, and it ends with a sentinel row.
 * Wide data blocks are cut into 64-bit chunks, most significant first, each with its own list and
 * bit numbers from 0 to 63. The lookup arrays are positional, so their order is part of the
 * contract with the code that indexes them.
 */
#include "protocol/uhsii/core/UHSIITexts.h"

// The field-description tables of the UHS-II packet report: SD responses,
// arguments, registers and data blocks, and the UHS-II configuration,
// command, message and power-management registers. One row a line.
// clang-format off
namespace UHSIITexts {
namespace {

// The field lists carry no length, so this row is what marks their end: a bit position of -1 can't
// occur in a real row. Each list must finish with it, because a walk over a list without it would
// run past the array. It is constexpr so that it can be copied into the other tables during
// constant initialisation.
constexpr RegisterFieldText kEndRow = {-1, -1, 0, 0, 0, nullptr, {}};
// A list with nothing but the sentinel. It gives commands and responses without described fields a
// valid pointer to an empty list, which is different from the nullptr entries used in the
// configuration, command and data-chunk arrays.
const RegisterFieldText kNoFields[] = {kEndRow};

// The rows of the extension-register commands' arguments.
constexpr RegisterFieldText kMioRow = {31, 31, RegisterFieldText::Enumerated, 1, 0, "MIO", {"Memory Extension", "I/O Extension1"}};
// Applies when the MIO bit is 0: the fifth number, 0, is the MIO value the row is tied to. The
// function number then takes four bits, 27 to 30, which gives the sixteen texts. In the argument
// tables this row stands behind kMioRow, the field it depends on, and that order should be kept.
constexpr RegisterFieldText kMemorySpaceRow = {27, 30, RegisterFieldText::EnumeratedIf, 0, 0, "Memory Space", {"Function 0", "Function 1", "Function 2", "Function 3", "Function 4", "Function 5", "Function 6", "Function 7", "Function 8", "Function 9", "Function 10", "Function 11", "Function 12", "Function 13", "Function 14", "Function 15"}};
// The counterpart of the memory row for MIO equal to 1. The function number has only three bits
// here, 28 to 30, hence eight texts. The same bits therefore read differently: with 0110 in bits
// 30 to 27, the memory row gives Function 6, while the I/O row takes the upper three bits, 011,
// and gives Function 3.
constexpr RegisterFieldText kIoSpaceRow = {28, 30, RegisterFieldText::EnumeratedIf, 0, 1, "I/O Space", {"Function 0", "Function 1", "Function 2", "Function 3", "Function 4", "Function 5", "Function 6", "Function 7"}};
// Seventeen bits, 9 to 25, directly above the nine-bit length or count field. CMD48, CMD49 and
// CMD58 place the address identically, so one row serves all three tables and an edit here changes
// them together.
constexpr RegisterFieldText kExtensionAddressRow = {9, 25, RegisterFieldText::Numeric, 0, 0, "Address", {}};

} // namespace

namespace {

// R1 card status
const RegisterFieldText R1ResponseFields[] = {
    {31, 31, RegisterFieldText::BitList, 1, 0, "OUT_OF_RANGE", {nullptr, "error"}},
    {30, 30, RegisterFieldText::BitList, 1, 0, "ADDRESS_ERROR", {nullptr, "error"}},
    {29, 29, RegisterFieldText::BitList, 1, 0, "BLOCK_LEN_ERROR", {nullptr, "error"}},
    {28, 28, RegisterFieldText::BitList, 1, 0, "ERASE_SEQ_ERROR", {nullptr, "error"}},
    {27, 27, RegisterFieldText::BitList, 1, 0, "ERASE_PARAM", {nullptr, "error"}},
    {26, 26, RegisterFieldText::BitList, 1, 0, "WP_VIOLATION", {nullptr, "error"}},
    {25, 25, RegisterFieldText::BitList, 1, 0, "CARD_IS_LOCKED", {nullptr, "error"}},
    {24, 24, RegisterFieldText::BitList, 1, 0, "LOCK_UNLOCK_FAILED", {nullptr, "error"}},
    {23, 23, RegisterFieldText::BitList, 1, 0, "COM_CRC_ERROR", {nullptr, "error"}},
    {22, 22, RegisterFieldText::BitList, 1, 0, "ILLEGAL_COMMAND", {nullptr, "error"}},
    {21, 21, RegisterFieldText::BitList, 1, 0, "CARD_ECC_FAILED", {nullptr, "failure"}},
    {20, 20, RegisterFieldText::BitList, 1, 0, "CC_ERROR", {nullptr, "error"}},
    {19, 19, RegisterFieldText::BitList, 1, 0, "ERROR", {nullptr, "error"}},
    {16, 16, RegisterFieldText::BitList, 1, 0, "CSD_OVERWRITE", {nullptr, "error"}},
    {15, 15, RegisterFieldText::BitList, 1, 0, "WP_ERASE_SKIP", {"not protected", "protected"}},
    {14, 14, RegisterFieldText::BitList, 1, 0, "CARD_ECC_DISABLED", {"enabled", "disabled"}},
    {13, 13, RegisterFieldText::BitList, 1, 0, "ERASE_RESET", {"cleared", "set"}},
    {9, 12, RegisterFieldText::Enumerated, 16, 0, "CURRENT_STATE", {"idle", "ready", "ident", "stby", "tran", "data", "rcv", "prg", "dis", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "reserved forI/O mode"}},
    {8, 8, RegisterFieldText::BitList, 1, 0, "READY_FOR_DATA", {"not ready", "ready"}},
    {5, 5, RegisterFieldText::BitList, 1, 0, "APP_CMD", {"Disabled", "Enabled"}},
    {5, 5, RegisterFieldText::BitList, 1, 0, "AKE_SEQ_ERROR", {nullptr, "error"}},
    kEndRow,
};

// R3, OCR
const RegisterFieldText R3ResponseFields[] = {
    {31, 31, RegisterFieldText::BitList, 1, 0, "Card power up status bit", {nullptr, "(busy)"}},
    {30, 30, RegisterFieldText::BitList, 1, 0, "Card Capacity Status", {nullptr, "(CCS)"}},
    {24, 24, RegisterFieldText::BitList, 1, 0, "Switching to 1.8V Accepted", {nullptr, "(S18A)"}},
    {23, 23, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(3.5-3.6)"}},
    {22, 22, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(3.4-3.5)"}},
    {21, 21, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(3.3-3.4)"}},
    {20, 20, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(3.2-3.3)"}},
    {19, 19, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(3.1-3.2)"}},
    {18, 18, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(3.0-3.1)"}},
    {17, 17, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(2.9-3.0)"}},
    {16, 16, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(2.8-2.9)"}},
    {15, 15, RegisterFieldText::BitList, 1, 0, "VDD Voltage Window", {nullptr, "(2.7-2.8)"}},
    {7, 7, RegisterFieldText::BitList, 1, 0, nullptr, {nullptr, "Reserved for Low Voltage Range"}},
    kEndRow,
};

// R6
const RegisterFieldText R6ResponseFields[] = {
    {16, 31, RegisterFieldText::Numeric, 0, 0, "RCA", {}},
    {0, 15, RegisterFieldText::Numeric, 0, 0, "Status", {}},
    kEndRow,
};

// R7
const RegisterFieldText R7ResponseFields[] = {
    {8, 11, RegisterFieldText::Enumerated, 3, 0, "Voltage accepted", {"Not Defined", "2.7-3.6V", "Reserved for Low Voltage Range"}},
    {0, 7, RegisterFieldText::Numeric, 0, 0, "Echo back", {}},
    kEndRow,
};

// Chunk 0 of the CMD06 status block, bits 511 to 448. Subtract 448 from a bit number in the SD
// specification to get the row position: the maximum current at 511 to 496 becomes 48 to 63. That
// field is a plain number of milliamperes, so a raw 0x00C8 means 200.
const RegisterFieldText SwitchStatusFields1[] = {
    {48, 63, RegisterFieldText::NumericModeBase + 1, 0, 0, "Maximum current consumption (mA)", {}},
    {0, 15, RegisterFieldText::Enumerated, 4, 0, "Current Limit", {"Default 200mA", "400mA", "600mA", "800mA"}},
    kEndRow,
};

// Chunk 1 of the CMD06 status, bits 447 to 384, so the offset is 384. The function group 4 result
// at bits 391 to 388 becomes row 4 to 7, and group 3 at 387 to 384 becomes 0 to 3. In these result
// nibbles the SD standard uses 0xF to report that the requested function can't be selected, so it
// is not a function number.
const RegisterFieldText SwitchStatusFields2[] = {
    {48, 63, RegisterFieldText::Enumerated, 4, 0, "Driver Strength", {"Default Type B", "Type A", "Type C", "Type D"}},
    {32, 47, RegisterFieldText::Enumerated, 5, 0, "Command System", {"Default", "For eC", "Reserved", "OTP", "ASSD"}},
    {16, 31, RegisterFieldText::Enumerated, 5, 0, "Access mode", {"Default / SDR12", "High Speed / SDR25", "SDR50", "SDR104", "DDR50"}},
    {4, 7, RegisterFieldText::Numeric, 0, 0, "The function which can be switched in function group 4", {}},
    {0, 3, RegisterFieldText::Numeric, 0, 0, "The function which can be switched in function group 3", {}},
    kEndRow,
};

// Chunk 2 of the CMD06 status, bits 383 to 320, with offset 320. The remaining two result nibbles,
// for groups 2 and 1, begin here because the block is cut every 64 bits and not at field groups.
// The structure version at bits 375 to 368 becomes row 48 to 55 and tells how far down the block
// holds defined data: 0 stops at bit 376, 1 at bit 272.
const RegisterFieldText SwitchStatusFields3[] = {
    {60, 63, RegisterFieldText::Numeric, 0, 0, "The function which can be switched in function group 2", {}},
    {56, 59, RegisterFieldText::Numeric, 0, 0, "The function which can be switched in function group 1", {}},
    {48, 55, RegisterFieldText::Enumerated, 2, 0, "Data Structure Version", {"bits 511:376 are defined", "bits 511:272 are defined"}},
    {32, 47, RegisterFieldText::BitList, 15, 0, "Busy Status(Command System)", {nullptr, nullptr, nullptr, "eC", nullptr, nullptr, nullptr, nullptr, nullptr, "ASSD", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "VS"}},
    kEndRow,
};

// Chunk 0 of the ACMD13 SD status, bits 511 to 448. DAT_BUS_WIDTH at 511 to 510 becomes 62 to 63,
// and the card type at 495 to 480 becomes 32 to 47. The protected-area size fills the whole lower
// half of the chunk.
const RegisterFieldText SdStatusFields1[] = {
    {62, 63, RegisterFieldText::Enumerated, 4, 0, "DAT_BUS_WIDTH", {"1(default)", "reserved", "4 bit widthreserved"}},
    {61, 61, RegisterFieldText::BitList, 1, 0, "SECURED_MODE", {"Not in the mode", "In Secured Mode"}},
    {32, 47, RegisterFieldText::Enumerated, 3, 0, "SD_CARD_TYPE", {"Regular SD RD/WR Card.", "SD ROM Card", "OTP"}},
    {0, 31, RegisterFieldText::Numeric, 0, 0, "SIZE_OF_PROTECTED_AREA", {}},
    kEndRow,
};

// Chunk 1 of the SD status, bits 447 to 384. The values are printed as raw codes, not as converted
// quantities: in the SD standard a SPEED_CLASS code of 4 stands for Class 10, and AU_SIZE is a
// code as well, not a byte count. ERASE_SIZE at 423 to 408 becomes 24 to 39 after subtracting 384.
const RegisterFieldText SdStatusFields2[] = {
    {56, 63, RegisterFieldText::Numeric, 0, 0, "SPEED_CLASS", {}},
    {48, 55, RegisterFieldText::Numeric, 0, 0, "PERFORMANCE_MOVE", {}},
    {44, 47, RegisterFieldText::Numeric, 0, 0, "AU_SIZE", {}},
    {24, 39, RegisterFieldText::Numeric, 0, 0, "ERASE_SIZE", {}},
    {18, 23, RegisterFieldText::Numeric, 0, 0, "ERASE_TIMEOUT", {}},
    {16, 17, RegisterFieldText::Numeric, 0, 0, "ERASE_OFFSET", {}},
    {0, 7, RegisterFieldText::Numeric, 0, 0, "VIDEO_SPEED_CLASS", {}},
    kEndRow,
};

// Chunk 2 of the SD status, bits 383 to 320. SUS_ADDR shows why the offset matters: the
// specification places it at 367 to 346, and taking off 320 gives the 26 to 47 used here, a 22-bit
// field that crosses the middle of the chunk.
const RegisterFieldText SdStatusFields3[] = {
    {48, 57, RegisterFieldText::Numeric, 0, 0, "VSC_AU_SIZE", {}},
    {26, 47, RegisterFieldText::Numeric, 0, 0, "SUS_ADDR", {}},
    {16, 19, RegisterFieldText::Numeric, 0, 0, "APP_PERF_CLASS", {}},
    {8, 15, RegisterFieldText::Numeric, 0, 0, "PERFORMANCE_ENHANCE", {}},
    kEndRow,
};

// Chunk 3 of the SD status, bits 319 to 256. The two capability flags are at bits 313 and 312 of
// the block, which become 57 and 56 once 256 is subtracted.
const RegisterFieldText SdStatusFields4[] = {
    {57, 57, RegisterFieldText::BitList, 1, 0, "DISCARD_SUPPORT", {"No Supported", "Supported"}},
    {56, 56, RegisterFieldText::BitList, 1, 0, "FULE_SUPPORT", {"No Supported", "Supported"}},
    kEndRow,
};

// The SCR is exactly 64 bits, so row positions equal the bit numbers in the specification.
// Bit-list texts come in pairs, clear then set, starting at the lowest bit: SD_BUS_WIDTHS of 0101
// has bits 48 and 50 set and yields the 1 bit and 4 bit texts. SD_SPEC3 is tied to SD_SPEC code 2
// through its fifth number, since that code alone can't tell version 2.00 from 3.00; an SD_SPEC
// row stands directly before it.
const RegisterFieldText ScrFields[] = {
    {60, 63, RegisterFieldText::Enumerated, 1, 0, "SCR_STRUCTURE", {"SCR Version 1.0"}},
    {56, 59, RegisterFieldText::Enumerated, 3, 0, "SD_SPEC", {"Version 1.0 and 1.01", "Version 1.10", "Version 2.00 or Version 3.00 (Refer to SD_SPEC3)"}},
    {55, 55, RegisterFieldText::Numeric, 0, 0, "DATA_STAT_AFTER_ERASE", {}},
    {52, 54, RegisterFieldText::Enumerated, 5, 0, "SD_SECURITY", {"no security", "Not used", "Version 1.01", "Version 2.00", "Version 3.00"}},
    {48, 51, RegisterFieldText::BitList, 4, 0, "SD_BUS_WIDTHS", {nullptr, "1 bit (DAT0)", nullptr, "reserved", nullptr, "4 bit (DAT0-3)", nullptr, "reserved"}},
    {56, 59, RegisterFieldText::Enumerated, 3, 0, "SD_SPEC", {"Version 1.0 and 1.01", "Version 1.10", "Version 2.00 or Version 3.00 (Refer to SD_SPEC3)"}},
    {47, 47, RegisterFieldText::BitListIf, 4, 2, "SD_SPEC3", {"Version 2.00", "Version 3.00"}},
    {32, 35, RegisterFieldText::BitList, 4, 0, "CMD_SUPPORT", {nullptr, "Speed Class Control CMD20 CCC=2,4 Mandatory for SDXC card", nullptr, "Set Block Count CMD23 CCC=2,4 Mandatory for UHS104 card", nullptr, "Extension Register Single Block CMD48/49 CCC=11", nullptr, "Extension Register Multi-Block CMD58/59 CCC=11 If CMD58/59 is supported, CMD48/49 shall be supported."}},
    kEndRow,
};

// Generic Capabilities
const RegisterFieldText ConfigRegisterFields0[] = {
    {16, 23, RegisterFieldText::BitList, 3, 0, "Application Type", {"Non-SD Memory", "SD Memory", "Non-SDIO", "SDIO", "Card", "Embedded"}},
    {14, 14, RegisterFieldText::BitList, 1, 0, "DADR Length", {"4 bytes", "Reserved for future use"}},
    {8, 13, RegisterFieldText::BitList, 4, 0, "Device-specific Number of Landes and Functionality", {nullptr, "2L-HD, D0=Bi D1=Bi D2=NA D3=NA", nullptr, "2D1U-FD, D0=Dn D1=Up D2=Dn D3=NA", nullptr, "1D2U-FD, D0=Dn D1=Up D2=NA D3=Up", nullptr, "2D2U-FD, D0=Dn D1=Up D2=Dn D3=Up"}},
    kEndRow,
};

// PHY Capabilities
const RegisterFieldText ConfigRegisterFields1[] = {
    {36, 39, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_LSS_DIR"}},
    {32, 35, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_LSS_SYN"}},
    {15, 15, RegisterFieldText::BitList, 1, 0, nullptr, {"No supportting Hibernate Mode", "Supportting Hibernate Mode"}},
    {4, 5, RegisterFieldText::Numeric, 0, 0, nullptr, {"PHY Major Revision"}},
    {0, 3, RegisterFieldText::Numeric, 0, 0, nullptr, {"PHY Minor Revision"}},
    kEndRow,
};

// LINK/TRAN Capabilities
const RegisterFieldText ConfigRegisterFields2[] = {
    {32, 39, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_DATA_GAP"}},
    {20, 31, RegisterFieldText::Numeric, 0, 0, nullptr, {"MAX_BLKLEN"}},
    {16, 18, RegisterFieldText::Enumerated, 4, 0, "Device Type", {nullptr, "Host", "Device", "Reserved for CMD issuable Device"}},
    {8, 15, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_FCU"}},
    {4, 5, RegisterFieldText::Numeric, 0, 0, nullptr, {"LINK/TRAN Major Revision"}},
    {0, 3, RegisterFieldText::Numeric, 0, 0, nullptr, {"LINK/TRAN Minor Revision"}},
    kEndRow,
};

// Generic Settings
const RegisterFieldText ConfigRegisterFields4[] = {
    {63, 63, RegisterFieldText::BitList, 1, 0, "Config Completion", {"Config state", "Active State"}},
    {8, 11, RegisterFieldText::Enumerated, 5, 0, "Number of Lanes and Functionality", {"2 Lanes - operated by FD mode or 2L-HD mode", nullptr, "3 Lanes - operated by 2D1U-FD mode", "3 Lanes - operated by 1D2U-FD mode", "4 Lanes - operated by 2D2U-FD mode"}},
    {0, 0, RegisterFieldText::BitList, 1, 0, "Power Control Mode in Active.Control", {"Fast Mode", "Low Power mode"}},
    kEndRow,
};

// PHY Settings
const RegisterFieldText ConfigRegisterFields5[] = {
    {36, 39, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_LSS_DIR"}},
    {32, 35, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_LSS_SYN"}},
    {6, 7, RegisterFieldText::Enumerated, 2, 0, "Selected Transmission Speed Range", {"Range A", "Range B"}},
    {4, 5, RegisterFieldText::Numeric, 0, 0, nullptr, {"Selected PHY Major Revision"}},
    kEndRow,
};

// LINK/TRAN Settings
const RegisterFieldText ConfigRegisterFields6[] = {
    {32, 39, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_DATA_GAP"}},
    {20, 31, RegisterFieldText::Numeric, 0, 0, nullptr, {"MAX_BLKLEN"}},
    {16, 17, RegisterFieldText::Numeric, 0, 0, nullptr, {"MAX_RETRY_NUM"}},
    {8, 15, RegisterFieldText::Numeric, 0, 0, nullptr, {"N_FCU"}},
    kEndRow,
};

// Preset
const RegisterFieldText ConfigRegisterFields8[] = {
    {4, 7, RegisterFieldText::Numeric, 0, 0, "CDCP", {"Candidate DCP"}},
    {0, 3, RegisterFieldText::Numeric, 0, 0, "GN", {"Group Number"}},
    kEndRow,
};

// DEVICE_INIT
const RegisterFieldText CommandRegisterFields2[] = {
    {28, 31, RegisterFieldText::Numeric, 0, 0, "GD", {"Group Descriptor"}},
    {24, 27, RegisterFieldText::Enumerated, 16, 0, "GAP", {"Reserved", "Group Allocated Power = 360 [mW]", "Group Allocated Power = 720 [mW]", "Group Allocated Power = 1080 [mW]", "Group Allocated Power = 1440 [mW]", "Group Allocated Power = 1800 [mW]", "Group Allocated Power = 2160 [mW]", "Group Allocated Power = 2520 [mW]", "Group Allocated Power = 2880 [mW]", "Group Allocated Power = 3240 [mW]", "Group Allocated Power = 3600 [mW]", "Group Allocated Power = 3960 [mW]", "Group Allocated Power = 4320 [mW]", "Group Allocated Power = 4680 [mW]", "Group Allocated Power = 5040 [mW]", "Group Allocated Power = 5400 [mW]"}},
    {20, 23, RegisterFieldText::Enumerated, 16, 0, "DAP", {"Reserved", "Device Allocated Power = 360 [mW]", "Device Allocated Power = 720 [mW]", "Device Allocated Power = 1080 [mW]", "Device Allocated Power = 1440 [mW]", "Device Allocated Power = 1800 [mW]", "Device Allocated Power = 2160 [mW]", "Device Allocated Power = 2520 [mW]", "Device Allocated Power = 2880 [mW]", "Device Allocated Power = 3240 [mW]", "Device Allocated Power = 3600 [mW]", "Device Allocated Power = 3960 [mW]", "Device Allocated Power = 4320 [mW]", "Device Allocated Power = 4680 [mW]", "Device Allocated Power = 5040 [mW]", "Device Allocated Power = 5400 [mW]"}},
    {19, 19, RegisterFieldText::BitList, 1, 0, "CF (Completion Flag)", {"Not all Devices complete initialization", "All Devices complete initialization"}},
    kEndRow,
};

// ENUMERATE
const RegisterFieldText CommandRegisterFields3[] = {
    {28, 31, RegisterFieldText::Numeric, 0, 0, "ID_F", {"First Node ID"}},
    {24, 27, RegisterFieldText::Numeric, 0, 0, "ID_L", {"Last Node ID"}},
    kEndRow,
};

// Only the upper half of the argument carries the driver stage register value; the lower 16 bits
// are stuff bits in the SD standard and get no row.
const RegisterFieldText Cmd04ArgumentFields[] = {
    {16, 31, RegisterFieldText::Numeric, 0, 0, "DSR", {}},
    kEndRow,
};

// Bit 31 chooses between asking and switching, and each function group has a nibble below it, with
// group 1 (access mode) lowest. Argument 0x80FFFFF1 reads as Switch function with access mode 1,
// High Speed / SDR25. Its other nibbles are 0xF, the SD code for leaving a group unchanged, which
// lies beyond the listed texts. The null caption is used where the value text says enough by
// itself.
const RegisterFieldText Cmd06ArgumentFields[] = {
    {31, 31, RegisterFieldText::BitList, 1, 0, nullptr, {"Check function", "Switch function"}},
    {12, 15, RegisterFieldText::Enumerated, 4, 0, "Current limit", {"Default 200mA", "400mA", "600mA", "700mA"}},
    {8, 11, RegisterFieldText::Enumerated, 4, 0, "Drive strength", {"Default Type B", "Type A", "Type C", "Type D"}},
    {4, 7, RegisterFieldText::Enumerated, 15, 0, "Command system", {"Default", "For eC", nullptr, "OTP", "ASSD", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "eSD", nullptr, "Vendor specific"}},
    {0, 3, RegisterFieldText::Enumerated, 5, 0, "Access mode", {"Default SDR12", "High Speed / SDR25", "SDR50", "SDR104", "DDR50"}},
    kEndRow,
};

// Shared by the commands that address one card by RCA in the upper 16 bits: CMD07, CMD09, CMD10,
// CMD13, CMD15 and CMD55. A row added for one of them would appear for all six, so a command
// needing more detail should get its own table. An argument of 0xAAAA0000 gives RCA 0xAAAA.
const RegisterFieldText Cmd07ArgumentFields[] = {
    {16, 31, RegisterFieldText::Numeric, 0, 0, "RCA", {}},
    kEndRow,
};

// Laid out like the R7 response, because the card echoes both fields. The customary argument 0x1AA
// has 1 in bits 8 to 11, giving 2.7-3.6V, and 0xAA as the check pattern; a matching echo confirms
// the voltage and the link.
const RegisterFieldText Cmd08ArgumentFields[] = {
    {8, 11, RegisterFieldText::Enumerated, 3, 0, "Voltage supplied (VHS)", {"Not Defined", "2.7-3.6V", "Reserved for Low Voltage Range"}},
    {0, 7, RegisterFieldText::Numeric, 0, 0, "Check pattern", {}},
    kEndRow,
};

// The whole argument is one number, the block length in bytes, so it needs no scaling or value
// texts.
const RegisterFieldText Cmd16ArgumentFields[] = {
    {0, 31, RegisterFieldText::Numeric, 0, 0, "Block length", {}},
    kEndRow,
};

// Serves both CMD17 and CMD18. The address is reported as sent: standard-capacity cards count it
// in bytes, while high and extended capacity cards count in 512-byte blocks, and the argument
// alone doesn't reveal which applies.
const RegisterFieldText Cmd17ArgumentFields[] = {
    {0, 31, RegisterFieldText::Numeric, 0, 0, "Data dddress", {}},
    kEndRow,
};

// The control code sits in the top nibble, so argument 0x20000000 selects code 2, End Recording
// without Move. Each text carries its time limit, since the command answers with R1b and the card
// may stay busy that long.
const RegisterFieldText Cmd20ArgumentFields[] = {
    {28, 31, RegisterFieldText::Enumerated, 4, 0, "Speed Control", {"Start Recording (tMax:1S) ", "Create Dir (tMax:10ms)", "End Recording without Move (tMax:250ms)", "End Recording with Move (tMax:250ms)"}},
    kEndRow,
};

// The 32-bit count announces the length of the multi-block transfer that follows. ACMD23 has a
// separate table because its count is narrower and means something else.
const RegisterFieldText Cmd23ArgumentFields[] = {
    {0, 31, RegisterFieldText::Numeric, 0, 0, "Block count", {}},
    kEndRow,
};

// Shared by the writes CMD24 and CMD25, the write-protect commands CMD28 and CMD29 and the erase
// limits CMD32 and CMD33, which all take one 32-bit address. A change of caption here shows up in
// all six.
const RegisterFieldText Cmd24ArgumentFields[] = {
    {0, 31, RegisterFieldText::Numeric, 0, 0, "Data address", {}},
    kEndRow,
};

// Has the same layout as the CMD24 table but is kept apart for its caption, as the address selects
// where the write-protect report starts and not where data is written.
const RegisterFieldText Cmd30ArgumentFields[] = {
    {0, 31, RegisterFieldText::Numeric, 0, 0, "Write Protect data address", {}},
    kEndRow,
};

// The full 32-bit argument is taken as the code, not just its low bits: 0 is Erase, 1 is Discard
// and 2 is FULE. A stray upper bit therefore produces a number outside the three texts. The range
// to be erased is not in this argument; it comes from the preceding CMD32 and CMD33.
const RegisterFieldText Cmd38ArgumentFields[] = {
    {0, 31, RegisterFieldText::Enumerated, 3, 0, "Erase Function", {"Erase", "Discard", "FULE"}},
    kEndRow,
};

// The task ID has five bits, enough for tasks 0 to 31, and it matters only for the operation that
// aborts a single task. Argument 0x00030002 reads as task 3 with operation 2, Abort Task ID.
const RegisterFieldText Cmd43ArgumentFields[] = {
    {16, 20, RegisterFieldText::Numeric, 0, 0, "Task ID", {}},
    {0, 3, RegisterFieldText::Enumerated, 3, 0, "Operation Code", {"Reserved", "Abort Entire Queue", "Abort Task ID"}},
    kEndRow,
};

// First half of queueing a task; the start address follows in CMD45. Argument 0x40850010 decodes
// as Read from bit 30, Priority request from bit 23, task 5 from bits 16 to 20 and 16 blocks from
// the low half.
const RegisterFieldText Cmd44ArgumentFields[] = {
    {30, 30, RegisterFieldText::BitList, 1, 0, "Direction", {"Write", "Read"}},
    {23, 23, RegisterFieldText::BitList, 1, 0, "Priority", {"No priority", "Priority request"}},
    {16, 20, RegisterFieldText::Numeric, 0, 0, "Task ID", {}},
    {0, 15, RegisterFieldText::Numeric, 0, 0, "Number of Blocks", {}},
    kEndRow,
};

// Second half of queueing a task: it adds the start address to the direction, task ID and block
// count given by the CMD44 before it, so the argument has no task ID of its own.
const RegisterFieldText Cmd45ArgumentFields[] = {
    {0, 31, RegisterFieldText::Numeric, 0, 0, "Start block address", {}},
    kEndRow,
};

// Used for CMD46 and CMD47 alike. Executing a queued task needs only its ID, because CMD44 and
// CMD45 have already supplied the direction, size and address.
const RegisterFieldText Cmd46ArgumentFields[] = {
    {16, 20, RegisterFieldText::Numeric, 0, 0, "Task ID", {}},
    kEndRow,
};

// Both function-number rows are listed and the MIO bit decides which applies. The length is stored
// as one less than the real value, so the row's fourth number, 1, is added back: raw 0 means 1
// byte and raw 511 means 512. Argument 0x08002003 reads as memory, Function 1, address 0x10 and
// length 4.
const RegisterFieldText Cmd48ArgumentFields[] = {
    kMioRow,
    kMemorySpaceRow,
    kIoSpaceRow,
    kExtensionAddressRow,
    {0, 8, RegisterFieldText::Numeric, 1, 0, "Length(bytes)", {}},
    kEndRow,
};

// The low bits have two meanings, picked by Mask Write Mode at bit 26. With the mask disabled,
// bits 0 to 8 are a length stored minus one; with it enabled, bits 0 to 7 are a write mask and the
// 1 is not added. The two conditional rows overlap on purpose and must stay behind the mode row
// they depend on.
const RegisterFieldText Cmd49ArgumentFields[] = {
    kMioRow,
    kMemorySpaceRow,
    kIoSpaceRow,
    kExtensionAddressRow,
    {26, 26, RegisterFieldText::Enumerated, 1, 0, "Mask Write Mode", {"Mask Disabled", "Mask Enableed"}},
    {0, 8, RegisterFieldText::NumericIf, 1, 0, "Length(bytes)", {}},
    {0, 7, RegisterFieldText::NumericIf, 0, 1, "Mask", {}},
    kEndRow,
};

// Bit 0 gives the transfer direction as seen by the host: 1 reads from the card, 0 writes to it.
// The rest of the argument has no standard meaning.
const RegisterFieldText Cmd56ArgumentFields[] = {
    {0, 0, RegisterFieldText::BitList, 1, 0, nullptr, {"Write", "Read"}},
    kEndRow,
};

// Shared by CMD58 and CMD59. The count is stored minus one and is measured in units chosen by bit
// 26, so the two rows have to be read together: bit 26 set with a raw count of 3 means 4 units of
// 32K bytes, 128K bytes in all. The function-number rows again follow the MIO row that selects
// between them.
const RegisterFieldText Cmd58ArgumentFields[] = {
    kMioRow,
    kMemorySpaceRow,
    kIoSpaceRow,
    {26, 26, RegisterFieldText::BitList, 1, 0, "Block Unit Select", {"512 bytes", "32K bytes"}},
    kExtensionAddressRow,
    {0, 8, RegisterFieldText::Numeric, 1, 0, "Block Unit Count", {}},
    kEndRow,
};

const RegisterFieldText Acmd06ArgumentFields[] = {
    {0, 1, RegisterFieldText::BitList, 2, 0, "Bus width-", {nullptr, "1bit", nullptr, nullptr, nullptr, "4bit"}},
    kEndRow,
};

// The count is 23 bits wide, at most 8388607. It tells the card how many blocks it may erase ahead
// of the next multi-block write, which makes it a hint for speed and not a limit on the transfer,
// unlike the CMD23 count.
const RegisterFieldText Acmd23ArgumentFields[] = {
    {0, 22, RegisterFieldText::Numeric, 0, 0, "Number of blocks", {}},
    kEndRow,
};

// Bit 30 is the host's claim to handle high-capacity cards, so 0x40000000 yields SDHC or SDXC
// Supported. The card's side of this exchange is bit 30 of the R3 response, which is meaningful
// only once bit 31 there reports that power-up has finished.
const RegisterFieldText Acmd41ArgumentFields[] = {
    {30, 30, RegisterFieldText::BitList, 1, 0, nullptr, {"SDSC Only Host", "SDHC or SDXC Supported"}},
    kEndRow,
};

// Bit 0 connects or disconnects the card's pull-up resistor on the CD/DAT3 line, which hosts can
// use for card detection. The texts refer to that resistor and not to the card itself.
const RegisterFieldText Acmd42ArgumentFields[] = {
    {0, 0, RegisterFieldText::BitList, 1, 0, "Card ", {"Disconnect", "Connect"}},
    kEndRow,
};

} // namespace

// Upper 64 bits of the 128-bit CID, bits 127 to 64, so positions are the specification's numbers
// minus 64. OID (two bytes) and PNM (five bytes) hold ASCII characters, hence a display mode
// different from MID's. The table stands outside the unnamed namespace; as a const object it can
// be reached from other source files only through an earlier extern declaration.
const RegisterFieldText CidUpperFields[] = {
    {56, 63, RegisterFieldText::Numeric, 0, 0, "MID", {}},
    {40, 55, RegisterFieldText::NumericModeBase + 2, 0, 0, "OID", {}},
    {0, 39, RegisterFieldText::NumericModeBase + 2, 0, 0, "PNM", {}},
    kEndRow,
};

// Lower 64 bits of the CID, where positions equal the specification's bit numbers. The year is
// stored as an offset, and the row's fourth number, 2000, is added to it. Months count from 1, so
// text 0 is a blank placeholder that keeps January at index 1. A date field of 0x17A gives 0x17,
// or 23, for 2023 and 10 for October.
const RegisterFieldText CidLowerFields[] = {
    {56, 63, RegisterFieldText::Numeric, 0, 0, "PRV", {}},
    {24, 55, RegisterFieldText::Numeric, 0, 0, "PSN", {}},
    {12, 19, RegisterFieldText::NumericModeBase + 1, 2000, 0, "MDT(Year)", {}},
    {8, 11, RegisterFieldText::Enumerated, 13, 0, "MDT(Month)", {" ", "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"}},
    {1, 7, RegisterFieldText::Numeric, 0, 0, "CRC", {}},
    kEndRow,
};

// The rows both CSD versions' upper halves share after the structure field.
#define UHSII_CSD_UPPER_ROWS \
    {48, 55, RegisterFieldText::Numeric, 0, 0, "TAAC", {}}, \
    {40, 47, RegisterFieldText::Numeric, 0, 0, "NSAC", {}}, \
    {32, 39, RegisterFieldText::Numeric, 0, 0, "TRAN_SPEED", {}}, \
    {20, 31, RegisterFieldText::BitList, 12, 0, "CCC", {nullptr, "class 0", nullptr, "class 1", nullptr, "class 2", nullptr, "class 3", nullptr, "class 4", nullptr, "class 5", nullptr, "class 6", nullptr, "class 7", nullptr, "class 8", nullptr, "class 9", nullptr, "class 10", nullptr, "class 11"}}, \
    {16, 19, RegisterFieldText::Enumerated, 12, 0, "READ_BL_LEN", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "512 bytes", "1024 Bytes", "2048 Bytes"}}, \
    {15, 15, RegisterFieldText::Numeric, 0, 0, "READ_BL_PARTIAL", {}}, \
    {14, 14, RegisterFieldText::Numeric, 0, 0, "WRITE_BLK_MISALIGN", {}}, \
    {13, 13, RegisterFieldText::Numeric, 0, 0, "READ_BLK_MISALIGN", {}}, \
    {12, 12, RegisterFieldText::Numeric, 0, 0, "DSR_IMP", {}}, \
    {0, 9, RegisterFieldText::Numeric, 0, 0, "C_SIZE", {}},

// Upper 64 bits of a version 1.0 CSD. The shared macro ends in a comma, so it is placed between
// two rows without one of its own. In its CCC row, bit 20 stands for class 0 and each higher bit
// for the next class, so a CCC of 0x5B5 lists classes 0, 2, 4, 5, 7, 8 and 10.
const RegisterFieldText Csd10UpperFields[] = {
    {62, 63, RegisterFieldText::Numeric, 0, 0, "CSD_STRUCTURE (1.0)", {}},
    UHSII_CSD_UPPER_ROWS
    kEndRow,
};

// The first five rows must remain the current limits and C_SIZE_MULT: the CSD 2.0 list and the
// PROGRAM_CSD chunks point at the sixth row, ERASE_BLK_EN, by adding 5. Adding, removing or moving
// a row across that boundary silently shifts both. FILE_FORMAT_GRP, bit 15, is listed out of bit
// order so that it comes directly before FILE_FORMAT, whose texts are tied to a group value of 0.
// WRITE_BL_LEN codes are exponents: 9 means 512 bytes.
const RegisterFieldText Csd10LowerFields[] = {
    {59, 61, RegisterFieldText::Numeric, 0, 0, "VDD_R_CURR_MIN", {}},
    {56, 58, RegisterFieldText::Numeric, 0, 0, "VDD_R_CURR_MAX", {}},
    {53, 55, RegisterFieldText::Numeric, 0, 0, "VDD_W_CURR_MIN", {}},
    {50, 52, RegisterFieldText::Numeric, 0, 0, "VDD_W_CURR_MAX", {}},
    {47, 49, RegisterFieldText::Numeric, 0, 0, "C_SIZE_MULT", {}},
    {46, 46, RegisterFieldText::Numeric, 0, 0, "ERASE_BLK_EN", {}},
    {39, 45, RegisterFieldText::Numeric, 0, 0, "SECTOR_SIZE", {}},
    {32, 38, RegisterFieldText::Numeric, 0, 0, "WP_GRP_SIZE", {}},
    {31, 31, RegisterFieldText::Numeric, 0, 0, "WP_GRP_ENABLE", {}},
    {26, 28, RegisterFieldText::Enumerated, 6, 0, "R2W_FACTOR", {"1", "2 (write half  as fast as read)", "4", "8", "16", "32"}},
    {22, 25, RegisterFieldText::Enumerated, 12, 0, "WRITE_BL_LEN", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "512 bytes", "1024 Bytes", "2048 Bytes"}},
    {21, 21, RegisterFieldText::Numeric, 0, 0, "WRITE_BL_PARTIAL", {}},
    {14, 14, RegisterFieldText::BitList, 1, 0, "COPY", {"The contents is original", "The contents has been copied"}},
    {13, 13, RegisterFieldText::Numeric, 0, 0, "PERM_WRITE_PROTECT", {}},
    {12, 12, RegisterFieldText::Numeric, 0, 0, "TMP_WRITE_PROTECT", {}},
    {15, 15, RegisterFieldText::Numeric, 0, 0, "FILE_FORMAT_GRP", {}},
    {10, 11, RegisterFieldText::EnumeratedIf, 4, 0, "FILE_FORMAT", {"Hard disk-like file system with partition table", "DOS FAT (floppy-like) with boot sector only (no partition table)", "Universal File Format", "Others/Unknown"}},
    {1, 7, RegisterFieldText::Numeric, 0, 0, "CRC", {}},
    kEndRow,
};

// The same upper rows under a version 2.0 caption, so the report tells which layout was chosen.
// The choice has to be made before a table is picked, as neither list tests the structure field:
// its raw value is 0 for version 1.0 and 1 for 2.0. This is the last use of the shared macro,
// which is undefined right after.
const RegisterFieldText Csd20UpperFields[] = {
    {62, 63, RegisterFieldText::Numeric, 0, 0, "CSD_STRUCTURE (2.0)", {}},
    UHSII_CSD_UPPER_ROWS
    kEndRow,
};
#undef UHSII_CSD_UPPER_ROWS

// CSD 2.0 drops the current and size-multiplier fields of 1.0; the rest are
// the same rows.
const RegisterFieldText *const Csd20LowerFields = Csd10LowerFields + 5;

// The meaning of the lower fields depends on the upper ones, so several rows cover the same bits
// under different conditions. The IDX rows are tied to CTG codes 0, 3 and 4, that is LMSG, INT and
// AMSG; 0x0200 reads as LMSG with IDX STAT. The eight-bit CODE row needs sixteen texts, a clear
// and set pair per bit, with nulls holding the places of bits 1 to 6: code 0x80 reports no
// recoverable error but an unrecoverable one.
const RegisterFieldText MsgArgumentFields[] = {
    {13, 15, RegisterFieldText::Enumerated, 5, 0, "CTG", {"LMSG", nullptr, nullptr, "INT", "AMSG"}},
    {8, 11, RegisterFieldText::EnumeratedIf, 3, 0, "IDX", {"FCREG", "FCRDY", "STAT"}},
    {8, 11, RegisterFieldText::EnumeratedIf, 0, 3, "IDX", {}},
    {8, 11, RegisterFieldText::EnumeratedIf, 1, 4, "IDX", {"EBSY"}},
    {0, 7, RegisterFieldText::BitListIf, 1, 0, "CODE ", {"UNRECOVERABLE_ERROR - no error", "UNRECOVERABLE_ERROR - error"}},
    {7, 7, RegisterFieldText::BitListIf, 1, 1, "CODE ", {"UNRECOVERABLE_ERROR - no error", "UNRECOVERABLE_ERROR - error"}},
    {0, 7, RegisterFieldText::BitListIf, 8, 2, "CODE ", {"RECOVERABLE_ERROR - no error", "RECOVERABLE_ERROR - error", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "UNRECOVERABLE_ERROR- no error", "UNRECOVERABLE_ERROR - error"}},
    {7, 7, RegisterFieldText::BitListIf, 1, 4, "CODE ", {"MEMORY_ERROR - no error", "RECOVERABLE_ERROR - error"}},
    kEndRow,
};

// The flags come in three groups with matching order: support in bits 14 to 12, card state in 10
// to 8 and host requests in 2 to 0. Power down is thus PDMS at 14, PDMR at 10 and PDMN at 2, and
// power off is POFS at 12, POFR at 8 and POFN at 0. A request is meaningful only if the card
// reports support for that function.
const RegisterFieldText PowerManagementFields[] = {
    {16, 19, RegisterFieldText::Numeric, 0, 0, "Revision of Power Management Register Set", {}},
    {14, 14, RegisterFieldText::BitList, 1, 0, "PDMS", {"Not Supported", "Supported"}},
    {13, 13, RegisterFieldText::BitList, 1, 0, "PSUS", {"Not Supported", "Supported"}},
    {12, 12, RegisterFieldText::BitList, 1, 0, "POFS", {"Not Supported", "Supported"}},
    {10, 10, RegisterFieldText::BitList, 1, 0, "PDMR", {"Not in Power Down Mode", "In Power Down Mode"}},
    {9, 9, RegisterFieldText::BitList, 1, 0, "PSUR", {"Card does not expect power sustenance", "Card requests power sustenance"}},
    {8, 8, RegisterFieldText::BitList, 1, 0, "POFR", {"Not Ready", "Ready"}},
    {2, 2, RegisterFieldText::BitList, 1, 0, "PDMN", {"Normal Operation", "Power Down Request"}},
    {1, 1, RegisterFieldText::BitList, 1, 0, "PSUN", {"Host may not support Power Off Notification", "Host uses Power Off Notification to shut down power"}},
    {0, 0, RegisterFieldText::BitList, 1, 0, "POFN", {"Normal Operation", "Power Off Request"}},
    kEndRow,
};

namespace {

// The chunks of SD data blocks, one table per 64 bits.
const RegisterFieldText *const kSwitchStatusChunks[8] = {SwitchStatusFields1, SwitchStatusFields2, SwitchStatusFields3, nullptr, nullptr, nullptr, nullptr, nullptr};
// A PROGRAM_CSD block is read as CSD 2.0 whatever its structure field says.
const RegisterFieldText *const kProgramCsdChunks[2] = {Csd20UpperFields, Csd10LowerFields + 5};
// Eight chunks of 64 bits make up the 512-bit status. Entry 0 covers bits 511 to 448, and entry 3,
// bits 319 to 256, is the last with rows. The lower four are null and not kNoFields, so a chunk
// has to be checked for null before its rows are walked.
const RegisterFieldText *const kSdStatusChunks[8] = {SdStatusFields1, SdStatusFields2, SdStatusFields3, SdStatusFields4, nullptr, nullptr, nullptr, nullptr};
// A single chunk, but still an array, so that the 64-bit SCR can be handled through the same
// pointer type as the longer blocks.
const RegisterFieldText *const kScrChunks[1] = {ScrFields};

} // namespace

// Indexed by response type, so the order has to follow the enumeration that kResponseTypes counts.
// If that count grew without a new entry here, the extra slot would be null and not an empty list.
// One entry per type can't tell a CID from a CSD, although CMD09 and CMD10 both answer with R2;
// the CSD lists are therefore separate tables.
const RegisterFieldText *const ResponseFields[kResponseTypes] = {
    kNoFields, R1ResponseFields, kNoFields, CidUpperFields, R3ResponseFields, R6ResponseFields, R7ResponseFields,
};

// The index is the number at the end of each table's name, and 3, 7 and 9 are null, so a lookup
// needs both a range check and a null check. Many rows in the PHY and LINK/TRAN tables have a null
// caption and carry their label as the first text instead, so a numeric row may have its label in
// either place.
const RegisterFieldText *const ConfigRegisterFields[10] = {
    ConfigRegisterFields0, ConfigRegisterFields1, ConfigRegisterFields2, nullptr, ConfigRegisterFields4,
    ConfigRegisterFields5, ConfigRegisterFields6, nullptr, ConfigRegisterFields8, nullptr,
};

// Indexed like the configuration array, with rows only for 2 (DEVICE_INIT) and 3 (ENUMERATE) and
// null elsewhere. In DEVICE_INIT, the GAP and DAP codes count steps of 360 mW: code 3 gives 1080
// mW and code 15 gives 5400 mW, while 0 is reserved.
const RegisterFieldText *const CommandRegisterFields[6] = {
    nullptr, nullptr, CommandRegisterFields2, CommandRegisterFields3, nullptr, nullptr,
};

// CMD00 to CMD63 take slots 0 to 63 and ACMD00 to ACMD63 take 64 to 127, so ACMD41 is at 105. The
// order must agree with SdCommandTable, which uses the same index. Nothing ties an entry to its
// command except its position: dropping one line would shift each later command onto its
// neighbour's rows and leave a null at the end. Commands without described arguments get
// kNoFields, so the 128 entries are non-null.
const RegisterFieldText *const SdArgumentFields[kSdCommands] = {
    kNoFields, // CMD00
    kNoFields, // CMD01
    kNoFields, // CMD02
    kNoFields, // CMD03
    Cmd04ArgumentFields,
    kNoFields, // CMD05
    Cmd06ArgumentFields,
    Cmd07ArgumentFields,
    Cmd08ArgumentFields,
    Cmd07ArgumentFields, // as CMD09
    Cmd07ArgumentFields, // as CMD10
    kNoFields, // CMD11
    kNoFields, // CMD12
    Cmd07ArgumentFields, // as CMD13
    kNoFields, // CMD14
    Cmd07ArgumentFields, // as CMD15
    Cmd16ArgumentFields,
    Cmd17ArgumentFields,
    Cmd17ArgumentFields, // as CMD18
    kNoFields, // CMD19
    Cmd20ArgumentFields,
    kNoFields, // CMD21
    kNoFields, // CMD22
    Cmd23ArgumentFields,
    Cmd24ArgumentFields,
    Cmd24ArgumentFields, // as CMD25
    kNoFields, // CMD26
    kNoFields, // CMD27
    Cmd24ArgumentFields, // as CMD28
    Cmd24ArgumentFields, // as CMD29
    Cmd30ArgumentFields,
    kNoFields, // CMD31
    Cmd24ArgumentFields, // as CMD32
    Cmd24ArgumentFields, // as CMD33
    kNoFields, // CMD34
    kNoFields, // CMD35
    kNoFields, // CMD36
    kNoFields, // CMD37
    Cmd38ArgumentFields,
    kNoFields, // CMD39
    kNoFields, // CMD40
    kNoFields, // CMD41
    kNoFields, // CMD42
    Cmd43ArgumentFields,
    Cmd44ArgumentFields,
    Cmd45ArgumentFields,
    Cmd46ArgumentFields,
    Cmd46ArgumentFields, // as CMD47
    Cmd48ArgumentFields,
    Cmd49ArgumentFields,
    kNoFields, // CMD50
    kNoFields, // CMD51
    kNoFields, // CMD52
    kNoFields, // CMD53
    kNoFields, // CMD54
    Cmd07ArgumentFields, // as CMD55
    Cmd56ArgumentFields,
    kNoFields, // CMD57
    Cmd58ArgumentFields,
    Cmd58ArgumentFields, // as CMD59
    kNoFields, // CMD60
    kNoFields, // CMD61
    kNoFields, // CMD62
    kNoFields, // CMD63
    kNoFields, // ACMD00
    kNoFields, // ACMD01
    kNoFields, // ACMD02
    kNoFields, // ACMD03
    kNoFields, // ACMD04
    kNoFields, // ACMD05
    Acmd06ArgumentFields,
    kNoFields, // ACMD07
    kNoFields, // ACMD08
    kNoFields, // ACMD09
    kNoFields, // ACMD10
    kNoFields, // ACMD11
    kNoFields, // ACMD12
    kNoFields, // ACMD13
    kNoFields, // ACMD14
    kNoFields, // ACMD15
    kNoFields, // ACMD16
    kNoFields, // ACMD17
    kNoFields, // ACMD18
    kNoFields, // ACMD19
    kNoFields, // ACMD20
    kNoFields, // ACMD21
    kNoFields, // ACMD22
    Acmd23ArgumentFields,
    kNoFields, // ACMD24
    kNoFields, // ACMD25
    kNoFields, // ACMD26
    kNoFields, // ACMD27
    kNoFields, // ACMD28
    kNoFields, // ACMD29
    kNoFields, // ACMD30
    kNoFields, // ACMD31
    kNoFields, // ACMD32
    kNoFields, // ACMD33
    kNoFields, // ACMD34
    kNoFields, // ACMD35
    kNoFields, // ACMD36
    kNoFields, // ACMD37
    kNoFields, // ACMD38
    kNoFields, // ACMD39
    kNoFields, // ACMD40
    Acmd41ArgumentFields,
    Acmd42ArgumentFields,
    kNoFields, // ACMD43
    kNoFields, // ACMD44
    kNoFields, // ACMD45
    kNoFields, // ACMD46
    kNoFields, // ACMD47
    kNoFields, // ACMD48
    kNoFields, // ACMD49
    kNoFields, // ACMD50
    kNoFields, // ACMD51
    kNoFields, // ACMD52
    kNoFields, // ACMD53
    kNoFields, // ACMD54
    kNoFields, // ACMD55
    kNoFields, // ACMD56
    kNoFields, // ACMD57
    kNoFields, // ACMD58
    kNoFields, // ACMD59
    kNoFields, // ACMD60
    kNoFields, // ACMD61
    kNoFields, // ACMD62
    kNoFields, // ACMD63
};

// Each record holds the display name, response type, data kind, chunk list and data size in bits.
// For FieldListData the size must be 64 times the number of chunks: 512 goes with 8, 128 with 2
// and 64 with 1. The extension-register commands have data but no chunk list, since their contents
// are not described by fixed rows. Reserved numbers keep their records so that the slot stays
// computable: CMD06 is slot 6, a function switch with a 512-bit status, while ACMD06 is slot 70, a
// bus-width command without data.
const SdCommandRecord SdCommandTable[kSdCommands] = {
    {"CMD00 (GO_IDLE_STATE)", ResponseNone, NoData, nullptr, 0},
    {"CMD01 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD02 (SEND_OP_COND)", ResponseR2, NoData, nullptr, 0},
    {"CMD03 (SEND_RELATIVE_ADDR)", ResponseR6, NoData, nullptr, 0},
    {"CMD04 (SET_DSR)", ResponseNone, NoData, nullptr, 0},
    {"CMD05 (IO_SEND_OP_COND)", ResponseNone, NoData, nullptr, 0},
    {"CMD06 (SWITCH_FUNC)", ResponseR1, FieldListData, kSwitchStatusChunks, 512},
    {"CMD07 (SELECT/DESELECT_CARD)", ResponseR1, NoData, nullptr, 0},
    {"CMD08 (SEND_IF_COND)", ResponseR7, NoData, nullptr, 0},
    {"CMD09 (SEND_CSD)", ResponseR2, NoData, nullptr, 0},
    {"CMD10 (SEND_CID)", ResponseR2, NoData, nullptr, 0},
    {"CMD11 (VOLTAGE_SWITCH)", ResponseR1, NoData, nullptr, 0},
    {"CMD12 (STOP_TRANSMISSION)", ResponseR1b, NoData, nullptr, 0},
    {"CMD13 (SEND_STATUS)", ResponseR1, NoData, nullptr, 0},
    {"CMD14 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD15 (GO_INACTIVE_STATE)", ResponseNone, NoData, nullptr, 0},
    {"CMD16 (SET_BLOCKLEN)", ResponseR1, NoData, nullptr, 0},
    {"CMD17 (READ_SINGLE_BLOCK)", ResponseR1, NoData, nullptr, 0},
    {"CMD18 (READ_MULTIPLE_BLOCK)", ResponseR1, NoData, nullptr, 0},
    {"CMD19 (SEND_TUNING_BLOCK)", ResponseR1, NoData, nullptr, 0},
    {"CMD20 (SPEED_CLASS_CONTROL)", ResponseR1b, NoData, nullptr, 0},
    {"CMD21 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD22 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD23 (SET_BLOCK_COUNT)", ResponseR1, NoData, nullptr, 0},
    {"CMD24 (WRITE_BLOCK)", ResponseR1, NoData, nullptr, 0},
    {"CMD25 (WRITR_MULTIPLE_BLOCK)", ResponseR1, NoData, nullptr, 0},
    {"CMD26 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD27 (PROGRAM_CSD)", ResponseR1, FieldListData, kProgramCsdChunks, 128},
    {"CMD28 (SET_WRITE_PROT)", ResponseR1b, NoData, nullptr, 0},
    {"CMD29 (CLR_WRITE_PROT)", ResponseR1b, NoData, nullptr, 0},
    {"CMD30 (SEND_WRITE_PROT)", ResponseR1, NoData, nullptr, 0},
    {"CMD31 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD32 (ERASE_WR_BLK_START)", ResponseR1, NoData, nullptr, 0},
    {"CMD33 (ERASE_WR_BLK_END)", ResponseR1, NoData, nullptr, 0},
    {"CMD34 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD35 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD36 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD37 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD38 (ERASE)", ResponseR1b, NoData, nullptr, 0},
    {"CMD39 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD40 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD41 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD42 (LOCK_UNLOCK)", ResponseR1, NoData, nullptr, 0},
    {"CMD43 (Q_MANAGEMENT)", ResponseR1b, NoData, nullptr, 0},
    {"CMD44 (Q_TASK_INFO_A", ResponseR1, NoData, nullptr, 0},
    {"CMD45 (Q_TASK_INFO_B)", ResponseR1, NoData, nullptr, 0},
    {"CMD46 (Q_RD_TASK)", ResponseR1, NoData, nullptr, 0},
    {"CMD47 (Q_WR_TASK)", ResponseR1, NoData, nullptr, 0},
    {"CMD48 (READ_EXTENSION_REGISTER_SINGLE_BLOCK)", ResponseR1, ExtensionRegisterData, nullptr, 0},
    {"CMD49 (WRITE_EXTENSION_REGISTER_SINGLE_BLOCK)", ResponseR1, ExtensionRegisterData, nullptr, 0},
    {"CMD50 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD51 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD52 (IO_RW_DIRECT)", ResponseNone, NoData, nullptr, 0},
    {"CMD53 (IO_RW_EXTENDED)", ResponseNone, NoData, nullptr, 0},
    {"CMD54 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD55 (APP_CMD)", ResponseR1, NoData, nullptr, 0},
    {"CMD56 (GEN_CMD)", ResponseR1, NoData, nullptr, 0},
    {"CMD57 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD58 (READ_EXTENSION_REGISTER_MULTI-BLOCK)", ResponseR1, ExtensionRegisterData, nullptr, 0},
    {"CMD59 (WRITE_EXTENSION_REGISTER_MULTI-BLOCK)", ResponseR1, ExtensionRegisterData, nullptr, 0},
    {"CMD60 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD61 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD62 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"CMD63 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD00 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD01 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD02 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD03 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD04 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD05 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD06 (SET_BUS_WIDTH)", ResponseR1, NoData, nullptr, 0},
    {"ACMD07 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD08 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD09 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD10 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD11 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD12 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD13 (SD_STATUS)", ResponseR1, FieldListData, kSdStatusChunks, 512},
    {"ACMD14 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD15 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD16 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD17 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD18 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD19 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD20 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD21 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD22 (SEND_NUM_WR_ERASE_COUNT)", ResponseR1, NoData, nullptr, 0},
    {"ACMD23 (SET_WR_BLK_ERASE_COUNT)", ResponseR1, NoData, nullptr, 0},
    {"ACMD24 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD25 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD26 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD27 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD28 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD29 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD30 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD31 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD32 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD33 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD34 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD35 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD36 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD37 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD38 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD39 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD40 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD41 (SD_APP_OP_COND)", ResponseR3, NoData, nullptr, 0},
    {"ACMD42 (SET_CLR_CARD_DETECT)", ResponseR1, NoData, nullptr, 0},
    {"ACMD43 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD44 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD45 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD46 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD47 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD48 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD49 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD50 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD51 (SEND_SCR)", ResponseR1, FieldListData, kScrChunks, 64},
    {"ACMD52 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD53 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD54 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD55 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD56 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD57 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD58 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD59 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD60 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD61 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD62 (Reserved)", ResponseNone, NoData, nullptr, 0},
    {"ACMD63 (Reserved)", ResponseNone, NoData, nullptr, 0},
};

} // namespace UHSIITexts
// clang-format on
