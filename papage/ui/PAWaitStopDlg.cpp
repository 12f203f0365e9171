#include "papage/ui/PAWaitStopDlg.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/VxBusyWidget.h"
#include "decode/core/ReportJob.h"
#include "page/core/FileJobSignals.h"
#include "page/core/PageShell.h"
#include "papage/core/PAPageStatus.h"
#include "papage/core/PAWaitStopSource.h"
#include "papage/ui/PAWaitStopThread.h"
#include "ui_PAWaitStopDlg.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

namespace {

const int kFileProgressMax = 10000;
const int kProgressPollMs = 100;

const char *const kStartupMessages[] = {
    QT_TRANSLATE_NOOP("PAWaitStopDlg", "Preparing the Logic Analyzer..."),
    QT_TRANSLATE_NOOP("PAWaitStopDlg", "Preparing the Protocol Analyzer..."),
    QT_TRANSLATE_NOOP("PAWaitStopDlg", "Converting Protocol Analyzer to Logic Analyzer..."),
};

} // namespace

PAWaitStopDlg::PAWaitStopDlg(QWidget *parent) : QDialog(parent), ui(new Ui::PAWaitStopDlg)
{
    ui->setupUi(this);
    // A title bar without close, help or system-menu buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Processing"));
    ui->m_bnCancel->hide();
    m_progressTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, &PAWaitStopDlg::OnProgressUpdateTimer);
}

PAWaitStopDlg::PAWaitStopDlg(PAWaitStopSource *source, QWidget *parent, bool userBroke)
    : PAWaitStopDlg(parent)
{
    m_source = source;
    m_userBroke = userBroke;
    ui->m_strMsg->setText(tr("Waiting..."));
}

PAWaitStopDlg::~PAWaitStopDlg() = default;

void PAWaitStopDlg::SetTitle(const QString &text)
{
    setWindowTitle(tr("Processing") + text);
}

QString PAWaitStopDlg::Message() const
{
    return ui->m_strMsg->text();
}

QString PAWaitStopDlg::SecondMessage() const
{
    return ui->m_strMsg2->text();
}

int PAWaitStopDlg::ProgressValue() const
{
    return ui->m_progressBar->value();
}

bool PAWaitStopDlg::ProgressShown() const
{
    return !ui->m_progressBar->isHidden();
}

bool PAWaitStopDlg::CancelShown() const
{
    return !ui->m_bnCancel->isHidden();
}

void PAWaitStopDlg::SetShell(PageShell *shell)
{
    m_shell = shell;
    m_shellWindow = shell ? shell->ShellWindow() : nullptr;
}

void PAWaitStopDlg::SetJob(int kind, PageShell *shell, std::function<void()> body, bool cancelShown)
{
    m_job = kind;
    SetShell(shell);
    m_body = std::move(body);
    ui->m_bnCancel->setVisible(cancelShown);
    ui->m_strMsg->setText(tr("Waiting..."));
}

void PAWaitStopDlg::SetSaveJob(PageShell *shell, std::function<void()> body)
{
    SetJob(SaveJob, shell, std::move(body), false);
}

void PAWaitStopDlg::SetLoadJob(PageShell *shell, std::function<void()> body)
{
    SetJob(LoadJob, shell, std::move(body), true);
}

void PAWaitStopDlg::SetSwapJob(PageShell *shell, std::function<void()> body)
{
    SetJob(SwapJob, shell, std::move(body), false);
}

void PAWaitStopDlg::SetExportJob(PageShell *shell, std::function<void()> body, ReportJob *job, qint64 rows,
                                 const QString &file)
{
    SetJob(ExportJob, shell, std::move(body), true);
    m_exportJob = job;
    m_exportRows = rows;
    m_exportFile = file;
}

void PAWaitStopDlg::PrepareStartupMessage(PageShell *shell, int index)
{
    SetShell(shell);
    ui->m_progressBar->show();
    ui->m_progressBar->setRange(0, 10);
    ui->m_progressBar->setValue(0);
    ui->m_progressBar->setFormat(QString());
    if (index >= 0 && index < 3)
        ui->m_strMsg->setText(tr(kStartupMessages[index]));
}

void PAWaitStopDlg::SetProgress(int value)
{
    ui->m_progressBar->setValue(value);
    QCoreApplication::processEvents();
}

void PAWaitStopDlg::RunJob()
{
    m_busy = true;
    if (m_body)
        m_body();
}

