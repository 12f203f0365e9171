#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The user's command names as the names dialog edits them: row i is
// nameable index i of the family, column 0 "Cmd <index>", column 1 its name
// ("Click To Edit..." in gray while empty).
class SD_UserDefCmdModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SD_UserDefCmdModel(const QVector<int> &indexes, const QStringList &names, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QStringList &Names() const { return m_names; }
    void ResetAll();

private:
    QVector<int> m_indexes;
    QStringList m_names;
};
