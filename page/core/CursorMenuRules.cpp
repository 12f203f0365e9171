/*
 * Builds the entries of the cursor menus and maps entry texts back to cursor indexes. Letter turns
 * an index into its letter and CursorOfEntryText reverses that from the last character of a text.
 * The functions keep no state; validity comes from the CURSOR_INFO passed in.
 */
#include "page/core/CursorMenuRules.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("LaToolBar", text);
}
} // namespace

QChar CursorMenuRules::Letter(int cursor)
{
    return QChar(ushort('A' + cursor));
}

QList<int> CursorMenuRules::DeletableCursors(const CURSOR_INFO &info)
{
    QList<int> cursors;
    for (int i = kFirstDeletable; i < CURSOR_INFO::CursorCount; ++i) {
        if (i != CURSOR_INFO::TriggerCursor && info.fCursorValid[i])
            cursors << i;
    }
    return cursors;
}

QList<int> CursorMenuRules::DeleteAllCursors()
{
    QList<int> cursors;
    for (int i = kFirstDeletable; i < CURSOR_INFO::CursorCount; ++i) {
        if (i != CURSOR_INFO::TriggerCursor)
            cursors << i;
    }
    return cursors;
}

bool CursorMenuRules::CanAddCursor(const CURSOR_INFO &info)
{
    // Starts at 0, unlike the delete lists, so a free A to E or trigger cursor counts too.
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i) {
        if (!info.fCursorValid[i])
            return true;
    }
    return false;
}

int CursorMenuRules::CursorOfEntryText(const QString &text)
{
    if (text.isEmpty())
        return -1;
    // "Cursor F" ends in 'F', giving 'F' - 'A' = 5; a lower-case ending gives -1.
    const ushort last = text.at(text.size() - 1).unicode();
    return last >= 'A' && last <= 'Z' ? int(last - 'A') : -1;
}

QList<CursorMenuRules::MoveToEntry> CursorMenuRules::MoveToEntries(bool paPage)
{
    QList<MoveToEntry> entries = {
        {Tr("Waveform Start"), 0},
        {Tr("First Transition"), 1},
    };
    // Leaving out entries 2 and 5 does not renumber the others, so a data value means the same on
    // both page kinds.
    if (!paPage)
        entries << MoveToEntry{Tr("First Trans. on Selected Labels"), 2};
    entries << MoveToEntry{Tr("Waveform End"), 3} << MoveToEntry{Tr("Last Transition"), 4};
    if (!paPage)
        entries << MoveToEntry{Tr("Last Trans. on Selected Labels"), 5};
    entries << MoveToEntry{Tr("Trigger Position"), 6} << MoveToEntry{QString(), -1};
    // Cursor C, index 2, carries 4098, well clear of the fixed entries 0 to 6.
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i)
        entries << MoveToEntry{Tr("Cursor") + QLatin1Char(' ') + Letter(i), kMoveToCursorBase + i};
    return entries;
}
