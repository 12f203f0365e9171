/*
 * Covers the parent with a translucent shade and starts a centred spinner on it. The constructor
 * does all the setup and paintEvent only fills the shade; the spinner, being a child widget, is
 * drawn on top.
 */
#include "app/kit/VxBusyWidget.h"

#include "app/kit/QtWaitingSpinner.h"

#include <QPainter>

VxBusyWidget::VxBusyWidget(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    // Has to precede the centring below, which reads this widget's size.
    if (parent)
        setGeometry(0, 0, parent->width(), parent->height());
    m_spinner = new QtWaitingSpinner(this);
    // Centred at the spinner's size after construction; the settings below
    // shrink it to 40 x 40 with the same top-left corner.
    const int half = m_spinner->width() / 2 - 1;
    // In a 200 pixel wide overlay a 50 pixel spinner lands at 99 - 24 = 75.
    m_spinner->move((width() - 1) / 2 - half, (height() - 1) / 2 - half);
    m_spinner->SetRoundness(70.0);
    m_spinner->SetMinTrailOpacity(15.0);
    m_spinner->SetTrailFadePercent(70.0);
    m_spinner->SetLineCount(12);
    m_spinner->SetLineLength(10);
    m_spinner->SetLineWidth(5);
    m_spinner->SetInnerRadius(10);
    m_spinner->SetRevolutionsPerSecond(1);
    m_spinner->SetColor(QColor(0, 162, 232));
    m_spinner->start();
}

void VxBusyWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor shade = palette().color(QPalette::Dark);
    shade.setAlpha(150);
    painter.fillRect(rect(), shade);
}
