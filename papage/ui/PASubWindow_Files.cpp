// The page's file side: its body in page files, the environment and the
// swap file, logger files and their replay, and the conversion of its
// capture into a logic-analyzer page.
#include "papage/ui/PASubWindow.h"

#include "papage/core/PAWaveformLabels.h"
#include "waveform/core/WaveformLabels.h"

#include "app/kit/VxLimitItemModel.h"
#include "app/core/RecentFileLists.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cMemManager.h"
#include "app/kit/VxTableView.h"
#include "page/core/FileJobSignals.h"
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
#include "lapage/core/LaConvertedBody.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PALogReplay.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PAPageStatus.h"
#include "papage/core/PASearch.h"
#include "papage/core/TrendPendingSection.h"
#include "papage/core/WindowStateCheck.h"
#include "papage/ui/PAStatisticsTree.h"
#include "papage/ui/PAWaitStopDlg.h"
#include "papage/ui/VxGraphicContainer.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "waveform/core/DecodeDataSetting.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/WaveformStagedSection.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <cstring>
#include <QDebug>
#include <climits>
#include <QDir>
#include <QStorageInfo>
#include <QThread>
#include <QDockWidget>
#include <QLabel>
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
#include <QToolBar>
#include <QTimer>
#include <QtEndian>
#include <QTreeWidget>
#include <QVBoxLayout>


QList<QDockWidget *> PASubWindow::PageDocks() const
{
    // Files of earlier versions list the detail and hide-items docks only:
    // they stay the first two.
    return {m_detailDock, m_filterDock, m_navDock, m_waveDock, m_resultDock};
}

bool PASubWindow::WindowStateHolds(const QByteArray &state) const
{
    QStringList docks;
    for (QDockWidget *dock : PageDocks())
        docks << dock->objectName();
    QStringList toolBars;
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        toolBars << bar->objectName();
    QString why;
    if (WindowStateCheck::Holds(state, 0, docks, toolBars, &why))
        return true;
    // Qt's restore trusts the bytes: damaged ones would take the program
    // down. The page keeps the layout it has.
    qWarning().noquote() << "The page's window layout in" << strFilePath << "is damaged, the page keeps its own:"
                         << why;
    return false;
}

void PASubWindow::RestoreDockPlaces()
{
    // A docked dock takes its place and size from the window state; a
    // floating one is a window of its own, put back where it was.
    const QList<QDockWidget *> docks = PageDocks();
    for (int i = 0; i < m_window.docks.size() && i < docks.size(); ++i) {
        const PAPageBody::Dock &saved = m_window.docks[i];
        if (docks[i]->isFloating() && saved.width > 0 && saved.height > 0) {
            docks[i]->resize(saved.width, saved.height);
            docks[i]->move(saved.x, saved.y);
        }
    }
}

bool PASubWindow::HasProtocolSupport() const
{
    int32_t count = 0;
    return iVMIndex < DeviceLib::kNoSlot && DeviceLib::GetInfoWord(iVMIndex, 1, &count) && count > 0;
}

PAConversionSettings PASubWindow::GetConversionSettings() const
{
    QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    if (block.isEmpty()) {
        block.resize(PAConversionSettings::kMaxConfigBlock);
        block.truncate(qMax(0, ProtocolModule_GetParamBlock(m_module.get(), block.data(), block.size())));
    }
    // Unused channel slots read -1 even from a module that writes only its
    // own channels.
    QByteArray descriptor(int(sizeof(DecodeDataSetting)), '\0');
    std::memset(descriptor.data() + offsetof(DecodeDataSetting, i16Channel), 0xFF,
                sizeof(DecodeDataSetting::i16Channel));
    char name[4] = {};
    if (ProtocolModule_WriteBusDescriptor(m_module.get(), descriptor.data(), descriptor.size(), name, 0) <= 0)
        descriptor.clear();
    return PAConversionSettings::From(iProtocolID, block, descriptor);
}

bool PASubWindow::CaptureInMemory() const
{
    return m_model->RecordCount() > 0;
}

bool PASubWindow::HasWaveformSamples() const
{
    // A running capture's decoder is still writing the waveform.
    return !m_session->IsRunning() && Waveform()->store.RecordCount() > 0;
}

