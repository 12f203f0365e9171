// Logic-analyzer trigger captures through a real page on a simulated
// instrument: the record the controller sends, the stand-in's capture, the
// page's conversion and its trigger cursor. From the place the page's
// cursor gives (the pre-trigger offset, where the search begins) a scan of
// the traffic written for each row finds where the condition first holds;
// the capture's trigger must be there and the page's rows at its cursor
// must be the traffic's there.

#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "StandInControl.h"
#include "TestHome.h"

#include "app/core/EnvSettings.h"
#include "device/core/KDN_LaCapture.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "lapage/ui/LaSubWindow.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/LaTrigSetting.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/TrigRecord.h"
#include "waveform/ui/WaveformArea.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// CNT: a byte counting every 16 samples; SLOW a clock of 10 samples.
constexpr char kTraffic[] = "counter CNT channels=0-7 every=16\n"
                            "clock SLOW channel=9 period=10 high=5\n";

// Whether traffic sample t (row `now`, `before` one sample earlier) is where
// the row's condition holds.
using Condition = std::function<bool(const SampleRow &before, const SampleRow &now)>;

quint32 Lo(const SampleRow &row)
{
    return quint32(row.lo);
}

} // namespace

Q_DECLARE_METATYPE(Condition)

class TestLaPageTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void cursorWhereTheConditionFirstHolds_data();
    void cursorWhereTheConditionFirstHolds();

private:
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
};

void TestLaPageTriggerCapture::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    RegisterLaSettingTriggerRoads();
}

void TestLaPageTriggerCapture::cursorWhereTheConditionFirstHolds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("kinds"); // multi-level entries
    QTest::addColumn<Condition>("condition");

    using namespace MultiLevelSetting;
    // Level 15 - n of entry n: CNT = 0x37 with SLOW rising (first entry),
    // CNT = 0x38 (second).
    QTest::newRow("single level: edge") << int(LaTriggerTypes::kSingleLevel) << QVector<int>{If}
                                        << Condition([](const SampleRow &b, const SampleRow &n) {
                                               return (Lo(n) & 0xFF) == 0x37 && !(Lo(b) >> 9 & 1) && (Lo(n) >> 9 & 1);
                                           });
    // The next sample after the edge row: CNT = 0x38 comes later, any time.
    QTest::newRow("multi level: IF then Next IF") << int(LaTriggerTypes::kMultiLevel) << QVector<int>{If, NextIf}
                                                  << Condition([](const SampleRow &b, const SampleRow &n) {
                                                         return (Lo(n) & 0xFF) == 0x38 && (Lo(b) & 0xFF) != 0x38;
                                                     });
}

void TestLaPageTriggerCapture::cursorWhereTheConditionFirstHolds()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, kinds);
    QFETCH(Condition, condition);
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    std::unique_ptr<LaSubWindow> page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-TCAP"));
    QVERIFY(page);
    QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic)));

    TrigRecord &record = page->Capture()->TriggerRecord();
    record.TrigType = type;
    EmptyTrigSetting(&record.LaSetting);
    QVector<MultiLevelSetting::Entry> entries;
    for (int n = 0; n < kinds.size(); ++n) {
        const int level = 15 - n;
        record.LaSetting.value[level].low = n == 0 ? 0x37 : 0x38;
        record.LaSetting.care[level].low = 0xFF;
        record.LaSetting.rising[level].low = n == 0 ? 1u << 9 : 0;
        entries.append({kinds[n], level});
    }
    if (!entries.isEmpty())
        MultiLevelSetting::SetHead(&record.LaSetting, entries);
    record.PassCount = 0;
    record.TrigDelayPs = 0;
    page->Capture()->ApplyTriggerSettings(false);

    page->onStartCapture();
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 400000);
    WaveformArea *area = page->Area();
    QVERIFY(!area->Store()->IsEmpty());
    const quint64 rate = page->Capture()->CurrentSampleRate();
    QVERIFY(rate > 0);
    quint64 traffic = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(page->iVMIndex, &traffic, &cause));

    // The page's times are picoseconds from the memory's first sample; its
    // trigger cursor lies where the memory holds the trigger, the place the
    // search began (the sample where the memory before it is full).
    const quint64 periodPs = 1000000000000ull / rate;
    const qint64 cursor = qint64(area->GetTriggerTimeStamp());
    const quint64 armed = quint64(cursor) / periodPs;
    TrafficDescription description;
    std::string error;
    QVERIFY(TrafficDescription::Parse(kTraffic, &description, &error));
    TrafficGenerator generator;
    QVERIFY(generator.Setup(description, rate, &error));
    quint64 expected = ~quint64(0);
    {
        // The first level's place, then (multi level) the second's after it.
        std::vector<SampleRow> rows(1 << 16);
        const Condition first = [](const SampleRow &b, const SampleRow &n) {
            return (Lo(n) & 0xFF) == 0x37 && !(Lo(b) >> 9 & 1) && (Lo(n) >> 9 & 1);
        };
        bool firstMet = kinds.size() == 1;
        for (quint64 t = armed; expected == ~quint64(0) && t < armed + (1u << 22); t += rows.size() - 1) {
            generator.Render(t - 1, rows.size(), rows.data());
            for (size_t i = 1; i < rows.size(); ++i) {
                if (!firstMet) {
                    firstMet = first(rows[i - 1], rows[i]);
                } else if (condition(rows[i - 1], rows[i])) {
                    expected = t + i - 1;
                    break;
                }
            }
        }
    }
    QVERIFY2(expected != ~quint64(0), "the scan finds no place where the condition holds");
    QCOMPARE(traffic, expected);
    // The page's rows at its trigger cursor and the one before are the
    // traffic's there.
    SampleRow at[2];
    generator.Render(expected - 1, 2, at);
    for (int k = 0; k < 2; ++k) {
        QByteArray row;
        QVERIFY(area->SampleRowAt(cursor - qint64(periodPs) * (1 - k), &row));
        quint32 low = 0;
        std::memcpy(&low, row.constData(), qMin<int>(4, row.size()));
        QCOMPARE(low & 0x2FF, Lo(at[k]) & 0x2FF);
    }
    page->SetDataChanged(false);
}

QTEST_MAIN(TestLaPageTriggerCapture)
#include "TestLaPageTriggerCapture.moc"
