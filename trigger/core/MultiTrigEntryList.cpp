/*
 * Keeps the rows of a multi-level trigger in one flat list, with a bit mask of the conditions its
 * levels hold. A sequence has no object of its own: it is an If item and what follows it up to a
 * Gap or the IfPlace, so the position searches work by walking the list. AddIf and AddSub both go
 * through Insert, which sets the mask bit, and RemoveAt clears it, so mask and list stay in step.
 * Positions shift with every insertion or removal and must be looked up again afterwards.
 */
#include "trigger/core/MultiTrigEntryList.h"

#include "trigger/core/LaTrigSetting.h"

MultiTrigEntryList::MultiTrigEntryList() : m_items{{IfPlace, -1}, {End, -1}} {}

int MultiTrigEntryList::UsedCount() const
{
    int count = 0;
    for (int n = 0; n < LaTrigSetting::kLevels; ++n)
        count += IsUsed(n) ? 1 : 0;
    return count;
}

bool MultiTrigEntryList::IsUsed(int condition) const
{
    return condition >= 0 && condition < LaTrigSetting::kLevels && ((m_used >> condition) & 1);
}

int MultiTrigEntryList::LowestFree() const
{
    for (int n = 0; n < LaTrigSetting::kLevels; ++n) {
        if (!IsUsed(n))
            return n;
    }
    return -1;
}

int MultiTrigEntryList::IfInsertPosition() const
{
    for (int p = 0; p < m_items.size(); ++p) {
        if (m_items[p].kind == IfPlace)
            return p;
    }
    return 0;
}

// In If, Gap, If, NextIf, Gap, IfPlace, End, ordinal 1 gives position 4: the Gap at 1 is passed
// over because only one If has been seen by then.
int MultiTrigEntryList::SequenceInsertPosition(int ordinal) const
{
    int seen = -1;
    for (int p = 0; p < m_items.size(); ++p) {
        const int kind = m_items[p].kind;
        if (kind == If)
            ++seen;
        else if ((kind == Gap || kind == IfPlace) && seen == ordinal)
            return p;
    }
    return -1;
}

int MultiTrigEntryList::SequenceOrdinal(int position) const
{
    int ordinal = 0;
    for (int p = 0; p < position && p < m_items.size(); ++p)
        ordinal += m_items[p].kind == If ? 1 : 0;
    return ordinal;
}

int MultiTrigEntryList::PositionOf(int condition) const
{
    for (int p = 0; p < m_items.size(); ++p) {
        if (IsLevel(m_items[p].kind) && m_items[p].condition == condition)
            return p;
    }
    return -1;
}

// All tests come before the first change, so a refused insertion leaves list and mask untouched. A
// LowestFree result of -1 is caught by the condition test.
int MultiTrigEntryList::Insert(int position, int kind, int condition)
{
    if (condition < 0)
        condition = LowestFree();
    if (condition < 0 || condition >= LaTrigSetting::kLevels || IsUsed(condition))
        return -1;
    if (position < 0 || position > m_items.size())
        return -1;
    m_used |= quint16(1u << condition);
    m_items.insert(position, Item{kind, condition});
    return position;
}

int MultiTrigEntryList::AddIf(int condition)
{
    const int position = IfInsertPosition();
    if (Insert(position, If, condition) < 0)
        return -1;
    // The Gap goes in right behind the level, so the next AddIf lands after this sequence: an
    // empty list becomes If, Gap, IfPlace, End.
    m_items.insert(position + 1, Item{Gap, -1});
    return position;
}

// Only the range of the position is tested; take it from SequenceInsertPosition, whose -1 is
// refused here too.
int MultiTrigEntryList::AddSub(int position, int kind, int condition)
{
    if (kind != NextIf && kind != ThenIf)
        return -1;
    return Insert(position, kind, condition);
}

int MultiTrigEntryList::RemoveAt(int position)
{
    if (position < 0 || position >= m_items.size())
        return -1;
    int promoted = -1;
    // A copy, since the item is still needed while the list changes. Removing the first of If 0,
    // NextIf 3, Gap leaves If 3, Gap and returns 0; the promoted level keeps its condition.
    const Item item = m_items[position];
    if (item.kind == If && position + 1 < m_items.size() &&
        (m_items[position + 1].kind == NextIf || m_items[position + 1].kind == ThenIf)) {
        m_items[position + 1].kind = If;
        promoted = position; // its position once the IF is gone
    }
    if (IsLevel(item.kind))
        m_used &= quint16(~(1u << item.condition));
    m_items.removeAt(position);
    return promoted;
}

QVector<MultiLevelSetting::Entry> MultiTrigEntryList::Levels() const
{
    QVector<MultiLevelSetting::Entry> levels;
    // The three level kinds have the same numbers in both enums, so they pass over unconverted.
    for (const Item &item : m_items) {
        if (IsLevel(item.kind))
            levels.append({item.kind, item.condition});
    }
    return levels;
}
