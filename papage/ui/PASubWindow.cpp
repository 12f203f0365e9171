#include "papage/ui/PASubWindow.h"

#include "app/kit/VxLimitItemModel.h"
#include "app/core/RecentFileLists.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cMemManager.h"
#include "app/kit/MessageHelpers.h"
#include "app/kit/VxTableView.h"
#include "page/core/PageShell.h"
#include "decode/core/ReportJob.h"
#include "decode/ui/cPASaveCSV.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/pa/PACapture.h"
#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "device/pa/PARunModeSettings.h"
#include "device/ui/PAConfigDlg.h"
#include "device/ui/PADeviceDlg.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PALogReplay.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PAPageStatus.h"
#include "papage/core/PASearch.h"
#include "papage/core/PASearchResults.h"
#include "papage/core/PAWaveformLabels.h"
#include "papage/ui/PAStatisticsTree.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "waveform/core/DecodeDataSetting.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <cstring>
#include <QDebug>
#include <climits>
#include <QDir>
#include <QStorageInfo>
#include <QThread>
#include <QDockWidget>
#include <QLabel>
#include <QLocale>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtEndian>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
const char kLabelStyle[] = "border:1px solid grey; border-radius: 5px;";
const char kGreen[] = "background:rgb(204, 255, 204)";
const char kOrange[] = "background:rgb(255, 204, 153);";
const char kSearchMiss[] = "background:rgb(255, 153, 104)";
const char kUnapplied[] = "background:rgb(204, 255, 204)";
constexpr int kFirstProtocol = 1600;
} // namespace

PASubWindow::PASubWindow(PageShell *shell)
    : VirtualSubWindow(shell), m_module(new cProtocolModule)
{
    BuildRunWindows();
    iPageKind = ProtocolAnalyzerPage;
    iProtocolID = kFirstProtocol;
    setObjectName(QStringLiteral("PASubWindow"));
    setWindowTitle(QStringLiteral("PA_Report"));
    resize(1020, 752);
    m_model.reset(new PADataModel(m_module.get()));
    m_table.reset(new PAPacketTable(m_model.get()));
    BuildWidgets();
    BuildCaptureBars();
    m_spareGraph.reset(new VxGraphicContainer);
    MakeSession();
    m_search.reset(new PASearch(m_table.get(), [this](int row) {
        QMetaObject::invokeMethod(this, [this, row] { GoToRow(row); }, Qt::QueuedConnection);
    }));
    connect(m_table.get(), &PAPacketTable::HidePassCaughtUp, this, [this] { m_search->Restart(); });
    m_results.reset(new PASearchResults(m_table.get(), m_search.get()));
    BuildSearchResultDock();
    BuildAdvTrigAction();
    // The page base's status timer runs on_ChechVMConnect already: a second
    // connection ran every watchdog check twice a tick.
    WireToolbarCommands();
    UpdateStatusBar();
}

PASubWindow::~PASubWindow()
{
    m_search.reset();
    m_table->StopHidePass();
    if (m_session->IsRunning())
        m_session->Stop();
    m_session.reset();
    if (iVMIndex < 10)
        DeviceLib::paDisConnectDev(iVMIndex, 0);
}

