#pragma once

#include <QtGlobal>

// The I2S module's blocks, record fields and row values: id 670 (reported
// 1670), the 456-byte parameter block, the 106-byte device configuration
// block and the 44-byte filter block. Little-endian throughout. The later LA
// I2S trigger reads the parameter block through these offsets: they are the
// stored layout and do not move.
namespace I2SLayout {
constexpr int kBaseId = 670;
constexpr int kReportedId = kBaseId + 1000;
// Channel c's level sits at bit (12 + c) of a data record. The channel
// widget's data-rate detection reads the levels from the same bit.
constexpr int kLineBit = 12;
constexpr int kDetectionCode = kLineBit;

// Parameter block: the 400-byte header, then the I2S part.
constexpr int kParamSize = 456;
constexpr int kOptionBitOffset = 400;   // int32, always 6
constexpr int kClkChannelOffset = 404;  // int32
constexpr int kWsChannelOffset = 408;   // int32
constexpr int kDataChannelOffset = 412; // int32
constexpr int kReservedOffset = 416;    // 12 bytes
constexpr int kFormatOffset = 428;      // int32: 0 MSB, 1 LSB
constexpr int kClockOffset = 432;       // int32: 0 rising, 1 falling latch
constexpr int kFixedOneOffset = 436;    // int32, always 1
constexpr int kModeOffset = 440;        // int32: 0 I2S, 1 left justified, 2 TDM, 3 PCM
constexpr int kShiftOffset = 444;       // int32, not set by the page
constexpr int kBitsOffset = 448;        // int32: data bits minus 1
constexpr int kFrequencyOffset = 452;   // int32: 0 2 MHz, 1 10 MHz, 2 50 MHz
constexpr int kSignals = 3;             // CLK, WS, Data
constexpr int kDefaultOptionBit = 6;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 10000000;
constexpr int kMinDataBits = 1;
constexpr int kMaxDataBits = 32;
constexpr int kDefaultDataBits = 16;
constexpr int kMaxChannel = 127;
enum Mode
{
    ModeI2S = 0,
    ModeLeftJustified = 1,
    ModeTDM = 2,
    ModePCM = 3,
};
constexpr int kModes = 4;
constexpr int kFrequencies = 3;
// The sample rate of each frequency choice.
constexpr quint64 kFrequencyRates[kFrequencies] = {20000000, 100000000, 200000000};

// Configuration block sent with device command 1: 8 zero bytes, then the
// 98-byte area.
constexpr int kConfigSize = 106;
constexpr int kConfigChannelsOffset = 8; // CLK, WS, Data
constexpr int kConfigFormatOffset = 48;
constexpr int kConfigJustifyOffset = 49; // u16
constexpr int kConfigBitsOffset = 51;
constexpr int kConfigOptionOffset = 96;

// Filter block.
constexpr int kFilterSize = 44;
constexpr int kEnabledOffset = 4;
constexpr int kHideChannelOffset = 40; // int32: 0 none, 1 right, 2 left
enum HideChannel
{
    HideNone = 0,
    HideRight = 1,
    HideLeft = 2,
};

// Firmware data record.
constexpr quint32 kLeftBit = 1u << 8;
constexpr quint32 kStartBit = 1u << 9;
constexpr quint32 kValidBit = 1u << 10;

// Channels (row value 0).
constexpr int kRight = 0;
constexpr int kLeft = 1;

// Row values (field i is column i + 1).
enum Field
{
    ChannelField = 0,
    DataField = 1,
    InformationField = 2,
};
} // namespace I2SLayout
