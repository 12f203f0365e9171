#pragma once

#include "waveform/core/CHINFO.h"

#include <array>

class ChInfoCopy;

// The bus settings dialog without its widgets: which channels a bus label's
// signals take and in which bit order. Entry 0 is the least significant
// signal. Quick Setup gives the signals consecutive channels counted from
// the most significant one; User Defined gives each signal its own. The
// dialog has one channel button per signal, at most 64; the entries past
// the signal count hold the channels added signals would get.
class BusSettingEdit
{
public:
    static constexpr int kMaxButtons = 64;
    static constexpr quint32 kFlagSwapped = 0x40;
    static constexpr quint32 kFlagUserDefined = 0x80;

    // channelCount: the device's channels (at least 2 are assumed). A record
    // of fewer than 2 channels opens as the 8-signal bus on channels 0 to 7;
    // one of more than 64 shows its first 64 (Truncated()).
    BusSettingEdit(const CHINFO &record, int channelCount);

    int ChannelCount() const { return m_channelCount; }
    int ButtonCount() const { return m_buttonCount; }
    int SignalCount() const { return m_signals; }
    bool QuickSetup() const { return m_quick; }
    bool Swapped() const { return m_swapped; }
    bool Truncated() const { return m_truncated; }
    int Channel(int entry) const;

    // Button k stands at grid row p / 16, column p % 16 with p = buttons - 1 - k
    // (the most significant signal first).
    int GridRow(int button) const { return (m_buttonCount - 1 - button) / 16; }
    int GridColumn(int button) const { return (m_buttonCount - 1 - button) % 16; }
    bool ButtonShown(int button) const { return button >= 0 && button < m_signals; }
    // In Quick Setup only the most significant signal's button chooses.
    bool ButtonEnabled(int button) const;
    bool CanAdd() const { return m_signals < m_buttonCount; }
    bool CanDelete() const { return m_signals > 2; }

    // The channel menu of a button; a button or channel outside the dialog is
    // ignored.
    void ChooseChannel(int button, int channel);
    void SetQuickSetup(bool on);
    void Swap();
    void AddSignal();
    void DeleteSignal();

    // OK: the record's channel list becomes the signals' channels and its
    // flags only the mode and bit order bits.
    void Apply(ChInfoCopy &record) const;

private:
    void QuickFill(int mostSignificant);
    int Wrap(qint64 channel) const;

    int m_channelCount;
    int m_buttonCount;
    int m_signals = 8;
    bool m_quick = true;
    bool m_swapped = false;
    bool m_truncated = false;
    std::array<int, kMaxButtons> m_channel{};
};
