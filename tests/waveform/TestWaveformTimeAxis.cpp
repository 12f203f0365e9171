/*
 * Drives the axis with small stores and round numbers, so that each expected start, width and
 * pixel can be worked out by hand. Most tests take a 1000-pixel view, set its public fields
 * directly, make one call and compare the fields afterwards. The end of the waveform is one of
 * those fields: it comes from Refresh with a store, or is set by hand where no refresh is made.
 * The limits differ by operation, as Refresh keeps a full view before the end, while zooming,
 * scrolling and centring let the view go on to half a width before it.
 */
#include "TestSuites.h"

#include "waveform/core/TimeDivTable.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <QtTest>

#include <vector>

// The time axis of the waveform view: pixel and time conversions, the
// refresh with its limits, zoom steps and their limits, scrolling, the
// kinetic scroll and the time texts.
class TestWaveformTimeAxis : public QObject
{
    Q_OBJECT

private slots:
    void timeDivTable_data();
    void timeDivTable();
    void pixelsAndTimes_data();
    void pixelsAndTimes();
    void refreshLimitsTheStart_data();
    void refreshLimitsTheStart();
    void refreshReportsUserMovesOnce();
    void zoomLimits_data();
    void zoomLimits();
    void zoomKeepsTheTimeUnderThePointer();
    void zoomNearTheEnds_data();
    void zoomNearTheEnds();
    void timeDivMenuKeepsTheCentre();
    void highestTimeDivIndex();
    void scrollBar_data();
    void scrollBar();
    void flingThresholds_data();
    void flingThresholds();
    void flingStopsAtTheEnd();
    void centerOnTimeStamp_data();
    void centerOnTimeStamp();
    void formatTimeValue_data();
    void formatTimeValue();
    void widthFollowsTheTimePerDivision_data();
    void widthFollowsTheTimePerDivision();
};

namespace {

// Records 0, step, 2 step ... (count records), all rows zero.
void FillStore(WaveformStore &store, qint64 count, quint64 step)
{
    // Clearing first lets a test fill a store that already has records. The channel geometry is
    // left as it is, and the row size is asked from the store.
    store.Clear();
    std::vector<quint64> times(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        times[size_t(i)] = quint64(i) * step;
    std::vector<quint8> rows(static_cast<size_t>(count * store.BytesPerRow()), 0);
    // QVERIFY returns from this helper alone, so after a failure here the calling test is marked
    // as failed but still runs on.
    QVERIFY(store.AppendRecords(times.data(), rows.data(), count));
    QVERIFY(store.MapForReading());
}

// A view of 1000 pixels (10 divisions) from column 100.
WaveformTimeAxis View()
{
    WaveformTimeAxis axis;
    // Both columns belong to the view, so 100 to 1099 is 1000 pixels. This call also fits the
    // width to the initial time per division: 10 divisions of 200 us are 2 ms.
    axis.SetViewColumns(100, 1099);
    return axis;
}

} // namespace

void TestWaveformTimeAxis::timeDivTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint64>("entry");
    QTest::newRow("1 ps") << 0 << quint64(1);
    QTest::newRow("2 ps") << 1 << quint64(2);
    QTest::newRow("5 ps") << 2 << quint64(5);
    QTest::newRow("10 ps") << 3 << quint64(10);
    // The entries run 1, 2, 5 in each decade, so index 25 is 8 decades and one step: 2 * 10^8 ps.
    // Index 50 is 16 decades and two steps, 5 * 10^16 ps.
    QTest::newRow("200 us, the initial index") << 25 << quint64(200000000);
    QTest::newRow("last") << 50 << quint64(50000000000000000ULL);
    // There are 51 entries, 0 to 50. An index on either side of them reads as 0, and the display
    // width made from it is then 0 as well.
    QTest::newRow("beyond") << 51 << quint64(0);
    QTest::newRow("negative") << -1 << quint64(0);
}

void TestWaveformTimeAxis::timeDivTable()
{
    QFETCH(int, index);
    QFETCH(quint64, entry);
    QCOMPARE(TimeDivTable::Entry(index), entry);
    // 1000 pixels are 10 divisions.
    QCOMPARE(TimeDivTable::DisplayWidth(index, 1000), entry * 10);
}