int PAWaitStopDlg::exec()
{
    m_cancelRequested = false;
    auto *thread = new QThread;
    auto *worker = new PAWaitStopThread(this);
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &PAWaitStopThread::finished, thread, &QThread::quit);
    connect(worker, &PAWaitStopThread::finished, worker, &QObject::deleteLater);
    connect(worker, &PAWaitStopThread::finished, this, &PAWaitStopDlg::OnWorkerFinished);
    m_workerDone = false;
    connect(worker, &PAWaitStopThread::sig_EnableCancel, this, &PAWaitStopDlg::OnEnableCancel);

    QList<QMetaObject::Connection> windowLinks;
    if (m_source) {
        PrepareCaptureForm(worker);
        connect(thread, &QThread::started, worker, &PAWaitStopThread::process);
    } else {
        ui->m_progressBar->hide();
        ui->m_strMsg->hide();
        m_overlay = new VxBusyWidget(this);
        m_overlay->show();
        QCoreApplication::processEvents();
        connect(thread, &QThread::started, worker, &PAWaitStopThread::processBusy);
    }
    if (Shell() && !m_source) {
        const FileJobSignals *job = Shell()->FileJobEvents();
        windowLinks << connect(job, &FileJobSignals::sig_ForceStop, this, &PAWaitStopDlg::OnForceStop)
                    << connect(job, &FileJobSignals::sig_OnFileProcStart, this,
                               &PAWaitStopDlg::OnMainWndStartFileProc)
                    << connect(job, &FileJobSignals::sig_OnFileNameChange, this, &PAWaitStopDlg::OnFileNameChange)
                    << connect(job, &FileJobSignals::sig_OnSetMsg2, this, &PAWaitStopDlg::OnSetMsg2);
    }
    if (!m_source)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_job == ExportJob) {
        // The export reports through the bar from the start.
        RemoveOverlay();
        ui->m_progressBar->show();
        ui->m_progressBar->setRange(0, kFileProgressMax);
        ui->m_progressBar->setValue(0);
        ui->m_progressBar->setFormat(QString());
        ui->m_strMsg->show();
        m_progressTimer->start(kProgressPollMs);
    }

    ui->m_strMsg2->clear();
    thread->start(QThread::InheritPriority);
    QCoreApplication::processEvents();
    // A job that ended while the caller yielded has closed nothing yet.
    const int result = m_workerDone ? QDialog::Rejected : QDialog::exec();
    for (const QMetaObject::Connection &link : qAsConst(windowLinks))
        disconnect(link);
    RemoveOverlay();
    m_progressTimer->stop();
    // The cursor is normal again after OnForceStop; a job that never
    // reported leaves none behind either.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return result;
}

void PAWaitStopDlg::PrepareCaptureForm(PAWaitStopThread *worker)
{
    m_twoPhase = m_source->TwoPhase();
    PAWaitStopSource *source = m_source;
    connect(worker, &PAWaitStopThread::sig_UpdateStatusBar, this, [source] { source->RefreshStatus(); });
    connect(this, &PAWaitStopDlg::sig_UpdatePADataProgress, this, &PAWaitStopDlg::PADataProcess);
    connect(this, &PAWaitStopDlg::sig_UpdatePADataProgressMsg, this, &PAWaitStopDlg::PADataProcessMsg);
    ui->m_strMsg->show();
    if (m_source->ReaderIdle()) {
        ui->m_progressBar->hide();
        m_decodeFinished = true;
    } else {
        ui->m_progressBar->show();
        ui->m_progressBar->setRange(0, 100);
        ui->m_progressBar->setValue(0);
        m_decodeFinished = false;
    }
}

void PAWaitStopDlg::DecodeProcess(double progress, int state)
{
    // State 6: the decoders are done, whatever progress they reported last.
    if (state == 6) {
        m_decodeFinished = true;
        ui->m_progressBar->setValue(100);
        return;
    }
    ui->m_progressBar->setValue(int(progress * 100 + 50));
}

void PAWaitStopDlg::PADataProcess(int value)
{
    ui->m_progressBar->setValue(value);
}

void PAWaitStopDlg::PADataProcessMsg(const QString &text)
{
    ui->m_strMsg->setText(text);
}

void PAWaitStopDlg::OnWorkerFinished()
{
    m_workerDone = true;
    close();
}

void PAWaitStopDlg::RemoveOverlay()
{
    delete m_overlay;
    m_overlay = nullptr;
}

void PAWaitStopDlg::OnForceStop()
{
    m_busy = false;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void PAWaitStopDlg::OnEnableCancel(bool enable)
{
    ui->m_bnCancel->setVisible(enable);
}

QString PAWaitStopDlg::FileMessage(bool load, const QString &file)
{
    return (load ? tr("Loading: ") : tr("Saving: ")) + ElidePathText(file, 32);
}

void PAWaitStopDlg::OnMainWndStartFileProc(bool load, const QString &file)
{
    ui->m_progressBar->show();
    ui->m_progressBar->setRange(0, kFileProgressMax);
    ui->m_progressBar->setValue(0);
    ui->m_progressBar->setFormat(QString());
    ui->m_strMsg->show();
    ui->m_strMsg->setText(FileMessage(load, file));
    RemoveOverlay();
    m_progressTimer->start(kProgressPollMs);
}

void PAWaitStopDlg::OnFileNameChange(bool load, const QString &file)
{
    ui->m_strMsg->setText(FileMessage(load, file));
    ui->m_strMsg->setToolTip(file);
}

void PAWaitStopDlg::OnSetMsg2(const QString &text)
{
    ui->m_strMsg2->setText(text);
}

void PAWaitStopDlg::OnProgressUpdateTimer()
{
    PageShell *shell = Shell();
    if (!shell)
        return;
    if (m_exportJob) {
        // The export advances its own job; the window's value follows it,
        // and the lines so far are shown below the bar.
        const double part = qBound(0.0, m_exportJob->Progress(), 1.0);
        if (shell->GetProgress() < kFileProgressMax)
            shell->SetProgress(int(part * kFileProgressMax));
        ui->m_strMsg2->setText(PAPageStatus::ProcessMessage(qint64(part * double(m_exportRows)), m_exportFile));
    }
    ui->m_progressBar->setValue(shell->GetProgress());
    if (ui->m_progressBar->value() == ui->m_progressBar->maximum())
        m_progressTimer->stop();
}

void PAWaitStopDlg::on_m_bnCancel_clicked()
{
    m_cancelRequested = true;
    if (m_job == LoadJob && Shell())
        Shell()->CancelFileProcessing();
    else if (m_job == ExportJob && m_exportJob)
        m_exportJob->stop = true;
    else if (m_source)
        m_source->StopDecoders();
    if (m_source && m_source->CaptureRunning())
        m_source->PauseReader();
}
