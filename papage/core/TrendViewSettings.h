#pragma once

#include "papage/core/TrendViewMode.h"

#include <QtGlobal>

// The settings of a trend view that its settings dialog edits.
struct TrendViewSettings
{
    int mode = ViewAll;
    quint64 period = 1;     // picoseconds, of ViewLastPeriod
    quint64 pointCount = 1; // N of ViewLastPoints
    bool userRange = false; // the value axis uses userMin..userMax
    double userMax = 0;
    double userMin = 0;
};
