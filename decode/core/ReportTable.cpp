/*
 * Searches a report's rows and saves them to one or several files, using only the row, column and
 * cell access a derived table supplies. SaveReportFiles turns the options into parts with PlanSave
 * and hands them to SaveParts, which calls back into SaveReportFile for one part after another;
 * that writes through WriteReport into a replacing file and commits it. The reader list, guarded
 * by one mutex, lets WaitForReaders hold back a change of rows until searches and saves have left.
 */
#include "decode/core/ReportTable.h"

#include "platform/ReplacingFile.h"

#include <QStringList>

int ReportTable::Search(int fromRow, int toRow, const QString &text, bool backward, int &column,
                        int startColumn, ReportJob *job) const
{
    const int rows = RowCount();
    const int columns = ColumnCount();
    if (rows == 0 || columns == 0)
        return -1;
    if (toRow == -1)
        toRow = backward ? 0 : rows - 1;
    fromRow = qBound(0, fromRow, rows - 1);
    toRow = qBound(0, toRow, rows - 1);
    const int step = backward ? -1 : 1;
    // At least 1, so that a search of a single row does not divide by zero. From row 10 to row 20,
    // row 15 reports 5 / 10 = 0.5.
    const int distance = qMax(1, qAbs(toRow - fromRow));
    const int wanted = column;
    // Rows that cannot match are passed over a block at a time, so that a
    // stop and the progress are still seen often on a long report.
    constexpr int kBlockRows = 1 << 16;
    for (int r = fromRow;;) {
        if (job) {
            if (job->Stopped())
                return -1;
            job->SetProgress(double(qAbs(r - fromRow)) / distance);
        }
        // NextCandidateRow is not told startColumn, so the first row goes straight to MatchRow.
        if (r != fromRow) {
            const int blockEnd = backward ? qMax(toRow, r - kBlockRows) : qMin(toRow, r + kBlockRows);
            const int candidate = NextCandidateRow(r, blockEnd, text, wanted, backward);
            // A candidate past blockEnd means that the block holds none. Forward from row 1 with
            // toRow at 200000, blockEnd is 65537; a result of 65538 sends the loop on to row
            // 65538, after another look at the stop request.
            if (backward ? candidate < blockEnd : candidate > blockEnd) {
                if (blockEnd == toRow)
                    break;
                r = blockEnd + step;
                continue;
            }
            r = candidate;
        }
        // Stays None when wanted is neither -1 nor a real column, so such a search ends with -1.
        RowMatch match = RowMatch::None;
        int matched = -1;
        if (wanted == -1) {
            const int first =
                r == fromRow ? qBound(0, startColumn, columns - 1) : (backward ? columns - 1 : 0);
            match = MatchRow(r, text, first, false, backward, matched);
        } else if (wanted >= 0 && wanted < columns) {
            match = MatchRow(r, text, wanted, true, backward, matched);
        }
        if (match == RowMatch::Stop)
            return -1;
        if (match == RowMatch::Found) {
            column = matched;
            return r;
        }
        if (r == toRow)
            break;
        r += step;
    }
    return -1;
}

int ReportTable::NextCandidateRow(int row, int, const QString &, int, bool) const
{
    return row;
}

ReportTable::RowMatch ReportTable::MatchRow(int row, const QString &text, int column, bool onlyColumn,
                                            bool backward, int &matched) const
{
    const int columns = ColumnCount();
    const int step = backward ? -1 : 1;
    for (int c = column; c >= 0 && c < columns; c += step) {
        // The comparison is case-sensitive, and an empty text matches the first cell tried.
        if (CellText(row, c).contains(text)) {
            matched = c;
            return RowMatch::Found;
        }
        if (onlyColumn)
            break;
    }
    return RowMatch::None;
}

int ReportTable::RowForCursorTime(qint64, bool end) const
{
    return end ? RowCount() - 1 : 0;
}

bool ReportTable::SaveRowRange(const ReportSaveOptions &o, int &first, int &last) const
{
    const int rows = RowCount();
    if (rows == 0)
        return false;
    // A split part carries its own rows in from and to, so the split flag outranks the range kind.
    if (o.splitIntoFiles || (o.saveRange && o.rangeKind == 1)) {
        first = o.from;
        last = o.to;
    } else if (o.saveRange) {
        // Cursor letters; 0 is the start or the end of the buffer.
        first = o.from == 0 ? 0 : RowForCursorTime(o.CursorTime(o.from), false);
        last = o.to == 0 ? rows - 1 : RowForCursorTime(o.CursorTime(o.to), true);
        // The two cursors may be picked in either order, so their rows are sorted here. A typed
        // row range is not swapped and gives false when from lies after to.
        if (first > last)
            std::swap(first, last);
    } else {
        first = 0;
        last = rows - 1;
    }
    // A from of -1 becomes row 0, while a to of -1 stays below it and leaves no rows to write.
    first = qMax(0, first);
    last = qMin(last, rows - 1);
    return first <= last;
}

