/*
 * Exercises the trend view through its real input: mouse, wheel, button and paint events go to a
 * shown widget, and the tests read back the mode, time window, scale, labels and pixels.
 * ViewFixture owns the series and the view, feeds it points and replaces its clock with a plain
 * number, so timing needs no waiting. Painting is part of the logic, since in the live modes the
 * window and scale are worked out when the view is drawn; tests that need them call Paint() first.
 * Times are in picoseconds, the clock in milliseconds.
 */
#include "TestSuites.h"

#include "app/core/ColorTables.h"
#include "app/core/FormatHelpers.h"
#include "papage/ui/VxGraphicSettingDlg.h"
#include "papage/ui/VxGraphicView.h"
#include "trend/core/TrendSeries.h"

#include "ModalDriver.h"
#include "TestHome.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

using Values = QVector<double>;

namespace {

// A view with series of the given values at times 0, 10, 20, ...
struct ViewFixture
{
    // The view keeps the plain pointers it is given, so points appended to a series later still
    // reach it. Without values the view starts with no series, and a test adds its own with
    // AddRamp().
    explicit ViewFixture(const QVector<Values> &values = {})
    {
        view.resize(495, 461);
        view.show();
        for (int k = 0; k < values.size(); ++k) {
            series.push_back(std::make_unique<TrendSeries>(QStringLiteral("S%1").arg(k)));
            for (int i = 0; i < values[k].size(); ++i)
                series.back()->Append({quint64(i) * 10, values[k][i]});
            view.AddSeries(series.back().get());
        }
        // The lambda holds the fixture's address, so the fixture must stay where it was built.
        // Tests move time on by changing now.
        view.SetClock([this] { return now; });
    }

    // A series of count points at times 0 .. count - 1.
    TrendSeries *AddRamp(int count)
    {
        // The values run from 0 to 99 and start over, so the time axis can be long while the value
        // range stays small. The fixture keeps ownership; the returned pointer is for appending
        // more points.
        series.push_back(std::make_unique<TrendSeries>(QStringLiteral("ramp")));
        for (int i = 0; i < count; ++i)
            series.back()->Append({quint64(i), double(i % 100)});
        view.AddSeries(series.back().get());
        return series.back().get();
    }

    // The user's window, as a page file sets it.
    void SetWindow(quint64 t0, quint64 t1)
    {
        // This also switches to ViewSelectedRange, so a test that wants a live mode has to call
        // ShowLastPoints() after it. No line records are passed.
        TrendViewRecord r = TrendViewRecord::Empty();
        r.mode = ViewSelectedRange;
        r.pointCount = 1;
        r.period = 1;
        r.windowFirst = t0;
        r.windowLast = t1;
        view.ApplyRecord(r, nullptr, 0);
    }

    // The widget that mouse events are sent to. Its coordinates start at its own corner, whereas
    // PlotRect() is used with pictures of the whole view.
    QWidget *Plot() const { return view.findChild<QWidget *>(QStringLiteral("wdGraphic")); }
    // A pointer position on the plot, in the plot's coordinates.
    QPoint At(int x) const { return QPoint(x, Plot()->height() / 2); }

