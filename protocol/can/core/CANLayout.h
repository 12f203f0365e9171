#pragma once

#include <QtGlobal>

// The CAN module's blocks, record fields and row values: id 640 (reported
// 1640), the 416-byte parameter block, the 668-byte device configuration
// block and the 104-byte filter block. Little-endian throughout.
namespace CANLayout {
constexpr int kBaseId = 640;
constexpr int kReportedId = kBaseId + 1000;
// Channel c's level sits at bit (16 + c) of a data record.
constexpr int kLineBit = 16;
constexpr int kDetectionCode = 16;

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kChannelOffset = 400;   // int32
constexpr int kReservedOffset = 404;  // byte, written 0
constexpr int kOptionBitOffset = 408; // int32, always 5
constexpr int kDefaultOptionBit = 5;
constexpr int kDefaultThreshold = 1900;
constexpr int kPageDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 10000000;
constexpr quint32 kDefaultBitRate = 500000;
constexpr quint32 kMinBitRate = 1000;
constexpr quint32 kMaxBitRate = 10000000;
constexpr quint32 kSamplesPerBitOnPage = 16;
constexpr quint16 kPortMaskOwnPort = 0x8000;
constexpr int kMaxChannel = 127;
constexpr int kDescriptorPortChannel = 11;
constexpr int kPortChannelCount = 11; // the channel widget's set-up with the CAN port
// Bit 1 of the port-capability word: the instrument has the CAN port.
constexpr quint32 kCanPortBit = 1u << 1;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 668;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigOptionOffset = 137;
constexpr int kConfigMarkOffset = 138; // 0x7F
constexpr int kConfigSamplesOffset = 139; // u16
constexpr int kConfigHalfSamplesOffset = 141; // u16

// Filter block.
constexpr int kFilterSize = 104;
constexpr int kEnabledOffset = 4;
constexpr int kRangeOnOffset = 40;    // 2 bytes, ranges 1 and 2
constexpr int kRangeNotOffset = 42;   // 2 bytes
constexpr int kRangeLowOffset = 44;   // 2 x int32
constexpr int kRangeHighOffset = 52;  // 2 x int32
constexpr int kFormatBitsOffset = 60; // int32: bit 0 hides base, bit 1 extended
constexpr int kLengthOnOffset = 64;
constexpr int kLengthNotOffset = 65;
constexpr int kLengthLowOffset = 68;
constexpr int kLengthHighOffset = 72;
constexpr int kHideErrorOffset = 96;
constexpr quint32 kMaxIdentifier = 0x1FFFFFFF;
constexpr int kMaxLength = 15;

// Firmware data record.
constexpr quint32 kEndBit = 1u << 8;
constexpr quint32 kStartBit = 1u << 9;
constexpr quint32 kValidBit = 1u << 10;
constexpr int kEventShift = 11; // 4 bits
constexpr int kOverloadEvent = 8;
constexpr int kErrorFrameEvent = 9;
constexpr int kFrameRoom = 1024;

// Frame types (row value 0).
enum FrameType
{
    DataBase = 0,
    DataExtended = 1,
    RemoteBase = 2,
    RemoteExtended = 3,
    OverloadFrame = 4,
    ErrorFrame = 5,
};

// Row values (field i is column i + 1).
enum Field
{
    TypeField = 0,
    IdField = 1,
    DlcField = 2,
    DataField = 3,
    CrcField = 4,
    AckField = 5,
    ErrorField = 6,
    InformationField = 7,
};
} // namespace CANLayout
