#pragma once

#include <QtGlobal>

// The bus lines of the dedicated storage probes: each row names a line, the
// analyzer channel the probe puts it on (255 none) and the line's index in a
// probe channel record's line map (0 CLK, 1 CMD, 2-9 DAT0-DAT7, 10 DS,
// 20 RST_n). Every table ends with the row "---" (no line; the eMMC pin
// selectors offer it for a pin that carries none) and a row with an empty
// name.
struct ProbeLineRow
{
    const char *name;
    quint16 channel;
    quint16 line;
};

namespace ProbeLines {
constexpr quint16 kNone = 255;
enum Line : quint16
{
    Clk = 0,
    Cmd = 1,
    Dat0 = 2, // DATn at Dat0 + n
    Ds = 10,
    RstN = 20,
};
constexpr int kMapEntries = 23;
} // namespace ProbeLines

inline constexpr ProbeLineRow EmmcProbeLines[] = {
    {"CLK", 39, 0},  {"CMD", 55, 1},     {"DAT0", 48, 2}, {"DAT1", 53, 3}, {"DAT2", 54, 4},
    {"DAT3", 38, 5}, {"DAT4", 49, 6},    {"DAT5", 50, 7}, {"DAT6", 51, 8}, {"DAT7", 52, 9},
    {"DS", 36, 10},  {"RST_n", 255, 20}, {"---", 255, 0}, {"", 255, 0},
};

// The SD probe as its channel pages and line names know it.
inline constexpr ProbeLineRow SdProbeLines[] = {
    {"CLK", 50, 0},  {"CMD", 51, 1},     {"DAT0", 48, 2}, {"DAT1", 49, 3}, {"DAT2", 53, 4},
    {"DAT3", 52, 5}, {"RST_n", 255, 20}, {"---", 255, 0}, {"", 255, 0},
};

// The SD probe's other wiring, which the SD 3.0 module's defaults take
// under a condition of its own.
inline constexpr ProbeLineRow SdProbeLinesAlt[] = {
    {"CLK", 36, 0},  {"CMD", 53, 1},     {"DAT0", 37, 2}, {"DAT1", 38, 3}, {"DAT2", 51, 4},
    {"DAT3", 52, 5}, {"RST_n", 255, 20}, {"---", 255, 0}, {"", 255, 0},
};

// The slot-B channel (0-31) of each of the eMMC probe's twelve pins, Ch00
// to Ch11, ended by 255; a pin's analyzer channel is 32 + this value.
inline constexpr quint16 EmmcProbePins[] = {7, 6, 5, 4, 23, 22, 21, 20, 19, 18, 17, 16, 255};

// The preset buttons of the LA probe page (translated there).
inline constexpr const char *LaPresetTexts[] = {"Set CLK/CMD", "Set CLK/CMD/DAT0", "Set All"};
