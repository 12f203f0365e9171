// Draws the trigger widgets' pictures at build time: the channel-condition
// strip ":/image/res/Trig.bmp", cells of 12 x 16 pixels, column k for
// condition k (low, high, any, rising, falling, either) and column 6 for a
// disabled button; row 0 the picture on black, row 1 its mask (black where
// the picture is, white elsewhere), row 2 the menu icon (black on white).
// Usage: lumidex_draw_trigger_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>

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

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "trigger_artwork", [] {
        return QVector<ArtworkPicture>{{QStringLiteral("image/res/Trig.bmp"), Strip(), "BMP", {}}};
    });
}
