#pragma once

#include <QtGlobal>

// The SD / eMMC command trigger's fields in its trigger record (type 16)
// and its 504-byte device block (LA mode 340), and the fields of the SD 3.0
// and eMMC parameter blocks a converted capture fills it from. Record
// offsets are stored format: the record is written with the capture
// settings of every logic-analyzer page. Little-endian, unaligned.
namespace SDTriggerLayout {

constexpr int kTriggerType = 16;
constexpr int kModeId = 340;
constexpr quint16 kCodeWord = 100; // the kind word of a record a dialog saved
constexpr quint32 kHeadWord = 0x6508F0;
constexpr quint32 kFromProtocol = 1u << 4; // flags: filled from the PA settings

// Record.
constexpr int kObjectType = 112;   // u8 per object: index in its type list
constexpr int kObjectKind = 120;   // u8 per object: SD << 4 | command
constexpr int kDataWidth = 128;    // u8: 1, 4 or 8 bits (0 never set)
constexpr int kStoredChannels = 129; // u8 per channel index
constexpr int kGapValue = 169;     // double, in its unit
constexpr int kGapUnit = 177;      // u8
constexpr int kIdleCrcValue = 178; // double
constexpr int kIdleCrcUnit = 186;  // u8
constexpr int kIdleCmdValue = 187; // double
constexpr int kIdleCmdUnit = 195;  // u8
constexpr int kHostOdlyPs = 196;   // i32
constexpr int kCardOdlyPs = 200;   // i32
constexpr int kNotFilled = 204;    // u8: non-zero = the record counts as new
constexpr int kAuxUsed = 205;      // u8
constexpr int kChannelWords = 329; // u32 per channel index
constexpr int kChannels = 22;      // indexes 0-21 (10-20 unused)
constexpr int kSdPart = 489;       // 79 bytes, copied into the block at 137
constexpr int kSdPartSize = 79;
constexpr int kEntries = 568; // eight 36-byte object entries
constexpr int kEntrySize = 36;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Channel indexes.
enum Channel
{
    Clk = 0,
    Cmd = 1,
    Dat0 = 2, // DAT0-DAT7: 2-9
    Aux = 21,
};

// Inside the SD part (record offsets).
constexpr int kModeByte = 489; // bits 0-1 width code, 4 and 6 PA only, 7 HS400
constexpr int kHostOdly = 490; // bits 0-2 periods (3-bit two's complement), 4-6 eighths
constexpr int kCardOdly = 491;
constexpr int kGapWord = 492; // bits 0-27 gap, 28-29 PA only, 30 check on, 31 CMD only
constexpr quint32 kGapOn = 1u << 30;
constexpr quint32 kCmdOnly = 1u << 31;
constexpr int kIdleCrcWord = 496; // bits 0-27 periods - 1, bit 31 on
constexpr quint32 kIdleCrcOn = 1u << 31;
constexpr quint32 kTicks28 = 0x0FFFFFFFu;
constexpr int kErrorByte = 500; // bit 0 CRC7, 1 CRC16, 2 PA only, 5 eMMC, 6 AUX-low off
constexpr quint8 kCrc7 = 1u << 0;
constexpr quint8 kCrc16 = 1u << 1;
constexpr quint8 kEndBit = 1u << 2;
constexpr quint8 kEmmc = 1u << 5;
constexpr quint8 kAuxLowOff = 1u << 6;
constexpr int kLengthByte = 501; // bits 0-5 length / 16, bit 6 CMD13, bit 7 DDR
constexpr quint8 kCmd13 = 1u << 6;
constexpr quint8 kDdr = 1u << 7;
constexpr int kWriteList = 502; // four command indexes, 255 empty
constexpr int kReadList = 506;
constexpr int kIdleCmdWord = 510; // bits 0-30 periods, 0x40000000 off, bit 31 kept
constexpr quint32 kIdleCmdOff = 0x40000000u;
constexpr quint32 kIdleCmdMax = 0x3FFFFFFFu; // the largest count that is not "off"
constexpr int kIdleList = 514;
constexpr int kDataObject = 518; // 34 bytes: the data trigger's pattern fields
constexpr int kDataObjectSize = 34;
constexpr int kWord552 = 552;    // 0xFFFF0000
constexpr int kWord558 = 558;    // 0xFFFF0000 (unaligned)
constexpr quint32 kFixedWord = 0xFFFF0000u;
constexpr int kWord564 = 564; // u16, OR 0x7FFF in a converted record
constexpr int kListSize = 4;
constexpr quint8 kNoCommand = 255;

// Inside an object entry.
constexpr int kEntryFlags = 0; // bit 0 the "Filter" layout
constexpr int kEntryCare = 1;  // bits 0-4 care-byte count, 5 kept, 6 DATA0 high, 7 DATA0 used
constexpr quint8 kData0High = 1u << 6;
constexpr quint8 kData0Used = 1u << 7;
constexpr int kEntryValue = 2; // 17 bytes, first frame bit in bit 7
constexpr int kEntryMask = 19; // 17 bytes, 0 = don't care
constexpr int kPatternBytes = 17;

// Block.
constexpr int kBlockSize = 504;
constexpr int kBlockChannels = 40;
constexpr int kBlockProgram = 48;
constexpr int kBlockSdPart = 137;
constexpr int kBlockEntries = 216;
constexpr int kBlockIdleCmdWord = kBlockSdPart + (kIdleCmdWord - kSdPart); // 158

// Times: units 1 ns, 2 us, 3 ms, 4 s ("ps" is index 0); at most 10 s.
constexpr int kUnitNs = 1;
constexpr int kUnitUs = 2;
constexpr int kUnitS = 4;
constexpr double kMaxTimeNs = 1e10;

// The fields of a protocol-analyzer parameter block the fill reads, one
// column per module.
struct ParamColumn
{
    int sampleRate;  // u64
    int probe;       // u8: bit 0 lowers channels of 32 and more
    int ddr;         // u8
    int hostSamples; // u8
    int hostEighths;
    int cardSamples;
    int cardEighths;
    int blockLength; // u8: data length / 16
    int widthCode;   // u8: 0 1-bit, 1 4-bit, 2 8-bit
    int idleCrc;     // u32, bits 0-27
    int commandSwitch;
    int dataSwitch;
    int endBit; // u8 -> 500 bit 2
    int crc7;   // -> 500 bit 0
    int crc16;  // -> 500 bit 1
    int mode4;  // u8 -> 489 bit 4
    int hs400;  // u32 -> 489 bit 7
    int gap29;  // u8 -> 492 bit 29
    int gap28;  // u8 -> 492 bit 28
};
constexpr ParamColumn kSd30Column{16, 56, 468, 472, 476, 480, 484, 496, 504, 552, 561, 566, 569, 570, 571, 572,
                                  576, 580, 581};
constexpr ParamColumn kEmmcColumn{16, 56, 468, 476, 480, 484, 488, 500, 512, 560, 569, 570, 573, 574, 575, 577,
                                  472, 578, 579};
// Both blocks: the image of record bytes 240-855, the data-trigger detail
// form's values and object 0's type index.
constexpr int kParamImage = 15151;
constexpr int kImageFirst = 240;
constexpr int kImageSize = 616;
constexpr int kParamDetailWords = 15768; // 4 x u32
constexpr int kParamDetailBytes = 15784; // 2 x u8
constexpr int kParamObjectType = 15788;  // u32
constexpr int kParamNeeded = kParamObjectType + 4; // a shorter block fills the switch-off record
constexpr quint32 kConvertedGap = 0x40004E20u;     // 20,000 periods, the check on
constexpr quint8 kConvertedLists[3][kListSize] = {{27, 27, 27, 42}, {6, 6, 19, 30}, {17, 18, 24, 25}};

} // namespace SDTriggerLayout
