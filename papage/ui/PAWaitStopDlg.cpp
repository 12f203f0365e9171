#include "papage/ui/PAWaitStopDlg.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/VxBusyWidget.h"
#include "app/ui/VXNMainWindow.h"
#include "decode/core/ReportJob.h"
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

void PAWaitStopDlg::SetJob(int kind, VXNMainWindow *window, std::function<void()> body, bool cancelShown)
{
    m_job = kind;
    m_window = window;
    m_body = std::move(body);
    ui->m_bnCancel->setVisible(cancelShown);
    ui->m_strMsg->setText(tr("Waiting..."));
}

void PAWaitStopDlg::SetSaveJob(VXNMainWindow *window, VirtualSubWindow *page, const QString &file,
                               QMdiSubWindow *sub)
{
    SetJob(
        SaveJob, window, [window, page, file, sub] { window->OnFileProcFinish(page, file, sub); }, false);
}

void PAWaitStopDlg::SetLoadJob(VXNMainWindow *window, const QString &file, int value)
{
    SetJob(
        LoadJob, window, [window, file, value] { window->OnFileProcFinish(file, value); }, true);
}

void PAWaitStopDlg::SetSwapJob(VXNMainWindow *window, QMdiSubWindow *sub)
{
    SetJob(
        SwapJob, window, [window, sub] { window->OnFileProcFinish(sub); }, false);
}

void PAWaitStopDlg::SetExportJob(VXNMainWindow *window, std::function<void()> body, ReportJob *job, qint64 rows,
                                 const QString &file)
{
    SetJob(ExportJob, window, std::move(body), true);
    m_exportJob = job;
    m_exportRows = rows;
    m_exportFile = file;
}

void PAWaitStopDlg::PrepareStartupMessage(VXNMainWindow *window, int index)
{
    m_window = window;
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
    if (m_window && !m_source) {
        windowLinks << connect(m_window, &VXNMainWindow::sig_ForceStop, this, &PAWaitStopDlg::OnForceStop)
                    << connect(m_window, &VXNMainWindow::sig_OnFileProcStart, this,
                               &PAWaitStopDlg::OnMainWndStartFileProc)
                    << connect(m_window, &VXNMainWindow::sig_OnFileNameChange, this,
                               &PAWaitStopDlg::OnFileNameChange)
                    << connect(m_window, &VXNMainWindow::sig_OnSetMsg2, this, &PAWaitStopDlg::OnSetMsg2);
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
    if (!m_window)
        return;
    if (m_exportJob) {
        // The export advances its own job; the window's value follows it,
        // and the lines so far are shown below the bar.
        const double part = qBound(0.0, m_exportJob->Progress(), 1.0);
        if (m_window->GetProgress() < kFileProgressMax)
            m_window->SetProgress(int(part * kFileProgressMax));
        ui->m_strMsg2->setText(PAPageStatus::ProcessMessage(qint64(part * double(m_exportRows)), m_exportFile));
    }
    ui->m_progressBar->setValue(m_window->GetProgress());
    if (ui->m_progressBar->value() == ui->m_progressBar->maximum())
        m_progressTimer->stop();
}

void PAWaitStopDlg::on_m_bnCancel_clicked()
{
    m_cancelRequested = true;
    if (m_job == LoadJob && m_window)
        m_window->CancelFileProcessing();
    else if (m_job == ExportJob && m_exportJob)
        m_exportJob->stop = true;
    else if (m_source)
        m_source->StopDecoders();
    if (m_source && m_source->CaptureRunning())
        m_source->PauseReader();
}
