#pragma once

#include <QAbstractTableModel>

#include <vector>

class PAPacketTable;
class PASearch;

// The search-result dock's rows: one per packet the search has found, in
// table order, with the packet's row number first and then the packet
// table's cells. Refresh takes the search's hits again; the rows follow the
// table's rows (a hide-items pass or a new capture changes them).
class PASearchResults : public QAbstractTableModel
{
    Q_OBJECT
public:
    PASearchResults(PAPacketTable *table, const PASearch *search, QObject *parent = nullptr);

    // Takes the search's current hits; true when the rows changed.
    bool Refresh();
    // The packet table's row of a result row; -1 outside the results.
    int TableRowOf(int resultRow) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    PAPacketTable *m_table;
    const PASearch *m_search;
    std::vector<int> m_rows;
    int m_columns = 0;
};
