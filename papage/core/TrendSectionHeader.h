#pragma once

#include <QtGlobal>

// The first record of a trend-graph section (tag 256), a little-endian
// memory image.
struct TrendSectionHeader
{
    qint32 mainViewFlag;  // 1: the view at mainViewIndex goes into the upper row
    qint32 mainViewIndex;
    quint32 viewCount;    // V
    quint32 seriesCount;  // S, over all views
};

static_assert(sizeof(TrendSectionHeader) == 16, "TrendSectionHeader is a 16-byte record");
