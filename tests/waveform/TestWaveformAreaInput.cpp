/*
 * Sends made-up mouse, wheel, gesture and key events to a waveform area and compares the model,
 * the selection, the layout and the emitted signals with expected numbers. Each test builds its
 * own AreaInputFixture, adds the rows it needs and aims its events with the fixture's row and
 * column helpers. Times are in picoseconds. Functions ending in _data supply the table for the
 * test of the same name, which then runs once per table row. Where a question or warning box is
 * due, its answer is registered before the call that opens it, because a modal box holds up that
 * call until it closes.
 */
#include "AreaInputFixture.h"
#include "ModalDriver.h"
#include "StoreFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/ui/ChannelLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QGestureEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPinchGesture>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// Mouse, wheel, pinch and keys on an offscreen waveform area, and what its
// menus do: splitter and row-height limits, zoom limits, cursor grab and
// snap, label selection, drag and drop, "Zoom Area", the time/div menu,
// merge and decompose.
class TestWaveformAreaInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Held in a member so that the home lasts for the whole run; a local object would be gone
        // before the first test.
        m_home = std::make_unique<TestHome>();
        // QSignalSpy needs argument types that the meta-object system knows, so the pointer type
        // is registered before any test creates a spy.
        qRegisterMetaType<LPCURSOR_INFO>("LPCURSOR_INFO");
    }

    void columnSplittersAreClamped_data();
    void columnSplittersAreClamped();
    void rowHeightDragIsClampedAndSharedBySelection();
    void expandBoxTogglesABus();
    void wheelZoomsOneIndexPerEvent_data();
    void wheelZoomsOneIndexPerEvent();
    void wheelOverTheLabelsScrollsThem();
    void cursorGrabMovesTheCursorOnly();
    void cursorSnapsToANearbyEdge();
    void panMovesTheViewAndStopsAtTheStart();
    void labelClicks();
    void shiftAndCtrlSelection();
    void droppingALabelOntoARowMergesIt();
    void rightDragOffersZoomArea();
    void zoomToRangeStaysInsideTheTable();
    void timeDivMenu();
    void keys();
    void escapeEndsDragsOrPassesOn();
    void pinchBecomesWheelSteps();
    void labelMenuEntries();
    void deleteAllLabelsAsks();
    void mergeSelectedLabels();
    void decomposeBus();
    void decomposeLimit_data();
    void decomposeLimit();

private:
    std::unique_ptr<TestHome> m_home;
};

