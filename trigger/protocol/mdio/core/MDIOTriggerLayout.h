#pragma once

#include <QtGlobal>

// The MDIO trigger's fields in its trigger record (type 11) and its
// 212-byte device block (LA mode 690). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace MDIOTriggerLayout {

constexpr int kTriggerType = 11;
constexpr int kModeId = 690;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Record.
constexpr int kRegModes = 112; // byte per event: the register compare, 0-5 (host only)
constexpr int kPhyModes = 120; // byte per event: the PHY compare, 0-5 (host only)
constexpr int kMdcWord = 328;  // u32
constexpr int kMdioWord = 332; // u32
constexpr int kOptions = 336;
constexpr int kPreamble = 337; // bits 0-6: preamble bits − 1
constexpr int kProtocolBytes = 336;
constexpr int kProtocolSize = 3;
constexpr int kEntries = 339;
constexpr int kEntrySize = 9;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Options (record 336).
constexpr quint8 kTaError = 1u << 0;
constexpr quint8 kFallingEdge = 1u << 3;
constexpr quint8 kStopOfFrame = 1u << 5;
constexpr quint8 kStartOfFrame = 1u << 6;
constexpr quint8 kPreambleBits = 0x7F;
constexpr int kMaxPreamble = 128;

// Inside an entry.
constexpr int kEntryStOp = 0;      // bits 0-3 OP one-hot (none: any), bit 4 ST value, bit 5 compare ST
constexpr int kEntryPhy = 1;       // bits 0-4 value, bit 7 negates
constexpr int kEntryPhy2 = 2;      // bits 0-4 care mask, or upper bound of a range
constexpr int kEntryReg = 3;       // bits 0-4 value, bit 7 negates
constexpr int kEntryReg2 = 4;      // bits 0-4 care mask, or upper bound of a range
constexpr int kEntryData = 5;      // u16, most significant byte first
constexpr int kEntryDataCare = 7;  // u16, most significant byte first
constexpr quint8 kOpBits = 0x0F;
constexpr quint8 kStValue = 1u << 4;
constexpr quint8 kCompareSt = 1u << 5;
constexpr quint8 kAddressBits = 0x1F;
constexpr quint8 kNegate = 0x80;
constexpr quint8 kZero = 0x40;
constexpr int kAddressWidth = 5;
constexpr int kDataWidth = 16;

// Block.
constexpr int kBlockSize = 212;
constexpr int kBlockMdc = 8;
constexpr int kBlockMdio = 9;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 140;

// The converted record's second rate.
constexpr quint64 kConvertedSecondRate = 200000000;

} // namespace MDIOTriggerLayout
