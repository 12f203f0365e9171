/*
 * Holds constant tables that describe eMMC frames of 48 and 136 bits; nothing runs here. A row
 * gives a name, a short label, the width in bits and the highest bit, then, where present, a fixed
 * value, a sub-list, value texts and a description. A lookup goes from the command or response
 * list at the end to a frame table, and from its register rows into a sub-list. The rows written
 * out run from high to low bits without gap or overlap, so each highest bit is the one before less
 * its width. No count is kept: a closing row marks the end.
 */
#include "SDFrameFields.h"

// The eMMC frames field by field, as the JEDEC standard lays them out: the
// device status, CSD, CID and OCR registers, the responses R1 to R5, the
// commands of their own, and the two lists the eMMC trigger editors and the
// eMMC settings page pick from. The lists also name the generic tables and
// the command tables eMMC shares with SD.
//
// One row a line: the tables are read against the frame layouts, column by
// column, so they stay out of the formatter's way.
// clang-format off

// Register sub-lists, numbered in the register's own bits (the CSD and CID
// as bits 127 to 1, where the R2 frame carries them).
const SDFrameFieldEntry MmcDeviceStatusHigh[] = {
    {"ADDRESS_OUT_OF_RANGE", "A", 1, 31, nullptr, nullptr, ErrorBitTexts, 0, "The command's address argument was out of the allowed range for this device."},
    {"ADDRESS_MISALIGN", "A", 1, 30, nullptr, nullptr, ErrorBitTexts, 0, "The command's address argument (in accor-dance with the currently set block length) positions the first data block misaligned to the Device physical blocks."},
    {"BLOCK_LEN_ERROR", "B", 1, 29, nullptr, nullptr, ErrorBitTexts, 0, "The argument of SET_BLOCKLEN exceeds the largest block length the Device supports, or the block length set before is not allowed for the current command."},
    {"ERASE_SEQ_ERROR", "E", 1, 28, nullptr, nullptr, ErrorBitTexts, 0, "An error in the sequence of erase commands occurred."},
    {"ERASE_PARAM", "E", 1, 27, nullptr, nullptr, ErrorBitTexts, 0, "An invalid selection of write-blocks for erase occurred."},
    {"WP_VIOLATION", "W", 1, 26, nullptr, nullptr, ProtectBitTexts, 0, "Attempts to write to a protected block."},
    {"CARD_IS_LOCKED", "C", 1, 25, nullptr, nullptr, LockBitTexts, 0, "When set, signals that the Device is locked by the host."},
    {"LOCK_UNLOCK_FAIL", "L", 1, 24, nullptr, nullptr, ErrorBitTexts, 0, "Set when a sequence or password error has been detected in lock/unlock Device command."},
    {"COM_CRC_ERROR", "C", 1, 23, nullptr, nullptr, ErrorBitTexts, 0, "The CRC check of the command failed."},
    {"ILLEGAL_COMMAND", "I", 1, 22, nullptr, nullptr, ErrorBitTexts, 0, "Command not legal for the Device state."},
    {"DEVICE_ECC_FAILED", "C", 1, 21, nullptr, nullptr, SuccessBitTexts, 0, "Device internal ECC was applied but failed to correct the data."},
    {"CC_ERROR", "C", 1, 20, nullptr, nullptr, ErrorBitTexts, 0, "(Undefined by the standard) A Device error occurred, which is not related to the host command."},
    {"ERROR", "E", 1, 19, nullptr, nullptr, ErrorBitTexts, 0, "(Undefined by the standard) A generic Device error related to the (and detected during) execution of the last host command (e.g. read or write failures)."},
    {"reserved", "r", 1, 18, nullptr, nullptr, nullptr, 0, "obsolete"},
    {"reserved", "r", 1, 17, nullptr, nullptr, nullptr, 0, "obsolete"},
    {"CID/CSD_OVERWRITE", "C", 1, 16, nullptr, nullptr, ErrorBitTexts, 0, "The CID register was already written and cannot be written again, or the read-only part of the CSD does not match the Device, or the command tried to reverse the copy or the permanent write-protect bit."},
    EndOfTableRow,
};