void TestWaveformTimeAxis::pixelsAndTimes_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<int>("x");
    QTest::addColumn<quint64>("time");
    QTest::newRow("left edge") << quint64(1000000) << 100 << quint64(1000000);
    // 2,000,000,000 ps over 1000 pixels is 2,000,000 ps a pixel. 500 pixels from the left edge add
    // 1,000,000,000 to the start.
    QTest::newRow("middle") << quint64(1000000) << 600 << quint64(1001000000);
    // Columns left of the view count backwards: 100 pixels take off 200,000,000 ps.
    QTest::newRow("left of the view") << quint64(1000000000) << 0 << quint64(800000000);
    // A time before the capture start would be negative: it reads as 0.
    QTest::newRow("before the capture start") << quint64(0) << 50 << quint64(0);
}

void TestWaveformTimeAxis::pixelsAndTimes()
{
    QFETCH(quint64, start);
    QFETCH(int, x);
    QFETCH(quint64, time);
    WaveformTimeAxis axis = View();
    axis.displayStart = start;
    axis.displayWidth = 2000000000;
    QCOMPARE(axis.XToTimeStamp(x), time);
    // A time limited to 0 does not lead back to its column: x = 50 reads as 0, and 0 is drawn at
    // column 100.
    if (time > 0)
        QCOMPARE(axis.TimeStampToX(time), x);
    // Far outside the view, at most two view widths beyond either edge.
    QCOMPARE(axis.TimeStampToX(~quint64(0)), 1099 + 2 * 999 + 2);
    // Time 0 is now 500 view widths to the left. The result stops at -1900, which keeps far-off
    // positions within a range that fits an int.
    axis.displayStart = 1000000000000ULL;
    QCOMPARE(axis.TimeStampToX(0), 100 - 2 * 999 - 2);
    // A width of 0 leaves no scale to divide by, so any time maps to the left column.
    axis.displayWidth = 0;
    QCOMPARE(axis.TimeStampToX(time), 100);
}

void TestWaveformTimeAxis::refreshLimitsTheStart_data()
{
    QTest::addColumn<quint64>("step");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("width");
    QTest::addColumn<quint64>("expected");
    // Records at 1000 .. 100,000 (step 1000 from 0, the first at 0).
    QTest::newRow("inside") << quint64(1000) << quint64(5000) << quint64(10000) << quint64(5000);
    // The last record is at 99 * 1000 = 99,000, and a full view of 10,000 before it starts at
    // 89,000.
    QTest::newRow("past the last record")
        << quint64(1000) << quint64(200000) << quint64(10000) << quint64(89000);
    // The view is wider than the waveform. The end minus the width would be below zero and wrap in
    // an unsigned number, so the start has to become 0.
    QTest::newRow("past the end of a short waveform")
        << quint64(1000) << quint64(200000) << quint64(500000) << quint64(0);
}

void TestWaveformTimeAxis::refreshLimitsTheStart()
{
    QFETCH(quint64, step);
    QFETCH(quint64, start);
    QFETCH(quint64, width);
    QFETCH(quint64, expected);
    WaveformStore store;
    FillStore(store, 100, step);
    WaveformTimeAxis axis = View();
    axis.displayStart = start;
    axis.displayWidth = width;
    axis.Refresh(store);
    QCOMPARE(axis.displayStart, expected);
    QCOMPARE(axis.waveformEnd, quint64(99000));
    // One entry for each of the 1000 columns and one closing entry, which equals the record count.
    // The rows of a column can so be read as the span up to the next entry, the last column
    // included.
    QCOMPARE(int(axis.PixelTable().size()), 1001);
    QCOMPARE(axis.PixelTable().back(), qint64(100));
    QVERIFY(axis.firstVisibleRow <= axis.lastVisibleRow);
}

void TestWaveformTimeAxis::refreshReportsUserMovesOnce()
{
    WaveformStore store;
    FillStore(store, 100, 1000);
    WaveformTimeAxis axis = View();
    axis.displayWidth = 10000;
    // The first refresh finds the start where it was, at 0, so there is no move to report.
    QVERIFY(axis.Refresh(store).emitTimeStamp == false);
    // Writing the field stands for a move by the user. The next refresh reports it with the new
    // start, and the one after must stay silent, or listeners would get the same position again.
    axis.displayStart = 3000;
    const WaveformTimeAxis::RefreshResult moved = axis.Refresh(store);
    QVERIFY(moved.emitTimeStamp);
    QCOMPARE(moved.start, quint64(3000));
    QVERIFY(!axis.Refresh(store).emitTimeStamp);
    // An empty store leaves no table to index it with.
    store.Clear();
    axis.Refresh(store);
    // A table from the earlier records would hold row numbers the cleared store no longer has.
    QVERIFY(!axis.HasPixelTable());
    QCOMPARE(axis.waveformEnd, quint64(0));
}

