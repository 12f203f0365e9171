// The page's waveform side: the waveform dock with its view of the line
// levels the capture's decoder feeds, the cursor panel, the include-waveform
// choice, and the waveform section of the page body.
#include "papage/ui/PASubWindow.h"

#include "app/core/EnvSettings.h"
#include "app/core/cMemManager.h"
#include "decode/core/DecoderPluginListCatalog.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "waveform/core/CapturedStoreFinish.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/WaveformModelSection.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QDebug>
#include <QDockWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace
{
// A protocol-analyzer page's view: all analyzer channels a protocol's
// waveform can name.
constexpr int kWaveformChannels = 128;
constexpr int kWaveformPods = 4;
constexpr quint64 kOpen = ~quint64(0);
} // namespace

void PASubWindow::BuildWaveformDock()
{
    m_waveDock = new QDockWidget(tr("Waveform"), this);
    m_waveDock->setObjectName(QStringLiteral("waveWidget"));
    m_waveDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_waveDock->setMinimumSize(158, 147);
    auto *contents = new QWidget(m_waveDock);
    contents->setObjectName(QStringLiteral("waveArea"));
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new WaveformArea(true, kWaveformChannels, kWaveformPods, contents,
                              &DecoderPluginListCatalog::Instance());
    m_area->SetHost(this);
    layout->addWidget(m_area, 1);
    m_waveDock->setWidget(contents);
    addDockWidget(Qt::BottomDockWidgetArea, m_waveDock);

    m_cursorMeas = new LaCursorMeas(this);
    statusBar()->addPermanentWidget(m_cursorMeas, 2);
    connect(m_area, &WaveformArea::sig_CursorUpdate, m_cursorMeas, &LaCursorMeas::onCursorUpdate);
    connect(m_area, &WaveformArea::sig_CursorUpdate, pToolBar, &LaToolBar::on_CursorUpdate);
    connect(m_area, &WaveformArea::sig_CursorMoved, m_cursorMeas, &LaCursorMeas::onCursorMoved);
    connect(pToolBar, &LaToolBar::sigDelCursor_clicked, m_area, &WaveformArea::onDelCursor);
    connect(pToolBar, &LaToolBar::sigAddCursor_clicked, m_area, &WaveformArea::onAddNewCursor);
    connect(pToolBar, &LaToolBar::sig_MoveToAction, m_area, &WaveformArea::onMoveToAction);
    pToolBar->AttachWaveformArea(m_area);
    m_cursorMeas->onCursorUpdate(m_area->CursorInfo());
    // Cursor moves and label edits are changes of the page.
    connect(m_area, &WaveformArea::sig_CursorMoved, this, [this] { SetDataChanged(true); });
    connect(m_area, &WaveformArea::sig_DataChange, this, [this] { SetDataChanged(true); });
    // Shown while the protocol's settings include the waveform.
    on_waveformShow(false);
}

WaveformAreaModel *PASubWindow::Waveform() const
{
    return &m_area->Model();
}

void PASubWindow::OnEnvSettingsChanged(const QList<int> &items)
{
    if (items.contains(EnvDefaultLabelHeight))
        m_area->ApplyLabelHeightSetting();
}

void PASubWindow::ClearWaveform()
{
    // Called on the file-job thread of a swap-out: the data stays marked
    // busy until the swap-in, so no drawing pass reads it meanwhile.
    m_area->ClearFromFileJob(true);
}

void PASubWindow::ForceStopDecode()
{
    m_area->onForceStopDecode();
}

void PASubWindow::UpdateStoreMode(int records)
{
    cMemManager own;
    cMemManager *memory = PageMemoryManager();
    const qint64 budgetKiB = qint64(memory ? memory->RefreshMemoryInfo() : own.RefreshMemoryInfo());
    const qint64 needMiB = (qint64(records) * (Waveform()->store.BytesPerRow() + 8)) >> 20;
    // An unknown budget gives file-backed lists, which any memory can hold.
    Waveform()->fileBackedStore = budgetKiB <= 0 || budgetKiB / 1024 < needMiB;
}

