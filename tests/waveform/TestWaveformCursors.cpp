/*
 * Checks how cursors, held as a shown flag and a picosecond position per index, turn into columns,
 * tags and picks on one fixed view. View supplies the axis and Only a set with just the listed
 * cursors shown, so expected columns can be worked out by hand as 100 + position / 10000. DrawX,
 * Layout and HitTest are compared with such columns, PlaceAtFirstFree is checked by its effect on
 * the cursor set, and SnapTime looks for edges in a small hand-filled store.
 */
#include "StoreFixture.h"
#include "TestSuites.h"
#include "waveform/core/WaveformCursors.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <QtTest>

// The cursors over the time axis: drawn positions, stacked tags, picking,
// the first free cursor and snapping to an edge.
class TestWaveformCursors : public QObject
{
    Q_OBJECT

private slots:
    void drawnPositions_data();
    void drawnPositions();
    void stackedCursorsShareOneLine();
    void hitTest_data();
    void hitTest();
    void centringPlacesTheFirstFreeCursor();
    void snapping_data();
    void snapping();
};

namespace {

// 1000 pixels from column 100 over 0 .. 10 us: 10 ns per pixel.
WaveformTimeAxis View()
{
    WaveformTimeAxis axis;
    axis.SetViewColumns(100, 1099);
    axis.displayStart = 0;
    axis.displayWidth = 10000000;
    return axis;
}

// A default set already shows some cursors, so every flag is cleared before the listed ones are
// set. Each pair is a cursor index and its position in picoseconds.
WaveformCursors Only(std::initializer_list<std::pair<int, qint64>> shown)
{
    WaveformCursors c;
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i)
        c.info.fCursorValid[i] = 0;
    for (const auto &s : shown) {
        c.info.fCursorValid[s.first] = 1;
        c.info.i64CursorPos[s.first] = s.second;
    }
    return c;
}

} // namespace

void TestWaveformCursors::drawnPositions_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("x");
    QTest::newRow("the start") << qint64(0) << 100;
    // 10200 ps is 1.02 pixels into the view and is drawn two columns in; rounding to the nearest
    // would give 101.
    QTest::newRow("rounded up into the view") << qint64(10200) << 102;
    QTest::newRow("left of the shown range") << qint64(-5) << 100;
    QTest::newRow("right of it") << qint64(50000000) << 1099;
}

void TestWaveformCursors::drawnPositions()
{
    QFETCH(qint64, position);
    QFETCH(int, x);
    WaveformTimeAxis axis = View();
    // DrawX takes an unsigned position, so a negative row only selects this case: the view starts
    // at 5 us and the cursor sits at 1000 ps, before it. An unsigned subtraction without a check
    // would wrap to a huge distance instead of giving the left edge.
    if (position < 0) {
        axis.displayStart = 5000000;
        position = 1000;
    }
    QCOMPARE(WaveformCursors::DrawX(quint64(position), axis), x);
}

void TestWaveformCursors::stackedCursorsShareOneLine()
{
    const WaveformCursors c = Only({{1, 2000000}, {4, 2000000}, {7, 2000000}, {9, 5000000}});
    const QVector<WaveformCursors::Mark> marks = c.Layout(View());
    QCOMPARE(marks.size(), 4);
    // Z first: J (alone), then H, E, B stacked at one x.
    QCOMPARE(marks[0].index, 9);
    QCOMPARE(marks[0].tagHeight, 18);
    QVERIFY(marks[0].line);
    // Three cursors at x 300 share the full tag height of 18 in steps of 6. The highest index
    // comes first with the tallest tag, so the shorter ones that follow leave part of it showing,
    // and the lowest index alone draws the line.
    QCOMPARE(marks[1].index, 7);
    QCOMPARE(marks[1].tagHeight, 18);
    QVERIFY(!marks[1].line);
    QCOMPARE(marks[2].index, 4);
    QCOMPARE(marks[2].tagHeight, 12);
    QVERIFY(!marks[2].line);
    QCOMPARE(marks[3].index, 1);
    QCOMPARE(marks[3].tagHeight, 6);
    QVERIFY(marks[3].line);
    QCOMPARE(marks[1].x, marks[3].x);
}

void TestWaveformCursors::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("cursor");
    // Header bottom at 20; B, E, H stacked at x 300; J at the right edge.
    QTest::newRow("top of the stack") << QPoint(301, 3) << 1;
    // The point is below B's 6-pixel tag but still on E's, which lies over H's, so E is picked.
    QTest::newRow("middle of the stack") << QPoint(297, 10) << 4;
    QTest::newRow("bottom of the stack") << QPoint(300, 20) << 7;
    QTest::newRow("beside the stack") << QPoint(306, 10) << -1;
    QTest::newRow("on the line") << QPoint(301, 200) << 1;
    QTest::newRow("beside the line") << QPoint(302, 200) << -1;
    QTest::newRow("a cursor on the right edge is not grabbed on its line") << QPoint(1099, 200) << -1;
    QTest::newRow("but by its tag") << QPoint(1099, 10) << 9;
}

void TestWaveformCursors::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, cursor);
    // Cursor 9 at 90 us is far past the view's end at 10 us, so it is drawn at the last column,
    // 1099.
    const WaveformCursors c = Only({{1, 2000000}, {4, 2000000}, {7, 2000000}, {9, 90000000}});
    QCOMPARE(c.HitTest(point, 20, View()), cursor);
}

void TestWaveformCursors::centringPlacesTheFirstFreeCursor()
{
    WaveformCursors c; // A..E shown at 0 .. 2 ms
    QVERIFY(c.PlaceAtFirstFree(7000));
    QVERIFY(c.IsValid(5));
    QCOMPARE(c.info.i64CursorPos[5], qint64(7000));
    // A shown cursor already there ends the walk.
    QVERIFY(!c.PlaceAtFirstFree(500000000));
    QVERIFY(!c.IsValid(6));
}

void TestWaveformCursors::snapping_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<quint16>("mask");
    QTest::addColumn<quint64>("time");
    // Channel 0 rises at 2 us (x 300) and falls at 2.3 us (x 330); channel 1
    // rises at 4 us.
    QTest::newRow("snaps to the edge 3 pixels away") << 303 << quint16(1) << quint64(2000000);
    // x 326 is 4 pixels from the fall at 330 and 26 from the rise at 300; falling edges count like
    // rising ones.
    QTest::newRow("snaps to the nearer edge") << 326 << quint16(1) << quint64(2300000);
    QTest::newRow("too far: the time under the pointer") << 310 << quint16(1) << quint64(2100000);
    // Channel 1 rises only 2 pixels away, but mask 1 asks for channel 0 alone, so the pointer's
    // own time comes back: (498 - 100) * 10000 = 3980000.
    QTest::newRow("another channel's edge does not count") << 498 << quint16(1) << quint64(3980000);
    QTest::newRow("that channel's own edge") << 498 << quint16(2) << quint64(4000000);
}

void TestWaveformCursors::snapping()
{
    QFETCH(int, x);
    QFETCH(quint16, mask);
    QFETCH(quint64, time);
    WaveformStore store;
    // Each time pairs with one row value, bit 0 being channel 0 and bit 1 channel 1. The last row
    // repeats the value 2, so there is no edge at 9 us.
    StoreFixture::Fill(store, {0, 2000000, 2300000, 4000000, 9000000}, {0, 1, 0, 2, 2});
    RowBits bits;
    bits.lo = mask;
    QCOMPARE(WaveformCursors::SnapTime(store, View(), x, bits), time);
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformCursors)
#include "TestWaveformCursors.moc"
