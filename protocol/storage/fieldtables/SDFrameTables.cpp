#include "SDFrameFields.h"

// The SD and SDIO frames: the register sub-lists, the responses R1 to R7,
// the command tables the SD and eMMC lists share, the SD-only commands and
// the two SD lists. Bit layouts follow the SD and SDIO frames; sub-lists
// number their bits as their register does.

namespace {

// The head of an R2 frame: start, transmission bit and the six check bits.
// clang-format off
constexpr SDFrameFieldEntry SdR2CheckStartRow{"Start", "S", 1, 135, "0", nullptr, nullptr, 0x18000, nullptr};
constexpr SDFrameFieldEntry SdR2CheckTxRow{"Transmission bit", "T", 1, 134, "0", nullptr, nullptr, 0x18000, nullptr};
constexpr SDFrameFieldEntry SdR2CheckBitsRow{"Check bits", "Check", 6, 133, "111111b", nullptr, nullptr, 0x18400, nullptr};
// clang-format on

} // namespace

const SDFrameFieldEntry SdCardStatusHigh[] = {
    {"OUT_OF_RANGE", "O", 1, 31, nullptr, nullptr, ErrorBitTexts, 0,
     "The command's argument was out of the allowed range for this card."},
    {"ADDRESS_ERROR", "A", 1, 30, nullptr, nullptr, ErrorBitTexts, 0,
     "A misaligned address which did not match the block length was used in the command."},
    {"BLOCK_LEN_ERROR", "B", 1, 29, nullptr, nullptr, ErrorBitTexts, 0,
     "The transferred block length is not allowed for this card, or the number of transferred bytes does not "
     "match the block length."},
    {"ERASE_SEQ_ERROR", "E", 1, 28, nullptr, nullptr, ErrorBitTexts, 0,
     "An error in the sequence of erase commands occurred."},
    {"ERASE_PARAM", "E", 1, 27, nullptr, nullptr, ErrorBitTexts, 0,
     "An invalid selection of write-blocks for erase occurred."},
    {"WP_VIOLATION", "W", 1, 26, nullptr, nullptr, ProtectBitTexts, 0,
     "Set when the host attempts to write to a protected block or to the temporary or permanent write "
     "protected card."},
    {"CARD_IS_LOCKED", "C", 1, 25, nullptr, nullptr, LockBitTexts, 0,
     "When set, signals that the card is locked by the host."},
    {"LOCK_UNLOCK_FAIL", "L", 1, 24, nullptr, nullptr, ErrorBitTexts, 0,
     "Set when a sequence or password error has been detected in lock/unlock card command."},
    {"COM_CRC_ERROR", "C", 1, 23, nullptr, nullptr, ErrorBitTexts, 0,
     "The CRC check of the previous command failed."},
    {"ILLEGAL_COMMAND", "I", 1, 22, nullptr, nullptr, ErrorBitTexts, 0,
     "Command not legal for the card state."},
    {"CARD_ECC_FAILED", "C", 1, 21, nullptr, nullptr, SuccessBitTexts, 0,
     "Card internal ECC was applied but failed to correct the data."},
    {"CC_ERROR", "C", 1, 20, nullptr, nullptr, ErrorBitTexts, 0, "Internal card controller error."},
    {"ERROR", "E", 1, 19, nullptr, nullptr, ErrorBitTexts, 0,
     "A general or an unknown error occurred during the operation."},
    {"reserved", "r", 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 1, 17, nullptr, nullptr, nullptr, 0, "Reserved for DEFERRED_RESPONSE"},
    {"CSD_OVERWRITE", "C", 1, 16, nullptr, nullptr, ErrorBitTexts, 0,
     "The read-only section of the CSD does not match the card content, or an attempt to reverse the copy or "
     "the permanent write protect bit was made."},
    EndOfTableRow,
};

