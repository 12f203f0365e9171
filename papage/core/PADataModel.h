#pragma once

#include "device/pa/PARunDataModel.h"
#include "papage/core/PARecordColumns.h"
#include "papage/core/PARecordStore.h"

#include <QAbstractTableModel>
#include <QMutex>
#include <QPixmap>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

class cProtocolModule;

// The records of a PA page as a table: each record turned into cell texts,
// colours, icons and alignments on demand, one record at a time; the table
// holds no texts of its own. Owns the page's record store and the model
// mutex under which the decoder appends and every reader reads.
//
// Roles besides display: 257 the row's time (ps), 258 a cell's detail text,
// 259 the alternative export text.
class PADataModel : public QAbstractTableModel, public PARunDataModel
{
    Q_OBJECT
public:
    enum Role
    {
        TimeRole = Qt::UserRole + 1,
        DetailRole = Qt::UserRole + 2,
        ExportRole = Qt::UserRole + 3,
    };

    explicit PADataModel(cProtocolModule *module, const QString &storeFolder = QString(),
                         QObject *parent = nullptr);
    ~PADataModel() override;

    // The module whose field table and texts the cells use.
    void SetModule(cProtocolModule *module) { m_module = module; }
    cProtocolModule *Module() const { return m_module; }
    // Column names and value kinds (column 0 the time); the display kinds
    // come from the module's field table. Installs the columns in the store.
    void SetColumns(const QStringList &names, const QVector<qint32> &kinds);
    // The record columns SetColumns would install for these names and kinds.
    PARecordColumns MakeColumns(const QStringList &names, const QVector<qint32> &kinds) const;
    // The current protocol's columns, from its field table.
    void TakeModuleColumns();
    // Whether the columns are those (names and value kinds).
    bool HasModuleColumns() const;
    // Names and both kinds given whole; detailColumn is the column whose
    // detail text a click shows (0: none).
    void SetColumnLayout(const QStringList &names, const PARecordColumns &columns, int detailColumn);
    QStringList ColumnNames() const { return m_names; }
    QVector<qint32> ColumnKinds() const { return m_kinds; }
    const PARecordColumns &RecordColumns() const { return m_columns; }
    // The field a note row's text goes into.
    int NoteField() const;
    // The column whose detail text a click shows (the field table's flag).
    int DetailColumn() const { return m_detailColumn; }

    PARecordStore &Store() { return m_store; }
    QMutex *Mutex() { return &m_mutex; }
    qint64 RecordCount();
    // Empties the store and the table; the caller holds the model mutex.
    void ClearLocked();

    // A cell of record `record` in a role; what data() answers for a row.
    // The alternating default colours follow viewRow (-1: the record index);
    // found adds the find icon (a search hit) to the decoration.
    QVariant Cell(qint64 record, int column, int role, int viewRow = -1, bool found = false);
    // A copy of a record, read under the model mutex.
    PAReportRecord CopyRecord(qint64 record);
    QString DisplayText(qint64 record, int column) { return Cell(record, column, Qt::DisplayRole).toString(); }

    // Announces rows that arrived since the last call (while live rows are on).
    void RefreshRowCount();
    // Tells the views that rows first..first+count changed.
    void RefreshRows(int first, int count);
    void ResetView();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // PARunDataModel
    QMutex *RecordMutex() override { return &m_mutex; }
    vXListBase<PAReportRecord> *RecordStore() override { return &m_store; }
    void SetLiveRows(bool on) override { m_liveRows = on; }
    void ReleaseReadCache() override { m_store.ReleaseCache(); }
    bool LiveRows() const { return m_liveRows; }

    // The background of a record's cell (flag byte colour, partial
    // colouring, the alternating default).
    static QColor Background(quint8 flags, int row, bool cellEmpty);

signals:
    void UpdateUI();
    void UpdateDisplayUI(int first, int count);

private:
    // `index`: the record's place in the store (a detail looks back from it).
    QString FieldText(const PAReportRecord &record, int field, int role, qint64 index = -1);
    void ModuleColumns(QStringList *names, QVector<qint32> *kinds) const;

    cProtocolModule *m_module = nullptr;
    mutable QMutex m_mutex;
    PARecordStore m_store;
    QStringList m_names;
    QVector<qint32> m_kinds;
    PARecordColumns m_columns;
    int m_detailColumn = 0;
    int m_shownRows = 0;
    std::atomic<bool> m_liveRows{true};
    QPixmap m_icons[4];
};