void TestWaveformTimeAxis::zoomLimits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("direction");
    QTest::addColumn<quint64>("samplePeriod");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("expected");
    // Direction -1 zooms out and raises the index, 1 zooms in and lowers it. A highest index of 0
    // sets no limit, so these rows are bounded by 47.
    QTest::newRow("out") << 25 << -1 << quint64(0) << 0 << 26;
    QTest::newRow("out to 47") << 46 << -1 << quint64(0) << 0 << 47;
    QTest::newRow("not beyond 47") << 47 << -1 << quint64(0) << 0 << 47;
    // With a highest index of 30 one more step to 31 is allowed, so that the whole waveform can be
    // seen with some room around it.
    QTest::newRow("out to one above the highest") << 30 << -1 << quint64(0) << 30 << 31;
    QTest::newRow("not beyond one above the highest") << 31 << -1 << quint64(0) << 30 << 31;
    QTest::newRow("in") << 25 << 1 << quint64(1000) << 0 << 24;
    // 1 GHz: a division never finer than a hundredth of the 1000 ps period.
    QTest::newRow("in to 20 ps") << 5 << 1 << quint64(1000) << 0 << 4;
    QTest::newRow("in to 10 ps") << 4 << 1 << quint64(1000) << 0 << 3;
    // Index 3 is 10 ps, exactly 1000 / 100. The next entry would be 5 ps and is refused.
    QTest::newRow("not below 10 ps") << 3 << 1 << quint64(1000) << 0 << 3;
    // A sample period of 0 sets no limit of its own, so zooming in ends at the first table entry.
    QTest::newRow("not below index 0") << 0 << 1 << quint64(0) << 0 << 0;
}

void TestWaveformTimeAxis::zoomLimits()
{
    QFETCH(int, index);
    QFETCH(int, direction);
    QFETCH(quint64, samplePeriod);
    QFETCH(int, highest);
    QFETCH(int, expected);
    WaveformStore store;
    FillStore(store, 100, 1000);
    WaveformTimeAxis axis = View();
    axis.timeDivIndex = index;
    axis.highestTimeDivIndex = highest;
    const bool changed = axis.ZoomAt(600, direction, samplePeriod, store, false);
    QCOMPARE(axis.timeDivIndex, expected);
    QCOMPARE(changed, expected != index);
    // The width is compared after a change alone: the test writes the index directly, so before a
    // zoom the width still belongs to index 25.
    if (changed) {
        QCOMPARE(axis.displayWidth, TimeDivTable::DisplayWidth(expected, 1000));
        QVERIFY(axis.rangeChanged);
    }
}

void TestWaveformTimeAxis::zoomKeepsTheTimeUnderThePointer()
{
    WaveformStore store;
    FillStore(store, 1000, 1000000000000ULL); // 1 s apart, 999 s in all: no limit applies
    WaveformTimeAxis axis = View();
    // No refresh is made here, so the end and the width have to be set to match the index by hand.
    // Index 30 is 10 ms a division, which makes the view 100 ms.
    axis.waveformEnd = 999000000000000ULL;
    axis.timeDivIndex = 30;
    axis.displayWidth = TimeDivTable::DisplayWidth(30, 1000);
    axis.displayStart = 300000000000000ULL;
    for (int x : {100, 350, 1099}) {
        // Two steps in and three out leave the index one higher after each column. It goes from 30
        // to 33 at most, a view of 1 s, which from a start near 300 s stays far from both ends.
        for (int direction : {1, 1, -1, -1, -1}) {
            const quint64 before = axis.XToTimeStamp(x);
            QVERIFY(axis.ZoomAt(x, direction, 0, store, false));
            const quint64 after = axis.XToTimeStamp(x);
            // Times are whole picoseconds, so one of rounding is allowed for each step. The time
            // is read anew before every zoom, so these differences do not add up.
            QVERIFY2(qMax(before, after) - qMin(before, after) <= 1, qPrintable(QString::number(x)));
        }
    }
}

