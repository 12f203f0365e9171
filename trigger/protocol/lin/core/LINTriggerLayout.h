#pragma once

#include <QtGlobal>

// The LIN trigger's fields in its trigger record (type 10) and its 297-byte
// device block (LA mode 680). Record offsets are stored format: the record
// is written with the capture settings of every logic-analyzer page.
// Little-endian, unaligned.
namespace LINTriggerLayout {

constexpr int kTriggerType = 10;
constexpr int kModeId = 680;
constexpr quint16 kCodeWord = 100;

// Record.
constexpr int kBitRate = 112;        // u32, bit/s (host only)
constexpr int kChannel = 328;        // u32
constexpr int kFrames = 332;         // byte, Frame bits
constexpr int kErrors = 333;         // byte, Error and option bits
constexpr int kSamplesPerBit = 334;  // u16 + 3 bits in 336
constexpr int kSamplesPerHalf = 337; // u16 + 3 bits in 339
constexpr int kProtocolBytes = 332;
constexpr int kProtocolSize = 8;
constexpr int kEntries = 340;
constexpr int kEntrySize = 19;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Inside an entry (the device reads the same 19 bytes).
constexpr int kEntryFlags = 0; // bit 0 identifier compare, 1 data compare, 2-4 length - 1
constexpr int kEntryId = 1;    // protected identifier: bits 0-5 the identifier, 6 P0, 7 P1
constexpr int kEntryIdMask = 2;
constexpr int kEntryData = 3;      // 8 bytes
constexpr int kEntryDataMask = 11; // 8 bytes
constexpr quint8 kCompareId = 1u << 0;
constexpr quint8 kCompareData = 1u << 1;
constexpr int kLengthShift = 2;

// Simple-trigger frame choices (record 332).
enum Frame : quint8
{
    kWakeUpFrame = 1u << 1,
    kDataFrame = 1u << 2,
    kEndOfFrame = 1u << 3,
    kSyncFrame = 1u << 4,
    kStartOfFrame = 1u << 5,
    kFrameBits = 0x3E,
};
// Error choices and options (record 333).
enum Error : quint8
{
    kStopBitError = 1u << 1,
    kChecksumError = 1u << 2,
    kParityError = 1u << 3,
    kSyncError = 1u << 4,
    kVersion22 = 1u << 5,
    kEnhanced = 1u << 6,
    kErrorBits = 0x7E,
};

// Block.
constexpr int kBlockSize = 297;
constexpr int kBlockProtocol = 137;
constexpr int kBlockSamples = kBlockProtocol + (kSamplesPerBit - kProtocolBytes); // 139
constexpr int kBlockHalf = kBlockProtocol + (kSamplesPerHalf - kProtocolBytes);   // 142
constexpr int kBlockEntries = 145;
constexpr int kCountBits = 19;

// The default and converted records.
constexpr quint32 kDialogDefaultBitRate = 9600;
constexpr quint64 kConvertedSecondRate = 200000000;

} // namespace LINTriggerLayout
