/*
 * Turns the conditions of a state-machine program into comparator entries and writes them out as
 * the event table. AllocateConditionEvents looks a label up, spreads its pattern or edge over the
 * channel groups and hands each resulting entry to Place, which reuses an equal entry or takes the
 * group's next slot. The entries and the per-group fill counts build up over successive calls, so
 * ClearEvents must run between programs that share a handler. WriteEventTable comes last, once
 * every condition has its events.
 */
#include "trigger/core/EventRscHandler.h"

#include "waveform/core/LaLabelContext.h"

#include <QtEndian>

#include <cstring>

EventRscHandler::EventRscHandler(const LaLabelContext *labels) : m_labels(labels)
{
    ClearEvents();
}

void EventRscHandler::ClearEvents()
{
    m_entries = QVector<Entry>(kEvents, Entry{0, 0, 0, 0, 0});
    std::memset(m_used, 0, sizeof m_used);
}

int EventRscHandler::FindLabel(const QString &name) const
{
    if (!m_labels)
        return -1;
    for (int i = 0; i < m_labels->LabelCount(); ++i) {
        if (m_labels->LabelName(i) == name)
            return i;
    }
    return -1;
}

int EventRscHandler::LabelChannelCount(int label) const
{
    return m_labels ? m_labels->LabelTriggerChannels(label).size() : 0;
}

// A single-channel label gives its first channel for whatever j is asked; value() yields 0 instead
// of failing when the list is too short.
int EventRscHandler::LabelChannel(int label, int j) const
{
    if (!m_labels)
        return 0;
    const QVector<int> channels = m_labels->LabelTriggerChannels(label);
    if (m_labels->LabelKind(label) == LaLabelContext::SingleChannel)
        return channels.value(0);
    return channels.value(j);
}

bool EventRscHandler::Place(const Entry &entry, int *event, QString *error)
{
    // Only the low 16 bits are the group; the comparison bits above them must not reach the index.
    const int g = int(entry.groupWord & 0xFFFF);
    if (g >= kGroups) {
        if (error)
            *error = QStringLiteral("A condition of the state-machine trigger uses channel group %1; "
                                    "the instrument has groups 0 to 3 (channels 0 to 127).")
                         .arg(g);
        return false;
    }
    // Sharing is tested before the limit, so a full group still accepts a condition it already
    // holds. Only filled slots are compared, which keeps an unused all-zero slot from matching.
    for (int k = 0; k < m_used[g]; ++k) {
        if (m_entries[g * kPerGroup + k] == entry) {
            *event = g * kPerGroup + k;
            return true;
        }
    }
    if (m_used[g] >= kPerGroup) {
        if (error)
            *error = QStringLiteral("The state-machine trigger needs more than 24 different conditions on "
                                    "channels %1 to %2; the instrument has 24 comparators per 32 channels.")
                         .arg(32 * g)
                         .arg(32 * g + 31);
        return false;
    }
    *event = g * kPerGroup + m_used[g];
    // The second condition of group 1 gets event 1 * 24 + 1 = 25.
    m_entries[*event] = entry;
    ++m_used[g];
    return true;
}

bool EventRscHandler::AllocateConditionEvents(const ConditionRecord &condition, QVector<int> *events, QString *error)
{
    events->clear();
    if (condition.selector == ConditionRecord::kAnything)
        return true; // holds at every sample: no event to test
    if (condition.selector >= ConditionRecord::kResource0) {
        events->append(condition.selector == ConditionRecord::kResource0 ? kResource0Event : kResource1Event);
        return true;
    }
    const int label = FindLabel(StateProgram::Name(condition));
    // An unknown label leaves the list empty and still succeeds, the same result as "Anything".
    if (label < 0)
        return true;
    QVector<Entry> formed;
    if (condition.comparison == ConditionRecord::Edge) {
        const int c = LabelChannel(label, 0);
        // A negative channel is given group 4, one past the last, so that Place refuses it with an
        // error; channel 128 and up reach the same check through c / 32.
        Entry entry{quint32(c < 0 ? kGroups : c / 32), 0, 0, 0, 0};
        const quint32 bit = c < 0 ? 0 : 1u << (c % 32);
        if (condition.value == ConditionRecord::Rising || condition.value == ConditionRecord::Changing)
            entry.rising = bit;
        if (condition.value == ConditionRecord::Falling || condition.value == ConditionRecord::Changing)
            entry.falling = bit;
        formed.append(entry);
    } else if (condition.comparison >= ConditionRecord::Equal && condition.comparison <= ConditionRecord::Below) {
        // Bit j of the pattern belongs to the label's channel j. With channels 30 to 33, value
        // 0101 and care 1111, group 0 gets value 0x40000000 and care 0xC0000000, group 1 gets
        // value 1 and care 3; in an empty handler these become events 0 and 24.
        quint32 value[kGroups] = {};
        quint32 care[kGroups] = {};
        bool used[kGroups] = {};
        const int count = qMin(LabelChannelCount(label), 64); // the pattern holds 64 channels
        for (int j = 0; j < count; ++j) {
            const int c = LabelChannel(label, j);
            // Channels past the four groups (oscilloscope channels) have no
            // comparator; they drop out of the pattern.
            if (c < 0 || c >= 32 * kGroups)
                continue;
            const int g = c / 32;
            const quint32 bit = 1u << (c % 32);
            if ((condition.value >> j) & 1) {
                value[g] |= bit;
                used[g] = true;
            }
            if ((condition.care >> j) & 1) {
                care[g] |= bit;
                used[g] = true;
            }
        }
        // Two bits code the comparison: none for Equal, bit 16 for NotEqual, bit 17 for Above,
        // both for Below.
        quint32 compare = 0;
        if (condition.comparison == ConditionRecord::NotEqual || condition.comparison == ConditionRecord::Below)
            compare |= 1u << 16;
        if (condition.comparison == ConditionRecord::Above || condition.comparison == ConditionRecord::Below)
            compare |= 1u << 17;
        // A group without a value or care bit takes no comparator, so a pattern of don't cares
        // alone yields no events.
        for (int g = 0; g < kGroups; ++g) {
            if (used[g])
                formed.append(Entry{quint32(g) | compare, value[g], care[g], 0, 0});
        }
    }
    for (const Entry &entry : formed) {
        int event = 0;
        if (!Place(entry, &event, error))
            return false;
        events->append(event);
    }
    return true;
}

void EventRscHandler::WriteEventTable(quint8 *table) const
{
    // The comparison bits are ORed in below, so the table has to start at zero.
    std::memset(table, 0, kTableSize);
    for (int e = 0; e < kEvents; ++e) {
        const Entry &entry = m_entries[e];
        if (entry.groupWord & (1u << 16))
            table[e / 8] |= quint8(1u << (e % 8));
        if (entry.groupWord & (1u << 17))
            table[12 + e / 8] |= quint8(1u << (e % 8));
        // Two 12-byte bit maps come first, then four arrays of 96 words, 384 bytes each. Event 25
        // has its comparison bits in bytes 3 and 15, bit 1, and its value at 24 + 100 = 124.
        qToLittleEndian<quint32>(entry.value, table + 24 + 4 * e);
        qToLittleEndian<quint32>(entry.care, table + 408 + 4 * e);
        qToLittleEndian<quint32>(entry.rising, table + 792 + 4 * e);
        qToLittleEndian<quint32>(entry.falling, table + 1176 + 4 * e);
    }
}
