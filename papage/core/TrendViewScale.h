#pragma once

#include "papage/core/TrendViewSettings.h"

#include <QtGlobal>

#include <vector>

class TrendSeries;

// The time window and value range a trend view paints, by its mode:
//   ViewAll            every point; values of the shown series
//   ViewLastPoints     the newest N points of the shown series
//   ViewLastPeriod     the newest period (t1 the latest last time)
//   ViewSelectedRange  the stored window; values of series 0 and the shown
// then equal limits widened by 1, 10 % added each way, rounded outwards
// (ViewAll: a limit beyond +-1; the others: a maximum above 1, a minimum
// below -1), and the user range, when set, in place of all that.
//
// A series without points adds nothing to a window or range; with nothing
// to go by the range is 0 to 0 (so -2 to 2 in ViewAll) and the window 0 to 0.
// A user range given upside down is drawn the right way up.
class TrendViewScale
{
public:
    struct Input
    {
        std::vector<const TrendSeries *> series;
        std::vector<bool> shown;
        TrendViewSettings settings;
        quint64 windowFirst = 0; // the stored window of ViewSelectedRange
        quint64 windowLast = 0;
    };
    struct Result
    {
        quint64 t0 = 0;
        quint64 t1 = 0;
        double vmin = 0;
        double vmax = 0;
    };

    static Result Compute(const Input &input);

    // Row of the zero line in a plot from top to bottom: where the value 0
    // lies when the range spans it, else the middle.
    static int ZeroLineY(double vmin, double vmax, int top, int bottom);
};
