// A protocol-analyzer page set to PWM in the main window on the stand-in:
// the free-running configuration block the device gets and, on the trend
// graph the page shows in place of its table, the points a reading of the
// traffic description alone gives. The run's evidence is kept in
// build/<flavour>/screens (pa-pwm-trend.traffic, .points and .calls, the screen as
// pa-pwm-packets.png).

#include "PWMTestRecords.h"
#include "PWMTwoChannels.h"
#include "TestSuites.h"
#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "app/kit/VxTableView.h"
#include "instrument/PaPWMFrames.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "protocol/pwm/core/PWMLayout.h"

#include <QtTest>

using namespace PWMLayout;

namespace {
// One pulse channel of the description.
struct Wave
{
    double frequency;
    std::vector<double> duty;
    bool negative;
};

// The points a channel's description gives: it starts high at time 0
// (periods rise at n / f), so its periods run from one falling edge to the
// next, and each is measured at its middle (times in ps; a tick of the
// 1 MHz run is 1 us and the edges fall on whole ticks).
std::vector<TrendPoint> Reading(const Wave &w, size_t count)
{
    PaPWMFrames::Channel c;
    c.frequency = w.frequency;
    c.duty = w.duty;
    std::vector<TrendPoint> points;
    for (uint64_t n = 0; points.size() < count; ++n) {
        const quint64 t0 = PaPWMFrames::Fall(c, n) * 1000;
        const quint64 t1 = PaPWMFrames::Rise(c, n + 1) * 1000;
        const quint64 t2 = PaPWMFrames::Fall(c, n + 1) * 1000;
        const double duty = double(t2 - t1) / double(t2 - t0) * 100.0;
        points.push_back({t0 + (t2 - t0) / 2, w.negative ? -duty : duty});
    }
    return points;
}

QString PointsText(VxGraphicContainer &graph)
{
    QString text;
    for (int s = 0; s < graph.SeriesCount(0); ++s) {
        TrendSeries *series = graph.Series(0, s);
        for (const TrendPoint &p : PWMTestRecords::Points(*series))
            text += QStringLiteral("%1\t%2\t%3\n").arg(series->Name()).arg(p.time).arg(p.value, 0, 'g', 10);
    }
    return text;
}

// PWM #1 at 1 kHz, 25 %; PWM #2 at 400 Hz through 20, 50 and 80 %, its
// direction input low (PWMTwoChannels::kTraffic). Measured from one falling
// edge to the next, the changing duty gives 38.5, 61.5 and 50.
const Wave kTwoWaves[] = {{1000, {25}, false}, {400, {20, 50, 80}, true}};
} // namespace

class TestPWMEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void twoChannelsOnTheTrendGraph()
    {
        const auto &waves = kTwoWaves;
        const QString traffic = QString::fromLatin1(PWMTwoChannels::kTraffic);
        const size_t wanted = 400;
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Open(standIn, kReportedId, traffic, &error, 320,
                                     [](PASubWindow *p) { QVERIFY(PWMTwoChannels::SetUp(p)); });
        QVERIFY2(page, qPrintable(error));
        // A protocol that plots a trend graph shows it in place of the table.
        QVERIFY(page->GraphMode());
        QVERIFY(page->GraphItem() && page->GraphItem()->isVisible());
        QVERIFY(!page->Table()->isVisible());
        VxGraphicContainer *before = page->GraphItem();
        QVERIFY2(PWMTwoChannels::Capture(*page, wanted), qPrintable(standIn.lastError()));
        // The capture's start attached the shown graph anew with the settings.
        QCOMPARE(page->GraphItem(), before);
        VxGraphicContainer &graph = *page->GraphItem();
        QCOMPARE(graph.SeriesCount(0), 2);
        QCOMPARE(graph.View(0)->UserMin(), -100.0);
        QCOMPARE(page->Session()->PacketCount(), qint64(0));

        // The block, byte for byte, in the call log.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize).toHex(),
                 PWMTestRecords::FreeRunBlock().toHex());
        // Every point is where and what the description says.
        for (int s = 0; s < 2; ++s) {
            TrendSeries *series = graph.Series(0, s);
            QCOMPARE(series->Name(), QStringLiteral("PWM #%1").arg(s + 1));
            const std::vector<TrendPoint> points = PWMTestRecords::Points(*series);
            const std::vector<TrendPoint> reading = Reading(waves[s], points.size());
            for (size_t i = 0; i < points.size(); ++i) {
                QVERIFY2(points[i].time == reading[i].time &&
                             qFuzzyCompare(points[i].value, reading[i].value),
                         qPrintable(QStringLiteral("series %1 point %2: %3=%4, the description %5=%6")
                                        .arg(s)
                                        .arg(i)
                                        .arg(points[i].time)
                                        .arg(points[i].value)
                                        .arg(reading[i].time)
                                        .arg(reading[i].value)));
            }
        }

        const QString dir = QStringLiteral(LUMIDEX_SCREENS_DIR);
        QDir().mkpath(dir);
        const QString base = dir + QStringLiteral("/pa-pwm-trend");
        BusCaptureEvidence::Write(base + QStringLiteral(".traffic"), traffic.toUtf8());
        BusCaptureEvidence::Write(base + QStringLiteral(".points"), PointsText(graph).toUtf8());
        BusCaptureEvidence::Write(base + QStringLiteral(".calls"), BusCaptureEvidence::CallsText(standIn));
        // The trend graph in the main window.
        graph.View(0)->update();
        QVERIFY2(BusCaptureEvidence::ShootPage(page, dir + QStringLiteral("/pa-pwm-packets.png"), &error),
                 qPrintable(error));
    }
};

LUMIDEX_TEST_MAIN(TestPWMEvidence)
#include "TestPWMEvidence.moc"
