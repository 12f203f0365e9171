/*
 * Paints a strip of tabs and shows one page beside it. Titles and pages sit in two parallel lists
 * that AddTab extends together, so one index serves both. Clicks, resizes and strip width changes
 * all go through SetCurrentIndex, which places the page and repaints.
 */
#include "app/kit/VxHorTabWidget.h"

#include <QMouseEvent>
#include <QPainter>

VxHorTabWidget::VxHorTabWidget(QWidget *parent) : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 9));
}

void VxHorTabWidget::AddTab(const QString &title, QWidget *page)
{
    m_titles << title;
    page->setParent(this);
    page->hide();
    m_pages << page;
    // The first page becomes current at once; later ones stay hidden until selected.
    if (m_pages.size() == 1)
        SetCurrentIndex(0);
    update();
}

void VxHorTabWidget::SetTabStripWidth(int width)
{
    m_tabStripWidth = width;
    SetCurrentIndex(m_currentIndex);
}

void VxHorTabWidget::SetSelectedColors(bool on)
{
    if (on) {
        m_light = QColor(220, 242, 242);
        m_dark = QColor(201, 229, 229);
    } else {
        m_light = QColor(227, 242, 255);
        m_dark = QColor(200, 229, 255);
    }
    repaint();
}

int VxHorTabWidget::SetCurrentIndex(int index)
{
    const int count = m_pages.size();
    // Also covers the time before the first AddTab, when resize events arrive with no page to
    // place.
    if (index < 0 || index >= count)
        return count;
    for (QWidget *page : qAsConst(m_pages))
        page->hide();
    QWidget *page = m_pages.at(index);
    page->move(m_tabStripWidth + 1, 0);
    // Leaves room for the frame: at width 400 and strip width 100 the page covers x 101 to 397,
    // and the frame's right edge is drawn at 398.
    page->resize(width() - m_tabStripWidth - 3, height() - 2);
    page->show();
    m_currentIndex = index;
    repaint();
    return count;
}

void VxHorTabWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_light);
    painter.fillRect(QRect(0, 0, m_tabStripWidth, height()), m_dark);
    painter.fillRect(QRect(0, m_currentIndex * kTabHeight, m_tabStripWidth, kTabHeight), m_light);

    QFont bold = font();
    bold.setBold(true);
    painter.setPen(Qt::black);
    for (int i = 0; i < m_titles.size(); ++i) {
        painter.setFont(i == m_currentIndex ? bold : font());
        painter.drawText(QRect(0, i * kTabHeight, m_tabStripWidth, kTabHeight), Qt::AlignCenter,
                         m_titles.at(i));
    }
    painter.setPen(QColor(185, 185, 185));
    painter.drawLine(m_tabStripWidth, 0, m_tabStripWidth, height());
    for (int i = 0; i < m_titles.size(); ++i)
        painter.drawLine(0, (i + 1) * kTabHeight, m_tabStripWidth, (i + 1) * kTabHeight);
    // Drawn after the grey divider to erase it beside the current tab, which then merges with the
    // page area. For tab 1 this covers y 31 to 59.
    painter.setPen(m_light);
    painter.drawLine(m_tabStripWidth, m_currentIndex * kTabHeight + 1, m_tabStripWidth,
                     m_currentIndex * kTabHeight + kTabHeight - 1);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, width() - 2, height() - 2);
}

void VxHorTabWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->localPos().toPoint();
    if (at.x() >= m_tabStripWidth)
        return;
    // A click at y 65 gives tab 2; one below the last title is ignored.
    const int tab = at.y() / kTabHeight;
    if (tab < m_titles.size() && tab != m_currentIndex)
        SetCurrentIndex(tab);
}

void VxHorTabWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SetCurrentIndex(m_currentIndex);
}