void TestWaveformTimeAxis::zoomNearTheEnds_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<int>("x");
    QTest::addColumn<quint64>("expected");
    // The waveform ends at 10 ms; the view is 2 ms (index 25 on 1000 pixels),
    // zooming out makes it 5 ms.
    QTest::newRow("zooming out near the start goes to 0") << quint64(100000000) << 1099 << quint64(0);
    // Holding the time at the left column would keep the start at 9.5 ms. The view may begin no
    // later than 10 - 2.5 = 7.5 ms, so the limit wins over the pointer.
    QTest::newRow("zooming out near the end keeps half a view")
        << quint64(9500000000ULL) << 100 << quint64(10000000000ULL - 2500000000ULL);
}

void TestWaveformTimeAxis::zoomNearTheEnds()
{
    QFETCH(quint64, start);
    QFETCH(int, x);
    QFETCH(quint64, expected);
    WaveformStore store;
    FillStore(store, 11, 1000000000);
    WaveformTimeAxis axis = View();
    axis.waveformEnd = 10000000000ULL;
    axis.displayStart = start;
    QVERIFY(axis.ZoomAt(x, -1, 0, store, false));
    QCOMPARE(axis.displayStart, expected);
}

void TestWaveformTimeAxis::timeDivMenuKeepsTheCentre()
{
    WaveformTimeAxis axis = View();
    axis.displayStart = 10000000000ULL;
    const quint64 centre = axis.displayStart + axis.displayWidth / 2;
    // Index 22 is 20 us a division, so the view shrinks from 2 ms to 200 us. The centre at 11 ms
    // stays and the start moves to 10.9 ms.
    QVERIFY(axis.SetTimeDivIndex(22));
    QCOMPARE(axis.displayStart + axis.displayWidth / 2, centre);
    QVERIFY(axis.SetTimeDivIndex(40)); // wider than the start allows: from 0
    QCOMPARE(axis.displayStart, quint64(0));
    // 51 is one past the last entry; the call refuses it and returns false.
    QVERIFY(!axis.SetTimeDivIndex(51));
}

void TestWaveformTimeAxis::highestTimeDivIndex()
{
    WaveformStore store;
    WaveformTimeAxis axis = View();
    // An empty store has no last record to fit into the view and gives 0, the value that means no
    // limit when zooming.
    QCOMPARE(axis.ComputeHighestTimeDivIndex(store, false), 0);
    FillStore(store, 2, 1000000000); // last record at 1 ms
    QCOMPARE(axis.ComputeHighestTimeDivIndex(store, true), 0);
    // 10 divisions of 100 us reach 1 ms: index 24 (100 us), plus one.
    QCOMPARE(axis.ComputeHighestTimeDivIndex(store, false), 25);
    // A right column left of the left one leaves no pixels, and -1 tells this apart from the 0 of
    // an empty store.
    axis.SetViewColumns(100, 98);
    QCOMPARE(axis.ComputeHighestTimeDivIndex(store, false), -1);
}

void TestWaveformTimeAxis::scrollBar_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("expected");
    // 100 records 1 us apart (99 us); view 10 us on 1000 pixels, a division
    // (100 pixels) is 1 us.
    QTest::newRow("single step forward") << 1 << quint64(5000000) << quint64(6000000);
    QTest::newRow("single step back") << 2 << quint64(5000000) << quint64(4000000);
    QTest::newRow("page forward") << 3 << quint64(5000000) << quint64(15000000);
    // 5 us minus a page of 10 us would be negative, so the start is held at 0.
    QTest::newRow("page back, not before the first record") << 4 << quint64(5000000) << quint64(0);
    QTest::newRow("to the start") << 5 << quint64(50000000) << quint64(0);
    // 99 us minus half of the 10 us view is 94 us, so the last record can be brought to the middle
    // of the view.
    QTest::newRow("to the end: half a view before it") << 6 << quint64(0) << quint64(94000000);
}

void TestWaveformTimeAxis::scrollBar()
{
    QFETCH(int, action);
    QFETCH(quint64, start);
    QFETCH(quint64, expected);
    WaveformStore store;
    FillStore(store, 100, 1000000);
    WaveformTimeAxis axis = View();
    axis.displayWidth = 10000000;
    // Refresh comes first because it sets the waveform end that the limits use. The start is
    // written after it, so that the action begins from exactly the value of the row.
    axis.Refresh(store);
    axis.displayStart = start;
    QVERIFY(axis.ScrollBarAction(action, store));
    QCOMPARE(axis.displayStart, expected);

    const WaveformTimeAxis::ScrollBarState bar = axis.HorizontalScrollBar(store);
    // The bar counts in whole views: 99 us hold nine full views of 10 us.
    QCOMPARE(bar.maximum, 9);
    QVERIFY(bar.enabled);
    // Dragged to the end the view stops half a view before it.
    QVERIFY(axis.ScrollBarDragged(bar.maximum, bar.maximum, store));
    QCOMPARE(axis.displayStart, quint64(94000000));
}

