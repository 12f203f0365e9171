#pragma once

#include "decode/core/ReportTable.h"
#include "waveform/core/CHINFO.h"
#include "waveform/core/vXListRAM.h"

#include <QMutex>
#include <QStringList>

#include <vector>

class WaveformStore;

// The transition report of an LA page: for a set of labels, one row per
// change of any of their channels (row 0 is the first sample, row k the k-th
// change, the last change included), with each label's value in its display
// format. Samples are never copied: a checkpoint table holds the sample of
// every 10,000th row, and a row is found by scanning from the nearest one.
//
// The store belongs to the page and must outlive the model's use of it; the
// labels are copied (kind, value format, channels), so that the page may
// change its labels while a search or save reads the report. Search and
// save run on worker threads and only read; the changes of the report wait
// for them (ReportTable::WaitForReaders).
class LaTransitionReport : public ReportTable
{
    Q_OBJECT
public:
    enum Roles
    {
        TimeRole = 257,
        TimeRole2 = 258
    };
    static constexpr int CheckpointRows = 10000;

    // The rows are not limited until the page hands in its memory budget
    // (SetMemoryBudgetKiB).
    explicit LaTransitionReport(QObject *parent = nullptr);
    ~LaTransitionReport() override;

    // labelList: indexes into labels, ended by -1.
    void SetSource(WaveformStore *store, const CHINFO *labels, const int *labelList, qint64 timeOffsetPs,
                   bool everySample);
    void Clear();
    // The memory budget in KiB that limits the rows; 0: no limit.
    void SetMemoryBudgetKiB(quint64 kib) { m_budgetKiB = kib; }
    bool IsTruncated() const { return m_truncated; }
    // The sample index of a row, -1 when there is none.
    qint64 SampleOfRow(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int RowCount() const override { return m_rowCount; }
    int ColumnCount() const override { return m_columnCount; }
    QString CellText(int row, int column) const override;

    // Writes the rows of the options (rows and split parts by row, cursor
    // ranges by time) with the changes between them; false with the reason
    // when nothing could be written (the old file stays).
    bool SaveReport(const QString &path, const ReportSaveOptions &options, bool csv, ReportJob *job,
                    QString *error = nullptr) const
    {
        return SaveReportFile(path, options, csv, job, error);
    }


private:
    struct MaskedRow
    {
        quint64 lo = 0, hi = 0;
        bool operator!=(const MaskedRow &o) const { return lo != o.lo || hi != o.hi; }
    };
    MaskedRow Masked(qint64 sample) const;
    struct ColumnLabel
    {
        int kind = 0;      // LABEL_CHANNEL, LABEL_BUS, ... of the label
        int valueType = 0; // its display format
        QVector<qint32> channels;
    };
    QString ValueText(const ColumnLabel &label, qint64 sample) const;
    QString CellTextAt(int row, int column, qint64 sample) const;
    // The row's sample is found once for all its cells.
    RowMatch MatchRow(int row, const QString &text, int column, bool onlyColumn, bool backward,
                      int &matched) const override;
    bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *job,
                     QString *error) const override;

    // 64-bit sample indexes: a file-backed capture may pass 2^31 samples.
    vXListRAM<qint64> m_checkpoints;
    WaveformStore *m_store = nullptr;
    QStringList m_columns;
    int m_columnCount = 0;
    int m_rowCount = 0;
    std::vector<ColumnLabel> m_columnLabels;
    quint64 m_maskLo = 0, m_maskHi = 0;
    int m_bytesPerRow = 0;
    bool m_truncated = false;
    qint64 m_offsetPs = 0;
    bool m_everySample = false;
    quint64 m_budgetKiB = 0;
    // The row found last: views ask row after row.
    mutable QMutex m_cacheMutex;
    mutable int m_cacheRow = -1;
    mutable qint64 m_cacheSample = -1;
};
