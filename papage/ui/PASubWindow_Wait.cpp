// The protocol-analyzer page's long work behind the wait-stop dialog: the
// end of a capture (capture form), the table export (job 4) and the table's
// model around the main window's file jobs.

#include "papage/ui/PASubWindow.h"

#include "app/kit/VxTableView.h"
#include "decode/core/ReportJob.h"
#include "page/core/FileJobSignals.h"
#include "page/core/PageShell.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASessionWaitSource.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "waveform/ui/WaveformArea.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// A run that never ends is left to the session's own end.
constexpr int kEndWaitMs = 30000;
// A test looks at the dialog once it is open.
constexpr int kHookDelayMs = 50;
} // namespace

void PASubWindow::WaitForCaptureEnd(bool userBroke)
{
    if (!m_session->IsRunning())
        return;
    PASessionWaitSource::Actions actions;
    // The decoders run over the capture's samples after it: only a view
    // that shows the waveform and has decode labels waits for them.
    actions.twoPhase = [this] { return pToolBar->GetWaveformDisplayMode() != 0 && m_area->HasDecodeLabel(); };
    actions.stopDecoders = [this] { m_area->onForceStopDecode(); };
    actions.refreshStatus = [this] { UpdateStatusBar(); };
    PASessionWaitSource source(m_session.get(), actions);
    {
        PAWaitStopDlg wait(&source, this, userBroke);
        connect(m_area, &WaveformArea::sig_UpdateDecodeProgress, &wait, &PAWaitStopDlg::DecodeProcess);
        if (m_waitHook)
            QTimer::singleShot(kHookDelayMs, &wait, [this, &wait] { m_waitHook(&wait); });
        wait.exec();
    }
    // The session's end is a queued signal: the page waits for it.
    if (m_session->IsRunning()) {
        QEventLoop loop;
        connect(m_session.get(), &PACaptureSession::Ended, &loop, &QEventLoop::quit);
        QTimer::singleShot(kEndWaitMs, &loop, &QEventLoop::quit);
        if (m_session->IsRunning())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void PASubWindow::AttachTableModel()
{
    m_tableDetached = false;
    if (m_columnsPending)
        ShowTakenColumns();
    m_model->RefreshRowCount();
    m_table->Refresh();
    m_view->setModel(m_table.get());
}

bool PASubWindow::RunExportJob(const ReportSaveOptions &options, QString *error)
{
    PageShell *shell = pShell;
    if (!shell) {
        ReportJob job;
        return m_table->SaveExportFiles(options, options.csv, &job, error);
    }
    bool written = false;
    ReportJob job;
    PAWaitStopDlg wait(this);
    wait.SetTitle(tr(" - Save CSV file"));
    // The export reads every shown row on the dialog's worker thread; the
    // table reads the records under the model's mutex.
    wait.SetExportJob(
        shell,
        [this, shell, options, &job, &written, error] {
            shell->SetProgress(0);
            emit shell->FileJobEvents()->sig_OnFileProcStart(false, options.fileName);
            written = m_table->SaveExportFiles(options, options.csv, &job, error);
            shell->SetProgress(10000);
            emit shell->FileJobEvents()->sig_ForceStop();
        },
        &job, m_table->RowCount(), options.fileName);
    if (m_waitHook)
        QTimer::singleShot(kHookDelayMs, &wait, [this, &wait] { m_waitHook(&wait); });
    wait.exec();
    return written;
}
