#include "app/kit/QtWaitingSpinner.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

QtWaitingSpinner::QtWaitingSpinner(QWidget *parent) : QWidget(parent)
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &QtWaitingSpinner::rotate);
    UpdateSize();
    UpdateTimer();
    hide();
}

int QtWaitingSpinner::TimerInterval() const
{
    const int steps = m_lineCount * m_revolutionsPerSecond;
    return steps > 0 ? 1000 / steps : 1000;
}

void QtWaitingSpinner::UpdateSize()
{
    const int side = 2 * (m_innerRadius + m_lineLength);
    setFixedSize(side, side);
}

void QtWaitingSpinner::UpdateTimer()
{
    m_timer->setInterval(TimerInterval());
}

void QtWaitingSpinner::SetColor(const QColor &color)
{
    m_color = color;
}

void QtWaitingSpinner::SetRoundness(double roundness)
{
    m_roundness = qBound(0.0, roundness, 100.0);
}

void QtWaitingSpinner::SetMinTrailOpacity(double percent)
{
    m_minTrailOpacity = percent;
}

void QtWaitingSpinner::SetTrailFadePercent(double percent)
{
    m_trailFadePercent = percent;
}

void QtWaitingSpinner::SetLineCount(int lines)
{
    m_lineCount = lines;
    m_counter = 0;
    UpdateTimer();
}

void QtWaitingSpinner::SetRevolutionsPerSecond(int revolutions)
{
    m_revolutionsPerSecond = revolutions;
    UpdateTimer();
}

void QtWaitingSpinner::SetLineLength(int length)
{
    m_lineLength = length;
    UpdateSize();
}

void QtWaitingSpinner::SetLineWidth(int width)
{
    m_lineWidth = width;
    UpdateSize();
}

void QtWaitingSpinner::SetInnerRadius(int radius)
{
    m_innerRadius = radius;
    UpdateSize();
}

void QtWaitingSpinner::start()
{
    m_spinning = true;
    show();
    if (!m_timer->isActive()) {
        m_timer->start();
        m_counter = 0;
    }
}

void QtWaitingSpinner::stop()
{
    m_spinning = false;
    hide();
    if (m_timer->isActive()) {
        m_timer->stop();
        m_counter = 0;
    }
}

void QtWaitingSpinner::rotate()
{
    ++m_counter;
    if (m_counter >= m_lineCount)
        m_counter = 0;
    update();
}

QColor QtWaitingSpinner::LineColor(int distance, int lines, double trailFadePercent, double minTrailOpacity,
                                   QColor color)
{
    if (distance == 0)
        return color;
    const double minAlpha = minTrailOpacity / 100.0;
    const int threshold = int(std::ceil((lines - 1) * trailFadePercent / 100.0));
    if (distance > threshold) {
        color.setAlphaF(minAlpha);
        return color;
    }
    const double step = (color.alphaF() - minAlpha) / (threshold + 1);
    color.setAlphaF(qBound(0.0, color.alphaF() - step * distance, 1.0));
    return color;
}

void QtWaitingSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_counter >= m_lineCount)
        m_counter = 0;
    painter.setPen(Qt::NoPen);
    const int centre = m_innerRadius + m_lineLength;
    for (int i = 0; i < m_lineCount; ++i) {
        painter.save();
        painter.translate(centre, centre);
        painter.rotate(360.0 * i / m_lineCount);
        painter.translate(m_innerRadius, 0);
        int distance = m_counter - i;
        if (distance < 0)
            distance += m_lineCount;
        painter.setBrush(LineColor(distance, m_lineCount, m_trailFadePercent, m_minTrailOpacity, m_color));
        painter.drawRoundedRect(QRect(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness,
                                m_roundness, Qt::RelativeSize);
        painter.restore();
    }
}