void PASubWindow::BuildWidgets()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The ribbon lies over the form's tool bar, which spans the page above
    // the docks (as on the LA page): between the docks it had too little
    // room for its captions ("Sea...ult") on a common screen.
    pToolBarArea = new QToolBar(this);
    pToolBarArea->setObjectName(QStringLiteral("toolBar"));
    pToolBarArea->setWindowTitle(tr("toolBar"));
    pToolBarArea->setMovable(false);
    pToolBarArea->setFloatable(false);
    pToolBarArea->setAllowedAreas(Qt::TopToolBarArea);
    pToolBarArea->setMaximumHeight(150);
    addToolBar(Qt::TopToolBarArea, pToolBarArea);
    pToolBar = new LaToolBar(this);
    pToolBar->SetupForPageKind(true);
    pToolBar->ensurePolished();
    const int toolBarHeight = std::min(pToolBar->sizeHint().height(), 150);
    pToolBarArea->setFixedHeight(toolBarHeight);
    pToolBar->setFixedHeight(toolBarHeight);
    m_view = new VxTableView(central);
    m_view->setObjectName(QStringLiteral("tableView"));
    m_view->setModel(m_table.get());
    layout->addWidget(m_view, 1);
    setCentralWidget(central);

    m_detailDock = new QDockWidget(tr("Detail"), this);
    m_detailDock->setObjectName(QStringLiteral("detailWidget"));
    m_detail = new QTextEdit(m_detailDock);
    m_detail->setObjectName(QStringLiteral("detialEdit"));
    m_detail->setReadOnly(true);
    m_detail->setLineWrapMode(QTextEdit::NoWrap);
    m_detailDock->setWidget(m_detail);
    addDockWidget(Qt::RightDockWidgetArea, m_detailDock);
    m_navDock = new QDockWidget(tr("Navigator"), this);
    m_navDock->setObjectName(QStringLiteral("navigatorWidget"));
    m_navDock->setMinimumSize(111, 240);
    auto *splitter = new QSplitter(Qt::Vertical, m_navDock);
    splitter->setObjectName(QStringLiteral("splitter"));
    m_navTree = new QTreeWidget(splitter);
    m_navTree->setObjectName(QStringLiteral("navTreeWidget"));
    m_navTree->setHeaderLabels({tr("Discription"), tr("Txns"), tr("Bytes")});
    m_statTree = new QTreeWidget(splitter);
    m_statTree->setObjectName(QStringLiteral("statTreeWidget"));
    m_statTree->setHeaderLabels({tr("Statistics"), tr("Txns"), tr("Bytes")});
    m_statTree->setSortingEnabled(false);
    m_navDock->setWidget(splitter);
    addDockWidget(Qt::RightDockWidgetArea, m_navDock);

    m_filterDock = new QDockWidget(tr("Hide Items"), this);
    m_filterDock->setObjectName(QStringLiteral("filterWidget"));
    auto *filterContents = new QWidget(m_filterDock);
    filterContents->setObjectName(QStringLiteral("dockWidgetContents_4"));
    auto *filterLayout = new QVBoxLayout(filterContents);
    m_filterArea = new QScrollArea(filterContents);
    m_filterArea->setObjectName(QStringLiteral("saFilterWidget"));
    m_filterArea->setWidgetResizable(true);
    filterLayout->addWidget(m_filterArea, 1);
    auto *buttons = new QHBoxLayout;
    m_filterClear = new QPushButton(tr("Clear"), filterContents);
    m_filterClear->setObjectName(QStringLiteral("m_FilterClear"));
    m_filterApply = new QPushButton(tr("Apply"), filterContents);
    m_filterApply->setObjectName(QStringLiteral("m_FilterApply"));
    buttons->addWidget(m_filterClear);
    buttons->addWidget(m_filterApply);
    filterLayout->addLayout(buttons);
    m_filterDock->setWidget(filterContents);
    addDockWidget(Qt::LeftDockWidgetArea, m_filterDock);
    tabifyDockWidget(m_filterDock, m_detailDock);
    m_detailDock->raise();
    setTabOrder(m_detail, m_navTree);
    setTabOrder(m_navTree, m_view);
    setTabOrder(m_view, m_statTree);
    setTabOrder(m_statTree, m_filterArea);
    setTabOrder(m_filterArea, m_filterClear);
    setTabOrder(m_filterClear, m_filterApply);

    auto label = [this](const QString &text, const char *colour) {
        auto *l = new QLabel(text, this);
        l->setStyleSheet(QString::fromLatin1(kLabelStyle) + QLatin1String(colour));
        statusBar()->addWidget(l);
        return l;
    };
    m_packetLabel = label(QStringLiteral("Packet:---"), kOrange);
    pDeviceLabel = label(QStringLiteral("------"), "");
    m_protocolLabel = label(QStringLiteral("------"), kOrange);
    m_elapsedLabel = label(QStringLiteral("---"), "");
    pConnectionLabel = label(QStringLiteral("------"), "");
    m_searchLabel = label(QString(), kGreen);
    m_searchLabel->hide();
    m_hideItemsBar = new QProgressBar(this);
    m_hideItemsBar->setRange(0, 100);
    m_hideItemsBar->setFixedWidth(150);
    m_hideItemsBar->setStyleSheet(QStringLiteral("background:rgb(153, 204, 255);"));
    m_hideItemsBar->hide();
    statusBar()->addWidget(m_hideItemsBar);

    m_uiTimer = new QTimer(this);
    connect(m_uiTimer, &QTimer::timeout, this, [this] {
        if (!m_needRepaint)
            return;
        m_model->RefreshRowCount();
        // A hide-items pass sleeps once it has caught up: the capture's new
        // records wake it, as they do the search.
        m_table->WakeHidePass();
        m_table->PollHidePass();
        m_search->Wake();
        ProtocolModule_StatRows(m_module.get(), &m_statistics);
        emit sig_UpdateStatistics();
        UpdateStatusBar();
        if (m_autoScroll)
            m_view->scrollToBottom();
    });
    connect(this, &PASubWindow::sig_UpdateStatistics, this, &PASubWindow::UpdateStatistics);
    connect(m_navTree, &QTreeWidget::itemSelectionChanged, this, &PASubWindow::onNavTreeWidget_Changed);
    connect(m_statTree, &QTreeWidget::itemClicked, this, &PASubWindow::on_statTreeWidget_itemClicked);
    connect(m_filterApply, &QPushButton::clicked, this, &PASubWindow::on_m_FilterApply_clicked);
    connect(m_filterClear, &QPushButton::clicked, this, &PASubWindow::on_m_FilterClear_clicked);
    connect(m_view->InnerView(), &QTableView::clicked, this, [this](const QModelIndex &window) {
        on_tableView_clicked(m_table->index(m_view->WindowModel()->SourceRow(window.row()), window.column()));
    });
    connect(pToolBar, &LaToolBar::sig_bnStartCapture_clicked, this, &PASubWindow::onCaptureStart);
    connect(pToolBar, &LaToolBar::sig_bnStopCapture_clicked, this, &PASubWindow::onCaptureStopCheck);
    connect(pToolBar, &LaToolBar::sig_bnSearchChange, this, &PASubWindow::on_SearchChange);
    connect(pToolBar, &LaToolBar::sig_bnSearchNext, this, &PASubWindow::on_SearchNext);
    connect(pToolBar, &LaToolBar::sig_bnSaveCSV_clicked, this, &PASubWindow::on_SaveCSV);
    connect(pToolBar, &LaToolBar::sig_bnCvtToLa_clicked, this, &PASubWindow::On_ConvertLaSave);
    connect(pToolBar, &LaToolBar::sig_bnIncludeWavefrom, this, &PASubWindow::on_IncludeWavefrom);
    connect(pToolBar, &LaToolBar::sig_bnPaMemory_clicked, this, &PASubWindow::onMemorySetting);
    connect(pToolBar, &LaToolBar::sig_bnPaProtocol_clicked, this, &PASubWindow::onProtocolSetting);
    connect(pToolBar, &LaToolBar::sig_bnConnectDevice_clicked, this, &PASubWindow::onConnectDevice);
    connect(this, &VirtualSubWindow::sig_StopCapture, this, &PASubWindow::onCaptureStopCheck);
    connect(m_view->InnerView(), &QTableView::doubleClicked, this, [this](const QModelIndex &window) {
        TableViewDBClicked(m_table->index(m_view->WindowModel()->SourceRow(window.row()), window.column()));
    });
    BuildWaveformDock();
    SetUpTableNavigation();
}

