// The page's trend graph: graph mode, the shown and the spare container,
// the module's attach, and the graph of a loaded page file.
#include "papage/ui/PASubWindow.h"

#include "app/kit/VxTableView.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PASearch.h"
#include "papage/core/PAPacketTable.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "protocol/core/ProtocolModuleDispatch.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QMutexLocker>
#include <QScrollArea>

void PASubWindow::SetGraphMode(bool graph)
{
    m_graphMode = graph ? 1 : 0;
}

void PASubWindow::ClearGraphicItem()
{
    // Deleting the container tells the module to drop its series (the
    // module's links detach first), so no point reaches a deleted series.
    delete m_graphItem;
    m_graphItem = nullptr;
}

void PASubWindow::SetModel()
{
    if (!m_model->HasModuleColumns()) {
        // Nothing reads the records while they go; their statistics go too.
        m_search->Cancel();
        m_table->CancelHidePass();
        {
            QMutexLocker lock(m_model->Mutex());
            m_model->ClearLocked();
        }
        m_table->Refresh();
        m_statistics.clear();
        ClearStatistics();
        SetCurrentProtocolColumns();
        pToolBar->SetDataAvailable(false);
    }
    if (m_graphMode == 0) {
        if (m_graphItem)
            m_graphItem->hide();
        m_view->show();
        return;
    }
    m_view->hide();
    if (!m_graphItem) {
        m_graphItem = m_spareGraph ? m_spareGraph.release() : new VxGraphicContainer;
        if (auto *layout = qobject_cast<QBoxLayout *>(centralWidget()->layout()))
            layout->addWidget(m_graphItem, 1);
        else
            m_graphItem->setParent(centralWidget());
    }
    m_graphItem->show();
    // The module makes its views and series again (a capture's points go
    // to them); a restored section then replaces them.
    ProtocolModule_AttachGraph(m_module.get(), m_graphItem);
    SetGraphModelConnect();
}

void PASubWindow::PlaceFilterPanel()
{
    disconnect(this, &PASubWindow::sig_FilterApplyClick, nullptr, nullptr);
    disconnect(this, &PASubWindow::sig_FilterClearClick, nullptr, nullptr);
    disconnect(this, &PASubWindow::sig_FilterApplyOnly, nullptr, nullptr);
    disconnect(this, &PASubWindow::sig_FilterUpdate2UI, nullptr, nullptr);
    delete m_filterArea->takeWidget();
    m_filterPanel = ProtocolModule_CreateFilterWidget(m_module.get(), iVMIndex);
    if (m_filterPanel)
        m_filterArea->setWidget(m_filterPanel);
}

void PASubWindow::SetGraphModelConnect()
{
    PlaceFilterPanel();
    EmitWaveformLabels(pToolBar->GetWaveformDisplayMode(), false);
    // A run hands the decoder its own outputs when it starts.
    if (!m_session || !m_session->IsRunning())
        ProtocolModule_SetOutputs(m_module.get(), nullptr, nullptr, 0);
    FillSearchFieldList();
    UpdateHideItemsStatus();
}

void PASubWindow::SetCaptureRunning()
{
    m_captureStartMs = QDateTime::currentMSecsSinceEpoch();
    if (m_graphMode)
        return;
    if (!m_search->Text().isEmpty())
        m_search->Restart();
    if (StoredFilterActive()) {
        SaveFilter(false);
        StartModuleHidePass();
    }
}

bool PASubWindow::ScrollGraphToEnd()
{
    if (!m_graphMode || !m_graphItem)
        return false;
    for (int i = 0; i < m_graphItem->ViewCount(); ++i)
        m_graphItem->View(i)->ShowLatestPeriod();
    return true;
}

void PASubWindow::ShowLoadedGraph()
{
    if (!m_loadedGraph)
        return;
    ClearGraphicItem();
    m_spareGraph = std::move(m_loadedGraph);
    SetModel();
    // The module's new series give way to the stored ones; the module
    // drops points until a capture attaches the graph again.
    m_graphItem->ApplyRestoredSection();
}
