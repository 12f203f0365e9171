// Draws the pictures of the storage filter panels at build time: the tick
// that a checked box of their style sheet shows (the signs beside the bounds
// of a range come with the kit).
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

QVector<ArtworkPicture> Pictures()
{
    return {Tick()};
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "storage_panel_artwork", Pictures);
}
