/*
 * Tests the cursor searches of WaveformSearch, and PulseStatistics along with them. Most tests
 * take the same path: fill a store, build a cursor record whose cursor 0 is the reference, run a
 * search that writes its hits into the following cursors, then compare outcome and positions. The
 * first tests use tiny stores with positions worked out by hand. Later ones use long random
 * captures and compare with plain walks over the records, and the last one runs each search with
 * and without a summary index and demands identical results.
 */
#include "ListKinds.h"
#include "StoreFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "waveform/core/PulseStatistics.h"
#include "waveform/core/WaveformSearch.h"

#include <QtTest>

#include <cstring>
#include <random>
#include <set>

// The cursor searches over small stores (record i at 10 x i ps): edges,
// values and pulse widths in both directions, time steps, the Move-to
// targets, what a search that finds nothing reports, and the bounds of the
// cursor arguments.
class TestWaveformSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void edges_data();
    void edges();
    void values_data();
    void values();
    void pulses_data();
    void pulses();
    void timeSteps_data();
    void timeSteps();
    void moveToTargets_data();
    void moveToTargets();
    void argumentsStayInsideTheCursorRecord_data();
    void argumentsStayInsideTheCursorRecord();
    void rightEdgesMatchAPlainWalkAcrossBatches();
    // Over each list kind: the rows and timestamps are read in place or
    // copied out depending on it.
    void searchesMatchARecordByRecordWalk_data()
    {
        QTest::addColumn<int>("kind");
        ListKinds::addRows();
    }
    void searchesMatchARecordByRecordWalk();
    void longQuietStretchesInBothDirections();
    // With the store's activity summary the searches and the pulse
    // statistics pass over the blocks in which nothing they look for
    // happens: they must give what they give without it (every record read),
    // on every capture, direction and start, and a summary that is not the
    // store's must not change that.
    void summaryGivesTheResultsOfTheWholeWalk_data();
    void summaryGivesTheResultsOfTheWholeWalk();

private:
    // Created in initTestCase, which Qt Test runs before the first test, and held until the test
    // object goes.
    std::unique_ptr<TestHome> m_home;
};

namespace {

using Outcome = WaveformSearch::Outcome;
using Times = QVector<qint64>;

// Channel 0 of each row from a string of '0' and '1'.
std::vector<quint16> Levels(const char *bits)
{
    std::vector<quint16> rows;
    for (const char *p = bits; *p; ++p)
        rows.push_back(*p == '1' ? 1 : 0);
    return rows;
}

// Cursor 0 holds the reference; the others start invalid at -7. A search that marks a cursor valid
// without giving it a position therefore shows up as -7, which differs from the -1 that Placed
// reports for an invalid cursor.
CURSOR_INFO CursorsWithRef(qint64 refPos)
{
    CURSOR_INFO c = CURSOR_INFO::Initial();
    c.i64CursorPos[0] = refPos;
    for (int k = 1; k < CURSOR_INFO::CursorCount; ++k) {
        c.fCursorValid[k] = 0;
        c.i64CursorPos[k] = -7; // untouched marker
    }
    return c;
}

// Reads n cursors from first on, with -1 for an invalid one, so that an expected list can also say
// which targets must stay unset: {220, -1, -1} is one hit out of three. The range must lie inside
// the cursor record.
Times Placed(const CURSOR_INFO &c, int first, int n)
{
    Times t;
    for (int k = first; k < first + n; ++k)
        t << (c.fCursorValid[k] ? c.i64CursorPos[k] : -1);
    return t;
}

} // namespace

// Types are 0 for rising, 1 for falling and 2 for either. With an edge count of 3 the rising edges
// at 20, 60, 100, 140, 180 and 220 give the third and the sixth, so 100 and 220.
void TestWaveformSearch::edges_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<qint64>("ref");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("edgeCount");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Times>("placed");

    const QString square = QStringLiteral("00110011001100110011001100"); // rising at 2, 6, 10, ...
    QTest::newRow("first rising edge")
        << square << qint64(0) << true << 0 << 1 << 1 << int(Outcome::Done) << Times{20};
    QTest::newRow("first falling edge")
        << square << qint64(0) << true << 1 << 1 << 1 << int(Outcome::Done) << Times{40};
    QTest::newRow("any change") << square << qint64(0) << true << 2 << 1 << 2 << int(Outcome::Done)
                                << Times{20, 40};
    QTest::newRow("every third rising edge, two targets")
        << square << qint64(0) << true << 0 << 3 << 2 << int(Outcome::Done) << Times{100, 220};
    QTest::newRow("reference between records")
        << square << qint64(25) << true << 0 << 1 << 1 << int(Outcome::Done) << Times{60};
    QTest::newRow("runs out after one target")
        << square << qint64(200) << true << 0 << 1 << 3 << int(Outcome::ReachedEnd) << Times{220, -1, -1};

    // High from 4 to 9 after a low period from 2 to 3.
    const QString longHigh = QStringLiteral("1100111111");
    // Going left, both directions of edge are recognised on reaching record 2, the start of the
    // low run. A falling edge is that run's own start, 20; a rising edge is the start of the high
    // run passed before it, record 4 at 40.
    QTest::newRow("left falling edge starts the previous low period")
        << longHigh << qint64(70) << false << 1 << 1 << 1 << int(Outcome::Done) << Times{20};
    QTest::newRow("left rising edge is reported at the transition before it")
        << longHigh << qint64(70) << false << 0 << 1 << 1 << int(Outcome::Done) << Times{40};
    QTest::newRow("left runs out at the beginning")
        << longHigh << qint64(70) << false << 1 << 1 << 2 << int(Outcome::ReachedBeginning) << Times{20, -1};
}

void TestWaveformSearch::edges()
{
    QFETCH(QString, bits);
    QFETCH(qint64, ref);
    QFETCH(bool, right);
    QFETCH(int, type);
    QFETCH(int, edgeCount);
    QFETCH(int, count);
    QFETCH(int, outcome);
    QFETCH(Times, placed);
    WaveformStore store;
    StoreFixture::Fill(store, Levels(bits.toLatin1().constData()), 10);
    CURSOR_INFO c = CursorsWithRef(ref);
    // The reference is cursor 0 and the targets begin at cursor 1, on channel 0.
    const WaveformSearch::Result r =
        WaveformSearch(store, c).MoveByEdge(0, 1, count, right, 0, edgeCount, type);
    QCOMPARE(int(r.outcome), outcome);
    // Running out of records still counts as having run; the quiet-stretch test below has the
    // cases where ran is false.
    QVERIFY(r.ran);
    QCOMPARE(Placed(c, 1, count), placed);
}

