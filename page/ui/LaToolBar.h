#pragma once

// The toolbar every page owns, one class for both page kinds: a tab widget
// of large tool buttons (file operations, capture control, capture settings,
// cursors). It does no file, device or capture work itself: clicks and menu
// choices leave as signals that the page wires to itself, its acquisition
// controller and the main window, and the page keeps the buttons, menus and
// captions in step through the slots and operations below. Right after
// construction the page calls SetupForPageKind once.
//
// The rules (menu entries per device capability, captions, enabling) live in
// page/core; the toolbar reads the device through its page's
// DeviceCapsForToolbar. Split by concern: construction, page kind, enabling
// and language here; the capture-setting menus in LaToolBar_Menus.cpp, the
// capture-information and cursor displays in LaToolBar_Status.cpp, the
// protocol-analyzer controls in LaToolBar_PaControls.cpp.

#include "device/ui/LaThresWidget.h"
#include "page/core/ToolbarDeviceCaps.h"
#include "waveform/core/CHINFO.h"
#include "waveform/core/CURSOR_INFO.h"

#include <QWidget>

#include <functional>
#include <memory>

class LaCursorMove;
class LaPopupScrollBar;
class LaToolBarForm;
class QAction;
class QLabel;
class QMenu;
class VirtualSubWindow;
class WaveformArea;

// The trigger record of a capture (the trigger framework's); the toolbar
// reads three fields of it through CaptureTriggerFields.
struct TrigRecord;
using LPTRIG = TrigRecord *;

class LaToolBar : public QWidget
{
    Q_OBJECT
public:
    // The threshold dialog's exchange: the dialog edits the four first and
    // the four second thresholds (mV) and the Schmitt choice in place and
    // returns whether the user accepted. Group names "CH0-CH7" to
    // "CH24-CH31".
    using ThresholdDialogRequest = LaThresholdRequest;
    // Runs the modal threshold dialog; LaThresWidget unless a test installs
    // another. Null puts the dialog back.
    using ThresholdDialogRunner = std::function<bool(ThresholdDialogRequest &request)>;
    static void SetThresholdDialogRunner(ThresholdDialogRunner runner);

    explicit LaToolBar(VirtualSubWindow *page);
    ~LaToolBar() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Page kind and state.
    void SetupForPageKind(bool isPa);
    void SetCaptureRunning(bool running);
    void SetDataAvailable(bool has);
    void UpdateForDevice(bool allowNewPages, int modelCode, bool demo);
    void RefreshForDevice(int deviceValue, bool force);
    void SetCurrentTab(int index);
    void SetStopEnabled(bool on);
    void RetranslateUi();

    // Capture-setting menus (LaToolBar_Menus.cpp).
    void BuildSampleRateMenu();
    void BuildTriggerMenu();
    void BuildQuickSetMenu();
    void UpdateQuickSetEnables();

    // The cursor move and search tool of an LA page (made by
    // SetupForPageKind) works on the page's waveform area.
    void AttachWaveformArea(WaveformArea *area);
    LaCursorMove *CursorMoveTool() const { return cursorMoveWidget; }

    // Cursor menus (LaToolBar_Status.cpp).
    void BuildMoveToMenu();
    void UpdateMoveToCursors();

    // Protocol-analyzer controls (LaToolBar_PaControls.cpp).
    void SetSaveCsvEnabled(bool on);
    void ClearSearchText();
    void SetSearchState(const QString &text, int field);
    QString GetSearchText() const;
    void AddSearchField(const QString &name);
    void AdvanceSearchAnimation();
    void HidePaViewButtons();
    void SetPaRunModeText(int mode);
    void SetWaveformDisplayMode(int mode, bool labelChange, bool refreshDecode);
    int GetWaveformDisplayMode() const { return waveformMode; }
    void SetFirmwareId(int firmwareClass);

    // The page sets it to ask for a full refresh at the next display change.
    bool waveformRefreshPending = false;

