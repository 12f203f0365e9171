// Draws the shell's icons and pictures at build time, so the repository holds
// only the drawing code. Usage: lumidex_draw_shell_artwork <output folder>; every
// file lands at its resource path below that folder.

#include "app/artwork/ArtworkWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <utility>

namespace {

// These four colours are shared: kOutline, for one, edges the document, the table and the wave
// panel, so a change shows in many pictures at once.
const QColor kTeal(0, 128, 128);
const QColor kDeepBlue(30, 80, 160);
const QColor kPaper(250, 250, 245);
const QColor kOutline(60, 60, 60);

using Drawing = std::function<void(QPainter &, const QSizeF &)>;

// One row of the picture table. main creates a canvas of width by height pixels, hands draw a
// painter on it together with the same size, and passes the result on under path.
struct Artwork
{
    // The suffix matters twice: the picture is saved in the format it names, and main gives a path
    // ending in ".bmp" an opaque canvas instead of a transparent one.
    const char *path;
    int width;
    int height;
    Drawing draw;
};

// Round caps reach half the pen width past a line's end points, so a stroke near the canvas edge
// must leave that much room.
QPen pen(const QColor &colour, qreal width)
{
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A logic trace across the rectangle: high and low levels at the given
// fractions of the width.
void drawSquareWave(QPainter &p, const QRectF &r, const QVector<qreal> &edges, const QColor &colour, qreal w)
{
    // The trace starts low; each edge adds a run at the present level and then a vertical step to
    // the other one. Edges must ascend from 0 to 1, or the line doubles back. With r from x = 0 to
    // 100, {0.2, 0.6} is low to 20, high to 60 and low to 100; an odd number of edges ends high.
    QPainterPath path;
    bool high = false;
    const qreal yHigh = r.top(), yLow = r.bottom();
    path.moveTo(r.left(), yLow);
    for (qreal e : edges) {
        const qreal x = r.left() + e * r.width();
        path.lineTo(x, high ? yHigh : yLow);
        high = !high;
        path.lineTo(x, high ? yHigh : yLow);
    }
    path.lineTo(r.right(), high ? yHigh : yLow);
    p.setPen(pen(colour, w));
    // drawPath fills even an open path with the current brush, and drawAppIcon and drawWaveIcon
    // arrive here with the brush of their panel still set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The top right corner is cut off by the slant from (0.62, 0.08) to (0.8, 0.26). The pen and brush
// stay set afterwards, so a caller that draws on top sets its own.
void drawDocument(QPainter &p, const QSizeF &s)
{
    const qreal w = s.width(), h = s.height();
    QPainterPath page;
    page.moveTo(w * 0.2, h * 0.08);
    page.lineTo(w * 0.62, h * 0.08);
    page.lineTo(w * 0.8, h * 0.26);
    page.lineTo(w * 0.8, h * 0.92);
    page.lineTo(w * 0.2, h * 0.92);
    page.closeSubpath();
    p.setPen(pen(kOutline, w / 24));
    p.setBrush(kPaper);
    p.drawPath(page);
}

// arm runs from the centre to one end, before the round cap. With arm = 3.5 the stroke is about
// 1.6 wide and reaches about 4.3 from the centre.
void drawPlus(QPainter &p, const QPointF &c, qreal arm, const QColor &colour)
{
    p.setPen(pen(colour, arm / 2.2));
    p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
    p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
}

// The back with its tab comes first because the slanted front overlaps its lower part.
void drawFolder(QPainter &p, const QSizeF &s)
{
    const qreal w = s.width(), h = s.height();
    QPainterPath back;
    back.moveTo(w * 0.08, h * 0.25);
    back.lineTo(w * 0.38, h * 0.25);
    back.lineTo(w * 0.46, h * 0.33);
    back.lineTo(w * 0.92, h * 0.33);
    back.lineTo(w * 0.92, h * 0.85);
    back.lineTo(w * 0.08, h * 0.85);
    back.closeSubpath();
    p.setPen(pen(QColor(150, 110, 20), w / 24));
    p.setBrush(QColor(240, 190, 70));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(w * 0.16, h * 0.45);
    front.lineTo(w * 0.98, h * 0.45);
    front.lineTo(w * 0.86, h * 0.85);
    front.lineTo(w * 0.04, h * 0.85);
    front.closeSubpath();
    p.setBrush(QColor(252, 214, 110));
    p.drawPath(front);
}

// rows includes the coloured head and must be at least 1, since the height is divided by it.
// PA_128Icon, 92 pixels high with 6 rows, gets rows of about 15.3 pixels.
void drawTable(QPainter &p, const QRectF &r, int rows, int columns, const QColor &head)
{
    p.setPen(pen(kOutline, r.width() / 28));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const qreal rowH = r.height() / rows;
    // Filled before the grid lines, or the head would hide the column lines in its row.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), rowH), head);
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(r.left(), r.top() + i * rowH), QPointF(r.right(), r.top() + i * rowH));
    for (int i = 1; i < columns; ++i) {
        const qreal x = r.left() + i * r.width() / columns;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    // The head fill has covered the inner half of the frame, so the frame is drawn again, without
    // a brush to keep the cells intact.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void drawGear(QPainter &p, const QPointF &c, qreal radius, const QColor &colour)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // The circle is split into 16 steps: i = 1 lies at 22.5 degrees and 0.78 of the radius, i
        // = 2 at 45 degrees and the full radius, and so on, which gives eight points.
        const qreal a = M_PI * i / teeth;
        const qreal r = (i % 2) ? radius * 0.78 : radius;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(c, radius * 0.32, radius * 0.32);
    // Under the odd-even rule the ellipse inside the outline counts as outside again, so the hub
    // stays open and shows what was painted beneath.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(colour.darker(140), radius / 10));
    p.setBrush(colour);
    p.drawPath(gear);
}

// Works from the width alone and so expects a square. The ring is centred in that square, which
// the hands in LoadLastEnv.png rely on.
void drawCircularArrow(QPainter &p, const QSizeF &s, const QColor &colour)
{
    const qreal w = s.width();
    const QRectF ring(w * 0.18, w * 0.18, w * 0.64, w * 0.64);
    p.setPen(pen(colour, w / 9));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at the top (90) and runs 290 degrees round to 20, leaving a gap of 70 degrees at the
    // upper right.
    p.drawArc(ring, 90 * 16, 290 * 16);
    QPainterPath head;
    // The base of the head is centred on the ring's top point, (0.5, 0.18), and the tip points
    // right into the gap, so the arrow reads as clockwise.
    head.moveTo(w * 0.5, w * 0.04);
    head.lineTo(w * 0.68, w * 0.18);
    head.lineTo(w * 0.5, w * 0.32);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void drawAppIcon(QPainter &p, const QSizeF &s)
{
    const qreal w = s.width();
    // Gradient points are in the painter's coordinates, not relative to the shape, so the blend
    // runs from y = 0 to y = w.
    QLinearGradient g(0, 0, 0, w);
    g.setColorAt(0, QColor(40, 170, 170));
    g.setColorAt(1, kTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(w * 0.04, w * 0.04, w * 0.92, w * 0.92), w * 0.18, w * 0.18);
    drawSquareWave(p, QRectF(w * 0.16, w * 0.22, w * 0.68, w * 0.2), {0.15, 0.4, 0.55, 0.8}, Qt::white,
                   w / 16);
    // Three edges here against four above: this trace ends high at the right, the white one low.
    drawSquareWave(p, QRectF(w * 0.16, w * 0.58, w * 0.68, w * 0.2), {0.3, 0.45, 0.7}, QColor(255, 230, 120),
                   w / 16);
}

// The traces lie at 0.2 to 0.38, 0.45 to 0.59 and 0.66 to 0.8 of the height, inside the panel's
// 0.1 to 0.9. Strokes scale with the width, so the same code serves 32 and 128 pixels.
void drawWaveIcon(QPainter &p, const QSizeF &s, const QColor &colour)
{
    const qreal w = s.width(), h = s.height();
    p.setPen(pen(kOutline, w / 32));
    p.setBrush(QColor(235, 245, 255));
    p.drawRoundedRect(QRectF(w * 0.06, h * 0.1, w * 0.88, h * 0.8), w * 0.08, w * 0.08);
    drawSquareWave(p, QRectF(w * 0.14, h * 0.2, w * 0.72, h * 0.18), {0.1, 0.3, 0.5, 0.7, 0.9}, colour,
                   w / 18);
    drawSquareWave(p, QRectF(w * 0.14, h * 0.45, w * 0.72, h * 0.14), {0.2, 0.6}, colour.darker(130), w / 18);
    drawSquareWave(p, QRectF(w * 0.14, h * 0.66, w * 0.72, h * 0.14), {0.05, 0.15, 0.45, 0.55, 0.85}, colour,
                   w / 18);
}

// pixelSize is the largest size tried; it drops a pixel at a time until the text fits the width of
// r or 6 is reached, where it may still be too wide. The height is not checked, so r must be tall
// enough.
void drawText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, bool bold,
              const QColor &colour, Qt::Alignment align = Qt::AlignCenter)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Smaller rather than cut: the fonts of the building machine decide
    // how wide the text comes out.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > r.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, int(align), text);
}

// Built on the first call and handed out by reference. main draws the rows in this order, and
// paths must differ, or a later picture overwrites an earlier file. Drawings given in fractions of
// s follow a changed size; those with plain pixel numbers fit just the size in their row.
const QVector<Artwork> &artworks()
{
    static const QVector<Artwork> list = {
        {"icon/res/KDN/VK3K/VK3K_AP_ZEK.png", 64, 64, drawAppIcon},
        {"icon/res/RVO_AP.png", 32, 32, drawAppIcon},
        {"icon/res/RVO_New.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             drawDocument(p, s);
             drawPlus(p, QPointF(s.width() * 0.5, s.height() * 0.58), s.width() * 0.16, QColor(0, 150, 60));
         }},
        {"icon/res/RVO_Open.png", 32, 32, drawFolder},
        {"icon/res/RVO_Save.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(pen(kOutline, w / 24));
             p.setBrush(kDeepBlue);
             p.drawRoundedRect(QRectF(w * 0.12, w * 0.12, w * 0.76, w * 0.76), w * 0.06, w * 0.06);
             // The pen stays as set, so both panels get the same outline as the body they are
             // painted over.
             p.setBrush(Qt::white);
             p.drawRect(QRectF(w * 0.26, w * 0.12, w * 0.48, w * 0.3));
             p.setBrush(QColor(200, 200, 200));
             p.drawRect(QRectF(w * 0.24, w * 0.56, w * 0.52, w * 0.32));
         }},
        {"icon/res/RVO_Close.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(pen(QColor(200, 30, 30), w / 7));
             p.drawLine(QPointF(w * 0.25, w * 0.25), QPointF(w * 0.75, w * 0.75));
             p.drawLine(QPointF(w * 0.75, w * 0.25), QPointF(w * 0.25, w * 0.75));
         }},
        {"icon/res/RVO_Clear.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             drawDocument(p, s);
             const qreal w = s.width();
             p.setPen(pen(QColor(200, 30, 30), w / 10));
             p.drawLine(QPointF(w * 0.3, w * 0.8), QPointF(w * 0.72, w * 0.36));
         }},
        {"icon/res/RVO_Connect.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(pen(kOutline, w / 24));
             p.setBrush(QColor(120, 120, 120));
             p.drawRoundedRect(QRectF(w * 0.16, w * 0.34, w * 0.34, w * 0.32), w * 0.05, w * 0.05);
             p.setPen(pen(kOutline, w / 12));
             // The prongs start at the body's right edge, 0.16 + 0.34 = 0.5, and the cable below
             // ends at its left edge, 0.16, so the parts join without a gap.
             p.drawLine(QPointF(w * 0.5, w * 0.42), QPointF(w * 0.7, w * 0.42));
             p.drawLine(QPointF(w * 0.5, w * 0.58), QPointF(w * 0.7, w * 0.58));
             p.setPen(pen(kTeal, w / 12));
             p.drawLine(QPointF(w * 0.04, w * 0.5), QPointF(w * 0.16, w * 0.5));
         }},
        {"icon/res/RVO_Option.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             drawGear(p, QPointF(s.width() / 2, s.height() / 2), s.width() * 0.4, QColor(150, 150, 160));
         }},
        {"icon/res/RVO_About.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(Qt::NoPen);
             p.setBrush(kDeepBlue);
             p.drawEllipse(QRectF(w * 0.08, w * 0.08, w * 0.84, w * 0.84));
             p.setBrush(Qt::white);
             // The dot's diameter, 2 x 0.07, equals the stem's width of 0.14, and both are centred
             // on 0.5.
             p.drawEllipse(QPointF(w * 0.5, w * 0.3), w * 0.07, w * 0.07);
             p.drawRoundedRect(QRectF(w * 0.43, w * 0.43, w * 0.14, w * 0.34), w * 0.04, w * 0.04);
         }},
        {"icon/res/RVO_Run.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             QPainterPath tri;
             tri.moveTo(w * 0.28, w * 0.18);
             tri.lineTo(w * 0.82, w * 0.5);
             tri.lineTo(w * 0.28, w * 0.82);
             tri.closeSubpath();
             p.setPen(pen(QColor(0, 110, 40), w / 20));
             p.setBrush(QColor(40, 180, 70));
             p.drawPath(tri);
         }},
        {"icon/res/RVO_Stop.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(pen(QColor(140, 20, 20), w / 20));
             p.setBrush(QColor(215, 45, 45));
             p.drawRoundedRect(QRectF(w * 0.22, w * 0.22, w * 0.56, w * 0.56), w * 0.06, w * 0.06);
         }},
        {"icon/res/RVO_Pause.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(230, 160, 20));
             // The bars cover 0.24 to 0.42 and 0.58 to 0.76, which leaves the same margin of 0.24
             // on both sides.
             p.drawRoundedRect(QRectF(w * 0.24, w * 0.2, w * 0.18, w * 0.6), w * 0.04, w * 0.04);
             p.drawRoundedRect(QRectF(w * 0.58, w * 0.2, w * 0.18, w * 0.6), w * 0.04, w * 0.04);
         }},
        {"icon/res/RVO_Protocol.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(pen(kOutline, w / 20));
             // Drawn before the boxes, which hide it except in the gaps: boxes 0.24 wide at steps
             // of 0.3 leave 0.06 between them, about 1.9 pixels at 32.
             p.drawLine(QPointF(w * 0.22, w * 0.5), QPointF(w * 0.78, w * 0.5));
             p.setBrush(kTeal);
             for (qreal x : {0.08, 0.38, 0.68})
                 p.drawRect(QRectF(w * x, w * 0.36, w * 0.24, w * 0.28));
         }},
        {"icon/res/RVO_ProtocolCfg.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             const qreal w = s.width();
             p.setPen(pen(kOutline, w / 20));
             p.setBrush(kTeal);
             p.drawRect(QRectF(w * 0.08, w * 0.12, w * 0.3, w * 0.26));
             p.drawRect(QRectF(w * 0.08, w * 0.52, w * 0.3, w * 0.26));
             p.drawLine(QPointF(w * 0.23, w * 0.38), QPointF(w * 0.23, w * 0.52));
             // The gear's points span 0.42 to 0.94 of the width, to the right of the boxes, which
             // end at 0.38.
             drawGear(p, QPointF(w * 0.68, w * 0.62), w * 0.26, QColor(150, 150, 160));
         }},
        {"icon/res/RVO_LARpt.png", 32, 32,
         [](QPainter &p, const QSizeF &s) { drawWaveIcon(p, s, kDeepBlue); }},
        {"icon/res/RVO_PARpt.png", 32, 32,
         [](QPainter &p, const QSizeF &s) {
             drawTable(p, QRectF(s.width() * 0.1, s.height() * 0.14, s.width() * 0.8, s.height() * 0.72), 4,
                       3, QColor(155, 199, 187));
         }},
        {"icon/res/RVO_Refresh.png", 32, 32,
         [](QPainter &p, const QSizeF &s) { drawCircularArrow(p, s, QColor(0, 140, 70)); }},
        {"icon/res/NewPA.png", 20, 20,
         [](QPainter &p, const QSizeF &s) {
             // These are pixel positions for the 20 x 20 canvas. The plus comes second to lie over
             // the table's corner, and its caps end at about 19.3, just inside the canvas.
             drawTable(p, QRectF(1, 3, 13, 12), 3, 2, QColor(155, 199, 187));
             drawPlus(p, QPointF(15, 15), 3.5, QColor(0, 150, 60));
         }},
        {"icon/res/NewLA.png", 20, 20,
         [](QPainter &p, const QSizeF &s) {
             drawSquareWave(p, QRectF(1, 4, 13, 7), {0.25, 0.5, 0.75}, kDeepBlue, 1.6);
             drawPlus(p, QPointF(15, 15), 3.5, QColor(0, 150, 60));
         }},
        {"image/res/PA_128Icon.png", 128, 128,
         [](QPainter &p, const QSizeF &s) {
             drawTable(p, QRectF(10, 18, 108, 92), 6, 4, QColor(155, 199, 187));
         }},
        {"image/res/LA_128Icon.png", 128, 128,
         [](QPainter &p, const QSizeF &s) { drawWaveIcon(p, s, kDeepBlue); }},
        {"image/res/LoadLastEnv.png", 64, 64,
         [](QPainter &p, const QSizeF &s) {
             drawCircularArrow(p, s, kDeepBlue);
             const qreal w = s.width();
             p.setPen(pen(kOutline, w / 20));
             // Both hands start at the ring's centre and are at most 0.18 of the width long; the
             // ring's inner edge lies about 0.26 away.
             p.drawLine(QPointF(w * 0.5, w * 0.5), QPointF(w * 0.5, w * 0.32));
             p.drawLine(QPointF(w * 0.5, w * 0.5), QPointF(w * 0.64, w * 0.58));
         }},
        {"image/res/startup_VK3K.png", 480, 300,
         [](QPainter &p, const QSizeF &s) {
             const QRectF r(0, 0, s.width(), s.height());
             QLinearGradient g(r.topLeft(), r.bottomRight());
             g.setColorAt(0, QColor(201, 229, 229));
             g.setColorAt(1, QColor(120, 190, 190));
             p.setPen(pen(kTeal, 2));
             p.setBrush(g);
             // Drawn in by 1 pixel because half of the 2-pixel pen falls outside the rectangle and
             // would be cut off at the canvas edge.
             p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 16, 16);
             for (int i = 0; i < 4; ++i) {
                 const qreal y = 120 + i * 28;
                 // The shifts by i make the traces differ but must keep the edges ascending: i = 3
                 // gives 0.14, 0.2, 0.44, 0.5, 0.7 and 0.86. At i = 5 the third edge, 0.52, would
                 // pass the fourth.
                 drawSquareWave(p, QRectF(30, y, 420, 14),
                                {0.05 + 0.03 * i, 0.2, 0.32 + 0.04 * i, 0.5, 0.7, 0.86},
                                i % 2 ? kDeepBlue : kTeal, 2.5);
             }
             drawText(p, QRectF(0, 24, s.width(), 60), QStringLiteral("LUMIDEX"), 48, true, kDeepBlue);
             drawText(p, QRectF(0, 80, s.width(), 24), QStringLiteral("Logic and Protocol Analyzer"), 16,
                      false, kOutline);
         }},
        {"image/res/ZEKlogo.png", 220, 64,
         [](QPainter &p, const QSizeF &s) {
             drawAppIcon(p, QSizeF(s.height(), s.height()));
             // The text box starts 8 pixels after the square emblem, at 72, and is 220 - 64 - 8 =
             // 148 wide, so it ends at the canvas edge.
             drawText(p, QRectF(s.height() + 8, 0, s.width() - s.height() - 8, s.height()),
                      QStringLiteral("LUMIDEX"), 34, true, kDeepBlue, Qt::AlignVCenter | Qt::AlignLeft);
         }},
        // Shared by the waveform labels, the page toolbar and the trigger
        // editors, so it lives with the kit all of them stand on.
        {"icon/res/RVO_BN_ADV.png", 10, 10,
         [](QPainter &p, const QSizeF &) {
             p.setPen(pen(kOutline, 1.2));
             p.setBrush(QColor(150, 150, 150));
             p.drawEllipse(QRectF(1.5, 1.5, 7, 7));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(3.5, 3.5, 3, 3));
         }},
        // Move to a cursor: the cursor (a bar under its tag) and an arrow
        // running to it.
        {"icon/res/RVO_MOVE_TO.png", 32, 32,
         [](QPainter &p, const QSizeF &) {
             const QColor cursor(0, 162, 232);
             p.setPen(pen(cursor, 2));
             // The bar starts where the tag ends, at y = 8, and x = 25 is the middle of the tag's
             // 21 to 29.
             p.drawLine(QPointF(25, 8), QPointF(25, 29));
             p.setPen(Qt::NoPen);
             p.setBrush(cursor);
             p.drawRect(QRectF(21, 2, 8, 6));
             p.setPen(pen(kOutline, 2.4));
             // With its cap the shaft reaches 16.2, hidden under the head that starts at 14. The
             // head's tip at 21 stops 3 pixels short of the bar.
             p.drawLine(QPointF(3, 18), QPointF(15, 18));
             p.setPen(Qt::NoPen);
             p.setBrush(kOutline);
             p.drawPolygon(QPolygonF({QPointF(21, 18), QPointF(14, 13), QPointF(14, 23)}));
         }},
        {"image/res/logo-new.bmp", 120, 120,
         [](QPainter &p, const QSizeF &s) {
             // Replaces the white ground that main gives a ".bmp" canvas.
             p.fillRect(QRectF(QPointF(0, 0), s), QColor(201, 229, 229));
             drawTable(p, QRectF(14, 20, 92, 80), 5, 3, QColor(155, 199, 187));
         }},
    };
    return list;
}