// The search wants value 1 under mask 5: the label's channel 0 high, its channel 2 low, the other
// two ignored. Under that mask the ten values read 0, 0, 1, 1, 1, 4, 5, 5, 0, 1, so going right
// the wanted value is entered at records 2 and 9. Going left from 90 it is entered from the other
// side, at record 4, hence 40.
void TestWaveformSearch::values_data()
{
    QTest::addColumn<qint64>("ref");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Times>("placed");
    QTest::newRow("enters channel 0 high, channel 2 low")
        << qint64(0) << true << 2 << int(Outcome::Done) << Times{20, 90};
    QTest::newRow("right runs out") << qint64(0) << true << 3 << int(Outcome::ReachedEnd)
                                    << Times{20, 90, -1};
    QTest::newRow("left from the end") << qint64(90) << false << 1 << int(Outcome::Done) << Times{40};
}

void TestWaveformSearch::values()
{
    QFETCH(qint64, ref);
    QFETCH(bool, right);
    QFETCH(int, count);
    QFETCH(int, outcome);
    QFETCH(Times, placed);
    // A 4-channel label on channels 4..7; its values record by record.
    const int values[] = {0, 0, 1, 3, 11, 4, 5, 7, 0, 1};
    std::vector<quint16> rows;
    // The label's value sits in bits 4 to 7. Channels 0 and 15 stay high throughout, so a search
    // that looked at bits outside the label would fail to match.
    for (int v : values)
        rows.push_back(quint16(v << 4 | 0x8001)); // other channels busy
    WaveformStore store;
    StoreFixture::Fill(store, rows, 10);
    CURSOR_INFO c = CursorsWithRef(ref);
    const WaveformSearch::Result r =
        WaveformSearch(store, c).MoveByValue(0, 1, count, right, {4, 5, 6, 7}, 1, 5);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(Placed(c, 1, count), placed);
}

// Pulse types are 0 for high, 1 for low and 2 for either. In these rows condition 0 means wider
// than T1, 4 exactly T1, 6 between T1 and T2 and 7 outside them. Going right, the cursor lands on
// the change that ends the pulse: the high pulse of 50 to 80 is 30 wide and is reported at 80.
void TestWaveformSearch::pulses_data()
{
    QTest::addColumn<bool>("channelLabel");
    QTest::addColumn<qint64>("ref");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("pulseType");
    QTest::addColumn<int>("condition");
    QTest::addColumn<qint64>("t1");
    QTest::addColumn<qint64>("t2");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Times>("placed");
    // High 10..30, low 30..50, high 50..80.
    QTest::newRow("high wider than 25") << true << qint64(0) << true << 0 << 0 << qint64(25) << qint64(0) << 1
                                        << int(Outcome::Done) << Times{80};
    QTest::newRow("high of exactly 20") << true << qint64(0) << true << 0 << 4 << qint64(20) << qint64(0) << 1
                                        << int(Outcome::Done) << Times{30};
    QTest::newRow("low of exactly 20") << true << qint64(0) << true << 1 << 4 << qint64(20) << qint64(0) << 1
                                       << int(Outcome::Done) << Times{50};
    QTest::newRow("all of 20, two targets") << true << qint64(0) << true << 2 << 4 << qint64(20) << qint64(0)
                                            << 2 << int(Outcome::Done) << Times{30, 50};
    QTest::newRow("between T1 and T2") << true << qint64(0) << true << 2 << 6 << qint64(25) << qint64(35) << 1
                                       << int(Outcome::Done) << Times{80};
    QTest::newRow("outside T1 and T2") << true << qint64(0) << true << 2 << 7 << qint64(25) << qint64(35) << 1
                                       << int(Outcome::Done) << Times{30};
    QTest::newRow("nothing that wide") << true << qint64(0) << true << 0 << 2 << qint64(31) << qint64(0) << 1
                                       << int(Outcome::ReachedEnd) << Times{-1};
    QTest::newRow("high pulse on a bus finds nothing")
        << false << qint64(0) << true << 0 << 3 << qint64(1000) << qint64(0) << 1 << int(Outcome::ReachedEnd)
        << Times{-1};
    QTest::newRow("low pulse on a bus counts every pulse")
        << false << qint64(0) << true << 1 << 4 << qint64(20) << qint64(0) << 2 << int(Outcome::Done)
        << Times{30, 50};
    // Going left from 80 the walk meets changes at record 4 and then at record 2. The distance
    // between them is 40 - 20 = 20 and record 2 is high, so the cursor lands at 20.
    QTest::newRow("left, high of 20") << true << qint64(80) << false << 0 << 4 << qint64(20) << qint64(0) << 1
                                      << int(Outcome::Done) << Times{20};
}

void TestWaveformSearch::pulses()
{
    QFETCH(bool, channelLabel);
    QFETCH(qint64, ref);
    QFETCH(bool, right);
    QFETCH(int, pulseType);
    QFETCH(int, condition);
    QFETCH(qint64, t1);
    QFETCH(qint64, t2);
    QFETCH(int, count);
    QFETCH(int, outcome);
    QFETCH(Times, placed);
    WaveformStore store;
    StoreFixture::Fill(store, Levels("011001110"), 10);
    CURSOR_INFO c = CursorsWithRef(ref);
    const WaveformSearch::Result r = WaveformSearch(store, c).MoveByPulseWidth(
        0, 1, count, right, {0}, channelLabel, pulseType, condition, t1, t2);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(Placed(c, 1, count), placed);
}

// Steps of 30 are cut at the ends and the outcome stays Done: from 0 the third step would reach 90
// and stops at 80, and from 80 the third would reach -10 and stops at 0. Further targets stay on
// the same end.
void TestWaveformSearch::timeSteps_data()
{
    QTest::addColumn<qint64>("ref");
    QTest::addColumn<bool>("right");
    QTest::addColumn<Times>("placed");
    QTest::newRow("right stops on the end") << qint64(0) << true << Times{30, 60, 80, 80};
    QTest::newRow("left stops on the first record") << qint64(80) << false << Times{50, 20, 0, 0};
}

