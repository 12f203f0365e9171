// The page's toolbar commands that belong to the main window, the tuning
// button and the pause of the packet list's refresh.

#include "papage/ui/PASubWindow.h"

#include "app/kit/VxTableView.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

void PASubWindow::WireToolbarCommands()
{
    // The window's run state follows the page's run, not its buttons: a
    // start the page refuses (no device, a refused probe check) sets
    // nothing, and a run that ends by itself (limit, lost device) clears it.
    WireToolbarToMainWindow(false);
    connect(pToolBar, &LaToolBar::sig_bnTunning_Clicked, this, &PASubWindow::onTunningClicked);
    // A new page is an analyzer until its protocol's settings say otherwise.
    pToolBar->SetPaRunModeText(0);
}

void PASubWindow::onCapturePause()
{
    // The capture goes on; only the packet list stops or resumes following it.
    if (m_uiTimer->isActive())
        m_uiTimer->stop();
    else
        m_uiTimer->start(500);
}

bool PASubWindow::ViewFollowsCapture() const
{
    return m_uiTimer->isActive();
}

void PASubWindow::onTunningClicked()
{
    if (m_tunningDialog)
        m_tunningDialog(iVMIndex, this);
}

void PASubWindow::changeEvent(QEvent *e)
{
    VirtualSubWindow::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    m_detailDock->setWindowTitle(tr("Detail"));
    m_navDock->setWindowTitle(tr("Navigator"));
    m_filterDock->setWindowTitle(tr("Hide Items"));
    m_waveDock->setWindowTitle(tr("Waveform"));
    m_resultDock->setWindowTitle(tr("Search Result"));
    m_navTree->setHeaderLabels({tr("Discription"), tr("Txns"), tr("Bytes")});
    m_statTree->setHeaderLabels({tr("Statistics"), tr("Txns"), tr("Bytes")});
    m_filterClear->setText(tr("Clear"));
    m_filterApply->setText(tr("Apply"));
    for (QAction *action : m_view->actions()) {
        if (action == m_advTrigAction)
            action->setText(tr("Advanced Trigger Settings..."));
        else if (action->objectName() == QLatin1String("copyAction"))
            action->setText(tr("Copy"));
    }
    RetranslateToolbarToggle();
    pToolBar->RetranslateUi();
    m_area->RetranslateUi();
    setWindowTitle(GetWindowTitle());
}

void PASubWindow::HoldPassesWhileInactive()
{
    // Only a page of the main window is active or not.
    if (!pShell)
        return;
    if (!fActive) {
        // The active page has the processor: a page in the background
        // searches and hides nothing until it is shown again.
        if (m_search->IsSearching() || m_table->IsHidePassRunning()) {
            m_search->Cancel();
            m_table->CancelHidePass();
            m_passesHeld = true;
        }
        return;
    }
    if (!m_passesHeld)
        return;
    m_passesHeld = false;
    // A stopped pass kept only the rows it had reached.
    RestartPasses(!m_table->ShowsAll() && !m_table->IsHidePassRunning());
}
