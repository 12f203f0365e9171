/*
 * Translates one clock's part of a settings block to editable cells and back. The clock owns one
 * bit in each latch and qualifier field and one byte in each of the four masks, with one bit per
 * line. A cell is held as two mask bits, may-be-1 and may-be-0. Load and Store are each other's
 * counterpart and must agree on these positions; Store leaves the other clocks' bytes as they
 * were, so rows can share a block.
 */
#include "lapage/core/StateClockRow.h"

#include <algorithm>

namespace {

// Mask indexes of the block: may-be-1 and may-be-0 of A, then of B.
constexpr int kMayBe1[2] = {0, 2};
constexpr int kMayBe0[2] = {1, 3};

// Both bits set and both bits clear read as X, so the zero B masks of a default block load as X
// cells.
char CellOf(bool mayBe1, bool mayBe0)
{
    if (mayBe1 && !mayBe0)
        return '1';
    if (!mayBe1 && mayBe0)
        return '0';
    return 'X';
}

} // namespace

StateClockRow::StateClockRow(int clocks, int clock)
    : m_clocks(std::clamp(clocks, 1, kMaxClocks)), m_clock(std::clamp(clock, 0, m_clocks - 1))
{
    for (auto &pattern : m_cells)
        pattern.fill('X');
}

void StateClockRow::SetCondition(int condition)
{
    if (condition >= NoEdge && condition <= Either)
        m_condition = condition;
}

char StateClockRow::Cell(Pattern pattern, int line) const
{
    if (line < 0 || line >= m_clocks)
        return 'X';
    if (Locked(line))
        return m_condition == Rising ? '1' : m_condition == Falling ? '0' : 'X';
    return m_cells[size_t(pattern)][size_t(line)];
}

// A refused edit returns false and leaves the cell as it was.
bool StateClockRow::SetCell(Pattern pattern, int line, char value)
{
    if (line < 0 || line >= m_clocks || Locked(line) || (value != '0' && value != '1' && value != 'X'))
        return false;
    m_cells[size_t(pattern)][size_t(line)] = value;
    return true;
}

void StateClockRow::Load(const StateClockSetting &block)
{
    const quint8 bit = quint8(1u << m_clock);
    const bool rising = block.LatchRising & bit;
    const bool falling = block.LatchFalling & bit;
    // Any of the three bits enables the clock; with the qualifier bit alone the condition becomes
    // NoEdge.
    m_enabled = rising || falling || (block.Qualified & bit);
    if (falling)
        m_condition = rising ? Either : Falling;
    else
        m_condition = rising ? Rising : NoEdge;
    quint64 masks[StateClockSetting::kMasks];
    for (int i = 0; i < StateClockSetting::kMasks; ++i)
        masks[i] = block.Mask(i);
    m_or = false;
    for (int line = 0; line < m_clocks; ++line) {
        const quint64 at = quint64(1) << (8 * m_clock + line);
        bool bits[4];
        for (int i = 0; i < 4; ++i)
            bits[i] = masks[i] & at;
        m_cells[A][size_t(line)] = CellOf(bits[0], bits[1]);
        m_cells[B][size_t(line)] = CellOf(bits[2], bits[3]);
        // A cell of 1 in A (bits 1, 0) against 0 in B (bits 0, 1) differs in both bits and turns
        // the OR on. The last test excludes a zero B mask, which also differs twice from an X in A
        // (bits 1, 1) but holds no pattern.
        if (bits[2] != bits[0] && bits[3] != bits[1] && (bits[2] || bits[3]))
            m_or = true;
    }
}

bool StateClockRow::Store(StateClockSetting &block) const
{
    const int shift = 8 * m_clock;
    const quint64 own = quint64(0xFF) << shift;
    quint64 masks[StateClockSetting::kMasks];
    // The own byte starts as all ones, so X cells, and lines beyond the clock count, need no
    // further step. A disabled clock is written in this state.
    for (int i = 0; i < StateClockSetting::kMasks; ++i)
        masks[i] = block.Mask(i) | own;
    const auto write = [&] {
        for (int i = 0; i < StateClockSetting::kMasks; ++i)
            block.SetMask(i, masks[i]);
    };
    if (!m_enabled) {
        write();
        return false;
    }
    // The clock's bits are only ever set, never cleared, so the block must arrive without old bits
    // for this clock.
    const quint8 bit = quint8(1u << m_clock);
    switch (m_condition) {
    case NoEdge:
        block.Qualified |= bit;
        break;
    case Rising:
        block.LatchRising |= bit;
        break;
    case Falling:
        block.LatchFalling |= bit;
        break;
    case Either:
        block.LatchRising |= bit;
        block.LatchFalling |= bit;
        break;
    default:
        break;
    }
    for (int p = A; p <= B; ++p) {
        if (p == B && !m_or)
            break;
        for (int line = 0; line < m_clocks; ++line) {
            // The own line under an edge condition is the edge itself, not a
            // qualifier; without an edge it qualifies like any other line
            // (the modes "record while CK0 = 1 / 0" are such rows).
            if (Locked(line))
                continue;
            const quint64 at = quint64(1) << (shift + line);
            const char c = m_cells[size_t(p)][size_t(line)];
            // A cell of 0 clears may-be-1 and a cell of 1 clears may-be-0; the opposite bit stays
            // set.
            if (c == '0')
                masks[kMayBe1[p]] &= ~at;
            else if (c == '1')
                masks[kMayBe0[p]] &= ~at;
        }
    }
    // Without an OR, B's byte repeats A's. Load then finds equal bits and leaves the OR off; all
    // ones left in B would instead read as X cells there. For clock 1 only bits 8 to 15 are
    // copied.
    if (!m_or) {
        masks[kMayBe1[B]] = (masks[kMayBe1[B]] & ~own) | (masks[kMayBe1[A]] & own);
        masks[kMayBe0[B]] = (masks[kMayBe0[B]] & ~own) | (masks[kMayBe0[A]] & own);
    }
    write();
    return true;
}
