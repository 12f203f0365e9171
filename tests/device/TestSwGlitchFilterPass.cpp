// The streaming software glitch filter against the plain whole-array form of
// its rule, on random rows, and the rule's edge cases.

#include "TestSuites.h"

#include "device/core/SwGlitchFilterPass.h"

#include <QtTest>

#include <random>
#include <vector>

namespace {

struct Rows
{
    std::vector<quint64> times;
    std::vector<quint8> bytes;
};

// The rule on whole arrays, channel by channel, as it is written down.
Rows Reference(Rows rows, int bpr, const std::vector<int> &channels, double width)
{
    // Each channel touches only its own bit, so the channels can be worked through one after
    // another. Channel 127, for example, is bit 7 of byte 15.
    const size_t count = rows.times.size();
    for (int n : channels) {
        const int byte = n / 8;
        const quint8 bit = quint8(1u << (n % 8));
        bool previous = false;
        quint64 edgeTime = 0;
        size_t edgeRow = 0;
        bool stable = false;
        for (size_t i = 0; i < count; ++i) {
            // Rewrites below stop before row i, so the level read here is still the input's.
            const bool level = rows.bytes[i * size_t(bpr) + size_t(byte)] & bit;
            const quint64 t = rows.times[i];
            if (level != previous) {
                // The comparison is strict, so a stretch exactly as long as the width stays, and
                // width 0 changes nothing. Time counts from 0 until the first edge, and a last
                // stretch that no edge ends is left as it is.
                if (width > double(t - edgeTime)) {
                    for (size_t r = edgeRow; r < i; ++r) {
                        quint8 &b = rows.bytes[r * size_t(bpr) + size_t(byte)];
                        // stable holds the level that began when the last long enough stretch
                        // ended, so its opposite, that stretch's level, is written. With width
                        // 1000, a rise at 50000 sets stable to true and a fall at 50999 clears the
                        // rows between.
                        b = stable ? quint8(b & ~bit) : quint8(b | bit);
                    }
                    edgeRow = i;
                } else {
                    // The finished stretch was long enough. The new level becomes the one to undo
                    // if short stretches follow.
                    edgeRow = i;
                    stable = level;
                }
                edgeTime = t;
            }
            previous = level;
        }
    }
    return rows;
}

// Runs the rows through the pass and collects what it hands to the callback, whose true lets the
// pass go on.
Rows Streamed(const Rows &input, int bpr, const std::vector<int> &channels, double width)
{
    Rows out;
    SwGlitchFilterPass pass(bpr, channels, width, [&](quint64 t, const quint8 *row) {
        out.times.push_back(t);
        out.bytes.insert(out.bytes.end(), row, row + bpr);
        return true;
    });
    for (size_t i = 0; i < input.times.size(); ++i)
        pass.Push(input.times[i], input.bytes.data() + i * size_t(bpr));
    // Rows still undecided after the last push come out only here; without it the result would
    // lack its end.
    pass.Finish();
    return out;
}

// The fixed seed gives the same rows on every run.
Rows Random(size_t count, int bpr, unsigned seed)
{
    std::mt19937_64 rng(seed);
    Rows rows;
    quint64 t = 0;
    std::vector<quint8> row(static_cast<size_t>(bpr));
    for (size_t i = 0; i < count; ++i) {
        // About a third of the steps reach up to 19999 and the others stay below 300, so stretches
        // fall on both sides of widths such as 500 and 1000.
        t += rng() % 3 == 0 ? rng() % 20000 : rng() % 300;
        for (quint8 &b : row) {
            // Rows differ from the one before by few bits, so that a channel keeps its level over
            // several rows.
            if (rng() % 4 == 0)
                b ^= quint8(1u << (rng() % 8));
        }
        rows.times.push_back(t);
        rows.bytes.insert(rows.bytes.end(), row.begin(), row.end());
    }
    return rows;
}

// One-byte rows in which channel 0 is high only in the second row. The last row leaves a long low
// stretch after the fall.
Rows Pulse(quint64 rise, quint64 fall)
{
    Rows rows;
    rows.times = {0, rise, fall, fall + 100000};
    rows.bytes = {0, 1, 0, 0};
    return rows;
}

} // namespace