void TestWaveformSearch::timeSteps()
{
    QFETCH(qint64, ref);
    QFETCH(bool, right);
    QFETCH(Times, placed);
    WaveformStore store;
    StoreFixture::Fill(store, Levels("010101010"), 10);
    CURSOR_INFO c = CursorsWithRef(ref);
    const WaveformSearch::Result r = WaveformSearch(store, c).MoveByTime(0, 1, 4, right, 30, 80, 0);
    QCOMPARE(r.outcome, Outcome::Done);
    QCOMPARE(Placed(c, 1, 4), placed);
}

// The last transition is the last record that differs from the final levels, not the record after
// it. Over all channels that is record 4, with 2 against a final 3, so 40; on channel 1 alone it
// is record 2, so 20. The targets 2 and 5 work on the selected label.
void TestWaveformSearch::moveToTargets_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<qint64>("target");
    QTest::newRow("start") << 0 << false << int(Outcome::Done) << qint64(0);
    QTest::newRow("first transition") << 1 << false << int(Outcome::Done) << qint64(10);
    QTest::newRow("first on selected") << 2 << true << int(Outcome::Done) << qint64(30);
    QTest::newRow("end") << 3 << false << int(Outcome::Done) << qint64(50);
    QTest::newRow("last transition") << 4 << false << int(Outcome::Done) << qint64(40);
    QTest::newRow("last on selected") << 5 << true << int(Outcome::Done) << qint64(20);
    QTest::newRow("no label selected") << 5 << false << int(Outcome::NoSelection) << qint64(0);
    // The test passes a trigger time of 77 marked as not valid; the target must then be 0 and not
    // 77.
    QTest::newRow("trigger not valid") << 6 << false << int(Outcome::Done) << qint64(0);
    // 4096 plus a cursor index names a cursor, here index 3. The expected position is the one
    // CURSOR_INFO::Initial gives it, as the test sets no cursor itself.
    QTest::newRow("cursor D") << 4096 + 3 << false << int(Outcome::Done) << qint64(1500000000);
    QTest::newRow("unknown") << 7 << false << int(Outcome::Invalid) << qint64(0);
}

void TestWaveformSearch::moveToTargets()
{
    QFETCH(int, data);
    QFETCH(bool, selected);
    QFETCH(int, outcome);
    QFETCH(qint64, target);
    // Channel 1 (the selected label) changes only at record 3; the last
    // record that differs from the final levels is record 2.
    WaveformStore store;
    StoreFixture::Fill(store, {0, 1, 0, 3, 2, 3}, 10);
    CURSOR_INFO c = CURSOR_INFO::Initial();
    RowBits mask;
    mask.SetBit(1);
    const WaveformSearch::Result r = WaveformSearch(store, c).MoveToTarget(data, mask, selected, false, 77);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(qint64(r.target), target);

    // One record holds no transition, and the store counts as empty even for the start target,
    // which is data 0.
    WaveformStore single;
    StoreFixture::Fill(single, {1}, 10);
    QCOMPARE(WaveformSearch(single, c).MoveToTarget(0, mask, true, false, 0).outcome, Outcome::Empty);
}

// Valid cursor indices are 0 to 25. A run that begins inside and extends past 25 is shortened and
// still succeeds: from cursor 25 a count of 5 places one. A first target or a reference outside
// the range, or a count of zero, is refused with nothing placed.
void TestWaveformSearch::argumentsStayInsideTheCursorRecord_data()
{
    QTest::addColumn<int>("ref");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("edgeCount");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("placed");
    QTest::newRow("run cut at cursor Z") << 0 << 25 << 5 << 1 << int(Outcome::Done) << 1;
    QTest::newRow("first target past Z") << 0 << 26 << 1 << 1 << int(Outcome::Invalid) << 0;
    QTest::newRow("negative target") << 0 << -1 << 1 << 1 << int(Outcome::Invalid) << 0;
    QTest::newRow("reference outside") << 30 << 1 << 1 << 1 << int(Outcome::Invalid) << 0;
    QTest::newRow("no targets") << 0 << 1 << 0 << 1 << int(Outcome::Invalid) << 0;
    QTest::newRow("edge count 0 counts as 1") << 0 << 1 << 1 << 0 << int(Outcome::Done) << 1;
}

void TestWaveformSearch::argumentsStayInsideTheCursorRecord()
{
    QFETCH(int, ref);
    QFETCH(int, cursor);
    QFETCH(int, count);
    QFETCH(int, edgeCount);
    QFETCH(int, outcome);
    QFETCH(int, placed);
    WaveformStore store;
    // The channel changes on every record after the first, so any search to the right of 0 has its
    // first hit at record 1.
    StoreFixture::Fill(store, Levels("0101010101"), 10);
    // The record sits between guards that a write past its end would hit.
    struct Guarded
    {
        quint64 before = 0x5A5A5A5A5A5A5A5Aull;
        CURSOR_INFO c = CursorsWithRef(0);
        quint64 after = 0x5A5A5A5A5A5A5A5Aull;
    } g;
    const WaveformSearch::Result r =
        WaveformSearch(store, g.c).MoveByEdge(ref, cursor, count, true, 0, edgeCount, 2);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.placed, placed);
    // Both guards are checked, so a write just before the record is noticed as well as one just
    // past it.
    QCOMPARE(g.before, 0x5A5A5A5A5A5A5A5Aull);
    QCOMPARE(g.after, 0x5A5A5A5A5A5A5A5Aull);
    if (placed == 1 && cursor == 25)
        QCOMPARE(g.c.i64CursorPos[25], qint64(10));
}

