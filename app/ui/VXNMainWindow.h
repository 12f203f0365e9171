#pragma once

#include "app/core/SystemEnvRecord.h"
#include "app/core/cSysEnv.h"
#include "page/core/FileJobSignals.h"
#include "page/core/PageShell.h"
#include "waveform/core/SAVE_AS_OPTION.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <functional>
#include <memory>

class QDateTime;
struct PageFileHeader;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class PAInitDlg;
class PAWaitStopDlg;
class VirtualSubWindow;
class cDeviceManager;
class cMemManager;
class cStartupThread;
class vXDataStream;
class vxnNewPageWidget;
class vxnStartMenu;

namespace platform {
class UsbBackend;
class UsbPresence;
} // namespace platform

namespace Ui {
class VXNMainWindow;
}

class VXNMainWindow;
// Runs the start-up: system settings and language, the splash with the
// start-up worker, the window's build (OnStartupBuild). Returns once the
// window is shown and the splash has closed.
void startStartup(VXNMainWindow *window);

// The program's one top-level window: the MDI area whose tabbed sub-windows
// hold the analyzer pages, the start page shown while no page is open, the
// two colour themes, the settings files of the environment, the memory
// budget and the instrument's hot-plug. It drives a page only through the
// page operations of VirtualSubWindow; the pages reach it through its
// PageShell side.
//
// The window's files: VXNMainWindow.cpp (frame, events, exit),
// VXNMainWindow_Startup.cpp (start-up and language), VXNMainWindow_Env.cpp
// (system environment, recent files, last environment),
// VXNMainWindow_Pages.cpp (page management), VXNMainWindow_Files.cpp
// (opening and saving page files) and VXNMainWindow_HotPlug.cpp.
class VXNMainWindow : public QMainWindow, public cSysEnv, public PageShell
{
    Q_OBJECT
    friend void startStartup(VXNMainWindow *window);

public:
    static constexpr int kMaxPages = 10;

    // Makes a page of one kind (VirtualSubWindow::PageKind) for this window;
    // the page libraries register theirs. Without a creator that kind of page
    // cannot be added or opened.
    using PageCreator = std::function<VirtualSubWindow *(VXNMainWindow *window)>;
    static void SetPageCreator(int pageKind, PageCreator creator);
    static bool HasPageCreator(int pageKind);

    explicit VXNMainWindow(QWidget *parent = nullptr);
    ~VXNMainWindow() override;

    // Frame.
    void SetModeStyle(bool protocolMode);
    void SetWindowIdentity();
    void RefreshPageTitle(QMdiSubWindow *sub);
    QMdiArea *MdiArea() const;
    vxnStartMenu *StartMenu() const { return m_startMenu; }
    vxnNewPageWidget *NewPageWidget() const { return m_newPageWidget; }
    cMemManager *MemoryManager() const override { return m_memManager; }
    cDeviceManager *DeviceManager() const { return m_deviceManager; }
    PAInitDlg *Splash() const { return m_splash; }
    QString LanguageCode() const { return m_languageCode; }
    int LanguageIndex() const { return m_systemEnv.language; }
    SystemEnvRecord &SystemEnv() { return m_systemEnv; }

    // Start-up and language.
    QMdiSubWindow *StartupOpenPage(const QString &path, int pageIndex);
    bool AskReportBadFile(const QString &path);
    void SetLanguage(const QString &code);
    bool LoadTranslator(QTranslator *translator, const QString &path);
    void SelectLanguageIndex(const QString &code);
    // Tests answer the crash question instead of a user.
    static void SetBadFileQuestion(std::function<bool(const QString &path)> question);

    // System environment, recent files and the last environment.
    bool LoadSystemEnv();
    bool SaveSystemEnv();
    bool ReadRecentFiles(QStringList &list);
    bool SaveRecentFiles(const QStringList &list);
    void AddRecentFile(const QString &name);
    bool SaveEnvironmentPage(VirtualSubWindow *page, const QString &name);
    bool SaveLastEnvironment();
    void ResumeNextPage();

    // Pages.
    static VirtualSubWindow *PageOf(QMdiSubWindow *sub);
    QList<QMdiSubWindow *> SubWindows() const;
    // True when a page other than except is capturing, loading or saving.
    bool AnyPageBusy(const VirtualSubWindow *except = nullptr) const override;
    int PageCount() const;
    bool CanAddPage();
    QMdiSubWindow *ActiveSubWindow();
    bool ConnectPageDevice(QMdiSubWindow *sub, int deviceIndex, int pageKind, bool keepModule);
    void ActivatePage(QMdiSubWindow *sub);
    void SwapPages(QMdiSubWindow *sub);
    // Runs one page's swap and keeps its error for ShowSwapErrors.
    void SwapPage(VirtualSubWindow *page, bool active, bool stateOnly);
    // Tells the user, on the GUI thread, of the swaps that failed since.
    void ShowSwapErrors();
    void UpdateSubWindowTitle(QMdiSubWindow *sub);
    void UpdateTabToolTips();
    void UpdateTabs();
    void CancelFileProcessing() override;
    void CheckWorkingDirectory();
    void on_subWindowActivated_Self(QMdiSubWindow *sub);