class TestSwGlitchFilterPass : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void shortPulseRemovedExactWidthKept_data();
    void shortPulseRemovedExactWidthKept();
    void memoryBound();
};

void TestSwGlitchFilterPass::matchesReference_data()
{
    QTest::addColumn<int>("bytesPerRow");
    QTest::addColumn<double>("width");
    QTest::addColumn<QVector<int>>("channels");
    QTest::newRow("one channel") << 2 << 500.0 << QVector<int>{3};
    QTest::newRow("every channel of 32") << 4 << 1000.0 << [] {
        QVector<int> all;
        for (int c = 0; c < 32; ++c)
            all << c;
        return all;
    }();
    QTest::newRow("wide width") << 16 << 200000.0 << QVector<int>{0, 7, 64, 127};
    QTest::newRow("width 0 changes nothing") << 8 << 0.0 << QVector<int>{1, 2, 3};
}

void TestSwGlitchFilterPass::matchesReference()
{
    QFETCH(int, bytesPerRow);
    QFETCH(double, width);
    QFETCH(QVector<int>, channels);
    const std::vector<int> list(channels.begin(), channels.end());
    const Rows input = Random(30000, bytesPerRow, unsigned(bytesPerRow) + unsigned(width));
    const Rows want = Reference(input, bytesPerRow, list, width);
    const Rows got = Streamed(input, bytesPerRow, list, width);
    QVERIFY(got.times == want.times);
    QVERIFY(got.bytes == want.bytes);
    // Compares with the input as well, which does not depend on the reference being right.
    if (width == 0.0)
        QVERIFY(got.bytes == input.bytes);
}

void TestSwGlitchFilterPass::shortPulseRemovedExactWidthKept_data()
{
    QTest::addColumn<quint64>("length");
    QTest::addColumn<bool>("kept");
    QTest::newRow("shorter") << quint64(999) << false;
    QTest::newRow("exactly the width") << quint64(1000) << true;
    QTest::newRow("longer") << quint64(1001) << true;
}

void TestSwGlitchFilterPass::shortPulseRemovedExactWidthKept()
{
    QFETCH(quint64, length);
    QFETCH(bool, kept);
    const Rows got = Streamed(Pulse(50000, 50000 + length), 1, {0}, 1000.0);
    // Row 1 is the only high one. At length 999 it must be cleared, at 1000 kept; the row itself
    // stays, as the filter changes levels and drops no times.
    QCOMPARE(got.bytes[1], quint8(kept ? 1 : 0));
    QCOMPARE(got.times.size(), size_t(4));
}

void TestSwGlitchFilterPass::memoryBound()
{
    // A channel without an edge under a width longer than the capture keeps
    // every row undecided; the other channels toggle.
    Rows input;
    for (int i = 0; i < 20000; ++i) {
        input.times.push_back(quint64(i) * 10);
        input.bytes.insert(input.bytes.end(), {quint8(i & 1), 0, 0, 0});
    }
    // Channel 5 never changes, and the last time, 199990, is far below the width. The rows alone
    // come to 80000 bytes against a limit of 4096, so a push has to fail before the input ends.
    SwGlitchFilterPass pass(4, {5}, 1e18, [](quint64, const quint8 *) { return true; });
    pass.SetMaxHeldBytes(4096);
    bool ok = true;
    for (size_t i = 0; ok && i < input.times.size(); ++i)
        ok = pass.Push(input.times[i], input.bytes.data() + i * 4);
    QVERIFY(!ok);
    // Tells the memory limit apart from other reasons for a failed push.
    QVERIFY(pass.HeldTooMuch());
}

LUMIDEX_TEST_GUILESS_MAIN(TestSwGlitchFilterPass)
#include "TestSwGlitchFilterPass.moc"
