#pragma once

#include <QtGlobal>

// The SD / eMMC data trigger's own fields in its trigger record (type 19,
// LA mode 340). The SD part at 489 and the object entries at 568 are laid
// out as the command trigger's (SDTriggerLayout); the block is the same
// 504 bytes with the clause program packed in its extended form. Record
// offsets are stored format. Little-endian, unaligned.
namespace SDDataTriggerLayout {

constexpr int kTriggerType = 19;

// The dialog block, bytes 112-240: the dialog works on a copy and writes it
// back whole after the image (its last byte is also the clause area's
// first, which the data trigger's programs leave 0).
constexpr int kDialogBlock = 112;
constexpr int kDialogBlockSize = 129;
constexpr int kProbeKind = 112;    // u8, SDProbeKind
constexpr int kDetailFlags = 113;  // u8: the detail form's flag byte
constexpr int kDetailIndex = 114;  // u8: the detail form's command type index
constexpr int kDataWidth = 130;    // u8: 1, 4 or 8 bits
constexpr int kChannelBytes = 131; // u8 per signal 0-39 (0-11 from the probe)
constexpr int kSignals = 40;
constexpr int kProbeSignals = 12;
constexpr int kIdleCrcValue = 180; // double, as typed
constexpr int kIdleCrcUnit = 188;  // u8: 0 ns, 1 us, 2 ms, 3 s
constexpr int kIdleCmdValue = 189; // double
constexpr int kIdleCmdUnit = 197;  // u8
constexpr int kHostSlider = 198;   // i32: -120..120, steps of 100 ps
constexpr int kCardSlider = 202;   // i32
constexpr int kDetailWords = 206;  // 4 x u32: write value, write mask, read value, read mask
constexpr int kSet = 232;          // u8: 1 once the record holds the trigger's settings
constexpr int kFillRate = 233;     // u64 (unaligned): the rate a fill saw
constexpr int kChannelWords = 329; // u32 per signal 0-39, working form

// The image of record bytes 240-855 the dialogs and the parameter blocks
// exchange.
constexpr int kImageFirst = 240;
constexpr int kImageSize = 616;

// Units of the typed idle times (list index) and their factors to ps.
constexpr int kUnits = 4;
constexpr int kDefaultUnit = 2; // "ms"
constexpr int kSliderMin = -120;
constexpr int kSliderMax = 120;
constexpr int kSliderStepPs = 100;
constexpr int kDefaultHostSlider = 0;
constexpr int kDefaultCardSlider = 5;

// The command gap the data trigger always sets: 10 ms, in periods.
constexpr qint64 kGapPs = 10000000000LL;

// Data lengths the dialog accepts: whole multiples of 16 that fit the six
// bits of byte 501 (a stored 0 reads as 512).
constexpr int kLengthStep = 16;
constexpr int kMinLength = 16;
constexpr int kMaxLength = 1008;
constexpr int kDefaultLength = 512;

// The detail form's fields (record offsets).
constexpr int kPatternHead = 519;   // bits 0-4 size, 5-6 kept, 7 NOT match
constexpr quint8 kNotMatch = 0x80;
constexpr int kPatternValues = 520; // 16 bytes, the last pattern byte first
constexpr int kPatternMasks = 536;
constexpr int kPatternMax = 16;

// Offsets inside the 616-byte image.
constexpr int ImageOffset(int recordOffset)
{
    return recordOffset - kImageFirst;
}

} // namespace SDDataTriggerLayout
