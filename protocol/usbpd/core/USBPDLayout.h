#pragma once

#include <QtGlobal>

// The USB PD module's blocks, record fields and row values: id 790 (reported
// 1790), the 416-byte parameter block, the 590-byte device configuration
// block, the 274-byte bus descriptor and the 624-byte filter block.
// Little-endian throughout.
namespace USBPDLayout {
constexpr int kBaseId = 790;
constexpr int kReportedId = kBaseId + 1000;
constexpr int kDetectionCode = 11;

// Firmware data record: the fields in bits 0-10, the CC level at bit 11.
// The trigger mark is the head's bit 28.
constexpr int kLineBit = 11;
constexpr int kLevelCount = 1;
constexpr quint32 kSymbolMask = 0x1F;   // bits 0-4: the 5-bit line symbol
constexpr quint32 kEndBit = 1u << 5;    // EOP seen with this record
constexpr quint32 kStartBit = 1u << 6;  // a packet starts with this record
constexpr quint32 kValidBit = 1u << 7;  // the symbol belongs to the packet
constexpr int kErrorShift = 8;          // bits 8-10: the firmware's error code
constexpr quint32 kErrorMask = 7;
constexpr quint32 kCcLevelBit = 1u << kLineBit;

// Firmware error codes with a text; 5-7 carry none.
enum ErrorCode
{
    NoError = 0,
    SopError = 1,
    EopError = 2,
    CrcError = 3,
    ChunkedBitError = 4,
    LastTextError = ChunkedBitError,
};

// A packet holds at most this many symbols; a longer one is cut to one row.
constexpr int kMaxSymbols = 1024;

// K-codes of the ordered sets and the end of packet.
enum KCode
{
    Sync1 = 24,
    Sync2 = 17,
    Sync3 = 6,
    Rst1 = 7,
    Rst2 = 25,
    Eop = 13,
};

// Ordered-set kinds (value 0, codes 0-7).
enum OrderedSet
{
    SopKind = 0,
    SopPrimeKind = 1,
    SopDoublePrimeKind = 2,
    SopPrimeDebugKind = 3,
    SopDoublePrimeDebugKind = 4,
    HardResetKind = 5,
    CableResetKind = 6,
    UnknownSopKind = 7,
    OrderedSetKinds = 8,
};

// Code-name codes.
constexpr int kExtendedNoCode = 8; // "N"; 9 "Y"
constexpr int kCablePlugCode = 10; // 10 DFP or UFP, 11 cable plug
constexpr int kRevisionCode = 12;  // 12 + revision field
constexpr int kControlCode = 16;   // 16 + type
constexpr int kDataCode = 48;      // 48 + type
constexpr int kExtendedCode = 80;  // 80 + type
constexpr int kCodeCount = 112;
constexpr int kRevision30 = 2;     // revision field of 3.0

// Message types by their codes.
enum MessageCode
{
    GoodCrcCode = kControlCode + 1,
    SourceCapabilitiesCode = kDataCode + 1,
    RequestCode = kDataCode + 2,
    BistCode = kDataCode + 3,
    SinkCapabilitiesCode = kDataCode + 4,
    BatteryStatusCode = kDataCode + 5,
    AlertCode = kDataCode + 6,
    VendorDefinedCode = kDataCode + 15,
    SourceCapabilitiesExtendedCode = kExtendedCode + 1,
    StatusCode = kExtendedCode + 2,
    GetBatteryCapCode = kExtendedCode + 3,
    GetBatteryStatusCode = kExtendedCode + 4,
    BatteryCapabilitiesCode = kExtendedCode + 5,
    GetManufacturerInfoCode = kExtendedCode + 6,
    ManufacturerInfoCode = kExtendedCode + 7,
    SecurityRequestCode = kExtendedCode + 8,
    SecurityResponseCode = kExtendedCode + 9,
    FirmwareUpdateRequestCode = kExtendedCode + 10,
    FirmwareUpdateResponseCode = kExtendedCode + 11,
};

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kThresholdOffset = 10;    // int16, mV
constexpr int kSampleRateOffset = 16;   // uint64
constexpr int kDataRateOffset = 24;     // uint32: twice the bit rate
constexpr int kWaveformOffset = 28;     // byte
constexpr int kWord30Offset = 30;       // uint16: 0xFFFF
constexpr int kChannelMaskOffset = 32;  // uint64
constexpr int kSecondMaskOffset = 40;   // uint64
constexpr int kBitNumberOffset = 400;   // int32, 0-7
constexpr int kCcChannelOffset = 404;   // int32
constexpr int kShow5bOffset = 408;      // byte
constexpr int kDefaultThreshold = 550;
constexpr quint64 kDefaultSampleRate = 10000000;
constexpr quint32 kDefaultDataRate = 600000;
constexpr quint32 kMinDataRate = 2000;  // 1 Kbps shown
constexpr int kDataRatePerKbps = 2000;
constexpr int kDefaultBitNumber = 6;
constexpr int kMaxBitNumber = 7;
constexpr int kMaxChannel = 127;
constexpr quint16 kDefaultWord30 = 0xFFFF;

// Device configuration block sent with device command 1.
constexpr int kConfigSize = 590;
constexpr int kConfigLead = 8;          // zero bytes before the work area
constexpr int kConfigWorkSize = kConfigSize - kConfigLead;
constexpr int kConfigChannelOffset = 8; // byte: the CC channel
constexpr int kConfigRatioOffset = 137; // uint16: sample rate / data-rate value
constexpr int kConfigHalfOffset = 139;  // uint16: ratio / 2, rounded
constexpr int kConfigRateOffset = 141;  // byte: 250 / half, rounded
constexpr int kConfigBitOffset = 142;   // byte: (1 << bit number) | 2
constexpr int kConfigTailOffset = 143;  // byte: 0xC0
constexpr quint8 kConfigBitBase = 2;
constexpr quint8 kConfigTail = 0xC0;
constexpr int kMinRatio = 1;
constexpr int kMaxRatio = 65535;

// Bus descriptor for the conversion of a capture into an LA page.
constexpr int kDescriptorSize = 274;
constexpr quint32 kDescriptorShow5b = 0x80000000u; // bytes 1-4
constexpr quint64 kDescriptorLanes = 0x543210;     // bytes 5-12
constexpr int kDescriptorShow5bOffset = 1;
constexpr int kDescriptorLanesOffset = 5;
constexpr int kDescriptorByte13Offset = 13;
constexpr int kDescriptorWord14Offset = 14;
constexpr int kDescriptorChannelOffset = 16;
constexpr int kDescriptorTailOffset = 272;
constexpr const char *kBusName = "USB PD 3.0";

// Filter block.
constexpr int kFilterSize = 624;
constexpr int kFilterEnabledOffset = 4;       // byte
constexpr int kFilterCodesOffset = 40;        // 128 x int32, -1 empty
constexpr int kFilterCodeEntries = 128;
constexpr int kFilterCodesOnOffset = 552;     // byte
constexpr int kFilterKindsOffset = 556;       // 16 x int32, -1 empty
constexpr int kFilterKindEntries = 16;
constexpr int kFilterKindsOnOffset = 620;     // byte
constexpr qint32 kFilterEmpty = -1;
static_assert(kFilterCodesOffset + 4 * kFilterCodeEntries == kFilterCodesOnOffset, "codes end at their switch");
static_assert(kFilterKindsOffset + 4 * kFilterKindEntries == kFilterKindsOnOffset, "kinds end at their switch");

// Row values (value k is column k + 1).
enum Field
{
    SopField = 0,
    MessageTypeField = 1,
    RoleField = 2,
    CablePlugField = 3,
    RevisionField = 4,
    MessageIdField = 5,
    ObjectCountField = 6,
    ExtendedField = 7,
    DataObjectField = 8,
    ErrorField = 9,
    InformationField = 10,
    UnusedField = 11,
};
constexpr int kFieldCount = 12;

// Row flags.
constexpr quint8 kColourDefault = 15;
constexpr quint8 kColourError = 0;
constexpr quint8 kRowTrigger = 0x80;

// Statistics ids.
enum StatId
{
    RootStat = 1,
    MessageStat = 2,
    DataStat = 3,
};
constexpr const char *kStatRootName = "USB PD";
constexpr const char *kStatDataName = "Data";
} // namespace USBPDLayout