void TestWaveformTimeAxis::flingThresholds_data()
{
    QTest::addColumn<qint64>("msSincePress");
    QTest::addColumn<int>("dx");
    QTest::addColumn<qint64>("msSinceLastMove");
    QTest::addColumn<bool>("flings");
    // A fling needs at least 100 ms since the press, at least 100 pixels either way, and at most
    // 200 ms since the last move. Each of the other rows breaks one of these by a single unit.
    QTest::newRow("a fling") << qint64(300) << -400 << qint64(20) << true;
    QTest::newRow("shorter than 100 ms") << qint64(99) << -400 << qint64(20) << false;
    QTest::newRow("shorter than 100 pixels") << qint64(300) << 99 << qint64(20) << false;
    QTest::newRow("paused before the release") << qint64(300) << 400 << qint64(201) << false;
}

void TestWaveformTimeAxis::flingThresholds()
{
    QFETCH(qint64, msSincePress);
    QFETCH(int, dx);
    QFETCH(qint64, msSinceLastMove);
    QFETCH(bool, flings);
    WaveformTimeAxis axis = View();
    QCOMPARE(axis.StartFling(msSincePress, dx, msSinceLastMove), flings);
    QCOMPARE(axis.FlingActive(), flings);
}

void TestWaveformTimeAxis::flingStopsAtTheEnd()
{
    WaveformStore store;
    FillStore(store, 100, 1000000);
    WaveformTimeAxis axis = View();
    axis.displayWidth = 10000000;
    axis.Refresh(store);
    // Dragged to the left: the view moves on towards later times.
    QVERIFY(axis.StartFling(100, -1000, 0));
    quint64 previous = axis.displayStart;
    int ticks = 0;
    // The cap on the ticks makes a fling that does not end fail the check below instead of hanging
    // the test.
    while (axis.FlingActive() && ticks < 10000) {
        // The tick that ends the fling has to return true as well, since the loop checks each one.
        QVERIFY(axis.FlingTick(store));
        QVERIFY(axis.displayStart >= previous);
        previous = axis.displayStart;
        ++ticks;
    }
    QVERIFY(!axis.FlingActive());
    // The view has to come to rest before the limit of 99 - 5 = 94 us.
    QVERIFY(axis.displayStart < axis.waveformEnd - axis.displayWidth / 2);
}

void TestWaveformTimeAxis::centerOnTimeStamp_data()
{
    QTest::addColumn<quint64>("t");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<quint64>("expected");
    // View 0 .. 2 ms.
    QTest::newRow("inside the view: stays") << quint64(1000000000) << quint64(100000000000ULL) << quint64(0);
    // 50 ms minus half of the 2 ms view gives 49 ms.
    QTest::newRow("outside: centred")
        << quint64(50000000000ULL) << quint64(100000000000ULL) << quint64(49000000000ULL);
    // The waveform of 1 ms is shorter than the view, so it is shown from 0 although the requested
    // time lies outside.
    QTest::newRow("a short waveform: from its start")
        << quint64(5000000000ULL) << quint64(1000000000) << quint64(0);
    QTest::newRow("beyond the end: half a view before it")
        << quint64(200000000000ULL) << quint64(100000000000ULL) << quint64(99000000000ULL);
}

void TestWaveformTimeAxis::centerOnTimeStamp()
{
    QFETCH(quint64, t);
    QFETCH(quint64, end);
    QFETCH(quint64, expected);
    WaveformTimeAxis axis = View();
    // Set by hand in place of a refresh, as the end is all that the limit needs from a store.
    axis.waveformEnd = end;
    axis.CenterOnTimeStamp(t, 0);
    QCOMPARE(axis.displayStart, expected);
    QVERIFY(axis.markerShown);
    // The marker keeps the requested time even when the view does not move or the time lies beyond
    // the end: in the last row it is at 200 ms while the waveform ends at 100 ms.
    QCOMPARE(axis.markerTime, t);
}

