/*
 * Shows a long source model through an inner table that holds only the rows that fit. A
 * VxLimitItemModel sits between them, and the value of the separate scroll bar is the source row
 * at the top. Moving the bar shifts the window; every layout change of the window in turn updates
 * the bar's range and the header width. Resizing leads, through a posted event, to a new row
 * limit. Positions passed in and out are source indexes, while the inner view's current index
 * counts window rows.
 */
#include "app/kit/VxTableView.h"

#include "app/kit/VxLimitItemModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace {

// Posted to itself after a resize, so the window is measured once the new
// geometry has settled.
const QEvent::Type kRecalculateEvent = QEvent::Type(1002);

// Gives 1 for 0 to 9 and 4 for 1234.
int decimalDigits(int n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

VxTableView::VxTableView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tvTableView"));
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("sbVScroll"));
    layout->addWidget(m_view, 0, 0);
    layout->addWidget(m_scrollBar, 0, 1);
    // Connects the bar's valueChanged to on_sbVScroll_valueChanged by object name, so both
    // children must exist and be named before this call; renaming the bar would cut scrolling off.
    QMetaObject::connectSlotsByName(this);

    m_scrollBar->hide();
    const QFont font(QStringLiteral("Courier New"), 9);
    setFont(font);
    m_view->setFont(font);
    m_view->setStyleSheet(QStringLiteral("gridline-color: rgb(230, 230, 230);"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // RowHeight() measures this widget's own font, so the font has to be set first.
    m_view->verticalHeader()->setDefaultSectionSize(RowHeight());
    m_digitWidth = fontMetrics().horizontalAdvance(QLatin1Char('8'));

    // Keys reach the table itself but wheel events its viewport, hence a filter on both.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QTableView::doubleClicked, this, &VxTableView::doubleClicked);
}

int VxTableView::RowHeight() const
{
    return QFontMetrics(font()).height() + 2;
}

QHeaderView *VxTableView::InnerVerticalHeader() const
{
    return m_view->verticalHeader();
}

void VxTableView::SetColumnWidth(int column, int width)
{
    m_view->setColumnWidth(column, width);
}

void VxTableView::SetItemDelegate(QAbstractItemDelegate *delegate)
{
    m_view->setItemDelegate(delegate);
}

void VxTableView::setModel(QAbstractItemModel *source)
{
    if (source) {
        setContextMenuPolicy(Qt::ActionsContextMenu);
        // The action is created once and kept for later models.
        if (!m_copyAction) {
            m_copyAction = new QAction(tr("Copy selected row"), m_view);
            connect(m_copyAction, &QAction::triggered, this, &VxTableView::on_CopyActionTriggered);
            addAction(m_copyAction);
        }
    } else {
        setContextMenuPolicy(Qt::NoContextMenu);
    }

    // Widths are read while the old source is still attached, and put back below only if the new
    // source has the same number of columns.
    if (m_window && m_window->columnCount() > 0) {
        m_columnWidths.clear();
        for (int c = 0; c < m_window->columnCount(); ++c)
            m_columnWidths.append(m_view->columnWidth(c));
    }
    // Set before the window gets the source, because the layout change this announces runs
    // on_ModelLayoutChanged, which reads m_source.
    m_source = source;
    if (!m_window) {
        // The constructor's own announcement comes before the connection; SetMaxRows below
        // delivers the first one that is heard.
        m_window = new VxLimitItemModel(source, this);
        connect(m_window, &QAbstractItemModel::layoutChanged, this, &VxTableView::on_ModelLayoutChanged);
    } else {
        m_window->SetSourceModel(source);
    }
    if (m_view->model() != m_window)
        m_view->setModel(m_window);
    if (source && m_window->columnCount() == m_columnWidths.size()) {
        for (int c = 0; c < m_columnWidths.size(); ++c)
            m_view->setColumnWidth(c, m_columnWidths[c]);
    }
    // VisibleRowCount() measures row 0, so its height is set before the limit is computed.
    m_view->setRowHeight(0, RowHeight());
    m_window->SetMaxRows(VisibleRowCount());
    on_ReCalculateMaxRow();
}

int VxTableView::VisibleRowCount() const
{
    // Without a row to measure (none yet, or the inner view not told of it
    // yet) the height every row gets counts: measured as one row, a window
    // would stay one row when the rows come.
    const int measured = m_view->rowHeight(0);
    const int rowHeight = measured > 0 ? measured : m_view->verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0)
        return 1;
    // One row height is set aside: a 300 pixel view with 20 pixel rows gives 281 / 20 = 14 rows.
    // The result is at least 1.
    return qMax(1, (m_view->height() - rowHeight + 1) / rowHeight);
}

void VxTableView::scrollTo(const QModelIndex &sourceIndex, int hint)
{
    if (!m_window || !sourceIndex.isValid())
        return;
    const int first = m_scrollBar->value();
    const int visible = VisibleRowCount();
    const int row = sourceIndex.row();
    if (row >= first && row <= first + visible - 1) {
        m_view->setCurrentIndex(m_window->index(row - first, sourceIndex.column()));
        return;
    }
    // Near the end the bar cannot go as far as the row. With 1000 rows and 20 visible its maximum
    // is 980, so row 990 becomes window row 10.
    const int top = qMin(m_scrollBar->maximum(), row);
    // The slot runs within this call, so the window has already moved when the index below is
    // made.
    m_scrollBar->setValue(top);
    m_view->setCurrentIndex(m_window->index(row - top, sourceIndex.column()));
}

