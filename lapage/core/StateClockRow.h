#pragma once

#include "trigger/core/StateClockSetting.h"

#include <array>

// One clock line u of the state-mode clock settings without its widgets:
// whether it samples, on which edge, and its qualifier patterns over the n
// clock lines (A, and the OR pattern B). In the block clock u owns bit u of
// the three edge bytes and bits 8u to 8u+7 of the four masks, bit 8u+i for
// line i; a cell reads "1" with only its may-be-1 bit set, "0" with only
// its may-be-0 bit set, "X" otherwise (stored with both bits set).
class StateClockRow
{
public:
    static constexpr int kMaxClocks = 8;
    enum Condition
    {
        NoEdge = 2,  // "X": sampled without an edge condition (byte 2)
        Rising = 3,  // byte 0
        Falling = 4, // byte 1
        Either = 5,  // bytes 0 and 1
    };
    enum Pattern
    {
        A = 0,
        B = 1,
    };

    // clocks is clamped to 1..8, clock to 0..clocks-1.
    StateClockRow(int clocks, int clock);

    int Clock() const { return m_clock; }
    int Clocks() const { return m_clocks; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int Condition() const { return m_condition; }
    void SetCondition(int condition);
    bool OrOn() const { return m_or; }
    void SetOr(bool on) { m_or = on; }

    // The row's own line is forced by an edge condition: "1" rising, "0"
    // falling, "X" either; only without an edge is it edited.
    bool Locked(int line) const { return line == m_clock && m_condition != NoEdge; }
    // The cell as shown: the forced value where locked.
    char Cell(Pattern pattern, int line) const;
    // '0', '1' or 'X'; refused (false) for a locked cell, another character or
    // a line outside the clocks.
    bool SetCell(Pattern pattern, int line, char value);

    void Load(const StateClockSetting &block);
    // Writes clock u's part of the block; false (its mask bits all set, no
    // edge bit) when the clock is not enabled. Without OR the B pattern is
    // made equal to A.
    bool Store(StateClockSetting &block) const;

private:
    int m_clocks;
    int m_clock;
    bool m_enabled = false;
    int m_condition = NoEdge;
    bool m_or = false;
    std::array<std::array<char, kMaxClocks>, 2> m_cells{};
};