const SDFrameFieldEntry SdCardStatusLow[] = {
    {"WP_ERASE_SKIP", "W", 1, 15, nullptr, nullptr, ProtectBitTexts, 0,
     "Set when only partial address space was erased due to existing write protected blocks or the temporary "
     "or permanent write protected card was erased."},
    {"CARD_ECC_DISABLE", "C", 1, 14, nullptr, nullptr, EccDisableBitTexts, 0,
     "The command has been executed without using the internal ECC."},
    {"ERASE_RESET", "E", 1, 13, nullptr, nullptr, EraseResetBitTexts, 0,
     "An erase sequence was cleared before executing because an out of erase sequence command was received."},
    {"CURRENT_STATE", "CUR_STATE", 4, 12, nullptr, nullptr, SdCurrentStateTexts, 0,
     "The state of the card when receiving the command. A state change caused by the command shows in the "
     "response to the next command; the four bits hold a number from 0 to 15."},
    {"READY_FOR_DATA", "R", 1, 8, nullptr, nullptr, ReadyBitTexts, 0,
     "Corresponds to buffer empty signaling on the bus."},
    {"reserved", "r", 2, 7, nullptr, nullptr, nullptr, 0, nullptr},
    {"APP_CMD", "A", 1, 5, nullptr, nullptr, AppCmdBitTexts, 0,
     "The card will expect ACMD, or an indication that the command has been interpreted as ACMD."},
    {"reserved", "r", 1, 4, nullptr, nullptr, nullptr, 0, "Reserved for SD I/O Card"},
    {"AKE_SEQ_ERROR", "A", 1, 3, nullptr, nullptr, ErrorBitTexts, 0,
     "Error in the sequence of the authentication process."},
    {"reserved", "r", 1, 2, nullptr, nullptr, nullptr, 0, "Reserved for application specific commands"},
    {"reserved", "r", 2, 1, nullptr, nullptr, nullptr, 0, "Reserved for manufacturer test mode"},
    EndOfTableRow,
};

const SDFrameFieldEntry SdCsdHeadFields[] = {
    {"CSD_STRUCTURE", "CS", 2, 127, nullptr, nullptr, SdCsdStructureTexts, 0,
     "0h\nCSD Version 1.0\nStandard Capacity\n\n1h\nCSD Version 2.0\nHigh Capacity and Extended Capacity"},
    {"reserved", "r", 6, 125, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"TAAC", "r", 1, 119, nullptr, nullptr, nullptr, 0, "reserved"},
    {"TAAC", "TAACV", 4, 118, nullptr, nullptr, TaacValueTexts, 0, "Time value"},
    {"TAAC", "TAACU", 3, 114, nullptr, nullptr, TaacUnitTexts, 0, "Time unit"},
    {"NSAC", "NSAC", 8, 111, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"TRAN_SPEED", "r", 1, 103, nullptr, nullptr, nullptr, 0x8000, "reserved"},
    {"TRAN_SPEED", "TRANV", 4, 102, nullptr, nullptr, TranSpeedValueTexts, 0, "Time value"},
    {"TRAN_SPEED", "TRANU", 3, 98, nullptr, nullptr, TranSpeedUnitTexts, 0, "Transfer rate unit"},
    {"Card Command Classes\n[7:0]", "CCC", 8, 95, nullptr, nullptr, nullptr, 0x8000,
     "Bit 0 - Class 0\nBit 1 - Class 1\n\t.\n\t.\n\t.\nBit 7 - Class 7"},
    {"Card Command Classes\n[11:8]", "CCC", 4, 87, nullptr, nullptr, nullptr, 0x8000,
     "Bit 8 - Class 8\nBit 9 - Class 9\n\t.\n\t.\n\t.\nBit 11 - Class 11"},
    {"READ_BL_LEN", "RBL", 4, 83, nullptr, nullptr, SdReadBlLenTexts, 0, nullptr},
    {"READ_BL_PARTIAL", "R", 1, 79, nullptr, nullptr, nullptr, 0, nullptr},
    {"WRITE_BLK_MISALIGN", "W", 1, 78, nullptr, nullptr, nullptr, 0,
     "Crossing physical block boundaries is \n0 Invalid\n1 Allowed"},
    {"READ_BLK_MISALIGN", "R", 1, 77, nullptr, nullptr, nullptr, 0,
     "Crossing physical block boundaries is \n0 Invalid\n1 Allowed"},
    {"DSR_IMP", "D", 1, 76, nullptr, nullptr, nullptr, 0, "0 no DSR implemented\n1 DSR implemented"},
    EndOfTableRow,
};

