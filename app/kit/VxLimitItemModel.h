#pragma once

#include <QAbstractTableModel>
#include <QPointer>

// A window of at most MaxRows() rows over a source model, starting at source
// row FirstRow(). The view that shows it only ever holds the rows of the
// window, however many the source has. Only the source's layout changes are
// relayed: a source shown through this model announces every change of its
// rows with a layout change.
class VxLimitItemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit VxLimitItemModel(QAbstractItemModel *source, QObject *parent = nullptr);

    void SetSourceModel(QAbstractItemModel *source);
    QAbstractItemModel *SourceModel() const { return m_source; }

    // Neither checks its argument; each is announced as a layout change.
    void SetFirstRow(int row);
    void SetMaxRows(int rows);
    int FirstRow() const { return m_firstRow; }
    int MaxRows() const { return m_maxRows; }

    // The source row that window row r shows, clamped to the source's last row.
    int SourceRow(int windowRow) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void FinishLayoutChange();

    QPointer<QAbstractItemModel> m_source;
    int m_firstRow = 0;
    int m_maxRows = 128;
};
