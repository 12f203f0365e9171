// The logic-analyzer page's side of a capture: start, repeat, stop and
// finish, the status line, the connection tick with its reconnection, the
// zoom window and the work after a load.

#include "lapage/ui/LaSubWindow.h"

#include "app/core/EnvSettings.h"
#include "app/kit/MessageHelpers.h"
#include "app/kit/VxTableView.h"
#include "decode/core/LaMeasReport.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/ui/PADeviceDlg.h"
#include "lapage/ui/LaSubWindowForm.h"
#include "page/core/PageShell.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "waveform/ui/WaveformArea.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Pause before onStartCapture tries again while a report search or save is still at work.
constexpr int kSearchRetryMs = 100;

// Stage texts of the status line; a trailing percentage where it is shown.
struct StageText
{
    // The untranslated source text. onCaptureProgress passes it to tr(), which finds the
    // translation because the context named in the table is the page's class.
    const char *text;
    bool percentage;
    bool barFollows; // the bar shows the fraction (else full)
    bool cancelShown;
    // Handed to UpdateReportControls as its two arguments: whether the report controls are locked,
    // and whether their fields are refreshed.
    bool disable;
    bool refresh;
};

// Maps a stage number to what the status line shows. The stages that end a job leave the report
// controls usable, and a number without a case of its own, 0 included, reads as "Capturing".
StageText stageText(int stage)
{
    switch (stage) {
    case 1:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Data Transferring"), true, true, false, true, true};
    case 2:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Data Processing.."), false, false, false, true, true};
    case 3:
        // The bar moves with the reported fraction here, but no figure is put into the text.
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Wait For DSO Capture.."), false, true, false, true, true};
    case 4:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Capture Finished!!"), false, false, false, false, true};
    case 5:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Analyzing"), true, true, true, true, true};
    case 6:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Analysis Finished!!"), false, false, false, false, true};
    case 7:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Pre-Trigger"), true, true, false, true, true};
    case 8:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Wait For Trigger"), true, true, false, true, true};
    case 9:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Post-Trigger"), true, true, false, true, true};
    case 10:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Saving Report"), true, true, false, true, true};
    case 11:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Report Save Finished!!"), false, false, false, false, true};
    case 12:
        return {"", false, false, false, false, true};
    case 13:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Decode Processing"), true, true, false, true, true};
    case 14:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Searching Report"), true, true, true, true, false};
    case 15:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Search Finished"), false, false, false, false, false};
    case 16:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "SWFilter Start"), false, false, false, true, true};
    case 17:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "SWFilter Load"), true, true, false, true, true};
    case 18:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "SWFilter Save"), true, true, false, true, true};
    case 19:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "SWFilter Replace"), true, true, false, true, true};
    case 20:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "SWFilter Finish"), false, false, false, false, false};
    case 21:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "SWFilter Closed"), false, false, false, false, false};
    case LaStateDeviceLost:
        // The bar keeps the controller's 0: nothing was completed.
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Device Lost!!"), false, true, false, false, true};
    default:
        return {QT_TRANSLATE_NOOP("LaSubWindow", "Capturing"), true, true, false, true, true};
    }
}

} // namespace

// Both flags are set before the start: fRepeatCapture makes onFinishedCapture start the next run,
// fLastRunRepeated makes it auto-save the finished one. The save counter restarts only here, so it
// runs on through the series.
void LaSubWindow::onRepeatStartCapture()
{
    fRepeatCapture = true;
    fLastRunRepeated = true;
    iAutoSaveCount = 0;
    onStartCapture();
}

