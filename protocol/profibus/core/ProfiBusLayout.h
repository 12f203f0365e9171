#pragma once

#include <QtGlobal>

// The PROFIBUS DP module's blocks, row values and codes: id 720 (reported
// 1720), the 416-byte parameter block, the 748-byte device configuration
// block and the 52-byte filter block. Little-endian throughout. The record
// bits are the shared byte record (ByteRecordFields).
namespace ProfiBusLayout {
constexpr int kBaseId = 720;
constexpr int kReportedId = kBaseId + 1000;
// The data-rate detection reads 14 line-state bits.
constexpr int kDetectionWidth = 14;

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kShiftOffset = 400;    // u32, always 6
constexpr int kChannelOffset = 404;  // u32: the LA channel, 14 on the port
constexpr int kReservedOffset = 408; // u32, never written
constexpr int kPolarityOffset = 412; // u32: 0 start bit low, 1 high
constexpr int kShiftValue = 6;
constexpr int kDefaultPolarity = 1;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 10000000;
// Bit 0 of the capability word at header 52: the RS-485 port.
constexpr quint32 kRs485PortBit = 1;
constexpr int kPortChannel = 14;
constexpr quint16 kPortChannelMask = 0xC000;
// The port's line in the bus descriptor.
constexpr int kPortDescriptorChannel = 12;
// Channels the port offers the channel widget.
constexpr int kPortChannelCount = 12;
// Channels a stored block may name (the instrument's LA channels).
constexpr int kChannelLimit = 64;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 748;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigBitTimeOffset = 137; // u16
constexpr int kConfigHalfBitOffset = 139; // u16
constexpr int kConfigShiftOffset = 141;
constexpr int kConfigPolarityOffset = 142;

// Bus descriptor words.
constexpr quint32 kDescriptorWord1 = 0x54321000u;
constexpr quint32 kDescriptorWord2 = 0x0CBA9876u;
constexpr quint32 kDescriptorHighStart = 1u << 30;

// Filter block: the enable byte, then a pair of options per start
// delimiter (plain hides its telegrams, "Not" keeps only them).
constexpr int kFilterSize = 52;
constexpr int kEnabledOffset = 4;
constexpr int kOptionOffset = 40;
constexpr int kOptionCount = 10;
enum Option
{
    Sd1Option = 0,
    NotSd1Option = 1,
    Sd2Option = 2,
    NotSd2Option = 3,
    Sd3Option = 4,
    NotSd3Option = 5,
    Sd4Option = 6,
    NotSd4Option = 7,
    ScOption = 8,
    NotScOption = 9,
};

// Row values (value i fills column i + 1).
enum Field
{
    LabelField = 0,
    ValueField = 1,
    ErrorField = 2,
    InformationField = 3,
};

// Start delimiters.
constexpr quint8 kSd1 = 0x10;
constexpr quint8 kSd2 = 0x68;
constexpr quint8 kSd3 = 0xA2;
constexpr quint8 kSd4 = 0xDC;
constexpr quint8 kSc = 0xE5;
// The SAP bytes an SD2 telegram carries behind FC.
constexpr quint8 kDsap = 0x3C;
constexpr quint8 kSsap = 0x3E;
// Telegram lengths of the fixed forms.
constexpr int kSd1Length = 6;
constexpr int kSd3Length = 14;
constexpr int kSd4Length = 4;
// An SD2 telegram's header (SD2 LE LEr SD2) and the shortest whole one
// (header, FCS, ED).
constexpr int kSd2HeaderLength = 4;
constexpr int kSd2ShortestLength = 6;

// The instrument's error codes 1-6 (7 carries no text).
enum ErrorCode
{
    NoError = 0,
    ParityError = 1,
    FcsError = 2,
    SdError = 3,
    EdError = 4,
    LengthError = 5,
    AddressError = 6,
    CodesWithText = 7,
};

// Row colours: the default, a check message, the error colour.
constexpr quint8 kDefaultFlags = 15;
constexpr quint8 kCheckFlags = 7;
constexpr quint8 kErrorFlags = 0;
} // namespace ProfiBusLayout
