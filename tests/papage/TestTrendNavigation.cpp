/*
 * Feeds TrendNavigation plain numbers and compares the window that comes back, with no view
 * involved. Every test slot has a _data twin that fills a table, and Qt Test runs the slot once
 * per row. MulDiv() is checked on its own; Drag(), Tick() and Wheel() change a window in place,
 * with the plot width and the bounds of the data passed along. No state is carried from row to
 * row.
 */
#include "TestSuites.h"

#include "papage/core/TrendNavigation.h"

#include <QtTest>

#include <limits>

namespace {

constexpr quint64 kMax = std::numeric_limits<quint64>::max();
constexpr qint64 kMaxI = std::numeric_limits<qint64>::max();

} // namespace

// The window arithmetic at its edges: long captures, windows wider than the
// data, times near 2^64 and a plot without width. The ordinary moves are
// shown through the view with real pointer events.
class TestTrendNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds mulDiv_data() by its name, so a slot and its twin have to be renamed together.
    void mulDiv_data();
    void mulDiv();
    void drag_data();
    void drag();
    void tick_data();
    void tick();
    void wheel_data();
    void wheel();
};

void TestTrendNavigation::mulDiv_data()
{
    // A row must stream exactly the column types, in column order. A bare 5 is an int and does not
    // fit a quint64 column, hence the casts.
    QTest::addColumn<quint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("c");
    QTest::addColumn<qint64>("result");
    // The quotient has 19 digits and a double holds about 16, so a detour through floating point
    // would lose the last ones.
    QTest::newRow("exact beyond 64 bits") << quint64(1000000000000000000ull) << qint64(7) << qint64(3)
                                          << qint64(2333333333333333333ll);
    // -7000 / 3 is -2333.33; rounding down would give -2334.
    QTest::newRow("negative truncates toward zero") << quint64(1000) << qint64(-7) << qint64(3) << qint64(-2333);
    QTest::newRow("saturates") << kMax << qint64(2) << qint64(1) << kMaxI;
    // The lower limit is -kMaxI, one above the smallest qint64, so both sides saturate alike.
    QTest::newRow("saturates negative") << kMax << qint64(-2) << qint64(1) << -kMaxI;
    QTest::newRow("no divisor") << quint64(5) << qint64(1) << qint64(0) << qint64(0);
}

void TestTrendNavigation::mulDiv()
{
    QFETCH(quint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, c);
    QFETCH(qint64, result);
    QCOMPARE(TrendNavigation::MulDiv(a, b, c), result);
}

void TestTrendNavigation::drag_data()
{
    QTest::addColumn<quint64>("t0");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("lo");
    QTest::addColumn<quint64>("hi");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<quint64>("newT0");
    QTest::addColumn<quint64>("newT1");
    QTest::newRow("plot without width")
        << quint64(100) << quint64(200) << 10 << 0 << quint64(0) << quint64(1000) << false << quint64(100)
        << quint64(200);
    // 2^63 * 1000 / 2000 = 2^62, although the product needs 73 bits. A positive dx moves the
    // window later.
    QTest::newRow("window times pixels beyond 64 bits")
        << quint64(0) << (quint64(1) << 63) << 1000 << 2000 << quint64(0) << kMax << true << (quint64(1) << 62)
        << (quint64(3) << 62);
    // At one time unit per pixel the start would fall to -900. It stops at the data start 50, and
    // the window keeps its length of 100.
    QTest::newRow("earlier than the data") << quint64(100) << quint64(200) << -1000 << 100 << quint64(50)
                                           << quint64(1000) << true << quint64(50) << quint64(150);
    QTest::newRow("later than the data") << quint64(100) << quint64(200) << 1000 << 100 << quint64(0)
                                         << quint64(300) << true << quint64(200) << quint64(300);
    // Ten pixels are 100 units, so the end would reach 1100. It is put on the data end 600; a
    // start 1000 before that would be negative, so it stays 0 and the window gets shorter.
    QTest::newRow("window wider than the data, later")
        << quint64(0) << quint64(1000) << 10 << 100 << quint64(400) << quint64(600) << true << quint64(0)
        << quint64(600);
    // Placed at the data start, this window of 200 would end beyond the quint64 range. The end
    // must stop at kMax and not wrap to a small time.
    QTest::newRow("data start near 2^64") << kMax - 210 << kMax - 10 << -10 << 100 << kMax - 10 << kMax << true
                                          << kMax - 100 << kMax;
}