namespace {

// A store of channel 0 toggling every 100 ns over 10 us, shown whole.
void FillToggling(AreaInputFixture &f)
{
    // 101 rows 100000 ps apart lie at 0, 100000 and so on up to 10000000, so the last record falls
    // exactly on waveformEnd. Channel 0 is bit 0 of a row and changes at every record after the
    // first: row 10, at 1 us, is a 0 after a 1.
    std::vector<quint16> rows;
    for (int i = 0; i < 101; ++i)
        rows.push_back(quint16(i & 1));
    StoreFixture::Fill(f.model().store, rows, 100000);
    f.model().axis.waveformEnd = 10000000;
    f.model().axis.displayStart = 0;
    f.model().axis.displayWidth = 10000000;
    // The axis fields are written directly and not through a zoom, so the change is flagged by
    // hand.
    f.model().axis.rangeChanged = true;
}

// Compares the whole text and returns the first match. A null menu gives null, so callers can pass
// an area's menu before one has been made.
QAction *ActionNamed(QMenu *menu, const QString &text)
{
    if (!menu)
        return nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

// The two limits work differently. A drag that would make a column too narrow is dropped whole: 90
// - 30 = 60 leaves 90, and 40 - 10 = 30 leaves 40. A drag past the maximum is cut to it: 100 + 200
// = 300 gives 250.
void TestWaveformAreaInput::columnSplittersAreClamped_data()
{
    QTest::addColumn<bool>("labelColumn");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("width");
    QTest::newRow("label column: too narrow is ignored") << true << 90 << -30 << 90;
    QTest::newRow("label column: narrower") << true << 100 << -10 << 90;
    QTest::newRow("label column: wider is clamped") << true << 100 << 200 << 250;
    QTest::newRow("channel column: too narrow is ignored") << false << 40 << -10 << 40;
    QTest::newRow("channel column: wider is clamped") << false << 75 << 300 << 250;
}

void TestWaveformAreaInput::columnSplittersAreClamped()
{
    QFETCH(bool, labelColumn);
    QFETCH(int, start);
    QFETCH(int, dx);
    QFETCH(int, width);
    AreaInputFixture f;
    // This refers to the area's own rectangle, so setWidth changes the area. The layout has to be
    // redone before the splitter rectangle is read, or the press would aim at the splitter's old
    // place.
    QRect &column = labelColumn ? f.area->LabelColumnRect : f.area->ChannelColumnRect;
    column.setWidth(start);
    f.area->UpdateLayout(true);
    const QRect splitter = labelColumn ? f.area->LabelSplitterRect : f.area->ChannelSplitterRect;
    // The grab point lies 3 pixels inside the splitter, and that offset must not leak into the
    // result: 100 with a dx of -10 has to give exactly 90.
    const QPoint p(splitter.left() + 3, splitter.center().y());
    f.Drag(p, p + QPoint(dx, 0));
    QCOMPARE((labelColumn ? f.area->LabelColumnRect : f.area->ChannelColumnRect).width(), width);
    // The label column is also backed by a widget, whose width has to follow the rectangle.
    if (labelColumn)
        QCOMPARE(f.area->LabelArea()->width(), width);
}

// The handle of row 1 is dragged while rows 0 and 2 are selected. The new height must reach the
// grabbed row, although it is not selected, and the selected rows as well.
void TestWaveformAreaInput::rowHeightDragIsClampedAndSharedBySelection()
{
    AreaInputFixture f;
    for (int i = 0; i < 3; ++i)
        f.Add("L", LABEL_CHANNEL, {i});
    f.labels().SetSelected(0, true);
    f.labels().SetSelected(2, true);
    // Read once, before any move, so both moves are offsets from the same grab point. With a row
    // 40 high, 20 up asks for 20, and 760 down asks for 800, which is cut to 700.
    const QPoint edge(f.LabelX(), f.RowBottom(1));
    f.Press(edge);
    QCOMPARE(f.area->Mouse().rowHeightLabel, 1);
    f.Move(edge - QPoint(0, 20)); // 20 pixels high: ignored
    QCOMPARE(f.labels().Label(1).iHeight, 40);
    f.Move(edge + QPoint(0, 760)); // 800 from the top: clamped
    f.Release(edge + QPoint(0, 760));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.labels().Label(i).iHeight, 700);
    QVERIFY(f.labels().IsSelected(0) && f.labels().IsSelected(2)); // the handle keeps the selection
    // The height kept in the label is not enough; the widget showing the row must have been
    // resized too.
    QCOMPARE(f.area->RowWidget(1)->height(), 700);
}

void TestWaveformAreaInput::expandBoxTogglesABus()
{
    AreaInputFixture f;
    const int bus = f.Add("BUS", LABEL_BUS, {0, 1, 2});
    const QPoint box(f.area->LabelColumnRect.left() + 10, f.RowMid(bus));
    f.Press(box);
    f.Release(box);
    QVERIFY(f.labels().Label(bus).u32Flags & WaveformLabels::FlagExpanded);
    QCOMPARE(f.labels().Label(bus).iHeight, 100);
    // The box takes the press for itself, so the row is not selected as it would be by a press
    // elsewhere on the label.
    QVERIFY(!f.labels().IsSelected(bus));
    // The middle is asked for again because the row has grown from 40 to 100, which puts its
    // middle 30 pixels lower. No release follows: the press alone does the toggling.
    f.Press(QPoint(box.x(), f.RowMid(bus)));
    QVERIFY(!(f.labels().Label(bus).u32Flags & WaveformLabels::FlagExpanded));
    QCOMPARE(f.labels().Label(bus).iHeight, 40);
}

// A positive delta zooms in, towards lower indexes, and its size does not matter: 60 and -240 both
// move by one. A highest index of 0 sets no limit, since 25 still goes to 26 with it, and the stop
// at 47 applies. With a highest index of 30, 31 is the last one reached. A rate of 2.4 GHz raises
// the lowest index from 0 to 1.
void TestWaveformAreaInput::wheelZoomsOneIndexPerEvent_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("highest");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("a delta of 60 is one step in") << 25 << 0 << qint64(0) << 60 << 24;
    QTest::newRow("-240 is still one step out") << 25 << 0 << qint64(0) << -240 << 26;
    QTest::newRow("no zoom out past 47") << 47 << 0 << qint64(0) << -120 << 47;
    QTest::newRow("one past the highest index") << 30 << 30 << qint64(0) << -120 << 31;
    QTest::newRow("not two past it") << 31 << 30 << qint64(0) << -120 << 31;
    QTest::newRow("2.4 GHz: down to 2 ps") << 2 << 0 << qint64(2400000000) << 120 << 1;
    QTest::newRow("2.4 GHz: not to 1 ps") << 1 << 0 << qint64(2400000000) << 120 << 1;
    QTest::newRow("never below the table") << 0 << 0 << qint64(0) << 120 << 0;
}

void TestWaveformAreaInput::wheelZoomsOneIndexPerEvent()
{
    QFETCH(int, index);
    QFETCH(int, highest);
    QFETCH(qint64, rate);
    QFETCH(int, delta);
    QFETCH(int, expected);
    AreaInputFixture f;
    f.page->sampleRate = rate;
    f.model().axis.timeDivIndex = index;
    f.model().axis.highestTimeDivIndex = highest;
    QSignalSpy range(f.area, &WaveformArea::sig_DisplayRangeChange);
    f.Wheel(f.area->ViewRect.center(), delta);
    QCOMPARE(f.model().axis.timeDivIndex, expected);
    // An event stopped at a limit must not announce a range change, while a large delta still
    // announces just one.
    QCOMPARE(range.count(), expected == index ? 0 : 1);
    // The expected width assumes 100 pixels per division. It is compared only after a step,
    // because the index was written straight into the axis and the old width need not match it.
    if (expected != index)
        QCOMPARE(f.model().axis.displayWidth,
                 TimeDivTable::DisplayWidth(expected, f.area->ViewRect.width(), 100));
}

