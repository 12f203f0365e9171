/*
 * Assembles the logic analyzer page from toolbar, capture controller, waveform area, status bar
 * and report views, and keeps them in step. The constructor creates the parts, and WireChildren
 * then joins them: toolbar signals go to the controller, the waveform area or this window, and
 * results come back the same way. After that the methods mostly pass page events on, such as a new
 * device, changed settings, keys or a resize. The destructor stops jobs, timer and polling before
 * it deletes the parts they work with.
 */
#include "lapage/ui/LaSubWindow.h"

#include "app/core/EnvSettings.h"
#include "app/core/cMemManager.h"
#include "app/kit/HintMsgWidget.h"
#include "app/kit/VxTableView.h"
#include "decode/core/DecoderPluginListCatalog.h"
#include "decode/core/LaMeasReport.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/ui/LaCaptureDialogs.h"
#include "dso/core/DsoStackLink.h"
#include "lapage/core/StateClockEdit.h"
#include "lapage/ui/LaSubWindowForm.h"
#include "page/core/PageShell.h"
#include "page/ui/EventRedirector.h"
#include "page/ui/KeyEventRedirector.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kStatusLabelStyle[] = "border:1px solid grey; border-radius: 5px";
constexpr int kDefaultLabels = 4;
constexpr int kCaptureTab = 1;

} // namespace

