#pragma once

#include "page/ui/VirtualSubWindow.h"
#include "papage/core/PACaptureLimits.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PAConversionSettings.h"
#include "decode/core/ReportSaveOptions.h"
#include "papage/core/PAPageBody.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "storage/ui/ProtocolSettingsPage.h"

#include <QPersistentModelIndex>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class LaCursorMeas;
class cMemManager;
class cPALogger;
class cPAMonitor;
class QAction;
class LaToolBar;
class PADataModel;
class PALoggerState;
class PAMonitorState;
class PAPacketTable;
struct TrendRestoredSection;
class PASearch;
class PASearchResults;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QTextEdit;
class QTimer;
class PAWaitStopDlg;
class VxGraphicContainer;
class VxTableView;
class WaveformArea;
class WaveformAreaModel;
struct WaveformStagedSection;
class cProtocolModule;
class cProtocolSettingStore;
class PAWaveformLabels;
struct DecodeDataSetting;

// The protocol-analyzer page: the packets one instrument decodes for one
// protocol, in a packet table with its detail text and hide-items dock,
// the status bar and the page toolbar. The rules live in the core objects
// it holds (the data model and packet table, the capture session, the
// search, the page body); the page wires them to its widgets and to the
// main window's page operations.
class PASubWindow : public VirtualSubWindow, public ProtocolSettingsPage
{
    Q_OBJECT
public:
    explicit PASubWindow(PageShell *shell = nullptr);
    ~PASubWindow() override;

    // Page operations.
    bool OnDeviceSelected() override;
    void UpdateConnectionStatus() override;
    void OnEnvSettingsChanged(const QList<int> &items) override;
    // The waveform view lets go of its data (the page is swapped out).
    void ClearWaveform() override;
    void ForceStopDecode() override;
    // The waveform view's store in memory or in files, by the memory budget.
    void UpdateStoreMode(int records) override;
    QString GetWindowTitle() const override;
    bool SavePage(vXDataStream &stream, bool swap, bool clearAfter, int fromRow, int toRow) override;
    bool SaveEnvironment(vXDataStream &stream) override;
    bool LoadPage(vXDataStream &stream, bool swap) override;
    QString GetReportIcon() const override { return QStringLiteral(":/icon/res/RVO_PARpt.png"); }
    void OnBeforeActivate() override {}
    bool ReloadAfterLoad() override;
    bool IsBusy() const override;
    qint64 GetSampleRate() const override;
    cProtocolModule *ProtocolModule() override { return m_module.get(); }
    cProtocolSettingStore *ProtocolSettingStore() override { return m_settings.get(); }
    // What the protocol settings dialog reads of the page (its steps after
    // OK are SetGraphMode, SetFWID, ClearGraphicItem and SetModel).
    ProtocolSettingsTarget ProtocolSettings() override;
    bool HasUnsavedChanges() const override { return fDataChanged; }
    qint64 PageRecordCount() override;
    void SaveFile() override;
    // Before a long file job the table lets go of its model, so no view
    // reads the records while the job fills or swaps them.
    void DetachTableModel() override;
    // After the job: the table shows the model again.
    void AttachTableModel() override;
    // A save job reads every record: the search and the hide-items pass
    // stop and the table lets go of its model; afterwards the table is
    // attached again and the search and the pass start over.
    void BreakBackgroundThread() override;
    void ResumeAfterSave() override;

    // The conversion into a logic-analyzer page: the protocol, the header
    // values of the current parameter block, the block and the bus's
    // channels (the module's descriptor).
    PAConversionSettings GetConversionSettings() const;
    // The conversion's question to the page: does its instrument offer any
    // protocol (device information item 1)? False without an instrument.
    bool HasProtocolSupport() const;
    bool HasWaveformSamples() const override;
    bool WriteConvertedLaBody(vXDataStream &stream, QString *error) override;
    // The line levels the capture's decoder feeds (when the protocol's
    // settings include the waveform): the model of the waveform dock's view.
    WaveformAreaModel *Waveform() const;
    WaveformArea *WaveArea() const { return m_area; }
    QDockWidget *WaveformDock() const { return m_waveDock; }
    LaCursorMeas *CursorPanel() const { return m_cursorMeas; }

