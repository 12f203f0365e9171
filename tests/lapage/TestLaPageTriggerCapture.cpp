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
#include "StateProgramBuilder.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "tests/waveform/LabelFixture.h"

#include "app/core/EnvSettings.h"
#include "device/core/KDN_LaCapture.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "lapage/ui/LaSubWindow.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/LaTrigSetting.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/StateProgramBlob.h"
#include "trigger/core/TrigRecord.h"
#include "waveform/ui/WaveformArea.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// CNT: a byte counting every 16 samples; SLOW a clock of 10 samples; EXT the
// instrument's trigger input line, one pulse long before the arming and one
// after it (the page's default memory of 250 MiB at 16 channels arms at half
// its 131 Mi samples).
constexpr char kTraffic[] = "counter CNT channels=0-7 every=16\n"
                            "clock SLOW channel=9 period=10 high=5\n"
                            "trigger-in EXT pulses=100-110,100000000-100000010\n";
constexpr quint64 kLatePulse = 100000000;
constexpr quint64 kPeriodNs = 5; // the page's default 200 MHz

quint32 Lo(const SampleRow &row)
{
    return quint32(row.lo);
}

bool SlowRises(const SampleRow &before, const SampleRow &now)
{
    return !(Lo(before) >> 9 & 1) && (Lo(now) >> 9 & 1);
}

// What a row puts into the page's trigger record (and state program).
using Setup = std::function<void(LaSubWindow &page, TrigRecord &record)>;
// The traffic sample where the row's condition first completes, scanned in
// rows[1...] (rows[0] is the sample before the armed one, rows[1] the armed
// sample `armed`); ~0 when it does not.
using Reference = std::function<quint64(const std::vector<SampleRow> &rows, quint64 armed)>;

constexpr quint64 kNone = ~quint64(0);

// Level 0 of a width or time-out setting: the label's value on its channels.
template <typename Build> Setup LabelLevel(Build build)
{
    return [build](LaSubWindow &, TrigRecord &record) { QVERIFY(build(&record.LaSetting)); };
}