LaSubWindow::LaSubWindow(PageShell *shell)
    : VirtualSubWindow(shell), ui(std::make_unique<LaSubWindowForm>())
{
    // Creates the form's widgets; the ui pointers used below are not valid before this call.
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    pToolBarArea = ui->toolBar;
    iPageKind = LogicAnalyzerPage;

    pMeasReport = new LaMeasReport(this);

    const int pods = VirtualSubWindow::GetPodCount();
    // The toolbar and the waveform area must be given the same two numbers; 4 pods of 8 channels
    // make 32. OnDeviceSelected works them out again when the device changes.
    const int channels = pods * VirtualSubWindow::GetChannelsPerPod();
    // The program's plug-in lists: the decoder entries of the add menu, the
    // binding of decode labels, their recall and the text search read them.
    pWaveformArea =
        new WaveformArea(false, channels, pods, ui->arWaveArea, &DecoderPluginListCatalog::Instance());
    pWaveformArea->SetHost(this);
    // Goes to the front of the row and takes the spare width through its stretch of 1.
    ui->horizontalLayout_2->insertWidget(0, pWaveformArea, 1);
    pWaveformArea->show();

    pLaCapture = new KDN_LaCapture(this, nullptr, this);
    pDsoLink = new DsoStackLink(this);
    // The controller works with the link through this pointer, so the destructor deletes the
    // controller before the link.
    pLaCapture->SetScopeLink(pDsoLink);

    pToolBar = new LaToolBar(this);
    pToolBar->SetupForPageKind(false);
    pToolBar->AttachWaveformArea(pWaveformArea);
    // The toolbar is positioned by hand over the form's toolBar widget, here and again at each
    // resize.
    PlaceToolBar();
    pToolBar->show();
    UpdateToolbarForDevice(iVMIndex != 10);
    pToolBar->on_DeviceTypeChanged(channels, pods);

    pHintWidget = new HintMsgWidget(this);
    pHintWidget->hide();
    // Has to run before WireChildren, which connects pCursorMeas.
    BuildStatusBar();

    pReportView = new VxTableView(this);
    ui->verticalLayout->addWidget(pReportView);
    pReportView->hide();
    // Both report tables lead to the same slot, so a double click acts alike in either.
    connect(ui->tbMeasReport, &QTableView::doubleClicked, this, &LaSubWindow::onReportDoubleClicked);
    connect(pReportView, &VxTableView::doubleClicked, this, &LaSubWindow::onReportDoubleClicked);
    stSaveOptions.Reset();

    // Needs the toolbar, the waveform area, the controller and the cursor display to exist. The
    // default labels come after it, so that signals sent while they are added already have their
    // receivers.
    WireChildren();

    // The page as it is made is no edit of it.
    PageChangeWatch::Rebuild building(m_changes);
    // The Rebuild object above lives until the constructor returns, so it spans the remaining
    // set-up as well as these rows.
    for (int i = 0; i < kDefaultLabels; ++i)
        pWaveformArea->onAddDefaultLabel();
    // The rows were added before the area had its size, which scrolled
    // them as if the view were empty: a new page starts at its first row.
    pWaveformArea->VerticalBar()->setValue(0);

    pToolBar->SetCurrentTab(kCaptureTab);
    ui->cbReportSelect->hide();
    ui->lbZoomWfm->hide();
    i64ZoomMode = 1;

    // The report controls wait for a report.
    for (QWidget *w : {static_cast<QWidget *>(ui->tbSaveReport), static_cast<QWidget *>(ui->tbMeasRpt),
                       static_cast<QWidget *>(ui->lbSearch), static_cast<QWidget *>(ui->edReportSearch),
                       static_cast<QWidget *>(ui->tbSearchDown), static_cast<QWidget *>(ui->tbSearchUp),
                       static_cast<QWidget *>(ui->cbSearchColSel), static_cast<QWidget *>(ui->pbDecodeRpt),
                       static_cast<QWidget *>(ui->tbTransReport)})
        w->setEnabled(false);
    ui->tbRefresh->hide();

    // A tool button does not take ownership of its menu, so this window is made the parent of
    // both.
    pTransRptMenu = new QMenu(this);
    pDecodeRptMenu = new QMenu(this);
    BuildTransReportMenu();
    ui->tbTransReport->setMenu(pTransRptMenu);
    connect(pTransRptMenu, &QMenu::triggered, this, &LaSubWindow::onTransRptMenuSel);
    connect(pDecodeRptMenu, &QMenu::triggered, this, &LaSubWindow::onDecodeRptMenuSel);
    connect(ui->cbReportSelect, &QComboBox::currentTextChanged, this, &LaSubWindow::onDecodeReportSel);
    ui->edReportSearch->setStyleSheet(QStringLiteral("QLineEdit:focus{ background: rgb(0, 255, 255); }"));
    ui->tbTransReport->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{ image: url(none.jpg); }"));

    pZoomRedirector = new EventRedirector(this);
    // A label has no signal for mouse events; the filter turns them into sigMouseEvent for the
    // zoom window.
    ui->lbZoomWfm->installEventFilter(pZoomRedirector);
    connect(pZoomRedirector, &EventRedirector::sigMouseEvent, this, &LaSubWindow::onZoomWndMouseEvent);
    pKeyRedirector = new KeyEventRedirector(this);
    // Keys pressed while the column box has the focus would not reach this window by themselves.
    // They are forwarded to onRedirKeyEvent, so that shortcuts such as F3 work from there too.
    ui->cbSearchColSel->installEventFilter(pKeyRedirector);
    connect(pKeyRedirector, &KeyEventRedirector::sigKeyEvent, this, &LaSubWindow::onRedirKeyEvent);

    // Enabled by the first status tick.
    pToolBar->setEnabled(false);
    // Kept as the table's own delegate, taken before another one is set.
    pPlainDelegate = ui->tbMeasReport->itemDelegate();
    // Lets the page take the keyboard focus by tab, click or wheel, without which keyPressEvent
    // would get no keys of its own.
    setFocusPolicy(Qt::WheelFocus);
    // Comes last, so that what is kept are the settings as the set-up above has left them.
    m_changes.KeepSettings(StoredSettings());
}

LaSubWindow::~LaSubWindow()
{
    // Jobs, timer and polling end before anything is deleted, since they would otherwise go on
    // working with parts that are gone.
    EndReportJobs();
    tmStatus.stop();
    if (pLaCapture)
        pLaCapture->StopPolling();
    // The parts are deleted by hand to fix the order; left to Qt, they would go only after this
    // class's own members. Each delete takes the object off the window's child list, so it is not
    // deleted twice. The cleared pointers let methods that test them, such as PlaceToolBar, return
    // early if called during the teardown.
    delete pToolBar;
    pToolBar = nullptr;
    delete pLaCapture;
    pLaCapture = nullptr;
    delete pDsoLink;
    pDsoLink = nullptr;
    delete pReportView;
    delete pWaveformArea;
}