    // The export's proposed file: the page file's path without its
    // extension (an untitled page's name in the working folder), ".CSV" or
    // ".TXT" by the form.
    QString ProposedReportName(bool csv) const;
    // Writes the shown rows as the options say (the packet table's export);
    // false with the reason, any older file kept.
    bool ExportReport(const ReportSaveOptions &options, QString *error);
    ReportSaveOptions &ReportOptions() { return m_reportOptions; }

    // The end of a capture behind the wait-stop dialog's capture form
    // (PASubWindow_Wait.cpp): shown until the capture has ended, then the
    // page waits for the session's end. userBroke: a limit or the user
    // broke it. A test may take the dialog while it is open.
    void WaitForCaptureEnd(bool userBroke);
    void SetWaitDialogHook(std::function<void(PAWaitStopDlg *)> hook) { m_waitHook = std::move(hook); }
    // The export behind the dialog's job 4, reporting through the main
    // window's file-work signals and progress value.
    bool RunExportJob(const ReportSaveOptions &options, QString *error);

    // What the page shows and holds, for the main window and the tests.
    PADataModel *DataModel() const { return m_model.get(); }
    PAPacketTable *PacketTable() const { return m_table.get(); }
    // The packet table's rows (the page's packet and note rows not hidden).
    int SaveAsRowCount() const override;
    PACaptureSession *Session() const { return m_session.get(); }
    PASearch *Search() const { return m_search.get(); }
    VxTableView *Table() const { return m_view; }
    QLabel *PacketLabel() const { return m_packetLabel; }
    // The instrument and its connection, kept by the page base.
    QLabel *DeviceLabel() const { return pDeviceLabel; }
    QLabel *ConnectionLabel() const { return pConnectionLabel; }
    QLabel *SearchLabel() const { return m_searchLabel; }
    QTextEdit *DetailEdit() const { return m_detail; }
    QTreeWidget *NavTree() const { return m_navTree; }
    QTreeWidget *StatTree() const { return m_statTree; }
    cCommonFilterDlg *FilterPanel() const { return m_filterPanel; }
    QPushButton *FilterApplyButton() const { return m_filterApply; }
    QPushButton *FilterClearButton() const { return m_filterClear; }
    QProgressBar *HideItemsBar() const { return m_hideItemsBar; }
    QDockWidget *DetailDock() const { return m_detailDock; }
    QDockWidget *NavigatorDock() const { return m_navDock; }
    QDockWidget *HideItemsDock() const { return m_filterDock; }
    QDockWidget *SearchResultDock() const { return m_resultDock; }
    PASearchResults *SearchResults() const { return m_results.get(); }
    // The statistics rows the page shows and saves: the module's snapshot
    // during and after a capture, the file's after a load.
    const StatRowList &Statistics() const { return m_statistics; }
    LaToolBar *ToolBar() const { return pToolBar; }
    // The last load's reason when it refused the body.
    QString LoadError() const { return m_loadError; }
    // The message of a capture that ended without the user (its instrument
    // went away, or it reached its line limit); null when none is open.
    QMessageBox *CaptureEndBox() const { return m_endBox; }

    // Logger files. The settings bytes every part of a logger run starts
    // with: the page-file header of this page (uncompressed), then the
    // logger body (version 12337, settings store, columns).
    QByteArray LoggerSettingsBytes();
    // The automatic save of a replay's part (the main window's, unless one
    // is handed in; final: the last part, whose records stay); false when
    // the save failed.
    void SetPartSave(std::function<bool(bool final)> save) { m_partSave = std::move(save); }
    // Records of a replay's part before it is saved (tests lower it).
    void SetReplayPartRecords(qint64 records) { m_replayPartRecords = records; }
    PALoggerState *Logger() const { return m_logger; }

