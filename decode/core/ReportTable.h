#pragma once

#include "decode/core/ReportJob.h"
#include "decode/core/ReportSaveOptions.h"

#include <QAbstractTableModel>
#include <QMutex>
#include <QString>
#include <QVector>
#include <QWaitCondition>

#include <functional>

class QIODevice;

// One file of a report save: its name and the options it is written with
// (for a split part, from and to are its rows).
struct ReportSavePart
{
    QString fileName;
    ReportSaveOptions options;
};

// What the report tables of a page share, written once over RowCount,
// ColumnCount and CellText: the search, the rows a save writes, the split
// into files and the file commit. Each report keeps its own bytes (header,
// line ends, quoting) in WriteReport. The decode, transition and
// measurement reports of an LA page derive from it, and so do the packet
// tables of a PA page.
//
// Search and the writers run on worker threads while the GUI thread may read
// the model; all of them only read. A worker registers as a reader for the
// time it reads (AddReader / RemoveReader); the GUI thread's changes of the
// rows wait for the readers (WaitForReaders, called by every change of a
// derived table), so that no change pulls rows from under a search or save.
class ReportTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // A cell as the search reads it.
    virtual QString CellText(int row, int column) const = 0;

    // The matching row or -1 (also when stopped); the matching column goes
    // to column, which on entry names the one column to search (-1: any,
    // from startColumn in the first row). toRow -1: to the end in the
    // direction of the search. The job (may be null) is asked to stop
    // between rows and its progress goes from 0 towards 1.
    int Search(int fromRow, int toRow, const QString &text, bool backward, int &column, int startColumn,
               ReportJob *job = nullptr) const;

    // The rows a save writes, inclusive; false when there are none. Split
    // saves and row ranges take the options' from and to, cursor ranges the
    // rows the report finds for the cursor times, other saves every row.
    virtual bool SaveRowRange(const ReportSaveOptions &options, int &first, int &last) const;

    // One file: false with the reason (and no file) when the report has no
    // rows or columns, and false with the reason, keeping any old file, when
    // the file cannot be written whole or the job was stopped. openFailed
    // (may be null) tells a file that could not be opened at all, which a
    // split save may pass over, from a failure while writing.
    bool SaveReportFile(const QString &path, const ReportSaveOptions &options, bool csv, ReportJob *job,
                        QString *error, bool *openFailed = nullptr) const;
    bool SaveAsTxt(const QString &path, const ReportSaveOptions &options, ReportJob *job,
                   QString *error = nullptr) const
    {
        return SaveReportFile(path, options, false, job, error);
    }
    bool SaveAsCsv(const QString &path, const ReportSaveOptions &options, ReportJob *job,
                   QString *error = nullptr) const
    {
        return SaveReportFile(path, options, true, job, error);
    }
    // The files a save of the options writes, in order: with the split flag
    // one file per lines-per-file rows while rows remain, named
    // MakeSplitFileName(name, index) and with from and to set to its rows
    // (none for an empty report); otherwise one file with the options as
    // they are (a chosen range is resolved by the writer).
    QVector<ReportSavePart> PlanSave(const ReportSaveOptions &options) const;
    // How a save walks its plan, for the callers that need more than the
    // first failure's reason.
    struct SaveWalk
    {
        // A file that does not open is passed over (see SaveParts) instead
        // of ending the save.
        bool passOverUnopened = false;
        // Told of each file once it is written whole.
        std::function<void(const ReportSavePart &part)> written;
        // Set to the file whose failure ended the save, or was passed over last.
        QString failedFile;
    };
    // Every file of the plan through SaveReportFile, the job's progress
    // restarting at 0 for each; the first failure ends the save with its
    // reason, and so does a stop whatever the file said. A plan of no files
    // (a split save of an empty report) is refused as an empty report is.
    bool SaveReportFiles(const ReportSaveOptions &options, bool csv, ReportJob *job, QString *error,
                         SaveWalk *walk = nullptr) const;
    // The walk over the parts of a save, in order, each through save (false
    // with the reason; openFailed when the file did not open at all). A file
    // that did not open is passed over: its reason goes to the error under
    // "Failed to open file!" and the next file is written. Any other failure
    // ends the walk. False when any file is missing.
    using SavePart = std::function<bool(const ReportSavePart &part, QString *why, bool *openFailed)>;
    static bool SaveParts(const QVector<ReportSavePart> &parts, const SavePart &save, QString *error);

    // Readers off the GUI thread. A reader registers before its thread
    // starts (so no change slips in between) and leaves when it has ended.
    // stopOnChange: a change of the rows stops it (a search) instead of
    // waiting for its end (a save).
    void AddReader(ReportJob *job, bool stopOnChange);
    void RemoveReader(ReportJob *job);
    int ReaderCount() const;

protected:
    enum class RowMatch
    {
        None,
        Found,
        Stop, // the row cannot be read: the search ends without a match
    };
    // The search's test of one row: the columns from `column` on in the
    // direction of the search (or only `column` when `onlyColumn`); on a
    // match column is the matching one. By default a cell matches when its
    // CellText contains the text.
    virtual RowMatch MatchRow(int row, const QString &text, int column, bool onlyColumn, bool backward,
                              int &matched) const;
    // The first row from `row` to `limit` (both inclusive, in the direction
    // of the search) that may match the text in the searched columns
    // (`column` as Search takes it) or that MatchRow would stop at; the rows
    // before it surely do neither. Past the limit (limit + 1 forward,
    // limit - 1 backward) when no row may. A table that can find its
    // candidates in bulk overrides it; by default every row may match.
    virtual int NextCandidateRow(int row, int limit, const QString &text, int column, bool backward) const;
    // The row a cursor range starts or ends at for a cursor time (ps); the
    // base has no times and takes the first or last row.
    virtual int RowForCursorTime(qint64 timePs, bool end) const;
    // Writes one file's bytes for the options' rows; false with the reason
    // when the report cannot be written or the job asks to stop (the
    // device's own failures are found by the caller).
    virtual bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *job,
                             QString *error) const = 0;
    // Before the rows change, and before a derived table goes: asks the
    // readers that may be stopped to stop and waits until none is left.
    // GUI thread only; a reader never calls it.
    void WaitForReaders();
    // The reason a writer gives when its job was stopped.
    static QString StoppedText();

private:
    struct Reader
    {
        ReportJob *job;
        bool stopOnChange;
    };
    mutable QMutex m_readersMutex;
    QWaitCondition m_readersGone;
    QVector<Reader> m_readers;
};

// Holds a table as a reader for a worker: from construction until Release()
// or its end. Nothing without a table.
class ReportReaderHold
{
public:
    ReportReaderHold(ReportTable *table, ReportJob *job, bool stopOnChange) : m_table(table), m_job(job)
    {
        if (m_table)
            m_table->AddReader(m_job, stopOnChange);
    }
    ~ReportReaderHold() { Release(); }
    ReportReaderHold(const ReportReaderHold &) = delete;
    ReportReaderHold &operator=(const ReportReaderHold &) = delete;
    void Release()
    {
        if (m_table)
            m_table->RemoveReader(m_job);
        m_table = nullptr;
    }

private:
    ReportTable *m_table;
    ReportJob *m_job;
};