void TestWaveformAreaInput::wheelOverTheLabelsScrollsThem()
{
    AreaInputFixture f;
    // Twenty rows of 40 pixels make the list tall enough for the scroll bar to accept 200; a bar
    // with a smaller range would cut the value.
    for (int i = 0; i < 20; ++i)
        f.Add("L", LABEL_CHANNEL, {i});
    f.area->VerticalBar()->setValue(200);
    f.Wheel(QPoint(f.LabelX(), f.area->LabelColumnRect.center().y()), 120);
    // One notch of 120 scrolls up by 25 pixels, from 200 to 175. The 25 compared next is the
    // fixture's initial time/div index, which has to stay untouched.
    QCOMPARE(f.area->LabelScrollOffset(), 175);
    QCOMPARE(f.model().axis.timeDivIndex, 25);
}

void TestWaveformAreaInput::cursorGrabMovesTheCursorOnly()
{
    AreaInputFixture f;
    const int row = f.Add("L", LABEL_CHANNEL, {0});
    f.labels().SelectOnly(row);
    const quint64 startBefore = f.model().axis.displayStart;
    const int x = f.area->TimeStampToX(quint64(f.model().cursors.info.i64CursorPos[1]));
    // Cursor B has index 1. The point lies on its line near the bottom of the view, where a press
    // would otherwise start a pan, so this also shows that a cursor under the pointer goes first.
    const QPoint onB(x, f.area->ViewRect.bottom() - 10);
    f.Press(onB);
    QCOMPARE(f.area->Mouse().grabbedCursor, 1);
    QVERIFY(!f.area->Mouse().pan);
    f.Move(onB + QPoint(60, 0));
    // The expected time is converted from the pixel, not computed as the old time plus a distance,
    // because the pointer only knows whole pixels and the old time may lie between two of them.
    QCOMPARE(quint64(f.model().cursors.info.i64CursorPos[1]), f.area->XToTimeStamp(x + 60));
    f.Release(onB + QPoint(60, 0));
    QCOMPARE(f.area->Mouse().grabbedCursor, -1);
    // A move without a button must not drag any more: the cursor stays where the release left it,
    // at x + 60, not at x + 120.
    f.Move(onB + QPoint(120, 0), Qt::NoButton);
    QCOMPARE(quint64(f.model().cursors.info.i64CursorPos[1]), f.area->XToTimeStamp(x + 60));
    QCOMPARE(f.model().axis.displayStart, startBefore);
    QVERIFY(f.labels().IsSelected(row));
}

void TestWaveformAreaInput::cursorSnapsToANearbyEdge()
{
    AreaInputFixture f;
    FillToggling(f);
    const int row = f.Add("CLK", LABEL_CHANNEL, {0});
    // The store was filled behind the area's back, so the area is told about the data before the
    // drag looks for edges in it.
    f.area->onDataUpdate();
    // Cursor B dragged to 2 pixels from the edge at 1 us, over the row.
    f.model().cursors.info.i64CursorPos[1] = 500000;
    // The view spans 10 us, so 2 pixels are a visible error. In a view 1000 pixels wide, for
    // example, they are 20000 ps, and without the snap the cursor would miss 1000000 by that much.
    const int edgeX = f.area->TimeStampToX(1000000);
    const int startX = f.area->TimeStampToX(quint64(f.model().cursors.info.i64CursorPos[1]));
    f.Press(QPoint(startX, f.RowMid(row)));
    QCOMPARE(f.area->Mouse().grabbedCursor, 1);
    f.Move(QPoint(edgeX + 2, f.RowMid(row)));
    f.Release(QPoint(edgeX + 2, f.RowMid(row)));
    QCOMPARE(f.model().cursors.info.i64CursorPos[1], qint64(1000000));
}

void TestWaveformAreaInput::panMovesTheViewAndStopsAtTheStart()
{
    AreaInputFixture f;
    FillToggling(f);
    // Showing 2 us of the 10 us, starting at 4 us, leaves room to pan both ways.
    f.model().axis.displayWidth = 2000000;
    f.model().axis.displayStart = 4000000;
    const QPoint p(f.area->ViewRect.center().x(), f.area->ViewRect.top() + 300);
    f.Press(p);
    QVERIFY(f.area->Mouse().pan);
    const int pixels = f.area->ViewRect.width();
    f.Move(p - QPoint(pixels / 2, 0)); // drag left: later times come in
    QVERIFY(f.model().axis.displayStart > 4000000);
    // Three view widths to the right of the press are 6000000 ps back from 4000000, which is
    // -2000000. displayStart is unsigned, so without the stop at 0 it would wrap round to a huge
    // time.
    f.Move(p + QPoint(3 * pixels, 0)); // far right: pinned at the first record
    QCOMPARE(f.model().axis.displayStart, quint64(0));
    f.Release(p + QPoint(3 * pixels, 0));
    QVERIFY(!f.area->Mouse().pan);
}