    // The run windows of the logger and monitor modes (shown while such a
    // run goes on; their Stop ends it), the capture's status-bar bars.
    cPALogger *LoggerWindow() const { return m_loggerWindow; }
    cPAMonitor *MonitorWindow() const { return m_monitorWindow; }
    QProgressBar *BufferingBar() const { return m_bufferingBar; }
    QProgressBar *DeviceMemoryBar() const { return m_deviceMemoryBar; }
    // The probe kind the protocol's settings expect on a port (0 or 1), -1
    // when the port is not used. Every page starts with the storage probe
    // rule (ExpectedProbeKindOfBlock): the storage protocols' probe fields,
    // -1 for the other protocols (the probe check then passes).
    using ExpectedProbeHook = std::function<int(int protocolId, int port, const QByteArray &paramBlock)>;
    void SetExpectedProbeHook(ExpectedProbeHook hook) { m_expectedProbe = std::move(hook); }
    // The status tick's checks of a running capture beyond the device's:
    // the PC memory (the budget used up, or the stored share when its limit
    // is on) asks for a stop or a repetition; a working folder's drive with
    // 100 MiB or less free stops the capture. The figures come from the
    // main window's memory manager and the drive by default (tests set
    // them). A free-byte figure below 0: unknown.
    using FreeBytesHook = std::function<qint64(const QString &folder)>;
    void SetFreeBytesHook(FreeBytesHook hook) { m_freeBytes = std::move(hook); }
    using MemoryHook = std::function<PACaptureLimits::Memory()>;
    void SetMemoryHook(MemoryHook hook) { m_memoryFigures = std::move(hook); }
    // The pre-start probe check of the current protocol's settings; a
    // refusal asks ("Warning", "Yes"/"No"); false when the user did not go
    // on.
    bool ProbeCheckAllowsStart();
    // False, after telling the user, when the protocol's settings have no
    // sample rate (the run would refuse to start).
    bool SampleRateAllowsStart();

    // The advanced trigger settings panel the page hosts (random time
    // window, random counter), opened from the packet table's context menu;
    // its values live in the user's "UserEnv_PA.vxr", not in the page file.
    QAction *AdvTrigAction() const { return m_advTrigAction; }
    // The panel's settings file: the user's unless a test hands in another.
    void SetAdvTrigFile(const QString &file) { m_advTrigFile = file; }
    QString AdvTrigFile() const;

public slots:
    // Runs the panel; true when it was accepted (its values stored).
    bool onAdvTrigSetting();

