#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class QAbstractItemModel;

// The rules of an LA page's report area that need no widget: finding the
// row of a time, the column widths of a decode report, the search column
// list, the first cell a search examines and the proposed name of a report
// save.
class LaReportRules
{
public:
    // Column 0 of the transition and decode reports holds the row's time in
    // ps in this role (the measurement report: the cells that hold a time).
    static constexpr int TimeRole = 258;
    static constexpr int DecodeTimeColumnWidth = 110;
    static constexpr int TransitionColumnWidth = 110;

    // The time of a cell in TimeRole; false when it does not convert to an
    // unsigned 64-bit number (a cell without a time, an index without a model).
    static bool CellTime(const QAbstractItemModel *model, int row, int column, quint64 &time);
    // Binary search on column 0's times between rows lo and hi: the row whose
    // time equals t, else the last row before it (lo when t lies before every
    // row); -1 when a time read does not convert.
    static int FindRowByTime(const QAbstractItemModel *model, int lo, int hi, quint64 t);

    // Widths of a decode report's columns: column 0 is DecodeTimeColumnWidth;
    // column i takes 1.1 times hint i - 1, a hint of 0 counting as 100.
    static QVector<int> DecodeColumnWidths(int columns, const int *hints);

    // "Search All Field  " followed by the report's column titles.
    static QStringList SearchColumnEntries(const QAbstractItemModel *model);
    static QString SearchAllEntry();

    // The cell a search starts at, one step from the current cell (row,
    // column) in the direction of the search: with a column filter (filter
    // >= 0) or at the row's edge it moves to the neighbouring row's far
    // column, else to the neighbouring column. A row below 0 becomes 0 and
    // one beyond the row count the last row; the row count itself stays (a
    // search from there finds nothing).
    struct Cell
    {
        int row;
        int column;
    };
    static Cell SearchStart(int row, int column, int filter, int columns, int rows, bool up);

    // The name a report save proposes: the page's file path without the
    // suffix of its file name (the working folder in front while the page
    // has no name of its own), then ".CSV" after a CSV save, else ".TXT".
    static QString ProposedSaveName(const QString &pagePath, bool untitled, const QString &workingFolder,
                                    bool csv);
};