bool PASubWindow::WriteConvertedLaBody(vXDataStream &stream, QString *error)
{
    const PAConversionSettings settings = GetConversionSettings();
    LaConvertedBody::Inputs inputs;
    inputs.model = Waveform();
    inputs.layout = m_area->SectionLayout();
    inputs.cursors = m_cursorMeas->Block();
    inputs.protocolId = settings.protocolId;
    inputs.sampleRate = settings.sampleRate;
    inputs.thresholdMv = settings.thresholdMv;
    inputs.podBMapping = settings.mappingFlag;
    inputs.protocolSettings = settings.configBlock;
    inputs.protocolChannels = settings.Channels();
    // The buses as the module names them now: a page opened from a file
    // keeps its labels but not the settings they were made from.
    const auto buses = std::make_unique<PAWaveformLabels>();
    buses->Build(m_module.get(), pToolBar->GetWaveformDisplayMode(), m_settings != nullptr);
    inputs.busLines = WaveformLabels::CaptureBusLines(buses->LabelData(), buses->Count(), buses->Settings());
    return LaConvertedBody::Write(stream, inputs, error);
}

int PASubWindow::SaveAsRowCount() const
{
    return m_table->RowCount();
}

bool PASubWindow::SavePage(vXDataStream &stream, bool swap, bool clearAfter, int fromRow, int toRow)
{
    PAPageBody::Parts parts = BodyParts();
    PAPageBody::SaveOptions options;
    options.form = swap ? PAPageBody::Form::Swap : PAPageBody::Form::Page;
    options.progress = ProgressPointer();
    // Rows of a Save As range are the table's (1-based); the body takes
    // the records they show. A range from the first row or to the last is
    // open at that end: the records before the first shown row and after
    // the last one (hidden items) go with it, as they do with Save.
    if (fromRow > 1)
        options.firstRecord = m_table->RecordOfRow(fromRow - 1);
    if (toRow > 0 && toRow < m_table->RowCount())
        options.lastRecord = m_table->RecordOfRow(toRow - 1);
    if (options.firstRecord > options.lastRecord && options.lastRecord >= 0)
        std::swap(options.firstRecord, options.lastRecord);
    // The waveform between the range's rows: open before a range from the
    // first row and after one to the last.
    const quint64 open = ~quint64(0);
    quint64 start = fromRow >= 2 ? RowTime(fromRow - 1) : open;
    quint64 end = toRow > 0 && toRow < m_table->RowCount() ? RowTime(toRow - 1) : open;
    if (start != open && end != open && start > end)
        std::swap(start, end);
    parts.writeWaveform = [=](vXDataStream &out, QString *why) {
        return WriteWaveform(out, swap, clearAfter, start, end, why);
    };
    QString error;
    const bool ok = PAPageBody::Write(stream, parts, options, &error);
    strFileError = ok ? QString() : error;
    if (swap) {
        QMutexLocker lock(m_model->Mutex());
        if (clearAfter)
            m_model->ClearLocked();
    }
    return ok;
}

bool PASubWindow::SaveEnvironment(vXDataStream &stream)
{
    PAPageBody::Parts parts = BodyParts();
    PAPageBody::SaveOptions options;
    options.form = PAPageBody::Form::Environment;
    return PAPageBody::Write(stream, parts, options, &strFileError);
}