// Takes every second edge of channel 3 from record 3000, for the three edge types, and compares
// with positions collected directly from rows.
void TestWaveformSearch::rightEdgesMatchAPlainWalkAcrossBatches()
{
    // 20,000 records (several row batches) of a random channel 3.
    std::mt19937 random(9);
    std::vector<quint16> rows(20000);
    // 0xF7 leaves out bit 3, so channel 3 is high by the first draw alone, about one record in
    // seven. The two draws may be evaluated in either order, so rows can differ between compilers;
    // the expected edges are computed from rows and follow.
    for (quint16 &r : rows)
        r = quint16((random() % 7 == 0 ? 8u : 0u) | (random() & 0xF7u));
    WaveformStore store;
    StoreFixture::Fill(store, rows, 10);
    auto bit = [&](size_t i) { return (rows[i] >> 3) & 1; };
    for (int type = 0; type < 3; ++type) {
        const size_t from = 3000;
        Times expected;
        // Thirteen targets at an edge count of 2 use up 26 edges, so the walk stops there.
        for (size_t o = from + 1; o < rows.size() && expected.size() < 26; ++o) {
            if (bit(o) == bit(o - 1))
                continue;
            if (type == 2 || int(bit(o)) == (type == 0 ? 1 : 0))
                expected << qint64(o * 10);
        }
        // An edge count of 2 places the second, fourth, sixth edge and so on, which are the odd
        // indices of expected.
        Times everySecond;
        for (int k = 1; k < expected.size() && everySecond.size() < 13; k += 2)
            everySecond << expected[k];
        CURSOR_INFO c = CursorsWithRef(qint64(from * 10));
        // The first target is cursor 0, the reference itself, so the search has to read the
        // reference before it writes a hit over it.
        WaveformSearch(store, c).MoveByEdge(0, 0, 13, true, 3, 2, type);
        QCOMPARE(Placed(c, 0, 13), everySecond);
    }
}

// One high record among 10,000, so a search passes thousands of unchanged records before its hit,
// from either end.
void TestWaveformSearch::longQuietStretchesInBothDirections()
{
    std::vector<quint16> rows(10000, 0);
    rows[100] = 1;
    WaveformStore store;
    StoreFixture::Fill(store, rows, 10);
    CURSOR_INFO c = CursorsWithRef(0);
    QCOMPARE(WaveformSearch(store, c).MoveByValue(0, 1, 1, true, {0}, 1, 1).outcome, Outcome::Done);
    QCOMPARE(c.i64CursorPos[1], qint64(1000));
    // Record 100 is both the first and the last high record, so a value search gives 1000 from the
    // left and from the right.
    c = CursorsWithRef(99990);
    QCOMPARE(WaveformSearch(store, c).MoveByValue(0, 1, 1, false, {0}, 1, 1).outcome, Outcome::Done);
    QCOMPARE(c.i64CursorPos[1], qint64(1000));
    // An edge search going left reports the start of the run it has just passed: on reaching
    // record 100 it reports record 101, where the low run begins, so 1010 and not 1000.
    c = CursorsWithRef(99990);
    QCOMPARE(WaveformSearch(store, c).MoveByEdge(0, 1, 1, false, 0, 1, 2).outcome, Outcome::Done);
    QCOMPARE(c.i64CursorPos[1], qint64(1010));

    WaveformStore empty;
    c = CursorsWithRef(0);
    const WaveformSearch::Result r = WaveformSearch(empty, c).MoveByEdge(0, 1, 1, true, 0, 1, 0);
    QCOMPARE(r.outcome, Outcome::Empty);
    QVERIFY(!r.ran);
    // The reference is the last record, so there is nothing to walk to the right. The outcome is
    // ReachedEnd as after a walk that runs out, but ran is false and cursor 1 stays invalid.
    c = CursorsWithRef(99990);
    const WaveformSearch::Result atEnd = WaveformSearch(store, c).MoveByEdge(0, 1, 1, true, 0, 1, 0);
    QCOMPARE(atEnd.outcome, Outcome::ReachedEnd);
    QVERIFY(!atEnd.ran);
    QCOMPARE(c.fCursorValid[1], quint8(0));
}

namespace {

// The searches as a walk over every record, read one by one: the reference
// for the change-to-change searches.
struct Reference
{
    const WaveformStore &store;
    RowBits Row(qint64 o) const
    {
        // Sixteen bytes hold a row of up to 128 channels; narrower rows leave the rest zero.
        quint8 row[16] = {};
        store.GetSampleRow(o, row);
        return RowBits::FromBytes(row, store.BytesPerRow());
    }
    quint64 T(qint64 o) const { return store.TimestampAt(o); }
    qint64 N() const { return store.RecordCount(); }
    // The record the reference falls on, or the next one after it; a reference past the end is
    // pulled back to the last record. The store must hold at least one record, or this gives -1.
    qint64 Start(qint64 ref) const { return std::min(store.LowerBound(quint64(ref)), N() - 1); }

    // Visits records one at a time. To the right, a hit is a record whose level differs from the
    // one before. To the left, the first records of runs alone are looked at, and a hit is
    // reported at a run start remembered in last.
    Times Edge(qint64 ref, bool right, int ch, int edgeCount, int type, int count) const
    {
        Times out;
        const qint64 f = Start(ref);
        if ((right && T(f) <= quint64(ref) && f >= N() - 1) || (!right && T(f) >= quint64(ref) && f == 0))
            return out;
        auto b = [&](qint64 o) { return Row(o).Bit(ch) ? 1 : 0; };
        // Matters for the left walk, which may skip record f and then still needs a level to
        // compare with. The right walk replaces it at f, where no hit is possible.
        int prev = b(std::min(f + 1, N() - 1));
        // The level whose appearance completes the edge. It is 1 just for a rising edge going
        // right; to the left, rising and falling are both completed on reaching the start of a low
        // run. Type 2 does not use it.
        const int target = type == 0 && right ? 1 : 0;
        qint64 last[2] = {-1, -1};
        int remaining = edgeCount;
        for (qint64 o = f; o >= 0 && o < N(); o += right ? 1 : -1) {
            const int v = b(o);
            // Record 0 has no record before it and so is no transition; testing it first also
            // keeps the walk from reading row -1.
            if (!right && (o == 0 || b(o - 1) == v))
                continue;
            // A run that starts on f itself is not remembered, so an edge on that record is not
            // reported. In 1100111111 from 40 to the left, a rising edge finds last[1] still -1 at
            // record 2 and nothing is placed.
            if (o != f)
                last[v] = o;
            if (v != prev && o != f && (type == 2 || v == target)) {
                // The position reported for a left hit: for either edge the start of the run just
                // left behind, for a rising edge the last high run's start, for a falling edge the
                // last low run's.
                const qint64 w = right ? o : type == 2 ? last[1 - v] : type == 0 ? last[1] : last[0];
                if (w != -1 && --remaining == 0) {
                    out << qint64(T(w));
                    if (out.size() == count)
                        return out;
                    // Counting starts afresh after a placed target, which makes it every
                    // edgeCount-th edge.
                    remaining = edgeCount;
                }
            }
            prev = v;
        }
        return out;
    }