void TestTrendNavigation::drag()
{
    QFETCH(quint64, t0);
    QFETCH(quint64, t1);
    QFETCH(int, dx);
    QFETCH(int, width);
    QFETCH(quint64, lo);
    QFETCH(quint64, hi);
    QFETCH(bool, moved);
    QFETCH(quint64, newT0);
    QFETCH(quint64, newT1);
    TrendNavigation::Window w{t0, t1};
    // The window is compared after a false result too, so a drag that does nothing must leave it
    // as it was.
    QCOMPARE(TrendNavigation::Drag(w, dx, width, lo, hi), moved);
    QCOMPARE(w.t0, newT0);
    QCOMPARE(w.t1, newT1);
}

void TestTrendNavigation::tick_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("going");
    QTest::addColumn<quint64>("newT0");
    QTest::addColumn<quint64>("newT1");
    // Window 1000..2000, data 0..10,000, no decay left.
    QTest::newRow("one tick later") << 0.1 << 1.0 << 100 << true << quint64(1001) << quint64(2001);
    // Direction 0.0 goes earlier, 1.0 later. The window shows 10 units per pixel, so a speed of
    // 0.1 shifts it by 1.
    QTest::newRow("one tick earlier") << 0.1 << 0.0 << 100 << true << quint64(999) << quint64(1999);
    QTest::newRow("plot without width") << 0.1 << 1.0 << 0 << false << quint64(1000) << quint64(2000);
    // 1e30 fits no 64-bit integer, so the shift has to be bounded before it is converted. The
    // window keeps its length at the edge and the fling ends.
    QTest::newRow("runs into the data end") << 1e30 << 1.0 << 100 << false << quint64(9000) << quint64(10000);
    QTest::newRow("runs into the data start") << 1e30 << 0.0 << 100 << false << quint64(0) << quint64(1000);
}

void TestTrendNavigation::tick()
{
    QFETCH(double, speed);
    QFETCH(double, direction);
    QFETCH(int, width);
    QFETCH(bool, going);
    QFETCH(quint64, newT0);
    QFETCH(quint64, newT1);
    TrendNavigation::Fling f;
    f.active = true;
    f.speed = speed;
    f.direction = direction;
    TrendNavigation::Window w{1000, 2000};
    QCOMPARE(TrendNavigation::Tick(f, w, width, 0, 10000), going);
    QCOMPARE(f.active, going);
    QCOMPARE(w.t0, newT0);
    QCOMPARE(w.t1, newT1);
}

void TestTrendNavigation::wheel_data()
{
    QTest::addColumn<quint64>("t0");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("pointer"); // pixels from the plot's left edge
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("newT0");
    QTest::addColumn<quint64>("newT1");
    QTest::newRow("plot without width") << quint64(0) << quint64(1000) << 120 << 0 << 0 << quint64(0)
                                        << quint64(1000);
    // The time under the pointer, 750 ps, stays there: 375 + 0.75 * 500.
    QTest::newRow("pointer right of the centre") << quint64(0) << quint64(1000) << 120 << 75 << 100 << quint64(375)
                                                 << quint64(875);
    // Doubling 1000 seventy times would overflow 64 bits; the result is the whole data range.
    QTest::newRow("seventy notches back") << quint64(1000) << quint64(2000) << -120 * 70 << 50 << 100
                                          << quint64(0) << quint64(1000000);
    // Halving seventy times would leave no length. The window stops at 20 units, still centred on
    // 1500, the time under the pointer.
    QTest::newRow("seventy notches forward") << quint64(1000) << quint64(2000) << 120 * 70 << 50 << 100
                                             << quint64(1490) << quint64(1510);
}

void TestTrendNavigation::wheel()
{
    QFETCH(quint64, t0);
    QFETCH(quint64, t1);
    QFETCH(int, delta);
    QFETCH(int, pointer);
    QFETCH(int, width);
    QFETCH(quint64, newT0);
    QFETCH(quint64, newT1);
    TrendNavigation::Window w{t0, t1};
    // The plot begins at 20 and not at 0, so the result is right only if the left edge is taken
    // off the pointer position.
    TrendNavigation::Wheel(w, delta, 20 + pointer, 20, width, 0, 1000000);
    QCOMPARE(w.t0, newT0);
    QCOMPARE(w.t1, newT1);
}

LUMIDEX_TEST_APPLESS_MAIN(TestTrendNavigation)
#include "TestTrendNavigation.moc"
