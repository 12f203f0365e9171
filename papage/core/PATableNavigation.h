#pragma once

#include <QString>

// The packet table's keyboard moves and its packet hint, apart from the
// widgets so that the rules can be driven alone.
namespace PATableNavigation
{
enum class Key
{
    Up,
    Down,
    PageUp,
    PageDown
};

struct Place
{
    int row = -1;   // the current row
    int value = 0;  // the first row in view (the scroll bar's value)
};

// The current row after a key, and the first row in view that shows it.
// Up and Down move one row; Page Up and Page Down first go to the first or
// the last row in view, and a page further only from there. The row stays
// within the table, the first row in view within 0 .. rows - page. A table
// without a current row starts from the first row in view.
Place MoveForKey(Key key, Place from, int pageStep, int rows);

// The first row in view after `row` was brought into view: unchanged when
// the row is in view already.
int RevealRow(int row, int value, int pageStep, int rows);

// A packet's detail text as a hint: cut after its 20th line break, then a
// line break and "..." (the break of the text's own kind).
QString HintText(const QString &detail);
} // namespace PATableNavigation