void LaSubWindow::onStartCapture()
{
    // Also ends leftover retries: if several were queued below, the first that gets through starts
    // the run and the others return here.
    if (fCaptureRunning)
        return;
    emit sigStopSearchThread();
    // A report search is stopped and a report save let end before the
    // capture replaces what they read.
    if (fSearching || fSaving) {
        // Tries the whole start again later instead of blocking the GUI thread. fRepeatCapture is
        // kept meanwhile, so a delayed series still starts as a series. With the page as context,
        // the timer does not fire once the page is gone.
        QTimer::singleShot(kSearchRetryMs, this, &LaSubWindow::onStartCapture);
        return;
    }
    KDN_LaCapture::CaptureSummary summary{};
    pLaCapture->GetCaptureSummary(&summary);
    // An empty serial number counts as demo mode. The refusal comes before the old waveform and
    // reports are cleared, so they stay on screen.
    if (summary.transitional && strDeviceSN.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Demo Mode"),
                        tr("Transitional storage feature not supported in Demo mode!"), QMessageBox::NoButton,
                        this);
        box.addButton(tr("OK"), QMessageBox::AcceptRole);
        box.exec();
        return;
    }
    // From here a second start is ignored, while onFinishedCapture and onCaptureBrokenOff, which
    // return at once without this flag, take effect.
    fCaptureRunning = true;
    // Each run's stages start from their own figures, also in a series.
    m_progress.Reset();
    UpdateReportControls(true, true);
    // What works on the old data is stopped first: the decoders, the transition report and the
    // measurement calculation, all before the waveform is cleared and the controller gets the
    // stores.
    pWaveformArea->onForceStopDecode();
    ClearTransitionReport();
    pMeasReport->StopCalc(true);
    On_DataChange();
    On_LargeDataChange();

    pLaCapture->setVMIndex(iVMIndex);
    pLaCapture->SetRepeatCapture(fRepeatCapture);
    pToolBar->SetCaptureRunning(true);
    ShowDemoCaptureNotice(true, fRepeatCapture);

    pWaveformArea->onStartCapture();
    pWaveformArea->onClearWaveform();

    const qint64 needMiB = pLaCapture->RequiredMemoryMB();
    const qint64 budgetKiB = BudgetKiB();
    // The budget is rounded down to whole MiB before the comparison. With 1572864 KiB, which is
    // 1536 MiB, a need of 1536 stays in memory and 1537 goes to the file-backed store. A budget of
    // zero or less selects the file as well.
    pWaveformArea->SetFileBackedStore(budgetKiB <= 0 || budgetKiB / 1024 < needMiB);

    // Off for the length of the run. A failed start, FinishRun and onCaptureBrokenOff switch it on
    // again; between the runs of a series it stays off, as FinishRun is skipped there.
    DeviceLib::paSetWatchDog(iVMIndex, 0);
    pLaCapture->SetStores(pWaveformArea->Store(), pWaveformArea->Summary());
    if (!pLaCapture->BeginCapture()) {
        // The controller is still busy with the last data: nothing started.
        fCaptureRunning = false;
        pToolBar->SetCaptureRunning(false);
        pWaveformArea->onStopCapture();
        DeviceLib::paSetWatchDog(iVMIndex, 1);
        emit sig_CaptureEnable(false);
        return;
    }
    emit sig_CaptureEnable(true);
}

// Only asks for the stop; the page leaves its capture state when onFinishedCapture arrives. The
// repeat flag is cleared first, so that call takes the path through FinishRun and starts no
// further run.
void LaSubWindow::onStopCapture()
{
    fRepeatCapture = false;
    pLaCapture->SetRepeatCapture(false);
    pLaCapture->RequestStop();
}

// The display half of ending a run, shared by FinishRun and onCaptureBrokenOff. fCaptureRunning is
// left to the callers, which clear it later.
void LaSubWindow::LeaveCaptureState()
{
    pToolBar->SetCaptureRunning(false);
    ShowDemoCaptureNotice(false, false);
    pWaveformArea->onStopCapture();
    pCursorMeas->SampleRateChanged(pLaCapture->CurrentSampleRate());
    UpdateReportControls(false, true);
}

// Runs after a single capture or the last one of a series, not between repeated runs. It takes
// over the new data, then refreshes through one path only: the software filter, the measurement
// report or the transition report.
void LaSubWindow::FinishRun()
{
    BindMeasReport();
    int dsoCount = 0;
    LA_DSO_CHANNEL *dso = pLaCapture->GetDsoChannels(&dsoCount);
    pWaveformArea->SetDsoChannels(dso, dsoCount);

    LeaveCaptureState();

    pLaCapture->SetDataPresent(true);
    const bool configured = pLaCapture->Settings().swFilter.IsActive();
    pLaCapture->SetFilterActive(configured);
    // Changed settings call for an update even with the filter now off; otherwise it takes new
    // data and an active filter. No report is refreshed on this path, since the filter's end,
    // stage 20 or 21, starts the decoding again.
    if (pLaCapture->IsSettingsChanged() || (pLaCapture->IsNewData() && configured)) {
        pLaCapture->on_UpdateSWFilter();
    } else if (iReportKind == 3) {
        // The report gets the store before the calculation is scheduled, so that it works on this
        // run's data.
        pMeasReport->SetWaveformStore(pWaveformArea->Store());
        pMeasReport->ScheduleCalc();
    } else if (!pWaveformArea->HasDecodeLabel()) {
        RefreshTransitionReport(true);
        iReportKind = 0;
    } else {
        RefreshTransitionReport(false);
    }
    DeviceLib::paSetWatchDog(iVMIndex, 1);
    if (pShell)
        pShell->RunCommand(PageShell::Command::Stop);
}

