/*
 * Checks a recorder of drawing items that a plug-in fills through the function pointers of an
 * LA_DRAW_CONTEXT. The calls only store pens, lines and texts; Draw() later replays them in order
 * through a QPainter, moving x by left, scale and offset. Some tests replay the items onto a small
 * image and compare single pixels or the box around the pixels of one colour. Others look at the
 * result codes and at Count(), which show whether an item was kept. MeasureFont() has to run
 * before real font widths are relied on, as a fresh painter has only default figures.
 */
#include "TestSuites.h"

#include "decode/core/DecodeTextPainter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <climits>
#include <functional>

namespace {

// qRgb() sets the alpha to 255, as pixel() returns it for an RGB32 image, so whole values can be
// compared.
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Yellow = qRgb(255, 255, 0);
// Colour words: red in the low byte.
const uint32_t RedWord = 0x0000FF, GreenWord = 0x00FF00, BlueWord = 0xFF0000, YellowWord = 0x00FFFF;

using Items = std::function<void(LA_DRAW_CONTEXT *)>;

struct Probe
{
    int x, y;
    QRgb colour;
};

// The defaults give a solid pen of the kind the recorder takes, so a test names only what it
// varies.
LA_DRAW_PEN Pen(uint32_t colour, int width, int style = LA_DRAW_STYLE_SOLID, int kind = LA_DRAW_PEN_TAKEN)
{
    return LA_DRAW_PEN{colour, width, style, kind};
}

// The items replayed onto a black 200 x 100 image without antialiasing; the
// painter's own pen (the one lines get before a pen item) is white.
struct Canvas
{
    // Declared before the painter, so it is destroyed after it: a QPainter must not outlive the
    // image it paints on.
    QImage image{200, 100, QImage::Format_RGB32};
    QPainter painter;

