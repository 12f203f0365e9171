#pragma once

#include <QtGlobal>

// The PWM module's blocks and measurement layout: id 730 (reported 1730),
// the 680-byte parameter block, the 1,180-byte device configuration block
// (the free-running LA setting without a trigger condition) and the 40-byte
// filter block, which holds no setting. Little-endian.
namespace PWMLayout {
constexpr int kBaseId = 730;
constexpr int kReportedId = kBaseId + 1000;
// The records carry no line levels above the protocol bits: the level word
// and the extra ticks fill the data word.
constexpr int kLineBit = 24;
constexpr int kChannels = 6;
// The level word carries channels 0 to 15.
constexpr int kLevelChannels = 16;
constexpr quint8 kNoChannel = 0xFF;

// Parameter block.
constexpr int kParamSize = 680;
constexpr int kChannelNumberOffset = 400; // 12 x int32: pulse 400 + 8k, direction 404 + 8k
constexpr int kInUseOffset = 448;         // 12 bytes: 448 + 2k pulse, 449 + 2k direction
constexpr int kEnabledOffset = 460;       // 6 bytes
constexpr int kDirectionOffset = 466;     // 6 bytes
constexpr int kEffectiveOffset = 472;     // 12 bytes: 472 + 2k pulse, 473 + 2k direction
constexpr int kPolarityOffset = 484;      // 6 x int32: 0 high positive, 1 low positive
constexpr int kDutyGraphOffset = 508;     // byte
constexpr int kFreqGraphOffset = 509;     // byte
constexpr int kRateGraphOffset = 510;     // byte: pulse rate ("RPM")
constexpr int kEnabledCountOffset = 516;  // int32
constexpr int kInputCountOffset = 520;    // int32
constexpr int kRateChoiceOffset = 668;    // int32, index into the rate table
constexpr int kRs485TxOffset = 672;       // byte
constexpr int kRs485RxOffset = 673;       // byte
constexpr int kHeaderOptionOffset = 50;   // byte, 1
constexpr int kDefaultRateChoice = 3;
constexpr int kDefaultThreshold = 1600;
// The RS-485 lines' channels on the instrument's own port.
constexpr int kRs485TxChannel = 14;
constexpr int kRs485RxChannel = 15;

constexpr int PulseChannelOffset(int k) { return kChannelNumberOffset + 8 * k; }
constexpr int DirectionChannelOffset(int k) { return kChannelNumberOffset + 4 + 8 * k; }

// The sample-rate choices of the settings page.
struct SampleRate
{
    const char *text;
    quint64 rate;
};
constexpr int kSampleRateCount = 10;
constexpr SampleRate kSampleRates[kSampleRateCount] = {
    {"50KHz", 50000},       {"100KHz", 100000},     {"500KHz", 500000},     {"1MHz", 1000000},
    {"5MHz", 5000000},      {"10MHz", 10000000},    {"20MHz", 20000000},    {"50MHz", 50000000},
    {"100MHz", 100000000},  {"200MHz", 200000000},
};

// Device configuration block and filter block.
constexpr int kConfigSize = 1180;
constexpr int kFilterSize = 40;

// Decode labels of the LA page: up to eight 274-byte records.
constexpr int kDescriptorRecords = 8;
constexpr int kDescriptorBytes = kDescriptorRecords * 274;
constexpr quint32 kLabelWord1 = 908800;
constexpr quint32 kLabelWord2 = 28040276;
constexpr quint32 kLabelWord3 = 8302;

// Firmware data word: the level word in bits 0-15, the extra ticks above it
// (bits 16-23; the framing's tick field begins at 24).
constexpr int kLevelHighBit = 15;
constexpr int kLevelWidth = 16;
constexpr int kExtraHighBit = 23;
constexpr int kExtraWidth = 8;

// The series colours: entries of the shared 16-colour palette.
constexpr int kPalette[kChannels] = {3, 5, 4, 6, 7, 2};
// One pulse-rate window: a second, in picoseconds.
constexpr quint64 kRateWindowPs = 1000000000000ull;
} // namespace PWMLayout