bool PASubWindow::LoadPage(vXDataStream &stream, bool swap)
{
    // A page opened where no instrument is connected has no store of the
    // instrument's protocols: it works with the file's protocol (the page
    // file header's) and keeps every protocol's settings of the file.
    const bool knowsNoInstrument = !m_settings;
    if (knowsNoInstrument && m_module->SelectedId() != iProtocolID && ProtocolModule_IsKnownId(iProtocolID))
        ProtocolModule_Select(m_module.get(), iProtocolID);
    // Read into parts of its own, so that a damaged body leaves the page
    // as it was.
    std::unique_ptr<cProtocolSettingStore> settings(
        m_settings ? new cProtocolSettingStore(*m_settings) : new cProtocolSettingStore(m_module.get(), 0));
    PARecordStore records;
    records.SetColumns(m_model->RecordColumns());
    QMutex mutex;
    PAPageBody::Parts parts = BodyParts(false);
    parts.settings = settings.get();
    parts.records = &records;
    parts.recordMutex = &mutex;
    parts.statistics.clear();
    std::shared_ptr<WaveformStagedSection> staged = std::make_shared<WaveformStagedSection>();
    parts.readWaveform = [this, swap, staged](vXDataStream &in, QString *why) {
        return ReadWaveform(in, swap, staged.get(), why);
    };
    parts.takeWaveform = [this, staged] { TakeWaveform(staged.get()); };
    parts.settingsTakeOtherIds = knowsNoInstrument;
    // The file's graph is kept as read, shown only when the whole body was
    // read (the page's graph stays as it was otherwise); its widgets are
    // made on the GUI thread (ReloadAfterLoad).
    std::unique_ptr<TrendPendingSection> graph(swap ? nullptr : new TrendPendingSection);
    parts.graph = graph.get();
    parts.graphShown = false;
    // The records keep the fields of the file's columns, whatever columns
    // the page had before.
    parts.columnsRead = [this, &records](const QVector<PAPageColumn> &columns) {
        QStringList names;
        QVector<qint32> kinds;
        SplitColumns(columns, &names, &kinds);
        records.SetColumns(m_model->MakeColumns(names, kinds));
    };
    PAPageBody::LoadOptions options;
    options.swap = swap;
    options.progress = ProgressPointer();
    options.abort = &fLoadAborted;
    PAPageBody::LoadResult result;
    QString error;
    if (!PAPageBody::Read(stream, parts, options, &result, &error)) {
        // The main window says the page is damaged; the file error is why.
        m_loadError = PAPageBody::DamagedText(error);
        strFileError = error;
        return false;
    }
    if (result.broken)
        return false;
    if (result.hadColumns && !ColumnsFitProtocol(parts.columns, settings.get(), &error)) {
        m_loadError = PAPageBody::DamagedText(error);
        strFileError = error;
        return false;
    }
    if (result.version == PAPageBody::kVersionLogger) {
        // The file's settings serve the replay; a logger header the replay
        // refuses leaves the page with its own.
        std::unique_ptr<cProtocolSettingStore> previous = std::move(m_settings);
        m_settings = std::move(settings);
        const QStringList names = m_model->ColumnNames();
        const QVector<qint32> kinds = m_model->ColumnKinds();
        TakeColumns(parts.columns);
        if (ReplayLog(stream))
            return true;
        m_settings = std::move(previous);
        QVector<PAPageColumn> own;
        for (int i = 0; i < names.size(); ++i)
            own.append({names[i], kinds.value(i)});
        TakeColumns(own);
        RestoreModuleSettings();
        return false;
    }
    if (parts.settings)
        m_settings = std::move(settings);
    if (!swap && result.hadColumns)
        TakeColumns(parts.columns);
    // A swapped-in page takes its protocol's settings too: its module may
    // have been made anew while the page was out.
    RestoreModuleSettings();
    {
        QMutexLocker lock(m_model->Mutex());
        m_model->ClearLocked();
        for (qint64 i = 0; i < records.Count(); ++i)
            m_model->Store().Append(records.At(i));
    }
    // The file's statistics stand in place of the module's rows; a body
    // without them keeps what the protocol's settings gave back.
    if (result.hadStatistics) {
        m_statistics = parts.statistics;
        if (cProtocolStat *stat = m_module->Stat())
            stat->ReplaceRows(m_statistics);
    }
    m_window = parts.window;
    m_savedRow = parts.currentRow;
    m_elapsedText = parts.elapsedText;
    if (result.hadCursors)
        m_cursorMeas->TakeBlock(parts.cursors);
    // The search starts once the table shows the records (ReloadAfterLoad).
    if (!swap) {
        m_loadedSearchText = parts.searchText;
        m_loadedSearchField = parts.searchField;
    }
    if (parts.graphShown && graph && graph->HasSection()) {
        SetGraphMode(true);
        m_loadedGraph = graph->Take();
    }
    m_loaded = true;
    return true;
}

bool PASubWindow::ColumnsFitProtocol(const QVector<PAPageColumn> &columns, const cProtocolSettingStore *settings,
                                     QString *why) const
{
    // A protocol this program has no module of reads with the file's own.
    if (m_module->SelectedId() != iProtocolID)
        return true;
    QStringList names;
    QVector<qint32> kinds;
    for (int i = 0; i < ProtocolModule_FieldCount(m_module.get()); ++i) {
        char name[33] = {};
        ProtocolModule_FieldName(m_module.get(), i, name);
        names << QString::fromLatin1(name);
        kinds << ProtocolModule_FieldKind(m_module.get(), i);
    }
    // The kinds as the page keeps them (and wrote them); the names may be
    // another language's.
    const PARecordColumns made = m_model->MakeColumns(names, kinds);
    QVector<qint32> wanted;
    for (const PARecordColumns::Column &column : made.Rows())
        wanted << column.valueKind;
    QVector<qint32> found;
    for (const PAPageColumn &column : columns)
        found << column.kind;
    if (found == wanted)
        return true;
    const int index = settings ? settings->IndexOf(iProtocolID) : -1;
    const QString name = index >= 0 ? settings->NameAt(index) : QString();
    *why = tr("Its header names the protocol %1, but its %2 packet columns are not the %3 of that protocol.")
               .arg(name.isEmpty() ? QString::number(iProtocolID) : name)
               .arg(found.size())
               .arg(wanted.size());
    return false;
}

