// The packet table's keys, scroll bar and packet hints, the toolbar's search
// field list, the need-repaint flag and the waveform view's labels.
#include "papage/ui/PASubWindow.h"

#include "app/kit/VxLimitItemModel.h"
#include "app/kit/VxTableView.h"
#include "page/ui/LaToolBar.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"
#include "papage/core/PATableNavigation.h"
#include "papage/core/PAWaveformLabels.h"
#include "waveform/ui/WaveformArea.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

namespace
{
constexpr int kHintDelayMs = 500;
const char kHintColumn[] = "Data";
} // namespace

void PASubWindow::SetUpTableNavigation()
{
    m_waveLabels.reset(new PAWaveformLabels);
    connect(this, &PASubWindow::ChannelLabelChanged, m_area, &WaveformArea::onLabelChangedEx);

    QTableView *inner = m_view->InnerView();
    m_view->installEventFilter(this);
    inner->installEventFilter(this);
    inner->viewport()->installEventFilter(this);
    QScrollBar *bar = m_view->ScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, &PASubWindow::OnScrollBarPress);
    connect(bar, &QScrollBar::sliderReleased, this, &PASubWindow::OnScrollBarRelease);
    connect(bar, &QScrollBar::actionTriggered, this, &PASubWindow::OnScrollBarTriggered);

    m_hintTimer = new QTimer(this);
    m_hintTimer->setSingleShot(true);
    connect(m_hintTimer, &QTimer::timeout, this, &PASubWindow::on_TableViewHintTimer);
    connect(inner, &QTableView::entered, this, [this](const QModelIndex &window) {
        on_tableView_entered(m_table->index(m_view->WindowModel()->SourceRow(window.row()), window.column()));
    });
    // A cleared filter shows every row again: the next tick redraws them.
    connect(this, &PASubWindow::sig_FilterClearClick, this, &PASubWindow::OnNeedRepiant, Qt::QueuedConnection);
}

void PASubWindow::OnNeedRepiant()
{
    m_needRepaint = true;
}

bool PASubWindow::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *inner = m_view ? m_view->InnerView() : nullptr;
    const bool table = inner && (watched == m_view || watched == inner || watched == inner->viewport());
    if (!table)
        return VirtualSubWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        PATableNavigation::Key move;
        switch (key->key()) {
        case Qt::Key_Home:
            ToBottom(false);
            return true;
        case Qt::Key_End:
            on_ShowLatest();
            return true;
        case Qt::Key_Up:
            move = PATableNavigation::Key::Up;
            break;
        case Qt::Key_Down:
            move = PATableNavigation::Key::Down;
            break;
        case Qt::Key_PageUp:
            move = PATableNavigation::Key::PageUp;
            break;
        case Qt::Key_PageDown:
            move = PATableNavigation::Key::PageDown;
            break;
        default:
            return VirtualSubWindow::eventFilter(watched, event);
        }
        // The inner view holds only the rows in view: the page moves the
        // row over the whole table, and the view never sees the key.
        m_autoScroll = false;
        const int rows = m_table->RowCount();
        if (rows == 0)
            return true;
        const QModelIndex current = m_view->CurrentSourceIndex();
        PATableNavigation::Place from;
        from.row = current.isValid() ? current.row() : -1;
        from.value = m_view->ScrollBar()->value();
        const PATableNavigation::Place to =
            PATableNavigation::MoveForKey(move, from, m_view->VisibleRowCount(), rows);
        m_view->ScrollBar()->setValue(to.value);
        m_view->scrollTo(m_table->index(to.row, current.isValid() ? current.column() : 0));
        on_tableView_clicked(m_table->index(to.row, 0));
        return true;
    }
    case QEvent::Enter:
    case QEvent::WindowActivate:
        if (isActiveWindow())
            inner->setMouseTracking(true);
        break;
    case QEvent::Leave:
        inner->setMouseTracking(false);
        m_hintTimer->stop();
        break;
    default:
        break;
    }
    return VirtualSubWindow::eventFilter(watched, event);
}

void PASubWindow::on_SetTabViewIndex(const QModelIndex &index)
{
    m_autoScroll = false;
    if (!index.isValid() || index.row() >= m_table->RowCount())
        return;
    m_view->selectRow(index.row());
    m_view->EnsureIndexVisible(index);
    emit m_table->layoutChanged();
}

void PASubWindow::OnScrollBarPress()
{
    m_autoScroll = false;
}

void PASubWindow::OnScrollBarRelease()
{
    QScrollBar *bar = m_view->ScrollBar();
    if (bar->value() >= bar->maximum())
        m_autoScroll = true;
}

void PASubWindow::OnScrollBarTriggered(int action)
{
    if (action != QAbstractSlider::SliderNoAction)
        m_autoScroll = false;
}

void PASubWindow::on_tableView_entered(const QModelIndex &index)
{
    if (!isActiveWindow() || m_hintsSuppressed)
        return;
    if (index.row() != m_hoveredRow) {
        m_hintTimer->start(kHintDelayMs);
        QToolTip::hideText();
    }
    m_hoveredIndex = index;
    m_hoveredRow = index.row();
}

void PASubWindow::on_TableViewHintTimer()
{
    m_hintTimer->stop();
    const QModelIndex index = m_hoveredIndex;
    if (!index.isValid() || index.model() != m_table.get() || m_hintsSuppressed || !isActiveWindow())
        return;
    if (m_table->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() !=
        QLatin1String(kHintColumn))
        return;
    if (index.row() >= m_table->RowCount())
        return;
    const QString detail =
        m_table->data(m_table->index(index.row(), m_model->DetailColumn()), PADataModel::DetailRole).toString();
    if (detail.isEmpty())
        return;
    m_lastHint = PATableNavigation::HintText(detail);
    QToolTip::setFont(QFont(QStringLiteral("Courier"), 10));
    QToolTip::showText(QCursor::pos(), m_lastHint, m_view->InnerView());
}

void PASubWindow::FillSearchFieldList()
{
    // Filling the box changes its current entry; no search runs for that.
    const QScopedValueRollback<bool> filling(m_fillingSearchFields, true);
    pToolBar->AddSearchField(QString());
    pToolBar->AddSearchField(tr("Search All Field  "));
    const int columns = m_model->columnCount();
    for (int c = 1; c < columns; ++c)
        pToolBar->AddSearchField(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
}

void PASubWindow::ShowLoadedSearch()
{
    const QString text = m_loadedSearchText;
    m_loadedSearchText.clear();
    if (text.isEmpty())
        return;
    // The box's own change signals would start a search too, the text first
    // with the field the box showed before.
    {
        const QScopedValueRollback<bool> filling(m_fillingSearchFields, true);
        pToolBar->SetSearchState(text, m_loadedSearchField);
    }
    m_search->Start(text, m_loadedSearchField);
}

void PASubWindow::EmitWaveformLabels(int choice, bool refresh)
{
    m_waveLabels->Build(m_module.get(), choice, m_settings != nullptr);
    emit ChannelLabelChanged(m_waveLabels->LabelData(), m_waveLabels->Count(), m_waveLabels->Settings(),
                             m_waveLabels->DecodeNames(), m_waveLabels->DisplayNames(), refresh);
}
