/*
 * Keeps one channel entry per button, filled up front, and lets the signal count decide how many
 * of them are in use. The constructor fills the entries from the record or with a default, the
 * edits change them, and Apply writes back the first m_signals. In Quick Setup a change of
 * channel, mode or bit order goes through QuickFill, so the entries follow from the top signal's
 * channel and the order; in User Defined they stand on their own.
 */
#include "lapage/core/BusSettingEdit.h"

#include "waveform/core/ChInfoCopy.h"

#include <algorithm>

BusSettingEdit::BusSettingEdit(const CHINFO &record, int channelCount)
    : m_channelCount(std::max(2, channelCount)), m_buttonCount(std::min(m_channelCount, kMaxButtons))
{
    const int listed = record.piChList ? record.iChCount : 0;
    if (listed > 1) {
        m_truncated = listed > m_buttonCount;
        m_signals = std::min(listed, m_buttonCount);
        m_quick = !(record.u32Flags & kFlagUserDefined);
        m_swapped = record.u32Flags & kFlagSwapped;
        if (m_quick) {
            QuickFill(Wrap(record.piChList[m_signals - 1]));
        } else {
            // m_signals is at least 2 here, so k - 1 is a valid index when the spare entries count
            // on from the last listed channel.
            for (int k = 0; k < m_buttonCount; ++k)
                m_channel[size_t(k)] = k < m_signals ? Wrap(record.piChList[k]) : Wrap(m_channel[size_t(k - 1)] + 1);
        }
    } else {
        m_signals = std::min(8, m_buttonCount);
        for (int k = 0; k < m_buttonCount; ++k)
            m_channel[size_t(k)] = k;
    }
}

int BusSettingEdit::Wrap(qint64 channel) const
{
    const qint64 n = m_channelCount;
    // The second modulo brings a negative channel back into range: of 16 channels, -1 becomes 15.
    return int(((channel % n) + n) % n);
}

int BusSettingEdit::Channel(int entry) const
{
    return entry >= 0 && entry < m_buttonCount ? m_channel[size_t(entry)] : -1;
}

bool BusSettingEdit::ButtonEnabled(int button) const
{
    if (!ButtonShown(button))
        return false;
    return !m_quick || button == m_signals - 1;
}

void BusSettingEdit::QuickFill(int n)
{
    const int s = m_signals;
    const int sign = m_swapped ? -1 : 1;
    for (int i = 0; i < m_buttonCount; ++i) {
        // With 16 channels, 4 signals and n = 7 the entries start 4, 5, 6, 7, 8; swapped they
        // start 10, 9, 8, 7, 6.
        const qint64 offset = i < s ? -(s - 1 - i) : (i - s + 1);
        m_channel[size_t(i)] = Wrap(n + sign * offset);
    }
}

void BusSettingEdit::ChooseChannel(int button, int channel)
{
    if (button < 0 || button >= m_buttonCount || channel < 0 || channel >= m_channelCount)
        return;
    m_channel[size_t(button)] = channel;
    if (m_quick)
        QuickFill(channel);
}

void BusSettingEdit::SetQuickSetup(bool on)
{
    m_quick = on;
    if (on)
        QuickFill(m_channel[size_t(m_signals - 1)]);
}

void BusSettingEdit::Swap()
{
    m_swapped = !m_swapped;
    if (m_quick) {
        // Filled in the new order from the least significant signal's
        // channel, which reverses the channels of the signals.
        QuickFill(m_channel[0]);
        return;
    }
    std::reverse(m_channel.begin(), m_channel.begin() + m_signals);
}

void BusSettingEdit::AddSignal()
{
    // The entry that comes into use already holds its channel, so nothing is refilled.
    if (CanAdd())
        ++m_signals;
}

void BusSettingEdit::DeleteSignal()
{
    if (CanDelete())
        --m_signals;
}

void BusSettingEdit::Apply(ChInfoCopy &record) const
{
    record.SetChannels(std::vector<qint32>(m_channel.begin(), m_channel.begin() + m_signals));
    record.info.u32Flags = (m_quick ? 0 : kFlagUserDefined) | (m_swapped ? kFlagSwapped : 0);
}