void PASubWindow::resizeEvent(QResizeEvent *e)
{
    VirtualSubWindow::resizeEvent(e);
    PlaceToolBar();
}

void PASubWindow::PlaceToolBar()
{
    const QRect area = pToolBarArea->geometry();
    pToolBar->setGeometry(area.x(), area.y(), area.width(), pToolBar->height());
    pToolBar->raise();
}

void PASubWindow::MakeSession()
{
    m_session.reset(new PACaptureSession(iVMIndex, m_module.get(), m_model.get(), m_logger, m_monitor));
    m_session->SetWaveform(Waveform());
    connect(m_session.get(), &PACaptureSession::Ended, this, &PASubWindow::OnCaptureEnded);
    connect(m_session.get(), &PACaptureSession::LogClosed, this, &PASubWindow::OnLogClosed);
    connect(m_session.get(), &PACaptureSession::Running, this, &PASubWindow::SetCaptureRunning);
    connect(m_session.get(), &PACaptureSession::Repeated, this, [this] { m_memoryStopAsked = false; });
    m_session->SetDiskCheck([this] { return !PACaptureLimits::DiskLow(FreeBytesOfWorkingFolder()); });
}

void PASubWindow::SetCurrentProtocolColumns()
{
    m_model->TakeModuleColumns();
    // Off the GUI thread, or while a file job holds the table let go of
    // its model, the widgets follow once the job has ended.
    if (QThread::currentThread() != thread() || m_tableDetached) {
        m_columnsPending = true;
        return;
    }
    m_view->setModel(m_table.get());
    for (int i = 0; i < ProtocolModule_FieldCount(m_module.get()); ++i)
        m_view->SetColumnWidth(i, ProtocolModule_FieldWidth(m_module.get(), i));
    ResetFilterSettings();
    FillSearchFieldList();
}

bool PASubWindow::OnDeviceSelected()
{
    // The demo label names the model; a listed device's name comes with it.
    QString model;
    if (DeviceLib::ReadInfoText(iVMIndex, int(DeviceInfoItem::ModelName), DeviceInfoLayout::kModelNameSize,
                                &model))
        strDeviceModel = model;
    int32_t count = 0;
    DeviceLib::GetInfoWord(iVMIndex, 1, &count);
    count = std::max(0, std::min<int32_t>(count, cProtocolSettingStore::kMaxProtocols));
    std::unique_ptr<cProtocolSettingStore> store(new cProtocolSettingStore(m_module.get(), count));
    bool known = false;
    for (int i = 0; i < count; ++i) {
        int32_t id = 0;
        QString name;
        if (!DeviceLib::ReadProtocolEntry(iVMIndex, int(DeviceInfoItem::ProtocolEntry), i, &id, &name))
            continue;
        store->SetIdAt(i, id);
        store->SetNameAt(i, name);
        known = known || id == iProtocolID;
    }
    if (!known && count > 0)
        iProtocolID = store->IdAt(0);
    if (m_module->SelectedId() != iProtocolID)
        ProtocolModule_Select(m_module.get(), iProtocolID);
    // The stored settings of the current protocol start from its defaults.
    QByteArray block(cProtocolSettingStore::kParamBufferSize, 0);
    const int size = ProtocolModule_GetParamBlock(m_module.get(), block.data(), block.size());
    if (size >= ProtocolConfigBlock::kMinimumSize) {
        block.truncate(size);
        // An old, short header has no room for the memory fields: only what
        // lies inside the block is set.
        const auto put = [&](int offset, auto value) {
            if (offset + int(sizeof(value)) <= block.size())
                ProtocolConfigBlock::Write(block.data(), offset, value);
        };
        put(ProtocolConfigBlock::IncludeWaveformOffset, quint8(0));
        put(ProtocolConfigBlock::MemoryLimitEnabledOffset, quint8(1));
        put(ProtocolConfigBlock::MemoryPercentOffset, qint32(50));
        store->EnsureBlocks(iProtocolID);
        // Every stored block carries the device's model number, from which
        // the settings pages tell the instrument's own ports.
        store->SetSlotIndex(int(DeviceLib::SlotModelNumber(iVMIndex)));
        store->SaveParamBlock(iProtocolID, block.constData(), size);
        // And the module's filter: the store's placeholder is zeros, which
        // a new page saved as its filter block.
        QByteArray filter(cProtocolSettingStore::kFilterBufferSize, 0);
        const int filterSize = ProtocolModule_GetFilterBlock(m_module.get(), filter.data(), filter.size());
        if (filterSize > 0)
            store->SaveFilterBlock(iProtocolID, filter.constData(), filterSize);
    }
    // The protocol's statistics: the module's count, or the rows the page
    // shows (a page opened from a file, whose module counted nothing).
    StatRowList rows;
    ProtocolModule_StatRows(m_module.get(), &rows);
    store->SaveStats(iProtocolID, rows.empty() ? m_statistics : rows);
    m_settings = std::move(store);
    const int index = m_settings->IndexOf(iProtocolID);
    m_protocolLabel->setText(index >= 0 ? m_settings->NameAt(index) : QStringLiteral("------"));
    MakeSession();
    SetCurrentProtocolColumns();
    // A protocol that plots a trend graph shows it in place of the table;
    // a graph the page shows already (a reopened page's) stays.
    SetGraphMode(ProtocolModule_HasTrendGraph(m_module.get()));
    if (!m_graphMode || !m_graphItem)
        SetModel();
    // The status bar names the instrument now, not a tick later; a load
    // job's device binding leaves it to the page's next tick.
    if (QThread::currentThread() == thread())
        UpdateStatusBar();
    return known;
}

