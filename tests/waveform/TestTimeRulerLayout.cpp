/*
 * Checks the tick positions and texts that TimeRulerLayout::Compute derives from a time axis and a
 * number of pixels per major tick. The first tests use the round numbers of View, so that
 * positions and times can be worked out by hand; the later ones set a time per division and let
 * the axis derive its width. A trigger inside the view moves the zero of the texts to the trigger
 * and shows the arrow; one outside moves the zero but shows no arrow.
 */
#include "TestSuites.h"

#include "waveform/core/TimeDivTable.h"
#include "waveform/core/TimeRulerLayout.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <QtTest>

#include <algorithm>

// The ruler's ticks and texts, relative to a shown trigger or not.
class TestTimeRulerLayout : public QObject
{
    Q_OBJECT

private slots:
    void triggerAtTheShownStart();
    void withoutTriggerTheTimesAreAbsolute();
    void triggerOutsideTheViewGivesDistances();
    void gridIsTheTimePerDivision_data();
    void gridIsTheTimePerDivision();
    void neighbouringTicksReadApart_data();
    void neighbouringTicksReadApart();
};

namespace {

// 1000 pixels from column 100 over 1 .. 11 us: a major tick every 100
// pixels is 1 us.
WaveformTimeAxis View()
{
    WaveformTimeAxis axis;
    // SetViewColumns also derives displayWidth from the time per division, so the width is
    // assigned after it; the other way round it would be overwritten. The result is 10000 ps per
    // pixel.
    axis.SetViewColumns(100, 1099);
    axis.displayStart = 1000000;
    axis.displayWidth = 10000000;
    return axis;
}

} // namespace

void TestTimeRulerLayout::triggerAtTheShownStart()
{
    WaveformTimeAxis axis = View();
    axis.triggerValid = true;
    axis.triggerTime = axis.displayStart;
    const TimeRulerLayout r = TimeRulerLayout::Compute(axis, 100);
    QVERIFY(r.arrow);
    QCOMPARE(r.triggerX, 100);
    QCOMPARE(r.majors.first().x, 100);
    QCOMPARE(r.majors.first().text, QStringLiteral("0 ps"));
    QCOMPARE(r.majors[1].text, QStringLiteral("1 us"));
    // Ticks are laid out on both sides of the trigger, here the very first column, so none may
    // fall to the left of the view.
    for (const TimeRulerLayout::Major &m : r.majors)
        QVERIFY(m.x >= 100);
    QCOMPARE(r.minors.first().x, 100);
    QCOMPARE(r.minors[1].x, 125);
    // Minor ticks stand 25 pixels apart: 100, 125 and so on to 1075. The next would be at 1100,
    // one column past the view.
    QCOMPARE(r.minors.last().x, 1075);
}

void TestTimeRulerLayout::withoutTriggerTheTimesAreAbsolute()
{
    const TimeRulerLayout r = TimeRulerLayout::Compute(View(), 100);
    QVERIFY(!r.arrow);
    // The view starts at 1 us and a tick covers 1 us, so the texts run from 2 us at column 200 to
    // 10 us at column 1000. The 11 us tick would need column 1100. The start column has a minor
    // tick but no major one.
    QCOMPARE(r.majors.size(), 9);
    QCOMPARE(r.majors.first().x, 200);
    QCOMPARE(r.majors.first().text, QStringLiteral("2 us"));
    QCOMPARE(r.majors.last().text, QStringLiteral("10 us"));
    QCOMPARE(r.minors.first().x, 100);
}

void TestTimeRulerLayout::triggerOutsideTheViewGivesDistances()
{
    WaveformTimeAxis axis = View();
    axis.triggerValid = true;
    axis.triggerTime = 20000000; // after the view
    const TimeRulerLayout r = TimeRulerLayout::Compute(axis, 100);
    QVERIFY(!r.arrow);
    // The first tick is at 2 us absolute. Relative to a trigger at 20 us it reads 2 - 20 = -18 us,
    // and relative to one at 0.5 us it reads 1.5 us.
    QCOMPARE(r.majors.first().text, QStringLiteral("-18 us"));
    axis.triggerTime = 500000; // before it
    QCOMPARE(TimeRulerLayout::Compute(axis, 100).majors.first().text, QStringLiteral("1.5 us"));
}

