#pragma once

#include "decode/core/ReportSaveOptions.h"
#include "device/core/LaCapturePage.h"
#include "lapage/core/LaPageBody.h"
#include "lapage/core/PageChangeWatch.h"
#include "lapage/core/StageProgress.h"
#include "page/ui/VirtualSubWindow.h"
#include "waveform/core/CHINFO.h"

#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class EventRedirector;
class HintMsgWidget;
class KDN_LaCapture;
class KeyEventRedirector;
class LaCursorMeas;
class LaMeasReport;
class LaMeasRptItemDelegate;
class LaRptSaveThread;
class LaSearchThread;
class LaTransitionReport;
class QAbstractTableModel;
class LaSubWindowForm;
class DsoStackLink;
class QAbstractItemDelegate;
class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QModelIndex;
class QProgressBar;
class QToolButton;
class VxTableView;
class WaveformArea;

// The logic-analyzer page: one acquisition with its display. It joins the
// page toolbar, the waveform area, the acquisition controller and the
// cursor measurement panel, and implements the page operations through
// which the main window drives it.
//
// Split by concern: construction, form, wiring, window events and the
// delegating operations here; capture, status line, connection tick, zoom
// window and reload in LaSubWindow_Capture.cpp; the page body, the swap
// image, the text exports, closing and the quick set-up in
// LaSubWindow_File.cpp; the label, bus, clock and device information
// dialogs in LaSubWindow_Dialogs.cpp.
class LaSubWindow : public VirtualSubWindow, public LaCapturePage
{
    Q_OBJECT
public:
    static constexpr int EventZoomRefresh = 1001;

    explicit LaSubWindow(PageShell *shell);
    ~LaSubWindow() override;

    // Page operations.
    bool OnDeviceSelected() override;
    void UpdateConnectionStatus() override;
    void OnEnvSettingsChanged(const QList<int> &items) override;
    void ClearWaveform() override;
    void ForceStopDecode() override;
    QString GetWindowTitle() const override;
    bool SavePage(vXDataStream &stream, bool swap, bool clearAfter, int fromCursor, int toCursor) override;
    bool SaveEnvironment(vXDataStream &stream) override;
    bool LoadPage(vXDataStream &stream, bool swap) override;
    QString GetReportIcon() const override;
    void OnBeforeActivate() override {}
    bool ReloadAfterLoad() override;
    bool IsBusy() const override;
    qint64 GetSampleRate() const override;
    void UpdateStoreMode(int records) override;
    QString UnfilteredRowsPath() const override;
    bool SaveTransText(const QString &path, int fromCursor, int toCursor, int option) override;
    bool SaveSampleText(const QString &path, int fromCursor, int toCursor, int option) override;
    qint64 EstimateTransTextSize(int fromCursor, int toCursor) override;
    qint64 EstimateSampleTextSize(int fromCursor, int toCursor) override;
    int GetChannelGroupCount() const;

    // What the acquisition controller asks of its page.
    int PageSlot() const override { return iVMIndex; }
    int ModelInfo5() const override { return iUsbType; }
    int GetPodCount() const override { return VirtualSubWindow::GetPodCount(); }
    int GetChannelsPerPod() const override { return VirtualSubWindow::GetChannelsPerPod(); }
    qint64 GetMaxSampleRate(int mode) const override { return VirtualSubWindow::GetMaxSampleRate(mode); }
    qint64 GetDeviceMemorySize() const override { return VirtualSubWindow::GetDeviceMemorySize(); }
    void GetChannelLimitsForRate(qint64 rate, int &first, int &second) const override
    {
        VirtualSubWindow::GetChannelLimitsForRate(rate, first, second);
    }
    void LoadDeviceInfo19(int slot) override { VirtualSubWindow::LoadDeviceInfo19(slot); }
    LaLabelContext *LabelContext() override;
    QWidget *DialogParent() override { return this; }
    bool RunGlitchFilterDialog(QWidget *parent, GlitchFilterSetting &setting, quint64 baseRate,
                               int channels) override;
    bool RunSWGlitchFilterDialog(QWidget *parent, SwFilterSetting &setting, int channels) override;
    // Clock mode 6: the clock count comes from the channels (pods x channels
    // per pod), two per 32 channels, within the block's 1 to 8.
    bool RunStateAdvancedDialog(int channels, StateClockSetting &setting, bool &saveRaw) override;
    qint64 MemoryBudgetBytes() override;
    // "Memory Usage" for the next capture; the budget is the page's.
    bool RunMemoryDialog(QWidget *parent, LaMemoryChoice &choice) override;
    bool RunDsoStackDialog() override;
    DsoStackLink *StackLink() const { return pDsoLink; }