ProtocolSettingsTarget PASubWindow::ProtocolSettings()
{
    return {m_module.get(), m_settings.get(), iVMIndex, iProtocolID};
}

qint64 PASubWindow::PageRecordCount()
{
    return m_model->RecordCount();
}

void PASubWindow::SaveFile()
{
    emit pToolBar->sig_bnSaveFile_clicked();
}

void PASubWindow::onConnectDevice()
{
    // The dialog binds the chosen device to the page and selects the
    // page's protocol on it (OnDeviceSelected: the device's protocols, the
    // columns from the module); the records the page holds stay.
    {
        PADeviceDlg dialog(PADeviceDlg::ProtocolAnalyzerMode, this, this);
        dialog.exec();
    }
    UpdateConnectionStatus();
    const int pods = GetPodCount();
    pToolBar->on_DeviceTypeChanged(pods * GetChannelsPerPod(), pods);
    pToolBar->RefreshForDevice(iUsbType, true);
}

void PASubWindow::UpdateConnectionStatus()
{
    UpdateStatusBar();
}

QString PASubWindow::GetWindowTitle() const
{
    QString path = strFilePath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("%1-%2%3")
        .arg(tr("Protocol Analyzer"), path.section(QLatin1Char('\\'), -1), fDataChanged ? QStringLiteral("*")
                                                                                        : QStringLiteral(" "));
}

qint64 PASubWindow::GetSampleRate() const
{
    const QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    return block.size() >= ProtocolConfigBlock::kMinimumSize
               ? qint64(ProtocolConfigBlock::Read<quint64>(block.constData(), ProtocolConfigBlock::SampleRateOffset))
               : 0;
}

bool PASubWindow::IsBusy() const
{
    return (m_session && m_session->IsRunning()) || (m_area && m_area->IsDecoding());
}

void PASubWindow::DetachTableModel()
{
    // In graph mode no view reads the store: the trend graph keeps its
    // own series and stays as it is.
    if (GraphMode())
        return;
    m_view->setModel(nullptr);
    m_tableDetached = true;
}

void PASubWindow::onCaptureStart()
{
    if (iVMIndex >= 10 || m_session->IsRunning())
        return;
    if (!SampleRateAllowsStart() || !ProbeCheckAllowsStart())
        return;
    m_table->StopHidePass();
    const PACaptureSettings settings =
        PACaptureSettings::FromBlock(m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray());
    ApplyIncludeWaveform();
    if (settings.mode == PACapture::LoggerMode)
        PrepareLogger();
    if (settings.mode == PACapture::MonitorMode)
        PrepareMonitor(m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray());
    m_captureMode = settings.mode;
    m_barTicks = 0;
    m_memoryStopAsked = false;
    m_deviceMemoryLimit = settings.deviceMemoryLimitEnabled ? settings.deviceMemoryLimitPercent : -1;
    m_memoryLimitEnabled = settings.memoryLimitEnabled;
    m_memoryPercent = settings.memoryPercent;
    if (cMemManager *memory = PageMemoryManager())
        memory->SetLimitPercent(unsigned(settings.memoryPercent));
    iAutoSaveCount = 0;
    m_detail->clear();
    m_session->SetDemo(strDeviceSN.isEmpty());
    // The run's reader writes the waveform's store: the view does not draw
    // it until the run has ended.
    m_area->onStartCapture();
    // The module's series of this run, made before its reader starts.
    if (m_graphMode)
        SetModel();
    if (!m_session->Start(settings)) {
        m_area->onStopCapture();
        return;
    }
    // The table was emptied: the view measures its window again.
    m_view->setModel(m_table.get());
    m_captureStartMs = QDateTime::currentMSecsSinceEpoch();
    m_autoScroll = true;
    OnNeedRepiant();
    pToolBar->SetCaptureRunning(true);
    m_uiTimer->start(500);
    SetDataChanged(true);
    if (pShell)
        pShell->RunCommand(PageShell::Command::Run);
    emit sig_CaptureEnable(true);
}

void PASubWindow::onCaptureStopCheck()
{
    // Closing a run window emits its stop signal, which is connected here:
    // the nested call must not wait for the run a second time.
    if (m_stopChecking)
        return;
    QScopedValueRollback<bool> checking(m_stopChecking, true);
    // A capture that reached its limit drains what the device still holds:
    // the dialog follows the device's part first.
    const bool broke = m_session->LimitReached();
    m_session->Stop();
    StopRunWindows();
    WaitForCaptureEnd(broke);
}

