#pragma once

#include <QtGlobal>

#include <cstddef>
#include <type_traits>

// The bus timing tuning record of the storage buses (SD and eMMC): the mode
// under test, the probe's sample rate and the sampling point (tap) of every
// line. The SD 3.0 and eMMC parameter blocks embed it, and so do the page
// files that store those blocks: the layout is a little-endian memory image
// with fixed offsets.

// The taps of the 22 tuned lines, the block the instrument takes for a
// tuning run (180 bytes).
struct TuningTapSet
{
    static constexpr int kLines = 22;
    enum Line
    {
        Clk = 0,
        ClkSecond = 1,
        Ds = 2,
        DsSecond = 3,
        Cmd = 4,
        Resp = 5,
        // Write data line n at WrD0 + 2n, read data line n at RdD0 + 2n.
        WrD0 = 6,
        RdD0 = 7,
    };
    enum Mode : quint32
    {
        ModeNone = 0,
        ModeUhsI = 1, // SD UHS-I, or eMMC when the response is tuned
        ModeHs200 = 2,
        ModeHs400 = 3,
    };
    // Bit 16 of a channel word: the instrument sweeps this line.
    static constexpr quint32 kSweep = 0x10000;
    static constexpr quint32 kNoChannel = 255;

    struct LineEntry
    {
        quint32 channel; // low byte the probe channel (255 none), bit 16 kSweep
        quint32 tap;     // 0-31, 78 ps each
    };

    quint32 mode;
    LineEntry line[kLines];

    static constexpr int WrD(int n) { return WrD0 + 2 * n; }
    static constexpr int RdD(int n) { return RdD0 + 2 * n; }
};

struct TuningSetting
{
    enum BusType : quint32
    {
        BusSd = 0,
        BusEmmc = 1,
    };
    enum WidthCode : quint32
    {
        OneLine = 0,
        FourLines = 1,
        EightLines = 2,
    };
    static constexpr int kDefaultThreshold = 800; // mV; valid 500-1100

    quint32 busType;       // 0: BusType
    quint32 ddr;           // 4: DDR in the mode under test (1 for HS400)
    quint32 widthCode;     // 8: WidthCode
    quint32 blockLength;   // 12: bytes (512)
    qint32 threshold;      // 16: mV
    quint32 owner20;       // 20: the owning page's
    quint32 owner24;       // 24: the owning page's
    quint32 hs400Seen;     // 28: set by the capture
    quint64 sampleRate;    // 32: Hz
    quint8 highRate;       // 40: channels are 32 lower at 2 GHz or more
    quint8 fullProbe;      // 41: write data and response can be tuned
    quint8 commandFlag;    // 42: copied into bit 3 of the command record's byte 0
    quint8 extraChannel;   // 43: the 21st probe channel, 255 none
    quint8 owner44[4];     // 44: the owning page's
    quint8 todlyEighths;   // 48: tODLY in eighths of a 300 MHz period
    quint8 todlyPeriods;   // 49: tODLY in whole 300 MHz periods
    quint8 pad50[2];       // 50
    qint32 todlySlider;    // 52: half nanoseconds, valid -25..25
    TuningTapSet taps;     // 56
    quint32 probeVariant;  // 236: chooses the SD default taps
    quint8 speedLimit;     // 240: ignore data while the clock is below 150 MHz
    quint8 reserved241[7]; // 241: 0
};

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "tuning records are stored as little-endian memory images");
static_assert(std::is_standard_layout<TuningSetting>::value &&
                  std::is_trivially_copyable<TuningSetting>::value,
              "tuning records are copied as bytes");
static_assert(sizeof(TuningTapSet) == 180, "tap set size");
static_assert(sizeof(TuningSetting) == 248, "tuning setting size");
static_assert(offsetof(TuningSetting, sampleRate) == 32 && offsetof(TuningSetting, highRate) == 40 &&
                  offsetof(TuningSetting, todlySlider) == 52,
              "tuning setting layout");
static_assert(offsetof(TuningSetting, taps) == 56 && offsetof(TuningSetting, probeVariant) == 236 &&
                  offsetof(TuningSetting, speedLimit) == 240,
              "tuning setting layout");

// The default taps of a bus type (0 SD, any other eMMC) and, for SD, a
// probe variant (3 or another): all 22 taps set, the mode word and every
// channel word 0.
TuningTapSet DefaultTuningTaps(quint32 busType, quint32 variant);

// The channel words of the tuned lines from a storage block's 23-entry
// channel map (0 CLK, 1 CMD, 2-9 DAT0-DAT7, 10 DS, 11-19 the second channels
// of CMD and DAT0-DAT7): CLK and DS on both their lines, CMD and the data
// lines on the write lines, their second channels on the response and read
// lines. The taps stay.
void SetTapChannels(TuningTapSet &taps, const quint16 *map);

// Puts the default taps of the setting's bus type and probe variant into its
// taps (the mode and channel words stay), tODLY 0 and the default threshold.
void ApplyDefaultTuningTaps(TuningSetting &setting);

// The tap set as the instrument takes it: each channel word whose low byte
// is 4-254 becomes 4 lower at 2 GHz or more with the high-rate flag;
// otherwise, with mapChannels, each one of 36-254 does (channels 32-35 are
// the probe's own). Bit 16 and the taps stay.
TuningTapSet MapTuningChannels(const TuningTapSet &taps, quint64 rate, bool mapChannels, bool highRate);

// The setting of the stand-alone tuning dialog of a PA page: eMMC HS400 on
// the full probe at 2.4 GHz with the high-rate flag, the probe's fixed
// channels, CLK and DS taps 16, CMD and RESP 8, data taps 0.
TuningSetting StandAloneTuningSetting();
