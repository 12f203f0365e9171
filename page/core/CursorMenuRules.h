#pragma once

#include "waveform/core/CURSOR_INFO.h"

#include <QList>
#include <QString>

// The cursor menus of the toolbar's Cursor tab. Cursor i (0 to 25) is the
// letter 'A' + i; A to E and the trigger cursor T cannot be deleted there.
namespace CursorMenuRules {
constexpr int kFirstDeletable = 5;
// Data of the Move To entry of cursor i: 4096 + i.
constexpr int kMoveToCursorBase = 4096;

QChar Letter(int cursor);
// The valid cursors F to Z except T, in letter order.
QList<int> DeletableCursors(const CURSOR_INFO &info);
// What "Delete All" asks to delete: F to S and U to Z, shown or not.
QList<int> DeleteAllCursors();
// True while one of the 26 cursors is free.
bool CanAddCursor(const CURSOR_INFO &info);
// The cursor named by a Delete Cursor entry's last letter; -1 when the text
// does not end in one of "A" to "Z".
int CursorOfEntryText(const QString &text);

struct MoveToEntry
{
    QString text; // empty: a separator
    int data;
};
// "Waveform Start" (0) ... "Trigger Position" (6), the two "Selected Labels"
// entries only on LA pages, a separator, then "Cursor A" (4096) to
// "Cursor Z" (4121).
QList<MoveToEntry> MoveToEntries(bool paPage);
} // namespace CursorMenuRules
