/*
 * Paints a button with an icon, text and a close cross, and reports when the pointer enters it.
 * The hover flag selects the background unless the button is down, so entering and leaving both
 * ask for a repaint.
 */
#include "trigger/ui/cVxClosableBtn.h"

#include "trigger/ui/TriggerResources.h"

#include <QPainter>

cVxClosableBtn::cVxClosableBtn(const QString &iconPath, int iconWidth, int iconHeight, QWidget *parent)
    : QPushButton(parent), m_iconPath(iconPath), m_iconWidth(iconWidth), m_iconHeight(iconHeight)
{
    InitTriggerResources();
}

bool cVxClosableBtn::InCloseCross(const QPoint &pos) const
{
    // At a width of 100 this is x 90 to 96 and y 2 to 8, the same 7 by 7 square in which
    // paintEvent() draws the cross; the two must change together.
    return pos.x() >= width() - 10 && pos.x() <= width() - 4 && pos.y() >= 2 && pos.y() <= 8;
}

void cVxClosableBtn::enterEvent(QEvent *event)
{
    m_inside = true;
    emit sig_Touched(this);
    update();
    QPushButton::enterEvent(event);
}

void cVxClosableBtn::leaveEvent(QEvent *event)
{
    m_inside = false;
    update();
    QPushButton::leaveEvent(event);
}

void cVxClosableBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, isDown() ? QColor(144, 185, 183) : (m_inside ? QColor(202, 221, 220) : QColor(230, 235, 253)));
    p.drawPixmap(QRect(r.right() - 9, r.top() + 2, 7, 7), QPixmap(":/icon/res/RVO_BTN_CANCEL.png"));
    // The icon is centred on one eighth of the width: 16 px wide in a 160 px button, it starts at
    // x = 12.
    const QRect icon(r.width() / 8 - m_iconWidth / 2, (r.height() - m_iconHeight) / 2, m_iconWidth, m_iconHeight);
    p.drawPixmap(icon, QPixmap(m_iconPath));
    p.setPen(Qt::black);
    p.drawText(QRect(icon.right(), r.top(), r.right() - 9 - icon.right(), r.height()), Qt::AlignCenter, text());
}
