#pragma once

#include <QtGlobal>

// The NAND flash trigger's fields in its trigger record (type 17) and its
// 476-byte device block (LA mode 320). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace NANDTriggerLayout {

constexpr int kTriggerType = 17;
constexpr int kModeId = 320;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Channel words: u32 at 328 + 4 k, k = 0-39; NAND uses 0-22.
constexpr int kChannelWords = 328;
constexpr int kChannelWordCount = 40;
enum Signal { CLE = 0, ALE = 1, RE = 2, WE = 3, CE = 4, RB = 5, DQS = 6, IO0 = 7 };
constexpr int kControlSignals = 7;
constexpr int kIoLines = 16;

// Host-side options (the instrument never sees them).
constexpr int kTreaPs = 112;      // u32
constexpr int kTdqsqPs = 116;     // u32
constexpr int kFourByteRows = 120; // bit i: event i
constexpr int kColumnOn = 121;     // bit i: event i
constexpr int kBusyList = 122;     // 8 command bytes
constexpr int kSwitches = 130;
constexpr int kConditionBytes = 131;   // byte per event, 0-5
constexpr quint8 kSwitchBusyCmds = 1u << 0;
constexpr quint8 kSwitchBusyTime = 1u << 1;
constexpr quint8 kSwitchQuickSetup = 1u << 2;
constexpr quint8 kSwitchRightAligned = 1u << 3;

// Protocol bytes (record 488-562, block 137-211).
constexpr int kProtocolBytes = 488;
constexpr int kProtocolSize = 75;
constexpr int kOptions = 488;
constexpr int kTreaByte = 489;
constexpr int kTdqsqByte = 490;
constexpr int kBusySent = 491; // 8 bytes
constexpr int kModeByte = 499;
constexpr int kBusyEntries = 500; // 6 x 8 bytes
constexpr int kBusyEntrySize = 8;
constexpr int kBusyEntryCount = 6;
constexpr int kFixed548 = 548;
constexpr int kFixed554 = 554;
constexpr int kEndWord = 560; // u16
constexpr quint32 kFixedWord = 0xFFFF0000u;
constexpr quint16 kEndWordSaved = 0x7FFF;
constexpr quint16 kEndWordConverted = 0x7FFE;

// Option byte 488.
constexpr quint8 kRbMonitored = 1u << 0;
constexpr quint8 kOptionBit1 = 1u << 1;
constexpr quint8 kDqsNotUsed = 1u << 2;
constexpr quint8 kDqsUsed = 1u << 3;
constexpr quint8 kDdrStartup = 1u << 4;
constexpr quint8 kX16 = 1u << 5;
constexpr quint8 kReverseDqs = 1u << 6;
constexpr quint8 kReverseRe = 1u << 7;
// Byte 499: bits 0-3 kept, bits 4-7 0001.
constexpr quint8 kModeKept = 0x0F;
constexpr quint8 kModeMark = 0x10;

// Busy-time entry: u32 (bits 0-27 ticks, 28-30 kept, 31 enabled), then
// four command bytes.
constexpr quint32 kBusyTicks = 0x0FFFFFFFu;
constexpr quint32 kBusyEnabled = 0x80000000u;

// Event entries (record 563-826, block 212-475).
constexpr int kEntries = 563;
constexpr int kEntrySize = 33;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}
// Inside an entry.
constexpr int kEntryCount = 0;   // bits 0-2 n + 1; bit 5 range; bit 6 negate
constexpr int kEntryCommand = 1;
constexpr int kEntryLower = 2;   // 6 bytes, right-aligned: end at 7
constexpr int kEntryCommandMask = 8;
constexpr int kEntryUpper = 9;   // 6 bytes, right-aligned: end at 14
constexpr int kEntryAddressBytes = 6;
constexpr int kEntryData = 15;   // bit 6 data compare on
constexpr int kEntryPosition = 16;
constexpr int kEntryWords = 17;  // 4 x u16
constexpr int kEntryMasks = 25;  // 4 x u16
constexpr int kDataWords = 4;
constexpr quint8 kCountBits = 0x07;
constexpr quint8 kRangeBit = 1u << 5;
constexpr quint8 kNegateBit = 1u << 6;
constexpr quint8 kDataOn = 1u << 6;
constexpr int kMaxDataOffset = 254;

// Block.
constexpr int kBlockSize = 476;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 212;

// Timing limits of the dialog's sliders (picoseconds).
constexpr int kMaxTimingPs = 60000;
constexpr int kTimingStepPs = 100;

} // namespace NANDTriggerLayout
