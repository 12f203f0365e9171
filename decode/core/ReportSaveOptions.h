#pragma once

#include <QString>
#include <QtGlobal>

// How a report or table is written to a text file; the page keeps one, the
// save dialog edits a copy and the writers read their own copy.
struct ReportSaveOptions
{
    QString fileName;
    qint32 lineCount = 0;
    qint32 linesPerFile = 32000;
    qint32 columnCount = 0;
    bool splitIntoFiles = false;
    bool saveRange = false;
    bool csv = false;
    bool columnSelection = false;
    bool advanceReport = false;
    bool columnSelectionOffered = true;
    bool rangeSelectionOffered = true;
    bool noHeader = false;
    // The page's cursor table: 26 in-use bytes for A to Z, then (from byte
    // 32) 26 64-bit cursor times in ps. Not owned; may be null.
    const quint8 *cursorTable = nullptr;
    qint32 rangeKind = 1; // 1 rows, 0 cursors
    // Rows (0-based, inclusive) or cursor letters ('A'..'Z'; 0 buffer head or end).
    qint32 from = -1;
    qint32 to = -1;
    qint32 columnFrom = -1; // -1: all columns
    qint32 columnTo = -1;
    // Transition report: the column range applies (set by the page).
    bool isTransitionReport = false;

    static constexpr int CursorTimesOffset = 32;

    // Back to the defaults; the no-header flag stays as it is.
    void Reset();
    // The time of cursor letter ('A'..'Z') from the cursor table; 0 without one.
    qint64 CursorTime(int letter) const;
    bool CursorInUse(int letter) const;
};

// The name of part index of a split save: "%1_%2.%3" of the name up to the
// last full stop of its file name, the index and the suffix after it;
// "%1_%2" for a file name without a suffix ("a.b/report" gives
// "a.b/report_0").
QString MakeSplitFileName(const QString &name, int index);