// The lower half of the status register, bits 15 to 0. MmcR1Fields places it at frame bits 23 to
// 8, so a status bit sits 8 higher in the frame. The widths add up to 16: CURRENT_STATE takes 4
// bits from bit 12 down to 9, which is why READY_FOR_DATA follows at 8. A status of 00000900h has
// bit 8 set and 0100b in bits 12 to 9, so it reads as ready for data with state number 4.
const SDFrameFieldEntry MmcDeviceStatusLow[] = {
    {"WP_ERASE_SKIP", "W", 1, 15, nullptr, nullptr, ProtectBitTexts, 0, "Only partial address space was erased due to existing write protected blocks."},
    {"reserved", "r", 1, 14, nullptr, nullptr, nullptr, 0, nullptr},
    {"ERASE_RESET", "E", 1, 13, nullptr, nullptr, EraseResetBitTexts, 0, "An erase sequence was cleared before exe-cuting because an out of erase sequence command was received. (commands other than CMD35, CMD36, CMD38 or CMD13)"},
    {"CURRENT_STATE", "CUR_STATE", 4, 12, nullptr, nullptr, MmcCurrentStateTexts, 0, "The state of the Device when it received the command; a state change caused by the command shows in the response to the next command. The four bits hold a number from 0 to 15."},
    {"READY_FOR_DATA", "R", 1, 8, nullptr, nullptr, ReadyBitTexts, 0, "Corresponds to buffer empty signaling on the bus."},
    {"SWITCH_ERROR", "S", 1, 7, nullptr, nullptr, SwitchErrorTexts, 0, "If set, the Device did not switch to the expected mode as requested by the SWITCH command."},
    {"EXCEPTION_EVENT", "S", 1, 6, nullptr, nullptr, ExceptionEventTexts, 0, "An exception bit of the EXCEPTION_EVENTS_STATUS field in the EXT_CSD register is set; the host reads that field to learn which exception occurred."},
    {"APP_CMD", "A", 1, 5, nullptr, nullptr, AppCmdBitTexts, 0, "The device will expect ACMD, or an indication that the command has been interpreted as ACMD."},
    {"reserved", "r", 1, 4, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 2, 3, nullptr, nullptr, nullptr, 0, "Reserved for application specific commands"},
    {"reserved", "r", 2, 1, nullptr, nullptr, nullptr, 0, "Reserved for manufacturer test mode"},
    EndOfTableRow,
};

