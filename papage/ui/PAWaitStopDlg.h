#pragma once

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class PageShell;
class PAWaitStopSource;
class QTimer;
struct ReportJob;
class VxBusyWidget;

namespace Ui {
class PAWaitStopDlg;
}

// The modal progress dialog of long work that runs on a worker thread.
//
// Busy form (the main window's file jobs): a job is set, exec() runs it on
// the worker thread while the dialog shows "Waiting..." over a busy overlay,
// then turns into a progress bar once the job reports its file. The dialog
// follows the job through the shell's file-job signals and closes when the
// job is over and sig_ForceStop was emitted; so every job body ends with
// that signal.
//
// Capture form: a page's capture that is ending; the worker polls it once a
// second and feeds the bar until the capture has ended and, when the
// decoders run after it, until they are done.
//
// Start-up message form: shown without exec() while a page is prepared;
// SetProgress() moves its bar from 0 to 10.
class PAWaitStopDlg : public QDialog
{
    Q_OBJECT

public:
    enum JobKind
    {
        NoJob = -1,
        SaveJob = 0,
        LoadJob = 1,
        SwapJob = 2,
        SaveAsJob = 3,
        ExportJob = 4
    };

    explicit PAWaitStopDlg(QWidget *parent = nullptr);
    // The capture form; userBroke: the capture ends because the user broke
    // it or a limit was reached.
    PAWaitStopDlg(PAWaitStopSource *source, QWidget *parent, bool userBroke);
    ~PAWaitStopDlg() override;

    // The title becomes "Processing" followed by the text.
    void SetTitle(const QString &text);

    // Any job: the body runs on the worker thread and reports through the
    // shell's file-job signals; it must end with their sig_ForceStop, which
    // closes the dialog.
    void SetJob(int kind, PageShell *shell, std::function<void()> body, bool cancelShown);
    // The window's jobs by their kind: a load can be cancelled (Cancel tells
    // the shell), a save or a swap cannot.
    void SetSaveJob(PageShell *shell, std::function<void()> body);
    void SetLoadJob(PageShell *shell, std::function<void()> body);
    void SetSwapJob(PageShell *shell, std::function<void()> body);
    // A table export (job 4): its progress (0 to 1 of the rows) goes to the
    // shell's progress value and the second message every 100 ms, and
    // Cancel sets its stop request.
    void SetExportJob(PageShell *shell, std::function<void()> body, ReportJob *job, qint64 rows,
                      const QString &file);

    // The start-up message form; index 0 logic analyzer, 1 protocol analyzer,
    // 2 conversion of a protocol-analyzer page.
    void PrepareStartupMessage(PageShell *shell, int index);
    void SetProgress(int value);

    int Job() const { return m_job; }
    bool CancelRequested() const { return m_cancelRequested.load(); }
    bool IsBusy() const { return m_busy.load(); }
    QString Message() const;
    QString SecondMessage() const;
    int ProgressValue() const;
    bool ProgressShown() const;
    bool CancelShown() const;
    bool OverlayShown() const { return m_overlay != nullptr; }

    // The job body of the busy form, run by the worker on its thread.
    void RunJob();

    // Capture form, read by the worker.
    PAWaitStopSource *Source() const { return m_source; }
    bool UserBroke() const { return m_userBroke; }
    bool TwoPhase() const { return m_twoPhase; }
    bool DecodeFinished() const { return m_decodeFinished.load(); }

public slots:
    int exec() override;
    void OnForceStop();
    void OnEnableCancel(bool enable);
    void OnMainWndStartFileProc(bool load, const QString &file);
    void OnFileNameChange(bool load, const QString &file);
    void OnSetMsg2(const QString &text);
    void OnProgressUpdateTimer();
    void on_m_bnCancel_clicked();
    void DecodeProcess(double progress, int state);
    void PADataProcess(int value);
    void PADataProcessMsg(const QString &text);

signals:
    void sig_UpdatePADataProgress(int value);
    void sig_UpdatePADataProgressMsg(const QString &text);

private slots:
    void OnWorkerFinished();

private:
    void RemoveOverlay();
    void PrepareCaptureForm(class PAWaitStopThread *worker);
    static QString FileMessage(bool load, const QString &file);
    // The shell while its window lives.
    PageShell *Shell() const { return m_shellWindow ? m_shell : nullptr; }
    void SetShell(PageShell *shell);

    std::unique_ptr<Ui::PAWaitStopDlg> ui;
    int m_job = NoJob;
    PageShell *m_shell = nullptr;
    QPointer<QWidget> m_shellWindow;
    std::function<void()> m_body;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_busy{false};
    bool m_workerDone = false;
    VxBusyWidget *m_overlay = nullptr;
    QTimer *m_progressTimer = nullptr;
    PAWaitStopSource *m_source = nullptr;
    bool m_userBroke = false;
    bool m_twoPhase = false;
    std::atomic<bool> m_decodeFinished{false};
    ReportJob *m_exportJob = nullptr;
    qint64 m_exportRows = 0;
    QString m_exportFile;
};