    // Parts of the page that tests and the main window look at.
    WaveformArea *Area() const { return pWaveformArea; }
    KDN_LaCapture *Capture() const { return pLaCapture; }
    LaCursorMeas *CursorPanel() const { return pCursorMeas; }
    LaSubWindowForm *Form() const { return ui.get(); }
    QProgressBar *ProgressBar() const { return pProgressBar; }
    QLabel *ConnectionLabel() const { return pConnectionLabel; }
    QLabel *DeviceLabel() const { return pDeviceLabel; }
    QToolButton *CancelButton() const { return pCancelButton; }
    LaMeasReport *MeasReport() const { return pMeasReport; }
    LaTransitionReport *TransReport() const { return pTransReport; }
    VxTableView *ReportView() const { return pReportView; }
    QMenu *TransReportMenu() const { return pTransRptMenu; }
    QMenu *DecodeReportMenu() const { return pDecodeRptMenu; }
    int ReportKind() const { return iReportKind; }
    bool IsSearching() const { return fSearching; }
    bool IsSavingReport() const { return fSaving; }
    const ReportSaveOptions &SaveOptions() const { return stSaveOptions; }
    // The row of a time in a report (column 0's times, binary search).
    static int FindReportRowByTime(const QAbstractItemModel *model, int first, int last, quint64 time);
    // A search from the report view's current cell, towards row 0 when up.
    void StartReportSearch(bool fUp);
    // Saves the shown report with the page's options as they stand (the
    // save button asks for them first); false when no save started.
    bool StartReportSave();
    bool IsCaptureRunning() const { return fCaptureRunning; }
    bool AreStartKeysLocked() const { return fStartKeysLocked; }
    int LastStage() const { return iLastStage; }

    qint64 i64ZoomMode = 1; // zoom (overview) window selection; -1 hides it

signals:
    void UpdateDisplayTS(quint64 timestamp);
    void sigStopSearchThread();
    void sig_SWFilterDisplayUpdate(QString text);

public slots:
    void on_ChechVMConnect() override;
    void onConnectDevice();
    void onConnectButtonClicked() {}
    void onRepeatStartCapture();
    void onStartCapture();
    void onStopCapture();
    void onFinishedCapture();
    // The capture broke off: the controller lost its device, or could not
    // read the run for want of memory.
    void onCaptureBrokenOff();
    // What the capture controller or its conversion must tell the user (a
    // store that cannot be mapped whole, a full store, a missing state-save
    // file); shown without waiting, later ones joining the shown box.
    void onCaptureWarning(const QString &text);
    void onCaptureProgress(double fraction, int stage);
    void onSetToolbarDisable(bool disable);
    void onStopButtonClicked();
    void onZoomUpdate_Entire();
    void onZoomUpdate_Mask();
    void onUpdateZoomWindow(qint32 selection);
    void onZoomWndMouseEvent(QEvent *event);
    void onRedirKeyEvent(QEvent *event);
    void on_LabelChanged(LPCHINFO labels, int count, LPCHINFO backup);
    void on_DecodeLabelModified();
    void on_QuickEnvSelDAZ(int environment, int probe);
    void on_QuickEnvSelLA(QString protocol);
    void on_QuickEnvSel(int, bool) {}
    void on_ReloadZoomWndAndReport();
    void on_CursorMoved();
    void onRequestResetDevice();
    // The area's label dialogs (LaSubWindow_Dialogs.cpp): the channel and
    // label popup of a label, the bus settings of a bus label's marker.
    void onOpenChannelSetting(int label);
    void onOpenBusSetting(int label);
    void on_tbRefresh_clicked();

