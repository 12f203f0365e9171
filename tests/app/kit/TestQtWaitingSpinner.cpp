/*
 * Checks the spinner's defaults, its colour formula, its counter and its geometry, then the
 * overlay that carries one. The counter is advanced by calling rotate directly, and no event loop
 * runs in between, so the spinner's own timer adds no steps. Size and timer interval are derived
 * values that the setters must keep up to date.
 */
#include "TestSuites.h"

#include "app/kit/QtWaitingSpinner.h"
#include "app/kit/VxBusyWidget.h"

#include <QtTest>

class TestQtWaitingSpinner : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void lineColor_data();
    void lineColor();
    void startStopAndRotate();
    void settersResizeAroundTheTopLeftCorner();
    void busyOverlayCoversItsParent();
};

void TestQtWaitingSpinner::construction()
{
    QWidget parent;
    QtWaitingSpinner spinner(&parent);
    QCOMPARE(spinner.Color(), QColor(Qt::black));
    QCOMPARE(spinner.Roundness(), 70.0);
    QCOMPARE(spinner.MinTrailOpacity(), 15.0);
    QCOMPARE(spinner.TrailFadePercent(), 70.0);
    QCOMPARE(spinner.LineCount(), 12);
    // Twice the sum of inner radius and line length: 2 * (10 + 15).
    QCOMPARE(spinner.size(), QSize(50, 50));
    // 1000 ms shared by 12 lines at one revolution per second is 83.3, cut to 83.
    QCOMPARE(spinner.TimerInterval(), 83);
    QVERIFY(spinner.isHidden());
    QVERIFY(!spinner.IsSpinning());
}

void TestQtWaitingSpinner::lineColor_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<double>("alpha");

    // 12 lines, trail fade 70: the threshold is 8.
    const double step = (1.0 - 0.15) / 9;
    // Each line further back loses 0.85 / 9, about 0.094: distance 1 gives 0.906 and distance 8
    // gives 0.244. A ninth step would reach 0.15 exactly, and from there on the value stays at
    // that minimum.
    QTest::newRow("leading line") << 0 << 1.0;
    QTest::newRow("one behind") << 1 << 1.0 - step;
    QTest::newRow("eight behind") << 8 << 1.0 - 8 * step;
    QTest::newRow("nine behind") << 9 << 0.15;
    QTest::newRow("eleven behind") << 11 << 0.15;
}

void TestQtWaitingSpinner::lineColor()
{
    QFETCH(int, distance);
    QFETCH(double, alpha);
    const QColor blue(0, 162, 232);
    const QColor c = QtWaitingSpinner::LineColor(distance, 12, 70.0, 15.0, blue);
    QVERIFY2(qAbs(c.alphaF() - alpha) < 0.005, qPrintable(QString::number(c.alphaF())));
    // The mask drops the alpha byte: fading must leave red, green and blue as they were.
    QCOMPARE(c.rgb() & 0xFFFFFF, blue.rgb() & 0xFFFFFF);
}

void TestQtWaitingSpinner::startStopAndRotate()
{
    QWidget parent;
    parent.show();
    QtWaitingSpinner spinner(&parent);
    spinner.start();
    QVERIFY(spinner.isVisible());
    QVERIFY(spinner.IsSpinning());
    // With 12 lines the counter runs from 0 to 11, and the twelfth call wraps it to 0.
    for (int i = 0; i < 11; ++i)
        spinner.rotate();
    QCOMPARE(spinner.Counter(), 11);
    spinner.rotate();
    QCOMPARE(spinner.Counter(), 0);
    // Moves the counter off 0 so that the reset done by stop can be seen.
    spinner.rotate();
    spinner.stop();
    QVERIFY(!spinner.isVisible());
    QCOMPARE(spinner.Counter(), 0);
    // Values above 100 are capped.
    spinner.SetRoundness(250);
    QCOMPARE(spinner.Roundness(), 100.0);
    spinner.SetLineCount(8);
    spinner.SetRevolutionsPerSecond(2);
    // 1000 / (8 * 2) is 62.5, cut to 62, so both setters feed the interval.
    QCOMPARE(spinner.TimerInterval(), 62);
}

void TestQtWaitingSpinner::settersResizeAroundTheTopLeftCorner()
{
    QWidget parent;
    QtWaitingSpinner spinner(&parent);
    spinner.move(30, 40);
    spinner.SetLineLength(10);
    // 2 * (10 + 10) with the new length; the radius of 5 below then gives 2 * (5 + 10) = 30. The
    // position must not move.
    QCOMPARE(spinner.geometry(), QRect(30, 40, 40, 40));
    spinner.SetInnerRadius(5);
    QCOMPARE(spinner.geometry(), QRect(30, 40, 30, 30));
}

void TestQtWaitingSpinner::busyOverlayCoversItsParent()
{
    QWidget parent;
    parent.resize(442, 173);
    parent.show();
    auto *overlay = new VxBusyWidget(&parent);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 442, 173));
    QtWaitingSpinner *spinner = overlay->Spinner();
    // Works out to (196, 62). Taking off 24 rather than half of the 40 pixel size puts the spinner
    // slightly up and left of the middle.
    QCOMPARE(spinner->pos(), QPoint(440 / 2 - 24, 172 / 2 - 24));
    QCOMPARE(spinner->size(), QSize(40, 40));
    QCOMPARE(spinner->Color(), QColor(0, 162, 232));
    QCOMPARE(spinner->TimerInterval(), 83);
    QVERIFY(spinner->IsSpinning());
    overlay->show();
    QImage shot = overlay->grab().toImage();
    QColor corner = shot.pixelColor(2, 2);
    // The pixel at (2, 2) lies clear of the spinner, so a changed colour there means the overlay
    // paints its own background.
    QVERIFY(corner != parent.palette().color(QPalette::Window));
    delete overlay;
}

LUMIDEX_TEST_MAIN(TestQtWaitingSpinner)
#include "TestQtWaitingSpinner.moc"