    // The packet list's 500 ms refresh stopped, or started again: the
    // capture goes on while the user reads the rows.
    void onCapturePause();
    // The toolbar's tuning button: the device's tuning dialog, which is
    // handed in (none yet: the button does nothing).
    void onTunningClicked();

public:
    bool ViewFollowsCapture() const;
    using TunningDialogHook = std::function<void(int slot, PASubWindow *page)>;
    void SetTunningDialogHook(TunningDialogHook hook) { m_tunningDialog = std::move(hook); }

private:
    // The toolbar's file, page, language, settings, run and hide commands
    // to the main window; the tuning button to the page.
    void WireToolbarCommands();
    TunningDialogHook m_tunningDialog;
    // The status tick on a page the main window does not show: its search
    // and hide-items pass stop, and start over once it is shown again.
    void HoldPassesWhileInactive();
    bool m_passesHeld = false;

public slots:
    void onCaptureStart();
    void onCaptureStopCheck();
    void on_SearchChange(const QString &text, QLabel *status, int field);
    void on_SearchNext(bool forward);
    void on_tableView_clicked(const QModelIndex &index);
    // The hide-items pass with the module's filter over the records (the
    // filter block is kept in the setting store); Clear shows all again.
    void OnFilterApply();
    void OnFilterClear();
    // The current protocol's filter panel (made again for every protocol)
    // in the hide-items dock, wired so that the panel writes the module's
    // filter before the page's own Apply and Clear run.
    void ResetFilterSettings();
    // The stored filter into the module and the panel; an active one hides
    // the records again.
    void ApplyFilterSettings();
    void on_m_FilterApply_clicked();
    void on_m_FilterClear_clicked();
    // The navigator shows the statistics rows; the statistics tree the
    // children of the navigator's current row.
    void UpdateStatistics();
    void ClearStatistics();
    void onNavTreeWidget_Changed();
    // Goes to the first record a statistics row counts.
    void on_statTreeWidget_itemClicked(QTreeWidgetItem *item, int column);
    void onGotoRec(int record);
    void UpdateStatusBar();
    void on_ChechVMConnect() override;
    // "Save to TXT/CSV": the dialog, then the export as a file job of the
    // main window's wait dialog.
    void on_SaveCSV();
    // The toolbar's "Convert to LA" (withScope: the stacking buttons): the
    // search and the hide-items pass stop while the main window writes the
    // new page, and start over afterwards.
    void On_ConvertLaSave(bool withScope);
    // The toolbar's include-waveform choice (0 none, 1 raw channels and
    // decoded buses, 2 raw channels, 3 decoded buses) into the current
    // protocol's stored parameter block.
    void on_IncludeWavefrom(int choice, bool labelsChanged, bool refreshDecode);
    // The waveform dock and the cursor panel shown (and raised) or hidden.
    void on_waveformShow(bool show);
    // The waveform view centres on the row's time.
    void TableViewDBClicked(const QModelIndex &index);
    // The toolbar's configuration button: the operation mode and the modes'
    // options of the current protocol's stored block ("Configuration
    // Settings"); on OK the block is stored, the memory limit and the
    // toolbar's mode text follow and the module takes the block.
    void onMemorySetting();
    // The toolbar's protocol button: the protocol's settings dialog (with a
    // device only). OK: the page starts over on the new settings (label,
    // detail, statistics cleared, changed, the include-waveform choice);
    // Cancel: the filter panel and the stored filter again.
    void onProtocolSetting();
    // The toolbar's dock buttons: each dock shown and raised, or hidden.
    void on_ShowNavigator(bool show);
    void on_ShowHiteItems(bool show);
    void on_ShowDetail(bool show);
    // The search-result dock: one row per packet found so far.
    void on_ShowSearchResult(bool show);
    // The first (false) or the last row becomes current and is shown.
    void ToBottom(bool bottom);
    // "Show latest": during a capture the table follows the newest rows;
    // otherwise it goes to the last row.
    void on_ShowLatest();
    // The current row's cells onto the clipboard, each followed by ", ".
    void doCopyAction();
    // The current protocol and the toolbar's variant of it (2 for 330
    // alone, 1 for 310, 340 and 320 when secondary, else 0).
    void SetFWID(uint id, bool secondary) override;
    void SetFWID(uint id);
    // The toolbar's connect button: the device dialog in its
    // protocol-analyzer form; the toolbar follows the device it bound.
    void onConnectDevice();

    // Table navigation, hints and the search field list.
    // Sets the need-repaint flag: the UI tick refreshes the table only
    // while it is set.
    void OnNeedRepiant();
    bool NeedRepaint() const { return m_needRepaint; }
    // Selects the row, shows it and lets the models redraw.
    void on_SetTabViewIndex(const QModelIndex &index);
    // The table's scroll bar: a press or any action stops the table
    // following the newest rows; a release at the end follows again.
    void OnScrollBarPress();
    void OnScrollBarRelease();
    void OnScrollBarTriggered(int action);
    // The pointer over a cell: the packet's hint after 500 ms.
    void on_tableView_entered(const QModelIndex &index);
    void on_TableViewHintTimer();
    // The hint shown last (empty: none), for the tests.
    QString LastHintText() const { return m_lastHint; }
    bool AutoScroll() const { return m_autoScroll; }
    // The toolbar's search field list: "Search All Field  " and every
    // column after the time.
    void FillSearchFieldList();
    // The waveform view's labels from the module's option text and
    // descriptors, by the include-waveform choice.
    void EmitWaveformLabels(int choice, bool refresh);

signals:
    // The labels for the waveform view (its onLabelChangedEx).
    void ChannelLabelChanged(quint8 *labelData, int count, DecodeDataSetting *settings, const char **decodeNames,
                             const char **displayNames, bool refresh);
    void sig_FilterApplyClick();
    void sig_FilterClearClick();
    void sig_UpdateStatistics();
    void sig_FilterUpdate2UI();
    void sig_FilterApplyOnly();

