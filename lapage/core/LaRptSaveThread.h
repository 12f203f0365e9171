#pragma once

#include "decode/core/ReportJob.h"
#include "decode/core/ReportSaveOptions.h"
#include "decode/core/ReportTable.h"

#include <QString>
#include <QThread>

// Writes the report shown on an LA page to one or more files on its own
// thread: the files of the report's save plan (one file, the parts of a
// split save, or one file of a chosen range), each through the report's
// writer, CSV when the file name ends in "csv" in any letter case, else TXT.
// After each file the thread reports flag FileWritten; a file that cannot be
// written ends the save with its reason (sig_SaveFailed) and the files after
// it are not written.
//
// The report is held as a reader of the table from construction until run()
// ends, so that the page's changes of it wait for the save. The object lives
// on the page's thread: on_UpdateProgress and RequestStop run there.
class LaRptSaveThread : public QThread
{
    Q_OBJECT
public:
    // Progress flags of the page's status line.
    static constexpr int Saving = 10;
    static constexpr int FileWritten = 11;

    LaRptSaveThread(QObject *page, int reportKind, ReportTable *report, const ReportSaveOptions &options);
    ~LaRptSaveThread() override;

    static bool IsCsvName(const QString &name);

    int ReportKind() const { return iReportKind; }
    const ReportSaveOptions &Options() const { return stOptions; }
    // The file being written now (0.0 to 1.0).
    double Progress() const { return m_job.Progress(); }
    // Ends the save at the next row: the file being written is dropped, an
    // older file of its name stays.
    void RequestStop() { m_job.stop.store(true); }
    bool Failed() const { return m_failed; }

signals:
    void sig_UpdateSaveProgress(double dbProgress, int iFlag);
    void sig_SaveFailed(QString fileName, QString error);

public slots:
    void on_UpdateProgress();

protected:
    void run() override;

private:
    QObject *pPage;
    int iReportKind;
    ReportTable *pReport;
    ReportSaveOptions stOptions;
    ReportJob m_job;
    ReportReaderHold m_hold;
    bool m_failed = false;
};
