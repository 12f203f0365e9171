#pragma once

#include <QtGlobal>

// The SVID trigger's fields in its trigger record (type 23) and its
// 216-byte device block (LA mode 780). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace SVIDTriggerLayout {

constexpr int kTriggerType = 23;
constexpr int kModeId = 780;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Record.
constexpr int kAlertOption = 112; // byte: non-zero = the ALERT line is used
constexpr int kAuxOption = 121;   // byte: non-zero = the AUX line is used
constexpr int kChannelWords = 329; // u32 per signal: SCLK, SDATA, ALERT, AUX
constexpr int kSignals = 4;
constexpr int kErrorByte = 345;    // bit 7 always, bit 1 the parity error
constexpr quint8 kErrorBase = 0x80;
constexpr quint8 kParityError = 1u << 1;
constexpr int kProtocolBytes = 346; // twelve: 0-3 and 6-9 fixed, 4-5 and 10-11 carried
constexpr int kProtocolCount = 12;
constexpr int kProtocolFirst = kErrorByte; // the block carries 345-359
constexpr int kProtocolSize = 15;
constexpr int kEntries = 360;
constexpr int kEntrySize = 8;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}
// The fixed protocol bytes a save writes: 0-3 and 6-9.
constexpr quint8 kFixedProtocol[4] = {0x00, 0x00, 0xFF, 0xFF};

// Signals, in channel-word order.
enum Signal
{
    Sclk = 0,
    Sdata = 1,
    Alert = 2,
    Aux = 3,
};

// Inside an entry.
constexpr int kEntryLines = 0;   // bits 0-1 ACK, 2-3 its care, 4-5 ALERT and care, 6-7 AUX and care
constexpr int kEntryAddress = 1; // bits 0-3 the address, 4-7 its care
constexpr int kEntryCommand = 2; // bits 0-4 the command, bit 7 not-equal
constexpr int kEntryCommandCare = 3; // bits 0-4 the care, bit 7 payload not-equal
constexpr int kEntryMaster = 4;  // value, care
constexpr int kEntrySlave = 6;   // value, care
constexpr quint8 kNotEqual = 0x80;

// Field codes.
constexpr int kAllCall = 15;
constexpr int kCommandCodes = 32;
constexpr int kAckCodes = 4;

// Block.
constexpr int kBlockSize = 216;
constexpr int kBlockChannels = 8;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 152;

} // namespace SVIDTriggerLayout