    // Finds where a value or pulse walk begins and returns false if nothing lies in that
    // direction. A reference exactly on a record leaves that record out: with records 10 apart, 30
    // starts at record 4 going right and at record 2 going left. A reference of 25, between
    // records, starts at record 3 both ways.
    bool WalkStart(qint64 ref, bool right, qint64 &f, qint64 &start) const
    {
        f = Start(ref);
        start = f;
        if (right && T(f) <= quint64(ref)) {
            if (f >= N() - 1)
                return false;
            start = f + 1;
        } else if (!right && T(f) >= quint64(ref)) {
            if (f == 0)
                return false;
            if (T(f) == quint64(ref))
                start = f - 1;
        }
        return true;
    }

    // A hit is a record that shows the wanted value while the record visited before it did not, so
    // a stretch of the value counts once, at the end from which it is entered. wanted must have no
    // bits outside mask, or nothing could match.
    Times Value(qint64 ref, bool right, const RowBits &mask, const RowBits &wanted, int count) const
    {
        Times out;
        qint64 f, start;
        if (!WalkStart(ref, right, f, start))
            return out;
        // Seeded from record f + 1 whichever way the walk goes. A right walk from a reference on a
        // record starts at that same f + 1, so its first record equals prev and cannot be a hit.
        RowBits prev = Row(std::min(f + 1, N() - 1)) & mask;
        for (qint64 o = start; o >= 0 && o < N(); o += right ? 1 : -1) {
            const RowBits cur = Row(o) & mask;
            if (cur == wanted && prev != wanted) {
                out << qint64(T(o));
                if (out.size() == count)
                    return out;
            }
            prev = cur;
        }
        return out;
    }

    // Measures from change to change and places a cursor on the change that completes a matching
    // width. The first width is counted from the start record, not from where that pulse really
    // began: in 011001110 from 0 the walk starts at record 1, so the change at 30 gives 20.
    Times Pulse(qint64 ref, bool right, const RowBits &mask, int type, int condition, qint64 t1, qint64 t2,
                int count) const
    {
        Times out;
        qint64 f, start;
        if (!WalkStart(ref, right, f, start))
            return out;
        // Lets one comparison serve the three types. Type 0 wants the masked channels all high and
        // type 1 all low; for type 2 the mask and the target are both empty, so any level matches.
        const RowBits levelMask = type == 2 ? RowBits() : mask;
        const RowBits target = type == 0 ? mask : RowBits();
        RowBits prev = Row(start) & mask;
        quint64 lastChange = T(start);
        for (qint64 o = start; o >= 0 && o < N(); o += right ? 1 : -1) {
            const RowBits cur = Row(o) & mask;
            if (cur != prev) {
                // Going right this is the level that has just ended, going left the level of the
                // record just reached.
                const RowBits level = (right ? prev : cur) & levelMask;
                // Times are unsigned and fall when walking left, so the smaller is subtracted from
                // the larger to avoid wrapping.
                const qint64 w = qint64(T(o) > lastChange ? T(o) - lastChange : lastChange - T(o));
                // The condition is judged by the search's own WidthMatches, so this walk checks
                // which widths are found, while the meaning of the conditions rests on the fixed
                // numbers in the pulses test.
                if (level == target && WaveformSearch::WidthMatches(condition, w, t1, t2)) {
                    out << qint64(T(o));
                    if (out.size() == count)
                        return out;
                }
                lastChange = T(o);
            }
            prev = cur;
        }
        return out;
    }
};

} // namespace

void TestWaveformSearch::searchesMatchARecordByRecordWalk()
{
    // 12,000 records over three row batches; channel k changes with chance
    // 1 in 2^(k/2 + 1), so the upper channels' hits lie hundreds of records
    // apart; times step by 1 to 20 ps.
    std::mt19937 random(17);
    std::vector<quint16> rows;
    std::vector<quint64> times;
    quint16 row = 0;
    quint64 t = 0;
    for (int i = 0; i < 12000; ++i) {
        for (int k = 0; k < 16; ++k) {
            if (random() % (1u << (k / 2 + 1)) == 0)
                row ^= quint16(1u << k);
        }
        rows.push_back(row);
        times.push_back(t);
        t += 1 + random() % 20;
    }
    QFETCH(int, kind);
    WaveformStore store;
    // The list kind is chosen before the store is filled; the same capture is then searched over
    // each kind.
    QVERIFY(store.SetListKind(WaveformStore::ListKind(kind), ListKinds::SmallPage));
    StoreFixture::Fill(store, times, rows);
    const Reference ref{store};
    int nonEmpty = 0;
    for (int round = 0; round < 300; ++round) {
        const bool right = random() & 1;
        // One reference in three is exactly a record's time. The rest fall anywhere up to 49 ps
        // past t, which itself lies beyond the last record, so references between records and
        // after the end occur too.
        const qint64 at =
            random() % 3 == 0 ? qint64(times[random() % times.size()]) : qint64(random() % (t + 50));
        const int count = 1 + int(random() % 4);
        CURSOR_INFO c = CursorsWithRef(at);
        WaveformSearch search(store, c);
        Times expected;
        switch (round % 3) {
        case 0: {
            const int ch = int(random() % 16), edgeCount = 1 + int(random() % 3), type = int(random() % 3);
            expected = ref.Edge(at, right, ch, edgeCount, type, count);
            search.MoveByEdge(0, 1, count, right, ch, edgeCount, type);
            break;
        }
        case 1: {
            // The mask is 1 to 7, so at least one channel counts, and the value is cut to the mask
            // so that it can match.
            const quint64 maskBits = 1 + random() % 7, valueBits = random() % 8 & maskBits;
            const QVector<qint32> channels{int(random() % 6) + 8, 3, 12};
            RowBits mask, wanted;
            // Bit i stands for the label's i-th channel, not for channel i. The first channel is
            // drawn from 8 to 13 and may be 12 like the third; the label then names it twice, and
            // one set value bit is enough to want it high.
            for (int i = 0; i < 3; ++i) {
                if ((maskBits >> i) & 1)
                    mask.SetBit(channels[i]);
                if ((valueBits >> i) & 1)
                    wanted.SetBit(channels[i]);
            }
            expected = ref.Value(at, right, mask, wanted, count);
            search.MoveByValue(0, 1, count, right, channels, valueBits, maskBits);
            break;
        }
        default: {
            const int ch = int(random() % 16), type = int(random() % 3), condition = int(random() % 8);
            const qint64 t1 = qint64(random() % 60), t2 = t1 + qint64(random() % 60);
            RowBits mask;
            mask.SetBit(ch);
            expected = ref.Pulse(at, right, mask, type, condition, t1, t2, count);
            search.MoveByPulseWidth(0, 1, count, right, {ch}, true, type, condition, t1, t2);
            break;
        }
        }
        Times placed;
        // Stops at the first invalid cursor, so a search that ran out yields a shorter list, just
        // as the reference walk does.
        for (int k = 1; k <= count && c.fCursorValid[k]; ++k)
            placed << c.i64CursorPos[k];
        QVERIFY2(placed == expected, qPrintable(QStringLiteral("round %1").arg(round)));
        nonEmpty += expected.isEmpty() ? 0 : 1;
    }
    // Most rounds find something.
    QVERIFY(nonEmpty > 150);
}

