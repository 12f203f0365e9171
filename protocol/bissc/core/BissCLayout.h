#pragma once

#include <QtGlobal>

// The BiSS-C module's blocks, record fields, items and row values: id 630
// (reported 1630), the 416-byte parameter block, the 638-byte device
// configuration block, three 274-byte bus descriptors and the 104-byte
// filter block. Little-endian throughout.
namespace BissCLayout {
constexpr int kBaseId = 630;
constexpr int kReportedId = kBaseId + 1000;
// Channel c's level sits at bit (12 + c) of a data record.
constexpr int kLineBit = 12;

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kOptionBitOffset = 400; // int32, always 6
constexpr int kMaChannelOffset = 404; // int32
constexpr int kSloChannelOffset = 408; // int32
constexpr int kLengthOffset = 412;    // int32, serial data length in bits
constexpr int kDefaultOptionBit = 6;
constexpr int kDefaultMaChannel = 0;
constexpr int kDefaultSloChannel = 1;
constexpr int kDefaultLength = 12;
constexpr int kMinLength = 1;
constexpr int kMaxLength = 255; // the configuration block holds one byte
constexpr int kDefaultThreshold = 2500;
constexpr quint64 kDefaultSampleRate = 50000000;
constexpr int kMaxChannel = 127;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 638;
constexpr int kConfigMaOffset = 8;
constexpr int kConfigSloOffset = 9;
constexpr int kConfigWordAOffset = 137; // u16, 2000
constexpr int kConfigWordBOffset = 139; // u16, 100
constexpr int kConfigLengthOffset = 141;
constexpr int kConfigOptionOffset = 142;
constexpr int kConfigMarkOffset = 143; // 0x80
constexpr quint16 kConfigWordA = 2000;
constexpr quint16 kConfigWordB = 100;
constexpr quint8 kConfigMark = 0x80;

// Bus descriptors: SCD, CDM, CDS.
constexpr int kDescriptorCount = 3;

// Filter block.
constexpr int kFilterSize = 104;
constexpr int kEnabledOffset = 4;
constexpr int kAddressListOffset = 40; // 8 x int32
constexpr int kAddressCountOffset = 72;
constexpr int kAddressNotOffset = 76;
constexpr int kAddressOnOffset = 80; // byte
constexpr int kHideWriteOffset = 84; // 1 when chosen
constexpr int kHideReadOffset = 88;  // 2 when chosen
constexpr int kHideNonImplementOffset = 92; // 3 when chosen
constexpr int kHideAddressedOffset = 96;
constexpr int kHideBroadcastOffset = 100;
constexpr int kMaxAddresses = 8;

// Firmware data record.
constexpr quint32 kCdsBit = 1u << 0;
constexpr quint32 kCdmBit = 1u << 1;
constexpr quint32 kValidBit = 1u << 4;
constexpr int kErrorShift = 5; // 3 bits
constexpr int kItemRoom = 1024;
// A command whose bits after its CRC match no end pattern is closed past
// this frame bit.
constexpr int kLastCommandBit = 25;

// Item tags: an item is its value (at most 9 bits) OR 1 << tag.
enum ItemTag
{
    DataReadTag = 14,
    DataWriteTag = 15,
    AddressedTag = 16,
    BroadcastTag = 17,
    StatusLowTag = 18,
    StatusHighTag = 19,
    IdaTag = 20,
    Idl9Tag = 21,
    Idl8Tag = 22,
    CommandBitsTag = 24,
    CommandTag = 25,
    RwSecondTag = 26,
    RwFirstTag = 27,
    CrcTag = 28,
    AddressTag = 29,
    IdTag = 30,
    CtsTag = 31,
};

// Status values (row value 3).
enum Status
{
    NonImplementLow = 0,
    WriteStatus = 1,
    ReadStatus = 2,
    NonImplementHigh = 3,
};

// Row values (field i is column i + 1).
enum Field
{
    CtsField = 0,
    IdField = 1,
    AddressField = 2,
    StatusField = 3,
    DataField = 4,
    ErrorField = 5,
    InformationField = 6,
};
} // namespace BissCLayout