    // Page files.
    void OpenPageFile(const QString &name, int number);
    QMdiSubWindow *LoadPageFile(const QString &name, int number);
    bool SavePageFile(VirtualSubWindow *page, const QString &name) override;
    bool RunSaveJob(VirtualSubWindow *page, const QString &name, QMdiSubWindow *sub,
                    const QString &titleSuffix);
    bool RunSaveAsJob(VirtualSubWindow *page, QMdiSubWindow *sub, const SAVE_AS_OPTION &option);
    bool SavePageFileRange(VirtualSubWindow *page, const QString &name, int rangeStart, int rangeEnd);
    // 1 when the file went into the given LA page, 2 into the PA page, 0 on
    // failure; no device binding and no message (batch conversion).
    int OpenFileForBatch(const QString &name, QMdiSubWindow *laSub, QMdiSubWindow *paSub);
    // The automatic save's file name in folder for a time and counter value:
    // "VK_yyyyMMdd_hhmmss_N.VKW", with "_1", "_2", ... before the extension
    // until no file of that name exists.
    static QString AutoSaveName(const QString &folder, const QDateTime &when, int counter);
    // True after a save job whose file could not be written (not after a
    // refused file name).
    bool LastSaveFailed() const override { return m_lastSaveFailed; }
    // The texts of the open-failure indexes 1 to 4 (4: a valid header over a
    // body the page cannot read).
    static QString OpenFailureText(int index);

    // Instrument hot-plug.
    bool scanUsbDevices();
    void SetUsbBackend(std::unique_ptr<platform::UsbBackend> backend);
    platform::UsbPresence *UsbPresence() const { return m_usbPresence; }

    // Progress of the file job under way, 0 to 10000; the wait dialog polls it.
    int GetProgress() const override { return iLoadProgress.load(); }
    void SetProgress(int value) override { iLoadProgress.store(value); }

    // What the pages ask of the window (PageShell).
    QWidget *ShellWindow() override { return this; }
    void RunCommand(Command command) override;
    void ChangeLanguage(QString &code) override { on_actionCh2Language(code); }
    bool SavePageOf(QMdiSubWindow *sub) override { return onSave_triggered(sub); }
    bool Closing() const override { return fClosing; }
    void PageClosed() override { emit sig_SubWinClose(); }
    bool FileJobRunning() const override { return fFileOperation.load(); }
    // The wait dialog of every file job follows these.
    FileJobSignals *FileJobEvents() override { return &m_fileJobSignals; }
    QString NextAutoSaveName(VirtualSubWindow *page) override;
    void DsoStackUpdated(VirtualSubWindow *page, const QString &serial, int channels) override;
    // The page that stacks the one oscilloscope (none when none does).
    VirtualSubWindow *DsoStackingPage() const;

    // State shared with the start-up worker, the pages and the wait dialog.
    // Values read on other threads are atomic.
    std::atomic<bool> fStarted{false};
    bool fFirstStart = true;
    QString strStartupFile;
    QTabBar *pTabBar = nullptr;
    bool fResumeLast = false;
    int iResumeIndex = 0;
    bool fClosing = false;
    QMdiSubWindow *pLastLoaded = nullptr;
    bool fRunning = false;
    std::atomic<int> iLoadError{0};
    int FileVersion = 7;
    std::atomic<bool> fBusy{false};
    std::atomic<bool> fFileOperation{false};
    bool fInResize = false;
    bool fRestoreSize = true;
    int iWindowMode = 2;
    bool fLoaderArrived = false;
    bool fTargetArrived = false;
    bool fTargetPresent = false;
    bool fDeviceAttached = false;
    QPointer<QMdiSubWindow> pLaCandidate;
    QPointer<VirtualSubWindow> m_dsoSender;   // the page whose report is being handled
    QPointer<VirtualSubWindow> m_dsoStacking; // the page that stacks the oscilloscope
    QPointer<QMdiSubWindow> pPaCandidate;
    std::atomic<int> iLoadProgress{0};
    std::atomic<bool> fSaveSucceeded{false};

signals:
    void sig_OnToolBarSave();
    void sig_SubWinClose();
    void sig_OnFileProcFinish(VirtualSubWindow *page, const QString &file, QMdiSubWindow *sub);
    void sig_OnFileProcFinish(const QString &file, int value);
    void sig_OnFileProcFinish(QMdiSubWindow *sub);
    // A file the window was asked to open (start page, Open, the command
    // line, another program's message), before it is opened.
    void sig_OpenFileRequested(const QString &file);

public slots:
    void OnStartupBuild();
    void OnShowStartupText(const QString &text);
    void on_actionCh2Language(QString &code);

