#include "waveform/ui/LaUserComment.h"

#include "waveform/core/CommentRules.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/ui/WaveformArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

LaUserComment::LaUserComment(int index, const QRect &geometry, WaveformArea *area, QWidget *page)
    : QWidget(page, Qt::SubWindow | Qt::WindowStaysOnTopHint), m_area(area), m_index(index)
{
    setGeometry(geometry);
}

COMMENT_INFO &LaUserComment::Record() const
{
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
        const QPoint inArea = m_area->mapFrom(parentWidget() ? parentWidget() : m_area, pos());
        r.i64AnchorTime = qint64(m_area->XToTimeStamp(inArea.x()) - m_area->FirstRecordTime());
    }
    emit sig_DataChanged();
}

void LaUserComment::TogglePinned()
{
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
    m_area->update();
    emit sig_DataChanged();
    emit sig_Edited();
}

void LaUserComment::onWfmAreaTSChanged()
{
    if (Record().iPinned) {
        const quint64 t = m_area->FirstRecordTime() + quint64(Record().i64AnchorTime);
        QWidget *page = parentWidget() ? parentWidget() : m_area;
        const QPoint at = m_area->mapTo(page, QPoint(m_area->TimeStampToX(t), 0));
        move(at.x(), y());
        UpdateRecordGeometry(false);
    } else {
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
    const QPoint global = event->globalPos() - m_pressOffset;
    move(page ? page->mapFromGlobal(global) : global);
    m_area->update();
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
    QWidget::keyPressEvent(event);
}
