#pragma once

#include <QtGlobal>

class QLineEdit;

// The hexadecimal value edits of the filter panels. An empty edit is no
// condition. A text that is no hexadecimal number, or a value wider than the
// field (above `maxValue`), could match no row: the edit turns red and the
// condition stays off; the red goes with the next edit or a good value.
namespace HexFilterEdit {
// True with the value when the edit holds a condition.
bool Read(QLineEdit *edit, quint32 maxValue, quint32 *value);
bool IsMarked(const QLineEdit *edit);
// The same red for an edit whose text another reader refused; it goes with
// the next edit.
void SetMarked(QLineEdit *edit, bool marked);
} // namespace HexFilterEdit
