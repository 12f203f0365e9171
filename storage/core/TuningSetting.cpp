/*
 * Builds and adjusts the tap sets that tuning settings carry. DefaultTuningTaps yields taps
 * without channels, SetTapChannels fills in channels without touching taps, and MapTuningChannels
 * returns a renumbered copy. Since each handles only its part of a line entry, defaults can be
 * restored without losing the channel assignment. StandAloneTuningSetting instead writes a
 * complete setting from fixed values.
 */
#include "storage/core/TuningSetting.h"

#include "storage/core/ProbeLineTables.h"

#include <cstring>

namespace {
// Taps in line order: CLK, CLK second, DS, DS second, CMD, RESP, then
// WrD0, RdD0, WrD1, RdD1 ... WrD7, RdD7.
struct TapColumn
{
    // One clk and one ds value serve both lines of their pair; write and read are indexed by data
    // line.
    quint8 clk, ds, cmd, resp;
    quint8 write[8];
    quint8 read[8];
};

// The values are positional: clk 16, ds 31, cmd 16, resp 15, then the write and read taps. The SD
// columns hold 0 for DAT4-DAT7.
constexpr TapColumn kEmmc{16, 31, 16, 15, {19, 20, 19, 18, 19, 19, 19, 19}, {19, 19, 19, 19, 19, 19, 19, 19}};
constexpr TapColumn kSdVariant3{0, 0, 0, 15, {15, 15, 15, 15, 0, 0, 0, 0}, {11, 11, 13, 14, 0, 0, 0, 0}};
constexpr TapColumn kSdOther{0, 0, 0, 20, {14, 14, 14, 14, 0, 0, 0, 0}, {23, 25, 26, 25, 0, 0, 0, 0}};
} // namespace

TuningTapSet DefaultTuningTaps(quint32 busType, quint32 variant)
{
    // The variant counts only for SD; any non-zero bus type takes the eMMC column.
    const TapColumn &column =
        busType != TuningSetting::BusSd ? kEmmc : (variant == 3 ? kSdVariant3 : kSdOther);
    TuningTapSet taps;
    std::memset(&taps, 0, sizeof taps);
    taps.line[TuningTapSet::Clk].tap = column.clk;
    taps.line[TuningTapSet::ClkSecond].tap = column.clk;
    taps.line[TuningTapSet::Ds].tap = column.ds;
    taps.line[TuningTapSet::DsSecond].tap = column.ds;
    taps.line[TuningTapSet::Cmd].tap = column.cmd;
    taps.line[TuningTapSet::Resp].tap = column.resp;
    for (int n = 0; n < 8; ++n) {
        taps.line[TuningTapSet::WrD(n)].tap = column.write[n];
        taps.line[TuningTapSet::RdD(n)].tap = column.read[n];
    }
    return taps;
}

void SetTapChannels(TuningTapSet &taps, const quint16 *map)
{
    // The second channels of CMD and DAT0-DAT7 follow DS.
    constexpr int kSecondCmd = ProbeLines::Ds + 1;
    // Each assignment replaces the whole channel word with a 16-bit map value, so a sweep flag in
    // bit 16 is cleared and has to be set afterwards.
    taps.line[TuningTapSet::Clk].channel = map[ProbeLines::Clk];
    taps.line[TuningTapSet::ClkSecond].channel = map[ProbeLines::Clk];
    taps.line[TuningTapSet::Ds].channel = map[ProbeLines::Ds];
    taps.line[TuningTapSet::DsSecond].channel = map[ProbeLines::Ds];
    // CMD and DAT0-DAT7 (the write lines follow CMD), each with its second
    // channel (the response and read lines follow RESP).
    for (int i = 0; i < 9; ++i) {
        taps.line[TuningTapSet::Cmd + 2 * i].channel = map[ProbeLines::Cmd + i];
        taps.line[TuningTapSet::Resp + 2 * i].channel = map[kSecondCmd + i];
    }
}

void ApplyDefaultTuningTaps(TuningSetting &setting)
{
    const TuningTapSet defaults = DefaultTuningTaps(setting.busType, setting.probeVariant);
    // Only the tap is copied; assigning the whole set would zero the mode and channel words.
    for (int i = 0; i < TuningTapSet::kLines; ++i)
        setting.taps.line[i].tap = defaults.line[i].tap;
    setting.todlySlider = 0;
    setting.threshold = TuningSetting::kDefaultThreshold;
}

TuningTapSet MapTuningChannels(const TuningTapSet &taps, quint64 rate, bool mapChannels, bool highRate)
{
    TuningTapSet out = taps;
    const bool high = rate >= 2000000000ull && highRate;
    for (auto &entry : out.line) {
        // Range test and subtraction use the low byte alone, so the upper bits survive: 0x1002D
        // becomes 0x10029. Channel 34 becomes 30 in the high-rate case but stays 34 otherwise, and
        // 255 never changes.
        const quint32 channel = entry.channel & 0xFF;
        if (high ? (channel >= 4 && channel <= 254) : (mapChannels && channel >= 36 && channel <= 254))
            entry.channel = (entry.channel & ~0xFFu) | (channel - 4);
    }
    return out;
}

TuningSetting StandAloneTuningSetting()
{
    TuningSetting s;
    // The struct has no member initialisers, so this gives the fields not set below, padding
    // included, a defined 0.
    std::memset(&s, 0, sizeof s);
    s.busType = TuningSetting::BusEmmc;
    s.ddr = 1;
    s.widthCode = TuningSetting::EightLines;
    s.blockLength = 512;
    s.threshold = TuningSetting::kDefaultThreshold;
    s.sampleRate = 2400000000ull;
    s.highRate = 1;
    s.fullProbe = 1;
    s.extraChannel = 255;
    // Indexed by data line, not in ascending channel order; the read channel is 8 higher, so DAT0
    // writes on 34 and reads on 42.
    static const quint32 kWrite[8] = {34, 33, 32, 35, 48, 49, 51, 50};
    TuningTapSet &t = s.taps;
    // The pairs are {channel, tap}.
    t.line[TuningTapSet::Clk] = {45, 16};
    t.line[TuningTapSet::ClkSecond] = {45, 16};
    t.line[TuningTapSet::Ds] = {15, 16};
    t.line[TuningTapSet::DsSecond] = {15, 16};
    t.line[TuningTapSet::Cmd] = {44, 8};
    t.line[TuningTapSet::Resp] = {44 + 8, 8};
    for (int n = 0; n < 8; ++n) {
        t.line[TuningTapSet::WrD(n)] = {kWrite[n], 0};
        t.line[TuningTapSet::RdD(n)] = {kWrite[n] + 8, 0};
    }
    return s;
}