    // The report area (LaSubWindow_Reports.cpp).
    void onTransRptMenuSel(QAction *pAction);
    void onDecodeRptMenuSel(QAction *pAction);
    void onDecodeReportSel(QString strName);
    void onShowLastSelReport();
    void onReportWindowUpdate(QString strName, QAbstractTableModel *pTable, int *piSizeHint);
    void on_tbMeasRpt_clicked();
    void on_tbMeasReport_clicked(QModelIndex index);
    void onReportDoubleClicked(QModelIndex index);
    void onReportWindowScrollTS(quint64 i64TimeStamp, bool fHighLightFocus);
    // Report save and search.
    void on_tbSaveReport_clicked();
    void on_SaveThreadFinished();
    // The batch report export of many page files, run modally.
    void on_BatchConvert();
    void onReportSaveFailed(QString fileName, QString error);
    void on_tbSearchUp_clicked();
    void on_tbSearchDown_clicked();
    void on_edReportSearch_returnPressed();
    void on_edReportSearch_textChanged(QString arg1);
    void onSearchFinished(int iRow, int iCol);

protected:
    void KeepSavedState() override;
    bool CaptureInMemory() const override;
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private slots:
    // A part of the page reports an edit of what the page file stores:
    // labels, decoders, cursors.
    void OnPartEdited();
    // After a capture setting may have changed (its dialog may have been left
    // as it was): marks the page changed when the stored settings differ.
    void OnSettingsMaybeEdited();

private:
    // The capture settings as the page file stores them.
    QByteArray StoredSettings();
    void BuildStatusBar();
    // The "Device Info" box of F8.
    void ShowDeviceInfo();
    void WireChildren();
    void PlaceToolBar();
    void UpdateReportControls(bool disable, bool refreshFields);
    void BuildTransReportMenu();
    // The transition report of menu entry 0 (all labels) or 1 (selected).
    void ShowTransitionReport(int entry);
    // After a capture or a load: the transition report when no decode label
    // exists (first entry), or again when it is shown.
    void RefreshTransitionReport(bool noDecodeLabel);
    void ClearTransitionReport();
    // The same from the file-job thread: the model and its view are the GUI
    // thread's, which runs the wait dialog meanwhile.
    void ClearTransitionReportOnPageThread();
    // The area's labels as one table for the measurement report.
    void BindMeasReport();
    void ApplyRowNumberSetting();
    // Waits for the report jobs before the page goes.
    void EndReportJobs();
    void FinishRun();
    void LeaveCaptureState();
    void ApplyQuickSetup(int row, const QString &name, int triggerType, qint64 rate, int probeFlag,
                         int threshold, const QVector<int> &channels, const QVector<int> &labelChannels,
                         int channelCount = -1);
    qint64 CursorTime(int cursor, bool end) const;
    // The page's parts of its body (the area's model and layout, the
    // controller, the cursor panel's block, the measurement report).
    LaPageBody::Parts BodyParts() const;
    // A box with text (or, without one, strDataNotice) and strDataNotice as
    // its detail; nothing when both are empty. Consumes strDataNotice.
    void ShowDataNotice(const QString &text = QString());
    qint64 BudgetKiB();

    std::unique_ptr<LaSubWindowForm> ui;
    QProgressBar *pProgressBar = nullptr;
    QToolButton *pCancelButton = nullptr;
    WaveformArea *pWaveformArea = nullptr;
    HintMsgWidget *pHintWidget = nullptr;
    KDN_LaCapture *pLaCapture = nullptr;
    DsoStackLink *pDsoLink = nullptr; // the page's stacked oscilloscope
    LaCursorMeas *pCursorMeas = nullptr;
    // The measurement report: its rows are the page file's measurement
    // block. Binding it to the labels, cursors and store, and showing it,
    // come with the report area.
    LaMeasReport *pMeasReport = nullptr;
    VxTableView *pReportView = nullptr;
    QTimer tmSaveProgress;
    QTimer tmSearchProgress;
    qint64 i64LastReportTS = 0;
    double dbLastProgress = 0;
    int iLastStage = 4;
    int iReportCtrlState = -1;
    QPixmap pixZoomWindow;
    int iReportKind = 0;
    bool fStartKeysLocked = true;
    QMenu *pTransRptMenu = nullptr;
    QMenu *pDecodeRptMenu = nullptr;
    bool fCaptureRunning = false;
    bool fRepeatCapture = false;
    bool fLastRunRepeated = false;
    bool fResetRequested = false;
    QAbstractItemDelegate *pPlainDelegate = nullptr;
    EventRedirector *pZoomRedirector = nullptr;
    KeyEventRedirector *pKeyRedirector = nullptr;
    bool fSearching = false;
    bool fSaving = false;
    LaTransitionReport *pTransReport = nullptr;
    LaMeasRptItemDelegate *pMeasDelegate = nullptr;
    ReportSaveOptions stSaveOptions;
    QPointer<LaRptSaveThread> pSaveThread;
    QPointer<LaSearchThread> pSearchThread;
    // The labels the measurement report reads (the area keeps its own).
    std::vector<CHINFO> m_measLabels;
    bool fFirstTick = true;
    // Set by a load or swap-in on the file-job thread, shown by
    // ReloadAfterLoad: how the loaded store is read, or why it was dropped.
    QString strDataNotice;
    // The capture warning shown now; later warnings join its text.
    QPointer<QMessageBox> pWarningBox;
    PageChangeWatch m_changes;
    StageProgress m_progress;
};
