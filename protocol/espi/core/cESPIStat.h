#pragma once

#include "protocol/core/cProtocolStat.h"
#include "protocol/espi/core/ESPIStatCounter.h"

#include <QtGlobal>

// The eSPI statistics: the root "eSPI Bus" over a fixed tree of rows
// ("Error Count" with its seven errors, the channels with their commands,
// the responses), each known by its id. A row's id is its own, its second
// id its parent's (0: the root). A count adds to the row and to every row
// above it but the root.
class cESPIStat : public cProtocolStat, public ESPIStatCounter
{
public:
    static constexpr int kMaxId = 49;

    explicit cESPIStat(cProtocolModule *owner);

    // The tree with every count 0.
    void ResetRows() override;
    // Adds n to the row with `id` and to each row above it; an id that no
    // row has (the decoder's -1 and 0 among them) counts nothing.
    void CountStatistic(int id, int n) override;
    void CountStatistic(int id) { CountStatistic(id, 1); }
    // A row's count (-1: no such row), for the tests and the bench.
    qint32 Count(int id);

private:
    // Where each id's row stands: its position under the root, under that
    // row and under that one (-1 where the path ends).
    struct Path
    {
        qint8 at[3] = {-1, -1, -1};
    };
    PTC_STAT *RowOf(int id, int depth);

    Path m_paths[kMaxId + 1];
};