// No row crosses a byte boundary, so a field that does is split and its rows have to be joined to
// get the value. C_SIZE comes as 2, 8 and 2 bits: 3, FFh and 3 give 3 x 1024 + 255 x 4 + 3 = 4095.
// WRITE_BL_LEN 9h (1001b) shows as 2 in the upper row and 1 in the lower, so both rows repeat the
// texts of the whole value. TAAC and TRAN_SPEED need separate multiplier texts: code 6 is 2.5 in
// one and 2.6 in the other, code Bh 5.0 and 5.2.
const SDFrameFieldEntry MmcCsdFields[] = {
    {"CSD_STRUCTURE", "CS", 2, 127, nullptr, nullptr, MmcCsdStructureTexts, 0, "CSD_STRUCTURE describes the version of the CSD structure."},
    {"SPEC_VERS", "S_VER", 4, 125, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 2, 121, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"TAAC", "r", 1, 119, nullptr, nullptr, nullptr, 0, "reserved"},
    {"TAAC", "TAACM", 4, 118, nullptr, nullptr, TaacValueTexts, 0, "Multiplier factor\n0 = reserved\n1 = 1.0, 2 = 1.2, 3 = 1.3\n4 = 1.5, 5 = 2.0, 6 = 2.5\n7 = 3.0, 8 = 3.5, 9 = 4.0\nA = 4.5, B = 5.0, C = 5.5\nD = 6.0, E = 7.0, F = 8.0"},
    {"TAAC", "TAACU", 3, 114, nullptr, nullptr, TaacUnitTexts, 0, "Time unit"},
    {"NSAC", "NSAC", 8, 111, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"TRAN_SPEED", "r", 1, 103, nullptr, nullptr, nullptr, 0x8000, "reserved"},
    {"TRAN_SPEED", "TRANM", 4, 102, nullptr, nullptr, TranSpeedValueTexts, 0, "Multiplier factor\n0 = reserved\n1 = 1.0, 2 = 1.2, 3 = 1.3\n4 = 1.5, 5 = 2.0, 6 = 2.6\n7 = 3.0, 8 = 3.5, 9 = 4.0\nA = 4.5, B = 5.2, C = 5.5\nD = 6.0, E = 7.0, F = 8.0"},
    {"TRAN_SPEED", "TRANF", 3, 98, nullptr, nullptr, TranSpeedUnitTexts, 0, "Frequency unit"},
    {"Card Command Classes\n[7:0]", "CCC", 8, 95, nullptr, nullptr, nullptr, 0x8000, "Bit 0 - Class 0\nBit 1 - Class 1\n\t.\n\t.\n\t.\nBit 7 - Class 7"},
    {"Card Command Classes\n[11:8]", "CCC", 4, 87, nullptr, nullptr, nullptr, 0x8000, "Bit 8 - Class 8\nBit 9 - Class 9\n\t.\n\t.\n\t.\nBit 11 - Class 11"},
    {"READ_BL_LEN", "RBL", 4, 83, nullptr, nullptr, MmcReadBlLenTexts, 0, "0h = 1 Byte, 1h = 2 Bytes, 2h = 4 Bytes\n3h = 8 Bytes, 4h = 16 Bytes, 5h = 32 Bytes\n6h = 64 Bytes, 7h = 128 Bytes, 8h = 256 Bytes\n9h = 512 Bytes, Ah = 1024 Bytes, Bh = 2048 Bytes\nCh = 4096 Bytes, Dh = 8192 Bytes, Eh = 16k Bytes\nFh = Extension, the length is given in the EXT_CSD register"},
    {"READ_BL_PARTIAL", "R", 1, 79, nullptr, nullptr, nullptr, 0, nullptr},
    {"WRITE_BLK_MISALIGN", "W", 1, 78, nullptr, nullptr, nullptr, 0, "Crossing physical block boundaries is \n0 Invalid\n1 Allowed"},
    {"READ_BLK_MISALIGN", "R", 1, 77, nullptr, nullptr, nullptr, 0, "Crossing physical block boundaries is \n0 Invalid\n1 Allowed"},
    {"DSR_IMP", "D", 1, 76, nullptr, nullptr, nullptr, 0, "0 no DSR implemented\n1 DSR implemented"},
    {"reserved", "r", 2, 75, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[11:10]", "C", 2, 73, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[9:2]", "CSize", 8, 71, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[1:0]", "CSize", 2, 63, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"VDD_R_CURR_MIN", "VRMIN", 3, 61, nullptr, nullptr, VddCurrMinTexts, 0, nullptr},
    {"VDD_R_CURR_MAX", "VRMAX", 3, 58, nullptr, nullptr, VddCurrMaxTexts, 0, nullptr},
    {"VDD_W_CURR_MIN", "VWMIN", 3, 55, nullptr, nullptr, VddCurrMinTexts, 0, nullptr},
    {"VDD_W_CURR_MAX", "VWMAX", 3, 52, nullptr, nullptr, VddCurrMaxTexts, 0, nullptr},
    {"C_SIZE_MULT[2:1]", "CMUL", 2, 49, nullptr, nullptr, nullptr, 0, "0h MULT = 4\n1h MULT = 8\n2h MULT = 16\n3h MULT = 32\n4h MULT = 64\n5h MULT = 128\n6h MULT = 256\n7h MULT = 512"},
    {"C_SIZE_MULT[0]", "C", 1, 47, nullptr, nullptr, nullptr, 0, "0h MULT = 4\n1h MULT = 8\n2h MULT = 16\n3h MULT = 32\n4h MULT = 64\n5h MULT = 128\n6h MULT = 256\n7h MULT = 512"},
    {"ERASE_GRP_SIZE", "E_GRP_SIZE", 5, 46, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"ERASE_GRP_MULT", "E_GRP_MUL", 2, 41, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"ERASE_GRP_MULT", "E_GRP_MUL", 3, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"WP_GRP_SIZE", "WP_SIZE", 5, 36, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"WP_GRP_ENABLE", "W", 1, 31, nullptr, nullptr, nullptr, 0, nullptr},
    {"DEFAULT_ECC", "D", 2, 30, nullptr, nullptr, nullptr, 0, nullptr},
    {"R2W_FACTOR", "R2W", 3, 28, nullptr, nullptr, nullptr, 0, "Value\tMultiples of read\n\taccess time\n0\t1\n1\t2\n2\t4\n3\t8\n4\t16\n5\t32\n6,7\tReserved"},
    {"WRITE_BL_LEN[3:2]", "WBL", 2, 25, nullptr, nullptr, nullptr, 0, "9h (512 Bytes)\nAh (1024 Bytes)\nBh (2048 Bytes)"},
    {"WRITE_BL_LEN[1:0]", "WBL", 2, 23, nullptr, nullptr, nullptr, 0, "9h (512 Bytes)\nAh (1024 Bytes)\nBh (2048 Bytes)"},
    {"WRITE_BL_PARTIAL", "W", 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 4, 20, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"CONTENT_PROT_APP", "C", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"FILE_FORMAT_GRP", "F", 1, 15, nullptr, nullptr, nullptr, 0, nullptr},
    {"COPY", "C", 1, 14, nullptr, nullptr, nullptr, 0, nullptr},
    {"PERM_WRITE_PROTECT", "P", 1, 13, nullptr, nullptr, nullptr, 0, nullptr},
    {"TMP_WRITE_PROTECT", "T", 1, 12, nullptr, nullptr, nullptr, 0, nullptr},
    {"FILE_FORMAT", "FF", 2, 11, nullptr, nullptr, nullptr, 0, "When FILE_FORMAT_GRP is 1, FILE_FORMAT is reserved\n\nWhen FILE_FORMAT_GRP is 0:\nFILE_FORMAT\n  0 = Hard disk-like\n  1 = DOS FAT\n  2 Universal File\n  3 Others/Unknown"},
    {"ECC", "ECC", 2, 9, nullptr, nullptr, MmcEccTexts, 0, nullptr},
    {"CRC", "CRC", 7, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Bits 127 to 1 of the CID, the last 7 being the register's own CRC. Fields longer than a byte are
// split into byte rows, highest byte first: a serial number of 12345678h shows as 12h, 34h, 56h
// and 78h, and the six product name rows give one ASCII character each, in reading order. A
// revision byte of 12h is two BCD digits and means 1.2, not 18. The year code alone names two
// years 16 apart (4h is 2001 or 2017); the EXT_CSD revision decides between them, and this frame
// does not carry it.
const SDFrameFieldEntry MmcCidFields[] = {
    {"Manufacturer ID", "MID", 8, 127, nullptr, nullptr, nullptr, 0x8000, "An 8-bit binary number that identifies the card manufacturer."},
    {"reserved", "r", 6, 119, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"CBX", "CBX", 2, 113, nullptr, nullptr, CbxTexts, 0, "CBX indicates the device type."},
    {"OEM/Application ID\n[7:0]", "OID[7:0]", 8, 111, nullptr, nullptr, nullptr, 0x8000, "OID is an 8-bit binary number that identifies the Device OEM and/or the Device contents."},
    {"Product name\n[47:40]", "PNM[47:40]", 8, 103, nullptr, nullptr, nullptr, 0x8000, "The product name is a string, 6-character ASCII string"},
    {"Product name\n[39:32]", "PNM[39:32]", 8, 95, nullptr, nullptr, nullptr, 0x8000, "The product name is a string, 6-character ASCII string"},
    {"Product name\n[31:24]", "PNM[31:24]", 8, 87, nullptr, nullptr, nullptr, 0x8000, "The product name is a string, 6-character ASCII string"},
    {"Product name\n[23:16]", "PNM[23:16]", 8, 79, nullptr, nullptr, nullptr, 0x8000, "The product name is a string, 6-character ASCII string"},
    {"Product name\n[15:8]", "PNM[15:8]", 8, 71, nullptr, nullptr, nullptr, 0x8000, "The product name is a string, 6-character ASCII string"},
    {"Product name\n[7:0]", "PNM[7:0]", 8, 63, nullptr, nullptr, nullptr, 0x8000, "The product name is a string, 6-character ASCII string"},
    {"Product revision", "PRV", 8, 55, nullptr, nullptr, nullptr, 0x8000, "The product revision is composed of two Binary Coded Decimal (BCD) digits, four bits each, representing an \"n.m\" revision number."},
    {"Product serial number\n[31:24]", "PSN[31:24]", 8, 47, nullptr, nullptr, nullptr, 0x8000, "The Serial Number is 32 bits of binary number."},
    {"Product serial number\n[23:16]", "PSN[23:16]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "The Serial Number is 32 bits of binary number."},
    {"Product serial number\n[15:8]", "PSN[15:8]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "The Serial Number is 32 bits of binary number."},
    {"Product serial number\n[7:0]", "PSN[7:0]", 8, 23, nullptr, nullptr, nullptr, 0x8000, "The Serial Number is 32 bits of binary number."},
    {"Manufacturing Month Code", "MDT[7:4]", 4, 15, nullptr, nullptr, MdtMonthTexts, 0, nullptr},
    {"Manufacturing Year Code", "MDT[3:0]", 4, 11, nullptr, nullptr, MdtYearTexts, 0, "     EXT_CSD_REV[192] > 4\n0h 1997 or 2013\n1h 1998 or 2014\n2h 1999 or 2015\n3h 2000 or 2016\n4h 2001 or 2017\n5h 2002 or 2018\n6h 2003 or 2019\n7h 2004 or 2020\n8h 2005 or 2021\n\t.\n\t."},
    {"CRC", "CRC", 7, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// One table serves both MmcR3Fields, the device's answer, and MmcCmd1Fields, the host's argument,
// so a change here shows in both. The bits are the register's own, 31 to 0; both frames place them
// 8 higher, so bit 31 is frame bit 39 and bit 7 is frame bit 15. Each voltage row is one bit wide.
// Short labels stand at bits 23 and 15, where a byte begins, and at bit 7; the voltage rows
// between have a null label, so code that shows labels has to expect null.
const SDFrameFieldEntry MmcOcrFields[] = {
    {"Card power up status bit", "C", 1, 31, nullptr, nullptr, nullptr, 0, "This bit is set to LOW if the Device has not finished the power up routine."},
    {"Access mode", "A", 2, 30, nullptr, nullptr, AccessModeTexts, 0, nullptr},
    {"reserved", "r", 5, 28, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"3.5-3.6V", "VDD_VOLT", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.4-3.5V", nullptr, 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.3-3.4V", nullptr, 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.2-3.3V", nullptr, 1, 20, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.1-3.2V", nullptr, 1, 19, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.0-3.1V", nullptr, 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.9-3.0V", nullptr, 1, 17, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.8-2.9V", nullptr, 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.7-2.8V", "VDD_VOLT", 1, 15, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.5-2.6V", nullptr, 1, 14, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.4-2.5V", nullptr, 1, 13, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.3-2.4V", nullptr, 1, 12, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.2-2.3V", nullptr, 1, 11, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.1-2.2V", nullptr, 1, 10, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.0-2.1V", nullptr, 1, 9, nullptr, nullptr, nullptr, 0, nullptr},
    {"1.9-2.0V", nullptr, 1, 8, nullptr, nullptr, nullptr, 0, nullptr},
    {"1.7-1.95V", "V", 1, 7, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 7, 6, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

// Responses. R2 and R3 open with the check bits instead of a command index,
// and R3 closes with check bits instead of a CRC.
const SDFrameFieldEntry MmcR1Fields[] = {
    StartBitRow,
    CardTxBitRow,
    CommandIndexRow,
    {"Device Status", "Status", 16, 39, nullptr, MmcDeviceStatusHigh, nullptr, 0, nullptr},
    {"Device Status", "Status", 16, 23, nullptr, MmcDeviceStatusLow, nullptr, 0, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// A frame of 136 bits: 1 start bit, 1 transmission bit, 6 check bits, 127 register bits and the
// end bit. The register row starts at frame bit 127 and MmcCsdFields counts in the same bits, so
// no shift applies, unlike the 8 bits between register and frame in R1 and R3. There is no CrcRow
// because the CRC belongs to the register and closes MmcCsdFields at bits 7 to 1; adding one would
// cover those bits twice.
const SDFrameFieldEntry MmcR2CsdFields[] = {
    {"Start", "S", 1, 135, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Transmission bit", "T", 1, 134, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Check bits", "Check", 6, 133, "111111b", nullptr, nullptr, 0x18400, nullptr},
    {"CSD Register", "CSD", 127, 127, nullptr, MmcCsdFields, nullptr, 0, nullptr},
    EndBitRow,
    EndOfTableRow,
};

// The same frame as MmcR2CsdFields with the CID sub-list in place of the CSD. The head holds the
// check bits 111111b for either register, so nothing in it tells a CID from a CSD: which table
// fits depends on the command that was answered, and MmcResponseTables offers both. A change to
// the frame rows has to be made in the two tables alike. The CRC again comes from the sub-list.
const SDFrameFieldEntry MmcR2CidFields[] = {
    {"Start", "S", 1, 135, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Transmission bit", "T", 1, 134, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Check bits", "Check", 6, 133, "111111b", nullptr, nullptr, 0x18400, nullptr},
    {"CID Register", "CID", 127, 127, nullptr, MmcCidFields, nullptr, 0, nullptr},
    EndBitRow,
    EndOfTableRow,
};

// The widths are 1 + 1 + 6 + 32 + 7 + 1 = 48, with the OCR at frame bits 39 to 8. Both groups of
// check bits are fixed to ones, 6 in front and 7 behind. CommandIndexRow or CrcRow would be
// misleading here: read as an index, 111111b would be command 63, and the 7 ones are no checksum
// over the frame.
const SDFrameFieldEntry MmcR3Fields[] = {
    {"Start", "S", 1, 47, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Transmission bit", "T", 1, 46, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Check bits", "Check", 6, 45, "111111b", nullptr, nullptr, 0x18400, nullptr},
    {"OCR Register", "OCR", 32, 39, nullptr, MmcOcrFields, nullptr, 0, nullptr},
    {"Check bits", "Check", 7, 7, "1111111b", nullptr, nullptr, 0x18400, nullptr},
    EndBitRow,
    EndOfTableRow,
};

// R4 and R5 answer CMD39 and CMD40, whose index they carry fixed.
const SDFrameFieldEntry MmcR4Fields[] = {
    {"Start", "S", 1, 47, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Transmission bit", "T", 1, 46, "0", nullptr, nullptr, 0x18000, nullptr},
    {"CMD 39", "CMD 39", 6, 45, "27h", nullptr, nullptr, 0x18000, nullptr},
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"Status", "S", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"Register address", "R Addr", 7, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Read register contents", "Read Register", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The fixed index 28h is 40 in decimal, as 27h in R4 is 39. The two RCA rows join to a 16-bit
// address: 12h and 34h give 1234h. The 16 undefined bits are still listed, so that the rows reach
// down to frame bit 8 without a gap before the CRC. Fixed values are texts that carry their base,
// h for hexadecimal and b for binary, while single bits stand bare.
const SDFrameFieldEntry MmcR5Fields[] = {
    {"Start", "S", 1, 47, "0", nullptr, nullptr, 0x18000, nullptr},
    {"Transmission bit", "T", 1, 46, "0", nullptr, nullptr, 0x18000, nullptr},
    {"CMD 40", "CMD 40", 6, 45, "28h", nullptr, nullptr, 0x18000, nullptr},
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "RCA of winning Device or of the host"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "RCA of winning Device or of the host"},
    {"Not defined", "Not defined", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Not defined", "Not defined", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Commands of eMMC's own. The three CMD0 forms differ only in their fixed
// argument.
const SDFrameFieldEntry MmcCmd0IdleFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Argument[31:24]", "Argument[31:24]", 8, 39, "00h", nullptr, nullptr, 0x18000, nullptr},
    {"Argument[23:16]", "Argument[23:16]", 8, 31, "00h", nullptr, nullptr, 0x18000, nullptr},
    {"Argument[15:8]", "Argument[15:8]", 8, 23, "00h", nullptr, nullptr, 0x18000, nullptr},
    {"Argument [7:0]", "Argument[7:0]", 8, 15, "00h", nullptr, nullptr, 0x18000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The argument is F0F0F0F0h, one fixed byte per row; frame bits 39 to 8 are argument bits 31 to 0.
// The command index is the same in the three CMD0 forms, so these four bytes alone separate this
// form from the idle one (00000000h) and the boot one. All four rows have to change together if
// the argument does.
const SDFrameFieldEntry MmcCmd0PreIdleFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Argument[31:24]", "Argument[31:24]", 8, 39, "F0h", nullptr, nullptr, 0x18000, nullptr},
    {"Argument[23:16]", "Argument[23:16]", 8, 31, "F0h", nullptr, nullptr, 0x18000, nullptr},
    {"Argument[15:8]", "Argument[15:8]", 8, 23, "F0h", nullptr, nullptr, 0x18000, nullptr},
    {"Argument [7:0]", "Argument[7:0]", 8, 15, "F0h", nullptr, nullptr, 0x18000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The argument is FFFFFFFAh: the last byte is FAh and not FFh like the three before it. Copying
// the row above into the last place would describe a different argument, and the frame would no
// longer be that of the boot form.
const SDFrameFieldEntry MmcCmd0BootFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Argument[31:24]", "Argument[31:24]", 8, 39, "FFh", nullptr, nullptr, 0x18000, nullptr},
    {"Argument[23:16]", "Argument[23:16]", 8, 31, "FFh", nullptr, nullptr, 0x18000, nullptr},
    {"Argument[15:8]", "Argument[15:8]", 8, 23, "FFh", nullptr, nullptr, 0x18000, nullptr},
    {"Argument [7:0]", "Argument[7:0]", 8, 15, "FAh", nullptr, nullptr, 0x18000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The whole 32-bit argument is one OCR row that opens into MmcOcrFields, the sub-list R3 uses as
// well. The host's request and the device's answer can thus be compared bit by bit: the bit for
// 3.2-3.3V is register bit 20 and frame bit 28 in both. Only the rows around it differ, since a
// command has a real index and CRC where R3 has check bits.
const SDFrameFieldEntry MmcCmd1Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"OCR Register", "OCR", 32, 39, nullptr, MmcOcrFields, nullptr, 0, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The 32 argument bits split into 16 for the address, 1 for Sleep/Awake and 15 stuff bits.
// Sleep/Awake is frame bit 23, which is argument bit 15: with address 0001h and the bit set the
// argument is 00018000h. The stuff bits take a 7-bit and an 8-bit row because the flag uses up the
// top bit of their first byte.
const SDFrameFieldEntry MmcCmd5Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"Sleep/Awake", "S", 1, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[14:8]", "Stuff Bits[14:8]", 7, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// An argument bit is the frame bit less 8, so Access lies at argument bits 25 and 24, Index at 23
// to 16, Value at 15 to 8 and CMD Set at 2 to 0. Access 3, index B7h, value 02h and set 0 make the
// argument 03B70200h. The rows set to 0 (6 and 5 bits) fill the bytes that Access and CMD Set
// share; without them the highest bits of the following rows would not line up.
const SDFrameFieldEntry MmcCmd6Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Set to 0", "Set to 0", 6, 39, nullptr, nullptr, nullptr, 0, nullptr},
    {"Access", "A", 2, 33, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Index", "Index", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Value", "Value", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Set to 0", "Set to 0", 5, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"CMD Set", "CS", 3, 10, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// MmcCommandTables uses this table for CMD 12 and for CMD 13, so an edit meant for one changes the
// other too. HPI is the lowest argument bit, frame bit 8, and takes one bit from the last stuff
// byte, whose row is therefore 7 bits wide although its name says [7:0]. Address 0001h with HPI
// set gives the argument 00010001h.
const SDFrameFieldEntry MmcCmd12Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 7, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"HPI", "H", 1, 8, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The non-packed form, marked by the fixed 0 at frame bit 38 (argument bit 30). The block count is
// 16 bits in two rows, so it ends at 65535: 01h and 00h are 256 blocks. A reliable write of 8
// blocks has the argument 80000008h. Context ID fills frame bits 36 to 33, between the tag and the
// forced programming flags; context 2 alone adds 04000000h.
const SDFrameFieldEntry MmcCmd23Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Reliable Write Request", "R", 1, 39, nullptr, nullptr, nullptr, 0, nullptr},
    {"Non-packed", "N", 1, 38, "0", nullptr, nullptr, 0x10000, nullptr},
    {"Tag request", "T", 1, 37, nullptr, nullptr, nullptr, 0, nullptr},
    {"Context ID", "C", 4, 36, nullptr, nullptr, nullptr, 0, "The context ID is an identifier (0 to 15) that associates the read/write command with the specific context."},
    {"Forced programming", "F", 1, 32, nullptr, nullptr, nullptr, 0, "When set, the data of the write is programmed into non-volatile storage instead of the volatile cache, even while the cache is on."},
    {"Set to 0", "Set to 0", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Number of blocks[15:8]", "Num. of blocks[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Number of blocks[7:0]", "Num. of blocks[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Same command index as MmcCmd23Fields; the fixed 1 at frame bit 38 is what sets the two apart, so
// that row has to stay opposite in the two tables. The flags and the context ID of the other form
// are set to 0 here, and only the block count remains: 3 blocks give the argument 40000003h. The
// count rows lie at the same bits in both forms.
const SDFrameFieldEntry MmcCmd23PackedFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Set to 0", "S", 1, 39, nullptr, nullptr, nullptr, 0, nullptr},
    {"Packed", "P", 1, 38, "1", nullptr, nullptr, 0x10000, nullptr},
    {"Set to 0", "Set to 0", 6, 37, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Set to 0", "Set to 0", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Number of blocks[15:8]", "Num. of blocks[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Number of blocks[7:0]", "Num. of blocks[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Four single-bit flags lie apart from each other in the argument, and the rows set to 0 bridge
// the gaps: 7 + 8 bits after the first, 7 + 6 after the second. As argument bits they are 31, 15,
// 1 and 0. The secure request alone is 80000000h, garbage collection alone 00008000h, and the two
// lowest flags together 00000003h. The lowest one has two meanings, which its description gives.
const SDFrameFieldEntry MmcCmd38Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Secure request", "S", 1, 39, nullptr, nullptr, nullptr, 0, nullptr},
    {"Set to 0", "Set to 0", 7, 38, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Set to 0", "Set to 0", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Force Garbage Collect request", "F", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"Set to 0", "Set to 0", 7, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Set to 0", "Set to 0", 6, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Discard Enable", "D", 1, 9, nullptr, nullptr, nullptr, 0, nullptr},
    {"Identify Write Blocks for Erase", "I", 1, 8, nullptr, nullptr, nullptr, 0, "(or TRIM Enable)"},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The RCA and the register address lie at the same frame bits as in MmcR4Fields, the answer to
// this command, so the two can be compared row by row. Bit 23 differs: here it is the write flag,
// there the status. The flag leaves 7 bits for the address, 0 to 127. Address 0001h, a write to
// register 05h and data AAh make the argument 000185AAh, as 80h for the flag and 05h share a byte.
const SDFrameFieldEntry MmcCmd39Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"Register write flag", "R", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"Register address", "Reg Addr", 7, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Register data", "Reg Data", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Describes a queued task, whose start address comes separately in CMD 45. The request, tag,
// context and forced programming rows lie at the same bits as in MmcCmd23Fields, but frame bit 38
// is the data direction here and not the packed mark. Task ID has 5 bits, so 0 to 31. A read of 8
// blocks as task 3 with simple priority has the argument 40030008h; high priority adds 00800000h
// and makes it 40830008h.
const SDFrameFieldEntry MmcCmd44Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Reliable Write Request", "R", 1, 39, nullptr, nullptr, nullptr, 0, nullptr},
    {"DD", "D", 1, 38, nullptr, nullptr, DataDirectionTexts, 0, "\"1\" read / \"0\" write"},
    {"Tag request", "T", 1, 37, nullptr, nullptr, nullptr, 0, nullptr},
    {"Context ID", "C. ID", 4, 36, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Forced Programming", "F", 1, 32, nullptr, nullptr, nullptr, 0, nullptr},
    {"Priority", "P", 1, 31, nullptr, nullptr, PriorityTexts, 0, "\"0\" simple / \"1\" high"},
    {"reserved", "r", 2, 30, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Task ID", "T. ID", 5, 28, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Number of Blocks[15:8]", "Num Block[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Number of Blocks[7:0]", "Num Block[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The 32-bit block address fills the whole argument, split into bytes with the highest first:
// block 00012345h shows as 00h, 01h, 23h and 45h. There is no room left for a task ID, so this
// frame alone does not say which task it belongs to; the ID is in the CMD 44 frame.
const SDFrameFieldEntry MmcCmd45Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Start block address[31:24]", "S. B. Addr[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Start block address[23:16]", "S. B. Addr[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Start block address[15:8]", "S. B. Addr[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Start block address[7:0]", "S. B. Addr[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Serves CMD 46 and CMD 47, which differ only in their index: one executes a read task, the other
// a write task. Task ID lies at frame bits 28 to 24, as in MmcCmd44Fields, so the number queued
// there is found at the same place here; task 3 is the argument 00030000h. The reserved rows keep
// the byte pattern whole around it.
const SDFrameFieldEntry MmcCmd46Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"reserved", "r", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 3, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Task ID", "T. ID", 5, 28, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Like MmcCmd46Fields down to frame bit 16, but the last argument byte is split: 4 reserved bits,
// then the 4-bit op-code at frame bits 11 to 8, the lowest argument bits. Op-code 2 for task 3 is
// the argument 00030002h. The 4 bits allow op-codes 0 to 15.
const SDFrameFieldEntry MmcCmd48Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"reserved", "r", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 3, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Task ID", "T. ID", 5, 28, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 4, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"TM op-code", "TM OPC", 4, 11, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// Shared by CMD 53 and CMD 54, the read and the write side of the same protocol transfer, so an
// edit reaches both. The protocol specific part is 16 bits in two byte rows at frame bits 39 to
// 24: 01h and 02h join to 0102h. The last argument byte is reserved and keeps the rows reaching
// down to the CRC.
const SDFrameFieldEntry MmcCmd53Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Security Protocol Specific[15:8]", "S. Specific[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Security Protocol Specific[7:0]", "S. Specific[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Security Protocol[15:8]", "S. Protocol[15:8]", 1, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Security Protocol[7:0]", "S. Protocol[7:0]", 7, 22, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

// The entry names are the program's texts, spellings included.
const SDFrameTableRef MmcCommandTables[] = {
    {"Any Command", AnyCommandFields},
    {"CMD 0 - GO_IDLE_STATE", MmcCmd0IdleFields},
    {"CMD 0 - GO_PRE_IDLE_STATE", MmcCmd0PreIdleFields},
    {"CMD 0 - BOOT_INITIATION", MmcCmd0BootFields},
    {"CMD 1 - SEND_OP_COND", MmcCmd1Fields},
    {"CMD 2 - ALL_SEND_CID", CmdStuffArgFields},
    {"CMD 3 - SEND_RELATIVE_ADDR", CmdRcaFields},
    {"CMD 4 - SET_DSR", CmdSetDsrFields},
    {"CMD 5 - SLEEP_AWAKE", MmcCmd5Fields},
    {"CMD 6 - SWITCH_FUNC", MmcCmd6Fields},
    {"CMD 7 - SELECT/DESELECT_CARD", CmdRcaFields},
    {"CMD 8 - SEND_EXT_CSD", CmdStuffArgFields},
    {"CMD 9 - SEND_CSD", CmdRcaFields},
    {"CMD 10 - SEND_CID", CmdRcaFields},
    {"CMD 12 - STOP_TRANSMISSION", MmcCmd12Fields},
    {"CMD 13 - SEND_STATUS", MmcCmd12Fields},
    {"CMD 14 - BUSTEST_R", CmdStuffArgFields},
    {"CMD 15 - GO_INACTIVE_STATE", CmdRcaFields},
    {"CMD 16 - SET_BLOCKLEN", CmdBlockLengthFields},
    {"CMD 17 - READ_SINGLE_BLOCK", CmdDataAddressFields},
    {"CMD 18 - READ_MULTIPLE_BLOCK", CmdDataAddressFields},
    {"CMD 19 - BUSTEST_W", CmdStuffArgFields},
    {"CMD 21 - SEND_TUNING_BLOCK", CmdStuffArgFields},
    {"CMD 23 - SET_BLOCK_COUNT(non-packed)", MmcCmd23Fields},
    {"CMD 23 - SET_BLOCK_COUNT(packed)", MmcCmd23PackedFields},
    {"CMD 24 - WRITE_BLOCK", CmdDataAddressFields},
    {"CMD 25 - WRITE_MULTIPLE_BLOCK", CmdDataAddressFields},
    {"CMD 26 - PROGRAM_CID", CmdStuffArgFields},
    {"CMD 27 - PROGRAM_CSD", CmdStuffArgFields},
    {"CMD 28 - SET_WRITE_PROT", CmdDataAddressFields},
    {"CMD 29 - CLR_WRITE_PROT", CmdDataAddressFields},
    {"CMD 30 - SEND_WRITE_PROT", CmdWpAddressFields},
    {"CMD 31 - SEND_WRITE_PRO T_TYPE", CmdWpAddressFields},
    {"CMD 35 - ERASE_GROUP_START", CmdDataAddressFields},
    {"CMD 36 - ERASE_GROUP_END", CmdDataAddressFields},
    {"CMD 38 - ERASE", MmcCmd38Fields},
    {"CMD 39 - FAST_IO", MmcCmd39Fields},
    {"CMD 40 - GO_IRQ_STATE", CmdStuffArgFields},
    {"CMD 42 - LOCK_UNLOCK", CmdStuffArgFields},
    {"CMD 44 - QUEUED_TASK_PARAMS", MmcCmd44Fields},
    {"CMD 45 - QUEUED_TASK_ADDRESS", MmcCmd45Fields},
    {"CMD 46 - EXECUTE_READ_TASK", MmcCmd46Fields},
    {"CMD 47 - EXECUTE_WRITE_TASK", MmcCmd46Fields},
    {"CMD 48 - CMDQ_TASK_MGMT", MmcCmd48Fields},
    {"CMD 49 - SET_TIME", CmdStuffArgFields},
    {"CMD 53 - PROTOCOL_RD", MmcCmd53Fields},
    {"CMD 54 - PROTOCOL_WR", MmcCmd53Fields},
    {"CMD 55 - APP_CMD", CmdRcaFields},
    {"CMD 56 - GEN_CMD", CmdGenCmdFields},
    {"User Defined(48bit)", UserDefined48Fields},
    {"Filter", CommandFilterFields},
    {nullptr, nullptr},
};

// R2 has two entries since the frame itself does not name its register. The user-defined form
// comes in both lengths here, while the command list has only the 48-bit one: R2 makes 136-bit
// responses possible, and the commands above are all 48 bits long. User Defined(48bit) and Filter
// point to the same tables as in MmcCommandTables. The pair of null pointers ends the list, so new
// entries go before it.
const SDFrameTableRef MmcResponseTables[] = {
    {"MMC R1", MmcR1Fields},
    {"MMC R2(CID)", MmcR2CidFields},
    {"MMC R2(CSD)", MmcR2CsdFields},
    {"MMC R3(OCR)", MmcR3Fields},
    {"MMC R4", MmcR4Fields},
    {"MMC R5", MmcR5Fields},
    {"User Defined(48bit)", UserDefined48Fields},
    {"User Defined(136bit)", UserDefined136Fields},
    {"Filter", CommandFilterFields},
    {nullptr, nullptr},
};

// clang-format on
