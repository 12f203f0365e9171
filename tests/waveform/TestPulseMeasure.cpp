/*
 * Tests the pulse found around a point in time and the count of transitions between two points.
 * The first two tests work on small stores with hand-written results and pass no index. The last
 * one builds a long store with rare changes and requires that the answers with a usable index
 * equal those without.
 */
#include "StoreFixture.h"
#include "TestSuites.h"
#include "waveform/core/PulseMeasure.h"
#include "waveform/core/SummaryIndex.h"

#include <QRandomGenerator>
#include <QtTest>

// Pulses under the mouse and the transitions of a drag, with and without
// the summary's help.
class TestPulseMeasure : public QObject
{
    Q_OBJECT

private slots:
    void pulseAround_data();
    void pulseAround();
    void transitions_data();
    void transitions();
    void longRunsEqualAPlainWalk();
};

void TestPulseMeasure::pulseAround_data()
{
    QTest::addColumn<quint64>("t");
    QTest::addColumn<bool>("found");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<int>("level");
    // Channel 0: high from 0, low from 300, high from 700 to the end (900).
    QTest::newRow("a pulse that starts at the first sample")
        << quint64(50) << true << quint64(0) << quint64(300) << 1;
    QTest::newRow("the low pulse") << quint64(450) << true << quint64(300) << quint64(700) << 0;
    QTest::newRow("on its first sample") << quint64(300) << true << quint64(300) << quint64(700) << 0;
    // The level holds until the last record without another edge, so no pulse is reported. The
    // start of the recording, in contrast, does count as the start of a pulse in the first row.
    QTest::newRow("no change after it") << quint64(800) << false << quint64(0) << quint64(0) << 0;
}

void TestPulseMeasure::pulseAround()
{
    QFETCH(quint64, t);
    QFETCH(bool, found);
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(int, level);
    WaveformStore store;
    // Channel 1 changes too, so channel 0's runs span several records.
    StoreFixture::Fill(store, {0, 100, 300, 500, 700, 900}, {1, 3, 0, 2, 1, 3});
    PulseMeasure::Pulse pulse;
    QCOMPARE(PulseMeasure(store, nullptr).FindPulseAround(t, 0, pulse), found);
    // When nothing is found the contents of the pulse are not checked, so the zeros in that row
    // are mere fillers.
    if (found) {
        QCOMPARE(pulse.start, start);
        QCOMPARE(pulse.end, end);
        QCOMPARE(pulse.level, level);
    }
}

void TestPulseMeasure::transitions_data()
{
    QTest::addColumn<quint64>("a");
    QTest::addColumn<quint64>("b");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("interval");
    // Channel 0 changes at 1, 2, 3 and 4 us.
    QTest::newRow("over two transitions") << quint64(500000) << quint64(2500000) << 2 << quint64(1000000);
    // The interval runs from the first to the last transition inside the range: edges at 1, 2 and
    // 3 us give 3 transitions and 2 us.
    QTest::newRow("over three, 1 us apart") << quint64(500000) << quint64(3500000) << 3 << quint64(2000000);
    // The order of the two points matters: the same span given backwards counts nothing.
    QTest::newRow("backwards drag, same span") << quint64(3500000) << quint64(500000) << 0 << quint64(0);
    // Channel 1 changes at 1.5 us within this range, but the mask leaves it out.
    QTest::newRow("none") << quint64(1100000) << quint64(1900000) << 0 << quint64(0);
}

void TestPulseMeasure::transitions()
{
    QFETCH(quint64, a);
    QFETCH(quint64, b);
    QFETCH(int, count);
    QFETCH(quint64, interval);
    WaveformStore store;
    StoreFixture::Fill(store, {0, 1000000, 1500000, 2000000, 3000000, 4000000, 5000000},
                       {0, 1, 3, 0, 1, 0, 2});
    RowBits mask;
    mask.lo = 1;
    const PulseMeasure::Transitions t = PulseMeasure(store, nullptr).CountTransitions(a, b, mask);
    QCOMPARE(t.count, count);
    QCOMPARE(t.interval, interval);
}

void TestPulseMeasure::longRunsEqualAPlainWalk()
{
    QRandomGenerator random(11);
    std::vector<quint16> rows(120000);
    quint16 v = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Channel 8 toggles on each row, so no row is a mere repeat, while channel 0 flips about
        // four times in 120,000 rows and has very long runs.
        v ^= 0x100;
        if (random.bounded(30000) == 0)
            v ^= 1;
        rows[i] = v;
    }
    WaveformStore store;
    ActivitySummaryStore summary;
    StoreFixture::Fill(store, rows, 10, &summary);
    const SummaryIndex index = StoreFixture::IndexOf(summary, store);
    // If the index were not usable, the loop would compare the plain walk with itself.
    QVERIFY(index.Usable());
    for (int k = 0; k < 50; ++k) {
        // Records are 10 ps apart, so the random time can fall on a record or between two.
        const quint64 t = random.bounded(quint32(rows.size() * 10));
        PulseMeasure::Pulse fast, plain;
        const bool a = PulseMeasure(store, &index).FindPulseAround(t, 0, fast);
        const bool b = PulseMeasure(store, nullptr).FindPulseAround(t, 0, plain);
        QCOMPARE(a, b);
        if (a) {
            QCOMPARE(fast.start, plain.start);
            QCOMPARE(fast.end, plain.end);
            QCOMPARE(fast.level, plain.level);
        }
        RowBits mask;
        mask.lo = 1;
        const quint64 u = random.bounded(quint32(rows.size() * 10));
        const PulseMeasure::Transitions x =
            PulseMeasure(store, &index).CountTransitions(qMin(t, u), qMax(t, u), mask);
        const PulseMeasure::Transitions y =
            PulseMeasure(store, nullptr).CountTransitions(qMin(t, u), qMax(t, u), mask);
        QCOMPARE(x.count, y.count);
        QCOMPARE(x.interval, y.interval);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestPulseMeasure)
#include "TestPulseMeasure.moc"
