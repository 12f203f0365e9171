/*
 * Runs one search on a worker thread and answers by signals. The constructor takes the reader
 * hold; run() checks the start, searches, frees the report and then emits the result followed by
 * the closing progress flag. m_job links the threads: onForceStop sets its stop flag, which the
 * search is given.
 */
#include "lapage/core/LaSearchThread.h"

LaSearchThread::LaSearchThread(QObject *page, int reportKind, ReportTable *report, int startRow,
                               const QString &text, bool backward, int column, int startColumn)
    : iStartRow(startRow), strText(text), fBackward(backward), iColumn(column), iStartColumn(startColumn),
      pPage(page), iReportKind(reportKind), pReport(report), m_hold(report, &m_job, true)
{
}

LaSearchThread::~LaSearchThread()
{
    wait();
}

void LaSearchThread::run()
{
    int row = -1;
    // The transition and decode reports are searched; a start past the last
    // row (a search down from the last cell) finds nothing.
    if (pReport && iReportKind >= 0 && iReportKind <= 2 && iStartRow >= 0 && iStartRow < pReport->RowCount())
        row = pReport->Search(iStartRow, -1, strText, fBackward, iColumn, iStartColumn, &m_job);
    int column = iColumn;
    // A stop overrides even a hit already found.
    if (m_job.Stopped())
        row = column = Stopped;
    // Released before the signals, so a receiver of the result does not meet this search's hold.
    m_hold.Release();
    emit sigFinished(row, column);
    emit sig_UpdateSearchProgress(m_job.Progress(), SearchEnded);
}

void LaSearchThread::onForceStop()
{
    m_job.stop.store(true);
}

void LaSearchThread::onUpdateProgressTimer()
{
    emit sig_UpdateSearchProgress(m_job.Progress(), Searching);
}