void LaSubWindow::BuildStatusBar()
{
    // Both labels show dashes as a placeholder until there is something to report.
    pConnectionLabel = new QLabel(QStringLiteral("------"), this);
    pDeviceLabel = new QLabel(QStringLiteral("------"), this);
    for (QLabel *label : {pConnectionLabel, pDeviceLabel}) {
        label->setStyleSheet(QLatin1String(kStatusLabelStyle));
        ui->statusbar->addWidget(label);
    }
    pProgressBar = new QProgressBar(this);
    // 10000 steps let the bar move by a hundredth of a percent: a value of 2550 stands for 25.5 %.
    pProgressBar->setRange(0, 10000);
    pProgressBar->setValue(0);
    pProgressBar->setTextVisible(true);
    ui->statusbar->addWidget(pProgressBar, 5);
    pCancelButton = new QToolButton(this);
    pCancelButton->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    connect(pCancelButton, &QToolButton::clicked, this, &LaSubWindow::onStopButtonClicked);
    ui->statusbar->addWidget(pCancelButton);
    pCancelButton->hide();
    pCursorMeas = new LaCursorMeas(this);
    // Permanent widgets sit at the right end and are not covered by temporary status messages. The
    // stretch of 2 against the progress bar's 5 leaves the bar the larger share.
    ui->statusbar->addPermanentWidget(pCursorMeas, 2);
}

