/*
 * Works out what a trend view paints: a time window, a value range and the row of the zero line.
 * Compute takes the statistics of each series, lets the mode choose the window and the raw range,
 * and then runs shared steps that widen, pad and round the range. The user range comes last and
 * replaces the result. Hidden series can still affect the window, in a way that differs by mode.
 * Nothing is kept between calls, and the series pointers must not be null.
 */
#include "papage/core/TrendViewScale.h"

#include "trend/core/TrendSeries.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A running window and range: the first contribution replaces the start
// values, later ones widen them.
struct Extent
{
    // Raised by the caller, not by the Add methods, because one series may add both times and
    // values. If AddTimes raised it, AddValues would widen from the starting 0 and turn a first
    // range of 5 to 7 into 0 to 7.
    bool set = false;
    quint64 first = 0;
    quint64 last = 0;
    double min = 0;
    double max = 0;

    void AddTimes(quint64 f, quint64 l)
    {
        first = set ? std::min(first, f) : f;
        last = set ? std::max(last, l) : l;
    }
    void AddValues(double lo, double hi)
    {
        min = set ? std::min(min, lo) : lo;
        max = set ? std::max(max, hi) : hi;
    }
};

} // namespace

TrendViewScale::Result TrendViewScale::Compute(const Input &in)
{
    Result r;
    const size_t n = in.series.size();
    // A series with no entry in the shown list counts as hidden.
    auto shown = [&in](size_t i) { return i < in.shown.size() && in.shown[i]; };
    std::vector<TrendSeries::Stats> stats(n);
    for (size_t i = 0; i < n; ++i)
        stats[i] = in.series[i]->GetStats();
    auto hasPoints = [&stats](size_t i) { return stats[i].total > 0; };
    const TrendViewSettings &set = in.settings;

    switch (set.mode) {
    case ViewAll:
    default: {
        // Up to the first shown series each one replaces the window; from
        // there on every series widens it.
        bool shownSeen = false;
        Extent time;
        Extent value;
        for (size_t i = 0; i < n; ++i) {
            if (!hasPoints(i))
                continue;
            // With series 0 (0 to 100, hidden), 1 (50 to 80, shown) and 2 (60 to 90, hidden),
            // series 1 replaces the first window and series 2 widens it to 50 to 90.
            if (!shownSeen) {
                time.first = stats[i].firstTime;
                time.last = stats[i].lastTime;
                time.set = true;
                shownSeen = shown(i);
            } else {
                time.AddTimes(stats[i].firstTime, stats[i].lastTime);
            }
            if (shown(i)) {
                value.AddValues(stats[i].valueMin, stats[i].valueMax);
                value.set = true;
            }
        }
        r.t0 = time.first;
        r.t1 = time.last;
        r.vmin = value.min;
        r.vmax = value.max;
        break;
    }
    case ViewLastPoints: {
        Extent e;
        // Series 0 is the fallback when no shown series has points. As e.set is still false, the
        // first shown one replaces these values instead of widening them.
        if (n > 0 && hasPoints(0)) {
            e.first = stats[0].firstTime;
            e.last = stats[0].lastTime;
            e.min = stats[0].valueMin;
            e.max = stats[0].valueMax;
        }
        bool replaced = false;
        for (size_t i = 0; i < n; ++i) {
            if (!shown(i) || !hasPoints(i))
                continue;
            quint64 last = 0, first = 0;
            double max = 0, min = 0;
            // The arguments run last before first and max before min, the reverse of the Add calls
            // below; the types match, so the compiler would not notice a swap.
            in.series[i]->GetLastPoints(set.pointCount, last, first, max, min);
            e.set = replaced;
            e.AddTimes(first, last);
            e.AddValues(min, max);
            replaced = true;
        }
        r.t0 = e.first;
        r.t1 = e.last;
        r.vmin = e.min;
        r.vmax = e.max;
        break;
    }
    case ViewLastPeriod: {
        for (size_t i = 0; i < n; ++i) {
            if ((i == 0 || shown(i)) && hasPoints(i))
                r.t1 = std::max(r.t1, stats[i].lastTime);
        }
        // The times are unsigned: with t1 at 500 and a period of 800, a plain subtraction would
        // wrap to a huge start time.
        r.t0 = r.t1 > set.period ? r.t1 - set.period : 0;
        Extent value;
        for (size_t i = 0; i < n; ++i) {
            if (!shown(i) || !hasPoints(i))
                continue;
            double max = 0, min = 0;
            in.series[i]->GetPeriodRange(set.period, max, min);
            value.AddValues(min, max);
            value.set = true;
        }
        r.vmin = value.min;
        r.vmax = value.max;
        break;
    }
    case ViewSelectedRange: {
        r.t0 = in.windowFirst;
        r.t1 = in.windowLast;
        Extent value;
        for (size_t i = 0; i < n; ++i) {
            if ((i == 0 || shown(i)) && hasPoints(i)) {
                value.AddValues(stats[i].valueMin, stats[i].valueMax);
                value.set = true;
            }
        }
        r.vmin = value.min;
        r.vmax = value.max;
        break;
    }
    }

    // A flat range would leave ZeroLineY and the axis no height. A constant 5 becomes 4 to 6, then
    // 3.8 to 6.2 with the margin; ViewAll rounds that to 3 to 7, the other modes to 3.8 to 7.
    if (r.vmin == r.vmax) {
        r.vmin -= 1;
        r.vmax += 1;
    }
    const double margin = (r.vmax - r.vmin) * 0.1;
    r.vmax += margin;
    r.vmin -= margin;
    // Unknown modes are listed here because the switch also handles them as ViewAll; the two
    // places must agree.
    if (set.mode == ViewAll || set.mode < 0 || set.mode >= TrendViewModeCount) {
        if (std::fabs(r.vmax) > 1)
            r.vmax = std::ceil(r.vmax);
        if (std::fabs(r.vmin) > 1)
            r.vmin = std::floor(r.vmin);
    } else {
        if (r.vmax > 1)
            r.vmax = std::ceil(r.vmax);
        if (r.vmin < -1)
            r.vmin = std::floor(r.vmin);
    }
    if (set.userRange) {
        r.vmin = set.userMin;
        r.vmax = set.userMax;
        if (r.vmin > r.vmax)
            std::swap(r.vmin, r.vmax);
    }
    return r;
}

int TrendViewScale::ZeroLineY(double vmin, double vmax, int top, int bottom)
{
    // The signs differ only if vmin and vmax do, so the division is never by zero. For -1 to 3 in
    // rows 0 to 99, the result is 99 - 0.25 * 100 = 74.
    if (vmax * vmin < 0)
        return int(bottom - (0 - vmin) / (vmax - vmin) * (bottom - top + 1));
    return (bottom + top) / 2;
}