// The comparison signs of the value editors' buttons and the bound signs of
// the range edits, 16 x 16 black strokes: equal, not equal, greater, less
// or equal, greater or equal. The four comparison signs are also named
// without the file suffix, as the trigger editors load them.
ArtworkPicture ComparisonSign(const char *name, const std::function<void(QPainter &)> &strokes, bool plainName)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the strokes cover just a few of them.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image goes into the result. A new painter has no
        // brush, so the open path of DrawAngle is stroked but not filled.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(Qt::black, 1.5));
        strokes(p);
    }
    const QString path = QStringLiteral("image/res/") + QLatin1String(name);
    // The format is named because a path without a suffix gives QImage nothing to choose by.
    return ArtworkPicture{plainName ? path : path + QStringLiteral(".png"), image, "PNG", {}};
}

// The tip sits halfway between top and bottom, and its side of open sets the direction: open 4,
// tip 12, top 3 and bottom 13 run from (4, 3) over (12, 8) to (4, 13), the greater sign.
void DrawAngle(QPainter &p, qreal open, qreal tip, qreal top, qreal bottom)
{
    QPainterPath angle;
    angle.moveTo(open, top);
    angle.lineTo(tip, (top + bottom) / 2);
    angle.lineTo(open, bottom);
    p.drawPath(angle);
}

