// Draws the pictures of the PA configuration dialog (one per operation
// mode) and the Stop icon of the logger and monitor windows at build time.
// Usage: lumidex_draw_device_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kOutline(60, 60, 60);
const QColor kBlue(30, 80, 160);
const QColor kTeal(0, 128, 128);
const QColor kPaper(250, 250, 245);
const QColor kRed(200, 40, 40);

// Round caps and joins close the corners where separately drawn strokes share an end point, as in
// the arrow of Logger.
QPen Pen(const QColor &colour, qreal width)
{
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Paints one picture in a logical space of 96 x 64 units, whatever its pixel size. At 24 x 16
// pixels both scale factors are 0.25; a size that is not 3:2 would stretch the drawing.
ArtworkPicture Draw(const QString &path, int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the background has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(w / 96.0, h / 64.0);
    draw(p);
    p.end();
    ArtworkPicture picture;
    picture.path = path;
    picture.image = image;
    return picture;
}

// A short logic trace with decoded packet boxes above it.
void Trace(QPainter &p, qreal y)
{
    QPainterPath path;
    // Positions of the edges: the line runs to x at the current level, flips and goes straight up
    // or down. Ten flips bring the trace back to the low level it started from.
    const qreal xs[] = {8, 18, 26, 34, 40, 52, 58, 70, 78, 88};
    bool high = false;
    path.moveTo(4, y + 8);
    for (qreal x : xs) {
        path.lineTo(x, high ? y : y + 8);
        high = !high;
        path.lineTo(x, high ? y : y + 8);
    }
    path.lineTo(92, high ? y : y + 8);
    p.setPen(Pen(kTeal, 2));
    // drawPath fills with the current brush, so one left by earlier painting would fill the area
    // under the trace.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Packets(QPainter &p, qreal y)
{
    p.setPen(Pen(kBlue, 1.5));
    p.setBrush(QColor(200, 220, 250));
    for (qreal x : {8.0, 38.0, 66.0})
        p.drawRoundedRect(QRectF(x, y, 22, 10), 2, 2);
}

// The run-time analysis: a trace streaming into a table of rows.
void Analyzer(QPainter &p)
{
    Trace(p, 10);
    Packets(p, 26);
    p.setPen(Pen(kOutline, 1.2));
    p.setBrush(kPaper);
    // The table is 18 units high; lines at y = 48 and y = 54 split it into three rows of 6.
    p.drawRect(QRectF(8, 42, 80, 18));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(8, 42 + 6 * i), QPointF(88, 42 + 6 * i));
}

// The logger: a trace flowing into a stack of files.
void Logger(QPainter &p)
{
    Trace(p, 8);
    p.setPen(Pen(kOutline, 1.5));
    // Painted back to front: the page at (42, 32) first, the one at (30, 24) last, so the light
    // front page covers the grey ones.
    for (int i = 2; i >= 0; --i) {
        const QRectF page(30 + 6 * i, 24 + 4 * i, 30, 34);
        p.setBrush(i == 0 ? kPaper : QColor(225, 225, 220));
        p.drawRect(page);
    }
    p.setPen(Pen(kBlue, 1.5));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(34, 32 + 6 * i), QPointF(56, 32 + 6 * i));
    p.setPen(Pen(kRed, 2.5));
    p.drawLine(QPointF(74, 30), QPointF(74, 48));
    p.drawLine(QPointF(68, 42), QPointF(74, 48));
    p.drawLine(QPointF(80, 42), QPointF(74, 48));
}

// The monitor: a memory bar filling up around a trigger mark.
void Monitor(QPainter &p)
{
    Trace(p, 6);
    QLinearGradient fill(QPointF(8, 0), QPointF(88, 0));
    fill.setColorAt(0, QColor(47, 140, 229));
    fill.setColorAt(1, QColor(140, 200, 250));
    p.setPen(Pen(kOutline, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 28, 80, 16));
    p.setBrush(fill);
    // 56 of 80 units are filled. The gradient spans the whole bar, so the filled part stops before
    // the lightest colour.
    p.drawRect(QRectF(8, 28, 56, 16));
    p.setPen(Pen(kRed, 2.5));
    p.drawLine(QPointF(40, 22), QPointF(40, 50));
    p.setBrush(kRed);
    // The path stays open: filling closes it by itself, and the missing edge lies on the red line
    // already drawn at x = 40.
    QPainterPath flag;
    flag.moveTo(40, 22);
    flag.lineTo(50, 25);
    flag.lineTo(40, 28);
    p.drawPath(flag);
    p.setPen(Pen(kOutline, 1.2));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(12 + 18 * i, 52), QPointF(12 + 18 * i, 58));
}

void Stop(QPainter &p)
{
    p.setPen(Pen(QColor(120, 20, 20), 3));
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(24, 8, 48, 48), 8, 8);
}

// Paths carry their subfolder and extension. The icon keeps the 3:2 shape of the others, so Stop's
// square of 48 units becomes 12 pixels wide.
QVector<ArtworkPicture> Pictures()
{
    return {
        Draw(QStringLiteral("image/res/KDN/Run-time analysis.png"), 96, 64, Analyzer),
        Draw(QStringLiteral("image/res/KDN/Logger.png"), 96, 64, Logger),
        Draw(QStringLiteral("image/res/KDN/Monitor.png"), 96, 64, Monitor),
        Draw(QStringLiteral("icon/res/PA_BTN_STOP.png"), 24, 16, Stop),
    };
}

} // namespace

// Passes the function itself, so nothing is painted until RunArtworkWriter calls it.
int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "device_artwork", Pictures);
}
