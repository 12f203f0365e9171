#pragma once

// The common base of the two analyzer pages (logic analyzer and protocol
// analyzer). The main window reaches a page only through what is declared
// here, and the page reaches the window only through the PageShell the
// window hands in; the device dialog through its DevicePage side and the
// page's waveform area through its WaveformAreaHost side, which the page
// hands in.
//
// It holds the device binding of the page (slot, serial, model, device
// values, protocol id), the connection status display, the status timer, the
// device-information queries, the "&Show Toolbar" corner button, the swap
// file, and declares the page operations the main window drives (titles and
// icons, environment changes, the page body in page files and the swap file,
// text exports, progress, reloading after a load) with the file-path and
// change flags.

#include "device/core/DevicePage.h"
#include "page/core/ToolbarDeviceCaps.h"
#include "waveform/core/WaveformAreaHost.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <atomic>
#include <optional>

class LaToolBar;
class PageShell;
class QCloseEvent;
class QFile;
class QLabel;
class QToolBar;
class QToolButton;
class vXDataStream;

class VirtualSubWindow : public QMainWindow, public DevicePage, public WaveformAreaHost
{
    Q_OBJECT
public:
    enum PageKind
    {
        LogicAnalyzerPage = 1,
        ProtocolAnalyzerPage = 2,
    };
    static constexpr int kStatusInterval = 1000;

    // The page is made in the shell's window; without a shell it stands alone.
    explicit VirtualSubWindow(PageShell *shell = nullptr);
    ~VirtualSubWindow() override;

    // Page operations.

    // Starts the status timer (1000 ms), whose ticks run on_ChechVMConnect.
    void StartStatusTimer() override;
    void StopStatusTimer() override;
    bool IsStatusTimerActive() const { return tmStatus.isActive(); }
    // The page adapts to the device just bound to its slot; false when the
    // device cannot take the page's settings.
    bool OnDeviceSelected() override = 0;
    // Around the main window's save jobs: a page whose records are read by
    // background workers stops them before the job writes the page and
    // resumes them after it.
    virtual void BreakBackgroundThread() {}
    virtual void ResumeAfterSave() {}
    // Around the main window's load and swap jobs: a page whose table reads
    // its records from the store lets go of the table's model while the job
    // fills or swaps the store, and shows it again afterwards.
    virtual void DetachTableModel() {}
    virtual void AttachTableModel() {}
    // Conversion of the page's capture into a logic-analyzer page: whether
    // the page's waveform holds any sample, and the body of the new page
    // (false with the reason when the page has none to give).
    virtual bool HasWaveformSamples() const { return false; }
    virtual bool WriteConvertedLaBody(vXDataStream &stream, QString *error);
    // Whether the page holds a capture that closing it without a save
    // would lose, in memory or in its swap file.
    bool HoldsCapture() const { return fSwappedOut || CaptureInMemory(); }

    // Shows the connection state in the two status labels (when the page has
    // created them); `force` redraws an unchanged state.
    void UpdateConnectStatus(bool connected, bool force) override;
    // The serial the page looks for when it reconnects on its own.
    void SetDeviceSerial(const QString &serial) { strReconnectSN = serial; }

    // The device binding as the device dialog sets it (DevicePage).
    int *DeviceSlotVariable() override { return &iVMIndex; }
    int ProtocolId() const override { return iProtocolID; }
    void SetProtocolId(int id) override { iProtocolID = id; }
    void SetDeviceSerialNumber(const QString &serial) override { strDeviceSN = serial; }
    void SetDeviceInfo13(int value) override { iDeviceInfo13 = value; }
    void SetUsbType(int usbType) override { iUsbType = usbType; }
    void SetDeviceModel(const QString &name) override { strDeviceModel = name; }
    // Connects the listed device whose serial is the one set above into
    // `slot`; reloads the device library when none has it, so that devices
    // plugged in meanwhile are seen next time.
    bool ReconnectBySerial(int &slot, QString &serial);

