#pragma once

#include <QtGlobal>

// The UART trigger's fields in its trigger record (type 14) and its
// 416-byte device block (LA mode 620). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace UARTTriggerLayout {

constexpr int kTriggerType = 14;
constexpr int kModeId = 620;
constexpr quint16 kCodeWord = 100;

// Record, host side (not sent).
constexpr int kPortFlag = 112;   // byte: 1 = the instrument's UART port
constexpr int kAsciiBits = 113;  // bit i: event i entered as text
constexpr int kBitRate = 114;    // u32, bit/s as entered
constexpr int kBypassCopy = 118; // byte per event: the bypass count shown

// Record, sent as block 137-147.
constexpr int kTxChannel = 329; // u32
constexpr int kRxChannel = 333; // u32
constexpr int kProtocolBytes = 337;
constexpr int kProtocolSize = 11;
constexpr int kFrameChoices = 337;
constexpr int kErrorIdle = 338;
constexpr int kBitTime = 339;     // 21-bit count in 3 bytes
constexpr int kHalfBitTime = 342; // the same
constexpr int kDataBits = 345;    // bits 0-3: data bits - 4
constexpr int kParity = 346;      // bits 0-2
constexpr int kStopBits = 347;    // bits 0-2
constexpr int kEntries = 348;
constexpr int kEntrySize = 67;
constexpr int kEvents = 8;     // entries in the record
constexpr int kSentEvents = 4; // entries in the block, the events a dialog offers
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Inside an entry.
constexpr int kEntryLine = 0;   // bit 0: Rx; bits 5-6 cleared
constexpr int kEntryBypass = 1; // bypass count when bypass is on
constexpr int kEntryCount = 2;  // bits 0-4 word count, bit 7 bypass on
constexpr int kEntryValues = 3; // 16 x u16
constexpr int kEntryMasks = 35; // 16 x u16
constexpr int kWords = 16;
constexpr quint8 kBypassOn = 0x80;
constexpr quint8 kCountBitsMask = 0x1F;

// Bits of record 337 and 338.
constexpr quint8 kEndOfFrame = 1u << 3;
constexpr quint8 kStartOfFrame = 1u << 5;
constexpr quint8 kBreakFrame = 1u << 6;
constexpr quint8 kParityError = 1u << 3; // of 338
constexpr quint8 kIdleLow = 1u << 7;     // of 338

// Character format indexes.
constexpr int kMinDataBits = 4;
constexpr int kMaxDataBitsIndex = 12; // 16 bits
constexpr int kParityNames = 5;       // None, Odd, Even, Mark, Space
constexpr int kStopNames = 8;         // 1, 1.5, ... 4.5

// Block.
constexpr int kBlockSize = 416;
constexpr int kBlockBitTime = 139;
constexpr int kBlockHalfBitTime = 142;
constexpr int kBlockEntries = 148;
constexpr int kCountBits = 21;

// The default and converted records.
constexpr quint32 kDefaultBitRate = 9600;
constexpr quint64 kDefaultSecondRate = 50000000;
constexpr quint64 kConvertedSampleRate = 200000000;
constexpr int kConvertedDataBits = 4; // 8 bits
constexpr int kPortTx = 14;
constexpr int kPortRx = 15;

} // namespace UARTTriggerLayout
