/*
 * Runs one report save on a worker thread. The constructor takes the reader hold, run() picks the
 * format from the file name and hands the report m_job, which carries progress out and the stop
 * request in. The hold is released whether the save succeeds, fails or is skipped.
 */
#include "lapage/core/LaRptSaveThread.h"

LaRptSaveThread::LaRptSaveThread(QObject *page, int reportKind, ReportTable *report,
                                 const ReportSaveOptions &options)
    : pPage(page), iReportKind(reportKind), pReport(report), stOptions(options), m_hold(report, &m_job, false)
{
}

LaRptSaveThread::~LaRptSaveThread()
{
    // A thread that never ran still holds the report.
    wait();
}

bool LaRptSaveThread::IsCsvName(const QString &name)
{
    return name.endsWith(QLatin1String("csv"), Qt::CaseInsensitive);
}

void LaRptSaveThread::run()
{
    m_job.SetProgress(0);
    const bool csv = IsCsvName(stOptions.fileName);
    // Report kinds 0 to 3 are the page's; another kind has no report to write.
    if (pReport && iReportKind >= 0 && iReportKind <= 3) {
        ReportTable::SaveWalk walk;
        walk.written = [this](const ReportSavePart &) {
            emit sig_UpdateSaveProgress(m_job.Progress(), FileWritten);
        };
        QString error;
        if (!pReport->SaveReportFiles(stOptions, csv, &m_job, &error, &walk)) {
            m_failed = true;
            emit sig_SaveFailed(walk.failedFile, error);
        }
    }
    // Released here rather than in the destructor, so waiting changes of the report need not wait
    // for this object's deletion.
    m_hold.Release();
}

void LaRptSaveThread::on_UpdateProgress()
{
    emit sig_UpdateSaveProgress(m_job.Progress(), Saving);
}
