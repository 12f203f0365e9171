#pragma once

#include <QtGlobal>

// The LPC trigger's fields in its trigger record (type 22) and its
// 324-byte device block (LA mode 740). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian unless said, unaligned.
namespace LPCTriggerLayout {

constexpr int kTriggerType = 22;
constexpr int kModeId = 740;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Record.
constexpr int kCycleTypes = 112; // byte per event: its cycle type 0-16
constexpr int kAux = 120;        // byte: non-zero = AUX takes part
constexpr int kChannelWords = 329;
constexpr int kSignals = 7; // LCLK, LFRAME#, LAD[0-3], AUX
constexpr int kProtocolFirst = 357;
constexpr int kProtocolSize = 3;
constexpr int kModeByte = 357;
constexpr int kErrorByte = 358;
constexpr int kEntries = 360;
constexpr int kEntrySize = 23;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Byte 357: bit 0 set by every save, bits 1-5 carried, bit 6 the falling
// clock edge. Byte 358: the error triggers, bit 7 carried.
constexpr quint8 kSaved = 0x01;
constexpr quint8 kModeCarried = 0x3E;
constexpr quint8 kFallingEdge = 0x40;
constexpr quint8 kErrorCarried = 0x80;
enum ErrorBit
{
    SyncError = 0,
    MSizeError = 1,
    SizeError = 2,
    ChannelError = 3,
    AddrError = 4,
    CtDirError = 5,
    StartError = 6,
};
constexpr int kErrors = 7;

// Signals, in channel-word order.
enum Signal
{
    Lclk = 0,
    Lframe = 1,
    Lad0 = 2,
    Aux = 6,
};

// Address comparison codes.
enum Operator
{
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    LessOrEqual = 3,
};

// Inside an entry.
constexpr int kEntryFlags = 0; // bits 1-2 the address operator, 3 fixed offset, 6-7 AUX
constexpr int kEntryStart = 1; // nibble pairs: value low, mask high
constexpr int kEntryCtDir = 2;
constexpr int kEntrySize_ = 3;
constexpr int kEntrySync = 4;
constexpr int kEntryAddress = 5;     // u32 value, u32 mask
constexpr int kEntryAddressMask = 9;
constexpr int kEntryOffset = 13;
constexpr int kEntryLength = 14;     // bits 0-2
constexpr int kEntryData = 15;       // u32 value, u32 mask, big-endian
constexpr int kEntryDataMask = 19;

// Block.
constexpr int kBlockSize = 324;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 140;

} // namespace LPCTriggerLayout