    // Device information of the page's slot; each gives its default when the
    // query fails or no device is bound.
    int GetPodCount() const;
    int GetChannelsPerPod() const;
    qint64 GetMaxSampleRate(int mode) const;
    qint64 GetDeviceMemorySize() const;
    void GetChannelLimitsForRate(qint64 rate, int &first, int &second) const;
    int GetDeviceInfo13() const;
    QList<int> GetProtocolIdList(bool primary) const;
    QList<int> GetExtraProtocolIdList() const;
    // Item 19 of a slot, kept process-wide for the timing calculations.
    static void LoadDeviceInfo19(int slot);
    static int GetDeviceInfo19();

    static QString UsbTypeText(int usbType);
    // What the page toolbar builds its capture menus from: the queries above
    // for the page's slot (the protocol list of the page kind the toolbar
    // names), the product line and the decoder plug-in names. The decoder
    // list is empty here; a page that knows the plug-in catalogue fills it.
    virtual ToolbarDeviceCaps DeviceCapsForToolbar(bool paPage) const;

    // Shows the connection of the bound slot: UpdateConnectStatus(true) when
    // a slot is bound and iUsbType is known, else UpdateConnectStatus(false).
    // The main window calls it after a USB arrival once it has set iUsbType.
    virtual void UpdateConnectionStatus() = 0;
    // The main window after the environment settings dialog was accepted:
    // the numbers of the environment items that changed.
    virtual void OnEnvSettingsChanged(const QList<int> &items) = 0;
    // Frees the page's captured data (its swap file holds it).
    virtual void ClearWaveform() = 0;
    virtual QString GetWindowTitle() const = 0;
    // The page body after the page-file header. swap: the swap image instead
    // of the file body; clearAfter: the swap writer frees the data after
    // writing; the cursors bound a Save As range (-1: everything).
    virtual bool SavePage(vXDataStream &stream, bool swap, bool clearAfter, int fromCursor, int toCursor) = 0;
    // The settings-only body saved for the environment at exit.
    virtual bool SaveEnvironment(vXDataStream &stream) = 0;
    // swap: the swap image, the only copy of the page's data; when it cannot
    // be read whole the page is left without data, never with a part of it.
    virtual bool LoadPage(vXDataStream &stream, bool swap) = 0;
    // Resource path of the page's icon.
    virtual QString GetReportIcon() const = 0;
    // The page that is about to become active, before the swap job runs.
    virtual void OnBeforeActivate() = 0;
    // After a load or a swap on the GUI thread: rebuilds the views from what
    // LoadPage read; false when nothing was pending.
    virtual bool ReloadAfterLoad() = 0;
    // True while a capture runs or decoders are outstanding.
    virtual bool IsBusy() const = 0;

    // Before rows are read from a page or swap file: the page chooses
    // between memory and file-backed lists for that many records.
    void UpdateStoreMode(int records) override { Q_UNUSED(records) }
    virtual void ForceStopDecode() {}
    // The file of the unfiltered rows while the software glitch filter is
    // active (empty otherwise).
    QString UnfilteredRowsPath() const override { return QString(); }
    // The notes of the page's waveform area float in the page.
    QWidget *CommentParent() override { return this; }
    // Text exports between two cursors (0 to 25; -1 for the buffer start or
    // end) and their size estimates; a page kind without them writes nothing
    // and estimates 0.
    virtual bool SaveTransText(const QString &path, int fromCursor, int toCursor, int option);
    virtual bool SaveSampleText(const QString &path, int fromCursor, int toCursor, int option);
    virtual qint64 EstimateTransTextSize(int fromCursor, int toCursor);
    virtual qint64 EstimateSampleTextSize(int fromCursor, int toCursor);
    // The packet rows a Save As offers, the range it proposes; 0 for a page
    // kind that saves a range of cursors instead.
    virtual int SaveAsRowCount() const { return 0; }
    // Why the last SavePage / LoadPage / export failed (empty when it did not).
    QString LastFileError() const { return strFileError; }
    // The reason of a failure found after the page wrote its part (the
    // file's last blocks did not reach the disk), unless the page already
    // gave one.
    void NoteFileError(const QString &why)
    {
        if (strFileError.isEmpty())
            strFileError = why;
    }