void PASubWindow::SplitColumns(const QVector<PAPageColumn> &columns, QStringList *names, QVector<qint32> *kinds)
{
    for (const PAPageColumn &column : columns) {
        *names << column.name;
        *kinds << column.kind;
    }
}

void PASubWindow::TakeColumns(const QVector<PAPageColumn> &columns)
{
    QStringList names;
    QVector<qint32> kinds;
    SplitColumns(columns, &names, &kinds);
    if (names.isEmpty() || (names == m_model->ColumnNames() && kinds == m_model->ColumnKinds()))
        return;
    m_model->SetColumns(names, kinds);
    // A load job reads the file on the wait dialog's thread: the table and
    // the filter panel are widgets, set up once the job has ended.
    if (QThread::currentThread() != thread() || m_tableDetached) {
        m_columnsPending = true;
        return;
    }
    ShowTakenColumns();
}

void PASubWindow::ShowTakenColumns()
{
    m_columnsPending = false;
    m_view->setModel(m_table.get());
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_view->SetColumnWidth(i, ProtocolModule_FieldWidth(m_module.get(), i));
    ResetFilterSettings();
    FillSearchFieldList();
}

void PASubWindow::RestoreModuleSettings()
{
    if (m_module->SelectedId() != iProtocolID && ProtocolModule_IsKnownId(iProtocolID))
        ProtocolModule_Select(m_module.get(), iProtocolID);
    QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    if (block.size() >= ProtocolConfigBlock::kHeaderSize) {
        // A block that never had a share of the PC's memory gets the
        // program's default and keeps it; a set share goes to the manager.
        const bool defaulted = PACaptureSettings::GiveDefaultMemoryShare(&block);
        const PACaptureSettings settings = PACaptureSettings::FromBlock(block);
        if (defaulted)
            m_settings->SaveParamBlock(iProtocolID, block.constData(), block.size());
        else if (cMemManager *memory = PageMemoryManager())
            memory->SetLimitPercent(unsigned(settings.memoryPercent));
        m_captureMode = settings.mode;
        // A load job runs this off the GUI thread: the toolbar follows there.
        const int mode = settings.mode;
        QMetaObject::invokeMethod(pToolBar, [toolBar = pToolBar, mode] { toolBar->SetPaRunModeText(mode); },
                                  QThread::currentThread() == pToolBar->thread() ? Qt::DirectConnection
                                                                               : Qt::QueuedConnection);
    }
    if (!block.isEmpty())
        ProtocolModule_LoadParamBlock(m_module.get(), block.constData(), block.size());
    // The protocol's saved statistics go back into the module's rows; a
    // module that still holds rows of its own keeps them.
    StatRowList saved;
    if (!m_settings || !m_settings->RestoreStats(iProtocolID, &saved) || saved.empty())
        return;
    if (cProtocolStat *stat = m_module->Stat())
        stat->RestoreRows(saved);
    if (m_statistics.empty())
        m_statistics = saved;
}

QByteArray PASubWindow::LoggerSettingsBytes()
{
    QByteArray bytes;
    if (!m_settings)
        return bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    PageFileHeader header;
    header.deviceSerial = strDeviceSN;
    header.protocolId = iProtocolID;
    header.deviceValue = iUsbType;
    PAPageBody::Parts parts = BodyParts();
    QString why;
    if (!WritePageFileHeader(out, header, ProtocolAnalyzerPage, false) ||
        !PAPageBody::WriteLoggerSettings(out, parts, &why) || !out.Finish()) {
        qWarning().noquote() << "The logger's settings bytes could not be written:" << why;
        return QByteArray();
    }
    return bytes;
}

void PASubWindow::PrepareLogger()
{
    const QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    const int index = m_settings ? m_settings->IndexOf(iProtocolID) : -1;
    m_logger->SetFolder(GetWorkingDirectory());
    m_logger->SetProtocolId(iProtocolID);
    m_logger->SetFilePrefix(index >= 0 ? m_settings->NameAt(index) : QString::number(iProtocolID));
    m_logger->SetSplitSizeMiB(block.size() >= ProtocolConfigBlock::kHeaderSize
                                  ? PARunModeSettings::SplitSizeMiB(PARunModeSettings::SplitSizeIndex(block.constData()))
                                  : 0);
    m_logger->SetSettingsBytes(LoggerSettingsBytes());
}

