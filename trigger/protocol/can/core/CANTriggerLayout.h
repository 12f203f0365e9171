#pragma once

#include <QtGlobal>

// The CAN trigger's fields in its trigger record (type 7) and its 359-byte
// device block (LA mode 640). Record offsets are stored format: the record
// is written with the capture settings of every logic-analyzer page.
// Little-endian, unaligned.
namespace CANTriggerLayout {

constexpr int kTriggerType = 7;
constexpr int kModeId = 640;
constexpr quint16 kCodeWord = 100;

// Record.
constexpr int kPortFlag = 112;       // byte: 1 = the instrument's CAN port
constexpr int kEventModes = 113;     // byte per event, 0-4
constexpr int kBitRate = 121;        // u32, bit/s
constexpr int kProtocolPort = 328;   // byte, the default record's port flag
constexpr int kChannel = 329;        // u32
constexpr int kConditions = 333;     // byte, Condition bits; bits 6-7 kept
constexpr int kLineByte = 334;       // bit 7: CAN H
constexpr int kSamplesPerBit = 335;  // u16
constexpr int kSamplesPerHalf = 337; // u16
constexpr int kProtocolBytes = 333;
constexpr int kProtocolSize = 6;
constexpr int kEntries = 339;
constexpr int kEntrySize = 27;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Inside an entry.
constexpr int kEntryFlags = 0;     // bits 0-1 cleared
constexpr int kEntryId = 1;        // u16: id bits 0-10, compare code 13-15
constexpr int kEntryIdWide = 3;    // u64: mask 0-10, value 11-28 at 16-33, mask 11-28 at 40-57
constexpr int kEntryData = 11;     // 8 bytes
constexpr int kEntryDataMask = 19; // 8 bytes

// Simple-trigger condition bits (record 333, the flags word's low byte).
enum Condition : quint8
{
    kOverloadFrame = 1u << 0,
    kErrorFrame = 1u << 1,
    kRemoteFrame = 1u << 2,
    kDataFrame = 1u << 3,
    kEndOfFrame = 1u << 4,
    kStartOfFrame = 1u << 5,
    kConditionBits = 0x3F,
};
constexpr quint8 kLineHigh = 0x80; // record 334 bit 7
constexpr quint32 kFlagsLineHigh = 1u << 15;

// Event modes (the editor's "Trigger On") and their compare codes.
enum Mode : quint8
{
    kId11 = 0,
    kId29 = 1,
    kDataOnly = 2,
    kId11Data = 3,
    kId29Data = 4
};
constexpr quint16 kCompareMask = 0xE000;
constexpr quint16 CompareCode(int mode)
{
    return mode == kId29       ? 0x6000
           : mode == kDataOnly ? 0x8000
           : mode == kId11Data ? 0xA000
           : mode == kId29Data ? 0xE000
                               : 0x2000;
}

// Block.
constexpr int kBlockSize = 359;
constexpr int kBlockChannel = 8;
constexpr int kBlockProgram = 48;
constexpr int kBlockProtocol = 137;
constexpr int kBlockSamples = kBlockProtocol + (kSamplesPerBit - kProtocolBytes); // 139
constexpr int kBlockHalf = kBlockProtocol + (kSamplesPerHalf - kProtocolBytes);   // 141
constexpr int kBlockEntries = 143;
constexpr int kCountBits = 16;

// The default and converted records.
constexpr quint32 kDefaultBitRate = 400000;
constexpr quint32 kDialogDefaultBitRate = 500000;
constexpr quint64 kConvertedSampleRate = 200000000;
constexpr int kPortChannel = 15;

} // namespace CANTriggerLayout