// Makes the connections between the parts in one place. Slots on one signal run in the order they
// are connected, so where a signal has several receivers, moving a line can change which one sees
// the other's result.
void LaSubWindow::WireChildren()
{
    LaToolBar *bar = pToolBar;
    WaveformArea *area = pWaveformArea;
    KDN_LaCapture *capture = pLaCapture;

    // The slot is overloaded; QOverload<> picks the form without arguments.
    connect(bar, &LaToolBar::sigAddLabel_clicked, area, QOverload<>::of(&WaveformArea::onAddDefaultLabel));
    connect(bar, &LaToolBar::sigOnChInfoChanged, area, &WaveformArea::onLabelUpdate);
    connect(bar, &LaToolBar::sigDelLabel_clicked, area, &WaveformArea::onDelLabelOptionClicked);
    connect(bar, &LaToolBar::sig_bnLaProtocolSetting_clicked, area,
            &WaveformArea::onbnProtocolSettingClicked);
    connect(bar, &LaToolBar::sig_bnSaveAsPGVFile_Clicked, area, &WaveformArea::onbnSaveAsPGVFileClicked);
    connect(bar, &LaToolBar::sig_bnBatchCvt_Clicked, this, &LaSubWindow::on_BatchConvert);

    connect(bar, &LaToolBar::sig_bnConnectDevice_clicked, this, &LaSubWindow::onConnectDevice);
    connect(bar, &LaToolBar::sig_bnStartCapture_clicked, this, &LaSubWindow::onStartCapture);
    connect(bar, &LaToolBar::sig_bnRepeatCapture_clicked, this, &LaSubWindow::onRepeatStartCapture);
    connect(bar, &LaToolBar::sig_bnStopCapture_clicked, this, &LaSubWindow::onStopCapture);
    connect(bar, &LaToolBar::sig_UpdateZoomWnd, this, &LaSubWindow::onUpdateZoomWindow);
    connect(bar, &LaToolBar::sig_QuickEnvSelectDAZ, this, &LaSubWindow::on_QuickEnvSelDAZ);
    connect(bar, &LaToolBar::sig_QuickEnvSelectLA, this, &LaSubWindow::on_QuickEnvSelLA);

    connect(bar, &LaToolBar::sig_bnLaMemory_clicked, capture, &KDN_LaCapture::onMemoryChanged);
    // The threshold signal exists with one and with two values. Each form is connected to the
    // setter of the same shape, and each needs its own connection to OnSettingsMaybeEdited further
    // down.
    connect(bar, QOverload<int>::of(&LaToolBar::sig_ThresholdChanged), capture,
            QOverload<int>::of(&KDN_LaCapture::setThreshold));
    connect(bar, QOverload<int, int>::of(&LaToolBar::sig_ThresholdChanged), capture,
            QOverload<int, int>::of(&KDN_LaCapture::setThreshold));
    connect(bar, &LaToolBar::sig_LaChModeChanged, capture, &KDN_LaCapture::setChannelMode);
    connect(bar, &LaToolBar::sig_SampleRateChanged, capture, &KDN_LaCapture::setSampleRate);
    connect(bar, &LaToolBar::sig_TrigTypeSelected, capture, &KDN_LaCapture::on_TriggerSetting);
    connect(bar, &LaToolBar::sig_UpdateClkMode, capture, &KDN_LaCapture::setClockMode);
    connect(bar, &LaToolBar::sig_GlitchFilter_clicked, capture, &KDN_LaCapture::onGlitchFilterChanged);
    connect(bar, &LaToolBar::sig_SWGlitchFilter_clicked, capture, &KDN_LaCapture::onSWGlitchFilterChanged);
    connect(bar, &LaToolBar::sig_UpdateSchmitt, capture, &KDN_LaCapture::onUpdateSchmitt);
    connect(bar, &LaToolBar::sig_PhaseSet_clicked, capture, &KDN_LaCapture::onPhaseSetting);
    connect(capture, &KDN_LaCapture::sig_UpdateDsoInfo, bar, &LaToolBar::on_DsoDataUpdate);
    connect(bar, &LaToolBar::sigConnectDSO_Clicked, capture, &KDN_LaCapture::on_ConnectDSO);
    connect(capture, &KDN_LaCapture::sig_UpdateCaptureInfo, bar, &LaToolBar::on_LaCaptureInfoUpdate);
    connect(capture, &KDN_LaCapture::sig_UpdateMemory, bar, &LaToolBar::on_LaRecLengthUpdate);
    connect(capture, &KDN_LaCapture::sig_SWFilterDisplayUpdate, bar, &LaToolBar::onSWFilterDisplayUpdate);
    connect(this, &LaSubWindow::sig_SWFilterDisplayUpdate, bar, &LaToolBar::onSWFilterDisplayUpdate);
    connect(capture, &KDN_LaCapture::sig_UpdateGlitchFilter, bar, &LaToolBar::on_UpdateGlitchFilter);
    connect(capture, &KDN_LaCapture::sig_UpdateGlitchFilterData, area, &WaveformArea::onUpdateChGlitchFilter);

    WireToolbarToMainWindow(true);
    // The shell's window is the context object, so the connection ends when that window goes. A
    // page without a shell does not make it.
    if (PageShell *shell = pShell)
        connect(capture, &KDN_LaCapture::sig_UpdateDsoInfo, shell->ShellWindow(),
                [shell, this](const QString &serial, int channels) { shell->DsoStackUpdated(this, serial, channels); });

    connect(capture, &KDN_LaCapture::ClearRunning, this, &LaSubWindow::onFinishedCapture);
    // Capture, waveform conversion and decoding report through the same slot and so share one
    // progress bar.
    connect(capture, &KDN_LaCapture::UpdateCaptureProgress, this, &LaSubWindow::onCaptureProgress);
    connect(capture, &KDN_LaCapture::sig_UpdateWFTConvertProgress, this, &LaSubWindow::onCaptureProgress);
    // A capture that lost its device ends without the steps of a finished
    // one; the status tick shows the disconnection.
    connect(capture, &KDN_LaCapture::sig_CaptureDeviceLost, this, &LaSubWindow::onCaptureBrokenOff);
    // Takes the same way out as a lost device, not the one through onFinishedCapture.
    connect(capture, &KDN_LaCapture::sig_CaptureUnread, this, &LaSubWindow::onCaptureBrokenOff);
    // The controller passes on warnings of its worker threads: queued, so
    // that the box is always made on the GUI thread, after the emitter's
    // work is done.
    connect(capture, &KDN_LaCapture::sig_CaptureWarning, this, &LaSubWindow::onCaptureWarning,
            Qt::QueuedConnection);
    connect(this, &VirtualSubWindow::sig_UpdateVMIndex, capture, &KDN_LaCapture::setVMIndex);
    // The main window's exit stops a running capture first.
    connect(this, &VirtualSubWindow::sig_StopCapture, this, &LaSubWindow::onStopCapture);
    connect(area, &WaveformArea::sig_CursorUpdate, bar, &LaToolBar::on_CursorUpdate);
    connect(area, &WaveformArea::sig_UpdateDsoStackInfo, bar, &LaToolBar::on_DsoStackInfoUpdate);
    connect(bar, &LaToolBar::sigResetDsoPhase, area, &WaveformArea::on_ResetDsoPhase);
    connect(area, &WaveformArea::sig_CursorUpdate, pCursorMeas, &LaCursorMeas::onCursorUpdate);
    // The connection above only brings later changes, so the display is given the current cursor
    // state once by hand.
    pCursorMeas->onCursorUpdate(&area->Model().cursors.info);
    connect(area, &WaveformArea::sig_CursorMoved, pCursorMeas, &LaCursorMeas::onCursorMoved);
    connect(area, &WaveformArea::sig_CursorMoved, this, &LaSubWindow::on_CursorMoved);
    connect(area, &WaveformArea::sig_ChannelMaskUpdate_128, capture, &KDN_LaCapture::setChannelMask_128);
    connect(capture, &KDN_LaCapture::UpdateTrigCursorPos, area, &WaveformArea::onTrigCursorPosChanged);
    connect(capture, &KDN_LaCapture::sig_UpdateDsoInfo, area, &WaveformArea::onDsoStackInfoUpdate);
    // The records are fetched anew at each signal, because the earlier ones have been replaced.
    // GetDsoChannels returns the array and fills in the count, and both go to the waveform area
    // together.
    connect(capture, &KDN_LaCapture::sig_DsoChannelsReplaced, area, [capture, area] {
        int count = 0;
        LA_DSO_CHANNEL *records = capture->GetDsoChannels(&count);
        area->SetDsoChannels(records, count);
    });
    connect(capture, &KDN_LaCapture::sig_UpdatePodBMapping, area, &WaveformArea::onUpdatePodBMapping);
    connect(capture, &KDN_LaCapture::sig_UpdatePodConnectMask, area, &WaveformArea::onUpdatePodConnectMask);
    // Queued, so the request arrives only after the controller has returned from the code that
    // raised it.
    connect(capture, &KDN_LaCapture::sig_ResetDevice, this, &LaSubWindow::onRequestResetDevice,
            Qt::QueuedConnection);
    connect(capture, &KDN_LaCapture::sig_UpdateCaptureTime, area, &WaveformArea::onUpdateCaptureTime);
    connect(area, &WaveformArea::sig_UpdateDecodeProgress, this, &LaSubWindow::onCaptureProgress);
    connect(area, &WaveformArea::sig_UpdateDecodeReport, this, &LaSubWindow::onReportWindowUpdate);
    connect(area, &WaveformArea::sig_UpdateTimeStamp, this, &LaSubWindow::onReportWindowScrollTS);
    connect(area, &WaveformArea::sig_ShowLastSelectedReport, this, &LaSubWindow::onShowLastSelReport);
    connect(bar, &LaToolBar::sig_bnSaveRptClicked, this, &LaSubWindow::on_tbSaveReport_clicked);
    connect(area, &WaveformArea::sig_SetToolbarDisable, this, &LaSubWindow::onSetToolbarDisable);
    connect(this, &LaSubWindow::UpdateDisplayTS, area, &WaveformArea::onSetCenterTimeStamp);
    connect(area, &WaveformArea::sig_LabelUpdate, this, &LaSubWindow::on_LabelChanged);
    connect(area, &WaveformArea::sig_DecodeLabelUpdate, this, &LaSubWindow::on_DecodeLabelModified);
    connect(area, &WaveformArea::sig_OpenChannelSetting, this, &LaSubWindow::onOpenChannelSetting);
    connect(area, &WaveformArea::sig_OpenBusSetting, this, &LaSubWindow::onOpenBusSetting);
    connect(capture, &KDN_LaCapture::sig_UpdateMappingPort, area, &WaveformArea::onUpdateMappingPort);
    connect(capture, &KDN_LaCapture::sig_DataChange, this, &VirtualSubWindow::On_DataChange);
    // Edits of what the page file stores mark the page changed: label and
    // decoder edits (sig_DataChange), cursors added, deleted, placed or
    // moved, and the capture settings. The settings are looked at after the
    // controller has applied the toolbar's choice, so these come last.
    connect(area, &WaveformArea::sig_DataChange, this, &LaSubWindow::OnPartEdited);
    connect(area, &WaveformArea::sig_CursorUpdate, this, &LaSubWindow::OnPartEdited);
    connect(area, &WaveformArea::sig_CursorMoved, this, &LaSubWindow::OnPartEdited);
    connect(bar, &LaToolBar::sig_bnLaMemory_clicked, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, QOverload<int>::of(&LaToolBar::sig_ThresholdChanged), this,
            &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, QOverload<int, int>::of(&LaToolBar::sig_ThresholdChanged), this,
            &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_LaChModeChanged, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_SampleRateChanged, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_TrigTypeSelected, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_UpdateClkMode, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_GlitchFilter_clicked, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_SWGlitchFilter_clicked, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_UpdateSchmitt, this, &LaSubWindow::OnSettingsMaybeEdited);
    connect(bar, &LaToolBar::sig_PhaseSet_clicked, this, &LaSubWindow::OnSettingsMaybeEdited);
}