bool PASubWindow::ReplayLog(vXDataStream &stream)
{
    // The decoder works with the file's settings of the protocol.
    RestoreModuleSettings();
    const QString logPath = strFilePath;
    PALogReplay::Options options;
    options.partRecords = m_replayPartRecords;
    options.progress = ProgressPointer();
    options.abort = &fLoadAborted;
    options.diskEnough = [] {
        QStorageInfo drive(GetWorkingDirectory());
        return !drive.isValid() || drive.bytesAvailable() > 100 * 1024 * 1024;
    };
    options.savePart = [this](bool final) {
        bool ok = false;
        if (QThread::currentThread() == thread())
            ok = SaveReplayPart(final);
        else
            QMetaObject::invokeMethod(
                this, [this, final] { return SaveReplayPart(final); }, Qt::BlockingQueuedConnection, &ok);
        return ok;
    };
    // The main window's wait dialog shows the records so far and, after a
    // part, the part's file.
    if (PageShell *shell = pShell) {
        options.showProgress = [shell, logPath](qint64 records) {
            emit shell->FileJobEvents()->sig_OnSetMsg2(PAPageStatus::ProcessMessage(records, logPath));
        };
    }
    PALogReplay::Result result;
    QString error;
    if (!PALogReplay::Run(stream, m_module.get(), m_model.get(), &Waveform()->store, m_logger, options,
                          &result, &error)) {
        m_loadError = PAPageBody::DamagedText(error);
        strFileError = error;
        return false;
    }
    // The records become a page of their own, beside the log file.
    strFilePath = PAPageStatus::PageFileNameOfLog(logPath);
    Waveform()->summary.Build(Waveform()->store);
    m_statistics.clear();
    ProtocolModule_StatRows(m_module.get(), &m_statistics);
    m_loaded = true;
    return true;
}

bool PASubWindow::SaveReplayPart(bool final)
{
    bool saved = false;
    if (m_partSave) {
        saved = m_partSave(final);
    } else if (pShell) {
        // The replay runs inside the main window's load job: the part is
        // written directly, not as a save job of its own.
        const QString name = pShell->NextAutoSaveName(this);
        saved = pShell->SavePageFile(this, name);
        if (saved && !final)
            emit pShell->FileJobEvents()->sig_OnFileNameChange(false, name);
    }
    if (!saved || final)
        return saved;
    {
        QMutexLocker lock(m_model->Mutex());
        m_model->ClearLocked();
    }
    ProtocolModule_ResetRun(m_module.get());
    if (StoredFilterActive())
        StartModuleHidePass();
    PACaptureSession::AppendNote(m_model.get(), QStringLiteral("Repetitive %1 times").arg(iAutoSaveCount));
    SetDataChanged(true);
    return true;
}

bool PASubWindow::ReloadAfterLoad()
{
    if (!m_loaded)
        return false;
    m_loaded = false;
    if (m_columnsPending)
        ShowTakenColumns();
    // The labels and notes read with the waveform get their widgets, the
    // cursor panel its pairs over the restored cursors.
    m_area->RebuildAfterLoad();
    m_cursorMeas->ApplyLoadedPairs();
    m_cursorMeas->onCursorUpdate(m_area->CursorInfo());
    ShowLoadedGraph();
    m_view->setModel(m_table.get());
    m_model->RefreshRowCount();
    m_table->Refresh();
    if (!m_window.geometry.isEmpty())
        restoreGeometry(m_window.geometry);
    if (!m_window.state.isEmpty() && WindowStateHolds(m_window.state)) {
        restoreState(m_window.state);
        RestoreDockPlaces();
    }
    const int row = m_table->RowOfRecord(m_savedRow);
    if (row >= 0)
        GoToRow(row);
    pToolBar->SetDataAvailable(m_model->RecordCount() > 0);
    // The stored include-waveform choice shows the waveform dock again.
    const QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    if (block.size() > ProtocolConfigBlock::IncludeWaveformOffset &&
        block[ProtocolConfigBlock::IncludeWaveformOffset] != 0)
        pToolBar->SetWaveformDisplayMode(quint8(block[ProtocolConfigBlock::IncludeWaveformOffset]), false, false);
    m_keepFileLabels = true;
    SetFWID(uint(iProtocolID), StoredSecondaryFlag());
    m_keepFileLabels = false;
    // The file's statistics are the protocol's statistics of this page
    // until a capture counts anew.
    if (m_settings)
        m_settings->SaveStats(iProtocolID, m_statistics);
    ClearStatistics();
    UpdateStatistics();
    ApplyFilterSettings();
    ShowLoadedSearch();
    UpdateStatusBar();
    OnNeedRepiant();
    return true;
}