    // Progress of the page's file work, 0 to 10,000. The page's readers and
    // writers add to the value behind ProgressPointer; SetProgress also
    // tells the main window, whose wait dialog shows it.
    int *ProgressPointer() { return &iJobProgress; }
    int GetProgress() const { return iJobProgress; }
    void SetProgress(int value);
    // Copies the page's progress to the main window.
    void PublishProgress();

    // Toolbar and device state.
    // Tells the toolbar the flag, the model code and whether the device is a
    // demo; the latest call decides.
    void UpdateToolbarForDevice(bool allowNewPages);
    void SetAddPageEnabled(bool allowNewPages) { UpdateToolbarForDevice(allowNewPages); }
    int ModelCode() const;
    void RetranslateToolbarToggle();
    bool IsReconnectDue();
    // A single capture of a demo page warns first; then sig_CaptureEnable.
    void ShowDemoCaptureNotice(bool starting, bool repeat);
    QToolButton *ShowToolbarButton() const { return pShowToolbarButton; }

    // Change flags and file path.
    void SetDataChanged(bool changed);
    bool ActiveStateDiffers(bool active) const { return fActive != active; }
    // Moves the page's data out to its swap file (active false) or back
    // (true). stateOnly records the state without touching the data (the main
    // window passes its file-job flag). Runs on the wait dialog's worker
    // thread while the GUI thread shows the dialog.
    //
    // The image replaces the swap file only once it is whole on disk, and
    // only then is the data freed; a failed swap-out keeps the data in memory
    // and leaves no swap file (activation then has nothing to read). A failed
    // swap-in leaves the page without data. Both return false with
    // LastFileError(), which the caller shows.
    bool SwapPageData(bool active, bool clearAfter, bool stateOnly);
    void SetOpenedFile(const QString &path, int number);
    QString GetFilePath() const { return strFilePath; }
    // The page has no folder of its own: a new page keeps its default name
    // after its first data change (a PA capture clears fUntitled), and a
    // file written under it would land wherever the program was started.
    bool PathNamesNoFolder() const
    {
        return !strFilePath.contains(QLatin1Char('/')) && !strFilePath.contains(QLatin1Char('\\'));
    }
    void SetDefaultFileName(int number);
    bool HasSwapFile() const { return pSwapFile != nullptr; }
    QString SwapFilePath() const;

signals:
    // The page asks the main window to make a logic-analyzer page of its
    // capture (withScope: with the oscilloscope stacking).
    void sig_ConvertLaSave(VirtualSubWindow *page, bool withScope);
    void sig_UpdateVMIndex(int slot);
    void sig_StopCapture();
    void sig_DataChange();
    void sig_LargeDataChange();
    void sig_CaptureEnable(bool capturing);

public slots:
    // The page's periodic device check (status timer, and the main window on
    // every USB arrival or removal).
    virtual void on_ChechVMConnect() = 0;
    // First change: marks the page changed and refreshes its sub-window title.
    void On_DataChange();
    void On_LargeDataChange();
    void on_ToolbarHide();
    void on_ToolbarShow();

public:
    // The capture's current sample rate in Hz (0 when unknown); the waveform
    // area limits zooming in by it and the capture controller programs it.
    qint64 GetSampleRate() const override = 0;

    int iVMIndex = 10;       // device slot 0 to 9; 10 = no device
    QString strDeviceSN;     // serial of the connected device; empty for a demo model or none
    QString strDeviceModel;  // model name of the connected device
    QString strFileDeviceSN; // serial read from the opened page file
    int iProtocolID = 0;     // protocol id selected on the device
    int iPageKind = 0;       // PageKind
    int iDeviceInfo13 = 16;  // model information item 13; 16 while no device is connected
    int iUsbType = 0;     // model information item 5: 0 unknown (and demo), 1 USB 1.1, 2 USB 2.0, 3 USB 3.0
    int iFileUsbType = 0; // connection type read from the opened page file
    int iLastConnectState = -1; // state last shown by UpdateConnectStatus
    int iReconnectCountdown = 2;
    QString strReconnectSN;
    int iBlinkPhase = 0;