// In a series the first run finds both repeat flags set: it skips FinishRun, is auto-saved and
// starts the next. After a stop only fLastRunRepeated is still set, so the last run passes through
// FinishRun and is auto-saved too. A single run is saved only if the environment setting asks for
// it.
void LaSubWindow::onFinishedCapture()
{
    if (!fCaptureRunning)
        return;
    if (!fRepeatCapture)
        FinishRun();
    bool autoSaved = false;
    if ((fLastRunRepeated || GetEnvSetting(EnvSaveWaveformAfterAcquisition).toInt() != 0) && pShell) {
        pShell->RunCommand(PageShell::Command::AutoSave);
        autoSaved = true;
    }
    // Must be cleared before the restart below, because onStartCapture returns at once while it is
    // set.
    fCaptureRunning = false;
    fLastRunRepeated = fRepeatCapture;
    if (fRepeatCapture) {
        onStartCapture();
        return;
    }
    // A run that was just auto-saved is not reported as changed data.
    if (!autoSaved)
        emit sig_DataChange();
    emit sig_CaptureEnable(false);
    // Posted, so the zoom window is refreshed only after this slot has returned to the event loop.
    // Qt takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EventZoomRefresh)));
}

void LaSubWindow::onCaptureBrokenOff()
{
    if (!fCaptureRunning)
        return;
    // The run broke off: a repeated series ends here, the broken run is not
    // saved, the software filter does not run on it, and no next run starts
    // on a device that is gone or into memory that is not there.
    fRepeatCapture = false;
    fLastRunRepeated = false;
    pLaCapture->SetRepeatCapture(false);
    LeaveCaptureState();
    DeviceLib::paSetWatchDog(iVMIndex, 1);
    if (pShell)
        pShell->RunCommand(PageShell::Command::Stop);
    fCaptureRunning = false;
    // The store was cleared for the run and may hold what was read of it.
    emit sig_DataChange();
    emit sig_CaptureEnable(false);
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EventZoomRefresh)));
}

void LaSubWindow::onCaptureWarning(const QString &text)
{
    // The QPointer turns null when the box is destroyed, so text is added only to a box that still
    // exists.
    if (pWarningBox) {
        pWarningBox->setText(pWarningBox->text() + QLatin1Char('\n') + text);
        return;
    }
    pWarningBox = OpenWarningBox(this, QStringLiteral("Wavecrafter 3000 series"), text);
}

// Turns a reported stage into status text, bar, cancel button and locked controls, then does the
// work tied to that stage. The page calls it too: ReloadAfterLoad reports stage 12 to mark loaded
// data as present.
void LaSubWindow::onCaptureProgress(double reported, int stage)
{
    const double fraction = m_progress.Shown(reported, stage);
    dbLastProgress = fraction;
    iLastStage = stage;
    const StageText s = stageText(stage);
    QString text = tr(s.text);
    if (s.percentage) {
        // Counts in hundredths of a percent and cuts off instead of rounding. A fraction of
        // 0.0703125 gives 703 and reads 7.03%, where the padding keeps it from becoming 7.3%;
        // 0.99999 still reads 99.99%.
        const qint64 hundredths = qint64(fraction * 10000.0);
        text = QStringLiteral("%1... %2.%3%")
                   .arg(text)
                   .arg(hundredths / 100)
                   .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    }
    // An analysis that ends on an empty store has nothing to announce.
    if (stage == 6 && pWaveformArea->Store()->IsEmpty())
        text.clear();
    UpdateReportControls(s.disable, s.refresh);
    // The bar counts to 10000, so a fraction of 0.5 sets 5000. Stages without a fraction show it
    // full, except 16, where the filter is only starting.
    pProgressBar->setValue(s.barFollows ? int(fraction * 10000.0) : (stage == 16 ? 0 : 10000));
    pProgressBar->setFormat(text);
    pCancelButton->setVisible(s.cancelShown);
    switch (stage) {
    case 6:
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EventZoomRefresh)));
        break;
    case 12:
        pLaCapture->SetNewData(true);
        pLaCapture->SetDataPresent(true);
        break;
    case 16:
        // The filter is about to work on the data, so the decoders must have ended, not just been
        // asked to stop.
        pWaveformArea->StopDecodeAndWait();
        ClearTransitionReport();
        break;
    case 20:
    case 21:
        // Withdraws the stop request before decoding starts again, which it would otherwise still
        // apply to.
        pWaveformArea->ClearDecodeStopRequest();
        pWaveformArea->onRefreshDecode();
        break;
    default:
        break;
    }
}