void TestWaveformTimeAxis::formatTimeValue_data()
{
    QTest::addColumn<quint64>("ps");
    QTest::addColumn<bool>("noSeconds");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.5 us") << quint64(1500000) << false << 2 << "1.5 us";
    QTest::newRow("1.05 us") << quint64(1050000) << false << 2 << "1.05 us";
    // The unit is chosen before rounding: 999.999 ns becomes 1000 with two decimals and is not
    // turned into 1 us.
    QTest::newRow("rounds up to 1000 ns") << quint64(999999) << false << 2 << "1000 ns";
    QTest::newRow("whole seconds beyond 1000 s") << quint64(2000000000000000ULL) << false << 2 << "2000 s";
    QTest::newRow("1.23 ns") << quint64(1234) << false << 2 << "1.23 ns";
    QTest::newRow("200 us") << quint64(200000000) << false << 2 << "200 us";
    QTest::newRow("0 ps") << quint64(0) << false << 2 << "0 ps";
    QTest::newRow("1 s") << quint64(1000000000000ULL) << false << 2 << "1 s";
    // Drops the s but keeps the prefix, for callers that add a unit of their own.
    QTest::newRow("without the unit letter") << quint64(1500000) << true << 2 << "1.5 u";
    // More decimals, trailing zeros dropped as with two.
    QTest::newRow("three decimals") << quint64(1022000000) << false << 3 << "1.022 ms";
    QTest::newRow("three decimals, one needed") << quint64(1020000000) << false << 3 << "1.02 ms";
    QTest::newRow("six decimals") << quint64(1020002000) << false << 6 << "1.020002 ms";
    QTest::newRow("999.999 ns kept") << quint64(999999) << false << 3 << "999.999 ns";
    // 1,000,500 ps is 1 us and a fraction of 0005. Its zeros have to be kept, or the text would
    // read 1.5 us.
    QTest::newRow("leading zeros of the fraction") << quint64(1000500) << false << 4 << "1.0005 us";
    // 1.9999996 ms rounds to 2.000000 with six decimals, so the carry has to reach the whole part
    // before the zeros are dropped.
    QTest::newRow("carry into the whole part") << quint64(1999999600) << false << 6 << "2 ms";
}

void TestWaveformTimeAxis::formatTimeValue()
{
    QFETCH(quint64, ps);
    QFETCH(bool, noSeconds);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(WaveformTimeAxis::FormatTimeValue(ps, noSeconds, decimals), text);
    // Leaving out the argument must give the same text as two decimals.
    if (decimals == 2)
        QCOMPARE(WaveformTimeAxis::FormatTimeValue(ps, noSeconds), text);
}

// A view of any width shows its time/div index over its own pixels: the
// initial 2 ms and a page file's stored width fit only 1000 pixels.
void TestWaveformTimeAxis::widthFollowsTheTimePerDivision_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("index");
    QTest::addColumn<quint64>("width");
    QTest::newRow("1000 pixels at 200 us") << 1000 << 25 << quint64(2000000000);
    QTest::newRow("1380 pixels at 200 us") << 1380 << 25 << quint64(2760000000);
    // 1383 pixels are 13.83 divisions of 2 us, which is 27.66 us.
    QTest::newRow("1383 pixels at 2 us") << 1383 << 19 << quint64(27660000);
    // 5.17 divisions of 5 ps are 25.85 ps, rounded to 26. Cutting the fraction off would give 25.
    QTest::newRow("517 pixels at 5 ps") << 517 << 2 << quint64(26);
}

void TestWaveformTimeAxis::widthFollowsTheTimePerDivision()
{
    QFETCH(int, pixels);
    QFETCH(int, index);
    QFETCH(quint64, width);
    WaveformTimeAxis axis;
    // The index and the old width have to be in place before the columns are set, because that
    // call fits the width to them.
    axis.timeDivIndex = index;
    axis.displayWidth = 2000000000; // as a page file may have stored it
    axis.SetViewColumns(50, 50 + pixels - 1);
    QCOMPARE(axis.displayWidth, width);
    // The flag is raised for a real change alone. In the first row the stored 2 ms already fits,
    // so it stays false.
    QCOMPARE(axis.rangeChanged, width != 2000000000);
    // The same pixels again leave a width the user chose alone.
    axis.displayWidth = 12345;
    // Refitting happens when the columns change. Doing it on each call would undo a width chosen
    // in between.
    axis.SetViewColumns(50, 50 + pixels - 1);
    QCOMPARE(axis.displayWidth, quint64(12345));
    // An index outside the table keeps the width.
    axis.timeDivIndex = TimeDivTable::Count;
    axis.FitWidthToTimeDiv();
    QCOMPARE(axis.displayWidth, quint64(12345));
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformTimeAxis)
#include "TestWaveformTimeAxis.moc"
