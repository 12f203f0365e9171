// Draws the icons of the page toolbar, the cursor measurement panel and the
// quick-setting dialog at build time, so the repository holds only the
// drawing code. Usage: lumidex_draw_lapage_artwork <output folder>.

#include "app/artwork/ArtworkWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// Palette shared by the pictures. Changing a colour here changes every icon that uses it, while
// colours written inside a drawing stay as they are.
const QColor kOutline(60, 60, 60);
const QColor kTeal(0, 128, 128);
const QColor kBlue(30, 80, 160);
const QColor kGreen(40, 160, 70);
const QColor kRed(200, 40, 40);
const QColor kPaper(250, 250, 245);

using Drawing = std::function<void(QPainter &, qreal)>;

// Round caps extend a line by half its width at each end, so a 3 wide stroke ending at x = 26
// reaches 27.5. Allow for that near the picture's border.
QPen Pen(const QColor &colour, qreal width)
{
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

ArtworkPicture Draw(const QString &path, int w, int h, const Drawing &draw, const char *format = nullptr)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the clearing is needed; whatever a drawing leaves
    // untouched stays transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(w / 32.0, h / 32.0);
    draw(p, 32);
    // Painting must end before the image is copied into the result, since the painter still refers
    // to it.
    p.end();
    return ArtworkPicture{path, image, format, {}};
}

// Centres the text in `r`. The size is cut to a whole number, so it must be at least 1. The font
// and the pen stay set on the painter afterwards, so code that draws next must choose its own pen.
void Text(QPainter &p, const QRectF &r, const QString &text, qreal pixels, const QColor &colour,
          bool bold = true)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Draws a digital trace that starts low and toggles at each entry of `edges`, which are ascending
// fractions of the rectangle's width. With {0.5} in a rectangle from x = 3, 26 wide, the single
// step is at x = 16 and the trace ends high. An even number of edges ends low, and an empty list
// gives a flat low line.
void Wave(QPainter &p, const QRectF &r, const QVector<qreal> &edges, const QColor &colour, qreal width = 2)
{
    QPainterPath path;
    bool high = false;
    path.moveTo(r.left(), r.bottom());
    for (qreal e : edges) {
        const qreal x = r.left() + e * r.width();
        // Two points share each x: the first runs along the old level, the second makes the
        // vertical step. Low is r.bottom() because y grows downwards.
        path.lineTo(x, high ? r.top() : r.bottom());
        high = !high;
        path.lineTo(x, high ? r.top() : r.bottom());
    }
    path.lineTo(r.right(), high ? r.top() : r.bottom());
    p.setPen(Pen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The outline goes from (20, 3) to (26, 9) instead of round the corner, which gives the sheet its
// cut top right corner.
void Document(QPainter &p)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(Pen(kOutline, 1.3));
    p.setBrush(kPaper);
    p.drawPath(page);
}

void Disk(QPainter &p, const QPointF &at, qreal size)
{
    // Saving and restoring keeps the shift, scale, pen and brush from leaking into the caller's
    // later drawing.
    p.save();
    p.translate(at);
    // The shape is laid out on its own 32 unit grid. With a size of 26 the scale is 0.8125, so the
    // body from 4 to 28 covers 3.25 to 22.75 past `at`.
    p.scale(size / 32, size / 32);
    p.setPen(Pen(kOutline, 1.3));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 4, 15, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(8, 18, 16, 10));
    p.restore();
}

void Arrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &colour, qreal width = 2.5)
{
    p.setPen(Pen(colour, width));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::sqrt(d.x() * d.x() + d.y() * d.y());
    // Without a length there is no direction, and the division below would be by zero, so no head
    // is drawn.
    if (len <= 0)
        return;
    const QPointF u = d / len;
    // `u` points along the arrow and `n` across it. The tip lies 2 units beyond `to` and the base
    // 5 units before it, 4 units to either side. An arrow from (16, 28) to (16, 8) has its tip at
    // y = 6 and its base corners at (12, 13) and (20, 13), so leave room past `to`.
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to + u * 2);
    head.lineTo(to - u * 5 + n * 4);
    head.lineTo(to - u * 5 - n * 4);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void Badge(QPainter &p, const QRectF &r, const QString &text, const QColor &back, const QColor &fore)
{
    p.setPen(Pen(back.darker(140), 1));
    p.setBrush(back);
    p.drawRoundedRect(r, 3, 3);
    // The letters take 62% of the badge's height: 28 units give 17 after truncation, 10 units give
    // 6.
    Text(p, r, text, r.height() * 0.62, fore);
}

void Gear(QPainter &p, const QPointF &c, qreal radius, const QColor &colour)
{
    QPainterPath gear;
    for (int i = 0; i < 16; ++i) {
        // Sixteen points, 22.5 degrees apart, alternate between the full radius and 78% of it,
        // which makes eight teeth.
        const qreal a = M_PI * i / 8;
        const qreal r = (i % 2) ? radius * 0.78 : radius;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(c, radius * 0.32, radius * 0.32);
    // The odd-even rule turns the inner ellipse into a hole through which the background shows.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Pen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawPath(gear);
}

// A vertical line with a grip 8 units wide centred on it. `x` has to lie between 4 and 28 for the
// grip to stay inside the 32 unit grid.
void Cursor(QPainter &p, qreal x, const QColor &colour)
{
    p.setPen(Pen(colour, 2));
    p.drawLine(QPointF(x, 8), QPointF(x, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(x - 4, 2, 8, 6));
}

void Magnifier(QPainter &p, const QPointF &c, qreal r)
{
    p.setPen(Pen(kOutline, 2.5));
    // The lens is partly transparent, so things drawn before it show through.
    p.setBrush(QColor(230, 245, 255, 200));
    p.drawEllipse(c, r, r);
    // 0.7 of the radius on both axes is almost exactly on the rim, so the handle starts there. For
    // a centre of 13 and a radius of 8 it ends at 25.8.
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.6, r * 1.6));
}

// Language entries are 85 x 22 pixels; drawn unscaled.
void Flag(QPainter &p, const QColor &back, const QString &code, const QColor &fore)
{
    // Drops the uneven scale set by Draw, which would distort the letters and the rounded corners.
    p.resetTransform();
    // The half pixel offset puts the 1 pixel outline on whole pixels, which keeps it sharp along
    // the straight sides.
    const QRectF r(0.5, 0.5, 84, 21);
    p.setPen(Pen(kOutline, 1));
    p.setBrush(back);
    p.drawRoundedRect(r, 3, 3);
    Text(p, r, code, 14, fore);
}

void Threshold(QPainter &p, bool schmitt)
{
    QPainterPath slope;
    slope.moveTo(3, 27);
    slope.cubicTo(14, 27, 16, 5, 29, 5);
    p.setPen(Pen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(slope);
    // Built directly because Pen makes solid lines only.
    p.setPen(QPen(kRed, 1.6, Qt::DashLine));
    // The two levels sit 4 units above and below the single level at 16.
    if (schmitt) {
        p.drawLine(QPointF(2, 12), QPointF(30, 12));
        p.drawLine(QPointF(2, 20), QPointF(30, 20));
    } else {
        p.drawLine(QPointF(2, 16), QPointF(30, 16));
    }
}

// The two variants share one trace and differ in colour and badge text only. Five edges leave the
// trace high at its right end.
void Clock(QPainter &p, bool external)
{
    Wave(p, QRectF(3, 8, 26, 10), {0.15, 0.35, 0.55, 0.75, 0.95}, external ? kRed : kGreen);
    Badge(p, QRectF(6, 20, 20, 10), external ? QStringLiteral("EXT") : QStringLiteral("INT"),
          external ? kRed : kGreen, Qt::white);
}

// Draws the lens and, for phases 0 to 3, a dot inside it. A negative phase gives the plain lens.
void SearchFrame(QPainter &p, int phase)
{
    Magnifier(p, QPointF(13, 13), 8);
    if (phase < 0)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 120, 0));
    // Each phase is a quarter turn, clockwise on screen because y grows downwards: phase 0 puts
    // the dot at (18, 13), phase 1 at (13, 18). Reaching 7.2 from the centre, the dot stays inside
    // the lens radius of 8.
    const qreal a = M_PI / 2 * phase;
    p.drawEllipse(QPointF(13 + 5 * std::cos(a), 13 + 5 * std::sin(a)), 2.2, 2.2);
}