const SDFrameFieldEntry SdCsdV1SizeFields[] = {
    {"reserved", "r", 2, 75, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[11:10]", "C", 2, 73, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[9:2]", "CSIZE", 8, 71, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[1:0]", "CSIZE", 2, 63, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"VDD_R_CURR_MIN", "VRMIN", 3, 61, nullptr, nullptr, VddCurrMinTexts, 0, nullptr},
    {"VDD_R_CURR_MAX", "VRMAX", 3, 58, nullptr, nullptr, VddCurrMaxTexts, 0, nullptr},
    {"VDD_W_CURR_MIN", "VWMIN", 3, 55, nullptr, nullptr, VddCurrMinTexts, 0, nullptr},
    {"VDD_W_CURR_MAX", "VWMAX", 3, 52, nullptr, nullptr, VddCurrMaxTexts, 0, nullptr},
    {"C_SIZE_MULT[2:1]", "CMUL", 2, 49, nullptr, nullptr, nullptr, 0,
     "0h MULT = 4\n1h MULT = 8\n2h MULT = 16\n3h MULT = 32\n4h MULT = 64\n5h MULT = 128\n6h MULT = 256\n7h "
     "MULT = 512"},
    {"C_SIZE_MULT[0]", "C", 1, 47, nullptr, nullptr, nullptr, 0,
     "0h MULT = 4\n1h MULT = 8\n2h MULT = 16\n3h MULT = 32\n4h MULT = 64\n5h MULT = 128\n6h MULT = 256\n7h "
     "MULT = 512"},
    EndOfTableRow,
};

const SDFrameFieldEntry SdCsdV2SizeFields[] = {
    {"reserved", "r", 4, 75, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 2, 71, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[21:16]", "CSIZE", 6, 69, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[15:8]", "CSIZE", 8, 63, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C_SIZE[7:0]", "CSIZE", 8, 55, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 1, 47, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

const SDFrameFieldEntry SdCsdTailFields[] = {
    {"ERASE_BLK_EN", "E", 1, 46, nullptr, nullptr, nullptr, 0, nullptr},
    {"SECTOR_SIZE[6:1]", "SECTOR_SIZE", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"SECTOR_SIZE[0]", "S", 1, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"WP_GRP_SIZE", "WP_GRP_SIZE", 7, 38, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"WP_GRP_ENABLE", "W", 1, 31, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 2, 30, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"R2W_FACTOR", "R2W", 3, 28, nullptr, nullptr, nullptr, 0,
     "Value\tMultiples of read\n\taccess time\n0\t1\n1\t2\n2\t4\n3\t8\n4\t16\n5\t32\n6,7\tReserved"},
    {"WRITE_BL_LEN[3:2]", "WBL", 2, 25, nullptr, nullptr, nullptr, 0,
     "9h (512 Bytes)\nAh (1024 Bytes)\nBh (2048 Bytes)"},
    {"WRITE_BL_LEN[1:0]", "WBL", 2, 23, nullptr, nullptr, nullptr, 0,
     "9h (512 Bytes)\nAh (1024 Bytes)\nBh (2048 Bytes)"},
    {"WRITE_BL_PARTIAL", "W", 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 5, 20, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"FILE_FORMAT_GRP", "F", 1, 15, nullptr, nullptr, nullptr, 0, nullptr},
    {"COPY", "C", 1, 14, nullptr, nullptr, nullptr, 0, nullptr},
    {"PERM_WRITE_PROTECT", "P", 1, 13, nullptr, nullptr, nullptr, 0, nullptr},
    {"TMP_WRITE_PROTECT", "T", 1, 12, nullptr, nullptr, nullptr, 0, nullptr},
    {"FILE_FORMAT", "FF", 2, 11, nullptr, nullptr, nullptr, 0,
     "When FILE_FORMAT_GRP is 1, FILE_FORMAT is reserved\n\nWhen FILE_FORMAT_GRP is 0:\nFILE_FORMAT\n  0 = "
     "Hard disk-like\n  1 = DOS FAT\n  2 Universal File\n  3 Others/Unknown"},
    {"reserved", "r", 2, 9, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCidFields[] = {
    {"Manufacturer ID", "MID", 8, 127, nullptr, nullptr, nullptr, 0x8000,
     "An 8-bit binary number that identifies the card manufacturer."},
    {"OEM/Application ID\n[15:8]", "OID[15:8]", 8, 119, nullptr, nullptr, nullptr, 0x8000,
     "2-character ASCII string that identifies the card OEM and/or the card contents"},
    {"OEM/Application ID\n[7:0]", "OID[7:0]", 8, 111, nullptr, nullptr, nullptr, 0x8000,
     "2-character ASCII string that identifies the card OEM and/or the card contents"},
    {"Product name\n[39:32]", "PNM[39:32]", 8, 103, nullptr, nullptr, nullptr, 0x8000,
     "The product name is a string, 5-character ASCII string"},
    {"Product name\n[31:24]", "PNM[31:24]", 8, 95, nullptr, nullptr, nullptr, 0x8000,
     "The product name is a string, 5-character ASCII string"},
    {"Product name\n[23:16]", "PNM[23:16]", 8, 87, nullptr, nullptr, nullptr, 0x8000,
     "The product name is a string, 5-character ASCII string"},
    {"Product name\n[15:8]", "PNM[15:8]", 8, 79, nullptr, nullptr, nullptr, 0x8000,
     "The product name is a string, 5-character ASCII string"},
    {"Product name\n[7:0]", "PNM[7:0]", 8, 71, nullptr, nullptr, nullptr, 0x8000,
     "The product name is a string, 5-character ASCII string"},
    {"Product revision", "PRV", 8, 63, nullptr, nullptr, nullptr, 0x8000,
     "The product revision is composed of two Binary Coded Decimal (BCD) digits, four bits each, "
     "representing an \"n.m\" revision number."},
    {"Product serial number\n[31:24]", "PSN[31:24]", 8, 55, nullptr, nullptr, nullptr, 0x8000,
     "The Serial Number is 32 bits of binary number."},
    {"Product serial number\n[23:16]", "PSN[23:16]", 8, 47, nullptr, nullptr, nullptr, 0x8000,
     "The Serial Number is 32 bits of binary number."},
    {"Product serial number\n[15:8]", "PSN[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000,
     "The Serial Number is 32 bits of binary number."},
    {"Product serial number\n[7:0]", "PSN[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000,
     "The Serial Number is 32 bits of binary number."},
    {"reserved", "r", 4, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Manufacturing date\n[11:8]", "MDT[11:8]", 4, 19, nullptr, nullptr, nullptr, 0x8000,
     "The manufacturing date is composed of two hexadecimal digits.\n[11:4] is the year code.\n[3:0] is the "
     "month code."},
    {"Manufacturing date\n[7:0]", "MDT[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000,
     "The manufacturing date is composed of two hexadecimal digits.\n[11:4] is the year code.\n[3:0] is the "
     "month code."},
    CrcRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdOcrFields[] = {
    {"Card power up status bit", "C", 1, 31, nullptr, nullptr, nullptr, 0,
     "This bit is set to LOW if the card has not finished the power up routine."},
    {"Card Capacity Status", "C", 1, 30, nullptr, nullptr, nullptr, 0,
     "This bit is valid only when the card power up status bit is set: 1 for a High or Extended Capacity "
     "card, 0 for a Standard Capacity card."},
    {"reserved", "r", 5, 29, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Switching to 1.8V Accepted", "S", 1, 24, nullptr, nullptr, nullptr, 0,
     "Only UHS-I card supports this bit."},
    {"3.5-3.6V", "VDD_VOLT", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.4-3.5V", nullptr, 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.3-3.4V", nullptr, 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.2-3.3V", nullptr, 1, 20, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.1-3.2V", nullptr, 1, 19, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.0-3.1V", nullptr, 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.9-3.0V", nullptr, 1, 17, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.8-2.9V", nullptr, 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.7-2.8V", "V", 1, 15, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 7, 14, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

const SDFrameFieldEntry SdioOcrFields[] = {
    {"3.5-3.6V", "VDD_VOLT", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.4-3.5V", nullptr, 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.3-3.4V", nullptr, 1, 21, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.2-3.3V", nullptr, 1, 20, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.1-3.2V", nullptr, 1, 19, nullptr, nullptr, nullptr, 0, nullptr},
    {"3.0-3.1V", nullptr, 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.9-3.0V", nullptr, 1, 17, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.8-2.9V", nullptr, 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.7-2.8V", "VDD_VOLT", 1, 15, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.6-2.7V", nullptr, 1, 14, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.5-2.6V", nullptr, 1, 13, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.4-2.5V", nullptr, 1, 12, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.3-2.4V", nullptr, 1, 11, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.2-2.3V", nullptr, 1, 10, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.1-2.2V", nullptr, 1, 9, nullptr, nullptr, nullptr, 0, nullptr},
    {"2.0-2.1V", nullptr, 1, 8, nullptr, nullptr, nullptr, 0, nullptr},
    {"reserved", "r", 8, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndOfTableRow,
};

const SDFrameFieldEntry SdR1Fields[] = {
    StartBitRow,
    CardTxBitRow,
    CommandIndexRow,
    {"Card Status", "Status", 16, 39, nullptr, SdCardStatusHigh, nullptr, 0, nullptr},
    {"Card Status", "Status", 16, 23, nullptr, SdCardStatusLow, nullptr, 0, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR2CsdV1Fields[] = {
    SdR2CheckStartRow,
    SdR2CheckTxRow,
    SdR2CheckBitsRow,
    {"CSD Register", "CSD", 52, 127, nullptr, SdCsdHeadFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 29, 75, nullptr, SdCsdV1SizeFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 46, 46, nullptr, SdCsdTailFields, nullptr, 0, nullptr},
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR2CsdV2Fields[] = {
    SdR2CheckStartRow,
    SdR2CheckTxRow,
    SdR2CheckBitsRow,
    {"CSD Register", "CSD", 52, 127, nullptr, SdCsdHeadFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 29, 75, nullptr, SdCsdV2SizeFields, nullptr, 0, nullptr},
    {"CSD Register", "CSD", 46, 46, nullptr, SdCsdTailFields, nullptr, 0, nullptr},
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR2CidFields[] = {
    SdR2CheckStartRow, SdR2CheckTxRow,
    SdR2CheckBitsRow,  {"CID Register", "CID", 127, 127, nullptr, SdCidFields, nullptr, 0, nullptr},
    EndBitRow,         EndOfTableRow,
};

const SDFrameFieldEntry SdR3Fields[] = {
    StartBitRow,
    CardTxBitRow,
    {"reserved", "r", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"OCR Register", "OCR", 32, 39, nullptr, SdOcrFields, nullptr, 0, nullptr},
    {"reserved", "r", 7, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR4Fields[] = {
    StartBitRow,
    CardTxBitRow,
    {"reserved", "reserved", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"C", "C", 1, 39, nullptr, nullptr, nullptr, 0,
     "Set to 1 if Card is ready to operate after initialization"},
    {"Num. of I/O Func.", "I/O", 3, 38, nullptr, nullptr, nullptr, 0,
     "Indicates the total number of I/O functions supported by this card."},
    {"Memory Present", "M", 1, 35, nullptr, nullptr, nullptr, 0,
     "Set to 1 if the card also contains SD memory. Set to 0 if the card is I/O only."},
    {"s", "s", 2, 34, nullptr, nullptr, nullptr, 0, "Stuff bits"},
    {"S18A", "S", 1, 32, nullptr, nullptr, nullptr, 0,
     "Switching to 1.8V Accepted (Supported in SD mode only)"},
    {"I/O OCR Register", "OCR", 24, 31, nullptr, SdioOcrFields, nullptr, 0, nullptr},
    {"reserved", "r", 7, 7, nullptr, nullptr, nullptr, 0x8000, nullptr},
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR5Fields[] = {
    StartBitRow,
    CardTxBitRow,
    CommandIndexRow,
    {"Stuff bits", "Stuff bits", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff bits", "Stuff bits", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"COM_CRC_ERROR", "C", 1, 23, nullptr, nullptr, nullptr, 0, nullptr},
    {"ILLEGAL_COMMAND", "I", 1, 22, nullptr, nullptr, nullptr, 0, nullptr},
    {"IO_CURRENT_STATE", "I/O", 2, 21, nullptr, nullptr, IoCurrentStateTexts, 0,
     "DIS = Disabled\nCMD = DAT lines free\nTRN = Transfer"},
    {"ERROR", "E", 1, 19, nullptr, nullptr, nullptr, 0,
     "A general or an unknown error occurred during the operation."},
    {"Reserved", "r", 1, 18, nullptr, nullptr, nullptr, 0, nullptr},
    {"FUNCTION_NUMBER", "F", 1, 17, nullptr, nullptr, nullptr, 0, "An invalid function number was requested"},
    {"OUT_OF_RANGE", "O", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"Read or Write Data", "Read or Write Data", 8, 15, nullptr, nullptr, nullptr, 0x8000,
     "R/W = 1 and RAW = 1: the value of the register read back after the write.\n\nR/W = 1 and RAW = 0: the "
     "byte written to the register.\n\nR/W = 0: the value read from the register."},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR6Fields[] = {
    StartBitRow,
    CardTxBitRow,
    CommandIndexRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000,
     "New published RCA [31:16] of the card"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000,
     "New published RCA [31:16] of the card"},
    {"Card Status", "CS", 16, 23, nullptr, SdCardStatusLow, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdR7Fields[] = {
    StartBitRow,
    CardTxBitRow,
    CommandIndexRow,
    {"reserved", "r", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved", "r", 4, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Voltage accepted", "V_Accept", 4, 19, nullptr, nullptr, VoltageAcceptedTexts, 0x8000, nullptr},
    {"Echo-back of check pattern", "Echo-back", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdStuffArgFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdReservedArgFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"reserved[31:24]", "r[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[23:16]", "r[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[15:8]", "r[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved [7:0]", "r[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdBlockLengthFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Block Length[31:24]", "Block Length[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Length[23:16]", "Block Length[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Length[15:8]", "Block Length[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Length[7:0]", "Block Length[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdBlockCountFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Block Count[31:24]", "Block Count[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Count[23:16]", "Block Count[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Count[15:8]", "Block Count[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Block Count[7:0]", "Block Count[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdDataAddressFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Data Address[31:24]", "Data Address[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Data Address[23:16]", "Data Address[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Data Address[15:8]", "Data Address[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Data Address [7:0]", "Data Address[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdWpAddressFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Write Protect Data Address[31:24]", "Data Address[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000,
     nullptr},
    {"Write Protect Data Address[23:16]", "Data Address[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000,
     nullptr},
    {"Write Protect Data Address[15:8]", "Data Address[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000,
     nullptr},
    {"Write Protect Data Address [7:0]", "Data Address[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000,
     nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdGenCmdFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Stuff Bits[31:24]", "Stuff Bits[31:24]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[23:16]", "Stuff Bits[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:1]", "Stuff Bits[7:1]", 7, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"RD/WR", "R", 1, 8, nullptr, nullptr, RdWrBitTexts, 0, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdSetDsrFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"DSR[15:8]", "DSR[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Driver Stage Register - 1"},
    {"DSR[7:0]", "DSR[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Driver Stage Register - 2"},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry CmdRcaFields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"RCA[15:8]", "RCA[15:8]", 8, 39, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"RCA[7:0]", "RCA[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000, "Relative card address"},
    {"Stuff Bits[15:8]", "Stuff Bits[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Stuff Bits[7:0]", "Stuff Bits[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCmd5Fields[] = {
    StartBitRow,
    HostTxBitRow,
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
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCmd6Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Mode", "M", 1, 39, nullptr, nullptr, SwitchModeTexts, 0, nullptr},
    {"reserved[14:8]", "r[14:8]", 7, 38, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[7:0]", "r[7:0]", 8, 31, nullptr, nullptr, nullptr, 0x8000,
     "reserved for function group 6 (0h or Fh)"},
    {"Function Group 4", "FG-4", 4, 23, nullptr, nullptr, nullptr, 0x8000,
     "Function group 4 for current limit"},
    {"Function Group 3", "FG-3", 4, 19, nullptr, nullptr, nullptr, 0x8000,
     "Function group 3 for drive strength"},
    {"Function Group 2", "FG-2", 4, 15, nullptr, nullptr, nullptr, 0x8000,
     "Function group 2 for command system"},
    {"Function Group 1", "FG-1", 4, 11, nullptr, nullptr, nullptr, 0x8000,
     "Function group 1 for access mode"},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCmd8Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"reserved[19:12]", "r[19:12]", 8, 39, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[11:4]", "r[11:4]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[3:0]", "r[3:0]", 4, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Supply Voltage(VHS)", "VHS", 4, 19, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"Check Pattern", "Check Pattern", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCmd20Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"Speed Class Control", "SCC", 4, 39, nullptr, nullptr, SpeedClassControlTexts, 0x8000, nullptr},
    {"reserved[27:24]", "r[23:16]", 4, 35, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[23:16]", "r[23:16]", 8, 31, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved[15:8]", "r[15:8]", 8, 23, nullptr, nullptr, nullptr, 0x8000, nullptr},
    {"reserved [7:0]", "r[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCmd52Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"R/W Flag", "F", 1, 39, nullptr, nullptr, nullptr, 0x8000,
     "This bit determines the direction of the I/O operation"},
    {"Function Num.", "Func.", 3, 38, nullptr, nullptr, nullptr, 0,
     "The number of the function within the I/O card you wish to read or write. Note that function 0 selects "
     "the common I/O area (CIA)."},
    {"RAW Flag", "F", 1, 35, nullptr, nullptr, nullptr, 0, "The Read after Write flag."},
    {"Stuff bit", "s", 1, 34, nullptr, nullptr, nullptr, 0, nullptr},
    {"Register Address[16:15]", "A", 2, 33, nullptr, nullptr, nullptr, 0x8000,
     "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[14:7]", "Address[14:7]", 8, 31, nullptr, nullptr, nullptr, 0x8000,
     "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[6:0]", "Address[6:0]", 7, 23, nullptr, nullptr, nullptr, 0x8000,
     "This is the address of the byte of data inside of the selected function to read or write."},
    {"Stuff bit", "s", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"Write Data or Stuff Bits", "Write Data / Stuff Bits", 8, 15, nullptr, nullptr, nullptr, 0x8000,
     "The byte written to the selected address by a direct write (R/W = 1). A direct read (R/W = 0) does not "
     "use these bits and sends them as 0."},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameFieldEntry SdCmd53Fields[] = {
    StartBitRow,
    HostTxBitRow,
    TrigCommandRow,
    {"R/W Flag", "F", 1, 39, nullptr, nullptr, nullptr, 0x8000,
     "This bit determines the direction of the I/O operation"},
    {"Function Num.", "Func.", 3, 38, nullptr, nullptr, nullptr, 0,
     "The number of the function within the I/O card you wish to read or write. Note that function 0 selects "
     "the common I/O area (CIA)."},
    {"Block Mode", "M", 1, 35, nullptr, nullptr, nullptr, 0,
     "If set to 1, indicates that the read or write operation shall be performed on a block basis, rather "
     "than the normal byte basis."},
    {"OP code", "C", 1, 34, nullptr, nullptr, nullptr, 0,
     "0: Multi byte R/W to fixed address\n 1: Multi byte R/W to incrementing address"},
    {"Register Address[16:15]", "A", 2, 33, nullptr, nullptr, nullptr, 0x8000,
     "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[14:7]", "Address[14:7]", 8, 31, nullptr, nullptr, nullptr, 0x8000,
     "This is the address of the byte of data inside of the selected function to read or write."},
    {"Register Address[6:0]", "Address[6:0]", 7, 23, nullptr, nullptr, nullptr, 0x8000,
     "This is the address of the byte of data inside of the selected function to read or write."},
    {"Byte/Block Count[8]", "B", 1, 16, nullptr, nullptr, nullptr, 0, nullptr},
    {"Byte/Block Count[7:0]", "Byte/Block Count[7:0]", 8, 15, nullptr, nullptr, nullptr, 0x8000, nullptr},
    CrcRow,
    EndBitRow,
    EndOfTableRow,
};

const SDFrameTableRef SdCommandTables[] = {
    {"Any Command", AnyCommandFields},
    {"CMD 0 - GO_IDLE_STATE", CmdStuffArgFields},
    {"CMD 2 - ALL_SEND_CID", CmdStuffArgFields},
    {"CMD 3 - SEND_RELATIVE_ADDR", CmdStuffArgFields},
    {"CMD 4 - SET_DSR", CmdSetDsrFields},
    {"CMD 5 - IO_SEND_OP_COND", SdCmd5Fields},
    {"CMD 6 - SWITCH_FUNC", SdCmd6Fields},
    {"CMD 7 - SELECT/DESELECT_CARD", CmdRcaFields},
    {"CMD 8 - SEND_IF_COND", SdCmd8Fields},
    {"CMD 9 - SEND_CSD", CmdRcaFields},
    {"CMD 10 - SEND_CID", CmdRcaFields},
    {"CMD 11 - VOLTAGE_SWITCH", CmdReservedArgFields},
    {"CMD 12 - STOP_TRANSMISSION", CmdStuffArgFields},
    {"CMD 13 - SEND_STATUS", CmdRcaFields},
    {"CMD 15 - GO_INACTIVE_STATE", CmdRcaFields},
    {"CMD 16 - SET_BLOCKLEN", CmdBlockLengthFields},
    {"CMD 17 - READ_SINGLE_BLOCK", CmdDataAddressFields},
    {"CMD 18 - READ_MULTIPLE_BLOCK", CmdDataAddressFields},
    {"CMD 19 - SEND_TUNING_PATTERN", CmdReservedArgFields},
    {"CMD 20 - SPEED_CLASS_CONTROL", SdCmd20Fields},
    {"CMD 23 - SET_BLOCK_COUNT", CmdBlockCountFields},
    {"CMD 24 - WRITE_BLOCK", CmdDataAddressFields},
    {"CMD 25 - WRITE_MULTIPLE_BLOCK", CmdDataAddressFields},
    {"CMD 27 - PROGRAM_CSD", CmdStuffArgFields},
    {"CMD 28 - SET_WRITE_PROT", CmdDataAddressFields},
    {"CMD 29 - CLR_WRITE_PROT", CmdDataAddressFields},
    {"CMD 30 - SEND_WRITE_PROT", CmdWpAddressFields},
    {"CMD 32 - ERASE_WR_BLK_START", CmdDataAddressFields},
    {"CMD 33 - ERASE_WR_BLK_END", CmdDataAddressFields},
    {"CMD 38 - ERASE", CmdStuffArgFields},
    {"CMD 42 - LOCK_UNLOCK", CmdReservedArgFields},
    {"CMD 52 - IO_RW_DIRECT", SdCmd52Fields},
    {"CMD 53 - IO_RW_EXTENDED", SdCmd53Fields},
    {"CMD 55 - APP_CMD", CmdRcaFields},
    {"CMD 56 - GEN_CMD", CmdGenCmdFields},
    {"User Defined(48bit)", UserDefined48Fields},
    {"Filter", CommandFilterFields},
    {nullptr, nullptr},
};

const SDFrameTableRef SdResponseTables[] = {
    {"SD R1", SdR1Fields},
    {"SD R2(CID)", SdR2CidFields},
    {"SD R2(CSD Ver.1)", SdR2CsdV1Fields},
    {"SD R2(CSD Ver.2)", SdR2CsdV2Fields},
    {"SD R3(OCR)", SdR3Fields},
    {"SD R4(I/O OCR)", SdR4Fields},
    {"SD R5(IO_RW_DIRECT)", SdR5Fields},
    {"SD R6(RCA)", SdR6Fields},
    {"SD R7", SdR7Fields},
    {"User Defined(48bit)", UserDefined48Fields},
    {"User Defined(136bit)", UserDefined136Fields},
    {"Filter", CommandFilterFields},
    {nullptr, nullptr},
};
