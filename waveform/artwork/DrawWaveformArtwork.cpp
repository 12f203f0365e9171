// Draws the waveform area's pictures at build time, so the repository holds
// only the drawing code: the side-button icons, the cursor tag strip and the
// mouse-cursor pictures. Usage: lumidex_draw_waveform_artwork <output folder>;
// every file lands at its resource path below that folder, and the resource
// list "waveform_artwork.qrc" beside them.

#include "app/artwork/ArtworkWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <functional>
#include <vector>

namespace {

// The first 16 entries of the label palette: the tag and hand colours.
const QRgb kPalette[16] = {qRgb(255, 255, 255), qRgb(155, 155, 155), qRgb(237, 28, 36),  qRgb(255, 127, 39),
                           qRgb(255, 242, 0),   qRgb(24, 234, 2),    qRgb(0, 162, 232),  qRgb(255, 60, 151),
                           qRgb(163, 73, 164),  qRgb(255, 174, 201), qRgb(255, 201, 14), qRgb(239, 228, 176),
                           qRgb(181, 230, 29),  qRgb(153, 217, 234), qRgb(112, 146, 190), qRgb(200, 191, 231)};
const QColor kOutline(50, 50, 50);

// The path is relative to the output folder; main turns each of these into a PNG entry.
struct Picture
{
    QString path;
    QImage image;
};

// The fill is needed because a new QImage holds uninitialised pixels. The premultiplied format is
// the one QPainter handles best for images with alpha.
QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Antialiasing is on for every picture, so the callbacks place one-pixel lines at half
// coordinates: a 1-wide line at x = 2.5 fills exactly the column from 2 to 3 instead of
// half-tinting two columns.
QImage Draw(int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// The lens spans 3 to 16, so its centre is (9.5, 9.5), where the bars of the minus and plus cross.
// The handle starts just outside the rim, and its round cap closes the gap.
void Magnifier(QPainter &p, bool plus)
{
    p.setPen(QPen(kOutline, 2.2));
    p.setBrush(QColor(230, 245, 255));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(QPen(kOutline, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(QColor(0, 90, 170), 2.2));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// The labels go in first; the plus or the cross is then painted over their right part.
void TwoLabels(QPainter &p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(255, 255, 196));
    p.drawRect(QRectF(2.5, 5.5, 14, 5));
    p.drawRect(QRectF(2.5, 13.5, 14, 5));
}

// The wrist points, (10, 30), (8, 22), (23, 22) and (20, 30), are the same as in ClosedHand, so
// the hand stays in place when one picture replaces the other.
QPainterPath OpenHand()
{
    QPainterPath h;
    const QPointF points[] = {{10, 30}, {8, 22},  {4, 17},  {6, 15},  {10, 18}, {10, 8},  {12, 7},
                              {13, 15}, {14, 5},  {16, 5},  {17, 15}, {18, 6},  {20, 7},  {20, 16},
                              {22, 9},  {24, 10}, {23, 22}, {20, 30}};
    h.moveTo(points[0]);
    // The loop begins with points[0] again; that line has no length and leaves the outline
    // unchanged.
    for (const QPointF &pt : points)
        h.lineTo(pt);
    h.closeSubpath();
    return h;
}

QPainterPath ClosedHand()
{
    QPainterPath h;
    const QPointF points[] = {{10, 30}, {8, 22}, {8, 14}, {11, 12}, {20, 12}, {23, 14}, {23, 22}, {20, 30}};
    h.moveTo(points[0]);
    for (const QPointF &pt : points)
        h.lineTo(pt);
    h.closeSubpath();
    return h;
}

// The tip is at (4, 2) and the shape ends at y = 23 and x = 15, which leaves the lower right free
// for the marks that Pictures adds.
QPainterPath Arrow()
{
    QPainterPath a;
    const QPointF points[] = {{4, 2}, {4, 20}, {8, 16}, {11, 23}, {13, 22}, {10, 15}, {15, 15}};
    a.moveTo(points[0]);
    for (const QPointF &pt : points)
        a.lineTo(pt);
    a.closeSubpath();
    return a;
}

// The tag strip: 11 pixels wide, one 18-pixel band per palette colour (the
// tag in its colour on black) and at y = 288 the mask band (the tag black on
// white), so that XOR colour, AND mask, XOR colour paints the tag alone.
QImage CursorTagStrip()
{
    // 306 is 17 bands of 18 rows. The format has no alpha, since the strip is combined by XOR and
    // AND on the colours alone.
    QImage image(11, 306, QImage::Format_RGB32);
    auto inside = [](int x, int y) {
        if (y <= 12)
            return true;
        // Row 13 has half = 4 and covers columns 0 to 8; row 17 has half = 0 and leaves only
        // column 4.
        const int half = 17 - y; // the point narrows to column 4
        return x >= 4 - half && x <= 4 + half;
    };
    for (int band = 0; band < 17; ++band) {
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 11; ++x) {
                const bool in = inside(x, y);
                // For a screen pixel D and tag colour C: inside the tag, D^C is masked to 0 and
                // the second XOR gives C; outside, XOR with black and AND with white leave D. This
                // needs exact black and white, so the strip is set pixel by pixel without
                // antialiasing.
                if (band < 16)
                    image.setPixel(x, band * 18 + y, in ? kPalette[band] : qRgb(0, 0, 0));
                else
                    image.setPixel(x, 288 + y, in ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
    }
    return image;
}

// A Windows cursor file (.cur) of one 32 x 32 true-colour image with its hot
// spot: ICONDIR, one entry, a bottom-up BGRA bitmap and an empty AND mask.
QByteArray CursorFile(const QImage &picture, int hotX, int hotY)
{
    // Draw yields premultiplied colours, while the cursor bitmap stores plain colour beside alpha.
    // The conversion also guarantees 32-bit pixels, which the QRgb scan lines below rely on.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    QByteArray bitmap;
    // Low byte first, as the file format demands, whatever the byte order of the build machine.
    auto put16 = [](QByteArray &b, int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    auto put32 = [&put16](QByteArray &b, qint64 v) {
        put16(b, int(v & 0xFFFF));
        put16(b, int((v >> 16) & 0xFFFF));
    };
    // The size of this header itself: three 4-byte fields, two 2-byte fields and six more 4-byte
    // fields make 40.
    put32(bitmap, 40);
    put32(bitmap, w);
    // The height counts the colour rows and the AND mask rows together, so a 32-row picture states
    // 64.
    put32(bitmap, 2 * h);
    put16(bitmap, 1);
    put16(bitmap, 32);
    // Compression, image size, both resolutions and both colour counts; zero compression means
    // plain pixels.
    for (int i = 0; i < 6; ++i)
        put32(bitmap, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bitmap.append(char(qBlue(line[x])));
            bitmap.append(char(qGreen(line[x])));
            bitmap.append(char(qRed(line[x])));
            bitmap.append(char(qAlpha(line[x])));
        }
    }
    // The mask has one bit per pixel, with rows padded to 4 bytes: 32 pixels take 4 bytes, so 32
    // rows take 128. All zero, it masks nothing out and leaves transparency to the alpha channel.
    bitmap.append(QByteArray(h * ((w + 31) / 32) * 4, '\0'));
    QByteArray file;
    put16(file, 0);
    put16(file, 2); // cursor
    put16(file, 1);
    // Width and height have one byte each in the entry, so a picture may be at most 256 pixels a
    // side; 256 is stored as 0.
    file.append(char(w));
    file.append(char(h));
    file.append(char(0));
    file.append(char(0));
    // A cursor entry holds the hot spot where an icon entry holds planes and bit depth.
    put16(file, hotX);
    put16(file, hotY);
    // For 32 x 32 this is 40 + 4096 + 128 = 4264 bytes.
    put32(file, bitmap.size());
    // The bitmap's offset: 6 bytes of file header plus one 16-byte entry. A second image would
    // move it.
    put32(file, 22);
    return file + bitmap;
}

std::vector<Picture> Pictures()
{
    std::vector<Picture> list;
    auto add = [&list](const char *path, QImage image) { list.push_back({QLatin1String(path), image}); };
    add("icon/res/ZoomIn.png", Draw(24, 24, [](QPainter &p) { Magnifier(p, true); }));
    add("icon/res/ZoomOut.png", Draw(24, 24, [](QPainter &p) { Magnifier(p, false); }));
    add("icon/res/RVO_AddLabel.png", Draw(24, 24, [](QPainter &p) {
            TwoLabels(p);
            p.setPen(QPen(QColor(0, 140, 0), 3));
            p.drawLine(QPointF(19, 8), QPointF(19, 18));
            p.drawLine(QPointF(14, 13), QPointF(24, 13));
        }));
    add("icon/res/RVO_DelLabel.png", Draw(24, 24, [](QPainter &p) {
            TwoLabels(p);
            p.setPen(QPen(QColor(200, 0, 0), 3));
            p.drawLine(QPointF(15, 9), QPointF(22, 17));
            p.drawLine(QPointF(22, 9), QPointF(15, 17));
        }));
    add("icon/res/BusStop.png", Draw(24, 24, [](QPainter &p) {
            p.setPen(QPen(QColor(120, 0, 0), 1));
            p.setBrush(QColor(220, 30, 30));
            p.drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 2, 2);
        }));
    add("icon/res/BusRefresh.png", Draw(24, 24, [](QPainter &p) {
            p.setPen(QPen(QColor(0, 110, 40), 3));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arc runs from 60 to 340 degrees, leaving the gap at the right; the arrow head
            // sits at the 60-degree end, near (16, 5).
            p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
            QPainterPath head;
            head.moveTo(14, 1);
            head.lineTo(21, 5);
            head.lineTo(14, 10);
            head.closeSubpath();
            p.fillPath(head, QColor(0, 110, 40));
        }));
    add("icon/res/AddCmt_Text.png", Draw(24, 24, [](QPainter &p) {
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(2.5, 3.5, 19, 13), 3, 3);
            QPainterPath tail;
            tail.moveTo(6, 16);
            tail.lineTo(6, 22);
            tail.lineTo(12, 16);
            tail.closeSubpath();
            p.setPen(QPen(kOutline, 1));
            p.setBrush(QColor(255, 250, 200));
            // Uniting the shapes removes the line between bubble and tail. The tail starts at y =
            // 16, inside the bubble that ends at 16.5, so the two overlap.
            p.drawPath(bubble.united(tail));
            p.setPen(QPen(QColor(90, 90, 90), 1.5));
            p.drawLine(QPointF(6, 8), QPointF(18, 8));
            p.drawLine(QPointF(6, 12), QPointF(15, 12));
        }));
    // The note windows' buttons and the picture note's placeholder.
    for (const bool pinned : {true, false}) {
        add(pinned ? "icon/res/UserCmt_Pin.png" : "icon/res/UserCmt_UnPin.png", Draw(12, 12, [pinned](QPainter &p) {
                p.setPen(QPen(kOutline, 1));
                p.setBrush(pinned ? QColor(220, 40, 40) : QColor(170, 170, 170));
                p.drawEllipse(QRectF(3, 0.5, 6, 6));
                // The needle hangs straight down when pinned and slants to the right when not.
                p.drawLine(QPointF(6, 6.5), QPointF(pinned ? 6 : 9, 11.5));
            }));
    }
    add("icon/res/UserCmt_Minimize.png", Draw(12, 12, [](QPainter &p) {
            p.setPen(QPen(kOutline, 2));
            p.drawLine(QPointF(2, 9), QPointF(10, 9));
        }));
    add("icon/res/UserPic_None.png", Draw(64, 48, [](QPainter &p) {
            p.setPen(QPen(QColor(160, 160, 160), 2));
            p.setBrush(QColor(235, 235, 235));
            p.drawRect(QRectF(4, 4, 56, 40));
            p.setBrush(QColor(190, 190, 190));
            QPainterPath hill;
            hill.moveTo(8, 40);
            hill.lineTo(24, 20);
            hill.lineTo(36, 32);
            hill.lineTo(44, 26);
            hill.lineTo(56, 40);
            hill.closeSubpath();
            p.drawPath(hill);
            p.drawEllipse(QRectF(42, 10, 8, 8));
        }));
    add("icon/res/CsrTag.png", CursorTagStrip());
    for (int k = 0; k < 16; ++k) {
        for (int closed = 0; closed < 2; ++closed) {
            // The coloured line runs the full height and is drawn first, so the white hand covers
            // its middle and it shows above and below.
            const QImage hand = Draw(32, 32, [k, closed](QPainter &p) {
                p.setPen(QPen(QColor(kPalette[k]), 3));
                p.drawLine(QPointF(16, 0), QPointF(16, 32));
                p.setPen(QPen(Qt::black, 1.2));
                p.setBrush(Qt::white);
                p.drawPath(closed ? ClosedHand() : OpenHand());
            });
            // Colour 3 gives HAND3.png for the open hand and DHAND3.png for the closed one, 32
            // files in all. The number is the palette index, so reordering kPalette changes which
            // file has which colour.
            const QString path = QStringLiteral("Cursor/res/Cursor/%1%2.png").arg(closed ? "DHAND" : "HAND").arg(k);
            list.push_back({path, hand});
        }
    }
    add("Cursor/res/Cursor/Cur_Insert.png", Draw(32, 32, [](QPainter &p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPath(Arrow());
            p.setPen(QPen(QColor(0, 120, 220), 3));
            p.drawLine(QPointF(14, 26), QPointF(30, 26));
        }));
    add("Cursor/res/Cursor/Cur_Combine.png", Draw(32, 32, [](QPainter &p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPath(Arrow());
            p.setPen(QPen(QColor(0, 120, 220), 3));
            p.drawLine(QPointF(22, 18), QPointF(22, 30));
            p.drawLine(QPointF(16, 24), QPointF(28, 24));
        }));
    return list;
}

// The shape is symmetric about (16, 16), the hot spot main passes to CursorFile, so a changed
// outline needs the hot spot checked too.
QImage UpDownArrow()
{
    return Draw(32, 32, [](QPainter &p) {
        QPainterPath a;
        const QPointF points[] = {{16, 2},  {22, 10}, {18, 10}, {18, 22}, {22, 22},
                                  {16, 30}, {10, 22}, {14, 22}, {14, 10}, {10, 10}};
        a.moveTo(points[0]);
        for (const QPointF &pt : points)
            a.lineTo(pt);
        a.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(a);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    return RunArtworkWriter(argc, argv, "waveform_artwork", [] {
        QVector<ArtworkPicture> pictures;
        for (const Picture &picture : Pictures())
            pictures << ArtworkPicture{picture.path, picture.image, "PNG", {}};
        // The cursor comes as finished file bytes, with no image and no format name; the PNG
        // entries above do the reverse and leave the bytes empty.
        pictures << ArtworkPicture{QStringLiteral("Cursor/res/Cursor/curud.cur"), QImage(), nullptr,
                                   CursorFile(UpDownArrow(), 16, 16)};
        return pictures;
    });
}