// Builds the whole list, drawing each picture as it is appended. Within a drawing later shapes
// cover earlier ones, so the order of calls matters. Pictures of another size or with an explicit
// format call Draw directly instead of `add`.
QVector<ArtworkPicture> Pictures()
{
    QVector<ArtworkPicture> list;
    // Takes the common case: 32 x 32 pixels, where one design unit is one pixel, and no explicit
    // format.
    auto add = [&list](const char *path, const Drawing &draw) {
        list << Draw(QLatin1String(path), 32, 32, draw);
    };

    add("icon/res/RVO_Saveas.png", [](QPainter &p, qreal) {
        // At size 26 the disk leaves the lower right corner free for the stroke.
        Disk(p, QPointF(0, 0), 26);
        p.setPen(Pen(QColor(230, 150, 0), 2.5));
        p.drawLine(QPointF(18, 28), QPointF(29, 17));
    });
    add("icon/res/RVO_SaveAll.png", [](QPainter &p, qreal) {
        Disk(p, QPointF(8, 0), 22);
        // The front disk is drawn second so that it overlaps the one behind it.
        Disk(p, QPointF(0, 9), 22);
    });
    add("icon/res/RVO_LA_SaveRpt.png", [](QPainter &p, qreal) {
        Document(p);
        p.setPen(Pen(kOutline, 1.2));
        for (int y = 10; y <= 22; y += 4)
            p.drawLine(QPointF(10, y), QPointF(22, y));
        // Drawn last, so the disk covers the lower right part of the sheet and its text lines.
        Disk(p, QPointF(15, 15), 17);
    });
    // The path ends in .ico, so the format is named here instead of being left open.
    list << Draw(
        QStringLiteral("icon/res/PG.ico"), 32, 32,
        [](QPainter &p, qreal) { Badge(p, QRectF(2, 2, 28, 28), QStringLiteral("PG"), kTeal, Qt::white); },
        "PNG");
    add("icon/res/KDN/LA_ImportIcon.png", [](QPainter &p, qreal) {
        Document(p);
        Text(p, QRectF(7, 8, 19, 10), QStringLiteral("CSV"), 8, kGreen);
        Arrow(p, QPointF(16, 19), QPointF(16, 28), kBlue);
    });
    add("icon/res/KDN/BatchRptSave.png", [](QPainter &p, qreal) {
        p.translate(4, -2);
        Document(p);
        // Translations add up: the first sheet is drawn at (4, -2), this step leads to (0, 2) for
        // the second, and the last one returns to the origin for the disk. Changing one shift
        // moves everything drawn after it.
        p.translate(-4, 4);
        Document(p);
        p.translate(0, -2);
        Disk(p, QPointF(15, 15), 16);
    });
    add("image/res/PAtoLA.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 3, 12, 10));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        Arrow(p, QPointF(8, 15), QPointF(16, 22), kTeal, 2);
        Wave(p, QRectF(16, 20, 14, 8), {0.2, 0.5, 0.8}, kBlue);
    });
    add("icon/res/OtherDSO.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.3));
        p.setBrush(QColor(40, 40, 50));
        p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
        QPainterPath sine;
        sine.moveTo(5, 16);
        // One full period over the 22 units from x = 5 to 27, swinging 6 units around y = 16. The
        // minus sign makes the curve rise first, as y grows downwards.
        for (int x = 5; x <= 27; ++x)
            sine.lineTo(x, 16 - 6 * std::sin((x - 5) / 22.0 * 2 * M_PI));
        p.setPen(Pen(QColor(255, 220, 60), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(sine);
    });
    add("image/res/RVO_LANG.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kBlue, 1.6));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        // The narrow ellipse and the horizontal line below act as meridian and equator of the
        // globe.
        p.drawEllipse(QPointF(16, 16), 6, 13);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
    });
    list << Draw(QStringLiteral("image/res/english.png"), 85, 22,
                 [](QPainter &p, qreal) { Flag(p, QColor(30, 70, 150), QStringLiteral("EN"), Qt::white); });
    list << Draw(QStringLiteral("image/res/tw.png"), 85, 22,
                 [](QPainter &p, qreal) { Flag(p, QColor(200, 40, 50), QStringLiteral("TW"), Qt::white); });
    list << Draw(QStringLiteral("image/res/cn.png"), 85, 22, [](QPainter &p, qreal) {
        Flag(p, QColor(220, 30, 30), QStringLiteral("CN"), QColor(255, 220, 0));
    });
    add("icon/res/EnvSetting.png",
        [](QPainter &p, qreal) { Gear(p, QPointF(16, 16), 13, QColor(120, 150, 180)); });
    add("icon/res/RVO_ ProtocolCfg.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.5));
        p.setBrush(kTeal);
        p.drawRect(QRectF(3, 4, 10, 8));
        p.drawRect(QRectF(3, 17, 10, 8));
        p.drawLine(QPointF(8, 12), QPointF(8, 17));
        Gear(p, QPointF(22, 20), 8, QColor(150, 150, 160));
    });
    add("icon/res/RVO_ProtocolWaveform.png", [](QPainter &p, qreal) {
        Wave(p, QRectF(3, 5, 26, 8), {0.1, 0.3, 0.5, 0.7, 0.9}, kBlue);
        Wave(p, QRectF(3, 19, 26, 8), {0.2, 0.45, 0.6, 0.85}, kTeal);
    });
    // Uses the same two traces as the entry above, in grey and struck through. Change the edge
    // lists in both places to keep the pair matching.
    add("icon/res/RVO_ProtocolWaveformHide.png", [](QPainter &p, qreal) {
        Wave(p, QRectF(3, 5, 26, 8), {0.1, 0.3, 0.5, 0.7, 0.9}, QColor(170, 170, 170));
        Wave(p, QRectF(3, 19, 26, 8), {0.2, 0.45, 0.6, 0.85}, QColor(170, 170, 170));
        p.setPen(Pen(kRed, 2.5));
        p.drawLine(QPointF(4, 28), QPointF(28, 4));
    });
    add("image/res/RVO_ShowLatest.png", [](QPainter &p, qreal) {
        Arrow(p, QPointF(16, 3), QPointF(16, 22), kBlue, 3);
        p.setPen(Pen(kOutline, 3));
        p.drawLine(QPointF(6, 28), QPointF(26, 28));
    });
    add("icon/res/RVO_ShowSearchResult.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.2));
        for (int y = 6; y <= 26; y += 5)
            p.drawLine(QPointF(3, y), QPointF(16, y));
        // The lens covers x = 13 to 27 and so lies over the right ends of the list lines, which
        // remain faintly visible through it.
        Magnifier(p, QPointF(20, 14), 7);
    });
    add("icon/res/RVO_ShowNavigator.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(QColor(155, 199, 187));
        p.drawRect(QRectF(3, 4, 9, 24));
    });
    add("icon/res/RVO_ShowHideTimes.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.2));
        for (int y = 6; y <= 26; y += 5)
            p.drawLine(QPointF(3, y), QPointF(29, y));
        p.setPen(Pen(kRed, 2.2));
        p.drawLine(QPointF(6, 14), QPointF(26, 14));
    });
    add("icon/res/RVO_ShowDetail.png", [](QPainter &p, qreal) {
        Document(p);
        p.setPen(Pen(kBlue, 1.4));
        for (int y = 10; y <= 24; y += 4)
            p.drawLine(QPointF(10, y), QPointF(y % 8 ? 23 : 18, y));
    });
    add("image/res/RVO_SaveCSV.png", [](QPainter &p, qreal) {
        Document(p);
        Text(p, QRectF(7, 9, 19, 12), QStringLiteral("TXT"), 8, kBlue);
        Disk(p, QPointF(15, 15), 16);
    });
    add("icon/res/RVO_LA_TRIG.png", [](QPainter &p, qreal) {
        // The single edge at half width falls on x = 16, right under the tip of the triangle at
        // (16, 8).
        Wave(p, QRectF(3, 10, 26, 14), {0.5}, kBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        QPainterPath t;
        t.moveTo(11, 2);
        t.lineTo(21, 2);
        t.lineTo(16, 8);
        t.closeSubpath();
        p.drawPath(t);
    });
    add("icon/res/RVO_Threshold.png", [](QPainter &p, qreal) { Threshold(p, false); });
    add("icon/res/RVO_Threshold_Schmitt.png", [](QPainter &p, qreal) { Threshold(p, true); });
    add("icon/res/RVO_ReRun.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kGreen, 2.5));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 60 degrees and spans 280, leaving a gap of 80 degrees on the right.
        p.drawArc(QRectF(4, 4, 24, 24), 60 * 16, 280 * 16);
        QPainterPath tri;
        tri.moveTo(13, 10);
        tri.lineTo(22, 16);
        tri.lineTo(13, 22);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPath(tri);
    });
    add("icon/res/RVO_Detect.png", [](QPainter &p, qreal) {
        Wave(p, QRectF(2, 18, 28, 10), {0.2, 0.4, 0.6, 0.8}, kBlue, 1.6);
        p.setPen(Pen(kOutline, 1.2));
        // The box is partly transparent and drawn over the trace, so the part of the trace it
        // marks stays visible.
        p.setBrush(QColor(255, 255, 190, 180));
        p.drawRect(QRectF(9, 3, 14, 26));
    });
    add("icon/res/RVO_CLK_INT.png", [](QPainter &p, qreal) { Clock(p, false); });
    add("icon/res/RVO_CLK_EXT.png", [](QPainter &p, qreal) { Clock(p, true); });
    add("icon/res/KDN/KDN_ChDeskew.png", [](QPainter &p, qreal) {
        Wave(p, QRectF(3, 4, 26, 8), {0.3, 0.7}, kBlue);
        // Each edge lies 0.1 of the width, or 2.6 units, later than its partner in the upper
        // trace; the arrow between them points along that shift.
        Wave(p, QRectF(3, 18, 26, 8), {0.4, 0.8}, kTeal);
        Arrow(p, QPointF(12, 15), QPointF(19, 15), kRed, 1.8);
    });
    add("icon/res/KDN/KDN_GlitchFilter.png", [](QPainter &p, qreal) {
        // The edges at 0.45 and 0.48 form a gap less than one unit wide near x = 15, which the red
        // ellipse encircles. Moving them means moving the ellipse as well.
        Wave(p, QRectF(3, 8, 26, 14), {0.25, 0.45, 0.48, 0.75}, kBlue);
        p.setPen(Pen(kRed, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(14.9, 15), 5, 9);
    });
    add("icon/res/RVO_AddCursor.png", [](QPainter &p, qreal) {
        // The cursor sits left of the middle, its grip ending at x = 16, which leaves the lower
        // right for the plus sign. The delete icon uses the same place for its cross.
        Cursor(p, 12, QColor(24, 200, 2));
        p.setPen(Pen(kGreen, 2.6));
        p.drawLine(QPointF(19, 22), QPointF(29, 22));
        p.drawLine(QPointF(24, 17), QPointF(24, 27));
    });
    add("icon/res/RVO_DelCursor.png", [](QPainter &p, qreal) {
        Cursor(p, 12, QColor(24, 200, 2));
        p.setPen(Pen(kRed, 2.6));
        p.drawLine(QPointF(19, 18), QPointF(28, 27));
        p.drawLine(QPointF(28, 18), QPointF(19, 27));
    });
    add("icon/res/AddCmt_Text(32).png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.3));
        p.setBrush(QColor(255, 255, 196));
        p.drawRoundedRect(QRectF(3, 4, 26, 18), 3, 3);
        Text(p, QRectF(3, 4, 26, 18), QStringLiteral("T"), 13, kOutline);
        p.setPen(Pen(kGreen, 2.4));
        p.drawLine(QPointF(20, 27), QPointF(28, 27));
        p.drawLine(QPointF(24, 23), QPointF(24, 31));
    });
    // This chevron points up and the next one down; they mirror each other about the line y = 16.
    add("icon/res/RVO_TOOLBAR_MIN.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 3));
        p.drawLine(QPointF(8, 20), QPointF(16, 12));
        p.drawLine(QPointF(16, 12), QPointF(24, 20));
    });
    add("icon/res/RVO_TOOLBAR_MAX.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 3));
        p.drawLine(QPointF(8, 12), QPointF(16, 20));
        p.drawLine(QPointF(16, 20), QPointF(24, 12));
    });
    add("image/res/RVO_SearchTxt.png", [](QPainter &p, qreal) { SearchFrame(p, -1); });
    // The position in this array is both the number in the file name and the phase passed to
    // SearchFrame, so the order sets the direction of the animation.
    const char *const frames[4] = {"image/res/RVO_SearchTxt_0.png", "image/res/RVO_SearchTxt_1.png",
                                   "image/res/RVO_SearchTxt_2.png", "image/res/RVO_SearchTxt_3.png"};
    for (int i = 0; i < 4; ++i)
        add(frames[i], [i](QPainter &p, qreal) { SearchFrame(p, i); });
    // Mirrors the down arrow below about the middle: 28 to 8 here, 4 to 24 there. The tips reach y
    // = 6 and y = 26.
    add("image/res/RVO_SearchUp.png",
        [](QPainter &p, qreal) { Arrow(p, QPointF(16, 28), QPointF(16, 8), kBlue, 3); });
    add("image/res/RVO_SearchDown.png",
        [](QPainter &p, qreal) { Arrow(p, QPointF(16, 4), QPointF(16, 24), kBlue, 3); });
    add("image/res/RVO_CSR_TIME.png", [](QPainter &p, qreal) {
        Cursor(p, 7, QColor(24, 200, 2));
        Cursor(p, 25, QColor(255, 242, 0).darker(120));
        // The shaft spans the gap between the two grips, from 7 + 4 = 11 to 25 - 4 = 21, and the
        // tip ends 2 units short of the right cursor's line.
        Arrow(p, QPointF(11, 18), QPointF(21, 18), kOutline, 1.6);
    });
    add("image/res/RVO_CSR_FREQ.png", [](QPainter &p, qreal) {
        Wave(p, QRectF(3, 9, 26, 14), {0.2, 0.4, 0.6, 0.8}, kBlue);
        Text(p, QRectF(0, 22, 32, 10), QStringLiteral("Hz"), 9, kRed);
    });
    add("image/res/RVO_CSR_TRANS.png", [](QPainter &p, qreal) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // Gives five dots, at x = 4, 9, 14, 19 and 24.
        for (int x = 4; x <= 26; x += 5)
            p.drawEllipse(QPointF(x, 16), 1.8, 1.8);
        Text(p, QRectF(0, 20, 32, 11), QStringLiteral("#"), 10, kRed);
    });
    // The cursor tool's moves: one cursor, a group of cursors.
    const auto move = [](QPainter &p, bool right, bool group) {
        // `dir` mirrors the whole picture. Moving right, the arrow runs from 5 to 25 and a single
        // cursor stands at 12; moving left, they are 27 to 7 and 20.
        const qreal dir = right ? 1 : -1;
        const qreal x0 = right ? 5 : 27;
        if (group) {
            // Moving right, the cursors stand at 10 and 14. Their grips are 8 wide and overlap, so
            // the second one, nearer the direction of travel, lies on top.
            Cursor(p, 16 - 6 * dir, QColor(24, 200, 2));
            Cursor(p, 16 - 2 * dir, QColor(255, 200, 0));
        } else {
            Cursor(p, 16 - 4 * dir, QColor(24, 200, 2));
        }
        Arrow(p, QPointF(x0, 20), QPointF(x0 + dir * 20, 20), kBlue, 2.2);
    };
    add("icon/res/CM_Left.png", [move](QPainter &p, qreal) { move(p, false, false); });
    add("icon/res/CM_Right.png", [move](QPainter &p, qreal) { move(p, true, false); });
    add("icon/res/CM_Multi_Left.png", [move](QPainter &p, qreal) { move(p, false, true); });
    add("icon/res/CM_Multi_Right.png", [move](QPainter &p, qreal) { move(p, true, true); });
    // The threshold dialog: its manual entry and its two pictures.
    add("icon/res/KDN/ThresManualIcon.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kOutline, 1.3));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(3, 8, 26, 16), 2, 2);
        Text(p, QRectF(3, 8, 26, 16), QStringLiteral("V"), 12, kBlue);
    });
    const auto thresholdPicture = [](QPainter &p, bool schmitt) {
        // Works in real pixels of the 120 x 60 picture; Draw's scale of 3.75 by 1.875 would make
        // the pen's width uneven.
        p.resetTransform();
        p.fillRect(QRectF(0, 0, 120, 60), Qt::white);
        QPainterPath slope;
        slope.moveTo(6, 52);
        slope.cubicTo(50, 52, 60, 8, 114, 8);
        p.setPen(Pen(kBlue, 2.5));
        // No brush has been set on this fresh painter, so the curve stays a line and is not
        // filled.
        p.drawPath(slope);
        p.setPen(QPen(kRed, 1.6, Qt::DashLine));
        // The single level is at y = 30, and the pair lies 8 pixels to either side of it.
        for (qreal y : schmitt ? QVector<qreal>{22, 38} : QVector<qreal>{30})
            p.drawLine(QPointF(4, y), QPointF(116, y));
    };
    list << Draw(QStringLiteral("image/res/Threshold.png"), 120, 60,
                 [thresholdPicture](QPainter &p, qreal) { thresholdPicture(p, false); });
    list << Draw(QStringLiteral("image/res/KDN/Threshold_Schmitt.png"), 120, 60,
                 [thresholdPicture](QPainter &p, qreal) { thresholdPicture(p, true); });
    // The trigger icon strip: 12 x 16 cells; from x = 24 no edge, rising,
    // falling and either edge (the clock conditions of state mode).
    list << Draw(QStringLiteral("image/res/Trig.png"), 72, 16, [](QPainter &p, qreal) {
        // The strip is laid out in pixels, because Draw would otherwise stretch it 2.25 times
        // across and halve its height.
        p.resetTransform();
        // Draws one cell with its left side at `x`: 0 is the letter X, 1 a rising edge, 2 a
        // falling edge, and any other value a pulse containing both.
        const auto cell = [&p](int x, int edge) {
            QPainterPath path;
            if (edge == 0) {
                Text(p, QRectF(x, 0, 12, 16), QStringLiteral("X"), 11, kOutline);
                return;
            }
            // The high level has the smaller number because y grows downwards.
            const qreal low = 13, high = 3, mid = x + 6;
            if (edge == 1 || edge == 2) {
                // Rising and falling share one path with its ends exchanged: rising goes from y =
                // 13 to 3 at the middle of the cell, falling from 3 to 13.
                const qreal from = edge == 1 ? low : high;
                const qreal to = edge == 1 ? high : low;
                path.moveTo(x + 1, from);
                path.lineTo(mid, from);
                path.lineTo(mid, to);
                path.lineTo(x + 11, to);
            } else {
                path.moveTo(x + 1, low);
                path.lineTo(x + 4, low);
                path.lineTo(x + 4, high);
                path.lineTo(x + 8, high);
                path.lineTo(x + 8, low);
                path.lineTo(x + 11, low);
            }
            p.setPen(Pen(kBlue, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        };
        // Places the cells at x = 24, 36, 48 and 60, so the last one ends exactly at the picture's
        // width of 72. The first 24 pixels stay transparent.
        for (int i = 0; i < 4; ++i)
            cell(24 + 12 * i, i);
    });
    // The bus dialog's buttons and the state-save information.
    add("icon/res/AddCross.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kGreen, 4));
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
    });
    add("icon/res/BUS_Swap.png", [](QPainter &p, qreal) {
        // The two arrows run in opposite directions, one above the other.
        Arrow(p, QPointF(6, 11), QPointF(26, 11), kBlue, 2);
        Arrow(p, QPointF(26, 21), QPointF(6, 21), kTeal, 2);
    });
    // The packet list's row marks, 16 x 16: a trigger, a search hit, a
    // bookmark, and the empty cell that keeps their column aligned.
    list << Draw(QStringLiteral("icon/res/RptIcon_Trig.png"), 16, 16, [](QPainter &p, qreal) {
        // The row marks keep the 32 unit coordinates and are halved by Draw, so this 1.5 wide pen
        // comes out as 0.75 pixels.
        p.setPen(Pen(kRed.darker(130), 1.5));
        p.setBrush(kRed);
        p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(6, 4), QPointF(28, 16), QPointF(6, 28)}));
        // The letter is centred on x = 13, left of the picture's middle, where the triangle is
        // tall enough to hold it.
        Text(p, QRectF(4, 6, 18, 20), QStringLiteral("T"), 15, Qt::white);
    });
    list << Draw(QStringLiteral("icon/res/RptIcon_Find.png"), 16, 16, [](QPainter &p, qreal) {
        // A width of 4 leaves 2 pixels after halving; the pen in Magnifier would leave only 1.25.
        p.setPen(Pen(kBlue, 4));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
    });
    list << Draw(QStringLiteral("icon/res/RptIcon_Mark.png"), 16, 16, [](QPainter &p, qreal) {
        p.setPen(Pen(kGreen.darker(140), 1.5));
        p.setBrush(kGreen);
        // The point at (16, 21) cuts the notch into the ribbon's lower end.
        p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(8, 3), QPointF(24, 3), QPointF(24, 29), QPointF(16, 21), QPointF(8, 29)}));
    });
    // Draws nothing, so the picture keeps the transparent fill from Draw and only its size counts.
    list << Draw(QStringLiteral("icon/res/RptIcon_NoIcon.png"), 16, 16, [](QPainter &, qreal) {});
    add("image/res/KDN/Info.png", [](QPainter &p, qreal) {
        p.setPen(Pen(kBlue.darker(130), 1.2));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 16), 12, 12);
        Text(p, QRectF(4, 4, 24, 24), QStringLiteral("i"), 18, Qt::white);
    });
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pictures is handed over as a function and not called here: drawing text needs a running
    // QGuiApplication, which does not exist yet at this point.
    return RunArtworkWriter(argc, argv, "lapage_artwork", Pictures);
}
