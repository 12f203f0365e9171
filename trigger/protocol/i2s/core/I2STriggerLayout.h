#pragma once

#include <QtGlobal>

// The I2S trigger's fields in its trigger record (type 9) and its 78-byte
// device block (LA mode 670). Record offsets are stored format: the record
// is written with the capture settings of every logic-analyzer page.
// Little-endian, unaligned. The trigger has no clause program: one fixed
// condition.
namespace I2STriggerLayout {

constexpr int kTriggerType = 9;
constexpr int kModeId = 670;
constexpr int kBlockSize = 78;

// Record, host part (the dialog reads it back; the instrument never sees it).
constexpr int kFullScale = 112;    // i32, mV
constexpr int kMethod = 116;       // byte, Method
constexpr int kCompare = 117;      // byte, compare index (the combo's order)
constexpr int kPreset = 118;       // byte, Preset
constexpr int kUnit = 119;         // byte, Unit
constexpr int kLevelA = 120;       // f64, as entered
constexpr int kLevelB = 128;       // f64
constexpr int kPatternA = 136;     // i32 value bits, right-aligned
constexpr int kPatternACare = 140; // i32
constexpr int kPatternB = 144;
constexpr int kPatternBCare = 148;
constexpr int kCustomTiming = 152; // 6 bytes in Timing order
constexpr int kIsSet = 158;        // byte: 1 = the record holds I2S settings
constexpr int kChannels = 240;     // 3 × u32: SCK, WS, SD

// The settings area, record 252-281, sent as block 48-77.
constexpr int kSettings = 252;
constexpr int kSettingsSize = 30;
constexpr int kBlockSettings = 48;
constexpr int kFlags = 252;     // bit 7 data condition, 6 from a PA setup, 5 timing check
constexpr int kWordBits = 255;  // bits 0-4: word width − 1
constexpr int kHoldTicks = 256; // the six timing ticks, 256-261
constexpr int kSetupTicks = 257;
constexpr int kPeriodMaxTicks = 258;
constexpr int kPeriodMinTicks = 259;
constexpr int kHighDutyTicks = 260;
constexpr int kLowDutyTicks = 261;
constexpr int kEdgeSelect = 262;  // bits 0-1 edge code, 4-5 channel select
constexpr int kDuration = 263;    // u16: frames − 1
constexpr int kCompareCode = 265; // bits 0-2
constexpr int kBlockLevelA = 266; // i32, left-aligned
constexpr int kBlockMaskA = 270;
constexpr int kBlockLevelB = 274;
constexpr int kBlockMaskB = 278;

constexpr quint8 kDataCondition = 0x80;
constexpr quint8 kFromProtocolSetup = 0x40;
constexpr quint8 kTimingCheck = 0x20;
constexpr int kChannelSelectShift = 4;

// A tick is 5 ns; 255 switches a limit off.
constexpr int kTickNs = 5;
constexpr quint8 kTickOff = 255;
constexpr int kMaxTimingNs = 1275;

enum Method
{
    DataMatch,
    RisingEdge,
    FallingEdge,
    Glitch,
    Mute,
    Clip,
    TimingViolation,
    kMethods
};

// The compare combo's items; the block's codes differ (CompareCode).
enum Compare
{
    Equal,
    NotEqual,
    AtLeast,
    AtMost,
    InRange,
    NotInRange,
    kCompares
};

enum Unit
{
    Value,
    Voltage,
    Decibel
};

enum Preset
{
    Master,
    Slave,
    Custom
};

// The channel-select codes of bits 4-5 of byte 262 (1 is not used).
enum ChannelSelect
{
    Left = 0,
    Both = 2,
    Right = 3
};

// The six timing values in the order of record 152-157.
enum Timing
{
    PeriodMin,
    PeriodMax,
    LowDutyMin,
    HighDutyMin,
    SetupTime,
    HoldTime,
    kTimings
};

// Where the ticks of each Timing value go (256-261 have their own order).
constexpr int kTickOffsets[kTimings] = {kPeriodMinTicks, kPeriodMaxTicks, kLowDutyTicks,
                                        kHighDutyTicks,  kSetupTicks,     kHoldTicks};

} // namespace I2STriggerLayout
