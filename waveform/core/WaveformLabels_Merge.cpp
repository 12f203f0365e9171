// WaveformLabels: merging labels into a bus and splitting a bus into
// channel labels.

#include "waveform/core/WaveformLabels.h"

// The target need not be selected: the selection only supplies the labels joined to it. Nothing is
// changed until all checks have passed, and the source rows stay in the table afterwards, so the
// indexes in removed are still right when the caller starts deleting.
WaveformLabels::MergeResult WaveformLabels::MergeLabels(int target, QVector<int> &removed)
{
    removed.clear();
    if (target < 0 || target >= MaxLabels || target >= m_count)
        return MergeResult::Nothing;
    auto mergeable = [](const CHINFO &l) {
        return l.iLabelType == LABEL_CHANNEL || l.iLabelType == LABEL_BUS;
    };
    bool refused = false;
    for (int i = 0; i < m_count; ++i) {
        if (!m_selected[size_t(i)])
            continue;
        if (!mergeable(Label(i)))
            refused = true;
        else if (i != target)
            removed.append(i);
    }
    if (removed.isEmpty() && !refused)
        return MergeResult::Nothing;
    // A drop onto a decode or oscilloscope row would turn it into a bus of
    // foreign channels: refused like a selected one.
    if (refused || !mergeable(Label(target))) {
        removed.clear();
        return MergeResult::Refused;
    }
    if (removed.isEmpty())
        return MergeResult::Nothing;
    Slot &t = m_slots[size_t(target)];
    // Channels are appended without a check for duplicates: a target holding 4 with selected rows
    // holding 1 and 2, 3 ends as 4, 1, 2, 3.
    for (int i : removed) {
        const Slot &s = m_slots[size_t(i)];
        t.channels.insert(t.channels.end(), s.channels.begin(), s.channels.end());
    }
    // The insert may have moved the vector's storage, so the record's list pointer is renewed
    // before the mask update and the signal.
    t.Repoint();
    t.info.iChCount = int(t.channels.size());
    t.info.iLabelType = LABEL_BUS;
    t.info.u32Flags |= FlagMerged;
    SelectOnly(target);
    UpdateChannelMask();
    emit dataChanged();
    return MergeResult::Merged;
}

WaveformLabels::DecomposeResult WaveformLabels::DecomposeRecords(int row, QVector<CHINFO> &records,
                                                                 QVector<qint32> &channels) const
{
    records.clear();
    channels.clear();
    if (row < 0 || row >= m_count || Label(row).iLabelType != LABEL_BUS)
        return DecomposeResult::NotBus;
    const CHINFO &bus = Label(row);
    // A bus without a list counts as zero channels and gives Done with no records.
    const int n = bus.piChList ? bus.iChCount : 0;
    // The bus's own row is counted too: with 200 labels in the table, 49 channels pass and 50 are
    // refused.
    if (n + m_count >= MaxLabels)
        return DecomposeResult::TooManyLabels;
    const QString base = NameOf(bus).left(28);
    // All channels are stored before the first record takes an address, because growing the vector
    // later could leave earlier records pointing at freed memory.
    channels.reserve(n);
    for (int k = 0; k < n; ++k)
        channels.append(bus.piChList[k]);
    for (int k = 0; k < n; ++k) {
        const int c = channels[k];
        // Channel 5 of a bus "Data" becomes "Data-05"; channels from 100 on take three digits.
        CHINFO r = MakeChannelRecord(c, QStringLiteral("%1-%2").arg(base).arg(c, 2, 10, QLatin1Char('0')));
        r.iChCount = 1;
        r.piChList = &channels[k];
        records.append(r);
    }
    return DecomposeResult::Done;
}
