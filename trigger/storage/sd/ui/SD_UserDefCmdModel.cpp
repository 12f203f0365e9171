/*
 * Presents parallel lists of command numbers and names as a flat table whose second column can be
 * edited. The view asks flags and data for what to show and passes typed text to setData, which
 * cleans it before storing. Nothing is saved here: the owner collects the result through Names().
 */
#include "trigger/storage/sd/ui/SD_UserDefCmdModel.h"

#include "trigger/storage/sd/core/SDUserCommandNames.h"

#include <QBrush>
#include <QFont>

SD_UserDefCmdModel::SD_UserDefCmdModel(const QVector<int> &indexes, const QStringList &names, QObject *parent)
    : QAbstractTableModel(parent), m_indexes(indexes), m_names(names)
{
    // Pads a short name list, so that each row counted from m_indexes has an entry in m_names and
    // data can index it.
    while (m_names.size() < m_indexes.size())
        m_names.append(QString());
}

int SD_UserDefCmdModel::rowCount(const QModelIndex &parent) const
{
    // Items in a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_indexes.size();
}

int SD_UserDefCmdModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SD_UserDefCmdModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_indexes.size())
        return QVariant();
    const QString &name = m_names[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QStringLiteral("Cmd %1").arg(m_indexes[index.row()]);
        return name.isEmpty() ? tr("Click To Edit...") : name;
    // The placeholder exists for display only. An unnamed row gives no edit value, so the editor
    // opens empty and the hint cannot be stored as a name.
    case Qt::EditRole:
        if (index.column() == 1 && !name.isEmpty())
            return name;
        return QVariant();
    case Qt::ForegroundRole:
        return QBrush(index.column() == 1 && name.isEmpty() ? Qt::gray : Qt::black);
    default:
        return QVariant();
    }
}

bool SD_UserDefCmdModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole || index.row() >= m_names.size())
        return false;
    // The names file holds one line per name: line breaks cannot be kept,
    // and the reader keeps a bounded name.
    QString name = value.toString();
    name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Cleaning comes before the cut, so removed null characters do not use up the length limit. A
    // CR LF pair has become two spaces by now.
    name.remove(QChar(0));
    m_names[index.row()] = name.left(SDUserCommandNames::kMaxNameLength);
    // Views repaint on this signal; the cell's colour changes too when a name becomes empty or
    // stops being so.
    emit dataChanged(index, index);
    return true;
}

QVariant SD_UserDefCmdModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::FontRole)
        return QFont(QStringLiteral("Arial"), 9);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Command") : tr("Description");
    return QVariant();
}

Qt::ItemFlags SD_UserDefCmdModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void SD_UserDefCmdModel::ResetAll()
{
    // The reset pair makes attached views read all cells again. The rows stay, since only the
    // names are cleared.
    beginResetModel();
    for (QString &name : m_names)
        name.clear();
    endResetModel();
}
