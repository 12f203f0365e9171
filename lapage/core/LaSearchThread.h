#pragma once

#include "decode/core/ReportJob.h"
#include "decode/core/ReportTable.h"

#include <QString>
#include <QThread>

// Finds the next (or, backward, the previous) cell of the shown report that
// contains a text, on its own thread, through the report's search. The
// measurement report is not searched: it answers -1. The result goes out by
// sigFinished: the row and column of the hit, -1 when there is none, -2 and
// -2 when the search was stopped (onForceStop, or a change of the report,
// which stops its readers' searches).
//
// The report is held as a reader of the table from construction until run()
// ends. The object lives on the page's thread: onForceStop and
// onUpdateProgressTimer run there.
class LaSearchThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int Searching = 14;
    static constexpr int SearchEnded = 15;
    static constexpr int Stopped = -2;

    LaSearchThread(QObject *page, int reportKind, ReportTable *report, int startRow, const QString &text,
                   bool backward, int column, int startColumn);
    ~LaSearchThread() override;

    double Progress() const { return m_job.Progress(); }

signals:
    void sigFinished(int iRow, int iCol);
    void sig_UpdateSearchProgress(double dbProgress, int iFlag);

public slots:
    void onForceStop();
    void onUpdateProgressTimer();

protected:
    void run() override;

private:
    int iStartRow;
    QString strText;
    bool fBackward;
    int iColumn;
    int iStartColumn;
    QObject *pPage;
    int iReportKind;
    ReportTable *pReport;
    ReportJob m_job; // the stop request and the progress
    ReportReaderHold m_hold;
};