    Canvas()
    {
        image.fill(Black);
        painter.begin(&image);
        painter.setPen(QPen(Qt::white, 1));
        QFont font = painter.font();
        font.setPixelSize(10);
        // Without smoothing, glyph pixels have the exact text colour, which InkOf() looks for.
        font.setStyleStrategy(QFont::NoAntialias);
        // Whole-pixel advances: a long text ends where its width table says.
        font.setHintingPreference(QFont::PreferFullHinting);
        painter.setFont(font);
    }
    // Works once for each canvas: end() closes the painter, so anything that needs it, such as
    // MeasureFont(), has to come before.
    QImage Replay(DecodeTextPainter &items, int left, double scale, double offset)
    {
        items.Draw(&painter, left, scale, offset);
        painter.end();
        return image;
    }
};

// The box around the pixels of one colour; null when there are none.
QRect InkOf(const QImage &image, QRgb colour)
{
    // A default QRect is null and uniting it with a pixel gives that pixel's rectangle, so the
    // first hit needs no special case.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(QVector<Probe>)

class TestDecodeTextPainter : public QObject
{
    Q_OBJECT

private slots:
    // The plug-in's view of a fresh painter: the bounds, the style table and
    // the font figures before and after measuring.
    void testContext()
    {
        DecodeTextPainter items;
        // The pointer is taken once and read again after MeasureFont(), which updates the same
        // context in place.
        LA_DRAW_CONTEXT *c = items.Context();
        QCOMPARE(c->iSize, int32_t(sizeof(LA_DRAW_CONTEXT)));
        QCOMPARE(c->iMaxItems, 131072);
        QCOMPARE(c->iMaxText, 1048);
        QCOMPARE(c->iStyleCount, LA_DRAW_STYLE_COUNT);
        QCOMPARE(c->iFontHeight, 18);
        QCOMPARE(c->iCharWidths[0], 8);
        QCOMPARE(c->iCharWidths[255], 8);
        QCOMPARE(items.TextColor(), QColor(Qt::white));

        Canvas canvas;
        items.MeasureFont(&canvas.painter);
        const QFontMetrics metrics = canvas.painter.fontMetrics();
        QCOMPARE(c->iFontHeight, metrics.height());
        QCOMPARE(c->iCharWidths['M'], metrics.horizontalAdvance(QLatin1Char('M')));
        QCOMPARE(c->iCharWidths['i'], metrics.horizontalAdvance(QLatin1Char('i')));
        // Bytes above 127 stand for Latin-1 characters, so 0xE9 has the width of the character
        // U+00E9.
        QCOMPARE(c->iCharWidths[0xE9], metrics.horizontalAdvance(QChar(0xE9)));
        // A text's width is the plain sum of its bytes' table entries, without kerning.
        QCOMPARE(items.TextWidth("Mi"), c->iCharWidths['M'] + c->iCharWidths['i']);
    }

    void testReplay_data()
    {
        QTest::addColumn<Items>("items");
        QTest::addColumn<int>("left");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QVector<Probe>>("probes");

        QTest::newRow("segment in the pen's colour") << Items([](LA_DRAW_CONTEXT *c) {
            const LA_DRAW_PEN pen = Pen(RedWord, 1);
            c->pfnPen(c, &pen);
            c->pfnSegment(c, 10, 20, 60, 20);
        }) << 0 << 1.0 << 0.0 << QVector<Probe>{{10, 20, Red},   {35, 20, Red},   {60, 20, Red},
                                                {35, 19, Black}, {35, 21, Black}, {5, 20, Black},
                                                {65, 20, Black}};
        // The pen is ignored, so the canvas's white pen of width 1 stays; a width of 5 would have
        // coloured y = 22.
        QTest::newRow("pen of another kind is not taken") << Items([](LA_DRAW_CONTEXT *c) {
            const LA_DRAW_PEN pen = Pen(BlueWord, 5, LA_DRAW_STYLE_SOLID, 3);
            c->pfnPen(c, &pen);
            c->pfnSegment(c, 10, 20, 60, 20);
        }) << 0 << 1.0 << 0.0 << QVector<Probe>{{35, 20, White}, {35, 22, Black}};
        QTest::newRow("style from the table: none") << Items([](LA_DRAW_CONTEXT *c) {
            const LA_DRAW_PEN pen = Pen(RedWord, 1, LA_DRAW_STYLE_NONE);
            c->pfnPen(c, &pen);
            c->pfnSegment(c, 10, 20, 60, 20);
        }) << 0 << 1.0 << 0.0 << QVector<Probe>{{35, 20, Black}, {10, 20, Black}};
        // Each line goes on from the end of the one before; nothing joins the
        // last point back to the first.
        QTest::newRow("move and lines")
            << Items([](LA_DRAW_CONTEXT *c) {
                   c->pfnMoveTo(c, 10, 10);
                   c->pfnLineTo(c, 50, 10);
                   c->pfnLineTo(c, 50, 60);
               })
            << 0 << 1.0 << 0.0
            << QVector<Probe>{
                   {30, 10, White}, {50, 35, White}, {30, 35, Black}, {9, 10, Black}, {50, 61, Black}};
        // With no point to start from, the first call just sets (80, 80) and the second draws to
        // (120, 80). (40, 40) would be on a line from the origin.
        QTest::newRow("a line before any move only starts") << Items([](LA_DRAW_CONTEXT *c) {
            c->pfnLineTo(c, 80, 80);
            c->pfnLineTo(c, 120, 80);
        }) << 0 << 1.0 << 0.0 << QVector<Probe>{{100, 80, White}, {40, 40, Black}, {0, 0, Black}};
        // A closing edge from (60, 70) back to (10, 90) would pass through (35, 80), which must
        // stay black.
        QTest::newRow("polyline stays open") << Items([](LA_DRAW_CONTEXT *c) {
            const LA_DRAW_POINT points[] = {{10, 90}, {10, 70}, {60, 70}};
            c->pfnPolyline(c, points, 3);
        }) << 0 << 1.0 << 0.0 << QVector<Probe>{{10, 80, White}, {35, 70, White}, {35, 80, Black}};
        // The counts split five points into runs of 2 and 3. A join from (60, 10) to (10, 30)
        // would cross (35, 20).
        QTest::newRow("multi-polyline: runs are not joined")
            << Items([](LA_DRAW_CONTEXT *c) {
                   const int32_t counts[] = {2, 3};
                   const LA_DRAW_POINT points[] = {{10, 10}, {60, 10}, {10, 30}, {60, 30}, {60, 50}};
                   c->pfnMultiPolyline(c, counts, 2, points);
               })
            << 0 << 1.0 << 0.0
            << QVector<Probe>{
                   {35, 10, White}, {35, 30, White}, {60, 40, White}, {35, 20, Black}, {60, 20, Black}};
        // x' = (x - 20) * 2 + 10 + 20: 30 -> 50, 40 -> 70, 25 -> 40; y stays.
        QTest::newRow("x transform with scale and offset") << Items([](LA_DRAW_CONTEXT *c) {
            // (35, 40) and (25, 75) lie where the lines would be without the transform, so these
            // probes are black.
            c->pfnSegment(c, 30, 40, 40, 40);
            const LA_DRAW_POINT points[] = {{25, 60}, {25, 90}};
            c->pfnPolyline(c, points, 2);
        }) << 20 << 2.0 << 10.0 << QVector<Probe>{{50, 40, White}, {60, 40, White}, {70, 40, White},
                                                  {48, 40, Black}, {72, 40, Black}, {35, 40, Black},
                                                  {40, 75, White}, {25, 75, Black}};
        // A pen applies to the items recorded after it, so the first line keeps red.
        QTest::newRow("pen items switch in order") << Items([](LA_DRAW_CONTEXT *c) {
            const LA_DRAW_PEN red = Pen(RedWord, 1), green = Pen(GreenWord, 1);
            c->pfnPen(c, &red);
            c->pfnSegment(c, 10, 10, 60, 10);
            c->pfnPen(c, &green);
            c->pfnSegment(c, 10, 20, 60, 20);
        }) << 0 << 1.0 << 0.0 << QVector<Probe>{{35, 10, Red}, {35, 20, Green}};
    }

    void testReplay()
    {
        QFETCH(Items, items);
        QFETCH(int, left);
        QFETCH(double, scale);
        QFETCH(double, offset);
        QFETCH(QVector<Probe>, probes);
        DecodeTextPainter painter;
        // Recording needs no QPainter; the canvas is made only for the replay.
        items(painter.Context());
        Canvas canvas;
        const QImage image = canvas.Replay(painter, left, scale, offset);
        // The first wrong pixel ends the test; the message masks off the alpha and prints both
        // colours in hexadecimal.
        for (const Probe &p : probes)
            QVERIFY2(image.pixel(p.x, p.y) == p.colour,
                     qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                    .arg(p.x)
                                    .arg(p.y)
                                    .arg(image.pixel(p.x, p.y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                    .arg(p.colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
    }

    // A pen of width w draws a horizontal line w pixels high. Even widths:
    // the edges of an odd one fall on pixel centres, which the two builds
    // round apart.
    void testPenWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        // Qt draws a pen of width 0 as one pixel whatever the scale, so 0 and 1 look alike here.
        QTest::newRow("0: one pixel") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("8") << 8 << 8;
    }

    void testPenWidth()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        DecodeTextPainter items;
        LA_DRAW_CONTEXT *c = items.Context();
        const LA_DRAW_PEN pen = Pen(GreenWord, width);
        QCOMPARE(c->pfnPen(c, &pen), LA_DRAW_OK);
        c->pfnSegment(c, 10, 50, 100, 50);
        Canvas canvas;
        const QImage image = canvas.Replay(items, 0, 1.0, 0.0);
        const QRect ink = InkOf(image, Green);
        QCOMPARE(ink.height(), rows);
        // A line of even width has no middle row and may lean to either side of y = 50: a height
        // of 4 must lie within 47 to 53.
        QVERIFY(ink.top() >= 50 - rows / 2 - 1 && ink.bottom() <= 50 + rows / 2 + 1);
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            QCOMPARE(image.pixel(55, y), Green);
    }

    // A text's box starts at its point (x transformed), is as wide as the
    // width table makes the text and as high as the font height; the text
    // sits at its left, vertically centred, in the text colour, and the
    // lines after it keep their pen.
    void testText_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("left");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("boxLeft");

        // The default box (8 px a character, 18 high) is wider and higher
        // than the 10 px font: the text shows at the left and the middle.
        QTest::newRow("default widths, white") << false << false << White << 0 << 1.0 << 0.0 << 40;
        QTest::newRow("measured, colour item") << true << true << Yellow << 0 << 1.0 << 0.0 << 40;
        // (40 - 30) * 3 + 5 + 30
        QTest::newRow("transformed") << true << true << Yellow << 30 << 3.0 << 5.0 << 65;
    }

    void testText()
    {
        QFETCH(bool, measured);
        QFETCH(bool, coloured);
        QFETCH(QRgb, colour);
        QFETCH(int, left);
        QFETCH(double, scale);
        QFETCH(double, offset);
        QFETCH(int, boxLeft);
        DecodeTextPainter items;
        Canvas canvas;
        // Without measuring, the box below is built from the default figures, 3 * 8 = 24 wide and
        // 18 high.
        if (measured)
            items.MeasureFont(&canvas.painter);
        LA_DRAW_CONTEXT *c = items.Context();
        const LA_DRAW_PEN red = Pen(RedWord, 1);
        // Set before the text so that red glyphs, or a line in another colour afterwards, would
        // give a mix-up of pen and text colour away.
        c->pfnPen(c, &red);
        if (coloured)
            c->pfnTextColor(c, YellowWord);
        QCOMPARE(c->pfnText(c, 40, 30, "iii", 3), LA_DRAW_OK);
        // Runs across the whole image in each data row: with left 30, scale 3 and offset 5 its
        // ends land at -55 and 542 and are clipped to 0 and 199.
        c->pfnSegment(c, 0, 90, 199, 90);
        const QImage image = canvas.Replay(items, left, scale, offset);

        // Only the start is transformed; width and height stay those of the font, whatever the
        // scale.
        const QRect box(boxLeft, 30, items.TextWidth("iii"), items.FontHeight());
        const QRect ink = InkOf(image, colour);
        QVERIFY(!ink.isNull());
        QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside the box")
                                                   .arg(ink.x())
                                                   .arg(ink.y())
                                                   .arg(ink.width())
                                                   .arg(ink.height())));
        // Two pixels leave room for the blank edge a glyph has at its left.
        QVERIFY(ink.left() - box.left() <= 2);
        QVERIFY(qAbs(ink.center().y() - box.center().y()) <= 2);
        QCOMPARE(image.pixel(100, 90), Red);
        // The red box is exactly the line, so no glyph pixel was drawn with the pen.
        QCOMPARE(InkOf(image, Red), QRect(0, 90, 200, 1));
        QCOMPARE(items.TextColor(), QColor(colour));
    }

    // A text is read up to 1048 bytes or its 0 byte. Its tail is an "M"
    // whose box starts at x = 10 (the blanks before it lie left of the
    // image): it shows only when the bytes before it are taken whole.
    void testTextBound_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("drawn");

        // 1047 blanks and the M make exactly 1048 bytes, the most a text may have.
        QTest::newRow("1048 bytes") << QByteArray(1047, ' ') << 1048 << int(LA_DRAW_OK) << true;
        // The M is byte 1049 and is lost; the blanks before it are kept, which is why the image
        // has no ink.
        QTest::newRow("1049 bytes are cut") << QByteArray(1048, ' ') << 1049 << int(LA_DRAW_CUT) << false;
        // The length claims far more than the buffer holds, so the reading has to stop at 1048
        // bytes.
        QTest::newRow("a length far beyond") << QByteArray(1048, ' ') << INT_MAX << int(LA_DRAW_CUT) << false;
        QTest::newRow("short text whole") << QByteArray(3, ' ') << 4 << int(LA_DRAW_OK) << true;
        // The M lies behind the 0 byte; stopping there is a normal end, so the result is OK and
        // not CUT.
        QTest::newRow("0 byte ends the text") << QByteArray("  \0", 3) << 4 << int(LA_DRAW_OK) << false;
        QTest::newRow("negative length") << QByteArray(3, ' ') << -1 << int(LA_DRAW_BAD) << false;
    }

