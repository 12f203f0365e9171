#pragma once

#include <QtGlobal>

// The serial-flash trigger's fields in its trigger record (type 20) and its
// 484-byte device block (LA mode 500; 320 in the quick environment).
// Record offsets are stored format: the record is written with the capture
// settings of every logic-analyzer page. Little-endian, unaligned.
namespace SFlashTriggerLayout {

constexpr int kTriggerType = 20;
constexpr int kModeId = 500;
constexpr quint16 kCodeWord = 101;
constexpr quint16 kEarlierCodeWord = 100; // the 25-byte entries, converted once
constexpr quint32 kHeadWord = 0x6508F0;

// Host-only record fields: the dialog's and its editors', never sent.
constexpr int kTshslPs = 112;       // u32
constexpr int kTclqvPs = 116;       // u32
constexpr int kGlitchWidthPs = 120; // u32
constexpr int kDummyCycles = 124;   // byte per event, 0-24
constexpr int kAddressWidths = 132; // byte per event: 8, 16, 24 or 32
constexpr int kDataOffsets = 140;   // byte per event
constexpr int kPhaseFlags = 148;    // byte per event: bit 0 mirror byte, bit 1 DTR data starts on half 2
constexpr int kDataCounts = 156;    // byte per event: data bytes compared, 0-4

// The signals: channel word k at 329 + 4 k, block byte 8 + k.
constexpr int kSignals = 12;
constexpr int kFirstChannelWord = 329;
enum Signal { Sclk, Cs, Sio0, Sio1, Sio2, Sio3, Sio4, Sio5, Sio6, Sio7, Dqs, Aux };

// Timing bytes, record 377-379 and block 137-139.
constexpr int kTimingBytes = 377;
constexpr int kTimingSize = 3;
constexpr quint8 kTclqvCountBits = 0x0F;
constexpr int kGlitchShift = 4; // bits 4-5: 0 none, 1 low, 2 high, 3 either
constexpr quint8 kGlitchBits = 0x30;
constexpr quint8 kOptionA = 0x80;
constexpr quint8 kOptionB = 0x40;
constexpr quint8 kGlitchCountBits = 0x7F; // byte 378
constexpr quint8 kTshslCountBits = 0x1F;  // byte 379

// Event entries.
constexpr int kEntries = 380;
constexpr int kEntrySize = 43;
constexpr int kEvents = 8;
constexpr int kEarlierEntrySize = 25;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Inside an entry.
constexpr int kEntryAddrMode = 0; // bit 0-2 not equal (command, address, data); bits 3-7 address code
constexpr int kEntryCmdMode = 1;  // bits 0-4 command code, bit 5 octal command reading data out
constexpr int kEntryDataMode = 2; // bits 0-4 data code, bit 5 DTR, bit 6 fixed offset, bit 7 data out
constexpr int kEntryCmdA = 3;     // value, mask, value B, mask B
constexpr int kEntryAddrEnd = 7;
constexpr int kEntryAddr = 8;
constexpr int kEntryAddrMask = 12;
constexpr int kEntryDataPos = 16;
constexpr int kEntryData = 17;
constexpr int kEntryDataMask = 21;
constexpr int kEntryAddrEnd2 = 25;
constexpr int kEntryAddr2 = 26;
constexpr int kEntryAddrMask2 = 30;
constexpr int kEntryDataPos2 = 34;
constexpr int kEntryData2 = 35;
constexpr int kEntryDataMask2 = 39;
constexpr quint8 kCmdNotEqual = 0x01;
constexpr quint8 kAddrNotEqual = 0x02;
constexpr quint8 kDataNotEqual = 0x04;
constexpr int kAddrCodeShift = 3;
constexpr quint8 kCodeBits = 0x1F;
constexpr quint8 kOctalOut = 0x20;
constexpr quint8 kReservedA = 0x40;
constexpr quint8 kReservedB = 0x80;
constexpr quint8 kDtr = 0x20;
constexpr quint8 kFixedOffset = 0x40;
constexpr quint8 kDataOut = 0x80;
constexpr quint8 kMirrorFlag = 0x01;
constexpr quint8 kSecondHalfFlag = 0x02;

// Block.
constexpr int kBlockSize = 484;
constexpr int kBlockChannels = 8;
constexpr int kBlockTiming = 137;
constexpr int kBlockEntries = 140;

// Limits of the editors.
constexpr int kMaxDummyCycles = 24;
constexpr int kMaxDataBytes = 4;
constexpr int kMaxDataOffset = 99;
constexpr int kMaxPosition = 255;
constexpr int kDefaultAddressWidth = 24;

} // namespace SFlashTriggerLayout