// The dialog's result is not looked at: the slot may have changed or not, and the parts are told
// the present state either way. The channel count is pods times channels per pod, so 2 pods of 16
// give 32.
void LaSubWindow::onConnectDevice()
{
    {
        PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, this, this);
        dialog.exec();
    }
    pLaCapture->setVMIndex(iVMIndex);
    UpdateToolbarForDevice(iVMIndex != 10);
    const int pods = VirtualSubWindow::GetPodCount();
    const int channels = pods * VirtualSubWindow::GetChannelsPerPod();
    pToolBar->on_DeviceTypeChanged(channels, pods);
    pWaveformArea->OnDeviceTypeChanged(channels, pods);
    pToolBar->RefreshForDevice(iUsbType, true);
}

void LaSubWindow::on_ChechVMConnect()
{
    // The timer rests during the tick and is started again on the ways out, so a slow device call
    // cannot let ticks pile up. An iVMIndex of 10 means no device; lower values are device slots.
    // A requested reset goes ahead of a running file job.
    tmStatus.stop();
    const bool fileJob = pShell && pShell->FileJobRunning();
    if (fResetRequested) {
        SetDeviceSerial(strDeviceSN);
        DeviceLib::paDisConnectDev(iVMIndex, 1);
        iVMIndex = 10;
        pLaCapture->setVMIndex(10);
        fResetRequested = false;
        // A controller that lost its device asks for the reset: the page
        // shows the disconnection on this tick, not the next.
        UpdateConnectionStatus();
    } else if (fileJob) {
        DeviceLib::paSetWatchDog(iVMIndex, 0);
        // The file job's end restarts the status timer with the page.
        tmStatus.start(kStatusInterval);
        return;
    } else if (iVMIndex < 10) {
        if (DeviceLib::paIsConnectDev(iVMIndex) < 0) {
            fRepeatCapture = false;
            pLaCapture->SetRepeatCapture(false);
            pLaCapture->RequestStop();
            SetDeviceSerial(strDeviceSN);
            // Needs the slot that is being given up, so it comes before iVMIndex is set to 10.
            DeviceLib::paDisConnectDev(iVMIndex, 1);
            iVMIndex = 10;
            pLaCapture->setVMIndex(10);
        }
        UpdateConnectionStatus();
        // The first tick that reaches a connection check unlocks the toolbar and start keys, with
        // or without a device. A tick spent on a reset or a file job leaves this to a later one.
        if (fFirstTick) {
            fFirstTick = false;
            pToolBar->setEnabled(true);
            fStartKeysLocked = false;
        }
    } else {
        UpdateConnectionStatus();
        if (fFirstTick) {
            fFirstTick = false;
            pToolBar->setEnabled(true);
            fStartKeysLocked = false;
        }
        QString serial = strDeviceSN;
        // The tests run from left to right, so a reconnection is tried only with a remembered
        // serial number and when one is due. It works on a copy, and strDeviceSN changes only on
        // success.
        if (!strReconnectSN.isEmpty() && IsReconnectDue() && ReconnectBySerial(iVMIndex, serial)) {
            strDeviceSN = serial;
            if (DeviceLib::SelectProtocol(iVMIndex, quint32(iProtocolID))) {
                OnDeviceSelected();
                UpdateConnectStatus(true, true);
            } else {
                ReloadDeviceLibraryWhenIdle();
            }
        }
    }
    tmStatus.start(kStatusInterval);
}

void LaSubWindow::onUpdateZoomWindow(qint32 selection)
{
    QLabel *label = ui->lbZoomWfm;
    if (selection == -1) {
        label->hide();
        i64ZoomMode = -1;
        return;
    }
    label->show();
    const int height = pWaveformArea->CalcLabelPopupHeight(selection);
    label->setFixedHeight(height);
    // The width is kept at 1 or more because a label not yet laid out may report 0, and a pixmap
    // without width is null. The picture is kept without mask and cursors, which onZoomUpdate_Mask
    // draws over it.
    pixZoomWindow = pWaveformArea->RenderZoomWindowPixmap(selection, std::max(1, label->width()), height);
    onZoomUpdate_Mask();
    i64ZoomMode = selection;
}

// Renders the kept selection anew; if that is -1, the window stays hidden.
void LaSubWindow::onZoomUpdate_Entire()
{
    onUpdateZoomWindow(qint32(i64ZoomMode));
}

