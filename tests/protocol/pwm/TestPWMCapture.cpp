// A protocol-analyzer page set to PWM on the stand-in: the free-running
// configuration block the device gets and, on the module's trend graph,
// the points a reading of the traffic description alone gives. The
// stand-in's PWM form is checked here too. The run's evidence is kept in
// build/screens (pa-pwm-trend.*).

#include "PWMTestRecords.h"
#include "pa/BusCaptureEvidence.h"

#include "app/kit/VxSpinBox.h"
#include "instrument/PaPWMFrames.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/cPWMParam.h"
#include "protocol/pwm/ui/cPWMSetDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QtTest>

using namespace PWMLayout;
namespace Block = ProtocolConfigBlock;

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

// The renderer's records of a line, "tick:levels" with ticks at 1 MHz.
QString Rendered(const QString &keys, const QString &frames = QStringLiteral("P"))
{
    std::vector<std::pair<std::string, std::string>> busKeys;
    for (const QString &item : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        busKeys.emplace_back(kv[0].toStdString(), kv[1].toStdString());
    }
    std::vector<PaToken> tokens;
    for (const QString &f : frames.split(QLatin1Char(' '))) {
        PaToken t;
        t.kind = PaToken::Kind::Marker;
        t.marker = f.toStdString();
        tokens.push_back(t);
    }
    PaRenderContext context;
    context.busKeys = &busKeys;
    std::vector<PaBusRecord> records;
    PaPWMFrames().Render(tokens, context, records);
    QStringList items;
    uint64_t at = 0;
    for (const PaBusRecord &r : records) {
        at += r.bits;
        items << QStringLiteral("%1:%2").arg(at / 1000).arg(r.data, 0, 16);
    }
    return items.mid(0, 9).join(QLatin1Char(' '));
}
} // namespace

class TestPWMCapture : public QObject
{
    Q_OBJECT

    StandInControl standIn;

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        RegisterProgramProtocolModules();
    }
    void standInLines_data();
    void standInLines();
    void standInRecords_data();
    void standInRecords();
    void standInJudgesTheBlock_data();
    void standInJudgesTheBlock();
    void twoChannelsOnTheTrendGraph();
};

void TestPWMCapture::standInLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("keys alone") << "pa-pwm P channel=0 freq=1000 duty=25,50 direction=1:low" << "";
    QTest::newRow("frames with common tokens") << "pa-pwm P channel=3 frames=\"P junk=2 P\"" << "";
    QTest::newRow("channel past 15") << "pa-pwm P channel=16" << "pwm channel=16: a channel 0 to 15";
    QTest::newRow("frequency 0") << "pa-pwm P freq=0" << "pwm freq=0: 1 to 100000000 Hz";
    QTest::newRow("duty past 100") << "pa-pwm P duty=25,101" << "pwm duty=25,101: percents 0 to 100, comma-separated";
    QTest::newRow("duty list ending in a comma") << "pa-pwm P duty=25," << "pwm duty=25,: percents 0 to 100, comma-separated";
    QTest::newRow("direction without a level") << "pa-pwm P direction=1" << "pwm direction=1: channel:low or channel:high";
    QTest::newRow("stack 0") << "pa-pwm P stack=0" << "pwm stack=0: a falling edge's number from 1";
    QTest::newRow("unknown key") << "pa-pwm P phase=3" << "unknown key \"phase\" for pwm";
}

void TestPWMCapture::standInLines()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    TrafficDescription description;
    std::string why;
    const bool ok = TrafficDescription::Parse(line.toStdString() + "\n", &description, &why);
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
}

void TestPWMCapture::standInRecords_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("records");
    QTest::newRow("1 kHz at 25 %") << "channel=0 freq=1000 duty=25" << "0:1 250:0 1000:1 1250:0 2000:1 2250:0 3000:1 "
                                                                       "3250:0 4000:1";
    QTest::newRow("duty list per period") << "channel=2 freq=1000 duty=25,50" << "0:4 250:0 1000:4 1500:0 2000:4 "
                                                                                "2250:0 3000:4 3500:0 4000:4";
    QTest::newRow("direction channel held") << "channel=0 freq=1000 duty=50 direction=1:high"
                                            << "0:3 500:2 1000:3 1500:2 2000:3 2500:2 3000:3 3500:2 4000:3";
    QTest::newRow("two channels in one word") << "channel=0 freq=1000 duty=50 channel=1 freq=500 duty=25"
                                              << "0:3 500:0 1000:1 1500:0 2000:3 2500:0 3000:1 3500:0 4000:3";
    QTest::newRow("three edges at one time") << "channel=0 freq=1000 duty=25 stack=2"
                                             << "0:1 250:0 1000:1 1250:0 1250:1 1250:0 2000:1 2250:0 3000:1";
    QTest::newRow("duty 0 and 100 change nothing") << "channel=0 freq=1000 duty=100" << "0:1";
}

void TestPWMCapture::standInRecords()
{
    QFETCH(QString, keys);
    QFETCH(QString, records);
    QCOMPARE(Rendered(keys), records);
}