    bool fFileReloadPending = false;       // LoadPage from a file succeeded
    bool fSwapReloadPending = false;       // LoadPage from the swap file succeeded
    std::atomic<bool> fLoadAborted{false}; // set by the GUI thread to cancel a load on the worker
    bool fSettingsFormatChanged = false;   // the loaded body has an old settings format
    bool fWaveformTruncated = false;       // the loaded waveform was cut to the memory budget
    bool fConvertedBody = false;           // the file being loaded was made from a protocol-analyzer capture
    QString strFilePath;                   // page file; "untitled<n>.VKW" for a new page
    bool fDataChanged = false;             // unsaved changes ("*" in the title)
    bool fActive = false;                  // the main window's active page; its data is in memory
    bool fUntitled = false;                // Save asks for a name
    bool fSwapDirty = false;               // memory differs from the swap file
    bool fRefreshPending = false;
    int iPageNumber = 0;
    int iAutoSaveCount = 0;
    LaToolBar *pToolBar = nullptr; // the page's toolbar, created by the derived page
    PageShell *pShell = nullptr; // the main window that holds the page; null for a page of its own
    QToolBar *pToolBarArea = nullptr; // the form's tool bar under the toolbar widget; set by the derived page

protected:
    // The page's state is now the saved (or deliberately unsaved) one: a
    // page that compares its state with the saved one takes it here.
    virtual void KeepSavedState() {}
    // The page's captured records or samples are in memory.
    virtual bool CaptureInMemory() const { return false; }
    // What the close of a page asks when nothing was captured or edited
    // since the page was made: the logic-analyzer page asks for a file name
    // all the same, the protocol-analyzer page just closes.
    enum class UntouchedPageClose
    {
        AskName,
        CloseAtOnce
    };
    // The close event's save of a changed page, after the "Save Change
    // to..." question (Yes: the main window's Save, which asks for a name
    // when the page has no file of its own; No closes without saving). False
    // when the page must stay open: after Yes, until the page is saved, so
    // a cancelled file dialog or a failed write never loses its data.
    bool SaveChangesBeforeClose(UntouchedPageClose untouched);
    // The common end of a close event: the save question; a page that
    // stays open restarts its status timer and ignores the event (false);
    // else the main window is told and the device let go (true).
    bool CloseAfterSaveQuestion(QCloseEvent *e, UntouchedPageClose untouched);
    // The toolbar's commands that belong to the main window (the files, new
    // pages, the language, the settings; with runActions also run and stop)
    // and its hide button; nothing reaches a window when the page has none.
    void WireToolbarToMainWindow(bool runActions);
    // Unloads and loads the device library again, unless another page
    // captures through it (its run would lose the library under it): then
    // false, and the caller tries again on a later tick.
    bool ReloadDeviceLibraryWhenIdle();

    QString strFileError;
    int iJobProgress = 0;
    QToolButton *pShowToolbarButton = nullptr;

    QTimer tmStatus;
    // Created by the derived page; UpdateConnectStatus does nothing without them.
    QLabel *pConnectionLabel = nullptr;
    QLabel *pDeviceLabel = nullptr;
    // Created on the first deactivation; removed with the page.
    QFile *pSwapFile = nullptr;
    // The page's data was freed after its image was written: activation
    // reads it back from the swap file.
    bool fSwappedOut = false;

private:
    // What was read last from the page's slot, which a busy page keeps
    // (see ModelCode); empty until the first read.
    mutable std::optional<int> m_lastModelCode;
    mutable std::optional<ToolbarDeviceCaps> m_lastCaps;
    bool SwapOut(bool clearAfter);
    bool SwapIn();
    QString SerialLabelText() const;
    QList<int> ProtocolIds(int countItem, int entryItem) const;
};