// A plain click works as a switch: the first one selects the row and asks for its channel
// settings, and a second one on the same row only clears the selection.
void TestWaveformAreaInput::labelClicks()
{
    AreaInputFixture f;
    for (int i = 0; i < 3; ++i)
        f.Add("L", LABEL_CHANNEL, {i});
    QSignalSpy open(f.area, &WaveformArea::sig_OpenChannelSetting);
    const QPoint row1(f.LabelX(), f.RowMid(1));
    f.Press(row1);
    f.Release(row1);
    QCOMPARE(f.area->GetSelectedLabelIndexes(), QVector<int>{1});
    // The row widget has a selected flag of its own, which must agree with the selection kept in
    // the labels.
    QVERIFY(f.area->RowWidget(1)->selected);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(0).toInt(), 1);
    f.Press(row1);
    f.Release(row1);
    QVERIFY(f.area->GetSelectedLabelIndexes().isEmpty());
    // Still 1, because the click that deselects must not ask for the settings a second time.
    QCOMPARE(open.count(), 1);
    // A press below the rows clears the selection.
    f.labels().SelectOnly(2);
    f.Press(QPoint(f.LabelX(), f.RowBottom(2) + 30));
    QVERIFY(f.area->GetSelectedLabelIndexes().isEmpty());
}

