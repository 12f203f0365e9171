// The extremes of offset-form byte samples, sixteen at a time, against a
// plain loop over every sample.

#include "TestSuites.h"

#include "dso/core/ByteSampleExtremes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <vector>

class TestByteSampleExtremes : public QObject
{
    Q_OBJECT

private slots:
    void againstPlainLoop_data();
    void againstPlainLoop();
    void noSamples();
};

void TestByteSampleExtremes::againstPlainLoop_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offset"); // where in the buffer the samples start
    QTest::addColumn<double>("levelOffset");
    QTest::addColumn<double>("levelScale");

    QTest::newRow("one sample") << 1 << 0 << 0.0 << 1.0;
    QTest::newRow("15, the tail alone") << 15 << 3 << 2.0 << 4000.0;
    QTest::newRow("16, one block") << 16 << 1 << -3.5 << 2500.0;
    QTest::newRow("17, a block and a tail") << 17 << 0 << 0.0 << 1e6;
    QTest::newRow("unaligned 100000") << 100000 << 7 << 16.0 << 2500.0;
    QTest::newRow("negative scale swaps the ends") << 1000 << 0 << 0.0 << -40.0;
    QTest::newRow("held to 32 bits") << 64 << 0 << 0.0 << 1e9;
}

void TestByteSampleExtremes::againstPlainLoop()
{
    QFETCH(int, count);
    QFETCH(int, offset);
    QFETCH(double, levelOffset);
    QFETCH(double, levelScale);

    QRandomGenerator random(quint32(count) * 7919u + quint32(offset));
    std::vector<quint8> buffer(size_t(count + offset));
    for (quint8 &b : buffer)
        b = quint8(random.bounded(256));
    const quint8 *samples = buffer.data() + offset;

    double plainMax = -1e300;
    double plainMin = 1e300;
    for (int i = 0; i < count; ++i) {
        const double v = ((samples[i] - 128) - levelOffset) * levelScale;
        plainMax = std::max(plainMax, v);
        plainMin = std::min(plainMin, v);
    }
    const auto held = [](double v) { return qint32(qBound(-2147483648.0, std::trunc(v), 2147483647.0)); };
    qint32 max = 1;
    qint32 min = 1;
    OffsetByteExtremes(samples, count, levelOffset, levelScale, &max, &min);
    QCOMPARE(max, held(plainMax));
    QCOMPARE(min, held(plainMin));
}

void TestByteSampleExtremes::noSamples()
{
    qint32 max = 5;
    qint32 min = 5;
    OffsetByteExtremes(nullptr, 100, 0.0, 1.0, &max, &min);
    QCOMPARE(max, 0);
    QCOMPARE(min, 0);
    const quint8 one = 200;
    OffsetByteExtremes(&one, 0, 0.0, 1.0, &max, &min);
    QCOMPARE(max, 0);
    QCOMPARE(min, 0);
}

LUMIDEX_TEST_GUILESS_MAIN(TestByteSampleExtremes)
#include "TestByteSampleExtremes.moc"
