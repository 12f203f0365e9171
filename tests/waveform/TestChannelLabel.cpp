/*
 * Paints a ChannelLabel into an image and reads single pixels back, or asks its hit functions
 * about points. The tests resize a label to 120 x 40 and set its public flags directly; Render and
 * At then give the colours to compare. The coordinates are written for that size, so a change of
 * size or layout needs new numbers in the tables.
 */
#include "TestSuites.h"

#include "waveform/ui/ChannelLabel.h"

#include <QtTest>

// The name widget of a waveform row: its colours by kind and state, the
// expand triangle, the glitch mark and the two hit tests.
class TestChannelLabel : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void glitchMark();
    void hitTests_data();
    void hitTests();
};

namespace {

// render() paints the widget without showing it. A new QImage holds undefined pixels, so what At
// reads is whatever render() filled in.
QImage Render(ChannelLabel &label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);
    return image;
}

// The top byte is cut off because qRgb() sets it to 0xFF; the expected colours are masked the same
// way before they are compared.
QRgb At(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

void TestChannelLabel::colours_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("expandable");
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("triangle"); // 0: none drawn
    QTest::newRow("channel") << false << false << "" << qRgb(240, 240, 240) << QRgb(0);
    // qRgb(0, 0, 0) is 0xFF000000 and not 0, so a black triangle stays distinct from the QRgb(0)
    // that stands for none.
    QTest::newRow("bus") << false << true << "" << qRgb(255, 255, 196) << qRgb(0, 0, 0);
    QTest::newRow("decode") << false << true << "I2C" << qRgb(200, 255, 255) << qRgb(0, 0, 0);
    QTest::newRow("selected bus") << true << true << "" << qRgb(0, 0, 255) << qRgb(255, 255, 255);
}

void TestChannelLabel::colours()
{
    QFETCH(bool, selected);
    QFETCH(bool, expandable);
    QFETCH(QString, decoder);
    QFETCH(QRgb, background);
    QFETCH(QRgb, triangle);
    ChannelLabel label;
    label.resize(120, 40);
    label.SetTexts(QStringLiteral("L"), decoder);
    label.selected = selected;
    label.expandable = expandable;
    const QImage image = Render(label);
    QCOMPARE(At(image, 60, 2), background & 0xFFFFFF);
    // The collapsed triangle points right from x 4 to 11 in its box at (5, 14).
    const QRgb inside = At(image, 5 + 6, 14 + 6);
    // Without a triangle the same pixel must show the background, which proves that nothing was
    // drawn there.
    if (triangle)
        QCOMPARE(inside, triangle & 0xFFFFFF);
    else
        QCOMPARE(inside, background & 0xFFFFFF);
}

void TestChannelLabel::glitchMark()
{
    ChannelLabel label;
    label.resize(120, 40);
    QVERIFY(At(Render(label), 3, 3) != (qRgb(255, 0, 0) & 0xFFFFFF));
    label.glitch = true;
    const QImage image = Render(label);
    QCOMPARE(At(image, 2, 2), qRgb(255, 0, 0) & 0xFFFFFF);
    QCOMPARE(At(image, 5, 5), qRgb(255, 0, 0) & 0xFFFFFF);
    // Red from (2, 2) to (5, 5) but not at (6, 6) pins the lower right end of the mark.
    QVERIFY(At(image, 6, 6) != (qRgb(255, 0, 0) & 0xFFFFFF));
}

void TestChannelLabel::hitTests_data()
{
    QTest::addColumn<bool>("expandable");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("expandBox");
    QTest::addColumn<bool>("settingsBox");
    // 120 x 40: the expand box is 5..16 x 14..25, the settings box 107..116 x 2..11.
    QTest::newRow("in the expand box") << true << true << QPoint(10, 20) << true << false;
    // (16, 25) is the last pixel of the box in both directions, so the edges count as inside.
    QTest::newRow("the expand box ignores the flag") << false << false << QPoint(16, 25) << true << false;
    QTest::newRow("outside both") << true << true << QPoint(60, 20) << false << false;
    QTest::newRow("settings box") << true << true << QPoint(110, 5) << false << true;
    // The settings box needs both flags: this row clears one, the next row the other.
    QTest::newRow("settings box, not editable") << true << false << QPoint(110, 5) << false << false;
    QTest::newRow("settings box, not expandable") << false << true << QPoint(110, 5) << false << false;
}

void TestChannelLabel::hitTests()
{
    QFETCH(bool, expandable);
    QFETCH(bool, editable);
    QFETCH(QPoint, point);
    QFETCH(bool, expandBox);
    QFETCH(bool, settingsBox);
    ChannelLabel label;
    label.resize(120, 40);
    label.expandable = expandable;
    label.editable = editable;
    QCOMPARE(label.HitExpandBox(point), expandBox);
    QCOMPARE(label.HitSettingsBox(point), settingsBox);
}

LUMIDEX_TEST_MAIN(TestChannelLabel)
#include "TestChannelLabel.moc"
