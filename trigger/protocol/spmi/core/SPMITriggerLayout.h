#pragma once

#include <QtGlobal>

// The SPMI trigger's fields in its trigger record (type 29) and its
// 464-byte device block (LA mode 810). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace SPMITriggerLayout {

constexpr int kTriggerType = 29;
constexpr int kModeId = 810;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;
constexpr int kEvents = 8;

// Record.
constexpr int kChannelWords = 329; // u32 per signal: clock, data, aux
constexpr int kSignals = 3;
constexpr int kOptionA = 341;
constexpr int kOptionB = 342;
constexpr int kBusTimeout = 343; // u16, bits 0-14 in sample periods
constexpr quint16 kTimeoutBits = 0x7FFF;
constexpr int kProtocolFirst = kOptionA;
constexpr int kProtocolSize = 7; // 341-347
constexpr int kEntries = 348;
constexpr int kEntrySize = 40;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Signals, in channel-word order.
enum Signal
{
    Clock = 0,
    Data = 1,
    Aux = 2,
};

// Option byte A.
constexpr quint8 kArbitrationOff = 1u << 0;
constexpr quint8 kNoResponse = 1u << 2;
constexpr quint8 kBusTimeoutTrigger = 1u << 3;
constexpr quint8 kSequenceStart = 1u << 5;
constexpr quint8 kDataFrame = 1u << 7;
// Option byte B, the error triggers.
constexpr quint8 kNonAck = 1u << 1;
constexpr quint8 kBusPark = 1u << 2;
constexpr quint8 kDataParity = 1u << 3;
constexpr quint8 kAddressParity = 1u << 4;
constexpr quint8 kCommandParity = 1u << 5;
constexpr quint8 kCommandFrame = 1u << 6;
constexpr quint8 kArbitrationFormat = 1u << 7;

// Inside an entry.
constexpr int kEntryFlags = 0;        // bits 0 and 3-5 carried on a load, 0 after a store
constexpr quint8 kEntryFlagsKept = 0x39;
constexpr int kEntryDevice = 1;       // bits 0-3 the address, 4-7 its mask
constexpr int kEntryCommand = 2;      // value, mask
constexpr int kEntryDataAddress = 4;  // u16 value, u16 mask
constexpr int kEntryData = 8;         // 16 values
constexpr int kEntryDataMask = 24;    // 16 masks
constexpr int kDataBytes = 16;

// Defaults.
constexpr int kDefaultTimeout = 19200;

// Block.
constexpr int kBlockSize = 464;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 144;

} // namespace SPMITriggerLayout
