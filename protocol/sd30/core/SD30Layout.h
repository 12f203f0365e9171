#pragma once

#include <QtGlobal>

// The SD 3.0 / SDIO module's blocks, record bits and row values: id 340
// (reported 1340), the 15,816-byte parameter block, the 494- and 504-byte
// device configuration blocks and the 3,808-byte filter block. Little-endian
// throughout.
namespace SD30Layout {
constexpr int kBaseId = 340;
constexpr int kReportedId = kBaseId + 1000;

// Parameter block.
constexpr int kParamSize = 15816;
// The block is kept with one word more: the sixth channel word of the
// settings page lies just past the stored bytes (refilled from the map).
constexpr int kParamRoom = kParamSize + 4;
constexpr quint64 kDefaultSampleRate = 2400000000ull;
// At exactly this rate the instrument sends no data-block records.
constexpr quint64 kNoDataSampleRate = 2000000000ull;
constexpr int kDefaultThreshold = 800;

constexpr int kProbeFlagsOffset = 56;          // u8: bit 0 probe in slot B / high rate, bit 1 set
constexpr int kHeaderByte57Offset = 57;        // u8, 1
constexpr int kTapCopyOffset = 60;             // 180 bytes: the tuning tap set
constexpr int kDefaultProbeOffset = 240;       // u8: the default probe is in use
constexpr int kPrimaryIndexOffset = 244;       // i32: the custom probe page chosen
constexpr int kSecondaryOnOffset = 248;        // u8: a secondary analyzer is in use
constexpr int kSecondaryKindOffset = 252;      // i32
constexpr int kSecondDefaultProbeOffset = 356; // u8
constexpr int kChannelMapOffset = 400;         // 23 x u16
constexpr int kChannelMapEntries = 23;
constexpr int kThresholdSetting1Offset = 452;  // 3 x i32, 33 each
constexpr int kWord464Offset = 464;            // i32, 4
constexpr int kDdrOffset = 468;                // i32: DDR data
constexpr int kHostOdlySamplesOffset = 472;    // i32
constexpr int kHostOdlyEighthsOffset = 476;    // i32
constexpr int kCardOdlySamplesOffset = 480;    // i32
constexpr int kCardOdlyEighthsOffset = 484;    // i32
constexpr int kCardOdlySamples2Offset = 488;   // i32: the same value again
constexpr int kCardOdlyEighths2Offset = 492;   // i32: the same value again
constexpr int kBlockLengthOffset = 496;        // i32: the data block length in 16-byte units
constexpr int kVccIndexOffset = 500;           // i32: -1 off, 0 or 1 the reading
constexpr int kBusWidthOffset = 504;           // i32: 0 1-bit, 1 4-bit, 2 8-bit
constexpr int kLengthFilterOnOffset = 508;     // u8
constexpr int kLengthFilterOffset = 512;       // i32
constexpr int kRstAssignedOffset = 516;        // i32: the RST_n line has a channel
constexpr int kTriggerOnOffset = 520;          // u8: the trigger settings apply
constexpr int kErrorMaskOffset = 552;          // u32
constexpr int kTriggerKindOffset = 556;        // i32: 0 command, 1 data, -1 none
constexpr int kCmdDataTriggerOnOffset = 560;   // u8
constexpr int kCommandTriggerOffset = 561;     // u8
constexpr int kDataTriggerOffset = 566;        // u8
constexpr int kEndBitTriggerOffset = 569;      // u8
constexpr int kCrc7TriggerOffset = 570;        // u8
constexpr int kCrc16TriggerOffset = 571;       // u8
constexpr int kByte572Offset = 572;            // u8, 1
constexpr int kVccDropTriggerOffset = 573;     // u8: the supply check
constexpr int kHs400Offset = 576;              // i32
constexpr int kFlag580Offset = 580;            // u8
constexpr int kFlag581Offset = 581;            // u8
constexpr int kLineCountOffset = 582;          // u16: 3, 6 or 10 bus lines
constexpr int kVccLowOffset = 604;             // i32, 10 mV
constexpr int kVccHighOffset = 608;            // i32, 10 mV
constexpr int kTuningOffset = 616;             // 248 bytes
constexpr int kTunedOffset = 864;              // u8
constexpr int kCustomProbeOffset = 868;        // the LA channel record (4,700 bytes)
constexpr int kNandChannelsOffset = 5568;      // the NAND channel block (9,216 bytes)
constexpr int kDataTrigAreaOffset = 15151;     // 88 bytes: the data trigger's clause area
constexpr int kDataTrigProtocolOffset = 15400; // 79 bytes
constexpr int kTrigObjectsOffset = 15479;      // 288 bytes: eight trigger objects
constexpr int kDataTrigOptionsOffset = 15768;  // 20 bytes: the data trigger's options
constexpr int kCommandListIndexOffset = 15788; // i32
constexpr int kMultiBlockFilterOffset = 15792; // u8: always 0 here
constexpr int kPageChannelsOffset = 15796;     // 6 x i32: CLK, CMD, DATA0-DATA3

constexpr int kDefaultBlockLength = 32; // x 16 bytes: 512
constexpr int kDefaultVccLow = 60;
constexpr int kDefaultVccHigh = 350;
constexpr quint32 kDefaultErrorMask = 0x0FFFFFFF;

// Device configuration block sent with command 1.
constexpr int kPlainConfigSize = 494;
constexpr int kTriggerConfigSize = 504;
constexpr int kProtocolPartSize = 79;
constexpr int kCommandPartSize = 288;
constexpr int kTriggerObjects = 8;
constexpr int kConfigChannels = 40;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigProgramOffset = 48;
constexpr int kConfigPartOffset = 137;
constexpr int kConfigObjectsOffset = 216;
constexpr quint32 kMonitorSelector = 0x12349876u;
constexpr quint32 kMonitorSelector2 = 0x12349877u;
// The protocol part (offsets inside its 79 bytes).
constexpr int kPartModeByte = 0; // bits 0-1 width code, bit 4, bit 6 set, bit 7 HS400
constexpr int kPartHostOdly = 1;
constexpr int kPartCardOdly = 2;
constexpr int kPartGapWord = 3;        // u32
constexpr int kPartIdleAfterCrc = 7;   // u32, bits 0-27
constexpr int kPartErrorTriggers = 11; // bit 0 CRC7, bit 1 CRC16, bit 2 end bit
constexpr int kPartLengthByte = 12;    // bits 0-5 block length / 16, bit 7 DDR
constexpr int kPartWriteList = 13;     // 4 command indexes
constexpr int kPartReadList = 17;
constexpr int kPartIdleWord = 21; // u32
constexpr int kPartIdleList = 25;
constexpr int kPartPattern = 29; // 34 bytes of the data trigger's pattern
constexpr int kPartPatternSize = 34;
constexpr int kPartVccWindows = 63;     // 2 x {low, high, enable} u16
constexpr int kPartWord75 = 75;         // u16, 0x7FFF
constexpr double kVccFullScale = 400.0; // 10 mV units: 4.00 V

// Firmware record bits (a 28-bit record value).
constexpr int kLineBit = 28;
constexpr quint32 kDataEndBit = 1u << 27;
constexpr quint32 kDataStartBit = 1u << 26;
constexpr int kErrorShift = 23;
constexpr quint32 kErrorMask = 7;
constexpr quint32 kTokenEndBit = 1u << 22;
constexpr quint32 kTokenStartBit = 1u << 21;
constexpr quint32 kCmdValidBit = 1u << 20;
constexpr quint32 kDatValidBit = 1u << 19;
constexpr int kCmdByteShift = 8;
enum ErrorCode
{
    NoError = 0,
    EndBitError = 1,
    Crc7Error = 2,
    Crc16Error = 3,
};

// Row values.
enum Field
{
    EventField = 0,
    DataField = 1,
    InformationField = 2,
    ErrorField = 3,
    BusField = 4,
    TimingField = 5,
};
constexpr quint8 kCommandFlags = 2;
constexpr quint8 kResponseFlags = 3;
constexpr quint8 kDataFlags = 4;
constexpr quint8 kErrorFlag = 0x80;
constexpr quint8 kVccFlags = 15;
// The data block's value form: a number word, the raw kind, the bytes.
constexpr quint8 kWordBlockForm = 3;
constexpr quint8 kRawKind = 1;
constexpr int kReportedBlockBytes = 520;
constexpr int kCountedBlockBytes = 512;
// A token or block longer than this is dropped.
constexpr int kDropBytes = 999;

// Filter block.
constexpr int kFilterSize = 3808;
constexpr int kFilterEntryBytes = 16;
constexpr int kCommandListOffset = 1100;
constexpr int kCommandListSlots = 150;
constexpr int kResponseListOffset = 3500;
constexpr int kResponseListSlots = 7;
constexpr int kDataListOffset = 3612;
constexpr int kDataListSlots = 3;
constexpr int kErrorListOffset = 3660;
constexpr int kErrorListSlots = 3;
constexpr int kOthersListOffset = 3708;
constexpr int kOthersListSlots = 5;
constexpr int kCommandCountOffset = 3788;
constexpr int kResponseCountOffset = 3792;
constexpr int kDataCountOffset = 3796;
constexpr int kOthersCountOffset = 3800;
constexpr int kErrorCountOffset = 3804;
} // namespace SD30Layout