// The major ticks lie one division apart in time whatever the view's width:
// the label's time per division, also below 100 ps per division.
void TestTimeRulerLayout::gridIsTheTimePerDivision_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("index");
    QTest::newRow("1380 pixels at 200 us") << 1380 << 25;
    QTest::newRow("1383 pixels at 2 us") << 1383 << 19;
    QTest::newRow("977 pixels at 20 ns") << 977 << 13;
    // At 5 ps per 100 pixels, 1211 pixels span 60.55 ps, which a width in whole picoseconds cannot
    // hold. A tick distance computed back from such a width would miss 5 ps.
    QTest::newRow("1211 pixels at 5 ps") << 1211 << 2;
}

void TestTimeRulerLayout::gridIsTheTimePerDivision()
{
    QFETCH(int, pixels);
    QFETCH(int, index);
    WaveformTimeAxis axis;
    axis.timeDivIndex = index;
    axis.SetViewColumns(10, 10 + pixels - 1);
    const TimeRulerLayout r = TimeRulerLayout::Compute(axis, TimeDivTable::PixelsPerDivision);
    QCOMPARE(r.majorTime, TimeDivTable::Entry(index));
    // The shown start is 0, so the first major tick lies exactly one division in and its text is
    // the division's own time.
    QCOMPARE(r.majors.first().x, 10 + TimeDivTable::PixelsPerDivision);
    QCOMPARE(r.majors.first().text, WaveformTimeAxis::FormatTimeValue(TimeDivTable::Entry(index), false));
}

void TestTimeRulerLayout::neighbouringTicksReadApart_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("trigger"); // a trigger at the view's centre
    QTest::addColumn<QStringList>("first"); // the first texts, left to right
    QTest::newRow("2 us per division after 1.02 ms")
        << quint64(1020000000) << 19 << false
        << QStringList{"1.022 ms", "1.024 ms", "1.026 ms", "1.028 ms", "1.03 ms", "1.032 ms"};
    // A step of 20 ns at 1 ms needs five decimals; with fewer, neighbouring ticks would read the
    // same. Trailing zeros are dropped, as in "1.0001 ms".
    QTest::newRow("20 ns per division after 1 ms")
        << quint64(1000000000) << 13 << false
        << QStringList{"1.00002 ms", "1.00004 ms", "1.00006 ms", "1.00008 ms", "1.0001 ms"};
    QTest::newRow("200 us per division keeps two decimals")
        << quint64(0) << 25 << false << QStringList{"200 us", "400 us", "600 us", "800 us", "1 ms", "1.2 ms"};
    QTest::newRow("2 us per division around a trigger")
        << quint64(1000000000) << 19 << true
        << QStringList{"-10 us", "-8 us", "-6 us", "-4 us", "-2 us", "0 ps", "2 us", "4 us"};
}

void TestTimeRulerLayout::neighbouringTicksReadApart()
{
    QFETCH(quint64, start);
    QFETCH(int, index);
    QFETCH(bool, trigger);
    QFETCH(QStringList, first);
    WaveformTimeAxis axis;
    axis.timeDivIndex = index;
    axis.SetViewColumns(0, 1099);
    axis.displayStart = start;
    if (trigger) {
        axis.triggerValid = true;
        // 1100 pixels at 2 us per division are 22 us, so the trigger sits 11 us in. The leftmost
        // tick is then -10 us at column 50, and 0 falls on column 550.
        axis.triggerTime = start + axis.displayWidth / 2;
    }
    TimeRulerLayout r = TimeRulerLayout::Compute(axis, TimeDivTable::PixelsPerDivision);
    // Compute need not return the major ticks from left to right, and with a trigger the list may
    // start at the trigger itself, so they are sorted before neighbours are compared.
    std::sort(r.majors.begin(), r.majors.end(),
              [](const TimeRulerLayout::Major &a, const TimeRulerLayout::Major &b) { return a.x < b.x; });
    QStringList texts;
    for (const TimeRulerLayout::Major &m : r.majors)
        texts << m.text;
    QCOMPARE(texts.mid(0, first.size()), first);
    // Goes beyond the listed texts to the end of the ruler; a failure prints the whole row of
    // texts.
    for (int i = 1; i < texts.size(); ++i)
        QVERIFY2(texts[i] != texts[i - 1], qPrintable(texts.join(QStringLiteral(", "))));
}

LUMIDEX_TEST_GUILESS_MAIN(TestTimeRulerLayout)
#include "TestTimeRulerLayout.moc"
