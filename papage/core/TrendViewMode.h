#pragma once

// How a trend view chooses its time window; the values are stored in the
// page file and index the mode selector of the settings dialog.
enum TrendViewMode
{
    ViewAll = 0,           // every point of every series
    ViewLastPoints = 1,    // the newest N points
    ViewLastPeriod = 2,    // the newest period
    ViewSelectedRange = 3, // the window the user dragged or zoomed to
};

constexpr int TrendViewModeCount = 4;