    void Press(int x) { QTest::mousePress(Plot(), Qt::LeftButton, Qt::NoModifier, At(x)); }
    void Release(int x) { QTest::mouseRelease(Plot(), Qt::LeftButton, Qt::NoModifier, At(x)); }
    void Move(int x)
    {
        // In a move event no button changes, so button() is NoButton and the held left button is
        // reported in buttons(). The event goes straight to the widget, so x may lie far outside
        // the plot, and it has been handled when sendEvent returns.
        QMouseEvent e(QEvent::MouseMove, At(x), Plot()->mapToGlobal(At(x)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Plot(), &e);
    }
    // Sent to the view itself: a wheel event that does not come from the
    // system is not passed on from the plot to its parents.
    void Wheel(int x, int delta)
    {
        // The event goes to the view, so the position has to be turned from plot into view
        // coordinates. A delta of 120 is one notch of a usual wheel.
        const QPoint pos = Plot()->mapTo(&view, At(x));
        QWheelEvent e(pos, view.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
    // Grabbing draws the view at once, without waiting for the event loop. This updates the scale
    // and labels as well as the picture.
    void Paint() { image = view.grab().toImage(); }

    // Declared before the view and so destroyed after it, which keeps the pointers held by the
    // view valid for its whole life. The unique_ptr also keeps each series at its address when the
    // vector grows.
    std::vector<std::unique_ptr<TrendSeries>> series;
    VxGraphicView view;
    // The time in milliseconds that the view reads through its clock.
    qint64 now = 1000;
    QImage image;
};

QString labelText(const VxGraphicView &view, const char *name)
{
    return view.findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class TestVxGraphicView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void autoscale_data();
    void autoscale();
    void emptySeriesAddNothing();
    void labelsAndZeroLine();
    void nothingAttachedPaintsNothing();
    void seriesButtonsAndStyle();
    void wheel_data();
    void wheel();
    void wheelOutsideThePlotDoesNothing();
    void dragStopsAtTheDataStart();
    void dragLeavesTheLiveMode();
    void pressOutsideThePlotDoesNotDrag();
    void fling_data();
    void fling();
    void recordRoundTrip();
    void settingsDialogResults();
    void settingsDialogCancelled();

private:
    // Created once before the first test and kept until the test object is destroyed.
    QScopedPointer<TestHome> m_home;
};

void TestVxGraphicView::initTestCase()
{
    m_home.reset(new TestHome);
}

// Expected limits can be traced by hand. For 2 to 8, a tenth of the span of 6 on each side gives
// 1.4 to 8.6; the maximum goes up to 9, and in the ViewAll row the minimum also goes down to 1.
// Limits such as -0.6 and 0.6 stay as they are. The last column is true for the rows whose range
// contains 0.
void TestVxGraphicView::autoscale_data()
{
    QTest::addColumn<QVector<Values>>("values");
    QTest::addColumn<QVector<bool>>("hidden");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("vmin");
    QTest::addColumn<double>("vmax");
    QTest::addColumn<bool>("zeroAtValue"); // else in the middle

    // Equal values have no span to widen by a tenth. The expected limits fit one unit on each side
    // first, 4 to 6, then a tenth of that, 3.8 to 6.2, and then the rounding to 7 and, for
    // ViewAll, to 3.
    const QVector<Values> fives = {{5, 5, 5}};
    // The newest two points span the same range as all of them.
    const QVector<Values> halves = {{0, -0.5, 0.5}};
    const QVector<Values> twoToEight = {{5, 2, 8}};
    QTest::newRow("all 5, view all") << fives << QVector<bool>{false} << int(ViewAll) << 3.0 << 7.0 << false;
    QTest::newRow("all 5, last points") << fives << QVector<bool>{false} << int(ViewLastPoints) << 3.8 << 7.0
                                        << false;
    QTest::newRow("all 5, last period") << fives << QVector<bool>{false} << int(ViewLastPeriod) << 3.8 << 7.0
                                        << false;
    QTest::newRow("all 5, selected range")
        << fives << QVector<bool>{false} << int(ViewSelectedRange) << 3.8 << 7.0 << false;
    QTest::newRow("-0.5 to 0.5, view all") << halves << QVector<bool>{false} << int(ViewAll) << -0.6 << 0.6 << true;
    QTest::newRow("-0.5 to 0.5, last points")
        << halves << QVector<bool>{false} << int(ViewLastPoints) << -0.6 << 0.6 << true;
    QTest::newRow("2 to 8, view all") << twoToEight << QVector<bool>{false} << int(ViewAll) << 1.0 << 9.0 << false;
    QTest::newRow("2 to 8, last points")
        << twoToEight << QVector<bool>{false} << int(ViewLastPoints) << 1.4 << 9.0 << false;
    // The widened range is -5.3 to -1.7. The minimum goes out to -6, while the negative maximum
    // keeps its fraction.
    QTest::newRow("-5 to -2, last points: only the minimum rounds")
        << QVector<Values>{{-5, -2}} << QVector<bool>{false} << int(ViewLastPoints) << -6.0 << -1.7 << false;
    // With nothing left to measure, the scale falls back to -2 to 2, the same as for series
    // without points.
    QTest::newRow("every series hidden, view all")
        << QVector<Values>{{5, 6}, {1, 2}} << QVector<bool>{true, true} << int(ViewAll) << -2.0 << 2.0 << true;
    // Series without points yet (channels before their first period) add
    // nothing, not their +-1e20 start values.
    QTest::newRow("only empty series, last period")
        << QVector<Values>{{}, {}} << QVector<bool>{false, false} << int(ViewLastPeriod) << -2.0 << 2.0 << true;
    // Were the hidden 100 and -100 counted, the range would be far wider than the 3 to 7 of the
    // visible series.
    QTest::newRow("hidden series adds no values")
        << QVector<Values>{{5, 5}, {100, -100}} << QVector<bool>{false, true} << int(ViewAll) << 3.0 << 7.0
        << false;
}

void TestVxGraphicView::autoscale()
{
    QFETCH(QVector<Values>, values);
    QFETCH(QVector<bool>, hidden);
    QFETCH(int, mode);
    QFETCH(double, vmin);
    QFETCH(double, vmax);
    QFETCH(bool, zeroAtValue);
    ViewFixture f(values);
    // The settings of all modes are filled in for every row, so the mode alone decides which is
    // used. With points at 0, 10 and 20, both two points and a period of 10 reach back to time 10,
    // and the window 0 to 20 takes in all three.
    TrendViewRecord r = TrendViewRecord::Empty();
    r.mode = mode;
    r.pointCount = 2;
    r.period = 10;
    r.windowFirst = 0;
    r.windowLast = 20;
    f.view.ApplyRecord(r, nullptr, 0);
    // Hiding goes through a click on the series button, so the link from button to hidden state is
    // tested too.
    for (int i = 0; i < hidden.size(); ++i) {
        if (hidden[i])
            QTest::mouseClick(f.view.SeriesButton(i), Qt::LeftButton);
        QCOMPARE(f.view.IsSeriesHidden(i), hidden[i]);
    }
    f.Paint();
    const TrendViewScale::Result s = f.view.LastScale();
    // Limits such as 3.8 have no exact binary form, hence the small tolerance.
    QVERIFY2(qAbs(s.vmin - vmin) < 1e-12, qPrintable(QString::number(s.vmin)));
    QVERIFY2(qAbs(s.vmax - vmax) < 1e-12, qPrintable(QString::number(s.vmax)));

    const QRect plot = f.view.PlotRect();
    // Pixel rows count downwards, so the height of value 0 above vmin is taken off the bottom.
    // With -2 to 2 that is half the plot height. A range without 0, such as 3 to 7, has its line
    // in the middle instead.
    const int expectedY = zeroAtValue ? int(plot.bottom() - (0 - vmin) / (vmax - vmin) * plot.height())
                                      : (plot.top() + plot.bottom()) / 2;
    QCOMPARE(f.view.LastZeroLineY(), expectedY);
    // The dashed line on the picture: most of its row is the line's colour.
    int dashed = 0;
    // A third of the width is enough, because the gaps between the dashes show the background and
    // the curve may cover some of the line.
    for (int x = plot.left(); x <= plot.right(); ++x)
        dashed += f.image.pixel(x, expectedY) == qRgb(0, 128, 128);
    QVERIFY2(dashed > plot.width() / 3, qPrintable(QString::number(dashed)));
}

// A channel that has no point yet does not pull the window back to 0.
void TestVxGraphicView::emptySeriesAddNothing()
{
    // One series without points, which is not the same as no series.
    ViewFixture f(QVector<Values>{Values()});
    TrendSeries *ramp = f.AddRamp(0);
    for (int i = 0; i < 10; ++i)
        ramp->Append({5000 + quint64(i) * 10, 5});
    // Either limit, 5 points or 40 ps, would start at 5050 and ViewAll at 5000, so a start before
    // 5000 could come only from the empty series. The maximum 7 follows from the constant value 5,
    // as in the autoscale table.
    for (int mode : {int(ViewAll), int(ViewLastPoints), int(ViewLastPeriod)}) {
        TrendViewRecord r = TrendViewRecord::Empty();
        r.mode = mode;
        r.pointCount = 5;
        r.period = 40;
        f.view.ApplyRecord(r, nullptr, 0);
        f.Paint();
        // Names the mode in a failure message, since the checks run in a loop.
        const QByteArray at = QByteArray("mode ") + QByteArray::number(mode);
        QVERIFY2(f.view.LastScale().t0 >= 5000, at.constData());
        QVERIFY2(f.view.LastScale().t1 == 5090, at.constData());
        QVERIFY2(f.view.LastScale().vmax == 7, at.constData());
    }
}

void TestVxGraphicView::labelsAndZeroLine()
{
    ViewFixture f({{1, 3}});
    f.view.SetUnits(QStringLiteral("%"), QStringLiteral("ps"));
    // Stretches the time axis to 1500. The value 2 lies between 1 and 3, so the value range does
    // not change.
    f.series[0]->Append({1500, 2});
    f.Paint();
    // ViewAll: 1 to 3 widened to 0.8 to 3.2, the maximum rounded up to 4.
    QCOMPARE(labelText(f.view, "lbYAxisUnit_Max"), QStringLiteral("4 %"));
    QCOMPARE(labelText(f.view, "lbYAxisUnit_Min"), QStringLiteral("0.8 %"));
    QCOMPARE(labelText(f.view, "lbXAxisUnit_Min"), FormatEngineeringValue(0, 3, false));
    QCOMPARE(labelText(f.view, "lbXAxisUnit_Max"), FormatEngineeringValue(1500, 3, false));
    // Painting in ViewAll keeps the window it drew.
    QCOMPARE(f.view.WindowFirst(), quint64(0));
    QCOMPARE(f.view.WindowLast(), quint64(1500));
    // The plot is black and the curve is the first palette colour.
    const QRect plot = f.view.PlotRect();
    QCOMPARE(f.image.pixel(plot.left() + 2, plot.top() + 2), qRgb(0, 0, 0));
    // Searches the plot's whole middle column, so the test does not depend on the exact row in
    // which the curve crosses it.
    bool curve = false;
    for (int y = plot.top(); y <= plot.bottom() && !curve; ++y)
        curve = f.image.pixel(plot.left() + plot.width() / 2, y) == ColorTable16[0];
    QVERIFY(curve);

    // A user range given upside down is drawn the right way up.
    f.view.SetUserYRange(10, -10);
    QVERIFY(f.view.HasUserRange());
    f.Paint();
    QCOMPARE(f.view.LastScale().vmin, -10.0);
    QCOMPARE(f.view.LastScale().vmax, 10.0);
    QCOMPARE(labelText(f.view, "lbYAxisUnit_Max"), QStringLiteral("10 %"));
}

// Without a series the plot is not even filled with black, and the labels stay empty.
void TestVxGraphicView::nothingAttachedPaintsNothing()
{
    VxGraphicView view;
    view.resize(300, 300);
    view.show();
    const QImage image = view.grab().toImage();
    const QRect plot = view.PlotRect();
    QVERIFY(image.pixel(plot.center()) != qRgb(0, 0, 0));
    QVERIFY(labelText(view, "lbYAxisUnit_Max").isEmpty());
}

void TestVxGraphicView::seriesButtonsAndStyle()
{
    ViewFixture f({{1, 2}, {3, 4}});
    // Adding a series a second time is refused, and the count stays at 2.
    QVERIFY(!f.view.AddSeries(f.series[0].get()));
    QCOMPARE(f.view.SeriesCount(), 2);
    QCOMPARE(f.view.SeriesButton(1)->text(), QStringLiteral("S1"));
    QVERIFY(f.view.SeriesButton(1)->isCheckable());
    QCOMPARE(f.view.LineSetting(0).colour, QColor::fromRgb(ColorTable16[0]));
    QCOMPARE(f.view.LineSetting(1).colour, QColor::fromRgb(ColorTable16[1]));
    QCOMPARE(f.view.LineSetting(1).width, 1);
    QCOMPARE(f.view.LineSetting(1).attribute, 0);
    // Here the width comes before the attribute, the reverse of the order in a TrendLineSetting.
    // Indices past either end are refused.
    QVERIFY(f.view.SetLineStyle(1, Qt::cyan, 3, 1));
    QVERIFY(!f.view.SetLineStyle(2, Qt::cyan, 3, 1));
    QVERIFY(!f.view.SetLineStyle(-1, Qt::cyan, 3, 1));
    QCOMPARE(f.view.LineSetting(1).colour, QColor(Qt::cyan));
    QCOMPARE(f.view.LineSetting(1).width, 3);
    QCOMPARE(f.view.LineSetting(1).attribute, 1);
    // The button's icon: black with the colour across the middle.
    const QImage icon = f.view.SeriesButton(1)->icon().pixmap(20, 20).toImage();
    QCOMPARE(icon.pixel(10, 10), QColor(Qt::cyan).rgb());
    QCOMPARE(icon.pixel(10, 3), qRgb(0, 0, 0));
}

// The zoom keeps the window's centre, as the pointer is in the middle. One notch forward halves
// 400 to 600 around 500 to 450 to 550. Halving 500 to 530 would leave 7.5 ps on each side of 515,
// so the limit of 10 gives 505 to 525. Three notches back make 200 ps into 1600, from -300 to
// 1300, which is cut to the data's 0 to 999.
void TestVxGraphicView::wheel_data()
{
    QTest::addColumn<quint64>("t0");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<int>("delta");
    QTest::addColumn<quint64>("newT0");
    QTest::addColumn<quint64>("newT1");
    // Data from 0 to 999 ps; the pointer at the plot's middle.
    QTest::newRow("forward at a 30 ps window keeps 10 ps each side")
        << quint64(500) << quint64(530) << 120 << quint64(505) << quint64(525);
    QTest::newRow("forward halves") << quint64(400) << quint64(600) << 120 << quint64(450) << quint64(550);
    QTest::newRow("two notches forward") << quint64(400) << quint64(600) << 240 << quint64(475) << quint64(525);
    QTest::newRow("backward doubles") << quint64(400) << quint64(600) << -120 << quint64(300) << quint64(700);
    QTest::newRow("far backward stops at the data bounds")
        << quint64(400) << quint64(600) << -360 << quint64(0) << quint64(999);
}

void TestVxGraphicView::wheel()
{
    QFETCH(quint64, t0);
    QFETCH(quint64, t1);
    QFETCH(int, delta);
    QFETCH(quint64, newT0);
    QFETCH(quint64, newT1);
    ViewFixture f;
    f.AddRamp(1000);
    f.SetWindow(t0, t1);
    // Sets up a refresh interval, so that the check at the end does not pass merely because none
    // was given.
    f.view.SetRefreshInterval(500);
    f.Wheel(f.Plot()->width() / 2, delta);
    QCOMPARE(f.view.WindowFirst(), newT0);
    QCOMPARE(f.view.WindowLast(), newT1);
    QCOMPARE(f.view.Mode(), int(ViewSelectedRange));
    QVERIFY(!f.view.IsRefreshing());
}

void TestVxGraphicView::wheelOutsideThePlotDoesNothing()
{
    ViewFixture f;
    f.AddRamp(1000);
    f.SetWindow(400, 600);
    // ShowLastPoints() changes the mode, but the window from SetWindow() stays until a paint.
    // Without one here, 400 at the end shows that the wheel left the window alone.
    f.view.ShowLastPoints(10);
    const QPoint outside(2, 2); // in the frame, left of the value labels
    QWheelEvent e(outside, f.view.mapToGlobal(outside), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.view, &e);
    QCOMPARE(f.view.Mode(), int(ViewLastPoints));
    QCOMPARE(f.view.WindowFirst(), quint64(400));
}

void TestVxGraphicView::dragStopsAtTheDataStart()
{
    ViewFixture f;
    f.AddRamp(1000);
    f.SetWindow(500, 600);
    const int w = f.Plot()->width();
    f.Press(w / 2);
    // Towards the right: earlier times, far past the data's start.
    for (int step = 1; step <= 20; ++step)
        f.Move(w / 2 + step * w);
    // Each step of one plot width moves the window 100 ps earlier, so it reaches 0 after five of
    // the twenty steps. The rest must neither go below 0 nor shrink the window.
    QCOMPARE(f.view.WindowFirst(), quint64(0));
    QCOMPARE(f.view.WindowLast(), quint64(100));
    // Back to the left moves later again, by the window's width per plot width.
    f.Move(w / 2 + 19 * w);
    // Movement counts from the last pointer position, not from the press. Measured from the press,
    // the pointer would still be 19 plot widths to the right and the window would stay at 0.
    QCOMPARE(f.view.WindowFirst(), quint64(100));
    f.Release(w / 2 + 19 * w);
    QCOMPARE(f.view.Mode(), int(ViewSelectedRange));
}

void TestVxGraphicView::dragLeavesTheLiveMode()
{
    ViewFixture f;
    f.AddRamp(1000);
    f.view.ShowLastPoints(200);
    f.view.SetRefreshInterval(500);
    // The live window is worked out while painting, and the drag below starts from it.
    f.Paint(); // the window the live mode shows: 800 to 999
    QCOMPARE(f.view.WindowFirst(), quint64(800));
    const int w = f.Plot()->width();
    // The press alone stops the refresh, so that new data does not shift the window under the
    // pointer. The mode changes with the first move.
    f.Press(w / 2);
    QVERIFY(!f.view.IsRefreshing());
    f.Move(w / 2 + w / 2);
    QCOMPARE(f.view.Mode(), int(ViewSelectedRange));
    QCOMPARE(f.view.PreviousMode(), int(ViewLastPoints));
    // Half the 199 ps window earlier: the centre 899 moves back by 99, and
    // the half width is 99.
    QCOMPARE(f.view.WindowFirst(), quint64(701));
    QCOMPARE(f.view.WindowLast(), quint64(899));
    // After a real drag the release leaves the refresh off, since the user now looks at a fixed
    // window.
    f.Release(w);
    QVERIFY(!f.view.IsRefreshing());
    // Back to the newest data, as wide as the window is now.
    f.view.ShowLatestPeriod();
    QCOMPARE(f.view.Mode(), int(ViewLastPeriod));
    // The period is the width after the drag, 899 - 701 = 198. The 199 ps window lost one when its
    // half width was rounded down to 99.
    QCOMPARE(f.view.Period(), quint64(198));
    QVERIFY(f.view.IsRefreshing());
    f.Paint();
    QCOMPARE(f.view.WindowLast(), quint64(999));
    QCOMPARE(f.view.WindowFirst(), quint64(999 - 198));
}

void TestVxGraphicView::pressOutsideThePlotDoesNotDrag()
{
    ViewFixture f;
    f.AddRamp(1000);
    f.SetWindow(400, 600);
    f.view.ShowLastPoints(100);
    f.view.SetRefreshInterval(500);
    const int w = f.Plot()->width();
    // The right button does not drag.
    QTest::mousePress(f.Plot(), Qt::RightButton, Qt::NoModifier, f.At(w / 2));
    // Move() reports the left button as held even here, so the view has to go by the press it saw
    // and not by the buttons of the move event.
    f.Move(w);
    QTest::mouseRelease(f.Plot(), Qt::RightButton, Qt::NoModifier, f.At(w));
    QCOMPARE(f.view.Mode(), int(ViewLastPoints));
    // A left press beside the plot does not either.
    QTest::mousePress(&f.view, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 2), f.view.mapToGlobal(QPoint(200, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.view, &move);
    QTest::mouseRelease(&f.view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 2));
    QCOMPARE(f.view.Mode(), int(ViewLastPoints));
    QVERIFY(f.view.IsRefreshing());
    // A click inside the plot that moves nothing leaves the live view running.
    f.Press(w / 2);
    // A press stops the refresh, as dragLeavesTheLiveMode checks, so with no move in between it is
    // the release that has to start it again.
    f.Release(w / 2);
    QCOMPARE(f.view.Mode(), int(ViewLastPoints));
    QVERIFY(f.view.IsRefreshing());
}

// Distance and total time are the same in both rows; the pause before the release differs. A
// pointer that has rested for 250 ms no longer counts as moving.
void TestVxGraphicView::fling_data()
{
    QTest::addColumn<qint64>("lastMove");
    QTest::addColumn<bool>("flings");
    // A drag of 150 pixels over 300 ms.
    QTest::newRow("last move 50 ms before the release") << qint64(250) << true;
    QTest::newRow("last move 250 ms before the release") << qint64(50) << false;
}

void TestVxGraphicView::fling()
{
    QFETCH(qint64, lastMove);
    QFETCH(bool, flings);
    ViewFixture f;
    // The data reaches far beyond the window, which leaves room to glide without meeting its end.
    f.AddRamp(100000);
    f.SetWindow(10000, 20000);
    const int w = f.Plot()->width();
    const int x0 = w / 2 + 100;
    f.Press(x0);
    // Advancing the clock stands in for real waiting: the two additions always make 300 ms from
    // press to release.
    f.now += lastMove;
    f.Move(x0 - 150); // to the left: later times
    f.now += 300 - lastMove;
    f.Release(x0 - 150);
    QCOMPARE(f.view.IsFlinging(), flings);
    if (!flings)
        return;
    // The window glides on towards later times, slower each tick, until
    // the decay runs out.
    quint64 before = f.view.WindowFirst();
    // The largest 64-bit value, so that the first step passes the comparison with the step before
    // it.
    quint64 lastStep = ~0ull;
    int ticks = 0;
    // The limit of 100 ticks ends the loop should the glide never stop, and the check after it
    // then fails.
    while (f.view.IsFlinging() && ticks < 100) {
        // Called directly instead of waiting for a timer, so each turn of the loop is exactly one
        // tick.
        f.view.onNewtonTimer();
        const quint64 step = f.view.WindowFirst() - before;
        QVERIFY(f.view.WindowFirst() >= before);
        QVERIFY(step <= lastStep);
        lastStep = step;
        before = f.view.WindowFirst();
        ++ticks;
    }
    QVERIFY(ticks > 2 && ticks < 100);
    // Gliding shifts both ends alike, so the width is still the original 10,000 ps.
    QCOMPARE(f.view.WindowLast() - f.view.WindowFirst(), quint64(10000));
}

// Saves the settings of one view and applies them to another with the same number of series. The
// line styles are passed beside the view record, so the test makes them by hand.
void TestVxGraphicView::recordRoundTrip()
{
    ViewFixture f({{1, 2}, {3, 4}});
    f.view.SetUnits(QStringLiteral("KHz"), QStringLiteral("ps"));
    f.view.SetUserYRange(-16, 16);
    f.view.ShowLastPoints(500);
    TrendViewRecord r;
    f.view.SaveRecord(r);
    QCOMPARE(r.mode, int(ViewLastPoints));
    QCOMPARE(r.pointCount, quint64(500));
    QCOMPARE(r.userRange, quint8(1));
    QCOMPARE(r.seriesCount, quint32(2));
    QCOMPARE(r.ValueUnit(), QStringLiteral("KHz"));
    QCOMPARE(r.TimeUnit(), QStringLiteral("ps"));

    // The braces hold colour, attribute and width; the second argument says whether the series is
    // hidden.
    TrendLineRecord lines[2] = {TrendLineRecord::From({Qt::red, 1, 4}, true),
                                TrendLineRecord::From({Qt::blue, 0, 99}, false)};
    ViewFixture g({{1}, {2}});
    g.view.ApplyRecord(r, lines, 2);
    QCOMPARE(g.view.Mode(), int(ViewLastPoints));
    QCOMPARE(g.view.PreviousMode(), int(ViewLastPoints));
    QCOMPARE(g.view.UserMin(), -16.0);
    QVERIFY(g.view.IsSeriesHidden(0));
    QVERIFY(!g.view.IsSeriesHidden(1));
    QCOMPARE(g.view.LineSetting(0).colour, QColor(Qt::red));
    QCOMPARE(g.view.LineSetting(0).width, 4);
    QCOMPARE(g.view.LineSetting(0).attribute, 1);
    QCOMPARE(g.view.LineSetting(1).width, 10); // a damaged width is held to the dialog's range
}

void TestVxGraphicView::settingsDialogResults()
{
    ViewFixture f({{1, 2}, {3, 4}});
    f.view.SetRefreshInterval(500);
    f.SetWindow(0, 10);
    // In the user's window a press stops the refresh and the release does
    // not start it again.
    f.Press(10);
    f.Release(10);
    QVERIFY(!f.view.IsRefreshing());
    bool seen = false;
    // Must be set up before the click that opens the dialog, because that click does not return
    // until the modal dialog has closed.
    onNextModalOf<VxGraphicSettingDlg>([&seen](VxGraphicSettingDlg *dlg) {
        seen = true;
        auto *mode = dlg->findChild<QComboBox *>(QStringLiteral("cbViewRange"));
        QCOMPARE(mode->currentIndex(), int(ViewSelectedRange));
        // Comes before the text, since changing the mode refills the field. The period of 1 ps
        // from SetWindow() opens in ns, so two clicks lead to ms, and they leave the typed 3
        // alone.
        mode->setCurrentIndex(ViewLastPeriod);
        dlg->findChild<QLineEdit *>(QStringLiteral("edXRange"))->setText(QStringLiteral("3"));
        auto *unit = dlg->findChild<QPushButton *>(QStringLiteral("bnXRangeUnit"));
        QTest::mouseClick(unit, Qt::LeftButton); // us
        QTest::mouseClick(unit, Qt::LeftButton); // ms
        auto *colours = dlg->findChild<QComboBox *>(QStringLiteral("cbModelSel"));
        // The colour menu acts on the selected series, so series 1 is chosen first.
        colours->setCurrentIndex(1);
        auto *menu = dlg->findChild<QPushButton *>(QStringLiteral("bnColorSel"))->menu();
        menu->actions().at(5)->trigger();
        dlg->findChild<QComboBox *>(QStringLiteral("cbYRange"))->setCurrentIndex(1);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("bnOk")), Qt::LeftButton);
    });
    QTest::mouseClick(f.view.SettingsButton(), Qt::LeftButton);
    // Without this, the test could go on although the dialog had never opened.
    QVERIFY(seen);
    QCOMPARE(f.view.Mode(), int(ViewLastPeriod));
    // Accepting the dialog sets the previous mode along with the mode, unlike a drag, which keeps
    // the live mode there.
    QCOMPARE(f.view.PreviousMode(), int(ViewLastPeriod));
    QCOMPARE(f.view.Period(), quint64(3000000000ull));
    QCOMPARE(f.view.LineSetting(1).colour, QColor::fromRgb(ColorTable16[5]));
    QCOMPARE(f.view.LineSetting(0).colour, QColor::fromRgb(ColorTable16[0]));
    QVERIFY(f.view.HasUserRange());
    // The dialog's value fields were not touched, so these are the limits it fills in when a user
    // range is switched on.
    QCOMPARE(f.view.UserMax(), 10.0);
    QCOMPARE(f.view.UserMin(), -10.0);
    QCOMPARE(f.view.SeriesButton(1)->icon().pixmap(20, 20).toImage().pixel(10, 10), ColorTable16[5]);
    // The chosen mode is live again, so the refresh stopped by the press has to be running.
    QVERIFY(f.view.IsRefreshing());
}

// The mode is changed in the dialog before Cancel, so a view that took over changes early would
// end up in ViewAll.
void TestVxGraphicView::settingsDialogCancelled()
{
    ViewFixture f({{1, 2}});
    f.view.ShowLastPoints(42);
    onNextModalOf<VxGraphicSettingDlg>([](VxGraphicSettingDlg *dlg) {
        dlg->findChild<QComboBox *>(QStringLiteral("cbViewRange"))->setCurrentIndex(ViewAll);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("bnCancel")), Qt::LeftButton);
    });
    QTest::mouseClick(f.view.SettingsButton(), Qt::LeftButton);
    QCOMPARE(f.view.Mode(), int(ViewLastPoints));
    QCOMPARE(f.view.PointCount(), quint64(42));
}

LUMIDEX_TEST_MAIN(TestVxGraphicView)
#include "TestVxGraphicView.moc"
