#pragma once

#include <QtGlobal>

// The SPI module's blocks, record fields and row values: id 610 (reported
// 1610), the 472-byte parameter block, the 798-byte device configuration
// block and the 1104-byte filter block. Little-endian throughout.
namespace SPILayout {
constexpr int kBaseId = 610;
constexpr int kReportedId = kBaseId + 1000;
constexpr int kLineBit = 19;
constexpr int kDetectionCode = 19;

// Parameter block.
constexpr int kParamSize = 472;
constexpr int kOptionBitOffset = 400;   // int32, always 3
constexpr int kClkChannelOffset = 404;  // int32
constexpr int kCsChannelOffset = 408;   // int32
constexpr int kSdiChannelOffset = 412;  // int32
constexpr int kSdoChannelOffset = 416;  // int32
constexpr int kBitOrderOffset = 432;    // int32: 0 MSB first, 1 LSB first
constexpr int kChipSelectOffset = 436;  // int32: 0 active low, 1 active high
constexpr int kClockLatchOffset = 440;  // int32: 0 rising, 1 falling
constexpr int kDataBitsOffset = 444;    // int32, 4-8
constexpr int kFieldAOffset = 448;      // int32, 3 bits
constexpr int kFieldBOffset = 452;      // int32, 3 bits
constexpr int kIdleOffset = 456;        // int32 ns, 0 off
constexpr int kFrequencyOffset = 460;   // int32: 0 2 MHz, 1 10 MHz, 2 50 MHz
constexpr int kWordWrapOffset = 464;    // int32: 0 8 words per row, 1 up to 1024
constexpr int kDefaultOptionBit = 3;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 10000000;
constexpr int kDefaultIdle = 50;
constexpr int kDefaultFrequency = 2;
constexpr int kMinDataBits = 4;
constexpr int kMaxDataBits = 8;
constexpr int kMaxChannel = 127;
constexpr int kSignals = 4; // CLK, CS, SDI, SDO
// Sample rate of each frequency choice: ten times the clock.
constexpr quint64 kFrequencyRates[] = {20000000, 100000000, 200000000};

// Configuration block sent with device command 1.
constexpr int kConfigSize = 798;
constexpr int kConfigChannelsOffset = 8;
constexpr int kConfigModeOffset = 137;
constexpr int kConfigFieldsOffset = 138;
constexpr int kConfigIdleOffset = 139;
constexpr int kConfigBitsOffset = 142;
constexpr int kConfigOptionOffset = 191;

// Filter block.
constexpr int kFilterSize = 1104;
constexpr int kEnabledOffset = 4;
constexpr int kPatternOffset[2] = {44, 556}; // 128 x int32 per side
constexpr int kCountOffset[2] = {1068, 1072};
constexpr int kOnOffset[2] = {1076, 1077};
constexpr int kNotOffset[2] = {1078, 1079};
constexpr int kHiddenSideOffset = 1096; // 0 none, 1 SDI rows, 2 SDO rows
constexpr int kMaxPattern = 128;

// Firmware data record.
constexpr quint32 kFrameStartBit = 1u << 17;
constexpr quint32 kWordValidBit = 1u << 18;

// Row values.
enum Field
{
    StateField = 0,
    DataField = 1,
    AsciiField = 2,
    InformationField = 3,
};
enum Side
{
    Sdi = 0,
    Sdo = 1,
};
constexpr int kShortRow = 8;
constexpr int kLongRow = 1024;
} // namespace SPILayout