namespace {

// Positions below are built from the summary's block size so that they stay on its boundaries if
// it changes. Fixed offsets such as 3150 and 4321 need a block larger than themselves.
constexpr qint64 Block = ActivitySummaryStore::RecordsPerEntry;
// Six whole blocks and a short one.
constexpr qint64 Records = 6 * Block + 4321;

// The values double as indices into the density names and the list kinds of the summary test, and
// they set the seed, so the order matters.
enum Density
{
    Idle,   // two short bursts, lone changes on and beside block boundaries
    Bursts, // a burst every 3100 records
    Dense   // every record may change
};
// The order counts: the data function tests for operations below MoveToTransition, which take a
// start position, and indexes the names with these values.
enum Operation
{
    EdgeSearch,
    ValueSearch,
    PulseSearch,
    MoveToTransition,
    Statistics
};
enum Starts
{
    BlockStarts,
    MidBlock,
    Boundaries, // the last and the first records of two blocks, between records
    LastBlock   // in the short block, on the last record and after it
};
// OwnSummary has to stay first, since the data function loops from StaleSummary to NoSummary for
// the foreign ones.
enum SummaryKind
{
    OwnSummary,
    StaleSummary,      // of an older capture: as many blocks, fewer records
    OtherWidthSummary, // of a 32-channel store of as many records
    NoSummary
};

// One time and one row per record, so both vectors have the same length; times rise strictly.
struct Capture
{
    std::vector<quint64> times;
    std::vector<quint16> rows;
};

// A random capture of Records records of 16 channels, times 1 to 20 ps
// apart.
Capture MakeCapture(int density, unsigned seed)
{
    // A fixed seed gives the same capture on each run, so a failing row can be repeated.
    std::mt19937 random(seed);
    // Where the channels change: each, record by record, with a chance of 1
    // in odds + channel / 4.
    std::vector<std::pair<qint64, qint64>> busy;
    unsigned odds = 3;
    switch (density) {
    case Idle:
        busy = {{Block + 3000, Block + 3150}, {5 * Block - 70, 5 * Block + 80}};
        break;
    case Bursts:
        for (qint64 at = 1700; at < Records; at += 3100)
            busy.push_back({at, at + 700});
        odds = 4;
        break;
    default:
        busy = {{0, Records}};
        break;
    }
    // Changes of their own between blocks that are constant otherwise: one
    // on a block's first record is in neither block's summary.
    const std::set<qint64> lone{2 * Block, 3 * Block, 4 * Block - 1, 4 * Block + 1, 6 * Block};
    Capture c;
    quint16 row = quint16(random());
    quint64 t = random() % 50;
    size_t stretch = 0;
    for (qint64 i = 0; i < Records; ++i) {
        // The stretches are in order and do not overlap, so one index moving forward is enough.
        // Ends are exclusive: record Block + 3150 is outside the first idle burst.
        while (stretch < busy.size() && i >= busy[stretch].second)
            ++stretch;
        if (stretch < busy.size() && i >= busy[stretch].first) {
            // Low channels are the busiest: with odds of 3, channels 0 to 3 change with a chance
            // of 1 in 3 and channels 12 to 15 with 1 in 6.
            for (unsigned k = 0; k < 16; ++k) {
                if (random() % (odds + k / 4) == 0)
                    row ^= quint16(1u << k);
            }
        }
        // The set lowest bit makes sure that channel 0 flips here, so outside a busy stretch the
        // record differs from the one before; the other channels flip by chance.
        if (lone.count(i))
            row ^= quint16(random() | 1);
        c.rows.push_back(row);
        c.times.push_back(t);
        t += 1 + random() % 20;
    }
    return c;
}

// The reference positions of a kind of start.
std::vector<qint64> StartTimes(int starts, const Capture &c)
{
    auto at = [&c](qint64 i) { return qint64(c.times[size_t(i)]); };
    std::vector<qint64> out;
    // Seven rounds, the last for the short block, where the middle is held back to the last record
    // if need be.
    for (qint64 k = 0; k * Block < Records; ++k) {
        const qint64 first = k * Block, mid = std::min(Records - 1, first + Block / 2 - 1);
        switch (starts) {
        case BlockStarts:
            out.push_back(at(first));
            break;
        case MidBlock:
            out.push_back(at(mid));
            // One ps later is between two records, unless the next record follows after exactly 1
            // ps.
            out.push_back(at(mid) + 1);
            break;
        case Boundaries:
            if (k > 0) {
                // Around the boundary: the previous block's last record, the instant before the
                // new block and the block's second record. Block 0 has no block before it and is
                // left out.
                out.push_back(at(first - 1));
                out.push_back(at(first) - 1);
                out.push_back(at(first + 1));
            }
            break;
        }
    }
    // Does not depend on the blocks, so it is set once after the loop: inside the short block, the
    // last two records, and 3 ps after the end.
    if (starts == LastBlock) {
        out = {at(6 * Block + 17), at(Records - 2), at(Records - 1), at(Records - 1) + 3};
    }
    return out;
}

// The pulse table as the statistics define it: record by record, each new
// width looked up in the table.
QVector<PulseStatistics::Entry> PulseTable(const Capture &c, int channel, char mode)
{
    QVector<PulseStatistics::Entry> table;
    auto bit = [&](size_t r) { return (c.rows[r] >> channel) & 1; };
    int prev = bit(0);
    // -1 until the first change. What precedes that change has no known beginning and is not
    // counted; the stretch after the last change has no end and is not counted either.
    qint64 last = -1;
    for (size_t r = 1; r < c.rows.size(); ++r) {
        const int level = bit(r);
        if (level == prev)
            continue;
        // level is the new level, so a change to 1 ends a low pulse, which mode L wants, and a
        // change to 0 ends a high one for mode H.
        const bool wanted = mode == 'A' || (mode == 'L') == (level == 1);
        if (last >= 0 && wanted) {
            const qint64 width = qint64(c.times[r] - c.times[size_t(last)]);
            // Entries stay in the order in which their widths first occur: widths 20, 30, 20 give
            // 20 twice, then 30 once. The test compares whole tables, so Measure must give the
            // same order.
            auto it = std::find_if(table.begin(), table.end(),
                                   [width](const PulseStatistics::Entry &e) { return e.width == width; });
            if (it == table.end())
                table.append({width, 1});
            else
                ++it->count;
        }
        last = qint64(r);
        prev = level;
    }
    return table;
}

// A summary that claims every block constant: one of a store whose rows
// never change, of `records` records and `channels` channels.
void IdleSummary(ActivitySummaryStore &summary, qint64 records, quint16 channels)
{
    // A failed check in here leaves this helper but not the test that called it, which therefore
    // checks the index itself afterwards.
    WaveformStore idle;
    idle.SetGeometry(channels);
    std::vector<quint64> times(static_cast<size_t>(records));
    for (size_t i = 0; i < times.size(); ++i)
        times[i] = quint64(i);
    // Bytes per row are channels / 8, so 2 for 16 channels and 4 for 32. A constant fill gives
    // identical rows.
    const std::vector<quint8> rows(size_t(records) * channels / 8, 0x5A);
    QVERIFY(idle.AppendRecords(times.data(), rows.data(), records));
    // The store is made readable after the append and before the summary is built from it.
    QVERIFY(idle.MapForReading());
    QVERIFY(summary.Build(idle));
}

// Lists the valid cursors for failure messages, with index 0 as A and 25 as Z, such as "A=0 B=20".
QString CursorText(const CURSOR_INFO &c)
{
    QStringList shown;
    for (int k = 0; k < CURSOR_INFO::CursorCount; ++k) {
        if (c.fCursorValid[k])
            shown << QStringLiteral("%1=%2").arg(QChar('A' + k)).arg(c.i64CursorPos[k]);
    }
    return shown.join(' ');
}

QString Describe(const char *what, qint64 ref, const QString &detail)
{
    return QStringLiteral("%1 from %2 ps, %3").arg(QLatin1String(what)).arg(ref).arg(detail);
}

} // namespace