void PASubWindow::OnCaptureEnded(PACaptureSession::End how)
{
    m_uiTimer->stop();
    // A run that ended by itself leaves no run window open.
    StopRunWindows();
    if (how == PACaptureSession::End::DeviceLost && iVMIndex < 10) {
        // The run saw the device go before the watchdog's tick.
        SetDeviceSerial(strDeviceSN);
        DeviceLib::paDisConnectDev(iVMIndex, 1);
        iVMIndex = 10;
    }
    m_model->RefreshRowCount();
    m_table->Refresh();
    m_view->setModel(m_table.get());
    // A table that followed the capture shows its end: the last packets
    // and the stop note came after the last refresh of the run.
    if (m_autoScroll)
        m_view->scrollToBottom();
    // The view's time range and zoom steps follow the new samples.
    m_area->onStopCapture();
    // The waveform shows the time of the row the user is on.
    const QModelIndex current = m_view->CurrentSourceIndex();
    if (current.isValid() && HasWaveformSamples())
        TableViewDBClicked(current);
    ProtocolModule_StatRows(m_module.get(), &m_statistics);
    // The protocol keeps the run's statistics with its settings: a module
    // made anew for it takes them back (RestoreModuleSettings).
    if (m_settings)
        m_settings->SaveStats(iProtocolID, m_statistics);
    UpdateStatistics();
    pToolBar->SetCaptureRunning(false);
    pToolBar->SetDataAvailable(m_model->RecordCount() > 0);
    UpdateStatusBar();
    if (pShell)
        pShell->RunCommand(PageShell::Command::Stop);
    emit sig_CaptureEnable(false);
    // The note row sits at the end of a table the user may not look at:
    // an instrument that went away during the run is also said, and so is
    // a run that ended by itself at its line limit (a long run reaches the
    // most a page holds), which looked like a stop by the user.
    if (how == PACaptureSession::End::DeviceLost)
        m_endBox = OpenWarningBox(
            this, tr("Device Lost!!"),
            tr("The instrument %1 was unplugged during the capture. The capture has ended; the packets "
               "received until then are kept.")
                .arg(strReconnectSN.isEmpty() ? strDeviceModel : strReconnectSN));
    else if (how == PACaptureSession::End::Stopped && m_session->LimitReached())
        m_endBox = OpenWarningBox(
            this, tr("Line limit"),
            tr("The capture has stopped by itself: the page holds its line limit of %1 records. Save the "
               "page, then start a new capture to go on.")
                .arg(QLocale().toString(m_session->Settings().lineLimit)));
}

void PASubWindow::on_ChechVMConnect()
{
    tmStatus.stop();
    if (m_session->IsRunning()) {
        // While a run is on, the capture loop owns the slot: any call on it
        // ends the life of the queue block the loop is writing. The loop
        // checks the device between two blocks and the run ends as
        // DeviceLost (OnCaptureEnded disconnects then); the page only shows.
        CheckCaptureMemory();
    } else if (pShell && pShell->FileJobRunning()) {
        DeviceLib::paSetWatchDog(iVMIndex, 0);
        tmStatus.start(kStatusInterval);
        return;
    } else if (iVMIndex < 10 && DeviceLib::paIsConnectDev(iVMIndex) < 0) {
        // The device went away: end the capture as a user stop would, keep
        // the serial for the reconnection.
        m_session->DeviceGone();
        SetDeviceSerial(strDeviceSN);
        DeviceLib::paDisConnectDev(iVMIndex, 1);
        iVMIndex = 10;
    } else if (iVMIndex >= 10 && !strReconnectSN.isEmpty() && IsReconnectDue() &&
               ReconnectBySerial(iVMIndex, strReconnectSN)) {
        if (DeviceLib::SelectProtocol(iVMIndex, quint32(iProtocolID)))
            OnDeviceSelected();
        else {
            // Not left half connected: the slot goes and the library starts
            // afresh; while another page's capture holds the library the
            // reload waits, and a later tick reconnects again.
            DeviceLib::paDisConnectDev(iVMIndex, 1);
            iVMIndex = 10;
            ReloadDeviceLibraryWhenIdle();
        }
    }
    UpdateStatusBar();
    if (m_session->IsRunning())
        CheckCaptureDisk();
    OnNeedRepiant();
    tmStatus.start(kStatusInterval);
}

void PASubWindow::closeEvent(QCloseEvent *e)
{
    m_uiTimer->stop();
    tmStatus.stop();
    m_search->Cancel();
    const bool hiding = !m_table->ShowsAll();
    m_table->StopHidePass();
    if (m_session->IsRunning()) {
        // The run drains what the device still holds behind the wait-stop
        // dialog; its end is a queued signal that the page waits for.
        const bool broke = m_session->LimitReached();
        m_session->Stop();
        WaitForCaptureEnd(broke);
    }
    if (!CloseAfterSaveQuestion(e, UntouchedPageClose::CloseAtOnce)) {
        // The page stays: it hides and searches again as it did.
        RestartPasses(hiding);
        return;
    }
    strDeviceSN.clear();
    m_detail->clear();
    e->accept();
}