// Lays the toolbar over the form's placeholder: width from the placeholder, position unchanged,
// height at least 130. A placeholder of 1200 by 90 gives 1200 by 130, one of 1200 by 150 keeps its
// 150.
void LaSubWindow::PlaceToolBar()
{
    // A resize can arrive before the toolbar is created or after the destructor has cleared it.
    if (!pToolBar)
        return;
    const QRect area = ui->toolBar->geometry();
    pToolBar->setGeometry(pToolBar->x(), pToolBar->y(), area.width(), std::max(area.height(), 130));
    // Keeps it above sibling widgets that occupy the same area.
    pToolBar->raise();
}

void LaSubWindow::resizeEvent(QResizeEvent *e)
{
    VirtualSubWindow::resizeEvent(e);
    PlaceToolBar();
    // Posted, not called, so the zoom window is redrawn after this resize has been dealt with. Qt
    // takes ownership of the event, which is why it is created with new.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EventZoomRefresh)));
}

bool LaSubWindow::event(QEvent *e)
{
    // Second half of resizeEvent: redraws with the zoom mode set at that moment and reports the
    // event as handled.
    if (e->type() == QEvent::Type(EventZoomRefresh)) {
        onUpdateZoomWindow(qint32(i64ZoomMode));
        return true;
    }
    return VirtualSubWindow::event(e);
}

