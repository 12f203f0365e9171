// Draws the pictures of the storage dialogs at build time: the two handles
// of the voltage range dialog, tags pointing left at the scale line, with
// room for the voltage text the dialog writes on them (their size is the
// size of the handles' grab areas), and the timing drawings of the
// busy-period dialog: a command, its response, and the busy period on
// DAT0 that the check measures, the probe pictures of the channel
// widget, the SD probe page's wiring and the information icon.
// Usage: lumidex_draw_storage_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

ArtworkPicture Finish(const QString &path, const QImage &image)
{
    ArtworkPicture picture;
    picture.path = path;
    picture.image = image;
    return picture;
}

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
    return Finish(path, image);
}

// The busy-period drawings fill the dialog's view.
constexpr int kTimingWidth = 700;
constexpr int kTimingHeight = 270;

struct TimingBox
{
    qreal left;
    qreal right;
    const char *text;
    QColor fill;
};

// A bus line from x0 to x1 at height y: high where no box is, a labelled
// box for each transfer.
void DrawBusLine(QPainter &p, qreal y, const QVector<TimingBox> &boxes)
{
    constexpr qreal kHalf = 14;
    constexpr qreal kSlant = 6;
    qreal x = 90;
    p.setPen(QPen(QColor(40, 40, 40), 2));
    for (const TimingBox &b : boxes) {
        p.drawLine(QPointF(x, y - kHalf), QPointF(b.left, y - kHalf));
        QPainterPath box;
        box.moveTo(b.left, y - kHalf);
        box.lineTo(b.left + kSlant, y);
        box.lineTo(b.left, y + kHalf);
        box.lineTo(b.right, y + kHalf);
        box.lineTo(b.right + kSlant, y);
        box.lineTo(b.right, y - kHalf);
        box.closeSubpath();
        p.setBrush(b.fill);
        p.drawPath(box);
        p.drawText(QRectF(b.left, y - kHalf, b.right - b.left + kSlant, 2 * kHalf), Qt::AlignCenter,
                   QLatin1String(b.text));
        x = b.right + kSlant;
    }
    p.drawLine(QPointF(x, y - kHalf), QPointF(kTimingWidth - 20, y - kHalf));
}