void PASubWindow::UpdateStatusBar()
{
    // The instrument's labels follow the slot on every tick, as on the LA
    // page: a page bound when it was made, one the device list disconnected
    // or switched, and one whose instrument was unplugged. A slot bound or
    // let go is drawn anew even when the shown state is the same (the demo
    // look and "Disconnected" are both unconnected).
    const bool connected = iVMIndex < 10 && iUsbType != 0;
    UpdateConnectStatus(connected, iVMIndex != m_statusSlot);
    m_statusSlot = iVMIndex;
    const qint64 packets = m_session->PacketCount();
    // Without an instrument the count of the packets the page holds stays,
    // on orange.
    m_packetLabel->setText(iVMIndex >= 10 && packets == 0 ? PAPageStatus::PacketText(0, 0)
                                                          : PAPageStatus::PacketText(packets, m_session->LostCount()));
    m_packetLabel->setStyleSheet(QString::fromLatin1(kLabelStyle) +
                                 QLatin1String(iVMIndex < 10 ? kGreen : kOrange));
    if (m_session->IsRunning())
        m_elapsedText = PAPageStatus::ElapsedText(QDateTime::currentMSecsSinceEpoch() - m_captureStartMs);
    m_elapsedLabel->setText(m_elapsedText.isEmpty() ? PAPageStatus::ElapsedText(0) : m_elapsedText);
    QString text;
    const PASearch::State state = m_search ? m_search->StateText(&text) : PASearch::NoText;
    m_searchLabel->setVisible(state != PASearch::NoText);
    m_searchLabel->setText(text);
    m_searchLabel->setStyleSheet(QString::fromLatin1(kLabelStyle) +
                                 QLatin1String(state == PASearch::NotFound ? kSearchMiss : kGreen));
    HoldPassesWhileInactive();
    UpdateHideItemsStatus();
    if (m_resultDock && !m_resultDock->isHidden())
        RefreshSearchResults();
    UpdateCaptureBars();
}

void PASubWindow::UpdateHideItemsStatus()
{
    // Apply is offered while the panel holds edits it has not applied.
    const bool unapplied = m_filterPanel && m_filterPanel->IsChanged();
    m_filterApply->setEnabled(unapplied);
    m_filterApply->setStyleSheet(unapplied ? QLatin1String(kUnapplied) : QString());
    // The pass's progress over the records, until it has caught up.
    const qint64 records = m_model->RecordCount();
    const qint64 examined = m_table->HidePassExamined();
    const bool hiding = m_table->IsHidePassRunning() && records > 0 && examined < records;
    if (hiding) {
        m_hideItemsBar->setValue(int(examined * 100 / records));
        m_hideItemsBar->setFormat(tr("Hide Items: ") + QString::number(examined));
    }
    m_hideItemsBar->setVisible(hiding);
}

void PASubWindow::on_SearchChange(const QString &text, QLabel *status, int field)
{
    Q_UNUSED(status)
    if (m_fillingSearchFields || m_model->RecordCount() == 0)
        return;
    m_autoScroll = false;
    m_search->Start(text, field);
    OnNeedRepiant();
}

void PASubWindow::on_SearchNext(bool forward)
{
    const QModelIndex current = m_view->CurrentSourceIndex();
    const int from = current.isValid() ? current.row() : -1;
    int row = -1;
    if (forward ? m_search->FindNext(from, &row) : m_search->FindPrevious(from, &row))
        GoToRow(row);
}

void PASubWindow::GoToRow(int row)
{
    if (row < 0 || row >= m_table->RowCount())
        return;
    m_view->selectRow(row);
    m_view->EnsureIndexVisible(m_table->index(row, 0));
    on_tableView_clicked(m_table->index(row, 0));
}

void PASubWindow::on_tableView_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A row the user picks stays in view.
    m_autoScroll = false;
    const int detail = m_model->DetailColumn();
    const QString text = m_table->data(m_table->index(index.row(), detail), PADataModel::DetailRole).toString();
    if (text.isEmpty())
        m_detail->clear();
    else
        m_detail->setHtml(text);
}

void PASubWindow::SaveFilter(bool clear)
{
    QByteArray block(cProtocolSettingStore::kFilterBufferSize, 0);
    const int size = ProtocolModule_GetFilterBlock(m_module.get(), block.data(), block.size());
    if (size <= 0)
        return;
    if (clear && size >= cProtocolFilter::kActiveOffset + 4)
        qToLittleEndian<qint32>(0, block.data() + cProtocolFilter::kActiveOffset);
    if (m_settings)
        m_settings->SaveFilterBlock(iProtocolID, block.constData(), size);
    if (clear)
        ProtocolModule_LoadFilterBlock(m_module.get(), block.constData(), size);
}

bool PASubWindow::StoredFilterActive() const
{
    const QByteArray block = m_settings ? m_settings->FilterBlock(iProtocolID) : QByteArray();
    return block.size() >= cProtocolFilter::kActiveOffset + 4 &&
           qFromLittleEndian<qint32>(block.constData() + cProtocolFilter::kActiveOffset) != 0;
}

