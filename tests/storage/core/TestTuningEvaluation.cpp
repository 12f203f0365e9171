/*
 * Checks how pass and fail counts per tap turn into a chosen tap. The tests build 32-entry
 * histograms by hand, pass them to FindWindow, ChooseTap or Centre and compare the results with
 * figures worked out beforehand. Functions ending in _data fill a table, and Qt Test calls the
 * slot of the same name without that ending once per row. The tests share no state, so they can
 * run in any order.
 */
#include "TestSuites.h"

#include "storage/core/TuningEvaluation.h"

#include <QtTest>

using namespace TuningEvaluation;

namespace {
// Pass counts `pass` on [from, to], failures everywhere else.
void Eye(Histogram &pass, Histogram &fail, int from, int to, quint32 count = 4)
{
    // All 32 taps of both tables are written, so nothing they held before remains.
    for (int tap = 0; tap < 32; ++tap) {
        const bool inside = tap >= from && tap <= to;
        pass[tap] = inside ? count : 0;
        fail[tap] = inside ? 0 : count;
    }
}
} // namespace

class TestTuningEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void windowAndTap_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<quint32>("commands");
        QTest::addColumn<bool>("sdRead");
        QTest::addColumn<int>("clkTap");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("ps");
        QTest::addColumn<bool>("good");
        QTest::addColumn<int>("tap");
        // A tap is 78 ps wide and both ends count: 22 - 10 + 1 = 13 taps, 13 * 78 = 1014. The
        // middle is (10 + 22) / 2 = 16.
        QTest::newRow("13 taps are wide enough")
            << 10 << 22 << 64u << false << 16 << true << 1014 << true << 16;
        // 12 * 78 = 936 is no longer good. The middle of 10 and 21 is 15.5 and is cut to 15.
        QTest::newRow("12 taps need a tODLY change")
            << 10 << 21 << 64u << false << 16 << true << 936 << false << 15;
        // Here m is (16 + 31) / 2 = 23, and 23 + 7 = 30 is still inside the window. The next two
        // rows change one condition each and get the plain 23.
        QTest::newRow("SD read window at 31 moves to m + 7")
            << 16 << 31 << 64u << true << 16 << true << 1248 << true << 30;
        QTest::newRow("the CLK tap too far keeps the middle")
            << 16 << 31 << 64u << true << 0 << true << 1248 << true << 23;
        QTest::newRow("not an SD read line keeps the middle")
            << 16 << 31 << 64u << false << 16 << true << 1248 << true << 23;
        QTest::newRow("exactly 32 commands look for a window")
            << 4 << 20 << 32u << false << 16 << true << 1326 << true << 12;
        // One command fewer than above and there is no window; the mean of the passing taps 4-20
        // gives 12 instead. The 0 and false for ps and good are not compared, as the test skips
        // them when nothing was found.
        QTest::newRow("31 commands find no window, the centre serves")
            << 4 << 20 << 31u << false << 16 << false << 0 << false << 12;
    }
    void windowAndTap()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(quint32, commands);
        QFETCH(bool, sdRead);
        QFETCH(int, clkTap);
        Histogram pass{}, fail{};
        Eye(pass, fail, from, to);
        const Window w = FindWindow(pass, fail, commands);
        QTEST(w.found, "found");
        if (w.found) {
            QCOMPARE(w.start, from);
            QCOMPARE(w.end, to);
            QTEST(WindowPs(w.start, w.end), "ps");
            QTEST(WindowGood(w.start, w.end), "good");
        }
        const Choice c = ChooseTap(pass, fail, commands, sdRead, clkTap);
        QVERIFY(c.valid);
        QTEST(c.tap, "tap");
    }

    // Of two runs of one width the later wins only when its middle passed
    // more often; the widest always wins.
    void runsOfEqualWidth_data()
    {
        QTest::addColumn<quint32>("laterMiddle");
        QTest::addColumn<int>("start");
        QTest::newRow("later middle passes more") << 9u << 20;
        QTest::newRow("later middle passes as often") << 4u << 2;
    }
    void runsOfEqualWidth()
    {
        QFETCH(quint32, laterMiddle);
        Histogram pass{}, fail{};
        // Every tap fails at first. The two runs below clear their own fails, and the failing taps
        // between them keep them apart.
        fail.fill(1);
        for (int t = 2; t <= 6; ++t) {
            fail[t] = 0;
            pass[t] = 4;
        }
        for (int t = 20; t <= 24; ++t) {
            fail[t] = 0;
            pass[t] = 4;
        }
        // The middles are taps 4 and 22. Tap 4 passed 4 times, so 9 passes at tap 22 move the
        // start to 20, while an equal 4 leaves it at 2.
        pass[22] = laterMiddle;
        const Window w = FindWindow(pass, fail, 64);
        QVERIFY(w.found);
        QTEST(w.start, "start");
        // The end is the last passing tap, not one past it: a difference of 4 is a run of five
        // taps.
        QCOMPARE(w.end - w.start, 4);
    }

    void windowToTheEdges()
    {
        Histogram pass{}, fail{};
        // No failing tap ends this run, so it has to be closed at tap 31.
        pass.fill(3);
        const Window w = FindWindow(pass, fail, 64);
        QVERIFY(w.found);
        QCOMPARE(w.start, 0);
        QCOMPARE(w.end, 31);
        // The passes stay at 3: one failure beside them is enough to keep a tap out of a window.
        fail.fill(1);
        QVERIFY(!FindWindow(pass, fail, 64).found);
        // Taps never judged (no block counted) are no window either.
        pass.fill(0);
        fail.fill(0);
        QVERIFY(!FindWindow(pass, fail, 64).found);
    }

    // Without passes, or with only lone passing taps, a line has no tap (and
    // keeps the one it had).
    void noValidTap_data()
    {
        QTest::addColumn<QVector<int>>("passingTaps");
        QTest::addColumn<quint32>("commands");
        QTest::newRow("nothing passed") << QVector<int>{} << 64u;
        QTest::newRow("nothing passed, few commands") << QVector<int>{} << 5u;
        // The centre of 3 and 9 would be tap 6, which never passed; with 64 commands it must not
        // be offered.
        QTest::newRow("two lone taps") << QVector<int>{3, 9} << 64u;
    }
    void noValidTap()
    {
        QFETCH(QVector<int>, passingTaps);
        QFETCH(quint32, commands);
        Histogram pass{}, fail{};
        fail.fill(2);
        for (int t : passingTaps) {
            pass[t] = 1;
            fail[t] = 0;
        }
        QVERIFY(!ChooseTap(pass, fail, commands, false, 0).valid);
    }

    void centreAndSpread()
    {
        Histogram pass{};
        // An empty histogram gives 0 and 0 instead of a division by zero.
        QCOMPARE(Centre(pass).centre, 0);
        QCOMPARE(Centre(pass).spread, 0);
        pass[10] = 1;
        pass[14] = 1;
        const CentreSpread cs = Centre(pass);
        QCOMPARE(cs.centre, 12);
        // The root of 8 is about 2.83 and is cut to 2.
        QCOMPARE(cs.spread, 2); // sqrt((4 + 4) / 1)
        pass.fill(0);
        pass[7] = 1; // one sample: divided by 1, spread 0
        QCOMPARE(Centre(pass).centre, 7);
        QCOMPARE(Centre(pass).spread, 0);
    }
};

LUMIDEX_TEST_MAIN(TestTuningEvaluation)
#include "TestTuningEvaluation.moc"