ArtworkPicture Timing(const QString &path, const char *command, bool data)
{
    QImage image(kTimingWidth, kTimingHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    p.setFont(font);
    const QColor cmdFill(200, 225, 255);
    const QColor resFill(210, 245, 210);
    const QColor dataFill(255, 240, 200);
    constexpr qreal kCmdY = 70;
    constexpr qreal kDatY = 160;
    p.setPen(Qt::black);
    p.drawText(QPointF(20, kCmdY + 5), QStringLiteral("CMD"));
    p.drawText(QPointF(20, kDatY + 5), QStringLiteral("DAT0"));
    DrawBusLine(p, kCmdY, {{110, 220, command, cmdFill}, {250, 340, "Response", resFill}});

    // DAT0: the data blocks of a multiple-block transfer, then the busy
    // period the card holds the line low.
    QVector<TimingBox> blocks;
    qreal busyStart = 370;
    if (data) {
        blocks = {{360, 440, "Data", dataFill}, {460, 540, "Data", dataFill}};
        busyStart = 560;
    }
    constexpr qreal kHalf = 14;
    const qreal busyEnd = busyStart + 100;
    p.setPen(QPen(QColor(40, 40, 40), 2));
    qreal x = 90;
    for (const TimingBox &b : blocks) {
        p.drawLine(QPointF(x, kDatY - kHalf), QPointF(b.left, kDatY - kHalf));
        p.setBrush(b.fill);
        p.drawRect(QRectF(b.left, kDatY - kHalf, b.right - b.left, 2 * kHalf));
        p.drawText(QRectF(b.left, kDatY - kHalf, b.right - b.left, 2 * kHalf), Qt::AlignCenter,
                   QLatin1String(b.text));
        x = b.right;
    }
    p.drawLine(QPointF(x, kDatY - kHalf), QPointF(busyStart, kDatY - kHalf));
    p.drawLine(QPointF(busyStart, kDatY - kHalf), QPointF(busyStart, kDatY + kHalf));
    p.drawLine(QPointF(busyStart, kDatY + kHalf), QPointF(busyEnd, kDatY + kHalf));
    p.drawLine(QPointF(busyEnd, kDatY + kHalf), QPointF(busyEnd, kDatY - kHalf));
    p.drawLine(QPointF(busyEnd, kDatY - kHalf), QPointF(kTimingWidth - 20, kDatY - kHalf));

    // The measured span, with its arrows.
    const QColor mark(200, 40, 40);
    p.setPen(QPen(mark, 1.5, Qt::DashLine));
    p.drawLine(QPointF(busyStart, kDatY + kHalf + 4), QPointF(busyStart, kDatY + 60));
    p.drawLine(QPointF(busyEnd, kDatY + kHalf + 4), QPointF(busyEnd, kDatY + 60));
    p.setPen(QPen(mark, 1.5));
    const qreal arrowY = kDatY + 50;
    p.drawLine(QPointF(busyStart, arrowY), QPointF(busyEnd, arrowY));
    p.setBrush(mark);
    p.drawPolygon(QPolygonF({QPointF(busyStart, arrowY), QPointF(busyStart + 8, arrowY - 4),
                             QPointF(busyStart + 8, arrowY + 4)}));
    p.drawPolygon(QPolygonF({QPointF(busyEnd, arrowY), QPointF(busyEnd - 8, arrowY - 4),
                             QPointF(busyEnd - 8, arrowY + 4)}));
    p.drawText(QRectF(busyStart - 40, arrowY + 6, busyEnd - busyStart + 80, 20), Qt::AlignCenter,
               QStringLiteral("Busy Period"));
    p.end();
    return Finish(path, image);
}

// The probe pictures of the channel widget: a pod with its cable and the
// probe's name, in the colour of its kind.
constexpr int kProbeWidth = 300;
constexpr int kProbeHeight = 100;

ArtworkPicture Probe(const QString &path, const char *name, const QColor &body)
{
    QImage image(kProbeWidth, kProbeHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cable to the instrument.
    p.setPen(QPen(QColor(60, 60, 60), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 50), QPointF(70, 50));
    p.setPen(QPen(body.darker(160), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(70, 20, 150, 60), 8, 8);
    // The leads.
    p.setPen(QPen(QColor(90, 90, 90), 2));
    for (int i = 0; i < 6; ++i) {
        const qreal y = 28 + 9 * i;
        p.drawLine(QPointF(220, y), QPointF(285, y + (i - 2.5) * 3));
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(70, 20, 150, 60), Qt::AlignCenter, QLatin1String(name));
    p.end();
    return Finish(path, image);
}

// The SD probe page's drawing: the SD probe's fixed wiring, each line on
// its slot-B channel.
ArtworkPicture SdProbeWiring(const QString &path)
{
    constexpr int kWidth = 550;
    constexpr int kHeight = 380;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(120, 60, 150);
    // The card-shaped probe head with its cut corner.
    QPainterPath card;
    card.moveTo(40, 60);
    card.lineTo(170, 60);
    card.lineTo(200, 90);
    card.lineTo(200, 320);
    card.lineTo(40, 320);
    card.closeSubpath();
    p.setPen(QPen(body.darker(160), 2));
    p.setBrush(body);
    p.drawPath(card);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(40, 150, 160, 60), Qt::AlignCenter, QStringLiteral("SD 3.0\nProbe"));
    // The lines of the probe and their channels.
    const struct
    {
        const char *name;
        int channel;
    } lines[] = {{"CLK", 50}, {"CMD", 51}, {"DAT0", 48}, {"DAT1", 49}, {"DAT2", 53}, {"DAT3", 52}};
    font.setPixelSize(15);
    font.setBold(false);
    p.setFont(font);
    for (int i = 0; i < 6; ++i) {
        const qreal y = 100 + 36 * i;
        p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(200, y), QPointF(330, y));
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRectF(340, y - 12, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  B%2").arg(QLatin1String(lines[i].name)).arg(lines[i].channel - 32));
    }
    p.end();
    return Finish(path, image);
}

// The information button's icon: a blue disc with a white "i".
ArtworkPicture InformationIcon(const QString &path)
{
    constexpr int kSize = 24;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 70, 150), 1));
    p.setBrush(QColor(40, 110, 200));
    p.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10.5, 5, 3, 3));
    p.drawRect(QRectF(10.5, 10, 3, 9));
    p.end();
    return Finish(path, image);
}

QVector<ArtworkPicture> Pictures()
{
    return {
        Handle(QStringLiteral("image/res/KDN/VC1.png"), QColor(255, 230, 150), QColor(150, 110, 20)),
        Handle(QStringLiteral("image/res/KDN/VC2.png"), QColor(170, 215, 255), QColor(30, 80, 160)),
        Timing(QStringLiteral("image/res/KDN/CMD38_TimingA.png"), "CMD38", false),
        Timing(QStringLiteral("image/res/KDN/CMD18_TimingA.png"), "CMD18", true),
        Timing(QStringLiteral("image/res/KDN/CMD25_TimingA.png"), "CMD25", true),
        Probe(QStringLiteral("image/res/KDN/KDN_Probe_LA.png"), "LA", QColor(90, 90, 110)),
        Probe(QStringLiteral("image/res/KDN/KDN_Probe_eMMC.png"), "eMMC", QColor(40, 110, 170)),
        Probe(QStringLiteral("image/res/KDN/KDN_Probe_NAND.png"), "NAND", QColor(160, 90, 30)),
        Probe(QStringLiteral("image/res/KDN/KDN_Probe_SD.png"), "SD 4", QColor(30, 140, 80)),
        Probe(QStringLiteral("image/res/KDN/KDN_Probe_PA_SD30.png"), "SD 3.0", QColor(120, 60, 150)),
        SdProbeWiring(QStringLiteral("image/res/KDN/Cust_SD.png")),
        InformationIcon(QStringLiteral("image/res/Information.png")),
    };
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "storage_artwork", Pictures);
}
