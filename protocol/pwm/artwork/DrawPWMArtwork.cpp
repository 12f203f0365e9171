// Draws the PWM settings page's graph pictures at build time: a pulse train
// under each of the three graph choices (duty cycle, frequency, pulse rate)
// with the measured quantity marked.
// Usage: lumidex_draw_pwm_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The train spans x 8 to 140 (8 + 3 * 44), so the width leaves 10 pixels free at its right. The
// captions end at y 69, one pixel inside the height.
constexpr int kWidth = 150;
constexpr int kHeight = 70;
const QColor kTrace(24, 160, 60);
const QColor kMark(220, 60, 40);
const QColor kText(40, 40, 40);

enum class Kind
{
    Duty,
    Freq,
    Rpm,
};

// Each picture starts from the same trace; the kind then chooses the red marks and the caption.
QImage Picture(Kind kind)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Three periods of a 30 % pulse train.
    const int top = 14, bottom = 44, period = 44, high = 14, x0 = 8;
    QPainterPath trace;
    trace.moveTo(x0, bottom);
    for (int i = 0; i < 3; ++i) {
        // The line to the bottom at x carries the low level on from the previous pulse; for the
        // first period it has no length.
        const int x = x0 + i * period;
        trace.lineTo(x, bottom);
        trace.lineTo(x, top);
        trace.lineTo(x + high, top);
        trace.lineTo(x + high, bottom);
    }
    trace.lineTo(x0 + 3 * period, bottom);
    p.setPen(QPen(kTrace, 2));
    p.drawPath(trace);
    p.setPen(QPen(kMark, 1.5));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    const int y = bottom + 10;
    switch (kind) {
    case Kind::Duty:
        // The upper mark covers the second pulse's high part, x 52 to 66, and the lower one its
        // whole period, 52 to 96: the two lengths the caption divides.
        p.drawLine(x0 + period, top - 4, x0 + period + high, top - 4);
        p.drawLine(x0 + period, y, x0 + 2 * period, y);
        p.setPen(kText);
        p.drawText(QRect(0, y + 1, kWidth, 14), Qt::AlignCenter, QStringLiteral("duty = high / period"));
        break;
    case Kind::Freq:
        p.drawLine(x0 + period, y, x0 + 2 * period, y);
        p.setPen(kText);
        p.drawText(QRect(0, y + 1, kWidth, 14), Qt::AlignCenter, QStringLiteral("f = 1 / period"));
        break;
    case Kind::Rpm:
        p.drawLine(x0, y, x0 + 3 * period, y);
        p.setPen(kText);
        p.drawText(QRect(0, y + 1, kWidth, 14), Qt::AlignCenter, QStringLiteral("periods per second"));
        break;
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing text needs Qt's application object, and main makes none itself, so the pictures are
    // drawn inside the callback and not ahead of this call.
    return RunArtworkWriter(argc, argv, "pwm_artwork", [] {
        QVector<ArtworkPicture> pictures;
        pictures.append({QStringLiteral("image/res/Duty.png"), Picture(Kind::Duty), nullptr, {}});
        pictures.append({QStringLiteral("image/res/Freq.png"), Picture(Kind::Freq), nullptr, {}});
        pictures.append({QStringLiteral("image/res/RPM.png"), Picture(Kind::Rpm), nullptr, {}});
        return pictures;
    });
}
