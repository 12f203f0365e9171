#include "waveform/core/TimeRulerLayout.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <QtTest>

// The ruler's ticks and texts, relative to a shown trigger or not.
class TestTimeRulerLayout : public QObject
{
    Q_OBJECT

private slots:
    void triggerAtTheShownStart();
    void withoutTriggerTheTimesAreAbsolute();
    void triggerOutsideTheViewGivesDistances();
};

namespace {

// 1000 pixels from column 100 over 1 .. 11 us: a major tick every 100
// pixels is 1 us.
WaveformTimeAxis View()
{
    WaveformTimeAxis axis;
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
    for (const TimeRulerLayout::Major &m : r.majors)
        QVERIFY(m.x >= 100);
    QCOMPARE(r.minors.first().x, 100);
    QCOMPARE(r.minors[1].x, 125);
    QCOMPARE(r.minors.last().x, 1075);
}

void TestTimeRulerLayout::withoutTriggerTheTimesAreAbsolute()
{
    const TimeRulerLayout r = TimeRulerLayout::Compute(View(), 100);
    QVERIFY(!r.arrow);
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
    QCOMPARE(r.majors.first().text, QStringLiteral("-18 us"));
    axis.triggerTime = 500000; // before it
    QCOMPARE(TimeRulerLayout::Compute(axis, 100).majors.first().text, QStringLiteral("1.5 us"));
}

QTEST_GUILESS_MAIN(TestTimeRulerLayout)
#include "TestTimeRulerLayout.moc"
