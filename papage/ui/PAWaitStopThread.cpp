#include "papage/ui/PAWaitStopThread.h"

#include "papage/ui/PAWaitStopDlg.h"

#include <QThread>

PAWaitStopThread::PAWaitStopThread(PAWaitStopDlg *dialog) : m_dialog(dialog) {}

void PAWaitStopThread::processBusy()
{
    m_dialog->RunJob();
    // The job is over once the main window has said so (sig_ForceStop).
    while (m_dialog->IsBusy())
        QThread::msleep(10);
    emit finished();
}
