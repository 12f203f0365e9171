#include "papage/ui/PAStatisticsTree.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
constexpr int kPathRole = Qt::UserRole;

void SetCounts(QTreeWidgetItem *item, const PTC_STAT &row)
{
    item->setText(1, PAStatisticsTree::CountText(row.transactions));
    item->setText(2, PAStatisticsTree::CountText(row.bytes));
}

void AddItems(QTreeWidgetItem *parent, QTreeWidget *tree, const StatRowList &rows, QVariantList path)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const PTC_STAT &row = rows[i];
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, row.Name());
        SetCounts(item, row);
        QVariantList own = path;
        own.append(int(i));
        item->setData(0, kPathRole, own);
        AddItems(item, tree, row.children, own);
    }
}

// Walks the items below `parent` (or the top level) with their rows, in
// the same order as they were built.
void RefreshCounts(QTreeWidgetItem *parent, QTreeWidget *tree, const StatRowList &rows)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count && size_t(i) < rows.size(); ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : tree->topLevelItem(i);
        item->setText(0, rows[size_t(i)].Name());
        SetCounts(item, rows[size_t(i)]);
        RefreshCounts(item, tree, rows[size_t(i)].children);
    }
}

int ItemCount(const QTreeWidget *tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        ++count;
    return count;
}

// Whether every item sits where its row does: a tree of the same count
// but another shape (a row moved to another parent) is built again.
bool SameShape(QTreeWidgetItem *parent, QTreeWidget *tree, const StatRowList &rows)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (size_t(count) != rows.size())
        return false;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : tree->topLevelItem(i);
        if (!SameShape(item, tree, rows[size_t(i)].children))
            return false;
    }
    return true;
}
} // namespace

QString PAStatisticsTree::CountText(qint32 count)
{
    return count < 0 ? QString() : QString::number(count);
}

int PAStatisticsTree::RowCount(const StatRowList &rows)
{
    int count = 0;
    for (const PTC_STAT &row : rows)
        count += 1 + RowCount(row.children);
    return count;
}

void PAStatisticsTree::Fill(QTreeWidget *tree, const StatRowList &rows)
{
    // The columns are as wide as their texts, also below an item the user
    // expands: the default width cut the names before their address
    // ("7 bit Addr...").
    QHeaderView *header = tree->header();
    if (header->sectionResizeMode(0) != QHeaderView::ResizeToContents)
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (rows.empty()) {
        tree->clear();
        return;
    }
    if (ItemCount(tree) != RowCount(rows) || !SameShape(nullptr, tree, rows)) {
        tree->clear();
        AddItems(nullptr, tree, rows, QVariantList());
        return;
    }
    RefreshCounts(nullptr, tree, rows);
}

const PTC_STAT *PAStatisticsTree::RowOf(const QTreeWidgetItem *item, const StatRowList &rows)
{
    if (!item)
        return nullptr;
    const QVariantList path = item->data(0, kPathRole).toList();
    const StatRowList *level = &rows;
    const PTC_STAT *row = nullptr;
    for (const QVariant &step : path) {
        const int i = step.toInt();
        if (i < 0 || size_t(i) >= level->size())
            return nullptr;
        row = &(*level)[size_t(i)];
        level = &row->children;
    }
    return row;
}
