#pragma once

#include <QtGlobal>

// What a trend series remembers of each 4096-point block it has written, so
// that range queries and drawing can pass over whole blocks unread.
struct TrendBlockSummary
{
    quint64 firstTime;
    quint64 lastTime;
    double max;
    double min;
    double lastValue;
};

static_assert(sizeof(TrendBlockSummary) == 40, "a block summary costs 40 bytes");
