#pragma once

#include "protocol/core/PTC_STAT.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Shows a protocol's statistics rows in a tree (name, transactions, bytes;
// a negative count shows as an empty cell). A statistics snapshot is
// rebuilt many times a second during a capture, so an item carries the path
// of its row (its index at every level) instead of a pointer into a list
// that the next snapshot replaces; the row is found again in the rows the
// page holds when the item is used.
class PAStatisticsTree
{
public:
    // The tree is rebuilt only when its item count differs from the row
    // count (both over every level); otherwise only the count texts are
    // refreshed, each item from its own row, so the user's expanded items
    // and selection stay. Its columns fit their texts.
    static void Fill(QTreeWidget *tree, const StatRowList &rows);
    // The row an item of a tree filled from `rows` stands for, or null when
    // the rows no longer have it.
    static const PTC_STAT *RowOf(const QTreeWidgetItem *item, const StatRowList &rows);
    static int RowCount(const StatRowList &rows);
    static QString CountText(qint32 count);
};
