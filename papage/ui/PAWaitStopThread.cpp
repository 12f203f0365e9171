#include "papage/ui/PAWaitStopThread.h"

#include "papage/core/PAWaitStopProgress.h"
#include "papage/core/PAWaitStopSource.h"
#include "papage/ui/PAWaitStopDlg.h"

#include <QThread>

PAWaitStopThread::PAWaitStopThread(PAWaitStopDlg *dialog) : m_dialog(dialog) {}

namespace {
constexpr int kPollMs = 1000;
constexpr int kStepMs = 10;
constexpr int kEndPauseMs = 300;
} // namespace

void PAWaitStopThread::process()
{
    PAWaitStopSource *source = m_dialog->Source();
    PAWaitStopProgress progress(m_dialog->UserBroke(), m_dialog->TwoPhase());
    while (source->CaptureRunning() && !m_dialog->CancelRequested()) {
        emit sig_UpdateStatusBar();
        const PAWaitStopProgress::Poll poll = PAWaitStopProgress::Read(*source, m_dialog->UserBroke());
        const int value = progress.Next(poll);
        if (poll.monitor)
            emit m_dialog->sig_UpdatePADataProgressMsg(poll.monitorText);
        emit m_dialog->sig_UpdatePADataProgress(value);
        // Once a second, but the end of the capture is seen at once.
        for (int waited = 0; waited < kPollMs && source->CaptureRunning() && !m_dialog->CancelRequested();
             waited += kStepMs)
            QThread::msleep(kStepMs);
    }
    if (m_dialog->TwoPhase() && !m_dialog->DecodeFinished()) {
        emit sig_EnableCancel(true);
        while (!m_dialog->DecodeFinished() && !m_dialog->CancelRequested())
            QThread::msleep(kStepMs);
    }
    emit sig_EnableCancel(false);
    emit sig_UpdateStatusBar();
    QThread::msleep(kEndPauseMs);
    emit finished();
}

void PAWaitStopThread::processBusy()
{
    // The save-as job shows its Cancel by its option, set before exec().
    if (m_dialog->Job() == PAWaitStopDlg::ExportJob)
        emit sig_EnableCancel(true);
    m_dialog->RunJob();
    // The job is over once the main window has said so (sig_ForceStop).
    while (m_dialog->IsBusy())
        QThread::msleep(10);
    emit finished();
}