// Label 2 is the current one, and 2 and 6 are selected. Shift and a click on 5 select the range
// from the current label to the clicked one, 2 to 5, and drop 6. Ctrl and a click on 3 flip that
// label alone.
void TestWaveformAreaInput::shiftAndCtrlSelection()
{
    AreaInputFixture f;
    for (int i = 0; i < 7; ++i)
        f.Add("L", LABEL_CHANNEL, {i});
    f.labels().SelectOnly(2);
    f.labels().SetCurrentLabel(2);
    f.labels().SetSelected(6, true);
    const QPoint row5(f.LabelX(), f.RowMid(5));
    f.Press(row5, Qt::LeftButton, Qt::ShiftModifier);
    f.Release(row5, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(f.area->GetSelectedLabelIndexes(), (QVector<int>{2, 3, 4, 5}));
    // The current label is the anchor of a range. Shift leaves it at 2, so a further range would
    // start there again, whereas Ctrl moves it to the clicked label even when the click deselects
    // it.
    QCOMPARE(f.labels().CurrentLabel(), 2);
    const QPoint row3(f.LabelX(), f.RowMid(3));
    f.Press(row3, Qt::LeftButton, Qt::ControlModifier);
    f.Release(row3, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.area->GetSelectedLabelIndexes(), (QVector<int>{2, 4, 5}));
    QCOMPARE(f.labels().CurrentLabel(), 3);
}

void TestWaveformAreaInput::droppingALabelOntoARowMergesIt()
{
    AreaInputFixture f;
    f.Add("A", LABEL_CHANNEL, {1});
    f.Add("B", LABEL_CHANNEL, {2});
    f.Add("C", LABEL_CHANNEL, {3});
    const QPoint from(f.LabelX(), f.RowMid(2));
    f.Press(from);
    f.Move(QPoint(f.LabelX(), f.RowMid(0)));
    // The press alone does not start a label drag; the move with the button held does.
    QVERIFY(f.area->Mouse().labelDragActive);
    f.Release(QPoint(f.LabelX(), f.RowMid(0)));
    // C disappears as a row and its channel 3 goes behind the target's own channel 1. What remains
    // is A, now a bus, at row 0 and B at row 1.
    QCOMPARE(f.labels().Count(), 2);
    const CHINFO &a = f.labels().Label(0);
    QCOMPARE(a.iLabelType, LABEL_BUS);
    QCOMPARE(QVector<qint32>(a.piChList, a.piChList + a.iChCount), (QVector<qint32>{1, 3}));
    // Dropping on a row's top edge moves instead.
    f.Press(QPoint(f.LabelX(), f.RowMid(1)));
    // The row pressed here is B, which has been row 1 all along. Two pixels below the top of row 0
    // count as its edge, so B is put before A, while a drop on the middle would have merged them.
    f.Move(QPoint(f.LabelX(), f.RowTop(0) + 2));
    f.Release(QPoint(f.LabelX(), f.RowTop(0) + 2));
    QCOMPARE(WaveformLabels::NameOf(f.labels().Label(0)), QStringLiteral("B"));
}

void TestWaveformAreaInput::rightDragOffersZoomArea()
{
    AreaInputFixture f;
    const int row = f.Add("L", LABEL_CHANNEL, {0});
    const int left = f.area->ViewRect.left();
    const QPoint a(left + 100, f.RowMid(row)), b(left + 300, f.RowMid(row));
    f.Press(a, Qt::RightButton);
    QVERIFY(f.area->Mouse().measurementDrag);
    f.Move(b, Qt::RightButton);
    QVERIFY(f.area->measurement.boxShown);
    f.Release(b, Qt::RightButton);
    QMenu *menu = f.area->ContextMenu();
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QAction *zoom = ActionNamed(menu, QStringLiteral("Zoom Area"));
    QVERIFY(zoom);
    // Both times are read before the zoom, since XToTimeStamp depends on the axis that the zoom is
    // about to change.
    const quint64 t1 = f.area->XToTimeStamp(a.x()), t2 = f.area->XToTimeStamp(b.x());
    // The menu is closed by hand and its action triggered directly, so no click on the popup has
    // to be simulated.
    menu->hide();
    zoom->trigger();
    // The number of 100 pixel divisions across the view. The zoom must pick the lowest index whose
    // full width exceeds the dragged span. With 10 divisions, neighbouring entries of 50 and 100
    // and a span of 950, 50 gives 500, which is too little, and 100 gives 1000, which fits.
    const double d = f.area->ViewRect.width() / 100.0;
    const int index = f.model().axis.timeDivIndex;
    QVERIFY(double(TimeDivTable::Entry(index)) * d > double(t2 - t1));
    QVERIFY(double(TimeDivTable::Entry(index - 1)) * d <= double(t2 - t1));
    // The dragged span ends up in the middle of the new view, with equal margins on both sides.
    QCOMPARE(f.model().axis.displayStart, (t1 + t2) / 2 - f.model().axis.displayWidth / 2);

    // A right click without a drag shows nothing; below the rows nothing starts.
    f.Press(a, Qt::RightButton);
    f.Release(a, Qt::RightButton);
    QVERIFY(!menu->isVisible());
    f.Press(QPoint(a.x(), f.RowBottom(row) + 40), Qt::RightButton);
    QVERIFY(!f.area->Mouse().measurementDrag);
}

void TestWaveformAreaInput::zoomToRangeStaysInsideTheTable()
{
    AreaInputFixture f;
    // From the very start: the view starts at 0.
    f.area->ZoomToRange(0, 100000);
    QCOMPARE(f.model().axis.displayStart, quint64(0));
    // An empty span would walk below the first entry.
    f.model().axis.timeDivIndex = 2;
    // A span of 0 fits into every entry, so the search for a smaller one goes from 2 to 1 to 0 and
    // has to stop there.
    f.area->ZoomToRange(500, 500);
    QCOMPARE(f.model().axis.timeDivIndex, 0);
    QCOMPARE(f.model().axis.displayWidth, TimeDivTable::DisplayWidth(0, f.area->ViewRect.width(), 100));
    // A span past the table's end stays on its last entry.
    f.model().axis.timeDivIndex = 50;
    // A quarter of the 64-bit range is about 4.6e18 ps, more than the last entry can show. The
    // search for a larger entry must end at index 50 and not read past the table.
    f.area->ZoomToRange(0, ~quint64(0) / 4);
    QCOMPARE(f.model().axis.timeDivIndex, 50);
}

// The menu offers every third index from 15 on and then the highest index, which is listed even
// when it is off that step, as 40 is after 39. An entry carries its index as data, so the choice
// does not depend on the text.
void TestWaveformAreaInput::timeDivMenu()
{
    AreaInputFixture f;
    f.page->sampleRate = 2000000000; // 500 ps
    f.model().axis.highestTimeDivIndex = 40;
    f.area->BuildTimeDivMenu();
    const QList<QAction *> entries = f.area->TimeDivMenu()->actions();
    QVector<int> indexes;
    for (QAction *a : entries)
        indexes << a->data().toInt();
    QCOMPARE(indexes, (QVector<int>{15, 18, 21, 24, 27, 30, 33, 36, 39, 40}));
    // Index 15 stands for 100000 ps, which is 100 ns per division.
    QCOMPARE(entries.first()->text(), WaveformArea::FormatTimeValue(100000, true) + "s");
    f.area->onTimeDivMenuClicked(entries.last());
    QCOMPARE(f.model().axis.timeDivIndex, 40);

    // Pressing the top-left corner pops it up.
    f.area->TimeDivMenu()->clear();
    // The menu was emptied first, so finding entries afterwards proves that the press rebuilds it
    // and does not just show what BuildTimeDivMenu left there.
    f.Press(QPoint(f.area->LabelColumnRect.left() + 5, f.area->HeaderRect.top() + 2));
    QVERIFY(!f.area->TimeDivMenu()->actions().isEmpty());
    QVERIFY(f.area->TimeDivMenu()->isVisible());
    f.area->TimeDivMenu()->hide();
}

void TestWaveformAreaInput::keys()
{
    AreaInputFixture f;
    FillToggling(f);
    f.model().axis.displayWidth = 2000000;
    const QPoint centre = f.area->ViewRect.center();
    // A key event has no position, so the pointer itself is put at the centre; Shift and a letter
    // takes the cursor's place from it further down.
    QCursor::setPos(f.area->mapToGlobal(centre));
    QVERIFY(f.Key(Qt::Key_Plus));
    QCOMPARE(f.model().axis.timeDivIndex, 24);
    f.Key(Qt::Key_Minus);
    QCOMPARE(f.model().axis.timeDivIndex, 25);

    // A letter brings its shown cursor into view; a hidden one does nothing.
    f.model().axis.displayWidth = 2000000;
    // Letters count cursors from A as 0: D is 3, K is 10 and Z is 25. The two zooms above replaced
    // the width with one from the table, which is why it was set back to 2 us.
    f.model().cursors.info.i64CursorPos[3] = 6000000;
    f.Key(Qt::Key_D);
    const quint64 start = f.model().axis.displayStart;
    QVERIFY(start <= 6000000 && 6000000 <= start + f.model().axis.displayWidth);
    f.Key(Qt::Key_Z);
    QCOMPARE(f.model().axis.displayStart, start);
    f.Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.model().axis.displayStart, start);

    // Shift and a letter places that cursor under the pointer.
    QSignalSpy cursors(f.area, &WaveformArea::sig_CursorUpdate);
    f.Key(Qt::Key_K, Qt::ShiftModifier);
    // The cursor is made visible as well as placed, and a single signal reports the two changes.
    QCOMPARE(f.model().cursors.info.fCursorValid[10], quint8(1));
    QCOMPARE(quint64(f.model().cursors.info.i64CursorPos[10]), f.area->XToTimeStamp(centre.x()));
    QCOMPARE(cursors.count(), 1);

    const int row = f.Add("L", LABEL_CHANNEL, {0});
    f.labels().SelectOnly(row);
    QVERIFY(f.Key(Qt::Key_Delete));
    QCOMPARE(f.labels().Count(), 0);
}