    // The trend graph. In graph mode the page shows it instead of the packet
    // table: a protocol whose module plots a trend graph (PWM) has no rows
    // to show, so choosing it sets the mode; a page file sets it from its
    // graph flag.
public:
    void SetGraphMode(bool graph) override;
    bool GraphMode() const { return m_graphMode != 0; }
    // The shown trend graph (null until graph mode shows one) and the
    // spare one a page file's graph section is written from when none is
    // shown.
    VxGraphicContainer *GraphItem() const { return m_graphItem; }
    VxGraphicContainer *SpareGraph() const { return m_spareGraph.get(); }
public slots:
    // The centre for the current protocol: in graph mode the trend graph
    // (the spare container becomes the shown one when none is), which the
    // module attaches anew (its series are made again); else the table.
    // Records of another protocol cannot be read with this one's columns:
    // a table whose columns are not the protocol's starts empty on its own.
    void SetModel() override;
    // Deletes the shown trend graph (the module's series go with it).
    void ClearGraphicItem() override;
    // The rest of the page for a trend graph: the protocol's filter panel
    // in its dock without its signals (no rows to hide), the waveform
    // labels, the decoder's outputs cleared (no run holds them), the
    // search field list.
    void SetGraphModelConnect();
    // A capture runs: its time starts now; over the table the search and
    // the stored filter's hide pass start on the new records (the graph
    // has no rows for either).
    void SetCaptureRunning();

protected:
    bool CaptureInMemory() const override;
    // Up, Down, Page Up and Page Down on the table bring the current row
    // into view (the row stays); Home and End go to the first and the
    // latest row; the pointer is tracked while the page is active.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Ends a running capture first (the event loop runs while the page
    // waits for it), then asks about unsaved changes; a save that fails
    // keeps the page open.
    void closeEvent(QCloseEvent *e) override;
    // "C" copies the current row, "F" goes to the search box, Home and End
    // to the first and the latest row.
    void keyPressEvent(QKeyEvent *e) override;
    // A language change: the page's texts, the toolbar's and the waveform
    // view's again, and the window title.
    void changeEvent(QEvent *e) override;
    // The ribbon follows the form's tool bar across the page.
    void resizeEvent(QResizeEvent *e) override;

private:
    void BuildWidgets();
    void PlaceToolBar();
    void SetUpTableNavigation();
    void BuildWaveformDock();
    void BuildSearchResultDock();
    void ShowDock(QDockWidget *dock, bool show);
    void RefreshSearchResults();
    // The stored block's secondary flag of the current protocol.
    bool StoredSecondaryFlag() const;
    // A capture session on the current slot, its end wired to the page.
    void MakeSession();
    // The waveform section of a page body: the section between two record
    // times (all-ones: open), or the swap data; read back into the view.
    bool WriteWaveform(vXDataStream &out, bool swap, bool clearAfter, quint64 start, quint64 end, QString *error);
    // A page file's section is read aside into staged and taken into the
    // view by TakeWaveform once the whole body has been read; the swap data
    // (the only copy) goes straight into the view.
    bool ReadWaveform(vXDataStream &in, bool swap, WaveformStagedSection *staged, QString *error);
    void TakeWaveform(WaveformStagedSection *staged);
    // The time of a table row for the waveform's range (all-ones: none).
    quint64 RowTime(int row) const;
    void SetCurrentProtocolColumns();
    // The columns of a page file (the models, the column widths, the
    // protocol's filter panel); nothing when they are the page's already.
    void TakeColumns(const QVector<PAPageColumn> &columns);
    static void SplitColumns(const QVector<PAPageColumn> &columns, QStringList *names, QVector<qint32> *kinds);
    // Whether a file's columns are those the page's protocol module makes
    // (their kinds); false with the reason, which names the protocol as the
    // settings do. A protocol without a module of this program takes any.
    bool ColumnsFitProtocol(const QVector<PAPageColumn> &columns, const cProtocolSettingStore *settings,
                            QString *why) const;
    // The current protocol's module with its stored parameter block.
    void RestoreModuleSettings();
    // The main window's memory manager, or null on a page without one.
    cMemManager *PageMemoryManager() const;
    // The page's parts of a body; withViews: also what the views hold (the
    // window's geometry and state, the docks, the current row, the cursor
    // panel's block), which a read of a body replaces and must not touch off
    // the GUI thread.
    PAPageBody::Parts BodyParts(bool withViews = true);
    void OnCaptureEnded(PACaptureSession::End how);
    // The hide-items pass with the module's filter, from the first record.
    void StartModuleHidePass();
    // What a job, a dialog or a close that was not done interrupted starts
    // over: the hide-items pass (when `hide`) and the search of the text.
    void RestartPasses(bool hide);
    // The toolbar's include-waveform choice into the stored block and the
    // module (at capture start).
    void ApplyIncludeWaveform();
    // The logger's prefix, split size, folder and settings bytes before a
    // logger run.
    void PrepareLogger();
    // A logger file after its settings: the replay of its data.
    bool ReplayLog(vXDataStream &stream);
    // A replay's part: the automatic save; unless final the records start
    // over with the note "Repetitive %1 times". Runs on the GUI thread.
    bool SaveReplayPart(bool final);
    void GoToRow(int row);
    // The module's filter block into the store; with `clear` its active
    // flag off first, and the block loaded back into the module.
    void SaveFilter(bool clear);
    bool StoredFilterActive() const;
    void UpdateHideItemsStatus();
    // The rows the statistics tree shows: the navigator's current row's.
    const StatRowList *StatTreeRows() const;

