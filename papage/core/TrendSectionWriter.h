#pragma once

#include "papage/core/TrendLineRecord.h"
#include "papage/core/TrendSectionHeader.h"
#include "papage/core/TrendViewRecord.h"

#include <QString>

#include <vector>

class TrendSeries;
class vXDataStream;

// Writes a trend-graph section (TrendSectionFormat.h).
class TrendSectionWriter
{
public:
    struct Series
    {
        int view = 0;
        TrendLineRecord line{};
        TrendSeries *series = nullptr;
    };

    // The header's view and series counts are taken from the lists; series
    // must come in view order. False, with the reason, when a series cannot
    // be read back or the stream fails.
    static bool Write(vXDataStream &out, qint32 mainViewFlag, qint32 mainViewIndex,
                      const std::vector<TrendViewRecord> &views, const std::vector<Series> &series, QString *error);
};