// Each density gives 27 rows: edge, value and pulse in two directions from four kinds of start,
// move-to in two directions and the statistics once. With the 15 rows for foreign or absent
// summaries that makes 96.
void TestWaveformSearch::summaryGivesTheResultsOfTheWholeWalk_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("summaryKind");
    const char *densities[] = {"idle", "bursts", "dense"};
    const char *operations[] = {"edge", "value", "pulse", "move-to", "statistics"};
    const char *startNames[] = {"block starts", "mid-block", "boundaries", "last block"};
    for (int d = Idle; d <= Dense; ++d) {
        for (int op = EdgeSearch; op <= Statistics; ++op) {
            for (const bool right : {true, false}) {
                if (op == Statistics && !right)
                    continue;
                for (int st = BlockStarts; st <= LastBlock; ++st) {
                    // The move-to targets and the statistics start at the ends.
                    if (op >= MoveToTransition && st != BlockStarts)
                        continue;
                    QString name = QStringLiteral("%1 %2").arg(densities[d], operations[op]);
                    if (op != Statistics)
                        name += right ? QStringLiteral(" right") : QStringLiteral(" left");
                    if (op < MoveToTransition)
                        name += QStringLiteral(" from ") + startNames[st];
                    QTest::newRow(qPrintable(name)) << d << op << right << st << int(OwnSummary);
                }
            }
        }
    }
    // Summaries that are not the store's, over the busiest capture.
    const char *kinds[] = {nullptr, "stale summary", "summary of 32 channels", "no summary"};
    for (int kind = StaleSummary; kind <= NoSummary; ++kind) {
        // Pulse searches go left here and the others right; the statistics take no direction.
        for (int op = EdgeSearch; op <= Statistics; ++op) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kinds[kind], operations[op])))
                << int(Dense) << op << (op != PulseSearch) << int(BlockStarts) << kind;
        }
    }
}

