#pragma once

#include "decode/core/ReportTable.h"
#include "papage/core/PAHidePass.h"

#include <atomic>
#include <functional>
#include <memory>

class PADataModel;

// The packet table of a PA page: the rows the view shows, over the data
// model's records. While every record is shown a row is its record; after
// a hide-items pass starts, the rows are the records the pass has shown, in
// order. The view, the search (the report-table base's Search with the
// record match as its row test) and the CSV/TXT export all read it.
class PAPacketTable : public ReportTable
{
    Q_OBJECT
public:
    explicit PAPacketTable(PADataModel *model, QObject *parent = nullptr);
    ~PAPacketTable() override;

    PADataModel *DataModel() const { return m_model; }

    // The record a row shows (-1 outside); the row a record is shown at
    // (-1 when hidden).
    qint64 RecordOfRow(int row) const;
    int RowOfRecord(qint64 record) const;
    bool ShowsAll() const { return !Pass(); }
    // Rows the search has found, for the find icon (empty: none).
    void SetHitTest(std::function<bool(int row)> test) { m_hitTest = std::move(test); }

    // Rows the view knows follow the records (or the pass) now.
    void Refresh();

    // The hide-items pass with the protocol's filter test: starts over the
    // records from the first. Stop shows every record again.
    void StartHidePass(PAHidePass::Test test);
    void StopHidePass();
    // Ends a running pass but keeps the rows it has shown so far.
    void CancelHidePass();
    // New records have arrived.
    void WakeHidePass();
    bool IsHidePassRunning() const { return Pass() && Pass()->IsRunning(); }
    qint64 HidePassExamined() const { return Pass() ? Pass()->Examined() : 0; }
    qint64 HidePassShown() const { return Pass() ? Pass()->ShownCount() : 0; }
    // True when the view should refresh (the pass caught up or 3 s passed).
    bool PollHidePass();

    // The text a detail cell is exported with: 258 as plain text (what the
    // detail pane shows of it), or 259 as it stands in the alternative form.
    // A cell's line breaks stay inside its quotes in CSV and become blanks
    // in TXT, so that a row of a text file is one line.
    void SetAlternativeExport(bool on) { m_alternativeExport = on; }

    // ReportTable
    int RowCount() const override { return m_rows; }
    int ColumnCount() const override;
    QString CellText(int row, int column) const override;
    // A row as "Copy" puts it on the clipboard: every cell's text followed
    // by ", "; empty outside the rows.
    QString CopyText(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A cell as a CSV export writes it: quotes doubled, then in quotes when
    // it holds a comma (with a quote mark before a leading = + - @, which a
    // spreadsheet would take for a formula), else ="text".
    static QByteArray CsvCell(const QString &text);

    // The export's files in the order of the save plan. A file that cannot
    // be opened is passed over (its name and reason go to the error, headed
    // "Failed to open file!") and the next one is written; a failure while
    // writing, a stop or a drive running full ends the export. False when
    // any file is missing.
    bool SaveExportFiles(const ReportSaveOptions &options, bool csv, ReportJob *job, QString *error) const;

signals:
    // The hide-items pass has caught up with the records (queued from its thread).
    void HidePassCaughtUp();

protected:
    RowMatch MatchRow(int row, const QString &text, int column, bool onlyColumn, bool backward,
                      int &matched) const override;
    int RowForCursorTime(qint64 timePs, bool end) const override;
    bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *job,
                     QString *error) const override;

private:
    int TargetRows() const;

    PADataModel *m_model;
    // Shared with the search's thread, which maps rows while the page may
    // start or stop a pass.
    std::shared_ptr<PAHidePass> Pass() const { return std::atomic_load(&m_pass); }
    std::shared_ptr<PAHidePass> m_pass;
    std::atomic<int> m_rows{0};
    std::function<bool(int row)> m_hitTest;
    bool m_alternativeExport = false;
};
