#pragma once

#include <QtGlobal>

// The eSPI trigger's fields in its trigger record (type 21) and its
// 584-byte device block (LA mode 770). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace ESPITriggerLayout {

constexpr int kTriggerType = 21;
constexpr int kModeId = 770;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Record.
constexpr int kTclqvWord = 112;      // s32, ns
constexpr int kCmdCycleChoices = 116; // byte per event
constexpr int kCommandChoices = 124;
constexpr int kResponseChoices = 132;
constexpr int kRespCycleChoices = 140;
constexpr int kFirstChannelWord = 329; // u32 per signal, kSignals of them
constexpr int kSignals = 7;
enum Signal
{
    Sclk = 0,
    Cs = 1,
    Io0 = 2,
    Io1 = 3,
    Io2 = 4,
    Io3 = 5,
    Alert = 6,
};
constexpr int kTimeByte = 357;   // tCLQV (or 8 ns) as a time byte
constexpr int kModeByte = 358;   // bits 6-7 I/O mode, 5 Alert pin, 4 CRC off
constexpr int kErrorByte = 359;  // 5 format, 4 opcode, 3 response, 2 status, 0 CRC
constexpr int kStoredMark = 360; // 16 once the dialog stored the record
constexpr int kAutoByte = 361;   // 255, or 2 x 10^10 / rate with automatic timing
constexpr int kTimeByte2 = 362;  // a copy of 357, or 20 ns with automatic timing
constexpr int kProtocolBytes = 357;
constexpr int kProtocolSize = 7;
constexpr int kEntries = 364;
constexpr int kEntrySize = 55;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

constexpr quint8 kStoredMarkValue = 16;
constexpr quint8 kManualAutoByte = 255;
constexpr int kIoModeShift = 6;
constexpr quint8 kAlertPinBit = 1u << 5;
constexpr quint8 kCrcOffBit = 1u << 4;
constexpr quint8 kOwnModeBits = 0xF0;
// Error triggers (record 359).
constexpr quint8 kFormatError = 1u << 5;
constexpr quint8 kOpcodeError = 1u << 4;
constexpr quint8 kResponseError = 1u << 3;
constexpr quint8 kStatusError = 1u << 2;
constexpr quint8 kCrcError = 1u << 0;
constexpr quint8 kOwnErrorBits = kFormatError | kOpcodeError | kResponseError | kStatusError | kCrcError;

// Inside an entry.
constexpr int kEntryOptions = 0;    // bits 4-7: four option flags, carried
constexpr int kEntryOpcode = 1;     // value, mask
constexpr int kEntryResponse = 3;   // value, mask
constexpr int kEntryCounts = 5;     // bits 0-3 command header bytes, 4-7 response header bytes
constexpr int kEntryCmdHeader = 6;  // 11 values, then 11 masks
constexpr int kEntryRespHeader = 28; // 2 values, then 2 masks
constexpr int kEntryStatus = 32;    // u16 value, u16 mask
constexpr int kEntryOffset = 36;    // u16, bits 0-11
constexpr int kEntryDataFlags = 38; // bits 0-3 count, 4 response side, 5 exact offset
constexpr int kEntryData = 39;      // 8 values, then 8 masks
constexpr int kCmdHeaderBytes = 11;
constexpr int kRespHeaderBytes = 2;
constexpr int kDataBytes = 8;
constexpr quint16 kOffsetBits = 0x0FFF;
constexpr quint8 kDataCountBits = 0x0F;
constexpr quint8 kResponseSideBit = 1u << 4;
constexpr quint8 kExactOffsetBit = 1u << 5;

// The automatic timing's times.
constexpr qint64 kAutoTclqvPs = 8000;
constexpr qint64 kAutoSecondPs = 20000;
constexpr int kAutoTclqvNs = 8;

// The eSPI settings block, as a conversion reads it.
constexpr int kSettingsRate = 16;     // u64
constexpr int kSettingsTiming = 475;  // bit 7 automatic, else bits 0-6 tCLQV ns (signed)
constexpr int kSettingsFlags = 482;   // bit 5: a packet trigger is set
constexpr quint8 kSettingsPacketTrigger = 1u << 5;
constexpr int kSettingsChoices = 484; // command cycle type, command, response, response cycle type
constexpr int kSettingsEntry = 489;   // 55 bytes, to 543

// Block.
constexpr int kBlockSize = 584;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 144;

} // namespace ESPITriggerLayout