void PASubWindow::ResetFilterSettings()
{
    // Wired again from nothing, so that the panel comes first on each signal.
    PlaceFilterPanel();
    if (m_filterPanel) {
        // Connections run in the order they were made: the panel writes its
        // controls into the module's filter before the page reads it.
        cCommonFilterDlg *panel = m_filterPanel;
        connect(this, &PASubWindow::sig_FilterApplyClick, panel, &cCommonFilterDlg::FilterApply);
        connect(this, &PASubWindow::sig_FilterClearClick, panel, &cCommonFilterDlg::FilterClear);
        connect(this, &PASubWindow::sig_FilterApplyOnly, panel, &cCommonFilterDlg::FilterApply);
        connect(this, &PASubWindow::sig_FilterUpdate2UI, panel, &cCommonFilterDlg::FilterUpdate2UI);
    }
    connect(this, &PASubWindow::sig_FilterApplyClick, this, &PASubWindow::OnFilterApply);
    connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnFilterClear);
    connect(this, &PASubWindow::sig_FilterClearClick, this, &VirtualSubWindow::On_DataChange);
    UpdateHideItemsStatus();
}

void PASubWindow::ApplyFilterSettings()
{
    const QByteArray block = m_settings ? m_settings->FilterBlock(iProtocolID) : QByteArray();
    if (!block.isEmpty())
        ProtocolModule_LoadFilterBlock(m_module.get(), block.constData(), block.size());
    emit sig_FilterUpdate2UI();
    if (StoredFilterActive() && m_table->ShowsAll() && m_model->RecordCount() > 0) {
        SaveFilter(false);
        StartModuleHidePass();
    }
}

void PASubWindow::on_m_FilterApply_clicked()
{
    m_filterApply->setEnabled(false);
    emit sig_FilterApplyClick();
}

void PASubWindow::on_m_FilterClear_clicked()
{
    emit sig_FilterClearClick();
}

void PASubWindow::OnFilterApply()
{
    SaveFilter(false);
    StartModuleHidePass();
    m_view->setModel(m_table.get());
    SetDataChanged(true);
}

QString PASubWindow::ProposedReportName(bool csv) const
{
    QString base = strFilePath;
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\'))))
        base.truncate(dot);
    if (fUntitled || PathNamesNoFolder())
        base = QDir(GetWorkingDirectory()).filePath(base);
    return base + (csv ? QStringLiteral(".CSV") : QStringLiteral(".TXT"));
}

bool PASubWindow::ExportReport(const ReportSaveOptions &options, QString *error)
{
    ReportJob job;
    return m_table->SaveExportFiles(options, options.csv, &job, error);
}

