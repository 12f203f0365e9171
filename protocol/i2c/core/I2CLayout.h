#pragma once

#include <QtGlobal>

// The I2C module's blocks, record fields and row values: id 600 (reported
// 1600), the 424-byte parameter block, the 548-byte device configuration
// block and the 124-byte filter block. Little-endian throughout.
namespace I2CLayout {
constexpr int kBaseId = 600;
constexpr int kReportedId = kBaseId + 1000;
// Channel c's level sits at bit (kLineBit + c) of a data record.
constexpr int kLineBit = 14;
constexpr int kDetectionCode = 14;

// Parameter block.
constexpr int kParamSize = 424;
constexpr int kOptionBitOffset = 400;  // int32, always 5
constexpr int kSclChannelOffset = 404; // int32
constexpr int kSdaChannelOffset = 408; // int32
constexpr int kAddrModeOffset = 412;   // int32: 0 7-bit, 1 7-bit with R/W, 2 10-bit
constexpr int kSpareOffset = 416;      // int32, written 4
constexpr int kTenBitShownOffset = 420; // int32, the decoder's last row showed a 10-bit address
constexpr int kDefaultOptionBit = 5;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 50000000;
constexpr quint16 kPortMaskOwnPort = 0xC000;
constexpr quint16 kPortMaskLaChannels = 0x0FFF;
constexpr int kPortScl = 14; // the instrument's own I2C port in the configuration block
constexpr int kPortSda = 15;
constexpr int kDescriptorPortScl = 12; // ... and in the bus descriptor
constexpr int kDescriptorPortSda = 13;
constexpr int kMaxChannel = 127;

enum AddrMode
{
    SevenBit = 0,
    SevenBitWithRw = 1,
    TenBit = 2,
};

// Configuration block sent with device command 1.
constexpr int kConfigSize = 548;
constexpr int kConfigLead = 8;         // zero bytes before the area
constexpr int kConfigSclOffset = 8;
constexpr int kConfigSdaOffset = 9;
constexpr int kConfigOptionOffset = 137;

// Filter block.
constexpr int kFilterSize = 124;
constexpr int kEnabledOffset = 4;        // byte
constexpr int kAddr7ValueOffset = 40;    // int32
constexpr int kAddr7NotOffset = 44;      // int32
constexpr int kAddr7OnOffset = 48;       // byte
constexpr int kAddr10ValueOffset = 52;   // int32
constexpr int kAddr10NotOffset = 56;     // int32
constexpr int kAddr10OnOffset = 60;      // byte
constexpr int kHideWriteOffset = 64;     // int32: 3 hides write rows
constexpr int kHideReadOffset = 68;      // int32: 2 hides read rows
constexpr int kHideAckedOffset = 72;     // int32: 1 hides rows whose address byte was acknowledged
constexpr int kHideNackedOffset = 76;    // int32: 1 hides rows whose address byte was not
constexpr int kPatternOffset = 80;       // 8 x uint32
constexpr int kDataNotOffset = 112;      // int32
constexpr int kDataOnOffset = 116;       // byte
constexpr int kPatternCountOffset = 120; // int32, 0-8
constexpr int kMaxPattern = 8;

// Firmware data record.
constexpr quint32 kNackBit = 1u << 0;
constexpr int kDataShift = 1;
constexpr quint32 kStopBit = 1u << 9;
constexpr quint32 kRepeatedStartBit = 1u << 10;
constexpr quint32 kStartBit = 1u << 11;
constexpr quint32 kValidBit = 1u << 12;

// Row values (field i is column i + 1).
enum Field
{
    StatusField = 0,
    AddressField = 1,
    RwField = 2,
    DataField = 3,
    AsciiField = 4,
    InformationField = 5,
};
// Codes of the status and RW columns.
enum Code
{
    StartCode = 0,
    RepeatStartCode = 1,
    ReadCode = 2,
    WriteCode = 3,
};
// Bit 8 of the RW value: the address byte was not acknowledged. Code names,
// search and export read the low 8 bits.
constexpr int kAddressNackFlag = 0x100;
constexpr int kCodeMask = 0xFF;

// A long transaction is cut into pieces: the first holds the address byte
// and 896 more bytes, every later one 896.
constexpr int kFirstPieceBytes = 897;
constexpr int kLaterPieceBytes = 896;
} // namespace I2CLayout
