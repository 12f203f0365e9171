#pragma once

#include "decode/core/ReportSaveOptions.h"

#include <QAbstractTableModel>
#include <QString>

class QIODevice;

// What the report tables of a page share, written once over RowCount,
// ColumnCount and CellText: the search, the rows a save writes, the split
// into files and the file commit. Each report keeps its own bytes (header,
// line ends, quoting) in WriteReport. The decode, transition and
// measurement reports of an LA page derive from it, and so do the packet
// tables of a PA page.
//
// Search and the writers run on worker threads while the GUI thread may read
// the model; all of them only read.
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
    // direction of the search. progress goes from 0 towards 1.
    int Search(int fromRow, int toRow, const QString &text, bool backward, int &column, int startColumn,
               const volatile bool *stopFlag, double *progress) const;

    // The rows a save writes, inclusive; false when there are none. Split
    // saves and row ranges take the options' from and to, cursor ranges the
    // rows the report finds for the cursor times, other saves every row.
    virtual bool SaveRowRange(const ReportSaveOptions &options, int &first, int &last) const;

    // One file: false with the reason (and no file) when the report has no
    // rows or columns, and false with the reason, keeping any old file, when
    // the file cannot be written whole.
    bool SaveReportFile(const QString &path, const ReportSaveOptions &options, bool csv, double *progress,
                        QString *error) const;
    bool SaveAsTxt(const QString &path, const ReportSaveOptions &options, double *progress,
                   QString *error = nullptr) const
    {
        return SaveReportFile(path, options, false, progress, error);
    }
    bool SaveAsCsv(const QString &path, const ReportSaveOptions &options, double *progress,
                   QString *error = nullptr) const
    {
        return SaveReportFile(path, options, true, progress, error);
    }
    // The file or files the options name: with the split flag one file per
    // lines-per-file rows, named MakeSplitFileName(name, index) and each
    // written with from and to set to its rows; otherwise one file. Stops at
    // the first file that fails, with its reason.
    bool SaveReportFiles(const ReportSaveOptions &options, bool csv, double *progress, QString *error) const;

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
    // The row a cursor range starts or ends at for a cursor time (ps); the
    // base has no times and takes the first or last row.
    virtual int RowForCursorTime(qint64 timePs, bool end) const;
    // Writes one file's bytes for the options' rows; false with the reason
    // when the report cannot be written (the device's own failures are found
    // by the caller).
    virtual bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, double *progress,
                             QString *error) const = 0;
};
