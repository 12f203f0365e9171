/*
 * Presents a slice of the source by adding m_firstRow to each window row. Every change of source,
 * first row or row limit is wrapped in layoutAboutToBeChanged and FinishLayoutChange, which drops
 * persistent indexes outside the new slice before views are told.
 */
#include "app/kit/VxLimitItemModel.h"

VxLimitItemModel::VxLimitItemModel(QAbstractItemModel *source, QObject *parent) : QAbstractTableModel(parent)
{
    SetSourceModel(source);
}

void VxLimitItemModel::SetSourceModel(QAbstractItemModel *source)
{
    // Drops the lambda connection below as well, since this object is its context.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    emit layoutAboutToBeChanged();
    m_source = source;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &QAbstractItemModel::layoutAboutToBeChanged);
        // Goes through FinishLayoutChange instead of straight to the signal, so indexes are
        // trimmed when the source shrinks.
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &VxLimitItemModel::FinishLayoutChange);
        // A source that goes away empties the window; views hear of it.
        connect(m_source, &QObject::destroyed, this, [this] {
            // The QPointer is already null when destroyed() is emitted, so the counts read 0 here.
            emit layoutAboutToBeChanged();
            FinishLayoutChange();
        });
    }
    FinishLayoutChange();
}

void VxLimitItemModel::SetFirstRow(int row)
{
    emit layoutAboutToBeChanged();
    m_firstRow = row;
    FinishLayoutChange();
}

void VxLimitItemModel::SetMaxRows(int rows)
{
    emit layoutAboutToBeChanged();
    m_maxRows = rows;
    FinishLayoutChange();
}

// Window positions keep their place when the window moves; those that fell
// off its end become invalid instead of pointing past the last row.
void VxLimitItemModel::FinishLayoutChange()
{
    const int rows = rowCount();
    const int columns = columnCount();
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex &index : persistent) {
        if (index.row() >= rows || index.column() >= columns)
            changePersistentIndex(index, QModelIndex());
    }
    emit layoutChanged();
}

int VxLimitItemModel::SourceRow(int windowRow) const
{
    // Without a source, or with an empty one, the result is at most -1, which is no valid row.
    const int last = m_source ? m_source->rowCount() - 1 : -1;
    return qMin(m_firstRow + windowRow, last);
}

int VxLimitItemModel::rowCount(const QModelIndex &parent) const
{
    if (!m_source || parent.isValid())
        return 0;
    // With 1000 source rows, first row 950 and limit 128, 50 rows remain. A first row beyond the
    // source gives a negative difference, raised to 0.
    return qBound(0, m_source->rowCount() - m_firstRow, qMax(0, m_maxRows));
}

int VxLimitItemModel::columnCount(const QModelIndex &parent) const
{
    if (!m_source || parent.isValid())
        return 0;
    return m_source->columnCount();
}

QVariant VxLimitItemModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid())
        return QVariant();
    return m_source->data(m_source->index(SourceRow(index.row()), index.column()), role);
}

QVariant VxLimitItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_source)
        return QVariant();
    // Row headers show the source's numbering, not the window's; columns map one to one.
    if (orientation == Qt::Vertical)
        section = SourceRow(section);
    return m_source->headerData(section, orientation, role);
}