    ReportSaveOptions m_reportOptions;
    std::function<void(PAWaitStopDlg *)> m_waitHook;
    // Columns a load job took off the GUI thread, shown after the job.
    void ShowTakenColumns();
    bool m_columnsPending = false;
    // DetachTableModel let the table go of its model (until AttachTableModel).
    bool m_tableDetached = false;
    std::unique_ptr<cProtocolModule> m_module;
    std::unique_ptr<cProtocolSettingStore> m_settings;
    std::unique_ptr<PADataModel> m_model;
    std::unique_ptr<PAPacketTable> m_table;
    PALoggerState *m_logger = nullptr;
    PAMonitorState *m_monitor = nullptr;
    std::unique_ptr<PACaptureSession> m_session;
    std::unique_ptr<PASearch> m_search;
    std::unique_ptr<PASearchResults> m_results;
    VxTableView *m_view = nullptr;
    QTextEdit *m_detail = nullptr;
    QDockWidget *m_detailDock = nullptr;
    QDockWidget *m_filterDock = nullptr;
    QDockWidget *m_navDock = nullptr;
    QDockWidget *m_waveDock = nullptr;
    QDockWidget *m_resultDock = nullptr;
    QTableView *m_resultView = nullptr;
    // The table follows the newest rows of a capture.
    bool m_autoScroll = false;
    WaveformArea *m_area = nullptr;
    LaCursorMeas *m_cursorMeas = nullptr;
    QTreeWidget *m_navTree = nullptr;
    QTreeWidget *m_statTree = nullptr;
    QScrollArea *m_filterArea = nullptr;
    QPushButton *m_filterApply = nullptr;
    QPushButton *m_filterClear = nullptr;
    QPointer<cCommonFilterDlg> m_filterPanel;
    QLabel *m_packetLabel = nullptr;
    QLabel *m_protocolLabel = nullptr;
    QLabel *m_elapsedLabel = nullptr;
    QLabel *m_searchLabel = nullptr;
    QProgressBar *m_hideItemsBar = nullptr;
    QTimer *m_uiTimer = nullptr;
    StatRowList m_statistics;
    PAPageBody::Window m_window;
    qint32 m_savedRow = -1;
    QString m_elapsedText;
    qint64 m_captureStartMs = 0;
    bool m_loaded = false;
    QString m_loadError;
    QPointer<QMessageBox> m_endBox;
    // The slot the status bar showed last.
    int m_statusSlot = -1;
    std::function<bool(bool final)> m_partSave;
    qint64 m_replayPartRecords = 69836800;

