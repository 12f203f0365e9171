#pragma once

#include <QtGlobal>

// The SVI2 trigger's fields in its trigger record (type 25) and its
// 284-byte device block (LA mode 800). Record offsets are stored format:
// the record is written with the capture settings of every logic-analyzer
// page. Little-endian, unaligned.
namespace SVI2TriggerLayout {

constexpr int kTriggerType = 25;
constexpr int kModeId = 800;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

// Record.
constexpr int kSvtCheck = 112;     // byte: non-zero = SVT and its packet part are used
constexpr int kAuxCheck = 113;     // byte: non-zero = the AUX line is used
constexpr int kChannelWords = 329; // u32 per signal: SVC, SVD, SVT, AUX
constexpr int kSignals = 4;
constexpr int kProtocolFirst = 345; // 345-347
constexpr int kProtocolSize = 3;
constexpr int kModeByte = kProtocolFirst;
constexpr int kErrorByte = 346;
constexpr int kEntries = 348;
constexpr int kEntrySize = 18;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Byte 345: bits 0, 3 and 6 are the instrument's and carried; bit 1 SVT
// used; bit 5 set when event 0 cares for nothing.
constexpr quint8 kCarriedBits = 0x49;
constexpr quint8 kSvtUsed = 1u << 1;
constexpr quint8 kEventZeroEmpty = 1u << 5;
// Byte 346.
constexpr quint8 kSvdPacketError = 1u << 0;
constexpr quint8 kSvtPacketError = 1u << 1;

// Signals, in channel-word order.
enum Signal
{
    Svc = 0,
    Svd = 1,
    Svt = 2,
    Aux = 3,
};

// Comparison codes as the editors hold them; an entry keeps each as a
// 2-bit field with the two bits swapped.
enum Operator
{
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    LessOrEqual = 3,
};
constexpr quint8 OperatorField(int code)
{
    return quint8((code & 1) << 1 | (code >> 1 & 1));
}
constexpr int OperatorCode(quint8 field)
{
    return (field & 1) << 1 | (field >> 1 & 1);
}

// Inside an entry.
constexpr int kEntryFlags = 0;    // bits 0-1 SVID operator field, 2 NOT SVD, 6 AUX, 7 AUX care
constexpr int kEntrySvd = 1;      // u16 value, u16 care (bits 0-9)
constexpr int kEntrySvdCare = 3;
constexpr int kEntryVid = 5;      // value, care
constexpr int kEntrySvtFlags = 7; // bits 0-1 VDDNB operator field, 2-3 VDD's, 4 NOT SVT
constexpr int kEntrySvtBits = 8;  // value, care (bits 0-1: SVT1, SVT0)
constexpr int kEntryTelemetry1 = 10; // u16 value, u16 care (bits 0-8)
constexpr int kEntryTelemetry2 = 14;

// SVD field bits.
constexpr quint16 kVdd = 0x200;
constexpr quint16 kVddnb = 0x100;
constexpr quint16 kPsi0 = 0x80;
constexpr quint16 kPsi1 = 0x40;
constexpr quint16 kTfn = 0x20;
constexpr quint16 kLoadLine = 0x1C;
constexpr int kLoadLineShift = 2;
constexpr quint16 kOffsetTrim = 0x03;
constexpr quint16 kSvdBits = 0x3FF;
constexpr quint16 kTelemetryBits = 0x1FF;

// Block.
constexpr int kBlockSize = 284;
constexpr int kBlockProtocol = 137;
constexpr int kBlockEntries = 140;

} // namespace SVI2TriggerLayout
