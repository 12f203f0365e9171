// Draws the pictures of the storage filter panels at build time: the tick
// that a checked box of their style sheet shows and the signs beside the
// lower and upper bounds of a range.
// Usage: lumidex_draw_storage_panel_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The indicator of the style sheet is 14 pixels; the tick fills it less its
// border.
constexpr int kTickSize = 12;

ArtworkPicture Tick()
{
    QImage image(kTickSize, kTickSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.0, 6.5);
    tick.lineTo(5.0, 9.5);
    tick.lineTo(10.0, 2.5);
    p.setPen(QPen(QColor(20, 60, 60), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.end();
    ArtworkPicture picture;
    picture.path = QStringLiteral("image/res/checkbox_checked.png");
    picture.image = image;
    return picture;
}

// "Greater or equal" (opening to the left) or "less or equal".
ArtworkPicture BoundSign(bool greater)
{
    constexpr int kSize = 16;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal open = greater ? 3.0 : 13.0;
    const qreal tip = greater ? 13.0 : 3.0;
    QPainterPath angle;
    angle.moveTo(open, 2.5);
    angle.lineTo(tip, 6.5);
    angle.lineTo(open, 10.5);
    p.drawPath(angle);
    p.drawLine(QPointF(3.0, 13.5), QPointF(13.0, 13.5));
    p.end();
    ArtworkPicture picture;
    picture.path = greater ? QStringLiteral("image/res/RVO_GEQ.png") : QStringLiteral("image/res/RVO_LEQ.png");
    picture.image = image;
    return picture;
}

QVector<ArtworkPicture> Pictures()
{
    return {Tick(), BoundSign(true), BoundSign(false)};
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "storage_panel_artwork", Pictures);
}