void LaSubWindow::onZoomUpdate_Mask()
{
    if (pixZoomWindow.isNull())
        return;
    // Drawing on a copy leaves the rendered waveform unmarked, so a moved view or cursor needs
    // only this step and no new rendering. The inner block ends the painter before the label takes
    // the pixmap.
    QPixmap copy = pixZoomWindow;
    {
        QPainter painter(&copy);
        pWaveformArea->DrawZoomViewMask(&painter, copy.width(), copy.height());
        pWaveformArea->DrawZoomCursorLines(&painter, copy.width(), copy.height());
    }
    ui->lbZoomWfm->setPixmap(copy);
}

void LaSubWindow::onZoomWndMouseEvent(QEvent *event)
{
    pWaveformArea->ZoomWindowMouseEvent(event, ui->lbZoomWfm->width());
}

bool LaSubWindow::ReloadAfterLoad()
{
    // The views take back what the load brought: what they report meanwhile
    // is no edit.
    PageChangeWatch::Rebuild rebuilding(m_changes);
    // A swap-in takes the short way; the full rebuild below is for a loaded file. The return value
    // is false when no reload was pending or no file path is set.
    if (fSwapReloadPending) {
        on_ReloadZoomWndAndReport();
        fSwapReloadPending = false;
        pToolBar->RefreshForDevice(iUsbType, true);
        ShowDataNotice();
        return true;
    }
    if (!fFileReloadPending)
        return false;
    if (strFilePath.isEmpty()) {
        pToolBar->RefreshForDevice(iUsbType, true);
        fFileReloadPending = false;
        return false;
    }
    pWaveformArea->RebuildAfterLoad();
    pCursorMeas->ApplyLoadedPairs();
    pLaCapture->ApplyTriggerSettings(false);
    UpdateToolbarForDevice(iVMIndex != 10);
    onUpdateZoomWindow(qint32(i64ZoomMode));
    pToolBar->on_UpdateZoomWnd(int(i64ZoomMode));
    fFileReloadPending = false;
    UpdateReportControls(false, true);
    if (!pReportView->SourceModel() && !pWaveformArea->HasDecodeLabel())
        RefreshTransitionReport(true);
    else
        RefreshTransitionReport(false);
    pToolBar->RefreshForDevice(iUsbType, true);
    int dsoCount = 0;
    LA_DSO_CHANNEL *dso = pLaCapture->GetDsoChannels(&dsoCount);
    pWaveformArea->SetDsoChannels(dso, dsoCount);
    pCursorMeas->SampleRateChanged(pLaCapture->CurrentSampleRate());
    onCaptureProgress(0, 12);
    // Recorded after the loaded settings have been applied, because later edits are judged against
    // this state.
    m_changes.KeepSettings(StoredSettings());
    if (fWaveformTruncated) {
        fWaveformTruncated = false;
        const QString text =
            pWaveformArea->Store()->IsEmpty()
                ? tr("Unable to allocate minimum required size for display this waveform file!!")
                : tr("Cannot reload full waveform size due to system limitation!!");
        // Shows the stored notice as detail and uses it up, so the plain call that follows opens
        // no second box.
        ShowDataNotice(text);
    }
    ShowDataNotice();
    return true;
}

void LaSubWindow::ShowDataNotice(const QString &text)
{
    const QString detail = strDataNotice;
    if (text.isEmpty() && detail.isEmpty())
        return;
    // Cleared before the box opens, since exec() runs an event loop in which this method could be
    // called again.
    strDataNotice.clear();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Wavecrafter 3000 series"),
                    text.isEmpty() ? detail : text, QMessageBox::NoButton, this);
    if (!text.isEmpty())
        box.setInformativeText(detail);
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    yes->setFont(QFont(QStringLiteral("Arial"), 9));
    box.exec();
}

void LaSubWindow::on_ReloadZoomWndAndReport()
{
    // A swap-in leaves widgets untouched: only the rows came back.
    pWaveformArea->onDataUpdate();
    pLaCapture->ApplyTriggerSettings(false);
    UpdateToolbarForDevice(iVMIndex != 10);
    onUpdateZoomWindow(qint32(i64ZoomMode));
    pToolBar->on_UpdateZoomWnd(int(i64ZoomMode));
    UpdateReportControls(false, true);
    // With a report shown or a decode label present, only that content is renewed: the transition
    // report for kind 1, otherwise the decoding if there is a label. With neither, the transition
    // report is built.
    if (pReportView->SourceModel() || pWaveformArea->HasDecodeLabel()) {
        if (iReportKind == 1)
            RefreshTransitionReport(false);
        else if (pWaveformArea->HasDecodeLabel())
            pWaveformArea->onRefreshDecode();
    } else {
        RefreshTransitionReport(true);
    }
    pWaveformArea->update();
}