    void onAddLA_triggered();
    void onAddPA_triggered();
    void on_actionClose_triggered();
    void on_actionClose_All_triggered();
    void on_actionOpen_triggered();
    void onResumeLast_triggered();
    void onSave_triggered();
    bool onSave_triggered(QMdiSubWindow *sub);
    bool onSaveAll_triggered(bool fClose);
    void onSaveAll_triggered();
    void on_subWindowActivated(QMdiSubWindow *sub);
    void on_CheckToolbarEnable();
    void OnFileProcFinish(VirtualSubWindow *page, const QString &file, QMdiSubWindow *sub);
    void OnFileProcFinish(const QString &file, int number);
    void OnFileProcFinish(QMdiSubWindow *sub);
    void onSubWndSetCapture(bool fCapture);
    void onSaveAs_triggered();
    void onAutoSave_triggered();
    void onAutoSave_triggered(QMdiSubWindow *sub);
    void OnFileProcFinishSaveAs(VirtualSubWindow *page, QMdiSubWindow *sub, const SAVE_AS_OPTION &option);
    void onOpenFile(const QString &file);
    void onEnvSettingClicked();
    // Runs the import wizard and opens the page file it made.
    void onImportSetting();

    void on_actionRun_triggered();
    void on_actionStop_triggered();
    void on_action_About_triggered();
    // F1: the About box of the shown page's ribbon (its About button's), or
    // the same box over the start page.
    void onHelpKey();
    void onDsoStackUpdate(const QString &strSN, int iChNum);
    void UpdateStatusBar();
    void on_actionPause_triggered();
    void on_actionConnect_triggered();
    void on_actionConfigure_triggered();
    void on_actionProtocol_triggered();
    void on_actionProtocol_Configuration_triggered();
    void onNewPageBtnClicked(bool fChecked);
    // Writes a logic-analyzer page file of a protocol-analyzer page's capture
    // into the temporary folder and opens it as a new, untitled page
    // (withScope: then connects the oscilloscope stacking).
    void onCvtToLA_triggered(VirtualSubWindow *page, bool withScope);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QMdiSubWindow *CreatePage(int pageKind);
    void AddPage(int pageKind);
    void LayoutPagesRow();
    QMdiSubWindow *ActivePageSub() const;
    static bool LoadPageBody(const PageFileHeader &header, vXDataStream &stream, VirtualSubWindow *page);
    bool RunFileJob(PAWaitStopDlg &dialog);
    // Writes the page-file header and then the body the function writes,
    // replacing the file only when every write succeeded.
    // kind 0: the page's own kind in the header; opened (when given) tells
    // whether the file could be opened at all.
    bool WritePage(VirtualSubWindow *page, const QString &name,
                   const std::function<bool(vXDataStream &)> &body, int kind = 0, bool *opened = nullptr);
    // The message of the last failed open (its open-failure index and the
    // page's reason), as File > Open shows it.
    void ShowOpenFailure();
    // Opens the files asked for before the start-up build was over.
    void OpenPendingFiles();
    // An old ".law" file opens as the page file it converts into, next to
    // it. The user is asked before an existing one is replaced. LawOpened:
    // *pagePath is ready to open; LawKept: the user kept the existing file;
    // LawFailed: the conversion failed and its reason was shown.
    enum LawOutcome
    {
        LawOpened,
        LawKept,
        LawFailed
    };
    LawOutcome ConvertLawForOpen(const QString &lawPath, QString *pagePath);
    // Tells the command line's refusal and opens the pending files, once
    // the start-up build has returned.
    void AfterStartupBuild();
    // Whether a successful Save As makes the file the page's own.
    static bool TakesSavedFile(const VirtualSubWindow *page, const SAVE_AS_OPTION &option);
    // Puts the file and help actions on the window with their keys, so that
    // they work without a menu.
    void InstallShortcuts();

    FileJobSignals m_fileJobSignals;
    PAInitDlg *m_splash = nullptr;
    cDeviceManager *m_deviceManager = nullptr;
    cStartupThread *m_startupWorker = nullptr;
    cMemManager *m_memManager = nullptr;
    std::unique_ptr<Ui::VXNMainWindow> ui;
    QTranslator m_translator;
    QString m_languageCode;
    vxnStartMenu *m_startMenu = nullptr;
    vxnNewPageWidget *m_newPageWidget = nullptr;
    // While the converted file of a protocol-analyzer page is opened: its
    // body has no measurement block.
    bool m_openingConverted = false;
    platform::UsbPresence *m_usbPresence = nullptr;
    SystemEnvRecord m_systemEnv;
    QString m_systemEnvNotice;
    QMetaObject::Connection m_activationConnection;
    bool m_firstShow = false;
    bool m_lastSaveFailed = false;
    QString m_loadErrorDetail;            // why the last open failed (index 2: the header, 4: the page)
    QStringList m_swapErrors;             // failed swaps of the last swap job, not shown yet
    QPointer<QMdiSubWindow> m_beforeOpen; // the active page when an open began
    QStringList m_pendingOpens;           // files asked for before the window was built
    bool m_startupOpenFailed = false;     // the command line's file could not be opened
};