// On a language change the form's texts are renewed first, then those of the parts that set their
// own. Other changes are left to the base class.
void LaSubWindow::changeEvent(QEvent *e)
{
    VirtualSubWindow::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    ui->retranslateUi(this);
    RetranslateToolbarToggle();
    pToolBar->RetranslateUi();
    pWaveformArea->RetranslateUi();
    // Repeats the last progress report, so that its text is built again in the new language.
    onCaptureProgress(dbLastProgress, iLastStage);
}

void LaSubWindow::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F:
        // F without Ctrl leaves the switch and is ignored like an unknown key.
        if (e->modifiers() & Qt::ControlModifier) {
            ui->edReportSearch->setFocus();
            return;
        }
        break;
    case Qt::Key_Escape:
        onStopCapture();
        return;
    case Qt::Key_F3:
        StartReportSearch(e->modifiers() & Qt::ShiftModifier);
        return;
    case Qt::Key_F8:
        // F8 counts as handled during a capture too, but then shows nothing.
        if (!fCaptureRunning)
            ShowDeviceInfo();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The lock covers both uses of Enter, so neither a search nor a capture starts while it is
        // set.
        if (fStartKeysLocked)
            return;
        // With the cursor in the search field, Enter searches and must not start a capture.
        if (ui->edReportSearch->hasFocus()) {
            StartReportSearch(e->modifiers() & Qt::ShiftModifier);
            return;
        }
        onStartCapture();
        // Takes the focus back from whichever child had it, so the next key, such as Escape to
        // stop, comes here.
        setFocus();
        return;
    default:
        break;
    }
    // Lets the parent widget have keys this page does not use.
    e->ignore();
}