    void testTextBound()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(bool, drawn);
        const QByteArray text = head + "M";
        DecodeTextPainter items;
        Canvas canvas;
        // The start is computed from the width table, which must match the font that draws the
        // blanks.
        items.MeasureFont(&canvas.painter);
        LA_DRAW_CONTEXT *c = items.Context();
        QCOMPARE(
            c->pfnText(c, 10 - items.TextWidth(QByteArray(head.size(), ' ')), 30, text.constData(), length),
            result);
        // A cut text still counts as an item; only a refused one leaves none.
        QCOMPARE(items.Count(), result == LA_DRAW_BAD ? 0 : 1);
        const QRect ink = InkOf(canvas.Replay(items, 0, 1.0, 0.0), White);
        QCOMPARE(!ink.isNull(), drawn);
        if (drawn)
            QVERIFY(ink.left() >= 10 && ink.right() < 10 + items.CharWidth('M'));
    }

    // Item 131,073 is refused whatever its kind; the items held stay and
    // replay.
    void testItemBound()
    {
        DecodeTextPainter items;
        LA_DRAW_CONTEXT *c = items.Context();
        // x runs through 0 to 199 again and again, which keeps the items inside the image.
        for (int i = 0; i < DecodeTextPainter::MaxItems; ++i) {
            if (c->pfnSegment(c, i % 200, 5, i % 200, 6) != LA_DRAW_OK)
                QFAIL(qPrintable(QStringLiteral("item %1 refused").arg(i + 1)));
        }
        QCOMPARE(items.Count(), 131072);
        const LA_DRAW_PEN pen = Pen(RedWord, 1);
        const LA_DRAW_POINT points[] = {{1, 1}, {2, 2}};
        const int32_t counts[] = {2};
        // Pens, moves and colours use up places as well, so a full list refuses them like lines.
        QCOMPARE(c->pfnPen(c, &pen), LA_DRAW_FULL);
        QCOMPARE(c->pfnMoveTo(c, 1, 1), LA_DRAW_FULL);
        QCOMPARE(c->pfnLineTo(c, 1, 1), LA_DRAW_FULL);
        QCOMPARE(c->pfnPolyline(c, points, 2), LA_DRAW_FULL);
        QCOMPARE(c->pfnMultiPolyline(c, counts, 1, points), LA_DRAW_FULL);
        QCOMPARE(c->pfnSegment(c, 1, 1, 2, 2), LA_DRAW_FULL);
        QCOMPARE(c->pfnTextColor(c, 0), LA_DRAW_FULL);
        QCOMPARE(c->pfnText(c, 1, 1, "x", 1), LA_DRAW_FULL);
        QCOMPARE(items.Count(), 131072);
        Canvas canvas;
        const QImage image = canvas.Replay(items, 0, 1.0, 0.0);
        // (150, 5) belongs to the items held; (1, 1) is where the refused ones would have drawn.
        QCOMPARE(image.pixel(150, 5), White);
        QCOMPARE(image.pixel(1, 1), Black);
    }

    // Records outside their ranges are refused and leave no item.
    void testRefusedRecords_data()
    {
        QTest::addColumn<Items>("append");
        // Width and style are captured by value because the returned function runs after this call
        // has ended.
        const auto pen = [](int width, int style) {
            return Items([=](LA_DRAW_CONTEXT *c) {
                const LA_DRAW_PEN p = Pen(RedWord, width, style);
                QCOMPARE(c->pfnPen(c, &p), LA_DRAW_BAD);
            });
        };
        // The count is one past the last valid index of the style table.
        QTest::newRow("style past the table") << pen(1, LA_DRAW_STYLE_COUNT);
        QTest::newRow("negative style") << pen(1, -1);
        QTest::newRow("negative width") << pen(-1, LA_DRAW_STYLE_SOLID);
        QTest::newRow("width past the bound") << pen(LA_DRAW_MAX_PEN_WIDTH + 1, LA_DRAW_STYLE_SOLID);
        QTest::newRow("null pen") << Items(
            [](LA_DRAW_CONTEXT *c) { QCOMPARE(c->pfnPen(c, nullptr), LA_DRAW_BAD); });
        QTest::newRow("negative point count") << Items([](LA_DRAW_CONTEXT *c) {
            const LA_DRAW_POINT p[] = {{1, 1}};
            QCOMPARE(c->pfnPolyline(c, p, -1), LA_DRAW_BAD);
        });
        QTest::newRow("points missing")
            << Items([](LA_DRAW_CONTEXT *c) { QCOMPARE(c->pfnPolyline(c, nullptr, 2), LA_DRAW_BAD); });
        QTest::newRow("negative run") << Items([](LA_DRAW_CONTEXT *c) {
            const int32_t counts[] = {2, -1};
            const LA_DRAW_POINT p[] = {{1, 1}, {2, 2}};
            QCOMPARE(c->pfnMultiPolyline(c, counts, 2, p), LA_DRAW_BAD);
        });
        // The counts alone exceed the room. They have to be added up before a point is read, as
        // the array holds just one.
        QTest::newRow("runs beyond the point room") << Items([](LA_DRAW_CONTEXT *c) {
            const int32_t counts[] = {LA_DRAW_MAX_POINTS, 1};
            const LA_DRAW_POINT p[] = {{1, 1}};
            QCOMPARE(c->pfnMultiPolyline(c, counts, 2, p), LA_DRAW_FULL);
        });
        QTest::newRow("runs of the int32 limit") << Items([](LA_DRAW_CONTEXT *c) {
            // The sum is 4294967296, which is 0 in 32 bits, so it has to be added up in a wider
            // type or checked on the way.
            const int32_t counts[] = {INT_MAX, INT_MAX, 2};
            const LA_DRAW_POINT p[] = {{1, 1}, {2, 2}};
            QCOMPARE(c->pfnMultiPolyline(c, counts, 3, p), LA_DRAW_FULL);
        });
        QTest::newRow("null context")
            << Items([](LA_DRAW_CONTEXT *c) { QCOMPARE(c->pfnSegment(nullptr, 1, 1, 2, 2), LA_DRAW_BAD); });
    }

    void testRefusedRecords()
    {
        QFETCH(Items, append);
        DecodeTextPainter items;
        append(items.Context());
        QCOMPARE(items.Count(), 0);
    }

    // The polyline points of all items together are bounded.
    void testPointBound()
    {
        DecodeTextPainter items;
        LA_DRAW_CONTEXT *c = items.Context();
        // Half of the room; the multi-polyline below takes the other half as two quarters, so both
        // kinds draw on one total.
        QVector<LA_DRAW_POINT> points(LA_DRAW_MAX_POINTS / 2, LA_DRAW_POINT{1, 1});
        QCOMPARE(c->pfnPolyline(c, points.constData(), points.size()), LA_DRAW_OK);
        const int32_t counts[] = {LA_DRAW_MAX_POINTS / 4, LA_DRAW_MAX_POINTS / 4};
        QCOMPARE(c->pfnMultiPolyline(c, counts, 2, points.constData()), LA_DRAW_OK);
        // One point more no longer fits, while a polyline without points still does and counts as
        // an item.
        QCOMPARE(c->pfnPolyline(c, points.constData(), 1), LA_DRAW_FULL);
        QCOMPARE(c->pfnPolyline(c, points.constData(), 0), LA_DRAW_OK);
        QCOMPARE(items.Count(), 3);
    }
};

LUMIDEX_TEST_MAIN(TestDecodeTextPainter)
#include "TestDecodeTextPainter.moc"
