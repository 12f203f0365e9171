#pragma once

#include <QtGlobal>

// The USB PD trigger's fields in its trigger record (type 24) and its
// 320-byte device block (LA mode 790). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned, unless said.
namespace USBPDTriggerLayout {

constexpr int kTriggerType = 24;
constexpr int kModeId = 790;
constexpr quint16 kCodeWord = 100;
constexpr quint16 kResetCode = 101;
constexpr quint32 kHeadWord = 0x6508F0;
constexpr int kEvents = 8;

// Record: the per-object choices the editor shows (not sent).
constexpr int kSopChoice = 112;   // byte per object
constexpr int kObjectIndex = 120; // byte per object
constexpr int kFixedFlag = 128;   // byte per object
constexpr int kByteOffset = 136;  // u16 per object
constexpr int kDataRate = 152;    // u32, kbit/s
constexpr int kCcChannel = 329;   // u32
constexpr int kHalfBit = 333;     // u16, bits 0-9
constexpr int kQuarterBit = 335;  // u16, bits 0-9
constexpr int kUs25 = 337;        // byte
constexpr int kOptionA = 338;
constexpr int kOptionB = 339;
constexpr int kProtocolFirst = kHalfBit;
constexpr int kProtocolSize = 7;
constexpr int kEntries = 340;
constexpr int kEntrySize = 22;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Option byte A.
constexpr quint8 kKindMask = 0x03;
constexpr quint8 kKindPayload = 0x02; // bit 1: the first data entry compares a data object
constexpr quint8 kEndOfFrame = 1u << 5;
constexpr quint8 kStartOfFrame = 1u << 6;
constexpr quint8 kHasData = 1u << 7;
// Option byte B.
constexpr quint8 kCrc32Error = 1u << 0;
constexpr quint8 kSopError = 1u << 1;
constexpr quint8 kEopError = 1u << 2;
constexpr quint8 kChunkError = 1u << 3;
constexpr quint8 kCarriedB = 0x60; // bits 5 and 6, no control

// Inside an entry.
constexpr int kEntryPosition = 0; // bits 0-8 position, 12-14 compare kind
constexpr int kEntrySop = 2;
constexpr int kEntrySopMask = 4;
constexpr int kEntryHeader = 6;
constexpr int kEntryHeaderMask = 8;
constexpr int kEntryExtHeader = 10;
constexpr int kEntryExtHeaderMask = 12;
constexpr int kEntryData = 14;     // most significant byte first
constexpr int kEntryDataMask = 18; // most significant byte first
constexpr quint16 kPositionBits = 0x01FF;
constexpr int kKindShift = 12;
constexpr quint16 kKindBits = 0x7000;
constexpr int kKindDataObject = 4;
constexpr int kKindPayloadBytes = 1;
// The Extended bit of the message header.
constexpr quint16 kExtendedBit = 0x8000;

// Field limits.
constexpr int kSopRows = 8;
constexpr int kDataObjects = 8;
constexpr int kLastByteOffset = 257;
constexpr int kCountBits = 10;
constexpr quint32 kLargestUs25 = 255;
constexpr quint32 kDefaultRate = 300; // kbit/s
constexpr quint64 kConvertedSecondRate = 10000000;

// Block.
constexpr int kBlockSize = 320;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 144;

} // namespace USBPDTriggerLayout
