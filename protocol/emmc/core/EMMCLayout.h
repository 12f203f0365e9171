#pragma once

#include <QtGlobal>

// The eMMC module's blocks, record bits and row values: id 310 (reported
// 1310), the 15,800-byte parameter block, the 504-byte device configuration
// block with its 79-byte option part and the 3,776-byte filter block.
// Little-endian throughout.
namespace EMMCLayout {
constexpr int kBaseId = 310;
constexpr int kReportedId = kBaseId + 1000;

// Parameter block: the common 400-byte header, then the eMMC part.
constexpr int kParamSize = 15800;
constexpr quint64 kDefaultSampleRate = 2400000000ull;
constexpr int kDefaultThreshold = 800;

constexpr int kHeaderByte8Offset = 8;          // u8, 0
constexpr int kThresholdAOffset = 10;          // u16 mV, probe slot A
constexpr int kThresholdBOffset = 12;          // u16 mV, probe slot B
constexpr int kSampleRateOffset = 16;          // u64 Hz
constexpr int kIncludeWaveformOffset = 28;     // u8, 1
constexpr int kChannelMaskOffset = 32;         // u64, all ones
constexpr int kSecondMaskOffset = 40;          // u64, all ones
constexpr int kFlagBitsOffset = 48;            // u8: bit 0 set
constexpr int kProbeFlagsOffset = 56;          // u8: bit 0 protocol probe in slot B, bit 1 set
constexpr int kHeaderByte57Offset = 57;        // u8, 1
constexpr int kTapCopyOffset = 60;             // 180 bytes: the tuning tap set
constexpr int kDefaultProbeOffset = 240;       // u8: the default probe is in use
constexpr int kCustomPageOffset = 244;         // i32: custom channel page
constexpr int kSecondaryOnOffset = 248;        // u8: secondary decode on
constexpr int kSecondaryKindOffset = 252;      // i32: 0 NAND decode, 1 LA channels, 2 logic analyzer
constexpr int kDescriptorsOnOffset = 268;      // u8: bus descriptors enabled

constexpr int kChannelMapOffset = 400;         // 23 x u16
constexpr int kChannelMapEntries = 23;
constexpr int kWord448Offset = 448;            // i32, 0
constexpr int kThresholdSettingOffset = 452;   // 3 x i32, 33 each
constexpr int kWord464Offset = 464;            // i32, 4
constexpr int kDdrOffset = 468;                // i32: DDR
constexpr int kHs400Offset = 472;              // i32: HS400
constexpr int kConfigBits476Offset = 476;      // i32: option byte 1, bits 0-2
constexpr int kConfigBits480Offset = 480;      // i32: option byte 1, bits 4-6
constexpr int kTuningValue484Offset = 484;     // i32: tuning record byte 49
constexpr int kTuningValue488Offset = 488;     // i32: tuning record byte 48
constexpr int kTuningValue492Offset = 492;     // i32: option bytes 2 and 29, bits 0-2
constexpr int kTuningValue496Offset = 496;     // i32: option bytes 2 and 29, bits 4-6
constexpr int kBlockSizeOffset = 500;          // i32: block size in 16-byte units
constexpr int kVccDetectOnOffset = 504;        // u8
constexpr int kVccChannelOffset = 508;         // i32: 1 A0, 0 A1, -1 none
constexpr int kBusWidthOffset = 512;           // i32: 0 1-bit, 1 4-bit, 2 8-bit
constexpr int kLengthFilterOnOffset = 516;     // u8
constexpr int kLengthThresholdOffset = 520;    // i32: bytes, a power of two
constexpr int kRstConnectedOffset = 524;       // i32
constexpr int kTriggerOnOffset = 528;          // u8
constexpr int kSpare532Offset = 532;           // 24 bytes, 0
constexpr int kWord556Offset = 556;            // i32, 0
constexpr int kOptionValueOffset = 560;        // i32: 28 bits, option bytes 7-10
constexpr int kTriggerKindOffset = 564;        // i32: 0 command, 1 data, -1 none
constexpr int kCmdDataTriggerOnOffset = 568;   // u8
constexpr int kCommandTriggerOffset = 569;     // u8
constexpr int kDataTriggerOffset = 570;        // u8
constexpr int kByte571Offset = 571;            // u8, 0
constexpr int kExtraTriggerOffset = 572;       // u8: option bit 31
constexpr int kEndBitTriggerOffset = 573;      // u8
constexpr int kCrc7TriggerOffset = 574;        // u8
constexpr int kCrc16TriggerOffset = 575;       // u8
constexpr int kVccDropTriggerOffset = 576;     // u8
constexpr int kProtocolProbeOffset = 577;      // u8: option byte 0 bit 4
constexpr int kRetainBootOffset = 578;         // u8
constexpr int kNoBootAckOffset = 579;          // u8
constexpr int kThreePinOffset = 580;           // u8: CMD, CLK and DATA0 only
constexpr int kLineCountOffset = 582;          // u16: 3, 6 or 10 lines, +1 with 8-bit DDR
constexpr int kByte600Offset = 600;            // u8, 0
constexpr int kVccLowOffset = 604;             // i32, 10 mV
constexpr int kVccHighOffset = 608;            // i32, 10 mV
constexpr int kTuningOffset = 616;             // 248 bytes: TuningSetting
constexpr int kTunedOffset = 864;              // u8
constexpr int kCustomProbeOffset = 868;        // 4,700 bytes: LA channel record
constexpr int kNandChannelsOffset = 5568;      // 9,216 bytes: NAND channel block
constexpr int kDataTrigAreaOffset = 15151;     // 88 bytes: the data trigger's clause area
constexpr int kDataTrigOptionPartOffset = 15400; // 79 bytes: the data trigger's option part
constexpr int kTrigObjectsOffset = 15479;      // 288 bytes: eight trigger objects
constexpr int kDataTrigOptionsOffset = 15768;  // 20 bytes: the page's data-trigger options
constexpr int kCommandListIndexOffset = 15788; // i32, -1 none
constexpr int kMultiBlockOffset = 15792;       // u8: "SC > 1"

constexpr int kDefaultBlockSize = 32; // x 16 bytes: 512
constexpr int kDefaultBusWidth = 1;
constexpr int kDefaultVccLow = 60;
constexpr int kDefaultVccHigh = 350;
constexpr quint32 kDefaultOptionValue = 0x0FFFFFFF;
constexpr int kMaxLengthThreshold = 32768;

// Channel map entries.
enum MapEntry
{
    ClkEntry = 0,
    CmdEntry = 1,
    Dat0Entry = 2,
    DsEntry = 10,
    SecondCmdEntry = 11, // 11-19: second channels of CMD and DAT0-DAT7
    RstEntry = 20,
};
constexpr quint16 kNoChannel = 255;
constexpr int kSecondChannelShift = 8;

// Device configuration block sent with command 1.
constexpr int kConfigSize = 504;
constexpr int kOptionPartSize = 79;
constexpr int kObjectPartSize = 288;
constexpr int kTriggerObjects = 8;
constexpr int kTriggerObjectSize = 36;
constexpr int kClauseAreaSize = 88;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigChannelBytes = 40; // 8-47: 23 channels, then 255
constexpr int kConfigProgramOffset = 48;
constexpr int kConfigPartOffset = 137;
constexpr int kConfigObjectsOffset = 216;
constexpr quint32 kRunSelector = 0x12349878u;
constexpr quint32 kMonitorSelector = 0x12349876u;
constexpr quint32 kMonitorSelector2 = 0x12349877u;
constexpr quint32 kProbeCheckSelector = 0;

// The option part (offsets inside its 79 bytes).
constexpr int kPartModeByte = 0;       // bits 0-1 width, 3 RST_n, 4 protocol probe, 6 set, 7 HS400
constexpr int kPartConfigBits = 1;     // bits 0-2 from 476, 4-6 from 480
constexpr int kPartTuningByte = 2;     // bits 0-2 from 492, 4-6 from 496
constexpr int kPartBootWord = 3;       // u32: 0x4E20, bit 28 no boot ack, 29 retain, 30 set, 31 kept
constexpr int kPartOptionWord = 7;     // u32: bits 0-27 the option value, 30 3-pin, 31 extra trigger
constexpr int kPartErrorTriggers = 11; // bit 0 CRC7, 1 CRC16, 2 end bit, 5 set
constexpr int kPartModeByte2 = 12;     // bit 5 set, 6 kept, 7 DDR
constexpr int kPartCommandBytes = 13;  // 8 bytes: 0x13, 0x31, user commands 1 and 2, 0x0D, 0x0E, 0x08, 0x15
constexpr int kPartWord21 = 21;        // u32: bit 30 set, 31 kept
constexpr int kPartTuningByte2 = 29;   // as byte 2
constexpr int kPartDataPatternLength = 30; // low five bits: 1-16
constexpr int kPartVccWindows = 63;    // 2 x {low, high, enable} u16, by analog input
constexpr int kPartVccEntrySize = 6;
constexpr int kPartLengthWord = 75;    // u16: bits 0-14 threshold - 1 (0x7FFF off), 15 "SC > 1"
constexpr quint32 kThreePinBit = 1u << 30;
constexpr quint32 kExtraTriggerBit = 1u << 31;
constexpr double kVccFullScale = 400.0; // 10 mV units: 4.00 V

// Firmware record bits: the wide form, data bits 0-27 and the line bit 28.
// Both lines' bytes of one instant share a record.
constexpr int kLineBit = 28;
constexpr quint32 kDataByteBit = 1u << 0;   // bits 17..10 carry a data-line byte
constexpr quint32 kFrameByteBit = 1u << 2;  // bits 25..18 carry the next frame byte
constexpr quint32 kFrameStartBit = 1u << 3;
constexpr quint32 kFrameEndBit = 1u << 4;   // the byte in 25..18 is the frame's last
constexpr int kCrcStatusShift = 5;          // bits 7..5
constexpr quint32 kCrcStatusMask = 7;
constexpr quint32 kBlockStartBit = 1u << 8;
constexpr quint32 kBlockEndBit = 1u << 9;
constexpr int kDataByteShift = 10;
constexpr int kCommandByteShift = 18;
enum CrcStatus
{
    CrcOk = 0,
    Crc7Status = 2,
    Crc16Status = 3,
};

// Row values (the column table's values 0-6).
enum Field
{
    EventField = 0,
    DataField = 1,
    InformationField = 2,
    StateField = 3,
    ErrorField = 4,
    BusField = 5,
    ClockField = 6,
};
constexpr quint8 kCommandFlags = 2;
constexpr quint8 kResponseFlags = 3;
constexpr quint8 kDataFlags = 4;
constexpr quint8 kSummaryFlags = 15; // summary and voltage rows
constexpr quint8 kTriggerTagFlag = 0x80;

// Filter block.
constexpr int kFilterSize = 3776;
constexpr int kFilterEntryBytes = 16;
constexpr int kFilterEnabledOffset = 4;
constexpr int kFilterReservedOffset = 8;
constexpr int kCommandListOffset = 1100;
constexpr int kCommandListSlots = 150;
constexpr int kResponseListOffset = 3500;
constexpr int kResponseListSlots = 7;
constexpr int kDataListOffset = 3612;
constexpr int kDataListSlots = 3;
constexpr int kErrorListOffset = 3660;
constexpr int kErrorListSlots = 3;
constexpr int kOthersListOffset = 3708;
constexpr int kOthersListSlots = 3;
constexpr int kCommandCountOffset = 3756;
constexpr int kResponseCountOffset = 3760;
constexpr int kDataCountOffset = 3764;
constexpr int kOthersCountOffset = 3768;
constexpr int kErrorCountOffset = 3772;

static_assert(kMultiBlockOffset < kParamSize, "the last field lies inside the block");
static_assert(kTuningOffset + 248 == kTunedOffset, "the tuning record ends at the tuned flag");
static_assert(kCustomProbeOffset + 4700 == kNandChannelsOffset, "the LA record ends at the NAND block");
static_assert(kNandChannelsOffset + 9216 < kDataTrigAreaOffset, "the NAND block ends before the trigger");
static_assert(kDataTrigOptionPartOffset + kOptionPartSize == kTrigObjectsOffset, "option part, then objects");
static_assert(kTrigObjectsOffset + kObjectPartSize + 1 == kDataTrigOptionsOffset, "objects, then options");
static_assert(kConfigPartOffset + kOptionPartSize == kConfigObjectsOffset, "option part, then objects");
static_assert(kConfigObjectsOffset + kObjectPartSize == kConfigSize, "the objects end the block");
static_assert(kErrorCountOffset + 4 == kFilterSize, "the error count ends the filter block");
static_assert(kOthersListOffset + kOthersListSlots * kFilterEntryBytes == kCommandCountOffset,
              "the lists end before the counts");
} // namespace EMMCLayout