void TestWaveformSearch::summaryGivesTheResultsOfTheWholeWalk()
{
    QFETCH(int, density);
    QFETCH(int, operation);
    QFETCH(bool, right);
    QFETCH(int, starts);
    QFETCH(int, summaryKind);
    const Capture capture = MakeCapture(density, unsigned(31 + density));
    // Each density over another list kind: the rows and timestamps come in
    // place or copied out.
    const WaveformStore::ListKind kinds[] = {WaveformStore::ListKind::Ram, WaveformStore::ListKind::MapFile,
                                             WaveformStore::ListKind::PagedFile};
    WaveformStore store;
    QVERIFY(store.SetListKind(kinds[density], 4096));
    ActivitySummaryStore summary;
    StoreFixture::Fill(store, capture.times, capture.rows, &summary);
    SummaryIndex index;
    switch (summaryKind) {
    case OwnSummary:
        // Fill has built this summary along with the store. Two is the row size in bytes of 16
        // channels.
        index = StoreFixture::IndexOf(summary, store);
        QVERIFY(index.Fits(Records, 2));
        break;
    case StaleSummary:
        // As many blocks, fewer records.
        IdleSummary(summary, Records - 50, 16);
        // The index is consistent with its own summary and so usable, yet describes another
        // capture. Its blocks all claim to be constant, so a search that believed it would pass
        // over the changes of the dense capture. Taking 50 records off keeps the number of blocks,
        // as the short one has 4321.
        index.Rebuild(&summary, Records - 50, 2);
        QVERIFY(index.Usable());
        break;
    case OtherWidthSummary:
        IdleSummary(summary, Records, 32);
        index.Rebuild(&summary, Records, 4);
        QVERIFY(index.Usable());
        break;
    // The index stays as constructed, and the searches still receive a pointer to it.
    default:
        break;
    }

    if (operation == Statistics) {
        for (int channel = 0; channel < 16; ++channel) {
            for (const char mode : {'A', 'H', 'L'}) {
                const auto m = PulseStatistics::Mode(mode);
                const QVector<PulseStatistics::Entry> want = PulseTable(capture, channel, mode);
                const QString what = QStringLiteral("channel %1 mode %2").arg(channel).arg(mode);
                // Measured with the index and without it, both against the table built record by
                // record, so an error common to both ways is noticed too.
                QVERIFY2(PulseStatistics::Measure(store, channel, m, &index) == want, qPrintable(what));
                QVERIFY2(PulseStatistics::Measure(store, channel, m) == want, qPrintable(what));
            }
        }
        return;
    }

    // One search with the summary and the same without it: the same
    // outcome, the same cursors.
    int placed = 0;
    // A failed check in a lambda returns from the lambda alone, and the loops around it go on
    // calling. The test of currentTestFailed turns those later calls into no-ops.
    auto compare = [&](qint64 ref, const char *what, const QString &detail, auto search) {
        if (QTest::currentTestFailed())
            return; // the first difference of a row is enough
        // Two equal records, one for each search, so that neither sees what the other wrote.
        CURSOR_INFO skipping = CursorsWithRef(ref), walking = CursorsWithRef(ref);
        WaveformSearch withSummary(store, skipping, &index), without(store, walking);
        const WaveformSearch::Result a = search(withSummary), b = search(without);
        const QString where = Describe(what, ref, detail);
        QVERIFY2(a.outcome == b.outcome && a.placed == b.placed && a.ran == b.ran && a.target == b.target,
                 qPrintable(where + QStringLiteral(": outcome %1 placed %2, without the summary %3 placed %4")
                                        .arg(int(a.outcome))
                                        .arg(a.placed)
                                        .arg(int(b.outcome))
                                        .arg(b.placed)));
        // Compares the whole record, so it also covers the reference and the cursors that must
        // keep their -7.
        QVERIFY2(std::memcmp(&skipping, &walking, sizeof skipping) == 0,
                 qPrintable(where + QStringLiteral(": cursors %1, without the summary %2")
                                        .arg(CursorText(skipping), CursorText(walking))));
        // MoveToTarget answers through target, so a target other than 0 counts as something found.
        placed += a.placed + (a.target != 0 ? 1 : 0);
    };

    if (operation == MoveToTransition) {
        // The masks select channel 0, channels 4 to 6, channel 15 and all sixteen. Data 2 asks for
        // the first transition on them, data 5 for the last.
        for (const quint64 bits : {0x1ull, 0x70ull, 0x8000ull, 0xFFFFull}) {
            RowBits mask;
            mask.lo = bits;
            compare(0, "move-to", QStringLiteral("mask %1").arg(bits, 0, 16),
                    [&](WaveformSearch &s) { return s.MoveToTarget(right ? 2 : 5, mask, true, false, 0); });
        }
        QVERIFY(placed > 0);
        return;
    }

    for (const qint64 ref : StartTimes(starts, capture)) {
        // The record that a reference falls on, held to the last one for references past the end,
        // since it indexes capture.rows below.
        const qint64 at = std::min<qint64>(Records - 1, store.LowerBound(quint64(ref)));
        switch (operation) {
        case EdgeSearch:
            for (const int channel : {0, 3, 9, 15}) {
                for (const int type : {0, 1, 2}) {
                    // The channels are multiples of 3, so this comes to 1 + type: each rising
                    // edge, every second falling edge, every third change. For channel 9 and type
                    // 2 it is 1 + 11 % 3 = 3.
                    const int edgeCount = 1 + (channel + type) % 3;
                    compare(
                        ref, "edge",
                        QStringLiteral("channel %1 type %2 every %3").arg(channel).arg(type).arg(edgeCount),
                        [&](WaveformSearch &s) {
                            return s.MoveByEdge(0, 1, 3, right, channel, edgeCount, type);
                        });
                }
            }
            break;
        case ValueSearch: {
            const std::vector<QVector<qint32>> labels{{2}, {4, 5, 6}, {8, 9, 10, 11, 12, 13, 14, 15}};
            for (const QVector<qint32> &label : labels) {
                // Values the label takes at the start, in the first burst,
                // after a lone change, and one it may never take.
                for (const qint64 from : {at, Block + 3100, 3 * Block, qint64(-1)}) {
                    quint64 value = 0;
                    // Gathers the label's value at record from, its i-th channel giving bit i.
                    for (int i = 0; i < label.size(); ++i) {
                        if (from >= 0 && (capture.rows[size_t(from)] >> label[i]) & 1)
                            value |= quint64(1) << i;
                    }
                    // Cut to the label's width: 0x5A for eight channels, 2 for three and 0 for
                    // one.
                    if (from < 0)
                        value = 0x5A & ((quint64(1) << label.size()) - 1);
                    // The whole label, then just its channels 0 and 2. For the one-channel label
                    // mask 5 has a bit with no channel behind it, so that case is compared as
                    // well.
                    for (const quint64 mask : {(quint64(1) << label.size()) - 1, quint64(5)}) {
                        compare(ref, "value",
                                QStringLiteral("label of %1 channels, value %2 mask %3")
                                    .arg(label.size())
                                    .arg(value & mask, 0, 16)
                                    .arg(mask, 0, 16),
                                [&](WaveformSearch &s) {
                                    return s.MoveByValue(0, 1, 3, right, label, value & mask, mask);
                                });
                    }
                }
            }
            break;
        }
        default:
            // Three single channels and one bus of three; a label of one channel is passed as a
            // channel label, the bus is not. T1 is 40 and T2 is 300 throughout.
            for (const QVector<qint32> &label : std::vector<QVector<qint32>>{{0}, {7}, {13}, {8, 9, 10}}) {
                for (const int type : {0, 1, 2}) {
                    for (const int condition : {0, 1, 6, 7}) {
                        compare(ref, "pulse",
                                QStringLiteral("label of %1 channels, type %2 condition %3")
                                    .arg(label.size())
                                    .arg(type)
                                    .arg(condition),
                                [&](WaveformSearch &s) {
                                    return s.MoveByPulseWidth(0, 1, 3, right, label, label.size() == 1, type,
                                                              condition, 40, 300);
                                });
                    }
                }
            }
            break;
        }
    }
    // Nothing to find after the last record's neighbours.
    if (!(right && starts == LastBlock))
        QVERIFY(placed > 0);
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformSearch)
#include "TestWaveformSearch.moc"
