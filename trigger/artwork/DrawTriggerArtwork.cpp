// Draws the trigger widgets' pictures at build time: the channel-condition
// strip ":/image/res/Trig.bmp", cells of 12 x 16 pixels, column k for
// condition k (low, high, any, rising, falling, either) and column 6 for a
// disabled button; row 0 the picture on black, row 1 its mask (black where
// the picture is, white elsewhere), row 2 the menu icon (black on white);
// and the state editor's copy and paste icons. Usage: lumidex_draw_trigger_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>

#include <functional>

namespace {

constexpr int kW = 12;
constexpr int kH = 16;

// The strokes of one condition in a cell at (x, y).
void Glyph(QPainter &p, int column, int x, int y)
{
    const int top = y + 3, bottom = y + 12, left = x + 1, right = x + 10, mid = x + 5;
    switch (column) {
    case 0: // low
        p.drawLine(left, bottom, right, bottom);
        break;
    case 1: // high
        p.drawLine(left, top, right, top);
        break;
    case 2: // any
        p.drawLine(left + 1, top + 1, right - 1, bottom - 1);
        p.drawLine(left + 1, bottom - 1, right - 1, top + 1);
        break;
    case 3: // rising
        p.drawLine(left, bottom, mid, bottom);
        p.drawLine(mid, bottom, mid, top);
        p.drawLine(mid, top, right, top);
        p.drawLine(mid - 2, top + 3, mid, top + 1);
        p.drawLine(mid + 2, top + 3, mid, top + 1);
        break;
    case 4: // falling
        p.drawLine(left, top, mid, top);
        p.drawLine(mid, top, mid, bottom);
        p.drawLine(mid, bottom, right, bottom);
        p.drawLine(mid - 2, bottom - 3, mid, bottom - 1);
        p.drawLine(mid + 2, bottom - 3, mid, bottom - 1);
        break;
    case 5: // either
        p.drawLine(left, bottom, x + 3, bottom);
        p.drawLine(x + 3, bottom, x + 3, top);
        p.drawLine(x + 3, top, x + 8, top);
        p.drawLine(x + 8, top, x + 8, bottom);
        p.drawLine(x + 8, bottom, right, bottom);
        break;
    default: // disabled
        p.drawLine(left, y + 8, right, y + 8);
        break;
    }
}

QImage Strip()
{
    QImage image(7 * kW, 3 * kH, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect(0, kH, 7 * kW, 2 * kH, Qt::white);
    for (int c = 0; c < 7; ++c) {
        const int x = c * kW;
        p.setPen(QPen(c == 6 ? QColor(160, 160, 160) : QColor(0, 90, 200), 1));
        Glyph(p, c, x, 0);
        p.setPen(QPen(Qt::black, 1));
        Glyph(p, c, x, kH);
        p.setPen(QPen(c == 6 ? QColor(160, 160, 160) : Qt::black, 1));
        Glyph(p, c, x, 2 * kH);
    }
    return image;
}

// A sheet of paper with three text lines, its top left at (x, y).
void Sheet(QPainter &p, qreal x, qreal y, qreal w, qreal h)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1));
    p.setPen(QPen(QColor(0, 90, 200), 1));
    for (int line = 0; line < 3; ++line) {
        const qreal ly = y + 3.5 + 2 * line;
        if (ly < y + h - 2)
            p.drawLine(QPointF(x + 2.5, ly), QPointF(x + w - 3, ly));
    }
}

QImage Icon(const std::function<void(QPainter &)> &draw)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p);
    return image;
}

// The state editor's copy and paste of a condition: two sheets, and a
// clipboard holding a sheet.
QImage CopyIcon()
{
    return Icon([](QPainter &p) {
        Sheet(p, 1, 1, 9, 11);
        Sheet(p, 6, 4, 9, 11);
    });
}

QImage PasteIcon()
{
    return Icon([](QPainter &p) {
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(4.5, 1.5, 4, 3));
        Sheet(p, 6, 5, 9, 10);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "trigger_artwork", [] {
        return QVector<ArtworkPicture>{{QStringLiteral("image/res/Trig.bmp"), Strip(), "BMP", {}},
                                       {QStringLiteral("icon/res/KDN/Ico_Copy.png"), CopyIcon(), nullptr, {}},
                                       {QStringLiteral("icon/res/KDN/Ico_Paste.png"), PasteIcon(), nullptr, {}}};
    });
}
