/*
 * Maps result rows to packet-table rows through a cached list and fetches the cells live from the
 * table, shifted by one column to make room for the row number. Refresh alone changes the cached
 * rows and column count; until its first call the model has neither. The table pointer must be
 * valid, while a null search counts as no hits.
 */
#include "papage/core/PASearchResults.h"

#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"

PASearchResults::PASearchResults(PAPacketTable *table, const PASearch *search, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_search(search)
{
}

bool PASearchResults::Refresh()
{
    std::vector<int> rows = m_search ? m_search->HitRows() : std::vector<int>();
    const int columns = 1 + m_table->columnCount();
    // An unchanged result skips the reset, which would make attached views drop their selection.
    if (rows == m_rows && columns == m_columns)
        return false;
    beginResetModel();
    // Both cached values change inside the reset, so a view does not see new rows with the old
    // columns.
    m_rows.swap(rows);
    m_columns = columns;
    endResetModel();
    return true;
}

int PASearchResults::TableRowOf(int resultRow) const
{
    return resultRow >= 0 && resultRow < int(m_rows.size()) ? m_rows[size_t(resultRow)] : -1;
}

int PASearchResults::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PASearchResults::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant PASearchResults::data(const QModelIndex &index, int role) const
{
    const int row = TableRowOf(index.row());
    // A hit the table no longer shows (its rows changed since the last
    // refresh) has no cells.
    if (row < 0 || row >= m_table->rowCount() || index.column() < 0 || index.column() >= m_columns)
        return QVariant();
    // Rows count from 0 but are shown from 1: table row 4 reads 5.
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(row + 1) : QVariant();
    return m_table->data(m_table->index(row, index.column() - 1), role);
}

QVariant PASearchResults::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(tr("Row")) : QVariant();
    return m_table->headerData(section - 1, orientation, role);
}