    // Logger and monitor runs, the probe check, the capture's bars
    // (PASubWindow_RunWindows.cpp).
    void BuildRunWindows();
    void BuildCaptureBars();
    // The monitor's settings from the stored block before a monitor run.
    void PrepareMonitor(const QByteArray &block);
    // The stop of a logger or monitor run: their windows close (the
    // logger's part is closed by the session's stop).
    void StopRunWindows();
    void OnLogClosed(const QString &part);
    // The buffering and device-memory bars from the run's last status; a
    // full device memory, or one past the stored share, ends the capture.
    void UpdateCaptureBars();
    cPALogger *m_loggerWindow = nullptr;
    cPAMonitor *m_monitorWindow = nullptr;
    QProgressBar *m_bufferingBar = nullptr;
    QProgressBar *m_deviceMemoryBar = nullptr;
    int m_captureMode = 0;
    int m_barTicks = 0;
    bool m_memoryStopAsked = false;
    bool m_stopChecking = false;
    // The stored device-memory share that ends a capture; -1: none.
    qint32 m_deviceMemoryLimit = -1;
    ExpectedProbeHook m_expectedProbe;
    // Status-tick checks (PASubWindow_Limits.cpp).
    qint64 FreeBytesOfWorkingFolder() const;
    void CheckCaptureMemory();
    void CheckCaptureDisk();
    FreeBytesHook m_freeBytes;
    MemoryHook m_memoryFigures;
    bool m_memoryLimitEnabled = false;
    qint32 m_memoryPercent = 50;
private:
    void BuildAdvTrigAction();
    QAction *m_advTrigAction = nullptr;
    QString m_advTrigFile;
    // Table navigation, hints, search field list, waveform labels.
    bool m_needRepaint = false;
    QTimer *m_hintTimer = nullptr;
    QPersistentModelIndex m_hoveredIndex;
    int m_hoveredRow = -1;
    bool m_hintsSuppressed = false;
    QString m_lastHint;
    bool m_fillingSearchFields = false;
    // A reopened page's search: its text and field into the toolbar's
    // search box, and the search over the rows the table now shows.
    void ShowLoadedSearch();
    QString m_loadedSearchText;
    int m_loadedSearchField = 0;
    // The docks as the window piece lists them, and their saved places.
    QList<QDockWidget *> PageDocks() const;
    void RestoreDockPlaces();
    // Whether a window state read from a file is one of this page's (its
    // docks and tool bars) that restoreState may take.
    bool WindowStateHolds(const QByteArray &state) const;
    bool m_keepFileLabels = false;
    // The waveform dock was given its first height.
    bool m_waveDockSized = false;
    std::unique_ptr<PAWaveformLabels> m_waveLabels;
    // The protocol's filter panel, new for the device, in its dock; the
    // page's filter signals reach nothing until they are wired again.
    void PlaceFilterPanel();
    // Graph mode: 0 the packet table, 1 the trend graph.
    quint32 m_graphMode = 0;
    VxGraphicContainer *m_graphItem = nullptr; // owned through the centre widget
    std::unique_ptr<VxGraphicContainer> m_spareGraph;
    // A loaded page's graph section, pending until ReloadAfterLoad shows it.
    std::unique_ptr<TrendRestoredSection> m_loadedGraph;
    // After a load: the graph item becomes the loaded graph.
    void ShowLoadedGraph();
    // A shown trend graph's views go to their newest points; false when
    // the page shows the table.
    bool ScrollGraphToEnd();
};
