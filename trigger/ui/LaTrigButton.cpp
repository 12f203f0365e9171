/*
 * Paints a push button with its text in the left two thirds and a picture of its condition on the
 * right, cut from a shared image strip. The picture follows iTrigCond at paint time, so whoever
 * changes that field must call update().
 */
#include "trigger/ui/LaTrigButton.h"

#include "trigger/ui/TriggerResources.h"

#include <QImage>
#include <QPainter>

LaTrigButton::LaTrigButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    InitTriggerResources();
}

QImage LaTrigButton::Cell(int column, int row)
{
    // Loaded once, on first use, after the resources are registered. The 32-bit format gives the
    // raster operations below and the menu icons' white mask plain RGB pixels to work on.
    static const QImage strip = [] {
        InitTriggerResources();
        return QImage(QStringLiteral(":/image/res/Trig.bmp")).convertToFormat(QImage::Format_RGB32);
    }();
    return strip.copy(column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
}

void LaTrigButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    QFont f = font();
    f.setPointSize(qMax(1, f.pointSize() - 1));
    f.setWeight(2);
    p.setFont(f);
    p.drawText(QRect(2, 0, 2 * w / 3 - 2, h), Qt::AlignCenter, text());
    p.setPen(Qt::gray);
    p.drawLine(2 * w / 3 + 1, 2, 2 * w / 3 + 1, h - 5);
    // A raised frame, sunken while pressed.
    const QColor light = isDown() ? Qt::gray : Qt::white;
    const QColor dark = isDown() ? Qt::white : Qt::gray;
    p.setPen(light);
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(dark);
    p.drawLine(0, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 0, w - 2, h - 2);
    // A masked sprite: picture XOR, mask AND, picture XOR, so that the
    // mask's white keeps the background.
    const int column = isEnabled() ? qBound(0, iTrigCond, kDisabledCell - 1) : kDisabledCell;
    // For a button 90 by 30 the dividing line is at x = 61 and the picture starts at (70, 6).
    const QPoint at(((w - 1) + 2 * w / 3 + 1) / 2 - 5, (h - 1) / 2 - 8);
    const QImage picture = Cell(column, 0);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(at, picture);
    // Where the mask is black, the AND clears the pixel and the last XOR leaves just the picture.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, Cell(column, 1));
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(at, picture);
}