    // State the page and tests read.
    bool IsPaPage() const { return isPaPage; }
    bool IsCaptureRunning() const { return captureRunning; }
    int SampleRateIndex() const { return sampleRateIndex; }
    int TriggerIndex() const { return trigIndex; }
    int ChannelMode() const { return channelMode; }
    int MemoryMB() const { return memoryMB; }
    qint32 ThresholdMV(int group) const { return thresholdMV[group]; }
    bool Schmitt() const { return schmitt; }
    bool DsoAllowed() const { return dsoAllowed; }
    int ModelCode() const { return modelCode; }
    const CURSOR_INFO &CursorInfo() const { return cursorInfo; }
    LaToolBarForm *Form() const { return ui.get(); }
    LaPopupScrollBar *ThresholdPopup() const { return thresholdPopup; }
    QMenu *TriggerMenu() const { return triggerMenu; }
    QMenu *DelCursorMenu() const { return delCursorMenu; }
    QMenu *SampleRateMenu() const { return sampleRateMenu; }
    QMenu *PhaseMenu() const { return phaseMenu; }
    QMenu *ClockModeMenu() const { return clockModeMenu; }
    QMenu *ZoomMenu() const { return zoomMenu; }
    QMenu *LanguageMenu() const { return languageMenu; }
    QMenu *QuickSetMenu() const { return quickSetMenu; }
    QMenu *WaveformMenu() const { return waveformMenu; }
    QMenu *MoveToMenu() const { return moveToMenu; }

signals:
    void sig_bnAddPA_clicked();
    void sig_bnAddLA_clicked();
    void sig_bnOpenFile_clicked();
    void sig_bnSaveFile_clicked();
    void sig_bnCvtToLa_clicked(bool stackDso);
    void sig_bnConnectDevice_clicked();
    void sig_bnSaveAsFile_clicked();
    void sig_bnSaveAllFile_clicked();
    void sig_bnSaveAsPGVFile_Clicked();
    void sig_bnImportClicked();
    void sig_bnSaveRptClicked();
    void sig_bnBatchCvt_Clicked();
    void sig_bnEnvSettingClicked();
    void sig_bnStartCapture_clicked();
    void sig_bnPauseCapture_clicked();
    void sig_bnStopCapture_clicked();
    void sig_bnRepeatCapture_clicked();
    void sig_bnFastRepeatCapture_clicked();
    void sig_bnPaProtocol_clicked();
    void sig_bnPaThreshold_clicked();
    void sig_bnPaMemory_clicked();
    void sig_bnTunning_Clicked();
    void sig_ThresholdChanged(int mV);
    void sig_ThresholdChanged(int mV, int group);
    void sig_UpdateSchmitt(bool on);
    void sig_bnLaMemory_clicked(QWidget *toolbar);
    void sig_LaChModeChanged(int mode);
    void sig_SampleRateChanged(qint64 hz);
    void sig_TrigTypeSelected(int type, int channelMode);
    void sig_UpdateClkMode(qint32 mode);
    void sig_UpdateZoomWnd(qint32 choice);
    void sig_GlitchFilter_clicked(QWidget *toolbar);
    void sig_SWGlitchFilter_clicked(QWidget *toolbar);
    void sig_SWFilterDisplayUpdate(QString text);
    void sig_PhaseSet_clicked(QWidget *toolbar);
    void sig_bnLaProtocolSetting_clicked();
    bool sigAddLabel_clicked();
    void sigDelLabel_clicked(int label);
    void sigOnChInfoChanged(LPCHINFO info);
    void sigAddCursor_clicked();
    void sigDelCursor_clicked(int cursor);
    void sigConnectDSO_Clicked();
    void sigResetDsoPhase();
    void sig_bnCh2Language(QString &code);
    void sig_bnIncludeWavefrom(int mode, bool labelChange, bool refreshDecode);
    void sig_bnSearchChange(QString text, QLabel *status, int field);
    void sig_bnSearchNext(bool forward);
    void sig_setSearchFocus();
    void sig_MoveToAction(QAction *entry);
    void sig_bnHideToolBar();
    void sig_bnSaveCSV_clicked();
    void sig_bnShowLatest_clicked();
    void sig_QuickEnvSelect(int id, bool flag);
    void sig_QuickEnvSelectDAZ(int id, int option);
    void sig_QuickEnvSelectLA(QString name);
    void sig_bnShowSearchResult_clicked(bool checked);
    void sig_bnShowNavigator_clicked(bool checked);
    void sig_bnShowHiteItems_clicked(bool checked);
    void sig_bnShowDetail_clicked(bool checked);

public slots:
    void on_bnNewLA_clicked();
    void on_bnNewPA_clicked();
    void on_bnSaveFile_clicked();
    void on_bnOpenFile_clicked();
    void on_bnCvtToLA_clicked();
    void on_bnStackDSO_clicked();
    void on_bnEnvSetting_clicked();
    void on_bnConnectDevPa_clicked();
    void on_bnPaProtocol_clicked();
    void on_bnPaMemory_clicked();
    void on_bnPaStart_clicked();
    void on_bnPaStop_clicked();
    void on_bnStackDSO2_clicked();
    void on_bnConnectDevLa_clicked();
    void on_bnTrigger_clicked();
    void on_bnLaMemory_clicked();
    void on_bnLaThreshold_clicked();
    void on_TrigMenuClicked(QAction *entry);
    void on_bnLaStart_clicked();
    void on_bnLaStop_clicked();
    void on_ClkModeSelected(QAction *entry);
    void on_ZoomWndMenuSelected(QAction *entry);
    void on_DeviceTypeChanged(int maxChannels, int podCount);
    void on_QuickSetSelected(QAction *entry);
    void on_bnGlitchFilter_clicked();
    void on_LAThresSliderCtrlMoved();
    void on_LaRecLengthUpdate(int mib);
    void onbnSampleRateMenu_clicked(QAction *entry);
    void on_LaCaptureInfoUpdate(LPTRIG trig, quint32 id, quint32 *thresholds, qint32 clockMode,
                                qint32 channelMode, bool schmitt);
    void on_bnAddCursor_clicked();
    void onbnDelCursorMenu_clicked(QAction *entry);
    void on_pbConnectDSO_clicked();
    void on_PhaseDelayMenuClicked(QAction *entry);
    void on_bnAbout_clicked();
    void onbnLanguageMenu_clicked(QAction *entry);
    void on_CursorUpdate(LPCURSOR_INFO info);
    void on_bnSaveAsFile_clicked();
    void on_bnSaveAllFile_clicked();
    void on_bnPaSearchEdit_textChanged(const QString &text);
    void on_bnPaSearchUp_clicked();
    void on_bnPaSearchDown_clicked();
    void on_DsoDataUpdate(const QString &serial, int channels);
    void on_DsoStackInfoUpdate(qint64 delayPs);
    void on_tbHide_clicked();
    void on_tbHide_2_clicked();
    void on_tbHide_3_clicked();
    void on_tbHide_4_clicked();
    void on_tbHide_5_clicked();
    void on_bnPaSearchSelect_currentIndexChanged(int index);
    void on_tabWidget_tabBarClicked(int index);
    void on_bnPaSaveCSV_clicked();
    void on_bnPaShowLatest_clicked();
    void on_setSearchFocus();
    void onbnWFTMenu_clicked(QAction *entry);
    void on_UpdateZoomWnd(int choice);
    void on_UpdateGlitchFilter(const QString &text, bool off);
    void onSWFilterDisplayUpdate(const QString &text);
    void on_bnLaRepeatStart_clicked();
    void on_bnPaShowSearchResult_clicked(bool checked);
    void on_bnPaShowNavigator_clicked(bool checked);
    void on_bnPaShowHiteItems_clicked(bool checked);
    void on_bnPaShowDetail_clicked(bool checked);
    void on_bnPhaseSet_clicked();
    void on_bnSWGlitchFilter_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    static ThresholdDialogRunner &ThresholdRunner();
    ToolbarDeviceCaps DeviceCaps() const;
    QWidget *MainWindowAncestor() const;
    void UpdateLanguageFlag();
    void UpdateThresholdCaption();
    void BuildClockModeMenu();
    void BuildZoomMenu();
    void BuildPhaseMenu();
    void BuildWaveformMenu();
    void ShowClockMode(int mode);