bool ReportTable::SaveReportFile(const QString &path, const ReportSaveOptions &options, bool csv,
                                 ReportJob *job, QString *error, bool *openFailed) const
{
    if (openFailed)
        *openFailed = false;
    if (RowCount() == 0 || ColumnCount() == 0) {
        if (error)
            *error = tr("The report has nothing to save.");
        return false;
    }
    // The report goes to a file beside the old one, which it replaces only
    // when every byte is written.
    platform::ReplacingFile file(path);
    if (!file.open()) {
        if (openFailed)
            *openFailed = true;
        if (error)
            *error = tr("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    // The stop is asked for again after a successful write, so one that comes late still drops the
    // new file instead of replacing the old one.
    if (!WriteReport(file.device(), options, csv, job, &why) || (job && job->Stopped())) {
        if (why.isEmpty() && job && job->Stopped())
            why = StoppedText();
        const QString reason = file.device().errorString();
        file.cancel();
        if (error)
            *error = why.isEmpty() ? tr("Cannot write %1: %2").arg(path, reason) : why;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = tr("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QVector<ReportSavePart> ReportTable::PlanSave(const ReportSaveOptions &options) const
{
    QVector<ReportSavePart> parts;
    if (!options.splitIntoFiles) {
        parts.append({options.fileName, options});
        return parts;
    }
    const qint64 rows = RowCount();
    // At least 1, or the loop below would never advance; 64 bits keep the last row of a part from
    // overflowing when linesPerFile is near the int limit. 70000 rows at 32000 give rows 0 to
    // 31999, 32000 to 63999 and 64000 to 69999.
    const qint64 step = qMax(1, options.linesPerFile);
    for (qint64 i = 0; i * step < rows; ++i) {
        ReportSavePart part{MakeSplitFileName(options.fileName, int(i)), options};
        part.options.from = int(i * step);
        part.options.to = int(qMin(i * step + step - 1, rows - 1));
        parts.append(part);
    }
    return parts;
}

bool ReportTable::SaveReportFiles(const ReportSaveOptions &options, bool csv, ReportJob *job, QString *error,
                                  SaveWalk *walk) const
{
    QVector<ReportSavePart> parts = PlanSave(options);
    // A plan of no files (a split save of an empty report) is walked as the
    // one file it is named after, which SaveReportFile refuses as empty.
    if (parts.isEmpty())
        parts.append({options.fileName, options});
    const bool passOver = walk && walk->passOverUnopened;
    return SaveParts(
        parts,
        [&](const ReportSavePart &part, QString *why, bool *openFailed) {
            if (job)
                job->SetProgress(0);
            // SaveParts passes over a part that reports openFailed, so the flag is handed on only
            // when the walk wants that and no stop was asked for; otherwise a file that does not
            // open ends the save like any other failure.
            bool unopened = false;
            const bool saved = SaveReportFile(part.fileName, part.options, csv, job, why, &unopened);
            if (!saved && walk)
                walk->failedFile = part.fileName;
            *openFailed = unopened && passOver && !(job && job->Stopped());
            if (saved && walk && walk->written)
                walk->written(part);
            return saved;
        },
        error);
}

bool ReportTable::SaveParts(const QVector<ReportSavePart> &parts, const SavePart &save, QString *error)
{
    // The files that could not be opened, one a line after the heading the
    // user knows; empty when there are none.
    QStringList unopened;
    const auto unopenedText = [&unopened]() {
        if (unopened.isEmpty())
            return QString();
        return tr("Failed to open file!") + QLatin1Char('\n') + unopened.join(QLatin1Char('\n')) + QLatin1Char('\n');
    };
    for (const ReportSavePart &part : parts) {
        QString why;
        bool openFailed = false;
        if (save(part, &why, &openFailed))
            continue;
        if (!openFailed) {
            if (error)
                *error = unopenedText() + why;
            return false;
        }
        unopened << why;
    }
    if (unopened.isEmpty())
        return true;
    // Only files that did not open lead here; the chop drops the newline that would separate their
    // list from a closing reason.
    if (error)
        *error = unopenedText().chopped(1);
    return false;
}

void ReportTable::AddReader(ReportJob *job, bool stopOnChange)
{
    // The job is kept as a bare pointer that WaitForReaders writes through, so it must live until
    // RemoveReader has returned.
    QMutexLocker lock(&m_readersMutex);
    m_readers.append({job, stopOnChange});
}

void ReportTable::RemoveReader(ReportJob *job)
{
    QMutexLocker lock(&m_readersMutex);
    for (int i = 0; i < m_readers.size(); ++i) {
        if (m_readers[i].job == job) {
            m_readers.remove(i);
            break;
        }
    }
    m_readersGone.wakeAll();
}

int ReportTable::ReaderCount() const
{
    QMutexLocker lock(&m_readersMutex);
    return m_readers.size();
}

void ReportTable::WaitForReaders()
{
    QMutexLocker lock(&m_readersMutex);
    // The wait gives up the mutex while it sleeps, which lets RemoveReader in. Each wake-up tests
    // the list again and repeats the stop request, so a reader added meanwhile is asked too. A
    // registered reader that called this would wait for itself.
    while (!m_readers.isEmpty()) {
        for (const Reader &reader : qAsConst(m_readers)) {
            if (reader.stopOnChange && reader.job)
                reader.job->stop.store(true);
        }
        m_readersGone.wait(&m_readersMutex);
    }
}

QString ReportTable::StoppedText()
{
    return tr("The save was stopped.");
}
