/*
 * Lets the user edit one note in a floating window and writes the changes straight into the record
 * in the area's model. Title edits wait for a timer before CopyTexts stores them, while drags,
 * resizes and pinning write at once. BuildHead has to run before the title and dock handlers are
 * used, because it creates the widgets they access. sig_Edited reports a change by the user,
 * whereas sig_DataChanged also follows moves made by the time axis and text checks that found
 * nothing new.
 */
#include "waveform/ui/LaUserComment.h"

#include "waveform/core/CommentRules.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/ui/WaveformArea.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *NoteButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(12, 12));
    button->setAutoRaise(true);
    return button;
}

} // namespace

LaUserComment::LaUserComment(int index, const QRect &geometry, WaveformArea *area, QWidget *page)
    : QWidget(page, Qt::SubWindow | Qt::WindowStaysOnTopHint), m_area(area), m_index(index)
{
    setGeometry(geometry);
    m_textTimer.setSingleShot(true);
    connect(&m_textTimer, &QTimer::timeout, this, &LaUserComment::on_TextCheckTimer);
}

QVBoxLayout *LaUserComment::BuildHead(QWidget *titleExtra)
{
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(4, 2, 4, 4);
    auto *row = new QHBoxLayout;
    bnDock = NoteButton(this, "bnDock", ":/icon/res/UserCmt_UnPin.png");
    bnMinimize = NoteButton(this, "bnMinimize", ":/icon/res/UserCmt_Minimize.png");
    bnDelete = NoteButton(this, "bnDelete", ":/icon/res/RVO_BTN_CANCEL.png");
    row->addWidget(bnDock);
    row->addStretch(1);
    row->addWidget(bnMinimize);
    row->addWidget(bnDelete);
    layout->addLayout(row);
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(edTitle);
    if (titleExtra)
        titleRow->addWidget(titleExtra);
    layout->addLayout(titleRow);
    // Filled before the signals are connected, so loading the stored title does not start the text
    // check.
    edTitle->setText(CommentRules::Title(Record()));
    UpdateDockIcon(bnDock);
    connect(edTitle, &QLineEdit::textChanged, this, &LaUserComment::on_edTitle_textChanged);
    connect(edTitle, &QLineEdit::editingFinished, this, &LaUserComment::on_edTitle_editingFinished);
    connect(edTitle, &QLineEdit::returnPressed, this, &LaUserComment::on_edTitle_returnPressed);
    connect(bnDock, &QToolButton::clicked, this, &LaUserComment::on_bnDock_clicked);
    connect(bnMinimize, &QToolButton::clicked, this, &LaUserComment::on_bnMinimize_clicked);
    connect(bnDelete, &QToolButton::clicked, this, &LaUserComment::on_bnDelete_clicked);
    return layout;
}

void LaUserComment::AddSizeGrip(QVBoxLayout *layout)
{
    // A QSizeGrip resizes the nearest enclosing window or Qt::SubWindow widget. The flag set in
    // the constructor makes that the note and not the whole page.
    m_grip = new QSizeGrip(this);
    layout->addWidget(m_grip, 0, Qt::AlignBottom | Qt::AlignRight);
}

