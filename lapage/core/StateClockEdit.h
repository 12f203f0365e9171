#pragma once

#include "lapage/core/StateClockRow.h"
#include "trigger/core/StateClockSetting.h"

#include <vector>

// The state-mode clock settings dialog without its widgets: one row per
// clock, the block they are loaded from and stored into, and the
// save-raw-data choice.
class StateClockEdit
{
public:
    // Two clocks per 32 channels (the page's pods x channels per pod), at
    // least 1 and at most the block's 8; 4 when the device did not answer
    // (no channels).
    static int ClockCountForChannels(int channels);
    // Clock 0 on the rising edge, both A masks all ones, both B masks zero.
    static StateClockSetting DefaultBlock();

    explicit StateClockEdit(int clocks);

    int Clocks() const { return int(m_rows.size()); }
    StateClockRow &Row(int clock) { return m_rows[size_t(clock)]; }
    const StateClockRow &Row(int clock) const { return m_rows[size_t(clock)]; }
    bool SaveRaw() const { return m_saveRaw; }
    void SetSaveRaw(bool on) { m_saveRaw = on; }

    // A block with no clock at all opens with clock 0 on the rising edge.
    void SetBlock(const StateClockSetting &block, bool saveRaw);
    // The rows stored in order into a zeroed block: the bytes of clocks
    // beyond the count stay zero.
    StateClockSetting Block() const;
    void LoadDefault();
    // OK needs at least one enabled clock.
    bool AnyEnabled() const;

private:
    std::vector<StateClockRow> m_rows;
    bool m_saveRaw = false;
};
