#pragma once

#include <QtGlobal>

// The DALI module's blocks, record fields and row values: id 650 (reported
// 1650), the 416-byte parameter block, the 318-byte device configuration
// block and the 1480-byte filter block. Little-endian throughout.
namespace DALILayout {
constexpr int kBaseId = 650;
constexpr int kReportedId = kBaseId + 1000;
// The line's level sits at bit 13 of a data record.
constexpr int kLineBit = 13;

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kModeBitOffset = 400;  // int32, always 6
constexpr int kPolarityOffset = 404; // int32: 0 "D+", 1 "D-"
constexpr int kChannelOffset = 408;  // int32
constexpr int kShownRateOffset = 412; // int32, the rate the settings page last showed and stored
constexpr int kDefaultModeBit = 6;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 50000000;
constexpr quint64 kPageSampleRate = 1000000;
constexpr quint32 kDefaultBitRate = 1000;
constexpr quint32 kPageBitRate = 1200; // shown instead of the untouched default
constexpr quint32 kMinBitRate = 1000;
constexpr quint32 kMaxBitRate = 100000000;
constexpr int kPageDefaultThreshold = 6000;
constexpr quint16 kPortMaskOwnPort = 0xC000;
constexpr int kPortChannel = 14; // the instrument's RS-485 port
constexpr int kMaxChannel = 127;
// Bit 0 of the port-capability word: the instrument has the RS-485 port.
constexpr quint32 kRs485PortBit = 1u << 0;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 318;
constexpr int kConfigLead = 8;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigHalfBitOffset = 137;    // 18 bits in bytes 137-139
constexpr int kConfigQuarterBitOffset = 140; // 18 bits in bytes 140-142
constexpr int kConfigModeOffset = 143;
constexpr quint32 kLengthMask = 0x3FFFF;

// Filter block.
constexpr int kFilterSize = 1480;
constexpr int kEnabledOffset = 4;
constexpr int kConditionCountOffset = 169; // byte
constexpr int kConditionKindOffset = 170;  // 20 bytes
constexpr int kLowAddressOffset = 190;
constexpr int kHighAddressOffset = 210;
constexpr int kLowDataOffset = 230;
constexpr int kHighDataOffset = 250;
constexpr int kCommandCountOffset = 270; // u16
constexpr int kCommandListOffset = 272;  // 300 x int32
constexpr int kHideShortOffset = 1472;
constexpr int kHideGroupOffset = 1473;
constexpr int kHideBroadcastOffset = 1474;
constexpr int kHideSpecialOffset = 1475;
constexpr int kHideEmptyTypeOffset = 1476;
constexpr int kMaxConditions = 20;
constexpr int kCommandListRoom = 300;
constexpr int kCommandCount = 288; // 256 commands, then the 32 special commands
constexpr int kHideFlagCount = 5;
// Condition kind bits: the bound is absent.
constexpr quint8 kNoLowAddress = 8;
constexpr quint8 kNoHighAddress = 4;
constexpr quint8 kNoLowData = 2;
constexpr quint8 kNoHighData = 1;

// Firmware data record.
constexpr quint32 kByteMask = 0xFF;
constexpr quint32 kEndBit = 1u << 8;
constexpr quint32 kSecondEndBit = 1u << 9;
constexpr quint32 kValidBit = 1u << 10;
constexpr int kErrorShift = 11; // 2 bits

// Row values (field i is column i + 1).
enum Field
{
    DataField = 0,
    TypeField = 1,
    AddressField = 2,
    DescriptionField = 3,
    ErrorField = 4,
};
// Row colours.
constexpr quint8 kBackwardColour = 8;
constexpr quint8 kAddressedColour = 9;
constexpr quint8 kBroadcastColour = 6;
constexpr quint8 kSpecialColour = 13;
constexpr quint8 kErrorColour = 6;

// Statistics positions of the six top rows.
enum StatPosition
{
    ShortPosition = 0,
    GroupPosition = 1,
    BroadcastPosition = 2,
    SpecialPosition = 3,
    ResponsePosition = 4,
    ErrorPosition = 5,
    PositionCount = 6,
};
} // namespace DALILayout
