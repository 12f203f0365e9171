// Draws the pictures of the SD/eMMC trigger dialogs at build time: the
// tool-box arrows of the clause trigger's setting pages (open and closed)
// and the two idle-time diagrams of the error triggers (DATA0 idle after a
// CRC status, and after a listed command).
// Usage: lumidex_draw_sd_trigger_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// The arrows fill the 16-pixel square the tool box draws them in.
constexpr int kArrowSize = 16;

ArtworkPicture Arrow(const QString &path, bool open)
{
    QImage image(kArrowSize, kArrowSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 140));
    const QPolygonF triangle = open ? QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)})
                                    : QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)});
    p.drawPolygon(triangle);
    p.end();
    ArtworkPicture picture;
    picture.path = path;
    picture.image = image;
    return picture;
}

// A timing diagram of the CMD and DATA0 lines: what starts the wait (the
// CRC status on DATA0, or a command frame on CMD), then DATA0 held high for
// longer than the idle time, and the trigger mark where it runs out.
ArtworkPicture IdleDiagram(const QString &path, bool afterCommand)
{
    constexpr int kWidth = 560;
    constexpr int kHeight = 96;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    const QColor ink(30, 30, 30);
    const int cmdHigh = 14, cmdLow = 30, datHigh = 52, datLow = 68;
    p.setPen(ink);
    p.drawText(4, cmdLow - 2, QStringLiteral("CMD"));
    p.drawText(4, datLow - 2, QStringLiteral("DAT0"));

    QPen line(ink, 1.5);
    p.setPen(line);
    const int start = 60, frameEnd = afterCommand ? 200 : 120;
    // CMD: a command frame (afterCommand) or idle high.
    if (afterCommand) {
        QPainterPath cmd;
        cmd.moveTo(start, cmdHigh);
        cmd.lineTo(90, cmdHigh);
        for (int x = 90; x < frameEnd; x += 10) {
            cmd.lineTo(x, (x / 10) % 2 ? cmdLow : cmdHigh);
            cmd.lineTo(x + 10, (x / 10) % 2 ? cmdLow : cmdHigh);
        }
        // The end bit: back to high, then idle.
        cmd.lineTo(frameEnd, cmdHigh);
        cmd.lineTo(kWidth - 10, cmdHigh);
        p.drawPath(cmd);
        p.fillRect(QRect(90, cmdHigh, frameEnd - 90, cmdLow - cmdHigh), QColor(255, 201, 14, 90));
        p.drawText(QRect(90, 0, frameEnd - 90, cmdHigh), Qt::AlignCenter, QStringLiteral("CMD n"));
    } else {
        p.drawLine(start, cmdHigh, kWidth - 10, cmdHigh);
    }
    // DAT0: the CRC status (afterCommand: nothing), then held high.
    QPainterPath dat;
    dat.moveTo(start, datHigh);
    if (!afterCommand) {
        dat.lineTo(80, datHigh);
        dat.lineTo(80, datLow);
        dat.lineTo(100, datLow);
        dat.lineTo(100, datHigh);
        dat.lineTo(frameEnd, datHigh);
        p.fillRect(QRect(80, datHigh, frameEnd - 80, datLow - datHigh), QColor(153, 217, 234, 120));
        p.drawText(QRect(70, 34, 70, 16), Qt::AlignCenter, QStringLiteral("CRC status"));
    }
    dat.lineTo(kWidth - 10, datHigh);
    p.drawPath(dat);

    // The idle time and the trigger where it runs out.
    const int trigger = frameEnd + 260;
    QPen measure(QColor(200, 0, 0), 1.0, Qt::DashLine);
    p.setPen(measure);
    p.drawLine(frameEnd, datHigh - 6, frameEnd, datLow + 8);
    p.drawLine(trigger, cmdHigh - 6, trigger, datLow + 8);
    p.setPen(QPen(QColor(200, 0, 0), 1.0));
    p.drawLine(frameEnd, datLow + 6, trigger, datLow + 6);
    p.drawText(QRect(frameEnd, datLow + 8, trigger - frameEnd, 16), Qt::AlignCenter,
               QStringLiteral("IDLE time > t"));
    p.drawText(trigger + 4, cmdHigh + 10, QStringLiteral("Trigger"));
    p.end();
    ArtworkPicture picture;
    picture.path = path;
    picture.image = image;
    return picture;
}

QVector<ArtworkPicture> Pictures()
{
    return {Arrow(QStringLiteral("icon/res/Toolbox_Show.png"), true),
            Arrow(QStringLiteral("icon/res/Toolbox_Hide.png"), false),
            IdleDiagram(QStringLiteral("image/res/CRC_Idle.png"), false),
            IdleDiagram(QStringLiteral("image/res/CMD_Idle.png"), true)};
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "sd_trigger_artwork", Pictures);
}