// The first run where `holds` is true, of w samples, that passes the width
// condition: the trigger is the sample after it.
template <typename Holds> Reference WidthRun(Holds holds, int code, quint64 t1, quint64 t2)
{
    return [=](const std::vector<SampleRow> &rows, quint64 armed) {
        for (size_t i = 1; i < rows.size();) {
            if (!holds(rows[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < rows.size() && holds(rows[end]))
                ++end;
            const quint64 w = (end - i) * kPeriodNs;
            const bool pass = code == 0   ? w <= t1
                              : code == 1 ? w > t1
                              : code == 2 ? (w >= t1 && w <= t2)
                                          : (w < t1 || w > t2);
            if (pass && end < rows.size())
                return armed + end - 1;
            i = end;
        }
        return kNone;
    };
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Reference)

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
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Reference>("reference");

    using namespace MultiLevelSetting;
    // Level 15 - n of entry n: CNT = 0x37 with SLOW rising (first entry),
    // CNT = 0x38 (second).
    const auto levels = [](QVector<int> kinds) {
        return Setup([kinds](LaSubWindow &, TrigRecord &record) {
            EmptyTrigSetting(&record.LaSetting);
            QVector<MultiLevelSetting::Entry> entries;
            for (int n = 0; n < kinds.size(); ++n) {
                const int level = 15 - n;
                record.LaSetting.value[level].low = n == 0 ? 0x37 : 0x38;
                record.LaSetting.care[level].low = 0xFF;
                record.LaSetting.rising[level].low = n == 0 ? 1u << 9 : 0;
                entries.append({kinds[n], level});
            }
            MultiLevelSetting::SetHead(&record.LaSetting, entries);
        });
    };
    const auto edgeAt = [](const std::vector<SampleRow> &rows, size_t from) {
        for (size_t i = std::max<size_t>(from, 1); i < rows.size(); ++i) {
            if ((Lo(rows[i]) & 0xFF) == 0x37 && SlowRises(rows[i - 1], rows[i]))
                return i;
        }
        return rows.size();
    };
    QTest::newRow("single level: edge")
        << int(LaTriggerTypes::kSingleLevel) << levels({If})
        << Reference([edgeAt](const std::vector<SampleRow> &rows, quint64 armed) {
               const size_t i = edgeAt(rows, 1);
               return i < rows.size() ? armed + i - 1 : kNone;
           });
    // After the edge row, CNT = 0x38 comes later, any time.
    QTest::newRow("multi level: IF then Next IF")
        << int(LaTriggerTypes::kMultiLevel) << levels({If, NextIf})
        << Reference([edgeAt](const std::vector<SampleRow> &rows, quint64 armed) {
               for (size_t i = edgeAt(rows, 1) + 1; i < rows.size(); ++i) {
                   if ((Lo(rows[i]) & 0xFF) == 0x38 && (Lo(rows[i - 1]) & 0xFF) != 0x38)
                       return armed + i - 1;
               }
               return kNone;
           });

    // SLOW high while CNT = 0x37: the counter's 16 samples cut SLOW's runs of
    // 5 to shorter ones at its ends; "T1 <= Time <= T2" with 10-15 ns keeps
    // runs of 2 or 3 samples.
    const auto slowHighIn37 = [](const SampleRow &r) { return (Lo(r) & 0x2FF) == 0x237; };
    QTest::newRow("pulse width: between")
        << int(LaTriggerTypes::kPulseWidth) << LabelLevel([](LaTrigSetting *s) {
               QVector<int> channels{0, 1, 2, 3, 4, 5, 6, 7, 9};
               return BuildWidthTrigSetting(s, LabelValueMasks(channels, 0x137), 10, 15, 200000000,
                                            WidthConditionChoice(4).code);
           })
        << WidthRun(slowHighIn37, int(WidthConditionChoice(4).code), 10, 15);
    // CNT's high nibble at 3 (256 samples) held longer than 1 us: the 201st
    // sample of such a run from the armed sample on.
    QTest::newRow("pattern time-out")
        << int(LaTriggerTypes::kPatternTimeout) << LabelLevel([](LaTrigSetting *s) {
               return BuildTimeoutTrigSetting(s, LabelValueMasks({4, 5, 6, 7}, 3), 1000, 200000000);
           })
        << Reference([](const std::vector<SampleRow> &rows, quint64 armed) {
               size_t start = 0;
               for (size_t i = 1; i < rows.size(); ++i) {
                   if ((Lo(rows[i]) >> 4 & 0xF) != 3) {
                       start = 0;
                       continue;
                   }
                   if (!start)
                       start = i;
                   if ((i - start + 1) * kPeriodNs > 1000)
                       return armed + i - 1;
               }
               return kNone;
           });
    // State 0: CNT = 0x40 goes to state 1; state 1: SLOW rising triggers.
    QTest::newRow("state machine")
        << int(LaTriggerTypes::kStateMachine) << Setup([](LaSubWindow &page, TrigRecord &) {
               StateProgramBuilder program;
               program.State().Branch(BranchRecord::If, 1).Condition("CNT", ConditionRecord::Equal, 0x40, 0xFF);
               program.State()
                   .Branch(BranchRecord::If, BranchRecord::kTrigger)
                   .Condition("SLOW", ConditionRecord::Edge, ConditionRecord::Rising);
               page.Capture()->StateProgramBlob() = program.Blob();
           })
        << Reference([](const std::vector<SampleRow> &rows, quint64 armed) {
               size_t i = 1;
               while (i < rows.size() && (Lo(rows[i]) & 0xFF) != 0x40)
                   ++i;
               for (++i; i < rows.size(); ++i) {
                   if (SlowRises(rows[i - 1], rows[i]))
                       return armed + i - 1;
               }
               return kNone;
           });
    // The instrument's trigger input: the line's first rise after arming.
    QTest::newRow("trigger input") << int(LaTriggerTypes::kTriggerInput) << Setup()
                                   << Reference([](const std::vector<SampleRow> &, quint64 armed) {
                                          return armed <= kLatePulse ? kLatePulse : kNone;
                                      });
}

void TestLaPageTriggerCapture::cursorWhereTheConditionFirstHolds()
{
    QFETCH(int, type);
    QFETCH(Setup, setup);
    QFETCH(Reference, reference);
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    std::unique_ptr<LaSubWindow> page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-TCAP"));
    QVERIFY(page);
    QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic)));
    // The labels a state program names.
    WaveformArea *area = page->Area();
    const auto addLabel = [area](const char *name, int kind, QVector<qint32> channels) {
        CHINFO label = LabelFixture::Make(name, kind, channels);
        return area->onAddLabel(&label);
    };
    QVERIFY(addLabel("CNT", LABEL_BUS, {0, 1, 2, 3, 4, 5, 6, 7}));
    QVERIFY(addLabel("SLOW", LABEL_CHANNEL, {9}));

    TrigRecord &record = page->Capture()->TriggerRecord();
    record.TrigType = type;
    EmptyTrigSetting(&record.LaSetting);
    if (setup)
        setup(*page, record);
    if (QTest::currentTestFailed())
        return;
    record.PassCount = 0;
    record.TrigDelayPs = 0;
    page->Capture()->ApplyTriggerSettings(false);

    page->onStartCapture();
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsCaptureRunning(), 400000);
    QVERIFY(!area->Store()->IsEmpty());
    const quint64 rate = page->Capture()->CurrentSampleRate();
    QCOMPARE(rate, quint64(1000 / kPeriodNs) * 1000000);
    quint64 traffic = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(page->iVMIndex, &traffic, &cause));
    QVERIFY2(!cause.startsWith("untriggered"), qPrintable(cause));

    // The page's times are picoseconds from the memory's first sample; its
    // trigger cursor lies where the memory holds the trigger, the place the
    // search began (the sample where the pre-trigger memory is full).
    const quint64 periodPs = 1000000000000ull / rate;
    const qint64 cursor = qint64(area->GetTriggerTimeStamp());
    const quint64 armed = quint64(cursor) / periodPs;
    TrafficDescription description;
    std::string error;
    QVERIFY(TrafficDescription::Parse(kTraffic, &description, &error));
    TrafficGenerator generator;
    QVERIFY(generator.Setup(description, rate, &error));
    std::vector<SampleRow> rows(1 << 16);
    generator.Render(armed - 1, rows.size(), rows.data());
    const quint64 expected = reference(rows, armed);
    QVERIFY2(expected != kNone, "the scan finds no place where the condition holds");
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

LUMIDEX_TEST_MAIN(TestLaPageTriggerCapture)
#include "TestLaPageTriggerCapture.moc"