void TestWaveformAreaInput::escapeEndsDragsOrPassesOn()
{
    AreaInputFixture f;
    // With no drag to end, the key is reported as not handled, which leaves it to others.
    QVERIFY(!f.Key(Qt::Key_Escape));
    const int x = f.area->TimeStampToX(quint64(f.model().cursors.info.i64CursorPos[2]));
    // No release follows, so the drag is still on when Escape arrives and the key has something to
    // end.
    f.Press(QPoint(x, f.area->ViewRect.bottom() - 10));
    QCOMPARE(f.area->Mouse().grabbedCursor, 2);
    QVERIFY(f.Key(Qt::Key_Escape));
    QCOMPARE(f.area->Mouse().grabbedCursor, -1);
}

void TestWaveformAreaInput::pinchBecomesWheelSteps()
{
    AreaInputFixture f;
    auto pinch = [&](double scale, QPoint at) {
        // The event holds only pointers to its gestures, so the gesture is deleted here. That is
        // in time, as sendEvent returns after delivery. The centre point is given in screen
        // coordinates.
        auto *g = new QPinchGesture;
        g->setChangeFlags(QPinchGesture::ScaleFactorChanged);
        g->setScaleFactor(scale);
        g->setCenterPoint(f.area->mapToGlobal(at));
        QGestureEvent e(QList<QGesture *>{g});
        QApplication::sendEvent(f.area, &e);
        delete g;
    };
    // The change of scale counts, not its value, and it carries over from one event to the next.
    // From 1 to 1.05 is too little, 1.2 gives one step in, and 1.25 is too little again. Falling
    // back to 1.05 gives a step out, although 1.05 is still above 1.
    const QPoint view = f.area->ViewRect.center();
    pinch(1.05, view);
    QCOMPARE(f.model().axis.timeDivIndex, 25);
    pinch(1.2, view);
    QCOMPARE(f.model().axis.timeDivIndex, 24);
    pinch(1.25, view);
    QCOMPARE(f.model().axis.timeDivIndex, 24);
    pinch(1.05, view);
    QCOMPARE(f.model().axis.timeDivIndex, 25);
    // Even a doubled scale must not zoom while its centre is over the label column.
    pinch(2.0, QPoint(f.LabelX(), f.area->LabelColumnRect.center().y()));
    QCOMPARE(f.model().axis.timeDivIndex, 25);
}

