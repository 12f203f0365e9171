#pragma once

#include <QtGlobal>

// The Modbus module's blocks, record fields and row values: id 700
// (reported 1700), the 440-byte parameter block, the 782-byte device
// configuration block and the 1072-byte filter block. Little-endian.
namespace MODBUSLayout {
constexpr int kBaseId = 700;
constexpr int kReportedId = kBaseId + 1000;
// The lines' levels start at bit 22 (Tx 22, Rx 23).
constexpr int kLineBit = 22;
constexpr int kDetectionCode = 21;

// Parameter block.
constexpr int kParamSize = 440;
constexpr int kEngineOffset = 400;    // int32, always 5
constexpr int kBaudOffset = 404;      // int32
constexpr int kModeOffset = 408;      // int32: 0 RTU, 1 ASCII, 2 RTU N-8-1
constexpr int kDataBitsOffset = 412;  // int32: data bits - 4 (4 RTU, 3 ASCII)
constexpr int kParityOffset = 416;    // int32: none, odd, even, don't care
constexpr int kStopBitsOffset = 420;  // int32: 2 without parity, else 0
constexpr int kPolarityOffset = 424;  // int32: 0 idle high, 1 idle low
constexpr int kTxChannelOffset = 432; // int32
constexpr int kRxChannelOffset = 436; // int32
constexpr int kEngine = 5;
constexpr int kRtuDataBitsCode = 4;
constexpr int kAsciiDataBitsCode = 3;
constexpr int kDontCareParity = 3;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 5000000;
constexpr qint64 kHighestBaud = 5000000;
constexpr quint16 kPortChannelMask = 0xC000;
constexpr int kPortDescriptorChannels[2] = {4, 5};
constexpr int kChannelLimit = 64;
enum Mode
{
    RtuMode = 0,
    AsciiMode = 1,
    RtuN81Mode = 2,
};

// Configuration block sent with device command 1.
constexpr int kConfigSize = 782;
constexpr int kConfigDataBitsOffset = 145;
constexpr int kConfigParityOffset = 146;
constexpr int kConfigStopBitsOffset = 147;

// Filter block.
constexpr int kFilterSize = 1072;
constexpr int kEnabledOffset = 4;
constexpr int kAddressCountOffset = 40;
constexpr int kFunctionCountOffset = 44;
constexpr int kAddressListOffset = 48;   // 128 x int32
constexpr int kFunctionListOffset = 560; // 128 x int32
constexpr int kMaxListValues = 128;

// Firmware data record.
constexpr quint32 kCharacterMask = 0xFFFF;
constexpr quint32 kNotCharacterBit = 1u << 18;
constexpr quint32 kValidBit = 1u << 19;
constexpr quint32 kParityBit = 1u << 20;
constexpr quint32 kRxBit = 1u << 21;

// Frame limits (characters a slot holds) and gaps.
constexpr int kRtuLimit = 16;
constexpr int kAsciiLimit = 128;
// RTU frames from this many bytes carry address, function, data and CRC;
// shorter ones are shown as short frames.
constexpr int kRtuFullFrame = 4;
// ASCII frames from this many characters (address, function, LRC and at
// least one more).
constexpr int kAsciiFullFrame = 5;

// A response of these functions carries the count of its data bytes right
// after the function code; an exception response (bit 7) carries none.
inline bool ResponseHasByteCount(quint32 function)
{
    switch (function) {
    case 0x01: // read coils
    case 0x02: // read discrete inputs
    case 0x03: // read holding registers
    case 0x04: // read input registers
    case 0x0C: // get comm event log
    case 0x11: // report server id
    case 0x14: // read file record
    case 0x15: // write file record
    case 0x17: // read/write multiple registers
        return true;
    default:
        return false;
    }
}

// Row values and status codes.
enum Field
{
    StatusField = 0,
    AddressField = 1,
    FunctionField = 2,
    ByteCountField = 3,
    DataField = 4,
    AsciiField = 5,
    CheckField = 6,
    InformationField = 7,
};
enum Status
{
    TxRtu = 0,
    RxRtu = 1,
    TxAscii = 2,
    RxAscii = 3,
};
constexpr quint8 kTxColour = 2;
constexpr quint8 kRxColour = 3;
constexpr quint8 kParityColour = 7;
} // namespace MODBUSLayout