    VirtualSubWindow *page;
    std::unique_ptr<LaToolBarForm> ui;
    LaPopupScrollBar *thresholdPopup = nullptr;
    QMenu *triggerMenu = nullptr;
    QMenu *delCursorMenu = nullptr;
    CURSOR_INFO cursorInfo;
    QMenu *sampleRateMenu = nullptr;
    QMenu *phaseMenu = nullptr;
    QMenu *clockModeMenu = nullptr;
    QMenu *zoomMenu = nullptr;
    QMenu *languageMenu = nullptr;
    QMenu *quickSetMenu = nullptr;
    QMenu *waveformMenu = nullptr;
    QMenu *moveToMenu = nullptr;
    LaCursorMove *cursorMoveWidget = nullptr;
    int memoryMB = 250;
    // Signed: a threshold may lie below 0 V (down to -5 V).
    qint32 thresholdMV[8] = {1600, 1600, 1600, 1600, 1600, 1600, 1600, 1600};
    int trigIndex = 0;
    // The page's trigger type. It outlives a menu that does not offer it
    // (a page whose instrument is not connected yet) and is checked again
    // once the instrument's buses come.
    int trigType = 0;
    int channelMode = 16;
    bool isPaPage = true;
    bool captureRunning = false;
    bool schmitt = false;
    int lastDeviceId = 0;
    int sampleRateIndex = -1;
    int maxChannels = 16;
    int podCount = 1;
    int modelCode = 322;
    bool dsoAllowed = true;
    bool dataAvailable = false;
    int waveformMode = 0;
    int lastWaveformMode = 0;
    int firmwareClass = 0;
};