void TestWaveformAreaInput::labelMenuEntries()
{
    // Declared before the fixture, which is given a pointer to it: locals are destroyed in reverse
    // order, so the catalog outlives the area.
    FakeDecoderCatalog catalog;
    catalog.entries = {{QStringLiteral("I2C"), QStringLiteral("I2C"), 2}};
    AreaInputFixture f(&catalog);
    // An entry that is absent counts as not enabled, so the negative checks below hold for a
    // missing entry as well as for a greyed one.
    auto enabled = [&](const char *text) {
        QAction *a = ActionNamed(f.area->ContextMenu(), QString::fromLatin1(text));
        return a && a->isEnabled();
    };
    f.area->ShowContextMenu(QPoint(10, 100), 0);
    QVERIFY(enabled("Add Label") && enabled("Add Parallel Bus") && enabled("Add All Labels"));
    QVERIFY(enabled("Add Protocol Decode"));
    // There are no labels yet, so there is nothing to delete, combine or decompose.
    QVERIFY(!enabled("Delete All Labels") && !enabled("Delete Label"));
    QVERIFY(!enabled("Combine Selected Labels") && !enabled("Decompose Selected Label"));

    const int bus = f.Add("BUS", LABEL_BUS, {0, 1});
    f.Add("A", LABEL_CHANNEL, {2});
    f.Add("B", LABEL_CHANNEL, {3});
    // A right press on the bus selects it and opens the menu there.
    f.Press(QPoint(f.LabelX(), f.RowMid(bus)), Qt::RightButton);
    QVERIFY(f.area->ContextMenu()->isVisible());
    QVERIFY(f.labels().IsSelected(bus));
    // A single selected bus can be taken apart but not combined. With the two channel labels
    // selected further down it is the other way round.
    QVERIFY(enabled("Decompose Selected Label") && !enabled("Combine Selected Labels"));
    QVERIFY(enabled("Delete Label") && enabled("Delete All Labels"));
    f.area->ContextMenu()->hide();
    f.labels().SelectOnly(1);
    f.labels().SetSelected(2, true);
    f.area->ShowContextMenu(QPoint(10, 100), 0);
    QVERIFY(enabled("Combine Selected Labels") && !enabled("Decompose Selected Label"));
    f.area->ContextMenu()->hide();

    // "Add Protocol Decode" holds one entry per decoder, carrying id 2.
    QAction *decoders = ActionNamed(f.area->ContextMenu(), QStringLiteral("Add Protocol Decode"));
    QVERIFY(decoders && decoders->menu());
    QCOMPARE(decoders->menu()->actions().size(), 1);
    QCOMPARE(decoders->menu()->actions().first()->data().toInt(), 2);
    // A PA page has no right-button menu.
    WaveformArea pa(true, 128, 4);
    pa.ShowContextMenu(QPoint(10, 10), 0);
    QVERIFY(!pa.ContextMenu());
}

void TestWaveformAreaInput::deleteAllLabelsAsks()
{
    AreaInputFixture f;
    f.Add("A", LABEL_CHANNEL, {0});
    QAction deleteAll;
    // The slot goes by the action's data, so a bare action with the number will do in place of the
    // menu entry. 5 deletes all labels, and in the tests below 6 combines and 7 decomposes.
    deleteAll.setData(5);
    f.area->onRBtnMenuClicked(&deleteAll); // one label: no question
    QCOMPARE(f.labels().Count(), 0);
    f.Add("A", LABEL_CHANNEL, {0});
    f.Add("B", LABEL_CHANNEL, {1});
    // The button is picked by its text. An answer serves one box, so the run with Yes registers
    // its own.
    onNextModal([](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("No"))
                b->click();
    });
    f.area->onRBtnMenuClicked(&deleteAll);
    QCOMPARE(f.labels().Count(), 2);
    onNextModal([](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Yes"))
                b->click();
    });
    f.area->onRBtnMenuClicked(&deleteAll);
    QCOMPARE(f.labels().Count(), 0);
}

void TestWaveformAreaInput::mergeSelectedLabels()
{
    AreaInputFixture f;
    for (int i = 0; i < 3; ++i)
        f.Add("L", LABEL_CHANNEL, {i});
    f.Add("THREE", LABEL_CHANNEL, {3});
    f.Add("L", LABEL_CHANNEL, {4});
    f.Add("FIVE", LABEL_BUS, {5, 6});
    f.labels().Label(3).iColorIdx = 7;
    // THREE at row 3 and FIVE at row 5 are selected with an unselected row between them, so the
    // rows to merge need not be neighbours.
    f.labels().SelectOnly(3);
    f.labels().SetSelected(5, true);
    QAction combine;
    combine.setData(6);
    f.area->onRBtnMenuClicked(&combine);
    QCOMPARE(f.labels().Count(), 5);
    // THREE takes in the channels of FIVE after its own, 3 and then 5 and 6, and keeps its name,
    // colour and place. It becomes a bus, although it started as a single channel.
    const CHINFO &t = f.labels().Label(3);
    QCOMPARE(WaveformLabels::NameOf(t), QStringLiteral("THREE"));
    QCOMPARE(t.iLabelType, LABEL_BUS);
    QCOMPARE(QVector<qint32>(t.piChList, t.piChList + t.iChCount), (QVector<qint32>{3, 5, 6}));
    QVERIFY(t.u32Flags & 0x80);
    QCOMPARE(t.iColorIdx, 7);
    QCOMPARE(f.area->GetSelectedLabelIndexes(), QVector<int>{3});

    // A selected oscilloscope label refuses the whole merge.
    const int dso = f.Add("DSO CH1", LABEL_DSO, {4096});
    f.labels().SelectOnly(0);
    f.labels().SetSelected(dso, true);
    QString warning;
    onNextModal([&warning](QWidget *w) {
        warning = qobject_cast<QMessageBox *>(w)->text();
        w->close();
    });
    // The argument is the row merged into. The check has to come before any change, so row 0 stays
    // a plain channel and the count stays at 6.
    f.area->MergeLabels(0);
    QCOMPARE(warning, QStringLiteral("Can't merge Decode or DSO channels"));
    QCOMPARE(f.labels().Count(), 6);
    QCOMPARE(f.labels().Label(0).iLabelType, LABEL_CHANNEL);
    // Nor may labels be dropped onto an oscilloscope row.
    f.labels().SelectOnly(0);
    warning.clear();
    onNextModal([&warning](QWidget *w) {
        warning = qobject_cast<QMessageBox *>(w)->text();
        w->close();
    });
    // This time the selected label could be merged and it is the target that may not, so the
    // target's type has to be checked too.
    f.area->MergeLabels(dso);
    QCOMPARE(warning, QStringLiteral("Can't merge Decode or DSO channels"));
    QCOMPARE(f.labels().Label(dso).iLabelType, LABEL_DSO);
    QCOMPARE(f.labels().Count(), 6);
}

