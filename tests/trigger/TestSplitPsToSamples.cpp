/*
 * Checks the split of a signed picosecond delay into whole sample periods plus eighths of a
 * period. The split rounds toward minus infinity, so the eighths stay between 0 and 7 even for
 * negative delays. Qt Test runs split() once for each row that split_data() adds, and a separate
 * test passes null for one output at a time.
 */
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/SplitPsToSamples.h"

#include <QtTest>

// Delays as whole sample periods and eighths of a period, the form the
// device's timing bytes take.
class TestSplitPsToSamples : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void missingOutputsAreSkipped();
};

void TestSplitPsToSamples::split_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<qint64>("ps");
    QTest::addColumn<qint64>("samples");
    QTest::addColumn<int>("eighths");
    // 200 MHz: a period of 5,000 ps, an eighth of 625 ps.
    QTest::newRow("one and a half periods") << quint64(200000000) << qint64(7500) << qint64(1) << 4;
    // -7500 ps floors to -2 periods (-10,000 ps), and the 2,500 ps left over make 4 eighths of 625
    // ps.
    QTest::newRow("minus one and a half periods") << quint64(200000000) << qint64(-7500) << qint64(-2) << 4;
    QTest::newRow("minus a whole period") << quint64(200000000) << qint64(-5000) << qint64(-1) << 0;
    QTest::newRow("no delay") << quint64(200000000) << qint64(0) << qint64(0) << 0;
    QTest::newRow("below an eighth") << quint64(200000000) << qint64(624) << qint64(0) << 0;
    QTest::newRow("just below a period") << quint64(200000000) << qint64(4999) << qint64(0) << 7;
    QTest::newRow("minus a little") << quint64(200000000) << qint64(-1) << qint64(-1) << 7;
    // 250 MHz (4,000 ps, eighths of 500 ps): a clock-to-output time of 25 ns.
    QTest::newRow("25 ns at 250 MHz") << quint64(250000000) << qint64(25000) << qint64(6) << 2;
    QTest::newRow("8 ns at 250 MHz") << quint64(250000000) << qint64(8000) << qint64(2) << 0;
    // 300 MHz: the period truncates to 3,333 ps, the eighth to 416 ps.
    QTest::newRow("truncated period") << quint64(300000000) << qint64(20000) << qint64(6) << 0;
    QTest::newRow("no rate") << quint64(0) << qint64(7500) << qint64(0) << 0;
    // The period is 5 ps, so an eighth truncates to 0; both outputs must then be 0.
    QTest::newRow("eighth below a picosecond") << quint64(200000000000ull) << qint64(7500) << qint64(0) << 0;
}

void TestSplitPsToSamples::split()
{
    QFETCH(quint64, rate);
    QFETCH(qint64, ps);
    QFETCH(qint64, samples);
    QFETCH(int, eighths);
    // No row expects -99, so an output left unwritten fails the comparison.
    int gotEighths = -99;
    qint64 gotSamples = -99;
    SplitPsToSamples(rate, ps, &gotEighths, &gotSamples);
    QCOMPARE(gotSamples, samples);
    QCOMPARE(gotEighths, eighths);
}

void TestSplitPsToSamples::missingOutputsAreSkipped()
{
    int eighths = -1;
    // 500 MHz taken directly would give 4 eighths (12 periods of 2,000 ps, then 1,000 / 250); the
    // expected 2 is what 250 MHz gives.
    SplitPsToSamples(ClauseArea::CounterRate(500000000), 25000, &eighths, nullptr);
    QCOMPARE(eighths, 2);
    qint64 samples = -1;
    SplitPsToSamples(200000000, 7500, nullptr, &samples);
    QCOMPARE(samples, qint64(1));
}

LUMIDEX_TEST_APPLESS_MAIN(TestSplitPsToSamples)
#include "TestSplitPsToSamples.moc"