QVector<ArtworkPicture> ComparisonSigns()
{
    const auto equ = [](QPainter &p) {
        p.drawLine(QPointF(3, 5.5), QPointF(13, 5.5));
        p.drawLine(QPointF(3, 10.5), QPointF(13, 10.5));
    };
    const auto neq = [equ](QPainter &p) {
        equ(p);
        p.drawLine(QPointF(10.5, 2), QPointF(5.5, 14));
    };
    const auto gre = [](QPainter &p) { DrawAngle(p, 4, 12, 3, 13); };
    const auto leq = [](QPainter &p) {
        // The angle ends at 10.5 to leave room for the bar: with strokes 1.5 wide it reaches about
        // 11.25, and the bar begins at 12.75.
        DrawAngle(p, 13, 3, 2.5, 10.5);
        p.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
    };
    const auto geq = [](QPainter &p) {
        DrawAngle(p, 3, 13, 2.5, 10.5);
        p.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
    };
    QVector<ArtworkPicture> signs;
    const std::pair<const char *, std::function<void(QPainter &)>> comparisons[] = {
        {"RVO_EQU", equ}, {"RVO_NEQ", neq}, {"RVO_GRE", gre}, {"RVO_LEQ", leq}};
    for (const auto &sign : comparisons) {
        signs << ComparisonSign(sign.first, sign.second, false);
        signs << ComparisonSign(sign.first, sign.second, true);
    }
    signs << ComparisonSign("RVO_GEQ", geq, false);
    return signs;
}

} // namespace

// Drawing happens inside the callback, so a wrong argument count ends the program before a picture
// is made. The comparison signs come first in the resource list.
int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "shell_artwork", [] {
        QVector<ArtworkPicture> pictures = ComparisonSigns();
        for (const Artwork &art : artworks()) {
            const bool bmp = QByteArray(art.path).endsWith(".bmp");
            // RGB32 has no alpha channel and cannot hold a transparent ground, hence white for
            // bitmaps. The suffix test is case-sensitive.
            QImage image(art.width, art.height, bmp ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            image.fill(bmp ? Qt::white : Qt::transparent);
            {
                // A fresh painter for each picture keeps the pen, brush and font left by one
                // drawing from reaching the next.
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                art.draw(painter, QSizeF(art.width, art.height));
            }
            pictures << ArtworkPicture{QLatin1String(art.path), image, nullptr, {}};
        }
        return pictures;
    });
}
