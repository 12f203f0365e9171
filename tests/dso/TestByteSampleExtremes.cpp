// The extremes of the drivers' sample forms (offset bytes, signed 16-bit
// levels), found many samples at a time, against a plain loop that scales
// every sample.

#include "TestSuites.h"

#include "dso/core/ByteSampleExtremes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <vector>

// Checks SampleExtremes against a plain loop over made-up samples in two forms, offset bytes and
// signed 16-bit words. A data table sets each run's sample form, count, buffer offset, fill, level
// offset and scale. The test draws levels, encodes them into a raw buffer, scales each level
// itself and expects the same truncated, clamped maximum and minimum. A second test covers input
// with no samples, where both results must be 0.
Q_DECLARE_METATYPE(DsoSampleKind)

namespace {

// How the samples of a row are made.
enum class Fill
{
    Random,
    AllEqual,    // every sample the same level
    ExtremeCodes // random, with the lowest and highest code at the two ends
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope. The Fill column of the table needs it.
Q_DECLARE_METATYPE(Fill)

class TestByteSampleExtremes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills the table, then its partner runs
    // once per row.
    void againstPlainLoop_data();
    void againstPlainLoop();
    void noSamples_data();
    void noSamples();
};

void TestByteSampleExtremes::againstPlainLoop_data()
{
    // Each row streams its values in this column order, and QFETCH looks them up by these names
    // and types.
    QTest::addColumn<DsoSampleKind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offset"); // bytes before the samples in the buffer
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<double>("levelOffset");
    QTest::addColumn<double>("levelScale");

    const DsoSampleKind bytes = DsoSampleKind::Offset8;
    const DsoSampleKind words = DsoSampleKind::Signed16;
    QTest::newRow("one sample") << bytes << 1 << 0 << Fill::Random << 0.0 << 1.0;
    QTest::newRow("15, the tail alone") << bytes << 15 << 3 << Fill::Random << 2.0 << 4000.0;
    QTest::newRow("16, one block") << bytes << 16 << 1 << Fill::Random << -3.5 << 2500.0;
    QTest::newRow("17, a block and a tail") << bytes << 17 << 0 << Fill::Random << 0.0 << 1e6;
    // 63 is three blocks of 16 and a tail of 15, one sample short of 64.
    QTest::newRow("63, blocks short of a round") << bytes << 63 << 5 << Fill::Random << 1.0 << 3.0;
    QTest::newRow("65, a round and a tail") << bytes << 65 << 0 << Fill::Random << 1.0 << 3.0;
    QTest::newRow("unaligned 100000") << bytes << 100000 << 7 << Fill::Random << 16.0 << 2500.0;
    // Level -128 now gives the largest value, 5120, and level 127 the smallest, -5080.
    QTest::newRow("negative scale swaps the ends") << bytes << 1000 << 0 << Fill::Random << 0.0 << -40.0;
    // At this scale levels beyond 2 either way leave the 32-bit range: 3 gives 3e9, which is held
    // to 2147483647.
    QTest::newRow("held to 32 bits") << bytes << 64 << 0 << Fill::Random << 0.0 << 1e9;
    QTest::newRow("all equal bytes") << bytes << 1001 << 1 << Fill::AllEqual << 0.5 << 7.0;
    QTest::newRow("codes 0 and 255 at the ends") << bytes << 4099 << 3 << Fill::ExtremeCodes << 0.0 << 1.0;
    QTest::newRow("16-bit one sample") << words << 1 << 0 << Fill::Random << 0.0 << 1000.0;
    QTest::newRow("16-bit 7, the tail alone") << words << 7 << 2 << Fill::Random << 3.0 << -2.0;
    QTest::newRow("16-bit 8, one block") << words << 8 << 0 << Fill::Random << 0.0 << 1.0;
    QTest::newRow("16-bit 15") << words << 15 << 1 << Fill::Random << 0.0 << 1.0;
    QTest::newRow("16-bit 16") << words << 16 << 0 << Fill::Random << -10.0 << 0.25;
    QTest::newRow("16-bit 17") << words << 17 << 6 << Fill::Random << 0.0 << 1.0;
    QTest::newRow("16-bit 33, a round and a tail") << words << 33 << 0 << Fill::Random << 0.0 << 1.0;
    QTest::newRow("16-bit unaligned 100001") << words << 100001 << 1 << Fill::Random << 12.0 << 1000.0;
    QTest::newRow("16-bit all equal") << words << 999 << 0 << Fill::AllEqual << 0.0 << 1000.0;
    QTest::newRow("16-bit codes -32768 and 32767 at the ends")
        << words << 2051 << 3 << Fill::ExtremeCodes << 0.0 << 1000.0;
    QTest::newRow("16-bit held to 32 bits") << words << 100 << 0 << Fill::ExtremeCodes << 0.0 << 1e6;
}

void TestByteSampleExtremes::againstPlainLoop()
{
    QFETCH(DsoSampleKind, kind);
    QFETCH(int, count);
    QFETCH(int, offset);
    QFETCH(Fill, fill);
    QFETCH(double, levelOffset);
    QFETCH(double, levelScale);

    const bool words = kind == DsoSampleKind::Signed16;
    const int width = words ? 2 : 1;
    // The seed comes from the row alone, so a failing row draws the same samples on the next run.
    QRandomGenerator random(quint32(count) * 7919u + quint32(offset) + (words ? 1u : 0u));
    std::vector<int> levels(static_cast<size_t>(count));
    const int lowest = words ? -32768 : -128;
    const int highest = words ? 32767 : 127;
    // bounded() excludes its upper limit, so the + 1 lets the highest level be drawn too.
    const int same = lowest + int(random.bounded(highest - lowest + 1));
    for (int &level : levels)
        level = fill == Fill::AllEqual ? same : lowest + int(random.bounded(highest - lowest + 1));
    if (fill == Fill::ExtremeCodes) {
        // The highest level goes first and the lowest last, so a search that skips either end of
        // the buffer gives a wrong result.
        levels.front() = highest;
        levels.back() = lowest;
    }
    // The samples at an odd place of a buffer, as the drivers' strides put them.
    std::vector<quint8> buffer(size_t(count * width + offset));
    for (int i = 0; i < count; ++i) {
        if (words) {
            const qint16 word = qint16(levels[size_t(i)]);
            // memcpy, as an odd offset leaves the word unaligned for a direct 16-bit store.
            std::memcpy(buffer.data() + offset + 2 * i, &word, 2);
        } else {
            // Offset form: level -128 is stored as 0, level 0 as 128 and level 127 as 255.
            buffer[size_t(offset + i)] = quint8(levels[size_t(i)] + 128);
        }
    }

    // Both starting values lie far outside any scaled level, so the first sample replaces them.
    double plainMax = -1e300;
    double plainMin = 1e300;
    for (int level : levels) {
        const double v = (level - levelOffset) * levelScale;
        plainMax = std::max(plainMax, v);
        plainMin = std::min(plainMin, v);
    }
    // Truncates towards zero, so 3.75 becomes 3 and -1.25 becomes -1. The bound comes before the
    // cast, since converting an out-of-range double to an integer is undefined.
    const auto held = [](double v) { return qint32(qBound(-2147483648.0, std::trunc(v), 2147483647.0)); };
    qint32 max = 1;
    qint32 min = 1;
    SampleExtremes(buffer.data() + offset, count, kind, levelOffset, levelScale, &max, &min);
    QCOMPARE(max, held(plainMax));
    QCOMPARE(min, held(plainMin));
}

void TestByteSampleExtremes::noSamples_data()
{
    QTest::addColumn<DsoSampleKind>("kind");
    QTest::newRow("bytes") << DsoSampleKind::Offset8;
    QTest::newRow("16-bit") << DsoSampleKind::Signed16;
}

void TestByteSampleExtremes::noSamples()
{
    QFETCH(DsoSampleKind, kind);
    qint32 max = 5;
    qint32 min = 5;
    // The count is positive here, so the null pointer alone has to lead to the zero results.
    SampleExtremes(nullptr, 100, kind, 0.0, 1.0, &max, &min);
    QCOMPARE(max, 0);
    QCOMPARE(min, 0);
    const qint16 one = 200;
    // Set back to 5 before each call; otherwise the zeros of the call before would hide outputs
    // left unwritten.
    max = min = 5;
    // The pointer is valid and its sample is not zero: reading it as a 16-bit level would give 200
    // instead of 0.
    SampleExtremes(&one, 0, kind, 0.0, 1.0, &max, &min);
    QCOMPARE(max, 0);
    QCOMPARE(min, 0);
    max = min = 5;
    SampleExtremes(&one, -1, kind, 0.0, 1.0, &max, &min);
    QCOMPARE(max, 0);
    QCOMPARE(min, 0);
}

LUMIDEX_TEST_GUILESS_MAIN(TestByteSampleExtremes)
#include "TestByteSampleExtremes.moc"
