#pragma once

#include "trigger/core/StateProgramBlob.h"

#include <QString>
#include <QVector>

class LaLabelContext;

// The hardware event comparators a state-machine program needs: each
// condition on a label becomes one entry per channel group (32 channels) it
// touches; equal entries are shared. The instrument has 24 comparators per
// group, and an entry's event number is 24 g + its place in group g, so the
// branch-mask bit and the table element of an event are the same number.
class EventRscHandler
{
public:
    static constexpr int kGroups = 4;
    static constexpr int kPerGroup = 24;
    static constexpr int kEvents = kGroups * kPerGroup; // 96
    static constexpr int kResource0Event = 96;
    static constexpr int kResource1Event = 97;
    static constexpr int kTableSize = 1560;

    struct Entry
    {
        quint32 groupWord; // bits 0-15 the group, bit 16/17 the comparison
        quint32 value;
        quint32 care;
        quint32 rising;
        quint32 falling;
        bool operator==(const Entry &o) const
        {
            return groupWord == o.groupWord && value == o.value && care == o.care && rising == o.rising &&
                   falling == o.falling;
        }
    };

    explicit EventRscHandler(const LaLabelContext *labels);

    void ClearEvents();
    // The event numbers the condition tests (resource conditions 96/97,
    // "Anything" none, a label the page no longer has none). False, with a
    // reason, when a channel group has no comparator left or the condition
    // names a channel past the four groups for an edge.
    bool AllocateConditionEvents(const ConditionRecord &condition, QVector<int> *events, QString *error);
    // The 1560-byte event table of the allocated entries.
    void WriteEventTable(quint8 *table) const;

    int LabelChannelCount(int label) const;
    int LabelChannel(int label, int j) const;
    int FindLabel(const QString &name) const;

    // The allocated entries by event number (unused numbers empty).
    const QVector<Entry> &Entries() const { return m_entries; }

private:
    bool Place(const Entry &entry, int *event, QString *error);

    const LaLabelContext *m_labels;
    QVector<Entry> m_entries; // by event number
    int m_used[kGroups] = {};
};