void LaUserComment::PaintFrame(QPainter &painter)
{
    painter.fillRect(rect(), QColor(255, 255, 179));
    painter.setPen(QColor(86, 86, 86));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk to keep them inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LaUserComment::TextEdited()
{
    // start() restarts a running timer: keys at 0 and 300 ms lead to one check, at 800 ms.
    m_textTimer.start(500);
}

void LaUserComment::on_edTitle_textChanged(const QString &)
{
    TextEdited();
}

void LaUserComment::on_edTitle_editingFinished()
{
    on_TextCheckTimer();
}

void LaUserComment::on_edTitle_returnPressed()
{
    // Return also raises editingFinished, so the check runs twice; the second run finds the title
    // already stored.
    on_TextCheckTimer();
}

bool LaUserComment::CopyTexts()
{
    COMMENT_INFO &r = Record();
    // A deep copy of the whole fixed-size field, taken before SetTitle overwrites it. The
    // comparison is on stored bytes, so an edit that leaves the field the same does not count as a
    // change.
    const QByteArray before(r.szTitle, int(sizeof r.szTitle));
    CommentRules::SetTitle(r, edTitle->text());
    return before != QByteArray(r.szTitle, int(sizeof r.szTitle));
}

void LaUserComment::on_TextCheckTimer()
{
    // Cancels a check still pending when Return or the loss of focus came first.
    m_textTimer.stop();
    const bool changed = CopyTexts();
    emit sig_DataChanged();
    if (changed)
        emit sig_Edited();
}

void LaUserComment::on_bnDock_clicked()
{
    TogglePinned();
    UpdateDockIcon(bnDock);
}

void LaUserComment::on_bnMinimize_clicked()
{
    Minimize();
}

void LaUserComment::on_bnDelete_clicked()
{
    emit sig_CommentDelete(this);
}

COMMENT_INFO &LaUserComment::Record() const
{
    // The reference points into the model's list and the index is not checked. Fetch it anew
    // instead of keeping it while notes are added or removed.
    return m_area->Model().comments[m_index].record;
}

QByteArray &LaUserComment::Payload() const
{
    return m_area->Model().comments[m_index].payload;
}

void LaUserComment::UpdateRecordGeometry(bool withAnchor)
{
    COMMENT_INFO &r = Record();
    r.iWindowX = x();
    r.iWindowY = y();
    r.iWindowWidth = width();
    r.iWindowHeight = height();
    if (withAnchor) {
        // pos() is in the page's coordinates, but the time conversion needs the area's. mapFrom
        // requires the page to be an ancestor of the area, or the area itself.
        const QPoint inArea = m_area->mapFrom(parentWidget() ? parentWidget() : m_area, pos());
        // The anchor is stored relative to the first record: a left edge at 1,250 with the first
        // record at 1,000 gives 250.
        r.i64AnchorTime = qint64(m_area->XToTimeStamp(inArea.x()) - m_area->FirstRecordTime());
    }
    emit sig_DataChanged();
}

void LaUserComment::TogglePinned()
{
    // The anchor is left alone here: drags and axis changes while unpinned have already stored it.
    Record().iPinned = Record().iPinned ? 0 : 1;
    emit sig_Edited();
}

void LaUserComment::UpdateDockIcon(QToolButton *dock)
{
    dock->setIcon(QIcon(Record().iPinned ? QStringLiteral(":/icon/res/UserCmt_Pin.png")
                                         : QStringLiteral(":/icon/res/UserCmt_UnPin.png")));
}

void LaUserComment::Minimize()
{
    Record().iShown = 0;
    hide();
    // The arrow is painted in the area and not in this window, so the area must repaint to remove
    // it.
    m_area->update();
    emit sig_DataChanged();
    emit sig_Edited();
}

void LaUserComment::onWfmAreaTSChanged()
{
    if (Record().iPinned) {
        // A negative anchor still works, because unsigned addition wraps: 1,000 plus -50 gives
        // 950.
        const quint64 t = m_area->FirstRecordTime() + quint64(Record().i64AnchorTime);
        QWidget *page = parentWidget() ? parentWidget() : m_area;
        const QPoint at = m_area->mapTo(page, QPoint(m_area->TimeStampToX(t), 0));
        move(at.x(), y());
        // The anchor is not recomputed from the new pixel position, since rounding would make a
        // pinned note drift with each axis change.
        UpdateRecordGeometry(false);
    } else {
        // An unpinned window stays where it is on the page, so the time under its left edge is
        // what changes.
        UpdateRecordGeometry(true);
    }
}

void LaUserComment::DrawRegion(QPainter *painter, quint64 from, quint64 to, int yOffset, const QRect &view)
{
    const CommentRules::Region region =
        CommentRules::RegionOf(Record(), m_area->FirstRecordTime(), from, to, view, yOffset);
    if (!region.valid)
        return;
    painter->setPen(QPen(QColor(LabelColor(Record().iColor)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The arrow needs a visible window to start from; the box below is drawn for a minimised note
    // too.
    if (Record().iShown && isVisible()) {
        QWidget *page = parentWidget() ? parentWidget() : m_area;
        const QPointF centre = m_area->mapFrom(page, geometry().center());
        painter->drawLine(centre, region.target);
        QLineF left, right;
        if (CommentRules::ArrowHead(centre, region.target, left, right)) {
            painter->drawLine(left);
            painter->drawLine(right);
        }
    }
    if (region.boxShown)
        painter->drawRect(region.box);
}

void LaUserComment::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::ClosedHandCursor);
    m_pressOffset = event->pos();
    m_dragging = true;
}

void LaUserComment::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    QWidget *page = parentWidget();
    // Subtracting the grab point keeps it under the cursor: pressed at (10, 5) with the cursor now
    // at (300, 200), the window's corner goes to (290, 195) on the screen.
    const QPoint global = event->globalPos() - m_pressOffset;
    move(page ? page->mapFromGlobal(global) : global);
    m_area->update();
    // The anchor is updated even while pinned; otherwise the next axis change would pull the note
    // back to its old time.
    UpdateRecordGeometry(true);
    emit sig_Edited();
}

void LaUserComment::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void LaUserComment::enterEvent(QEvent *)
{
    setCursor(Qt::OpenHandCursor);
}

void LaUserComment::leaveEvent(QEvent *)
{
    unsetCursor();
}

void LaUserComment::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Record() does not check the index, so it is tested before the size is stored. No signal is
    // sent from here.
    if (m_index >= 0 && m_index < m_area->Model().comments.size()) {
        Record().iWindowWidth = width();
        Record().iWindowHeight = height();
    }
    m_area->update();
}

void LaUserComment::keyPressEvent(QKeyEvent *event)
{
    // Return in the title must not reach the page (it starts a capture).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // QWidget leaves ordinary keys unaccepted, so they travel on to the parent.
    QWidget::keyPressEvent(event);
}
