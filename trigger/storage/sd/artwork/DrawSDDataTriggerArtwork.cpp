// Draws the pictures of the SD/eMMC data trigger at build time: the data
// pattern diagram of the detail form (a read command, its response and the
// data block whose first bytes the pattern compares), and the probes of the
// probe dialog that have wiring of their own (the MMC probe on its SD 3.0
// adapter and the MMC probe's twelve channels).
// Usage: lumidex_draw_sd_data_trigger_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QFont>
#include <QPainter>

namespace {

ArtworkPicture Finish(const QString &path, const QImage &image)
{
    ArtworkPicture picture;
    picture.path = path;
    picture.image = image;
    return picture;
}

QFont PixelFont(int size, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// CMD carries a read command and its response; DAT carries the start bit,
// the data bytes (the first ones boxed: what the pattern compares) and the
// CRC. The label's background (green for "match", red for "NOT match")
// shows around the white diagram.
ArtworkPicture DataPattern()
{
    constexpr int kWidth = 560;
    constexpr int kHeight = 92;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 6, kWidth - 12, kHeight - 12), 6, 6);

    const QColor ink(30, 30, 30);
    p.setFont(PixelFont(11));
    p.setPen(ink);
    p.drawText(14, 32, QStringLiteral("CMD"));
    p.drawText(14, 68, QStringLiteral("DAT"));
    const auto frame = [&](qreal x, qreal y, qreal w, const QString &text, const QColor &fill) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(fill);
        p.drawRect(QRectF(x, y - 9, w, 18));
        p.drawText(QRectF(x, y - 9, w, 18), Qt::AlignCenter, text);
    };
    p.setPen(QPen(ink, 1.5));
    p.drawLine(QPointF(50, 28), QPointF(kWidth - 16, 28));
    frame(60, 28, 110, QStringLiteral("READ CMD17/18"), QColor(220, 230, 250));
    frame(190, 28, 80, QStringLiteral("R1"), QColor(235, 235, 235));

    p.setPen(QPen(ink, 1.5));
    p.drawLine(QPointF(50, 64), QPointF(kWidth - 16, 64));
    frame(280, 64, 18, QStringLiteral("S"), Qt::white);
    const QColor compared(255, 236, 150);
    for (int i = 0; i < 4; ++i)
        frame(298 + 36 * i, 64, 36, QStringLiteral("B%1").arg(i), compared);
    frame(442, 64, 50, QStringLiteral("..."), Qt::white);
    frame(492, 64, 40, QStringLiteral("CRC"), QColor(235, 235, 235));

    p.setPen(QPen(QColor(200, 40, 40), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(296, 50, 148, 28));
    p.setFont(PixelFont(10, true));
    p.setPen(QColor(200, 40, 40));
    p.drawText(QRectF(296, 78, 148, 12), Qt::AlignCenter, QStringLiteral("Pattern"));
    p.end();
    return Finish(QStringLiteral("image/res/SDDataTrigPtn.png"), image);
}

// A probe: its body and one lead per connected signal, each named with its
// probe channel.
ArtworkPicture Probe(const QString &path, const QString &title, const QColor &body,
                     const QVector<QPair<QString, int>> &leads, int pitch)
{
    constexpr int kWidth = 420;
    const int height = 40 + pitch * leads.size();
    QImage image(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(body.darker(160), 2));
    p.setBrush(body);
    const QRectF box(20, 14, 150, height - 28);
    p.drawRoundedRect(box, 10, 10);
    p.setFont(PixelFont(14, true));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, title);
    p.setFont(PixelFont(12));
    for (int i = 0; i < leads.size(); ++i) {
        const qreal y = 20 + pitch / 2 + pitch * i;
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawLine(QPointF(170, y), QPointF(260, y));
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRectF(266, y - 9, 150, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  CH %2").arg(leads[i].first).arg(leads[i].second));
    }
    p.end();
    return Finish(path, image);
}

QVector<ArtworkPicture> Pictures()
{
    // The adapter's fixed wiring, and the MMC probe's channels in the order
    // of the dialog's lists.
    const QVector<QPair<QString, int>> adapter{{"CLK", 4},  {"CMD", 21},  {"DAT0", 5},
                                               {"DAT1", 6}, {"DAT2", 19}, {"DAT3", 20}};
    QVector<QPair<QString, int>> mmc;
    for (int channel : {7, 6, 5, 4, 23, 22, 21, 20, 19, 18, 17, 16})
        mmc.append({QStringLiteral("Lead"), channel});
    return {
        DataPattern(),
        Probe(QStringLiteral("image/res/KDN/KDN_Probe_SD30.png"), QStringLiteral("MMC Probe\nSD 3.0 adapter"),
              QColor(120, 60, 150), adapter, 18),
        // One lead per list of the dialog, at the lists' pitch.
        Probe(QStringLiteral("image/res/KDN/Cust_eMMC.png"), QStringLiteral("MMC Probe"), QColor(40, 110, 170), mmc,
              31),
    };
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "sd_data_trigger_artwork", Pictures);
}
