// The page's ways through its rows: the search-result dock, the dock
// toggles of the toolbar, the first and the latest row, "Copy" and the
// page's keys, and the protocol id with the toolbar's variant.
#include "papage/ui/PASubWindow.h"

#include "app/kit/VxTableView.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PAPageStatus.h"
#include "papage/core/PASearch.h"
#include "papage/core/PASearchResults.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolSettingStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

// Call once m_results, m_view and pToolBar exist, since all three are used here. The dock starts
// hidden; the toolbar's signals show it and the page's other docks.
void PASubWindow::BuildSearchResultDock()
{
    m_resultDock = new QDockWidget(tr("Search Result"), this);
    // QMainWindow's saveState and restoreState tell docks apart by object name, so a changed name
    // loses the place stored for this dock.
    m_resultDock->setObjectName(QStringLiteral("searchResultWidget_2"));
    m_resultDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_resultView = new QTableView(m_resultDock);
    m_resultView->setObjectName(QStringLiteral("tableView_2"));
    m_resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultView->verticalHeader()->hide();
    // setModel takes no ownership: m_results stays with the page and must outlive its use by this
    // view.
    m_resultView->setModel(m_results.get());
    m_resultDock->setWidget(m_resultView);
    addDockWidget(Qt::BottomDockWidgetArea, m_resultDock);
    m_resultDock->hide();
    // A result goes to its packet in the table.
    connect(m_resultView, &QTableView::clicked, this,
            [this](const QModelIndex &index) { GoToRow(m_results->TableRowOf(index.row())); });

    connect(pToolBar, &LaToolBar::sig_bnShowSearchResult_clicked, this, &PASubWindow::on_ShowSearchResult);
    connect(pToolBar, &LaToolBar::sig_bnShowNavigator_clicked, this, &PASubWindow::on_ShowNavigator);
    connect(pToolBar, &LaToolBar::sig_bnShowHiteItems_clicked, this, &PASubWindow::on_ShowHiteItems);
    connect(pToolBar, &LaToolBar::sig_bnShowDetail_clicked, this, &PASubWindow::on_ShowDetail);
    connect(pToolBar, &LaToolBar::sig_bnShowLatest_clicked, this, &PASubWindow::on_ShowLatest);

    auto *copy = new QAction(tr("Copy"), m_view);
    copy->setObjectName(QStringLiteral("copyAction"));
    connect(copy, &QAction::triggered, this, &PASubWindow::doCopyAction);
    m_view->addAction(copy);
}

void PASubWindow::ShowDock(QDockWidget *dock, bool show)
{
    // A dock tabbed behind another one can be visible yet covered, so showing also raises it to
    // the front.
    dock->setVisible(show);
    if (show)
        dock->raise();
}

void PASubWindow::on_ShowNavigator(bool show)
{
    ShowDock(m_navDock, show);
}

void PASubWindow::on_ShowHiteItems(bool show)
{
    ShowDock(m_filterDock, show);
}

void PASubWindow::on_ShowDetail(bool show)
{
    ShowDock(m_detailDock, show);
}

void PASubWindow::on_ShowSearchResult(bool show)
{
    // The results are brought up to date only on showing, before the dock appears; hiding skips
    // that work.
    if (show)
        RefreshSearchResults();
    ShowDock(m_resultDock, show);
}

void PASubWindow::RefreshSearchResults()
{
    if (m_results->Refresh())
        m_resultView->resizeColumnToContents(0);
}

void PASubWindow::ToBottom(bool bottom)
{
    // In graph mode with a graph present, the end means the latest period of its views, and the
    // table stays where it is. The way to the top has no graph branch and goes to row 0.
    if (bottom && ScrollGraphToEnd())
        return;
    // With 500 rows the target is row 499 or row 0. An empty table returns first, as rows - 1
    // would give -1.
    const int rows = m_table->RowCount();
    if (rows == 0)
        return;
    GoToRow(bottom ? rows - 1 : 0);
}

void PASubWindow::on_ShowLatest()
{
    // During a capture the table follows the newest rows from the next
    // tick on; afterwards it goes to the last row at once.
    if (m_session->IsRunning()) {
        m_autoScroll = true;
        // Moves a shown graph at once; in table mode it does nothing, and the flag above does the
        // work.
        ScrollGraphToEnd();
    } else {
        ToBottom(true);
    }
}

void PASubWindow::doCopyAction()
{
    // With no current row or an empty table the clipboard keeps its old content.
    const QModelIndex current = m_view->CurrentSourceIndex();
    if (!current.isValid() || m_table->RowCount() == 0)
        return;
    QApplication::clipboard()->setText(m_table->CopyText(current.row()));
}

void PASubWindow::keyPressEvent(QKeyEvent *e)
{
    // Plain and Shift presses count alike; a key held with Ctrl or Alt skips these shortcuts.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::ShiftModifier) {
        if (e->key() == Qt::Key_C)
            doCopyAction();
        else if (e->key() == Qt::Key_F)
            emit pToolBar->sig_setSearchFocus();
        else if (e->key() == Qt::Key_Home)
            ToBottom(false);
        else if (e->key() == Qt::Key_End)
            on_ShowLatest();
    }
    // The base class gets each key press, including those handled above.
    VirtualSubWindow::keyPressEvent(e);
}

void PASubWindow::SetFWID(uint id, bool secondary)
{
    // StoredSecondaryFlag looks up its block by this id, so set the id before asking for the
    // stored flag.
    iProtocolID = int(id);
    pToolBar->SetFirmwareId(PAPageStatus::FirmwareVariant(id, secondary));
}

void PASubWindow::SetFWID(uint id)
{
    SetFWID(id, false);
}

bool PASubWindow::StoredSecondaryFlag() const
{
    // Without a settings store the block is empty and the answer is false. The size test must come
    // before the index: reading offset n needs at least n + 1 bytes, so a short block also gives
    // false.
    const QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    return block.size() > ProtocolConfigBlock::FirmwareIdOffset &&
           block[ProtocolConfigBlock::FirmwareIdOffset] != 0;
}