void PASubWindow::on_SaveCSV()
{
    const int rows = m_table->RowCount();
    if (rows == 0)
        return;
    ReportSaveOptions &options = m_reportOptions;
    options.lineCount = rows;
    if (options.to < 0 || options.to >= rows)
        options.to = rows - 1;
    if (options.from < 0 || options.from > options.to)
        options.from = 0;
    options.fileName = ProposedReportName(options.csv);
    // The waveform view's cursors: a range between two of them.
    options.columnCount = m_model->columnCount();
    options.cursorTable = reinterpret_cast<const quint8 *>(m_area->CursorInfo());
    QStringList recent;
    ReadRecentList(QStringLiteral("SaveCSV"), recent);
    cPASaveCSV dialog(options, this, recent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    options = dialog.Options();
    if (options.fileName.isEmpty())
        return;
    SaveRecentList(QStringLiteral("SaveCSV"), options.fileName);
    QString error;
    const bool written = RunExportJob(options, &error);
    if (!written)
        QMessageBox::warning(this, tr("Save to .CSV file"), error);
}

void PASubWindow::RestartPasses(bool hide)
{
    if (hide)
        StartModuleHidePass();
    if (!m_search->Text().isEmpty())
        m_search->Restart();
}

void PASubWindow::StartModuleHidePass()
{
    cProtocolModule *module = m_module.get();
    ProtocolModule_PrepareFilter(module);
    m_table->StartHidePass([module](const PAReportRecord &record) {
        return ProtocolModule_RecordPassesFilter(module, record);
    });
}

void PASubWindow::BreakBackgroundThread()
{
    m_search->Cancel();
    m_table->CancelHidePass();
    DetachTableModel();
}

void PASubWindow::ResumeAfterSave()
{
    // A pass that was stopped kept only the rows it had reached.
    if (!m_table->ShowsAll())
        StartModuleHidePass();
    m_tableDetached = false;
    m_view->setModel(m_table.get());
    if (!m_search->Text().isEmpty())
        m_search->Restart();
}

void PASubWindow::onProtocolSetting()
{
    m_search->Cancel();
    m_table->CancelHidePass();
    // No packet hint pops up over the dialog.
    m_hintsSuppressed = true;
    m_hintTimer->stop();
    if (iVMIndex < 10 && m_settings) {
        // On OK the dialog has the page take the protocol (SetFWID,
        // SetModel: another protocol's records go, its columns come).
        KDN_PAProtocolDlg dialog(this, this);
        if (dialog.exec() == QDialog::Accepted) {
            const int index = m_settings->IndexOf(iProtocolID);
            m_protocolLabel->setText(index >= 0 ? m_settings->NameAt(index) : QStringLiteral("------"));
            m_detail->clear();
            ClearStatistics();
            SetDataChanged(true);
            On_LargeDataChange();
            ApplyIncludeWaveform();
            // A protocol that plots a trend graph shows it in place of the
            // packet list the dialog asked for.
            if (ProtocolModule_HasTrendGraph(m_module.get()) && !GraphMode()) {
                SetGraphMode(true);
                SetModel();
            }
        }
        // Either way the dialog made the module's objects anew: the filter
        // panel is made for them, over the stored filter.
        ResetFilterSettings();
        ApplyFilterSettings();
    }
    m_hintsSuppressed = false;
    // What the dialog interrupted starts over.
    RestartPasses(!m_table->ShowsAll() && !m_table->IsHidePassRunning());
}

void PASubWindow::onMemorySetting()
{
    if (!m_settings)
        return;
    QByteArray block = m_settings->ParamBlock(iProtocolID);
    // The dialog edits fields all over the header.
    if (block.size() < ProtocolConfigBlock::kHeaderSize)
        return;
    // The program's memory manager takes the page's share; a page without
    // a main window edits a manager of its own.
    cMemManager own;
    cMemManager &memory = PageMemoryManager() ? *PageMemoryManager() : own;
    const quint64 budget = memory.RefreshMemoryInfo();
    PAConfigDlg dialog(reinterpret_cast<quint8 *>(block.data()), qint32(qMin<quint64>(budget, INT_MAX)), this);
    // No call on the slot while a run reads the device's queue.
    QString deviceMemory;
    if (iVMIndex < 10 && !m_session->IsRunning() && DeviceLib::ReadInfoText(iVMIndex, 22, 64, &deviceMemory))
        dialog.SetDeviceMemoryText(deviceMemory.toLatin1().constData());
    if (dialog.exec() != QDialog::Accepted)
        return;
    memory.SetLimitPercent(unsigned(PARunModeSettings::Int(block.constData(), PARunModeSettings::PcRamLimitPercent)));
    pToolBar->SetPaRunModeText(PARunModeSettings::Mode(block.constData()));
    m_captureMode = PARunModeSettings::Mode(block.constData());
    m_settings->SaveParamBlock(iProtocolID, block.constData(), block.size());
    ProtocolModule_LoadParamBlock(m_module.get(), block.constData(), block.size());
}

void PASubWindow::ApplyIncludeWaveform()
{
    on_IncludeWavefrom(pToolBar->GetWaveformDisplayMode(), true, true);
    if (!m_settings)
        return;
    const QByteArray block = m_settings->ParamBlock(iProtocolID);
    if (!block.isEmpty())
        ProtocolModule_LoadParamBlock(m_module.get(), block.constData(), block.size());
}

void PASubWindow::On_ConvertLaSave(bool withScope)
{
    m_search->Cancel();
    m_table->CancelHidePass();
    emit sig_ConvertLaSave(this, withScope);
    // The conversion has run (the main window converts at once): what was
    // stopped starts over.
    RestartPasses(!m_table->ShowsAll());
}

void PASubWindow::OnFilterClear()
{
    if (!StoredFilterActive())
        return;
    SaveFilter(false);
    SaveFilter(true);
    m_table->StopHidePass();
    m_view->setModel(m_table.get());
    m_search->Restart();
    emit sig_DataChange();
}

const StatRowList *PASubWindow::StatTreeRows() const
{
    const PTC_STAT *row = PAStatisticsTree::RowOf(m_navTree->currentItem(), m_statistics);
    return row ? &row->children : nullptr;
}

void PASubWindow::UpdateStatistics()
{
    if (m_model->RecordCount() == 0 || m_statistics.empty())
        return;
    PAStatisticsTree::Fill(m_navTree, m_statistics);
    if (const StatRowList *rows = StatTreeRows())
        PAStatisticsTree::Fill(m_statTree, *rows);
}

void PASubWindow::ClearStatistics()
{
    m_navTree->clear();
    m_statTree->clear();
}

void PASubWindow::onNavTreeWidget_Changed()
{
    m_statTree->clear();
    UpdateStatistics();
}

void PASubWindow::on_statTreeWidget_itemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    const StatRowList *rows = StatTreeRows();
    const PTC_STAT *row = rows ? PAStatisticsTree::RowOf(item, *rows) : nullptr;
    if (row && !row->records.isEmpty())
        onGotoRec(row->records.first());
}

void PASubWindow::onGotoRec(int record)
{
    // A record number names a record; with items hidden it sits on another
    // row of the table, or on none.
    GoToRow(m_table->RowOfRecord(qAbs(record)));
}

PAPageBody::Parts PASubWindow::BodyParts(bool withViews)
{
    PAPageBody::Parts parts;
    parts.settings = m_settings.get();
    const QStringList names = m_model->ColumnNames();
    const QVector<qint32> kinds = m_model->ColumnKinds();
    for (int i = 0; i < names.size(); ++i)
        parts.columns.append({names[i], i < kinds.size() ? kinds[i] : 0});
    parts.records = &m_model->Store();
    parts.recordMutex = m_model->Mutex();
    parts.recordLimit = m_model->Store().Limit();
    parts.statistics = m_statistics;
    parts.elapsedText = m_elapsedText;
    if (withViews) {
        const QModelIndex current = m_view->CurrentSourceIndex();
        parts.currentRow = current.isValid() ? qint32(m_table->RecordOfRow(current.row())) : -1;
        parts.window.geometry = saveGeometry();
        parts.window.state = saveState();
        for (QDockWidget *dock : PageDocks())
            parts.window.docks.append({dock->width(), dock->height(), dock->x(), dock->y()});
        parts.cursors = m_cursorMeas->Block();
    }
    parts.searchText = m_search->Text();
    parts.searchField = m_search->Field();
    parts.graph = m_graphItem ? static_cast<TrendGraphSection *>(m_graphItem) : m_spareGraph.get();
    parts.graphShown = m_graphMode == 1;
    return parts;
}
