/*
 * Turns report-table state into plain answers: a row, a list of widths or titles, a cell, a file
 * name. The functions are static and keep no state, so an answer depends on the arguments and on
 * what the model returns during the call. CellTime is the one gate for times; FindRowByTime reads
 * through it and gives up at the first refusal.
 */
#include "lapage/core/LaReportRules.h"

#include <QAbstractItemModel>
#include <QVariant>

bool LaReportRules::CellTime(const QAbstractItemModel *model, int row, int column, quint64 &time)
{
    if (!model)
        return false;
    const QModelIndex index = model->index(row, column);
    if (!index.isValid())
        return false;
    const QVariant value = model->data(index, TimeRole);
    if (!value.isValid() || !value.canConvert<quint64>())
        return false;
    // canConvert judges the type alone; text can still fail to parse, which only ok reveals.
    bool ok = false;
    time = value.toULongLong(&ok);
    return ok;
}

// Needs ascending times. While the gap exceeds 1, mid lies strictly between the bounds, so the
// range shrinks and the loop ends. With times 10, 20, 30, 40 in rows 0 to 3 and t = 30, lo moves
// to 1, then 2; row 3 holds 40, so the answer is 2.
int LaReportRules::FindRowByTime(const QAbstractItemModel *model, int lo, int hi, quint64 t)
{
    for (;;) {
        const int mid = (lo + hi) / 2;
        quint64 midTime = 0;
        if (!CellTime(model, mid, 0, midTime))
            return -1;
        if (hi - lo > 1) {
            if (midTime > t)
                hi = mid;
            else
                lo = mid;
            continue;
        }
        quint64 hiTime = 0;
        if (!CellTime(model, hi, 0, hiTime))
            return -1;
        return hiTime == t ? hi : lo;
    }
}

QVector<int> LaReportRules::DecodeColumnWidths(int columns, const int *hints)
{
    QVector<int> widths;
    for (int c = 0; c < columns; ++c) {
        if (c == 0) {
            widths << DecodeTimeColumnWidth;
            continue;
        }
        // hints needs columns - 1 entries. The cast drops the fraction: a hint of 75 gives 82, a
        // null array 110 throughout.
        const int hint = hints ? hints[c - 1] : 0;
        widths << int((hint == 0 ? 100 : hint) * 1.1);
    }
    return widths;
}

QString LaReportRules::SearchAllEntry()
{
    return QStringLiteral("Search All Field  ");
}

QStringList LaReportRules::SearchColumnEntries(const QAbstractItemModel *model)
{
    QStringList entries{SearchAllEntry()};
    if (!model)
        return entries;
    for (int c = 0; c < model->columnCount(); ++c)
        entries << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return entries;
}

LaReportRules::Cell LaReportRules::SearchStart(int row, int column, int filter, int columns, int rows, bool up)
{
    if (up) {
        if (filter != -1 || column == 0) {
            --row;
            column = columns - 1;
        } else {
            --column;
        }
    } else {
        // With 3 columns and no filter, a step down from (4, 2) gives (5, 0).
        if (filter != -1 || column + 1 == columns) {
            ++row;
            column = 0;
        } else {
            ++column;
        }
    }
    if (row < 0)
        row = 0;
    if (row > rows)
        row = rows - 1;
    return {row, column};
}

QString LaReportRules::ProposedSaveName(const QString &pagePath, bool untitled, const QString &workingFolder,
                                        bool csv)
{
    // Only the file name's own suffix goes: a full stop in a folder name
    // stays part of the name.
    const int slash = qMax(pagePath.lastIndexOf(QLatin1Char('/')), pagePath.lastIndexOf(QLatin1Char('\\')));
    // Without a dot or a separator both indexes are -1, and the whole path is kept.
    const int dot = pagePath.lastIndexOf(QLatin1Char('.'));
    QString name = dot > slash ? pagePath.left(dot) : pagePath;
    if (untitled)
        name.prepend(workingFolder);
    return name + (csv ? QStringLiteral(".CSV") : QStringLiteral(".TXT"));
}