void TestWaveformAreaInput::decomposeBus()
{
    AreaInputFixture f;
    f.Add("A", LABEL_CHANNEL, {0});
    const int bus = f.Add("DATA", LABEL_BUS, {4, 5, 6});
    f.Add("B", LABEL_CHANNEL, {1});
    f.labels().SelectOnly(bus);
    QAction decompose;
    decompose.setData(7);
    f.area->onRBtnMenuClicked(&decompose);
    // The bus gives way to one label per channel in the same place: 3 - 1 + 3 = 5.
    QCOMPARE(f.labels().Count(), 5);
    // The new names are the bus name and the channel number in two digits, so channel 4 gives
    // DATA-04.
    const QStringList names{"A", "DATA-04", "DATA-05", "DATA-06", "B"};
    // -1 marks A and B, which did not come from the bus and are checked by name only.
    const QVector<int> colours{-1, 0, 2, 3, -1};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(WaveformLabels::NameOf(f.labels().Label(i)), names[i]);
        if (colours[i] >= 0) {
            QCOMPARE(f.labels().Label(i).iColorIdx, colours[i]);
            QCOMPARE(f.labels().Label(i).iLabelType, LABEL_CHANNEL);
            QCOMPARE(f.labels().Label(i).iChCount, 1);
        }
    }
    QCOMPARE(f.area->GetSelectedLabelIndexes(), (QVector<int>{1, 2, 3}));
    // B moved from index 2 to 4, and the row widgets must have moved along with the labels.
    QCOMPARE(f.area->RowWidget(4)->NameText(), QStringLiteral("B"));

    QString warning;
    onNextModal([&warning](QWidget *w) {
        warning = qobject_cast<QMessageBox *>(w)->text();
        w->close();
    });
    f.area->DecomposeLabel(0);
    QCOMPARE(warning, QStringLiteral("Can't decompose Channel, Protocol or DSO labels"));
}

void TestWaveformAreaInput::decomposeLimit_data()
{
    QTest::addColumn<int>("others");
    QTest::addColumn<bool>("decomposed");
    // The bus counts as a label too. 219 others and the bus make 220, and 220 + 30 channels = 250
    // is refused. With 218 others the sum is 249, which passes, and 248 labels remain because the
    // bus itself goes.
    QTest::newRow("30 + 220 reaches 250") << 219 << false;
    QTest::newRow("30 + 219 fits") << 218 << true;
}

void TestWaveformAreaInput::decomposeLimit()
{
    QFETCH(int, others);
    QFETCH(bool, decomposed);
    AreaInputFixture f;
    QVector<qint32> wide;
    for (int c = 0; c < 30; ++c)
        wide << c;
    CHINFO bus = LabelFixture::Make("WIDE", LABEL_BUS, wide);
    QVERIFY(f.labels().AddLabel(bus));
    QVector<qint32> one{0};
    for (int i = 0; i < others; ++i) {
        CHINFO r = LabelFixture::Make("X", LABEL_CHANNEL, one);
        QVERIFY(f.labels().AddLabel(r));
    }
    // The labels went straight into the model, so the row widgets are brought into line once here,
    // not after each addition.
    f.area->SyncRowWidgets();
    const int before = f.labels().Count();
    QString warning;
    // An answer is registered only where a warning is due; otherwise it would stay waiting and
    // close some other box.
    if (!decomposed) {
        onNextModal([&warning](QWidget *w) {
            warning = qobject_cast<QMessageBox *>(w)->text();
            w->close();
        });
    }
    f.area->DecomposeLabel(0);
    QCOMPARE(f.labels().Count(), decomposed ? before + 29 : before);
    if (!decomposed)
        QCOMPARE(warning, QStringLiteral("Exceeded maximum Label count!"));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end for the meta-object code to be linked in.
LUMIDEX_TEST_MAIN(TestWaveformAreaInput)
#include "TestWaveformAreaInput.moc"
