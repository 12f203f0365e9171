/*
 * Turns the pass and fail counts of a sweep into one sampling tap. ChooseTap drives the rest:
 * Centre gives it the mean and spread of the passes, FindWindow the widest failure-free run once
 * enough commands were counted. It tries its rules in a fixed order and returns at the first that
 * holds; when none does, the choice stays invalid. No state is kept between calls.
 */
#include "storage/core/TuningEvaluation.h"

#include <cmath>
#include <cstdlib>

namespace TuningEvaluation {

namespace {
// Reads 0 outside 0-31, so a neighbour beyond the end counts as one that never passed; Cap instead
// folds such an index onto the end tap.
quint32 At(const Histogram &h, int tap)
{
    return tap >= 0 && tap < 32 ? h[tap] : 0;
}
int Cap(int tap)
{
    return tap < 0 ? 0 : (tap > 31 ? 31 : tap);
}
} // namespace

CentreSpread Centre(const Histogram &pass)
{
    CentreSpread out;
    quint64 sum = 0;
    quint64 weighted = 0;
    for (int tap = 0; tap < 32; ++tap) {
        sum += pass[tap];
        weighted += quint64(tap) * pass[tap];
    }
    if (sum == 0 || weighted / sum >= 32)
        return out;
    // The mean is cut to a whole tap and the spread is taken about that: 10 passes each on taps
    // 14, 15 and 16 give centre 15 and the root of 20 / 29, cut to spread 0.
    out.centre = int(weighted / sum);
    double squares = 0;
    for (int tap = 0; tap < 32; ++tap) {
        const double d = tap - out.centre;
        squares += double(pass[tap]) * d * d;
    }
    const double divisor = sum < 2 ? double(sum) : double(sum - 1);
    const int spread = int(std::sqrt(squares / divisor));
    out.spread = spread >= 32 ? 0 : spread;
    return out;
}

Window FindWindow(const Histogram &pass, const Histogram &fail, quint32 commands)
{
    Window best;
    if (commands < kWindowCommands)
        return best;
    // Width is end minus start, so a single tap has width 0 and must still beat this start value.
    int bestWidth = -1;
    int tap = 0;
    // A tap no block or response was judged at is no passing tap: without
    // this a sweep whose blocks all went uncounted would report 0-31.
    auto clean = [&](int t) { return fail[t] == 0 && pass[t] != 0; };
    while (tap < 32) {
        if (!clean(tap)) {
            ++tap;
            continue;
        }
        const int start = tap;
        while (tap + 1 < 32 && clean(tap + 1))
            ++tap;
        const int end = tap;
        const int width = end - start;
        if (width > bestWidth ||
            (width == bestWidth && pass[(start + end) / 2] > pass[(best.start + best.end) / 2])) {
            bestWidth = width;
            best.start = start;
            best.end = end;
        }
        ++tap;
    }
    if (bestWidth < 0) {
        best = Window();
        return best;
    }
    best.found = true;
    return best;
}

Choice ChooseTap(const Histogram &pass, const Histogram &fail, quint32 commands, bool sdReadRule, int clkTap)
{
    const CentreSpread cs = Centre(pass);
    const int c = cs.centre;
    Choice choice;
    if (commands >= kWindowCommands) {
        const Window w = FindWindow(pass, fail, commands);
        const int m = (w.start + w.end) / 2;
        // Window 12-31 has its middle at 21: with a CLK tap from 2 up and passes on 27, 28 and 29
        // the choice is 28.
        if (sdReadRule && w.found && w.end - w.start > 12 && w.end == 31 && std::abs(clkTap - m) <= 19 &&
            pass[Cap(m + 6)] && pass[Cap(m + 7)] && pass[Cap(m + 8)]) {
            choice.valid = true;
            choice.tap = Cap(m + 7);
            return choice;
        }
        if (pass[m] && pass[Cap(m - 1)] && pass[Cap(m + 1)]) {
            choice.valid = true;
            choice.tap = m;
            return choice;
        }
        if (pass[c] && fail[c] == 0) {
            choice.valid = true;
            choice.tap = c;
            return choice;
        }
        for (int t = c - 2; t <= c + 2; ++t) {
            // The scan runs upwards, so of several failure-free taps the lowest is taken.
            if (t >= 0 && t < 32 && pass[t] && fail[t] == 0) {
                choice.valid = true;
                choice.tap = t;
                return choice;
            }
        }
    } else {
        bool allPass = true;
        for (int t = c - 2; t <= c + 2; ++t)
            if (t >= 0 && t < 32 && pass[t] == 0)
                allPass = false;
        if (allPass && pass[c] >= At(pass, c - 1) && pass[c] >= At(pass, c + 1)) {
            choice.valid = true;
            choice.tap = c;
            return choice;
        }
    }

    // The last local maximum within two spreads of the centre.
    const int from = Cap(c - 2 * cs.spread);
    const int to = Cap(c + 2 * cs.spread);
    int peak = -1;
    for (int t = from; t <= to; ++t) {
        const quint32 p = pass[t];
        bool isPeak;
        if (t == 0)
            isPeak = p > At(pass, 1);
        else if (t == 31)
            isPeak = p > At(pass, 30);
        else
            isPeak = p >= pass[t - 1] && p >= pass[t + 1];
        if (isPeak)
            peak = t;
    }
    // Needs two passes on both sides. At gives 0 beyond the ends, so a peak on tap 0 or 31 is
    // turned down here, as are the flat stretches of zeros the loop also takes for peaks.
    if (peak >= 0 && At(pass, peak - 1) >= 2 && At(pass, peak + 1) >= 2) {
        choice.valid = true;
        choice.tap = peak;
        return choice;
    }
    // A narrow peak: the last tap passing together with both neighbours.
    for (int t = to; t >= from; --t) {
        if (pass[t] && At(pass, t - 1) && At(pass, t + 1)) {
            choice.valid = true;
            choice.tap = t;
            return choice;
        }
    }
    return choice;
}

} // namespace TuningEvaluation