// Passes on presses only; acting on the release as well would run each shortcut twice. The type
// check also makes the cast to QKeyEvent valid.
void LaSubWindow::onRedirKeyEvent(QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        keyPressEvent(static_cast<QKeyEvent *>(event));
}

// ------------------------------------------------------------ operations

bool LaSubWindow::OnDeviceSelected()
{
    pLaCapture->setVMIndex(iVMIndex);
    // The demo label names the model; a listed device's name comes with it.
    QString model;
    // strDeviceModel changes only if the read succeeds, so a failed read leaves the earlier name
    // in place.
    if (DeviceLib::ReadInfoText(iVMIndex, int(DeviceInfoItem::ModelName), DeviceInfoLayout::kModelNameSize,
                                &model))
        strDeviceModel = model;
    const int pods = VirtualSubWindow::GetPodCount();
    const int channels = pods * VirtualSubWindow::GetChannelsPerPod();
    // The toolbar and the waveform area get the new counts together, so that their channels keep
    // matching.
    pToolBar->on_DeviceTypeChanged(channels, pods);
    pWaveformArea->OnDeviceTypeChanged(channels, pods);
    return true;
}

void LaSubWindow::UpdateConnectionStatus()
{
    // Both conditions are needed: index 3 with an unknown USB type still counts as not connected.
    const bool connected = iVMIndex < 10 && iUsbType != UsbUnknown;
    UpdateConnectStatus(connected, false);
    // When disconnected, only the status is updated and the toolbar keeps its last device
    // settings.
    if (connected)
        pToolBar->RefreshForDevice(iUsbType, false);
}

// Acts on the two settings this page applies at once and passes over other items in the list.
void LaSubWindow::OnEnvSettingsChanged(const QList<int> &items)
{
    for (int item : items) {
        if (item == EnvDefaultLabelHeight)
            pWaveformArea->ApplyLabelHeightSetting();
        else if (item == EnvDisplayRowNumberInDecodeReport)
            ApplyRowNumberSetting();
    }
}

void LaSubWindow::ClearWaveform()
{
    // The page is being deactivated on the file-job thread: the GUI thread
    // must not draw the data while it goes, nor afterwards until swap-in.
    if (pWaveformArea)
        pWaveformArea->ClearFromFileJob(true);
}

void LaSubWindow::ForceStopDecode()
{
    if (pWaveformArea)
        pWaveformArea->onForceStopDecode();
}

// Takes the last part of the path, with either kind of slash: "C:/work/a.dat" with unsaved changes
// gives "Logic Analyzer-a.dat*". Without changes a space stands in place of the star, and an empty
// path gives an empty name.
QString LaSubWindow::GetWindowTitle() const
{
    QString path = strFilePath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QString name = parts.isEmpty() ? QString() : parts.last();
    // Both values go into one arg call, so a file name that itself contains "%2" is not filled in
    // by the second.
    return tr("Logic Analyzer-%1%2").arg(name, fDataChanged ? QStringLiteral("*") : QStringLiteral(" "));
}

QString LaSubWindow::GetReportIcon() const
{
    return QStringLiteral(":/icon/res/RVO_LARpt.png");
}

bool LaSubWindow::CaptureInMemory() const
{
    return pWaveformArea && !pWaveformArea->Store()->IsEmpty();
}

// Running capture, saving and decoding each make the page busy on their own.
bool LaSubWindow::IsBusy() const
{
    return fCaptureRunning || fSaving || (pWaveformArea && pWaveformArea->IsDecoding());
}

qint64 LaSubWindow::GetSampleRate() const
{
    return pLaCapture ? qint64(pLaCapture->CurrentSampleRate()) : 0;
}