void PASubWindow::on_IncludeWavefrom(int choice, bool labelsChanged, bool refreshDecode)
{
    choice = qBound(0, choice, 3);
    if (choice == 0)
        m_area->onForceStopDecode();
    if (m_settings) {
        QByteArray block = m_settings->ParamBlock(iProtocolID);
        if (block.size() > ProtocolConfigBlock::IncludeWaveformOffset) {
            block[ProtocolConfigBlock::IncludeWaveformOffset] = char(quint8(choice));
            m_settings->SaveParamBlock(iProtocolID, block.constData(), block.size());
        }
    }
    // A page file's labels (the user's edits with them) stay while the load
    // sets the protocol's variant again.
    if (choice != 0 && (labelsChanged || refreshDecode) && !m_keepFileLabels)
        EmitWaveformLabels(choice, refreshDecode);
    on_waveformShow(choice != 0);
}

void PASubWindow::on_waveformShow(bool show)
{
    m_waveDock->setVisible(show);
    m_cursorMeas->setVisible(show);
    if (!show)
        return;
    m_waveDock->raise();
    // Shown the first time, the dock takes a third of the page: at its
    // minimum it showed one row of the waveform. Later it keeps the height
    // the user gave it.
    if (!m_waveDockSized) {
        m_waveDockSized = true;
        resizeDocks({m_waveDock}, {std::max(m_waveDock->minimumHeight(), height() / 3)}, Qt::Vertical);
    }
}

void PASubWindow::TableViewDBClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const quint64 time = RowTime(index.row());
    if (time != kOpen)
        m_area->CenterOnTimeStamp(time, false);
}

quint64 PASubWindow::RowTime(int row) const
{
    if (row < 0 || row >= m_table->RowCount())
        return kOpen;
    const QVariant time = m_table->data(m_table->index(row, 0), PADataModel::TimeRole);
    return time.isValid() && time.toLongLong() >= 0 ? quint64(time.toLongLong()) : kOpen;
}

bool PASubWindow::WriteWaveform(vXDataStream &out, bool swap, bool clearAfter, quint64 start, quint64 end,
                                QString *error)
{
    if (swap) {
        if (m_area->SaveSwapData(out, clearAfter, ProgressPointer(), false))
            return true;
        *error = m_area->FileError();
        return false;
    }
    WaveformSectionWriter::Options options;
    options.start = start;
    options.end = end;
    options.progress = ProgressPointer();
    return WaveformModelSection::Write(out, *Waveform(), m_area->SectionLayout(), options, error);
}

bool PASubWindow::ReadWaveform(vXDataStream &in, bool swap, WaveformStagedSection *staged, QString *error)
{
    if (swap) {
        // The swap file is the only copy: a swap-in that fails leaves the
        // view empty rather than with part of the samples.
        if (m_area->LoadSwapData(in, ProgressPointer()))
            return true;
        *error = tr("The waveform of the page is damaged: %1").arg(m_area->FileError());
        return false;
    }
    // The view keeps drawing its own samples meanwhile; the store mode the
    // page decides for the file's records is the staged store's alone.
    const bool fileBacked = Waveform()->fileBackedStore;
    QString why;
    const bool ok = WaveformModelSection::ReadStaged(
        in, *staged, m_area->SectionReadOptions(ProgressPointer(), &fLoadAborted), &why);
    Waveform()->fileBackedStore = fileBacked;
    // A load the user broke is no damage: the body reader ends it.
    if (!ok && !fLoadAborted.load()) {
        *error = tr("The waveform of the page is damaged: %1").arg(why);
        return false;
    }
    return true;
}

void PASubWindow::TakeWaveform(WaveformStagedSection *staged)
{
    if (!staged->ready)
        return;
    m_area->WaitForDrawingPass();
    WaveformModelSection::TakeStaged(*staged, *Waveform(), m_area->SectionHooks(), ProgressPointer());
    QString notice;
    if (!CapturedStoreFinish::Finish(Waveform()->store, &Waveform()->summary, true, &notice))
        qWarning().noquote() << "The page's waveform cannot be read:" << notice;
}
