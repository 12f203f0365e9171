// Draws the pictures of the protocol settings pages at build time: the LA
// port connector and the external protocol ports, the channel overlays (in
// use, not available) and the data-rate detector's icons.
// Usage: lumidex_draw_protocol_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The overlay size is shared by Overlay and LaConnector, which derives its pins from it, so that
// an overlay matches the pin it covers.
constexpr int kConnectorWidth = 300;
constexpr int kConnectorHeight = 92;
constexpr int kOverlayWidth = 26;
constexpr int kOverlayHeight = 28;
const QColor kBody(45, 45, 50);
const QColor kPin(200, 170, 60);
const QColor kLabel(230, 230, 230);

// The fill is needed because a new QImage starts with undefined pixels, which would show around
// the rounded shapes.
QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Leaves its font and pen set in the painter, so callers choose a pen again before the next shape.
// The size is in pixels, which keeps the text independent of the screen resolution.
void Caption(QPainter &p, const QRect &r, const QString &text, int pixels, const QColor &colour)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Where the page puts the overlay of channel n, as the channel panel does.
QPoint ChannelPlace(int n)
{
    // Odd channels form the upper row and even ones the lower. Pairs are 31 pixels apart, with one
    // more pixel after every second pair: channel 5 gets x = 2 * 31 + 1 + 37 = 100 and y = 12.
    return QPoint((n / 2) * 31 + n / 4 + 37, n % 2 ? 12 : 50);
}

QImage LaConnector()
{
    QImage image = Blank(kConnectorWidth, kConnectorHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(4, 4, kConnectorWidth - 8, kConnectorHeight - 8), 8, 8);
    Caption(p, QRect(6, 6, 30, kConnectorHeight - 12), QStringLiteral("LA"), 12, kLabel);
    // Sixteen channels are what the width holds: channel 15 starts at x 257 and its overlay ends
    // at 283, while channel 16 would start at 289 and run past 300.
    for (int n = 0; n < 16; ++n) {
        const QPoint at = ChannelPlace(n);
        // The pin is inset by 3 pixels on each side of the overlay's place, so an overlay put
        // there covers it fully.
        const QRect pin(at.x() + 3, at.y() + 3, kOverlayWidth - 6, kOverlayHeight - 6);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kPin);
        p.drawRect(pin);
        Caption(p, pin, QString::number(n), 10, Qt::black);
    }
    return image;
}

QImage PortConnector(const QString &name, const QStringList &pins)
{
    QImage image = Blank(kConnectorWidth, kConnectorHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(30, 60, 100));
    p.drawRoundedRect(QRectF(4, 4, kConnectorWidth - 8, kConnectorHeight - 8), 8, 8);
    Caption(p, QRect(8, 8, kConnectorWidth - 16, 24), name, 14, kLabel);
    // Shares 260 pixels among the pins, with a gap of 8 after each: three pins give a step of 86
    // and boxes 78 wide at x 24, 110 and 196. The lower bound of 1 avoids a division by zero for
    // an empty list.
    const int step = (kConnectorWidth - 40) / std::max(1, int(pins.size()));
    for (int i = 0; i < pins.size(); ++i) {
        const QRect pin(24 + i * step, 40, step - 8, 36);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kPin);
        p.drawRect(pin);
        Caption(p, pin, pins[i], 10, Qt::black);
    }
    return image;
}

// The number appears only on the in-use picture; the crossed-out one looks the same for every n.
QImage Overlay(int n, bool inUse)
{
    QImage image = Blank(kOverlayWidth, kOverlayHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the outer half of the two-pixel outline.
    const QRectF r(1, 1, kOverlayWidth - 2, kOverlayHeight - 2);
    if (inUse) {
        p.setPen(QPen(QColor(160, 0, 0), 2));
        p.setBrush(QColor(230, 40, 40));
        p.drawRoundedRect(r, 4, 4);
        Caption(p, r.toRect(), QString::number(n), 11, Qt::white);
    } else {
        p.setPen(Qt::NoPen);
        // An alpha of 220 out of 255 lets the pin beneath shine through faintly.
        p.setBrush(QColor(90, 90, 90, 220));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(QPen(QColor(200, 200, 200), 2));
        p.drawLine(QPointF(6, 6), QPointF(kOverlayWidth - 6, kOverlayHeight - 6));
        p.drawLine(QPointF(kOverlayWidth - 6, 6), QPointF(6, kOverlayHeight - 6));
    }
    return image;
}

// A square wave with its low level at y 22 and its high level at y 10, as y grows downwards. The
// green bar below runs from x 9 to x 23, from one rising edge to the next, and so marks one full
// period.
QImage DetectIcon()
{
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 80, 160), 2.5));
    QPainterPath wave;
    wave.moveTo(3, 22);
    wave.lineTo(9, 22);
    wave.lineTo(9, 10);
    wave.lineTo(16, 10);
    wave.lineTo(16, 22);
    wave.lineTo(23, 22);
    wave.lineTo(23, 10);
    wave.lineTo(29, 10);
    p.drawPath(wave);
    p.setPen(QPen(QColor(40, 160, 70), 2));
    p.drawLine(QPointF(9, 27), QPointF(23, 27));
    return image;
}

QImage QuestionIcon()
{
    QImage image = Blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 200, 0), 2));
    p.setBrush(QColor(60, 60, 60));
    // The two-pixel outline reaches exactly to the edges of the 24-pixel image.
    p.drawEllipse(QRectF(1, 1, 22, 22));
    Caption(p, QRect(0, 0, 24, 24), QStringLiteral("?"), 16, QColor(255, 200, 0));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // The pictures are drawn inside the callback and not before the call: Caption's text needs a
    // running QGuiApplication, and main creates none itself.
    return RunArtworkWriter(argc, argv, "protocol_artwork", [] {
        QVector<ArtworkPicture> pictures;
        pictures.append({QStringLiteral("image/res/PA_LA_CH.png"), LaConnector(), nullptr, {}});
        // The external protocol ports, by port kind.
        const struct
        {
            const char *file;
            const char *name;
            QStringList pins;
        } ports[] = {
            {"PA_I2C.png", "I2C Port", {"SCL", "SDA", "GND"}},
            {"PA_CAN.png", "CAN Port", {"CAN-H", "CAN-L", "GND"}},
            {"PA_RS485.png", "RS-485 Port", {"A", "B", "GND"}},
            {"PA_RS485_Tx.png", "RS-485 Port", {"A", "B", "TX", "GND"}},
        };
        for (const auto &port : ports)
            pictures.append({QStringLiteral("image/res/") + QLatin1String(port.file),
                             PortConnector(QLatin1String(port.name), port.pins), nullptr, {}});
        for (int n = 0; n < 32; ++n) {
            // Two digits with a leading zero: channel 7 gives PA_LA_R07.png for in use and
            // PA_LA_D07.png for not available.
            const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            pictures.append({QStringLiteral("image/res/PA_LA_R%1.png").arg(number), Overlay(n, true), nullptr, {}});
            pictures.append({QStringLiteral("image/res/PA_LA_D%1.png").arg(number), Overlay(n, false), nullptr, {}});
        }
        pictures.append({QStringLiteral("icon/res/RVO_Detect.png"), DetectIcon(), nullptr, {}});
        pictures.append({QStringLiteral("icon/res/RVO_Question.png"), QuestionIcon(), nullptr, {}});
        return pictures;
    });
}