void TestPWMCapture::standInJudgesTheBlock_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("why");
    QTest::newRow("the free run") << -1 << 0 << "";
    QTest::newRow("a width condition") << 39 << 0 << "the condition word is no free run";
    QTest::newRow("a level word") << 50 << 3 << "level word 1 is not 1 << 1";
    QTest::newRow("a level count") << 100 << 0 << "a level count is set";
    QTest::newRow("sequence words") << 150 << 0 << "the sequence words are not those of no trigger";
}

void TestPWMCapture::standInJudgesTheBlock()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, why);
    QByteArray block = PWMTestRecords::FreeRunBlock();
    if (offset >= 0)
        block[offset] = char(value);
    std::string reason;
    const bool ok = PaPWMFrames().JudgeConfigBlock(std::vector<uint8_t>(block.begin(), block.end()), &reason);
    QCOMPARE(ok, why.isEmpty());
    QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPWMCapture::twoChannelsOnTheTrendGraph()
{
    // PWM #1 on channel 0 at 1 kHz, 25 %; PWM #2 on channel 1 at 400 Hz
    // through 20, 50 and 80 %, its direction input on channel 2, which
    // stays low ("High(1): Positive": negative values). Measured from one
    // falling edge to the next, the changing duty gives 38.5, 61.5 and 50.
    const Wave waves[] = {{1000, {25}, false}, {400, {20, 50, 80}, true}};
    const QString traffic = QStringLiteral(
        "seed 1\npa-pwm P channel=0 freq=1000 duty=25 channel=1 freq=400 duty=20,50,80 direction=2:low repeat=0\n");
    const size_t wanted = 400;
    int slot = -1;
    QString offers = QStringLiteral("protocol = 1730, PWM, 24, 1180, pwm\n");
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic, kReportedId, 1, 0, offers), qPrintable(standIn.lastError()));
    standIn.clearLog();
    auto page = std::make_unique<PASubWindow>();
    page->iVMIndex = slot;
    page->iProtocolID = kReportedId;
    page->strFilePath = QStringLiteral("C:/data/pwm.VKW");
    page->OnDeviceSelected();
    page->resize(700, 752);
    page->show();
    // The settings page's OK, as the protocol dialog would run it.
    {
        std::unique_ptr<cCommonSetDlg> settings(ProtocolModule_CreateSettingDlg(page->ProtocolModule(), slot));
        auto *pwm = qobject_cast<cPWMSetDlg *>(settings.get());
        QVERIFY(pwm);
        pwm->ChannelGroup(1)->setChecked(true);
        emit pwm->ChannelGroup(1)->clicked(true);
        pwm->PulseSpin(1)->setValue(1);
        pwm->DirectionBox(1)->click();
        pwm->DirectionSpin(1)->setValue(2);
        pwm->SettingOK();
        QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
        const int size = ProtocolModule_GetParamBlock(page->ProtocolModule(), block.data(), block.size());
        page->ProtocolSettingStore()->SaveParamBlock(kReportedId, block.constData(), size);
    }
    // The trend graph the page shows in graph mode, attached before the run.
    VxGraphicContainer graph;
    QVERIFY(ProtocolModule_AttachGraph(page->ProtocolModule(), &graph));
    QCOMPARE(graph.SeriesCount(0), 2);
    QCOMPARE(graph.View(0)->UserMin(), -100.0);
    page->onCaptureStart();
    const bool arrived = WaitFor([&] {
        return graph.Series(0, 0)->TotalCount() >= wanted && graph.Series(0, 1)->TotalCount() >= wanted;
    });
    page->onCaptureStopCheck();
    QVERIFY(WaitFor([&] { return !page->IsBusy(); }));
    QVERIFY2(arrived, qPrintable(standIn.lastError()));
    QCOMPARE(page->Session()->PacketCount(), qint64(0));

    // The block, byte for byte, in the call log.
    QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize).toHex(), PWMTestRecords::FreeRunBlock().toHex());
    // Every point is where and what the description says.
    for (int s = 0; s < 2; ++s) {
        TrendSeries *series = graph.Series(0, s);
        QCOMPARE(series->Name(), QStringLiteral("PWM #%1").arg(s + 1));
        const std::vector<TrendPoint> points = PWMTestRecords::Points(*series);
        const std::vector<TrendPoint> reading = Reading(waves[s], points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            QVERIFY2(points[i].time == reading[i].time && qFuzzyCompare(points[i].value, reading[i].value),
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
    QByteArray calls;
    for (const StandInControl::Call &call : standIn.calls()) {
        calls += call.line.toUtf8() + '\n';
        if (!call.block.isEmpty())
            calls += "  " + call.block.toHex(' ') + '\n';
    }
    BusCaptureEvidence::Write(base + QStringLiteral(".calls"), calls);
    // The trend graph beside the page it belongs to.
    QWidget shot;
    auto *layout = new QHBoxLayout(&shot);
    page->setParent(&shot);
    graph.setParent(&shot);
    layout->addWidget(&graph, 3);
    layout->addWidget(page.get(), 1);
    shot.resize(1600, 760);
    shot.show();
    graph.View(0)->update();
    QTest::qWait(600);
    QVERIFY(shot.grab().save(base + QStringLiteral(".png")));
    graph.setParent(nullptr);
    page->setParent(nullptr);
}

QTEST_MAIN(TestPWMCapture)
#include "TestPWMCapture.moc"
