#pragma once

#include "papage/core/TrendLineRecord.h"
#include "papage/core/TrendSectionHeader.h"
#include "papage/core/TrendViewRecord.h"
#include "trend/core/TrendSeries.h"

#include <memory>
#include <vector>

// A trend-graph section as read, waiting to become live views and series.
// Series and line records are kept in the order they arrived: the k-th
// series is drawn as the k-th line record says (the writer puts each line
// record just before its series). Fewer line records than series means the
// section ended early; those series keep their default look.
struct TrendRestoredSection
{
    struct Series
    {
        int view = 0;
        std::unique_ptr<TrendSeries> series;
    };

    bool hasHeader = false;
    bool hasViews = false;
    TrendSectionHeader header{};
    std::vector<TrendViewRecord> views;
    std::vector<TrendLineRecord> lines;
    std::vector<Series> series;

    // The header and the view records are what turning the section into
    // views needs.
    bool IsComplete() const { return hasHeader && hasViews; }
};
