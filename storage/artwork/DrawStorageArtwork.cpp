// Draws the pictures of the storage dialogs at build time: the two handles
// of the voltage range dialog, tags pointing left at the scale line, with
// room for the voltage text the dialog writes on them. Their size is the
// size of the handles' grab areas.
// Usage: lumidex_draw_storage_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHandleWidth = 90;
constexpr int kHandleHeight = 33;

ArtworkPicture Handle(const QString &path, const QColor &fill, const QColor &edge)
{
    QImage image(kHandleWidth, kHandleHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal mid = kHandleHeight / 2.0;
    QPainterPath tag;
    tag.moveTo(1, mid);
    tag.lineTo(9, 3);
    tag.lineTo(kHandleWidth - 4, 3);
    tag.quadTo(kHandleWidth - 1, 3, kHandleWidth - 1, 6);
    tag.lineTo(kHandleWidth - 1, kHandleHeight - 6);
    tag.quadTo(kHandleWidth - 1, kHandleHeight - 3, kHandleWidth - 4, kHandleHeight - 3);
    tag.lineTo(9, kHandleHeight - 3);
    tag.closeSubpath();
    p.setPen(QPen(edge, 1.5));
    p.setBrush(fill);
    p.drawPath(tag);
    // Grip lines at the right end.
    p.setPen(QPen(edge, 1));
    for (int i = 0; i < 3; ++i) {
        const qreal x = kHandleWidth - 14 + 4 * i;
        p.drawLine(QPointF(x, 10), QPointF(x, kHandleHeight - 10));
    }
    p.end();
    ArtworkPicture picture;
    picture.path = path;
    picture.image = image;
    return picture;
}

QVector<ArtworkPicture> Pictures()
{
    return {
        Handle(QStringLiteral("image/res/KDN/VC1.png"), QColor(255, 230, 150), QColor(150, 110, 20)),
        Handle(QStringLiteral("image/res/KDN/VC2.png"), QColor(170, 215, 255), QColor(30, 80, 160)),
    };
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "storage_artwork", Pictures);
}
