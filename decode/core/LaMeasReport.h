#pragma once

#include "decode/core/LA_RUNTIME_MEAS_VAR.h"
#include "decode/core/MeasurementBlock.h"
#include "decode/core/ReportTable.h"
#include "waveform/core/CHINFO.h"

#include <QStringList>
#include <QTimer>

#include <memory>

class LaMeasThread;
class WaveformStore;
class vXDataStream;

// The measurement report of an LA page: up to 32 rows (32 in a new table;
// a page file may bring fewer), each a measurement type, one or two labels
// (by name) and a time range, with the minimum, maximum and average that
// LaMeasThread finds. Edits and cursor moves make rows stale and re-arm a
// timer; when it fires only the stale rows are calculated on a worker
// thread. The rows are kept in their page-file form, the MeasurementBlock,
// which the LA page writes and reads through Save and Load.
class LaMeasReport : public ReportTable
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 8;
    enum Roles
    {
        PositionRole = 258,
        EditorValueRole = 266,
        SaveTextRole = 267
    };

    explicit LaMeasReport(QObject *parent = nullptr);
    ~LaMeasReport() override;

    // labels: the page's label records (name, kind, channel list); cursorTable:
    // 26 shown flags, then 26 cursor times (ps) from byte 32.
    void SetSampleData(const CHINFO *labels, int labelCount, const quint8 *cursorTable);
    void SetWaveformStore(const WaveformStore *store);
    void ScheduleCalc();
    void InvalidateCursorRows();
    void StopCalc(bool force);
    bool IsBusy() const { return m_busy; }
    QTimer *Timer() { return &m_timer; }

    // The measurement block of the page file; false when the stream failed.
    bool Save(vXDataStream &out) const;
    // Loaded replaces the rows and the row count. Another magic (NoBlock) and
    // a damaged block (a count above 32 or below 0, or rows cut short; error
    // tells why) keep them. The calculated flags are cleared in every case.
    MeasurementBlock::ReadResult Load(vXDataStream &in, QString *error = nullptr);
    // The table's rows as text; false with the reason when nothing could be
    // written (the old file stays).
    bool SaveReport(const QString &path, ReportJob *job, QString *error = nullptr) const
    {
        return SaveReportFile(path, ReportSaveOptions(), false, job, error);
    }
    bool SaveAsTxt(const QString &path, ReportJob *job, QString *error = nullptr) const
    {
        return SaveReport(path, job, error);
    }

    // The table's rows (the empty row the view offers for a new one is not
    // one of them) and the save texts of their cells.
    int RowCount() const override { return m_table.rowCount; }
    int ColumnCount() const override { return kColumnCount; }
    QString CellText(int row, int column) const override;

    const MeasurementBlock &Table() const { return m_table; }
    const MeasRow &Row(int row) const { return m_table.rows[row]; }
    const CHINFO *Labels() const { return m_labels; }
    int LabelCount() const { return m_labelCount; }
    const quint8 *CursorTable() const { return m_cursors; }
    static QString TypeText(int type);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void sigForceStop();
    // A row's type, labels or range was changed by the user (what the page
    // file stores of the report).
    void sig_RowEdited();

public slots:
    void StartCalcThread();
    void onCalcFinished(LA_RUNTIME_MEAS_VAR *results, int count);

private:
    bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *job,
                     QString *error) const override;
    int LabelIndex(const char *name) const;
    bool ResultAvailable(int row) const;
    QString CursorText(qint32 value, const char *none) const;
    qint64 CursorTime(int letter) const;
    void AnnounceValues(int row);
    void AnnounceAllValues();

    const WaveformStore *m_store = nullptr;
    QStringList m_columns;
    bool m_busy = false;
    QTimer m_timer;
    const CHINFO *m_labels = nullptr;
    int m_labelCount = 0;
    const quint8 *m_cursors = nullptr;
    MeasurementBlock m_table; // the rows and the row count
    std::unique_ptr<LA_RUNTIME_MEAS_VAR[]> m_results;
    int m_resultCount = 0;
};