int LaSubWindow::GetChannelGroupCount() const
{
    return StateClockEdit::ClockCountForChannels(VirtualSubWindow::GetPodCount() *
                                                 VirtualSubWindow::GetChannelsPerPod());
}

void LaSubWindow::UpdateStoreMode(int records)
{
    // Only the choice is made here: the loader applies it to the store it
    // fills, so the rows in memory stay as they are until the load is whole.
    const qint64 bytesPerRow = pWaveformArea->Store()->BytesPerRow();
    // Each row is counted with 8 bytes on top of its data, and the result is rounded down to whole
    // MiB. 100,000,000 rows of 16 bytes need 2,400,000,000 bytes, or 2288 MiB: a budget of
    // 2,097,152 KiB (2048 MiB) leads to a file-backed store, one of 4,194,304 KiB (4096 MiB) keeps
    // the rows in memory.
    const qint64 needMiB = qint64(records) * (bytesPerRow + 8) / 1048576;
    const qint64 budgetKiB = BudgetKiB();
    // An unknown budget gives file-backed lists, which any memory can hold.
    pWaveformArea->Model().fileBackedStore = budgetKiB <= 0 || budgetKiB / 1024 < needMiB;
}

QString LaSubWindow::UnfilteredRowsPath() const
{
    return pLaCapture ? pLaCapture->UnfilteredRowsPath() : QString();
}

// The waveform area itself serves as the label context, so the result must not be used after the
// page is gone.
LaLabelContext *LaSubWindow::LabelContext()
{
    return pWaveformArea;
}

bool LaSubWindow::RunGlitchFilterDialog(QWidget *parent, GlitchFilterSetting &setting, quint64 baseRate,
                                        int channels)
{
    // Without a parent from the caller, the dialog belongs to this page.
    return LaCaptureDialogs::RunGlitchFilter(parent ? parent : this, setting, baseRate, channels);
}

bool LaSubWindow::RunSWGlitchFilterDialog(QWidget *parent, SwFilterSetting &setting, int channels)
{
    return LaCaptureDialogs::RunSWGlitchFilter(parent ? parent : this, setting, channels);
}

// Refreshes the figure at each call, so two calls can differ. The shell's manager is preferred;
// without one, a local manager is made for this single reading.
qint64 LaSubWindow::BudgetKiB()
{
    if (pShell && pShell->MemoryManager())
        return qint64(pShell->MemoryManager()->RefreshMemoryInfo());
    cMemManager own;
    return qint64(own.RefreshMemoryInfo());
}

qint64 LaSubWindow::MemoryBudgetBytes()
{
    const qint64 kib = BudgetKiB();
    // Turns KiB into bytes, 2048 into 2,097,152, and gives -1 for an unknown budget so that it
    // cannot be taken for a size.
    return kib > 0 ? kib * 1024 : -1;
}

void LaSubWindow::onSetToolbarDisable(bool disable)
{
    pToolBar->setEnabled(!disable);
}

// Stops decoding and the report search; a running capture is stopped through onStopCapture
// instead.
void LaSubWindow::onStopButtonClicked()
{
    pWaveformArea->onForceStopDecode();
    emit sigStopSearchThread();
}

// The arguments are not looked at: whichever label changed, the transition report is dropped and
// the measurement report bound again.
void LaSubWindow::on_LabelChanged(LPCHINFO, int, LPCHINFO)
{
    ClearTransitionReport();
    BindMeasReport();
}

// Only notes the kind of report; on_CursorMoved later tests the same field.
void LaSubWindow::on_DecodeLabelModified()
{
    iReportKind = 2;
}

void LaSubWindow::on_CursorMoved()
{
    // Cursor rows are discarded only while this kind of report is set, but the zoom mask is
    // redrawn on every move.
    if (iReportKind == 3)
        pMeasReport->InvalidateCursorRows();
    onZoomUpdate_Mask();
}

// Only raises the flag; the reset is not carried out inside this slot.
void LaSubWindow::onRequestResetDevice()
{
    fResetRequested = true;
}

void LaSubWindow::on_tbRefresh_clicked()
{
    pWaveformArea->onRefreshDecode();
}


