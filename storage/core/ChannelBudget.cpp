#include "storage/core/ChannelBudget.h"

namespace {
// The rate classes: above 1 GHz, exactly 1 GHz, below.
constexpr quint64 kOneGHz = 1000000000ull;

int RateClass(quint64 hz)
{
    return hz > kOneGHz ? 0 : hz == kOneGHz ? 1 : 2;
}

// NAND flash shares its channels differently from the SD and eMMC buses,
// and UHS-II keeps slot A for its own probe's lanes.
int BudgetGroup(int kind)
{
    return kind == 2 ? 1 : kind == 3 ? 2 : 0;
}
} // namespace

int ChannelCountOf(int rateIndex, int kind)
{
    static const int kWide[] = {24, 24, 48, 64};   // NAND flash, UHS-II
    static const int kNarrow[] = {20, 20, 40, 64}; // the other kinds
    if (rateIndex < 0 || rateIndex >= 4)
        return 0;
    return kind == 2 || kind == 3 ? kWide[rateIndex] : kNarrow[rateIndex];
}

void ComputeChannelBudget(ChannelBudget &budget)
{
    const qint32 n = budget.channels;
    using Pair = ChannelBudget::SlotPair;
    const int group = BudgetGroup(budget.kind);
    const int rate = RateClass(budget.sampleRate);
    const Pair table[3][3][ChannelBudget::kPages] = {
        {{{0, 4}, {n, 0}, {0, n}}, {{32, 0}, {32, n - 32}, {32, 0}}, {{32, 4}, {32, 32}, {32, 32}}},
        {{{0, n}, {n, 0}, {0, n}},
         {{32, n - 32}, {32, n - 32}, {32, n - 32}},
         {{32, 32}, {32, 32}, {32, 32}}},
        {{{n, 4}, {0, 0}, {0, 0}}, {{32, 4}, {0, 0}, {0, 0}}, {{32, 4}, {0, 0}, {0, 0}}},
    };
    for (int p = 0; p < ChannelBudget::kPages; ++p)
        budget.pages[p] = table[group][rate][p];
    budget.nandDecodeAllowed = group == 0 && rate == 0 ? 0 : 1;
}
