#pragma once

#include <QtGlobal>

// The USB 1.1 trigger's fields in its trigger record (type 15) and its
// 297-byte device block (LA mode 760). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace USB11TriggerLayout {

constexpr int kTriggerType = 15;
constexpr int kModeId = 760;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Record.
constexpr int kCompareModes = 112; // byte per event: the address compare, 0-5
constexpr int kPidChoices = 120;   // byte per event: the PID choice, 0-10
constexpr int kDpWord = 329;       // u32
constexpr int kDnWord = 333;       // u32
constexpr int kBitTime = 337;      // low-speed samples per bit
constexpr int kHalfBitTime = 338;
constexpr int kSpeed = 339;
constexpr int kBusConditions = 340;
constexpr int kErrorConditions = 341;
constexpr int kProtocolBytes = 337;
constexpr int kProtocolSize = 8;
constexpr int kEntries = 345;
constexpr int kEntrySize = 19;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Inside an entry.
constexpr int kEntryPid = 1;        // bits 0-3 PID, 4-7 its care (1111), 0 for "Any"
constexpr int kEntryCarried = 2;    // kept from the record the dialog opened
constexpr int kEntryFrame = 3;      // u16, bits 0-10
constexpr int kEntryFrameCare = 5;  // u16, bits 0-10
constexpr int kEntryAddress = 7;    // a1, bit 7 negates
constexpr int kEntryAddress2 = 8;   // care mask of a1, or a2
constexpr int kEntryPosition = 9;   // first data byte's offset (fixed position)
constexpr int kEntryDataFlags = 10; // bits 0-2 data bytes, bit 7 fixed position
constexpr int kEntryData = 11;      // 4 bytes
constexpr int kEntryDataCare = 15;  // 4 bytes
constexpr int kDataBytes = 4;
constexpr quint16 kFrameBits = 0x7FF;
constexpr quint8 kFixedPosition = 0x80;
constexpr quint8 kDataCountBits = 0x07;

// Speed bits (record 339).
constexpr quint8 kLowSpeed = 1u << 0;
constexpr quint8 kFullSpeed = 1u << 1;

// Bus conditions (record 340).
constexpr quint8 kIdleState = 1u << 1;
constexpr quint8 kBusIdle = 1u << 2;
constexpr quint8 kSe0 = 1u << 3;
constexpr quint8 kEndOfFrame = 1u << 4;
constexpr quint8 kStartOfFrame = 1u << 6;
constexpr quint8 kDataCompared = 1u << 7;
// Error conditions (record 341).
constexpr quint8 kBitStuffError = 1u << 0;
constexpr quint8 kEopError = 1u << 1;
constexpr quint8 kCrc16Error = 1u << 2;
constexpr quint8 kCrc5Error = 1u << 3;
constexpr quint8 kPidError = 1u << 4;

// PID choices (record 120 + i): "Any" and the ten packet kinds.
constexpr int kPidChoiceCount = 11;
constexpr quint8 kPidOfChoice[kPidChoiceCount] = {0, 5, 13, 9, 1, 3, 11, 2, 10, 14, 12};

// The bit-time counts are samples per low-speed bit (1.5 Mbit/s), 8 bits.
constexpr quint32 kLowSpeedRate = 1500000;
constexpr quint32 kFullSpeedRate = 12000000;
constexpr int kCountBits = 8;

// Block.
constexpr int kBlockSize = 297;
constexpr int kBlockDp = 8;
constexpr int kBlockDn = 9;
constexpr int kBlockProtocol = 137;
constexpr int kBlockBitTime = kBlockProtocol + (kBitTime - kProtocolBytes);         // 137
constexpr int kBlockHalfBitTime = kBlockProtocol + (kHalfBitTime - kProtocolBytes); // 138
constexpr int kBlockSpeed = kBlockProtocol + (kSpeed - kProtocolBytes);             // 139
constexpr int kBlockEntries = 145;

// The converted record's second rate.
constexpr quint64 kConvertedSecondRate = 200000000;

} // namespace USB11TriggerLayout
