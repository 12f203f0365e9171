/*
 * Holds the constant tables that give names and layouts to eSPI opcodes, cycle types, responses,
 * registers, virtual wires, port commands and OOB messages, with lookup functions over them. A
 * decoder typically resolves the opcode first, because FindOpcode also yields the channel mask
 * that FindCycleType needs to tell equal cycle type bytes apart. The other lookups stand alone,
 * except that FindOobCommand takes the result of FindOobSlave. The returned pointers refer to
 * static data, so callers neither free nor change them.
 */
#include "protocol/espi/core/ESPITables.h"

#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/espi/core/ESPILayout.h"

#include <iterator>

namespace ESPITables {
namespace {

// A row's position is part of the code that FindOpcode reports, in this and the four opcode tables
// after it. Inserting or moving a row renumbers the rows behind it, so the codes in packet keys
// would change too.
const Opcode kGeneralOpcodes[] = {
    {0x25, 0, "GET_STATUS", 0, 43},
    {0x22, 4, "SET_CONFIGURATION", 0x049, 44},
    {0x21, 4, "GET_CONFIGURATION", 0x281, 45},
    {0xFF, -1, "RESET", 0x800, 0},
};
// In each SHORT group the low two opcode bits 0, 1 and 3 go with 1, 2 and 4 in the second number;
// 2 is the reserved form and has -1 there.
const Opcode kPeripheralOpcodes[] = {
    {0x00, -1, "PUT_PC", 0x00C, 17},
    {0x02, -1, "PUT_NP", 0x004, 18},
    {0x01, -1, "GET_PC", 0x100, 19},
    {0x03, -1, "GET_NP", 0x100, 20},
    {0x40, 1, "PUT_IORD_SHORT", 0x221, 22},
    {0x41, 2, "PUT_IORD_SHORT", 0x201, 23},
    {0x42, -1, "PUT_IORD_SHORT(reserved)", 0x201, -1},
    {0x43, 4, "PUT_IORD_SHORT", 0x201, 24},
    {0x44, 1, "PUT_IOWR_SHORT", 0x029, 25},
    {0x45, 2, "PUT_IOWR_SHORT", 0x009, 26},
    {0x46, -1, "PUT_IOWR_SHORT(reserved)", 0x009, -1},
    {0x47, 4, "PUT_IOWR_SHORT", 0x009, 27},
    {0x48, 1, "PUT_MEMRD32_SHORT", 0x202, 29},
    {0x49, 2, "PUT_MEMRD32_SHORT", 0x202, 30},
    {0x4A, -1, "PUT_MEMRD32_SHORT(reserved)", 0x202, -1},
    {0x4B, 4, "PUT_MEMRD32_SHORT", 0x202, 31},
    {0x4C, 1, "PUT_MEMWR32_SHORT", 0x00A, 32},
    {0x4D, 2, "PUT_MEMWR32_SHORT", 0x00A, 33},
    {0x4E, -1, "PUT_MEMWR32_SHORT(reserved)", 0x00A, -1},
    {0x4F, 4, "PUT_MEMWR32_SHORT", 0x00A, 34},
};
const Opcode kVirtualWireOpcodes[] = {
    {0x04, -1, "PUT_VWIRE", 0x010, 35},
    {0x05, -1, "GET_VWIRE", 0x400, 36},
};
const Opcode kOobOpcodes[] = {
    {0x06, -1, "PUT_OOB", 0x004, 37},
    {0x07, -1, "GET_OOB", 0x100, 38},
};
const Opcode kFlashOpcodes[] = {
    {0x08, -1, "PUT_FLASH_C", 0x00C, 39},
    {0x09, -1, "GET_FLASH_NP", 0x100, 40},
    {0x0A, -1, "PUT_FLASH_NP(SAF)", 0x00C, 41},
    {0x0B, -1, "GET_FLASH_C(SAF)", 0x100, 42},
};

// Ties one channel's opcode rows to the channel mask and the code base that FindOpcode reports for
// them.
struct OpcodeTable
{
    const Opcode *rows;
    int count;
    int mask;
    // The bases lie 0x100 apart, so a table must stay below 256 rows or its codes would run into
    // those of the next.
    quint16 base;
};
// No opcode occurs in two of these tables, so their order does not affect the result of a search.
// A new opcode must keep that true, since the first match wins.
const OpcodeTable kOpcodeTables[] = {
    {kGeneralOpcodes, int(std::size(kGeneralOpcodes)), ESPILayout::GeneralChannel, ESPILayout::kGeneralCodes},
    {kPeripheralOpcodes, int(std::size(kPeripheralOpcodes)), ESPILayout::PeripheralChannel,
     ESPILayout::kPeripheralCodes},
    {kVirtualWireOpcodes, int(std::size(kVirtualWireOpcodes)), ESPILayout::VirtualWireChannel,
     ESPILayout::kVirtualWireCodes},
    {kOobOpcodes, int(std::size(kOobOpcodes)), ESPILayout::OobChannel, ESPILayout::kOobCodes},
    {kFlashOpcodes, int(std::size(kFlashOpcodes)), ESPILayout::FlashChannel, ESPILayout::kFlashCodes},
};

constexpr int kAddressItem = 2;
constexpr int kDataItem = 4;
// Header layouts are lists of a bit width and an item number, closed by a {0, 0} row. A width of
// -1 stands in place of a fixed size and occurs only on the last real row, for the data.
const HeaderField kNoFields[] = {{0, 0}};
const HeaderField kDataOnly[] = {{-1, kDataItem}, {0, 0}};
const HeaderField kAddress32[] = {{32, kAddressItem}, {0, 0}};
const HeaderField kAddress32Data[] = {{32, kAddressItem}, {-1, kDataItem}, {0, 0}};
const HeaderField kAddress64[] = {{64, kAddressItem}, {0, 0}};
const HeaderField kAddress64Data[] = {{64, kAddressItem}, {-1, kDataItem}, {0, 0}};
const HeaderField kMessage[] = {{8, kAddressItem}, {32, kDataItem}, {0, 0}};
// The two fixed fields have item numbers of their own here, because the data item is taken by the
// data that follows them. In kMessage, without such data, they use the address and data items.
const HeaderField kMessageData[] = {{8, 19}, {32, 20}, {-1, kDataItem}, {0, 0}};

// The byte alone does not identify a row: 0x00 is Flash Read on channel mask 16 and Memory Read 32
// on mask 2. The completions have mask 18 (16 + 2), so they match on both channels. Positions are
// handed out by FindCycleType and accepted by CycleTypeAt, so the order must stay.
const CycleType kCycleTypes[ESPILayout::kCycleTypeCount] = {
    {0x21, 8, "OOB (Tunneled SMBus) Message", kDataOnly, 2},
    {0x00, 16, "Flash Read", kAddress32, 1},
    {0x01, 16, "Flash Write", kAddress32Data, 1},
    {0x02, 16, "Flash Erase", kAddress32, 1},
    {0x00, 2, "Memory Read 32", kAddress32, 1},
    {0x02, 2, "Memory Read 64", kAddress64, 1},
    {0x01, 2, "Memory Write 32", kAddress32Data, 0},
    {0x03, 2, "Memory Write 64", kAddress64Data, 0},
    {0x10, 2, "Message", kMessage, 0},
    {0x11, 2, "Message with Data", kMessageData, 0},
    {0x06, 18, "Successful Completion Without Data", kNoFields, 0},
    {0x09, 18, "Successful Completion With Data (Middle Completion)", kDataOnly, 0},
    {0x0B, 18, "Successful Completion With Data (First Completion)", kDataOnly, 0},
    {0x0D, 18, "Successful Completion With Data (Last Completion)", kDataOnly, 0},
    {0x0F, 18, "Successful Completion With Data (Only Completion)", kDataOnly, 0},
    {0x0C, 18, "Unsuccessful Completion Without Data (Last Completion)", kNoFields, 0},
    {0x0E, 18, "Unsuccessful Completion Without Data(Only Completion)", kNoFields, 0},
};

// A byte matches a row when its masked bits equal the value. WAIT_STATE ignores bits 4 and 5, so
// 0x1F matches it, while 0xFF does not (0xFF & 0xCF is 0xCF) and goes on to NO_RESPONSE. RESERVED
// must stay last: its value 0x100 cannot equal a masked byte, and FindResponse uses it as the
// fallback.
const Response kResponses[] = {
    {0x08, 0x0F, "ACCEPT", 46},        {0x01, 0x0F, "DEFER", 47},       {0x02, 0x0F, "NON_FATAL_ERROR", 48},
    {0x03, 0x0F, "FATAL_ERROR", 49},   {0x0F, 0xCF, "WAIT_STATE", -1}, {0xFF, 0xFF, "NO_RESPONSE", -1},
    {0x100, 0xFF, "RESERVED", -1},
};

// Indexed by the bit number of the 16-bit status, so the unnamed bits 10, 11, 14 and 15 need their
// placeholders to keep later names in position.
const char *const kStatusBits[16] = {
    "PC_FREE",      "NP_FREE",       "VWIRE_FREE", "OOB_FREE", "PC_AVAIL", "NP_AVAIL",
    "VWIRE_AVAIL",  "OOB_AVAIL",     "FLASH_C_FREE", "FLASH_NP_FREE", "",  "",
    "FLASH_C_AVAIL", "FLASH_NP_AVAIL", "",        "",
};

// Indexed by the bit number of a transaction's error bits, which for 1 to 3, 5 and 6 are the
// ErrorCode values. Bit 4 holds the CRC text; the firmware's own code 4 is ignored. Bits 0 and 7
// have no text.
const char *const kErrorTexts[] = {
    nullptr,     "Frame Length Error",     "Status Error",           "Wait Error",
    "CRC Error", "Command OP Code Error", "Response OP Code Error", nullptr,
};

// Capability registers.
const ValueTextEntry kIoModeSelect[] = {{0, "Single I/O"}, {1, "Dual I/O"}, {2, "Quad I/O"}, {-1, nullptr}};
// Value lists end with -1 rather than 0, because 0 is a real setting in several of them.
const ValueTextEntry kIoModeSupport[] = {{0, "Single I/O"},
                                         {1, "Single and Dual I/O"},
                                         {2, "Single and Quad I/O"},
                                         {3, "Single, Dual and Quad I/O"},
                                         {-1, nullptr}};
// Shared by the operating and the maximum supported frequency, so a change here affects both
// fields.
const ValueTextEntry kFrequencies[] = {{0, "20MHz"}, {1, "25MHz"}, {2, "33MHz"}, {3, "50MHz"}, {4, "66MHz"},
                                       {-1, nullptr}};
// These values are single bits to be tested one by one, as the field is a BitList: 0x05 means the
// peripheral and OOB channels. They are not the ChannelMask values of the layout, where the
// peripheral channel is 2 and not 1.
const ValueTextEntry kChannels[] = {{1, "Peripheral Channel"},
                                    {2, "Virtual Wire Channel"},
                                    {4, "OOB Message Channel"},
                                    {8, "Flash Access Channel"},
                                    {-1, nullptr}};
const ValueTextEntry kReadRequestSizes[] = {{1, "64 bytes"},   {2, "128 bytes"},  {3, "256 bytes"},
                                            {4, "512 bytes"},  {5, "1024 bytes"}, {6, "2048 bytes"},
                                            {7, "4096 bytes"}, {-1, nullptr}};
// Serves the selected and the supported payload size of channels 0, 2 and 3. There is no entry for
// 0, so that value has no text.
const ValueTextEntry kPayloadSizes[] = {{1, "64 bytes"}, {2, "128 bytes"}, {3, "256 bytes"}, {-1, nullptr}};
const ValueTextEntry kFlashSharing[] = {
    {0, "Master attached flash sharing"}, {1, "Slave attached flash sharing"}, {-1, nullptr}};
const ValueTextEntry kEraseSizes[] = {{1, "4 KBytes"},
                                      {2, "64 KBytes"},
                                      {3, "Both 4 Kbytes and 64 Kbytes are supported"},
                                      {4, "128 Kbytes"},
                                      {5, "256 Kbytes"},
                                      {-1, nullptr}};

// Register fields start with the lowest bit and the width in bits: {8, 24} covers bits 8 to 31. A
// row with a null name closes each list, since bit 0 is a valid start and cannot serve as the end
// mark.
const RegisterField kDeviceInformation[] = {
    {8, 24, "Reserved", false, nullptr, Number, 0},
    {0, 8, "Version ID", false, nullptr, Number, 0},
    {0, 0, nullptr, false, nullptr, Number, 0},
};
// Rows run from the high bits to the low ones. Bits that no row covers, such as 29 and 27 down
// from the mode select at 26, are simply not described.
const RegisterField kGeneralCapabilities[] = {
    {31, 1, "CRC Checking Enable", false, nullptr, Number, 0},
    {30, 1, "Response Modifier Enable", false, nullptr, Number, 0},
    {28, 1, "Alert Mode", false, nullptr, Number, 0},
    {26, 2, "I/O Mode Select", true, kIoModeSelect, ValueText, 0},
    {24, 2, "I/O Mode Support", false, kIoModeSupport, ValueText, 0},
    {20, 3, "Operating Frequency", false, kFrequencies, ValueText, 0},
    {16, 3, "Maximum Frequency Supported", false, kFrequencies, ValueText, 0},
    {12, 4, "Maximum WAIT STATE Allowed", false, nullptr, Number, 0},
    {0, 8, "Channel Supported", false, kChannels, BitList, 0},
    {0, 0, nullptr, false, nullptr, Number, 0},
};
const RegisterField kChannel0[] = {
    {12, 3, "Peripheral Channel Maximum Read Request Size", false, kReadRequestSizes, ValueText, 0},
    {8, 3, "Peripheral Channel Maximum Payload Size Selected", false, kPayloadSizes, ValueText, 0},
    {4, 3, "Peripheral Channel Maximum Payload Size Supported", false, kPayloadSizes, ValueText, 0},
    {2, 1, "Bus Master Enable", false, nullptr, Number, 0},
    {1, 1, "Peripheral Channel Ready", false, nullptr, Number, 0},
    {0, 1, "Peripheral Channel Enable", false, nullptr, Number, 0},
    {0, 0, nullptr, false, nullptr, Number, 0},
};
// The last number is 1 for the two count fields only: eSPI encodes these counts less one, so a raw
// 7 means 8 virtual wires.
const RegisterField kChannel1[] = {
    {16, 6, "Operating Maximum Virtual Wire Count", false, nullptr, Number, 1},
    {8, 6, "Maximum Virtual Wire Count Supported", false, nullptr, Number, 1},
    {1, 1, "Virtual Wire Channel Ready", false, nullptr, Number, 0},
    {0, 1, "Virtual Wire Channel Enable", false, nullptr, Number, 0},
    {0, 0, nullptr, false, nullptr, Number, 0},
};
// The channel tables differ in bit positions even where the names are alike, so rows cannot be
// copied between them: the supported payload size starts at bit 4 here and at bit 5 in kChannel3.
const RegisterField kChannel2[] = {
    {8, 3, "OOB Message Channel Maximum Payload Size Selected", false, kPayloadSizes, ValueText, 0},
    {4, 3, "OOB Message Channel Maximum Payload Size Supported", false, kPayloadSizes, ValueText, 0},
    {1, 1, "OOB Message Channel Ready", false, nullptr, Number, 0},
    {0, 1, "OOB Message Channel Enable", false, nullptr, Number, 0},
    {0, 0, nullptr, false, nullptr, Number, 0},
};
// The sharing mode is the single bit 11, between the read request size at bits 12 to 14 and the
// selected payload size at bits 8 to 10.
const RegisterField kChannel3[] = {
    {12, 3, "Flash Access Channel Maximum Read Request Size", false, kReadRequestSizes, ValueText, 0},
    {11, 1, "Flash Sharing Mode", false, kFlashSharing, ValueText, 0},
    {8, 3, "Flash Access Channel Maximum Payload Size Selected", false, kPayloadSizes, ValueText, 0},
    {5, 3, "Flash Access Channel Maximum Payload Size Supported", false, kPayloadSizes, ValueText, 0},
    {2, 3, "Flash Block Erase Size", false, kEraseSizes, ValueText, 0},
    {1, 1, "Flash Access Channel Ready", false, nullptr, Number, 0},
    {0, 1, "Flash Access Channel Enable", false, nullptr, Number, 0},
    {0, 0, nullptr, false, nullptr, Number, 0},
};

// Both ends of a range are inclusive, and together the ranges cover 0x000 to 0xFFF. Reserved and
// platform-specific ranges have a null field list, so users of a row must test for it before
// reading fields.
const Register kRegisters[] = {
    {0x000, 0x003, "Reserved", nullptr},
    {0x004, 0x007, "Device Information", kDeviceInformation},
    {0x008, 0x00B, "General Capabilities and Configurations", kGeneralCapabilities},
    {0x00C, 0x00F, "Reserved", nullptr},
    {0x010, 0x013, "Channel 0 Capabilities and Configurations", kChannel0},
    {0x014, 0x01F, "Reserved", nullptr},
    {0x020, 0x023, "Channel 1 Capabilities and Configurations", kChannel1},
    {0x024, 0x02F, "Reserved", nullptr},
    {0x030, 0x033, "Channel 2 Capabilities and Configurations", kChannel2},
    {0x034, 0x03F, "Reserved", nullptr},
    {0x040, 0x04F, "Channel 3 Capabilities and Configurations", kChannel3},
    {0x044, 0x7FF, "Reserved", nullptr},
    {0x800, 0xFFF, "Platform Specific registers", nullptr},
};

// Virtual wires.
const char *const kLevelTexts[] = {"Low", "High"};
// Indexed by the wire's level, like kLevelTexts: 0 is the corrupted image, 1 the successful load.
const char *const kBootTexts[] = {"Boot image corrupted", "Boot code load successful"};
// Shorthand for a one-bit wire without texts of its own. The second number is a mask, not a width
// as in the register fields, which is why the interrupt line below has 127 for its seven bits.
#define ESPI_WIRE(bit, name) {bit, 1, name, nullptr, 0, true}
// Closes every wire list below. The null name is the end mark, as bit 0 is a valid position.
constexpr WireField kWireEnd = {0, 0, nullptr, nullptr, 0, false};
const WireField kInterrupt0[] = {{7, 1, "Interrupt Level", kLevelTexts, 0, false},
                                 {0, 127, "Interrupt Line", nullptr, 0, false}, kWireEnd};
const WireField kInterrupt1[] = {{7, 1, "Interrupt Level", kLevelTexts, 0, false},
                                 {0, 127, "Interrupt Line", nullptr, 128, false}, kWireEnd};
const WireField kSystem2[] = {ESPI_WIRE(2, "SLP_S5#"), ESPI_WIRE(1, "SLP_S4#"), ESPI_WIRE(0, "SLP_S3#"), kWireEnd};
const WireField kSystem3[] = {ESPI_WIRE(2, "OOB_RST_WARN"), ESPI_WIRE(1, "PLTRST#"), ESPI_WIRE(0, "SUS_STAT#"),
                              kWireEnd};
const WireField kSystem4[] = {ESPI_WIRE(3, "PME#"), ESPI_WIRE(2, "WAKE#"), ESPI_WIRE(0, "OOB_RST_ACK"), kWireEnd};
// The boot load status has its own texts instead of a plain level, so it is written out without
// the macro.
const WireField kSystem5[] = {{3, 1, "SLAVE_BOOT_LOAD_STATUS", kBootTexts, 0, true},
                              ESPI_WIRE(2, "ERROR_NONFATAL"),
                              ESPI_WIRE(1, "ERROR_FATAL"),
                              ESPI_WIRE(0, "SLAVE_BOOT_LOAD_DONE"),
                              kWireEnd};
const WireField kSystem6[] = {ESPI_WIRE(3, "HOST_RST_ACK"), ESPI_WIRE(2, "RCIN#"), ESPI_WIRE(1, "SMI#"),
                              ESPI_WIRE(0, "SCI#"), kWireEnd};
const WireField kSystem7[] = {ESPI_WIRE(2, "NMIOUT#"), ESPI_WIRE(1, "SMIOUT#"), ESPI_WIRE(0, "HOST_RST_WARN"),
                              kWireEnd};
const WireField kPlatform40[] = {ESPI_WIRE(0, "SUS_ACK#"), kWireEnd};
const WireField kPlatform41[] = {ESPI_WIRE(3, "SLP_A# (SLP_M#)"), ESPI_WIRE(1, "SUS_PWRDN_ACK"),
                                 ESPI_WIRE(0, "SUS_WARN#"), kWireEnd};
const WireField kPlatform42[] = {ESPI_WIRE(1, "SLP_WLAN#"), ESPI_WIRE(0, "SLP_LAN#"), kWireEnd};
const WireField kPlatform43[] = {ESPI_WIRE(3, "PCH_TO_EC_GENERIC_3"), ESPI_WIRE(2, "PCH_TO_EC_GENERIC_2"),
                                 ESPI_WIRE(1, "PCH_TO_EC_GENERIC_1"), ESPI_WIRE(0, "PCH_TO_EC_GENERIC_0"), kWireEnd};
const WireField kPlatform44[] = {ESPI_WIRE(3, "PCH_TO_EC_GENERIC_7"), ESPI_WIRE(2, "PCH_TO_EC_GENERIC_6"),
                                 ESPI_WIRE(1, "PCH_TO_EC_GENERIC_5"), ESPI_WIRE(0, "PCH_TO_EC_GENERIC_4"), kWireEnd};
const WireField kPlatform45[] = {ESPI_WIRE(3, "EC_TO_PCH_GENERIC_3"), ESPI_WIRE(2, "EC_TO_PCH_GENERIC_2"),
                                 ESPI_WIRE(1, "EC_TO_PCH_GENERIC_1"), kWireEnd};
const WireField kPlatform46[] = {ESPI_WIRE(3, "EC_TO_PCH_GENERIC_7"), ESPI_WIRE(2, "EC_TO_PCH_GENERIC_6"),
                                 ESPI_WIRE(1, "EC_TO_PCH_GENERIC_5"), ESPI_WIRE(0, "EC_TO_PCH_GENERIC_4"), kWireEnd};
const WireField kPlatform47[] = {ESPI_WIRE(0, "HOST_C10"), kWireEnd};
const WireField kServer48[] = {ESPI_WIRE(3, "SLV1_TO_PCH_GENERIC_3"), ESPI_WIRE(2, "SLV1_TO_PCH_GENERIC_2"),
                               ESPI_WIRE(1, "SLV1_TO_PCH_GENERIC_1"), kWireEnd};
const WireField kServer49[] = {ESPI_WIRE(3, "SLV1_TO_PCH_GENERIC_7"), ESPI_WIRE(2, "SLV1_TO_PCH_GENERIC_6"),
                               ESPI_WIRE(1, "SLV1_TO_PCH_GENERIC_5"), ESPI_WIRE(0, "SLV1_TO_PCH_GENERIC_4"),
                               kWireEnd};
#undef ESPI_WIRE

// The indexes have gaps (0x08 to 0x3F, for one), so a position in this table is not the wire index
// and rows must be searched for.
const VirtualWire kWires[] = {
    {0x00, "Interrupt Event 0", kInterrupt0},
    {0x01, "Interrupt Event 1", kInterrupt1},
    {0x02, "System Event 2", kSystem2},
    {0x03, "System Event 3", kSystem3},
    {0x04, "System Event 4", kSystem4},
    {0x05, "System Event 5", kSystem5},
    {0x06, "System Event 6", kSystem6},
    {0x07, "System Event 7", kSystem7},
    {0x40, "Platform Specific (40h)", kPlatform40},
    {0x41, "Platform Specific (41h)", kPlatform41},
    {0x42, "Platform Specific (42h)", kPlatform42},
    {0x43, "Platform Specific (43h)", kPlatform43},
    {0x44, "Platform Specific (44h)", kPlatform44},
    {0x45, "Platform Specific (45h)", kPlatform45},
    {0x46, "Platform Specific (46h)", kPlatform46},
    {0x47, "Platform Specific (47h)", kPlatform47},
    {0x48, "Server PCH/SoC Event(48h)", kServer48},
    {0x49, "Server PCH/SoC Event(49h)", kServer49},
};

const PortCommand kEcCommands[] = {
    {0x80, "RD_EC (Read Embedded Controller)"},     {0x81, "WR_EC (Write Embedded Controller)"},
    {0x82, "BE_EC (Burst Enable Embedded Controller)"}, {0x83, "BD_EC (Burst Disable Embedded Controller)"},
    {0x84, "QR_EC (Query Embedded Controller)"},
};
// Bits 7 and 2 have no row here, so a row's position does not give its bit; the first member does.
const PortStatusBit kEcStatus[] = {{6, "SMI_EVT"}, {5, "SCI_EVT"}, {4, "BURST"}, {3, "CMD"}, {1, "IBF"}, {0, "OBF"}};
const PortCommand kKbcCommands[] = {
    {0x20, "Read keyboard controller command byte"},
    {0x60, "Write keyboard controller command byte"},
    {0xA7, "Disable second PS/2 port"},
    {0xA8, "Enable second PS/2 port"},
    {0xA9, "Test second PS/2 port"},
    {0xAA, "Test PS/2 Controller"},
    {0xAB, "Test first PS/2 port"},
    {0xAC, "Diagnostic dump"},
    {0xAD, "Disable first PS/2 port"},
    {0xAE, "Enable first PS/2 port"},
    {0xC0, "Read Controller Input Port"},
    {0xC1, "Copy bits 0 to 3 of input port to status bits 4 to 7"},
    {0xC2, "Copy bits 4 to 7 of input port to status bits 4 to 7"},
    {0xD0, "Read Controller Output Port"},
    {0xD1, "Write next byte to Controller Output Port"},
    {0xD2, "Write next byte to first PS/2 port output buffer"},
    {0xD3, "Write next byte to second PS/2 port output buffer"},
    {0xD4, "Write next byte to second PS/2 port input buffer"},
};
const PortStatusBit kKbcStatus[] = {{7, "PERR"}, {6, "RxTO/TO"}, {5, "TxTO/MOBF"}, {4, "INH"},
                                    {3, "CMD"},  {2, "FLG"},     {1, "IBF"},       {0, "OBF"}};

// Lists of names for the bytes of an OOB message, in byte order and closed by a null pointer.
const char *const kTemperature[] = {"Temperature", nullptr};
const char *const kRtc[] = {"DM/HF/DS", "Second", "Minute", "Hour", "Day of week", "Day of month", "Month", "Year",
                            nullptr};
const char *const kPeciSlave[] = {"PECI Response/Error Status", "1st Data (Opt. PECI Completion Code)", nullptr};
const char *const kPeciMaster[] = {"PECI Target Address", "Write Length", "Read Length", "1st Data (Command)",
                                   nullptr};
const char *const kCreditInit[] = {"FW OOB Initial Credit", nullptr};
const char *const kCreditIncrement[] = {"FW OOB Credit Increment", nullptr};
const char *const kMctp[] = {"Header Version", "Dst Endpoint ID", "Src Endpoint ID", "Flag", "IC/Msg Type", nullptr};

// Command lists belong to one kind of slave, so a number has no meaning without its address: 0x01
// is Get_Temperature here and the PECI command in kCommandsB. The null name closes the list for
// FindOobCommand.
const OobCommand kCommandsA[] = {
    {0x01, "Get_Temperature", kTemperature, kTemperature},
    {0x02, "Get_RTC_Time", kRtc, kRtc},
    {0, nullptr, nullptr, nullptr},
};
// Only the PECI command has two different name lists; the other rows give the same list twice.
const OobCommand kCommandsB[] = {
    {0x01, "PECI Command", kPeciSlave, kPeciMaster},
    {0xF0, "OOB Credit Init", kCreditInit, kCreditInit},
    {0xF1, "OOB Credit Init", kCreditInit, kCreditInit},
    {0xF2, "OOB Credit increment", kCreditIncrement, kCreditIncrement},
    {0xF3, "OOB Credit increment", kCreditIncrement, kCreditIncrement},
    {0, nullptr, nullptr, nullptr},
};
const OobCommand kCommandsC[] = {
    {0x0F, "MCTP", kMctp, kMctp},
    {0xF0, "OOB Credit Init", kCreditInit, kCreditInit},
    {0xF1, "OOB Credit Init", kCreditInit, kCreditInit},
    {0xF2, "OOB Credit increment", kCreditIncrement, kCreditIncrement},
    {0xF3, "OOB Credit increment", kCreditIncrement, kCreditIncrement},
    {0, nullptr, nullptr, nullptr},
};
// Slave 0x0E is known by name but has no command list. The lists may be shared: 0x10 and 0x30 both
// use kCommandsC.
const OobSlave kSlaves[] = {
    {0x02, "PCH/SoC eSPI-MC (hardware) Request Handler", kCommandsA},
    {0x0E, "eSPI Slave 0 / EC", nullptr},
    {0x10, "PCH/SoC Intel ME FW SMBus Request Handler", kCommandsC},
    {0x20, "Intel PCH PECI SMBus MCTP", kCommandsB},
    {0x30, "Intel PCH IE SMBus MCTP", kCommandsC},
};

// Row k + 1 describes row value k, so the order must follow the Field numbers of the layout. The
// closing row is not a column and is not counted in kFieldsWithCrc.
const ProtocolFieldInfo kColumnsWithCrc[] = {
    {1, 2, "Timestamp", 220, 0},   {3, 4, "CS", 30, 1},         {2, 1, "OpCode/Response", 220, 0},
    {2, 1, "Cycle Type", 450, 0},  {2, 1, "Tag", 130, 0},       {1, 2, "Length", 50, 0},
    {2, 1, "Address", 120, 0},     {2, 1, "Data", 150, 0},      {7, 5, "Status", 70, 0},
    {6, 3, "CRC", 50, 0},          {2, 1, "Information", 250, 0}, {0, 0, "", 0, 0},
};
// Equal to the table above except for the missing CRC row, so Information moves from column 10 to
// column 9. A change to a shared column has to be made in both.
const ProtocolFieldInfo kColumnsWithoutCrc[] = {
    {1, 2, "Timestamp", 220, 0},  {3, 4, "CS", 30, 1},   {2, 1, "OpCode/Response", 220, 0},
    {2, 1, "Cycle Type", 450, 0}, {2, 1, "Tag", 130, 0}, {1, 2, "Length", 50, 0},
    {2, 1, "Address", 120, 0},    {2, 1, "Data", 150, 0}, {7, 5, "Status", 70, 0},
    {2, 1, "Information", 250, 0}, {0, 0, "", 0, 0},
};

} // namespace

const ProtocolFieldInfo *ColumnTable(bool withCrc)
{
    return withCrc ? kColumnsWithCrc : kColumnsWithoutCrc;
}

// Searches the channel tables and builds the code from the table's base and the row: 0x44 is row 8
// of the peripheral table, which gives code 0x1108 and mask 2. Both outputs are written on every
// path and must not be null. An unknown opcode gives NoChannel, kNoCode and a null result; as
// NoChannel shares no bit with the cycle type masks, FindCycleType then finds nothing either.
const Opcode *FindOpcode(quint8 opcode, int *channelMask, quint16 *code)
{
    for (const OpcodeTable &table : kOpcodeTables) {
        for (int row = 0; row < table.count; ++row) {
            if (table.rows[row].opcode == opcode) {
                *channelMask = table.mask;
                *code = quint16(table.base + row);
                return &table.rows[row];
            }
        }
    }
    *channelMask = ESPILayout::NoChannel;
    *code = ESPILayout::kNoCode;
    return nullptr;
}

// Needs the byte and at least one common channel bit: byte 0x02 gives row 3, Flash Erase, for mask
// 16 and row 5, Memory Read 64, for mask 2. A miss sets the row to -1 and returns null.
const CycleType *FindCycleType(quint8 byte, int channelMask, int *row)
{
    for (int i = 0; i < ESPILayout::kCycleTypeCount; ++i) {
        if (kCycleTypes[i].byte == byte && (kCycleTypes[i].channelMask & channelMask) != 0) {
            *row = i;
            return &kCycleTypes[i];
        }
    }
    *row = -1;
    return nullptr;
}

// Clamps the row instead of failing, so the -1 of a failed FindCycleType would give row 0, the OOB
// message. Callers have to test for a miss beforehand.
const CycleType &CycleTypeAt(int row)
{
    return kCycleTypes[qBound(0, row, ESPILayout::kCycleTypeCount - 1)];
}

// Never returns null: a byte that matches no row gets the last one, RESERVED. So 0x48 is ACCEPT
// (low four bits 8), and 0x4F is RESERVED because bit 6 rules out WAIT_STATE.
const Response *FindResponse(quint8 byte, int *row)
{
    const int last = int(std::size(kResponses)) - 1;
    for (int i = 0; i < last; ++i) {
        if ((byte & kResponses[i].mask) == kResponses[i].value) {
            *row = i;
            return &kResponses[i];
        }
    }
    *row = last;
    return &kResponses[last];
}

// Returns a string for every bit number, also outside 0 to 15, so the result needs no null test,
// unlike that of ErrorText.
const char *StatusBitName(int bit)
{
    return bit >= 0 && bit < 16 ? kStatusBits[bit] : "";
}

// Returns null for bits 0 and 7 and for numbers outside the table; test the result before making a
// string of it.
const char *ErrorText(int bit)
{
    return bit >= 0 && bit < 8 ? kErrorTexts[bit] : nullptr;
}

// Returns the first range that holds the address, so any byte of a register finds it: 0x021 gives
// Channel 1. Addresses above 0xFFF give null.
const Register *FindRegister(quint32 address)
{
    for (const Register &r : kRegisters) {
        if (address >= quint32(r.first) && address <= quint32(r.last))
            return &r;
    }
    return nullptr;
}

const VirtualWire *FindVirtualWire(int index)
{
    for (const VirtualWire &w : kWires) {
        if (w.index == index)
            return &w;
    }
    return nullptr;
}

// 0x62 and 0x66 are the usual data and command/status ports of an embedded controller. A false
// result says only that the port is neither of these, not that it belongs to a keyboard
// controller.
bool IsEcPort(int port)
{
    return port == 0x62 || port == 0x66;
}

// The flag chooses which controller's list is searched, and a command of the other one gives null:
// 0x80 has a text only with ec set. The tables differ in length, so the search runs on a pair of
// pointers.
const char *PortCommandText(bool ec, int command)
{
    const PortCommand *begin = ec ? std::begin(kEcCommands) : std::begin(kKbcCommands);
    const PortCommand *end = ec ? std::end(kEcCommands) : std::end(kKbcCommands);
    for (const PortCommand *c = begin; c != end; ++c) {
        if (c->command == command)
            return c->text;
    }
    return nullptr;
}

// The status tables have no end mark, so the count must be used with the pointer: 6 rows for the
// embedded controller, 8 for the keyboard controller.
const PortStatusBit *PortStatusBits(bool ec, int *count)
{
    *count = ec ? int(std::size(kEcStatus)) : int(std::size(kKbcStatus));
    return ec ? kEcStatus : kKbcStatus;
}

// The match is exact and all listed addresses are even, so a byte with its low bit set, such as
// 0x21, finds nothing.
const OobSlave *FindOobSlave(int address)
{
    for (const OobSlave &s : kSlaves) {
        if (s.address == address)
            return &s;
    }
    return nullptr;
}

const OobCommand *FindOobCommand(const OobSlave *slave, int command)
{
    // Accepts the null of a failed FindOobSlave as well as a slave without commands, so the two
    // lookups can be chained without a test between them.
    if (!slave || !slave->commands)
        return nullptr;
    // The name ends the loop before the closing row's command is compared, so command 0 does not
    // match that row.
    for (const OobCommand *c = slave->commands; c->name; ++c) {
        if (c->command == command)
            return c;
    }
    return nullptr;
}
} // namespace ESPITables
