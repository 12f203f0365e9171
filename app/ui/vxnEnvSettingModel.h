#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

class QTableView;

// The table of the environment settings dialog: one row per setting of
// EnvSettingTable(), its caption in column 0 and an editor widget of its kind
// in column 1. The model owns the reading and writing: it reads
// "EnvSettings.vxr" once (LoadValues), can put the defaults into the editors,
// writes all ten values back (SaveValues) and says which editors differ from
// what was read.
class vxnEnvSettingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit vxnEnvSettingModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Creates the ten editors as children of editorParent with its font and
    // places them in column 1 of the view.
    void CreateEditors(QTableView *view, QWidget *editorParent);
    void LoadValues();
    void SetDefaults();
    // False when the file cannot be opened; nothing is written then.
    bool SaveValues();
    bool IsChanged(int item) const;

    QWidget *Editor(int item) const;
    QString SettingsPath() const { return m_settingsPath; }

private:
    // The editor's current value: an int for the integer kinds, a text else.
    QVariant EditorValue(int item) const;
    void SetEditorValue(int item, const QVariant &value);

    QString m_settingsPath;
    QVector<QPointer<QWidget>> m_editors;
    QVector<qint32> m_readValues;
    QString m_readFont;
    QString m_readFolder;
};
