#pragma once

#include <QtGlobal>

// The UART / RS-485 module's blocks, record fields and row values: id 620
// (reported 1620), the 464-byte parameter block, the 782-byte device
// configuration block and the 44-byte filter block. Little-endian.
namespace UARTLayout {
constexpr int kBaseId = 620;
constexpr int kReportedId = kBaseId + 1000;
// The lines' levels start at bit 22 (Tx 22, Rx 23).
constexpr int kLineBit = 22;
constexpr int kDetectionCode = 21;

// Parameter block.
constexpr int kParamSize = 464;
constexpr int kEngineOffset = 400;      // int32, always 5
constexpr int kBaudOffset = 404;        // int32
constexpr int kDataBitsOffset = 408;    // int32: data bits - 4, 0-12
constexpr int kParityOffset = 412;      // int32: none, odd, even, mark, space
constexpr int kStopBitsOffset = 416;    // int32: 1, 1.5, ... 4.5 stop bits
constexpr int kPolarityOffset = 420;    // int32: 0 idle high, 1 idle low
constexpr int kLengthCopyOffset = 428;  // int32, written by the page only
constexpr int kTxChannelOffset = 432;   // int32
constexpr int kRxChannelOffset = 436;   // int32
constexpr int kIdleWrapOffset = 440;    // uint8
constexpr int kDataLengthOffset = 444;  // int32, units of 8 characters, 1-16
constexpr int kPatternOnOffset = 448;   // uint8
constexpr int kPattern2OnOffset = 449;  // uint8
constexpr int kPattern1Offset = 452;    // int32, 0-255
constexpr int kPattern2Offset = 456;    // int32, 0-255
constexpr int kWrapTagOffset = 460;     // int32
constexpr qint32 kWrapTag = 20171212;
constexpr int kEngine = 5;
constexpr int kDefaultDataBitsCode = 4;
constexpr int kMaxDataBitsCode = 12;
constexpr int kParityCodes = 5;
constexpr int kStopBitsCodes = 8;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 5000000;
constexpr int kDefaultDataLength = 2;
constexpr int kMaxDataLength = 16;
// The dedicated RS-485 port's channel mask, and the channels its lines
// have in the bus descriptors.
constexpr quint16 kPortChannelMask = 0xC000;
constexpr int kPortDescriptorChannels[2] = {4, 5};
// LA channels are bits of a 64-bit mask.
constexpr int kChannelLimit = 64;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 782;
constexpr int kConfigDataBitsOffset = 145;
constexpr int kConfigParityOffset = 146;
constexpr int kConfigStopBitsOffset = 147;

// Filter block.
constexpr int kFilterSize = 44;
constexpr int kEnabledOffset = 4;
constexpr int kFilterChannelOffset = 40; // int32: 0 none, 1 Tx, 2 Rx

// Firmware data record: the character field (0x100 + the character), its
// flags and the line.
constexpr quint32 kCharacterMask = 0xFFFF;
constexpr quint32 kValidBit = 1u << 16;
constexpr quint32 kFlagBit = 1u << 17;
constexpr quint32 kBreakBit = 1u << 18;
constexpr quint32 kParityBit = 1u << 20;
constexpr quint32 kRxBit = 1u << 21;
constexpr quint32 kCharacterBase = 0x100;

// Row values and status codes.
enum Field
{
    StatusField = 0,
    DataField = 1,
    AsciiField = 2,
    InformationField = 3,
};
enum Status
{
    TxStatus = 0,
    RxStatus = 1,
    BreakStatus = 2,
};
enum Line
{
    Tx = 0,
    Rx = 1,
};
constexpr quint8 kTxColour = 2;
constexpr quint8 kRxColour = 3;
constexpr quint8 kParityColour = 7;
constexpr quint8 kBreakColour = 15;
} // namespace UARTLayout