void VxTableView::EnsureIndexVisible(const QModelIndex &sourceIndex)
{
    if (!sourceIndex.isValid())
        return;
    const int first = m_scrollBar->value();
    const int visible = VisibleRowCount();
    const int row = sourceIndex.row();
    // Scrolls just far enough: with rows 100 to 119 in view, row 125 sets the bar to 106 and
    // appears last. scrollTo then finds it in view and only makes it current.
    if (row < first)
        m_scrollBar->setValue(row);
    else if (row > first + visible - 1)
        m_scrollBar->setValue(row - visible + 1);
    scrollTo(sourceIndex);
}

void VxTableView::selectRow(int sourceRow)
{
    if (m_source)
        scrollTo(m_source->index(sourceRow, 0));
}

void VxTableView::scrollToBottom()
{
    m_scrollBar->setValue(m_scrollBar->maximum());
}

QModelIndex VxTableView::CurrentSourceIndex() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!m_source || !current.isValid())
        return QModelIndex();
    return m_source->index(m_scrollBar->value() + current.row(), current.column());
}

void VxTableView::on_ReCalculateMaxRow()
{
    if (!m_window)
        return;
    // The limit goes first so that the loop also reaches rows the window has just gained.
    m_window->SetMaxRows(VisibleRowCount());
    const int height = RowHeight();
    for (int row = 0; row < m_window->rowCount(); ++row)
        m_view->setRowHeight(row, height);
}

void VxTableView::on_ModelLayoutChanged(const QList<QPersistentModelIndex> &,
                                        QAbstractItemModel::LayoutChangeHint)
{
    if (!m_source)
        return;
    const int rows = m_source->rowCount();
    const int visible = VisibleRowCount();
    if (visible < rows) {
        // With 1000 rows and 20 visible the range is 0 to 980. If the new range cuts the bar's
        // value, valueChanged moves the window along.
        m_scrollBar->setRange(0, rows - visible);
        m_scrollBar->show();
    } else {
        // A window that shows everything starts at the first row; a stale
        // first row would leave the shrunken source out of sight.
        m_scrollBar->setRange(0, 0);
        m_scrollBar->hide();
    }
    // Sized by the source's row count, since the header shows source row numbers; the width stays
    // the same while scrolling.
    m_view->verticalHeader()->setFixedWidth(m_digitWidth * decimalDigits(rows) + 30);
}

void VxTableView::on_sbVScroll_valueChanged(int value)
{
    if (!m_window)
        return;
    // The current cell is noted as a source row before the window moves. The view's index keeps
    // its window position, so without this the selection would slip to another source row.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid()) {
        m_currentSourceRow = current.row() + m_window->FirstRow();
        m_currentColumn = current.column();
    }
    m_window->SetFirstRow(value);
    const int windowRow = m_currentSourceRow - value;
    // Source row 105 loses its selection when the bar goes to 110, but stays remembered; back at
    // 95 it is selected again as window row 10.
    if (m_currentSourceRow < 0 || windowRow < 0 || windowRow >= m_window->rowCount()) {
        m_view->clearSelection();
        m_view->setCurrentIndex(QModelIndex());
    } else {
        m_view->setCurrentIndex(m_window->index(windowRow, m_currentColumn));
    }
}

void VxTableView::on_CopyActionTriggered()
{
    if (!m_source || !m_window)
        return;
    const QModelIndex current = m_view->currentIndex();
    // A row scrolled out of sight has no current index, so the remembered source row is copied; if
    // there never was one, row 0 is.
    int row = current.isValid() ? current.row() + m_window->FirstRow() : m_currentSourceRow;
    if (row < 0)
        row = 0;
    QStringList cells;
    // Reads from the source, not the window; cells are joined by commas without quoting.
    for (int column = 0; column < m_source->columnCount(); ++column)
        cells << m_source->index(row, column).data(Qt::DisplayRole).toString();
    QApplication::clipboard()->setText(cells.join(QLatin1Char(',')));
}

void VxTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The event queue takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(kRecalculateEvent));
}

bool VxTableView::event(QEvent *event)
{
    if (event->type() == kRecalculateEvent) {
        on_ReCalculateMaxRow();
        return true;
    }
    return QWidget::event(event);
}

bool VxTableView::ForwardToScrollBar(QEvent *event)
{
    // Returning true keeps the inner view from handling the same event as well.
    QCoreApplication::sendEvent(m_scrollBar, event);
    return true;
}

bool VxTableView::eventFilter(QObject *watched, QEvent *event)
{
    // With the bar hidden all rows are in view, and the event passes on to the table.
    if (event->type() == QEvent::Wheel && (watched == m_view || watched == m_view->viewport()))
        return m_scrollBar->isVisible() ? ForwardToScrollBar(event) : false;
    if (watched != m_view || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);

    // Only key events get this far, which the cast relies on.
    const int key = static_cast<QKeyEvent *>(event)->key();
    const QModelIndex current = m_view->currentIndex();
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return m_scrollBar->isVisible() ? ForwardToScrollBar(event) : false;
    case Qt::Key_Up:
        // Up scrolls only from the top window row while rows remain above; elsewhere the table
        // moves its own current cell. After scrolling, the current cell keeps its source row and
        // so sits one window row lower.
        if (m_scrollBar->value() > m_scrollBar->minimum() && m_window && current.isValid() &&
            current.row() == 0)
            return ForwardToScrollBar(event);
        return false;
    case Qt::Key_Down:
        // The mirror case: Down scrolls only from the last row that fits.
        if (m_scrollBar->value() < m_scrollBar->maximum() && current.isValid() &&
            current.row() == VisibleRowCount() - 1)
            return ForwardToScrollBar(event);
        return false;
    default:
        return false;
    }
}
