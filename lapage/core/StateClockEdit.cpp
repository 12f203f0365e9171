/*
 * Holds one row per clock and moves a settings block in and out of them. Loading gives the whole
 * block to every row, which takes its own clock's part; storing lets the rows add their parts to
 * one shared block in turn. The save-raw choice travels beside the block, not in it.
 */
#include "lapage/core/StateClockEdit.h"

#include <algorithm>
#include <cstring>

int StateClockEdit::ClockCountForChannels(int channels)
{
    if (channels <= 0)
        return 4;
    // 64 channels give 4 clocks; 15 give 0, raised to 1; 256 give 16, cut to 8. The 64-bit product
    // keeps the doubling from overflowing.
    return std::clamp(int(qint64(channels) * 2 / 32), 1, StateClockRow::kMaxClocks);
}

StateClockSetting StateClockEdit::DefaultBlock()
{
    StateClockSetting block{};
    block.LatchRising = 1;
    block.SetMask(0, ~quint64(0));
    block.SetMask(1, ~quint64(0));
    return block;
}

StateClockEdit::StateClockEdit(int clocks)
{
    const int n = std::clamp(clocks, 1, StateClockRow::kMaxClocks);
    for (int u = 0; u < n; ++u)
        m_rows.emplace_back(n, u);
}

void StateClockEdit::SetBlock(const StateClockSetting &block, bool saveRaw)
{
    StateClockSetting copy = block;
    if (copy.LatchRising == 0 && copy.LatchFalling == 0 && copy.Qualified == 0)
        copy.LatchRising = 1;
    for (StateClockRow &row : m_rows)
        row.Load(copy);
    m_saveRaw = saveRaw;
}

StateClockSetting StateClockEdit::Block() const
{
    StateClockSetting block;
    // Rows merge their bits into what the block already holds, so it must start from zero.
    std::memset(&block, 0, sizeof block);
    for (const StateClockRow &row : m_rows)
        row.Store(block);
    return block;
}

void StateClockEdit::LoadDefault()
{
    const StateClockSetting block = DefaultBlock();
    for (StateClockRow &row : m_rows)
        row.Load(block);
    m_saveRaw = false;
}

bool StateClockEdit::AnyEnabled() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const StateClockRow &r) { return r.Enabled(); });
}
