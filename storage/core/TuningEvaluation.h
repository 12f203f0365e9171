#pragma once

#include <QtGlobal>

#include <array>

// Choosing one sampling tap (0-31, 78 ps each) per line from the pass and
// fail counts a tuning sweep gathered per tap.
namespace TuningEvaluation {

using Histogram = std::array<quint32, 32>;

constexpr int kTapPs = 78;
// Windows of at least this many taps (1014 ps) need no tODLY change.
constexpr int kGoodWindowTaps = 13;
// Below this many counted commands no window is looked for.
constexpr quint32 kWindowCommands = 32;

struct CentreSpread
{
    int centre = 0;
    int spread = 0;
};

struct Window
{
    bool found = false;
    int start = 0;
    int end = 0;
};

struct Choice
{
    bool valid = false; // false: the line has no tap (it keeps the one it had)
    int tap = 0;
};

// The weighted mean tap of the passes and their standard deviation (0 when
// 32 or more, i.e. meaningless).
CentreSpread Centre(const Histogram &pass);
// The widest run of taps that passed and never failed (the later one of
// equal width when its middle passed more often); only from kWindowCommands
// commands.
Window FindWindow(const Histogram &pass, const Histogram &fail, quint32 commands);
// The tap of a line. sdReadRule: an SD read data line, whose window ending
// at tap 31 may move the tap to the middle + 7 when the CLK tap is near.
Choice ChooseTap(const Histogram &pass, const Histogram &fail, quint32 commands, bool sdReadRule, int clkTap);

// Width of a window in picoseconds and whether it needs no tODLY change.
inline int WindowPs(int start, int end)
{
    return (end - start + 1) * kTapPs;
}
inline bool WindowGood(int start, int end)
{
    return end - start + 1 >= kGoodWindowTaps;
}

} // namespace TuningEvaluation
