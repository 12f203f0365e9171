#pragma once

#include "trigger/core/MultiLevelSetting.h"

#include <QVector>

// The left column of the multi-level dialog as a list of entries: the
// sequences (an IF level, its Next/Then levels, a gap), then the place where
// new IF levels go and the end. Which condition a new level takes, where it
// goes, and what a removal leaves behind are decided here, so the dialog only
// mirrors the list with its rows.
class MultiTrigEntryList
{
public:
    enum Kind { If = 1, NextIf = 2, ThenIf = 3, End = 4, Gap = 5, IfPlace = 6 };

    struct Item
    {
        int kind;
        int condition; // 0-15 for levels, -1 for the other kinds
    };

    MultiTrigEntryList();

    const QVector<Item> &Items() const { return m_items; }
    int Size() const { return m_items.size(); }
    const Item &At(int position) const { return m_items[position]; }
    static bool IsLevel(int kind) { return kind >= If && kind <= ThenIf; }

    quint16 UsedConditions() const { return m_used; }
    int UsedCount() const;
    bool IsUsed(int condition) const;
    // The lowest condition no level holds, -1 when all 16 are taken.
    int LowestFree() const;

    // Where a new IF level goes: the IF place (0 when there is none).
    int IfInsertPosition() const;
    // Where a Next/Then level of the ordinal-th sequence (from 0) goes: the
    // first gap or IF place after its IF entry; -1 when there is none.
    int SequenceInsertPosition(int ordinal) const;
    // The sequence ordinal of the IF entry at a position (IF entries before it).
    int SequenceOrdinal(int position) const;
    int PositionOf(int condition) const;

    // Inserts an IF level and its gap before the IF place; a condition of -1
    // takes the lowest free one. Returns the level's position, -1 when the
    // condition is taken, out of range or none is free.
    int AddIf(int condition = -1);
    // Inserts a Next or Then level at a position; returns it, or -1.
    int AddSub(int position, int kind, int condition = -1);
    // Removes the entry at a position. An IF whose next entry is a Next/Then
    // level hands it the sequence: that level becomes kind If. Returns the
    // position of the promoted level, or -1.
    int RemoveAt(int position);

    // The levels in display order, as the setting and the dialog state take them.
    QVector<MultiLevelSetting::Entry> Levels() const;

private:
    int Insert(int position, int kind, int condition);

    QVector<Item> m_items;
    quint16 m_used = 0;
};
