#pragma once

#include <QtGlobal>

// The eSPI module's blocks, record fields and row values: id 770 (reported
// 1770), the 544-byte parameter block, the 584-byte device configuration
// block, the 274-byte bus descriptors and the 288-byte filter block.
// Little-endian throughout.
namespace ESPILayout {
constexpr int kBaseId = 770;
constexpr int kReportedId = kBaseId + 1000;

// Firmware data record: the fields in bits 0-15, the first bus's line
// levels from bit 16 (CS#, SCK, I/O 0-3, Alert#, Reset# at bits 16-23). The
// trigger mark is the word's bit 30 (the head's bit 28).
constexpr int kLineBit = 16;
constexpr int kLevelCount = 8;
constexpr quint32 kByteMask = 0xFF;   // bits 0-7: the byte on the bus
constexpr quint32 kEndBit = 1u << 8;  // CS# released
constexpr quint32 kStartBit = 1u << 9; // CS# asserted
constexpr quint32 kValidBit = 1u << 10; // bits 0-7 carry a byte
constexpr quint32 kResetBit = 1u << 11;
constexpr int kErrorShift = 12; // bits 12-14: the firmware's error code
constexpr quint32 kErrorMask = 7;
constexpr quint32 kAlertBit = 1u << 15;
// Levels, as bit numbers of the record.
enum Level
{
    CsLevel = 16,
    SckLevel = 17,
    Io0Level = 18,
    Io1Level = 19,
    Io2Level = 20,
    Io3Level = 21,
    AlertLevel = 22,
    ResetLevel = 23,
};

// Firmware error codes (bit n of the transaction's error bits; code 4 is
// ignored) and the error bits' Information texts.
enum ErrorCode
{
    FrameLengthError = 1,
    StatusError = 2,
    WaitError = 3,
    IgnoredError = 4,
    CommandOpcodeError = 5,
    ResponseOpcodeError = 6,
};

// A transaction stops at 8 KiB (4 KiB of payload and the headers); later
// bytes are dropped and the transaction shows "Frame Length Error".
constexpr int kMaxTransactionBytes = 8192;

// Parameter block.
constexpr int kParamSize = 544;
constexpr int kThreshold1Offset = 10;  // int16, mV
constexpr int kThreshold2Offset = 12;  // int16, mV
constexpr int kLayoutVersionOffset = 14; // byte: 16; 15 or less: no CRC column
constexpr int kSampleRateOffset = 16;  // uint64
constexpr int kWaveformOffset = 28;    // byte
constexpr int kWord30Offset = 30;      // int16: 4095
constexpr int kChannelsInUseOffset = 32; // int16: bit n for channel n
constexpr int kClearedOnOk1Offset = 8; // int32, 0 on OK
constexpr int kClearedOnOk2Offset = 40; // int32, 0 on OK
constexpr int kHighRateOffset = 56;    // byte, bit 0
constexpr int kChannelMapOffset = 400; // 18 x int32
constexpr int kChannelMapEntries = 18;
constexpr int kIoModeOffset = 472;     // byte: 0 Single, 1 Dual, 2 Quad
constexpr int kAlertModeOffset = 473;  // byte: 0 from I/O[1], 1 from Alert#
constexpr int kTshslOffset = 474;      // byte, ns 0-60
constexpr int kTclqvOffset = 475;      // byte: bits 0-6 tCLQV ns 0-60, bit 7 auto timing
constexpr quint8 kAutoTimingBit = 0x80;
constexpr quint8 kTclqvMask = 0x7F;
constexpr int kBusOptionsOffset = 480; // int16
constexpr int kTriggerEnablesOffset = 482; // int16
constexpr int kTrigSelectionsOffset = 484; // 4 bytes
constexpr int kTrigSetOffset = 488;    // byte, 1 once a single trigger was set
constexpr int kTrigObjectOffset = 489; // 55 bytes
constexpr int kTrigObjectSize = 55;
static_assert(kTrigObjectOffset + kTrigObjectSize == kParamSize, "the object ends the block");

constexpr int kLayoutVersion = 16;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 500000000;
constexpr int kDefaultTshsl = 50;
constexpr int kDefaultTclqv = 25;
constexpr int kMaxTiming = 60;
constexpr int kMaxChannel = 127;

// Channel map entries.
enum ChannelEntry
{
    CsEntry = 0,
    SckEntry = 1,
    Io0Entry = 2,
    Io1Entry = 3,
    Io2Entry = 4,
    Io3Entry = 5,
    AlertEntry = 6,
    UnusedEntry = 7,
    ResetEntry = 8,
    // Buses 2-4: CS#, Alert#, Reset# at 9 + 3 (bus - 2).
    FurtherBusEntry = 9,
};

// Bus options (16 bits at 480).
constexpr quint16 kBus2Bit = 1u << 1;
constexpr quint16 kBus3Bit = 1u << 2;
constexpr quint16 kBus4Bit = 1u << 3;
constexpr int kResetMonitorShift = 4; // bits 4-7: Reset# on bus 1-4
constexpr int kBusCount = 4;

// Trigger enables (16 bits at 482).
enum TriggerEnable
{
    FormatLengthTrigger = 1 << 0,
    OpcodeTrigger = 1 << 1,
    ResponseTrigger = 1 << 2,
    StatusTrigger = 1 << 3,
    CrcTrigger = 1 << 4,
    PacketTrigger = 1 << 5,
};
constexpr quint16 kTriggerEnableMask = 0x3F;

// Device configuration block sent with device command 1, built as trigger
// block kind 21.
constexpr int kConfigSize = 584;
constexpr int kTrigBlockKind = 21;
constexpr int kConfigChannelOffset = 8; // 18 channel bytes: SCK, CS#, entries 2-17
constexpr int kConfigChannelCount = 18;
constexpr int kConfigClauseOffset = 48;
constexpr int kConfigTimingAOffset = 137;
constexpr int kConfigModeOffset = 138;  // bit 0 packet trigger, bit 4 set, bit 5 Alert mode, bits 6-7 I/O mode
constexpr int kConfigErrorTriggerOffset = 139;
constexpr int kConfigBusOffset = 140;
constexpr int kConfigTimingBOffset = 141;
constexpr int kConfigTimingCOffset = 142;
constexpr int kConfigObjectOffset = 144; // 55 bytes
constexpr int kConfigProtocolBytes = 7;  // 137-143
constexpr quint32 kMonitorSelector = 0x12349876;
constexpr int kAutoDelayAPs = 8000;
constexpr int kAutoDelayCPs = 20000;

// Bus descriptor for the conversion of a capture into an LA page.
constexpr int kDescriptorSize = 274;
constexpr quint32 kDescriptorLanes = 0x36543210;

// Filter block.
constexpr int kFilterSize = 288;
constexpr int kFilterEnabledOffset = 4;  // byte
constexpr int kFilterShowMatchedOffset = 40; // byte: 1 show the matched rows, 0 hide them
constexpr int kFilterHideDetailOffset = 41;  // byte
constexpr int kFilterHideAlertOffset = 42;   // byte
constexpr int kFilterCountOffset = 44;   // int32, 0-10
constexpr int kFilterItemOffset = 48;    // 10 x int32: 0-33
constexpr int kFilterCompareOffset = 88; // 10 x int32: 0-6
constexpr int kFilterFirstOffset = 128;  // 10 x uint64
constexpr int kFilterSecondOffset = 208; // 10 x uint64
constexpr int kMaxConditions = 10;
constexpr int kConditionItems = 34;
constexpr int kFirstCycleTypeItem = 17;
static_assert(kFilterSecondOffset + 8 * kMaxConditions == kFilterSize, "conditions fill the block");
enum Compare
{
    AnyAddress = 0,
    EqualAddress = 1,
    NotEqualAddress = 2,
    AboveAddress = 3,
    BelowAddress = 4,
    InRangeAddress = 5,
    NotInRangeAddress = 6,
};

// Row values (value k is column k + 1 of the table with the CRC column).
enum Field
{
    KeyField = 0,
    OpcodeField = 1, // "OpCode/Response"
    CycleTypeField = 2,
    TagField = 3,
    LengthField = 4,
    AddressField = 5,
    DataField = 6,
    StatusField = 7,
    CrcField = 8,
    InformationField = 9,
};
constexpr int kFieldsWithCrc = 11;    // Timestamp and the ten values
constexpr int kFieldsWithoutCrc = 10;

// Row flags and colours.
constexpr quint8 kRowDetail = 0x10;
constexpr quint8 kRowTrigger = 0x80;
constexpr quint8 kColourDefault = 15;
constexpr quint8 kColourCommand = 2;
constexpr quint8 kColourResponse = 13;
constexpr quint8 kColourDetail = 3;
constexpr quint8 kColourError = 0;

// Packet key: the 18 bytes of a transaction's first row's value 0.
constexpr int kKeySize = 18;
constexpr int kKeyTagOffset = 0;       // byte: 4
constexpr int kKeyBusOffset = 1;       // byte
constexpr int kKeyOpcodeOffset = 2;    // uint16
constexpr int kKeyCycleTypeOffset = 4; // uint16
constexpr int kKeyResponseOffset = 6;  // byte, 0xFF none
constexpr int kKeyIoWidthOffset = 7;   // byte: 1, 2, 4
constexpr int kKeyFillOffset = 8;      // uint16: 0xFFFF
constexpr int kKeyAddressOffset = 10;  // uint64
constexpr quint8 kKeyTag = 4;
constexpr quint16 kNoCode = 0xFFFF;
constexpr quint8 kNoResponse = 0xFF;
// Opcode codes: sub-table base + row.
constexpr quint16 kGeneralCodes = 0x1000;
constexpr quint16 kPeripheralCodes = 0x1100;
constexpr quint16 kVirtualWireCodes = 0x1200;
constexpr quint16 kOobCodes = 0x1300;
constexpr quint16 kFlashCodes = 0x1400;
constexpr quint16 kCycleTypeCodes = 0x3000;
constexpr int kCycleTypeCount = 17;

// Channel masks of a command.
enum ChannelMask
{
    GeneralChannel = 1,
    PeripheralChannel = 2,
    VirtualWireChannel = 4,
    OobChannel = 8,
    FlashChannel = 16,
    NoChannel = 128,
};

// Statistics ids.
enum StatId
{
    ErrorCountStat = 1,
    OpcodeErrorStat = 2,
    ResponseErrorStat = 3,
    StatusErrorStat = 4,
    FrameLengthErrorStat = 5,
    OpcodeCrcErrorStat = 6,
    ResponseCrcErrorStat = 7,
    WaitCountErrorStat = 8,
    TriggerCountStat = 9,
    ResetCountStat = 10,
};

// The descriptor and bus names.
constexpr const char *kDescriptorLabel = "eSPI";
constexpr const char *kTrigDescriptorName = "eSP";
} // namespace ESPILayout
