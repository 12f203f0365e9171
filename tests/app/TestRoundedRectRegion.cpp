/*
 * Checks which pixels belong to a rectangle with rounded corners, by probing single points near
 * the corners and edges, and that radius 0 gives the plain rectangle.
 */
#include "TestSuites.h"

#include "app/core/RoundedRectRegion.h"

#include <QtTest>

class TestRoundedRectRegion : public QObject
{
    Q_OBJECT

private slots:
    void corners_data();
    void corners();
    void zeroRadiusIsThePlainRectangle();
};

void TestRoundedRectRegion::corners_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");

    // 100 x 40 with radius 4.
    QTest::newRow("top-left corner pixel cut") << QPoint(0, 0) << false;
    // Pixels run from 0 to 99 across and 0 to 39 down, so the far corners lie at 99 and 39.
    QTest::newRow("top-right corner pixel cut") << QPoint(99, 0) << false;
    QTest::newRow("bottom-left corner pixel cut") << QPoint(0, 39) << false;
    QTest::newRow("bottom-right corner pixel cut") << QPoint(99, 39) << false;
    // x equals the radius of 4, just past the rounded part, so the top edge is complete from here.
    QTest::newRow("edge beside the corner") << QPoint(4, 0) << true;
    QTest::newRow("left edge below the corner") << QPoint(0, 4) << true;
    QTest::newRow("centre") << QPoint(50, 20) << true;
    // Within the 4 x 4 corner square, but close to the arc's centre.
    QTest::newRow("inside the top-left quarter circle") << QPoint(3, 3) << true;
    QTest::newRow("outside the rectangle") << QPoint(100, 20) << false;
}

void TestRoundedRectRegion::corners()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(RoundedRectRegion(0, 0, 100, 40, 4).contains(point), inside);
}

void TestRoundedRectRegion::zeroRadiusIsThePlainRectangle()
{
    QCOMPARE(RoundedRectRegion(0, 0, 10, 5, 0), QRegion(0, 0, 10, 5));
}

LUMIDEX_TEST_MAIN(TestRoundedRectRegion)
#include "TestRoundedRectRegion.moc"
