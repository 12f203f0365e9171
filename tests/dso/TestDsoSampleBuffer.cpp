// The drivers' one sample buffer: a longer stride keeps the channels read so
// far at their place, what a channel's samples do not cover is the zero
// level of its form (never an earlier capture's samples), and sizes beyond
// the caller's limit or the memory budget are refused without a change.

#include "TestSuites.h"

#include "dso/core/DsoSampleBuffer.h"
#include "dso/core/VisaDsoBase.h"

#include <QtTest>

#include <cstring>

namespace {

// Sample i of channel c in the given form, never the zero level.
int sampleBufferValue(int channel, qint64 i)
{
    return 1 + channel * 16 + int(i);
}

void sampleBufferWrite(DsoSampleBuffer &buffer, int bytesPerSample, int channel, qint64 count)
{
    quint8 *area = buffer.Area(channel);
    for (qint64 i = 0; i < count; ++i) {
        if (bytesPerSample == 2) {
            const qint16 v = qint16(-sampleBufferValue(channel, i));
            std::memcpy(area + 2 * i, &v, 2);
        } else {
            area[i] = quint8(sampleBufferValue(channel, i));
        }
    }
}

// Sample i of a channel area as an int; zero is the form's zero level.
int sampleBufferRead(const void *area, int bytesPerSample, qint64 i)
{
    if (bytesPerSample == 2) {
        qint16 v;
        std::memcpy(&v, static_cast<const quint8 *>(area) + 2 * i, 2);
        return -v;
    }
    return static_cast<const quint8 *>(area)[i] == 128 ? 0 : static_cast<const quint8 *>(area)[i];
}

} // namespace

class TestDsoSampleBuffer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { VisaDsoBase::SetMemoryBudgetOverride(0); }
    void widenKeepsChannels_data();
    void widenKeepsChannels();
    void zeroLevelNotEarlierSamples_data();
    void zeroLevelNotEarlierSamples();
    void refusals_data();
    void refusals();
};

void TestDsoSampleBuffer::widenKeepsChannels_data()
{
    QTest::addColumn<int>("bytesPerSample");
    QTest::newRow("offset bytes") << 1;
    QTest::newRow("signed 16-bit") << 2;
}

// Channel 0 read whole, channel 1 short, channel 2 not read, then a block
// twice the record widens the capture for channel 3.
void TestDsoSampleBuffer::widenKeepsChannels()
{
    QFETCH(int, bytesPerSample);
    DsoSampleBuffer buffer(bytesPerSample);
    QVERIFY(buffer.Begin(4, 6, 20));
    sampleBufferWrite(buffer, bytesPerSample, 0, 6);
    buffer.SetLength(0, 6);
    sampleBufferWrite(buffer, bytesPerSample, 1, 4);
    buffer.SetLength(1, 4);

    QVERIFY(buffer.Widen(12, 20));
    QCOMPARE(buffer.Stride(), qint64(12));
    sampleBufferWrite(buffer, bytesPerSample, 3, 12);
    buffer.SetLength(3, 12);

    const qint64 lengths[4] = {6, 4, 0, 12};
    const auto *base = static_cast<const quint8 *>(buffer.Samples(0));
    QVERIFY(base);
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(buffer.Length(c), lengths[c]);
        QCOMPARE(static_cast<const quint8 *>(buffer.Area(c)), base + c * 12 * bytesPerSample);
        if (lengths[c] == 0) {
            QVERIFY(!buffer.Samples(c));
            continue;
        }
        for (qint64 i = 0; i < 12; ++i) {
            const int expected = i < lengths[c] ? sampleBufferValue(c, i) : 0;
            QCOMPARE(sampleBufferRead(buffer.Area(c), bytesPerSample, i), expected);
        }
    }
    QCOMPARE(buffer.ShortestLength(), qint64(4));
    // A stride no longer than the current one changes nothing.
    QVERIFY(buffer.Widen(8, 20));
    QCOMPARE(buffer.Stride(), qint64(12));
}

void TestDsoSampleBuffer::zeroLevelNotEarlierSamples_data()
{
    QTest::addColumn<int>("bytesPerSample");
    QTest::addColumn<bool>("fill"); // AllocSamples' form: every channel holds the stride
    QTest::newRow("offset bytes, short channel") << 1 << false;
    QTest::newRow("signed 16-bit, short channel") << 2 << false;
    QTest::newRow("offset bytes, filled") << 1 << true;
    QTest::newRow("signed 16-bit, filled") << 2 << true;
}

void TestDsoSampleBuffer::zeroLevelNotEarlierSamples()
{
    QFETCH(int, bytesPerSample);
    QFETCH(bool, fill);
    DsoSampleBuffer buffer(bytesPerSample);
    QVERIFY(buffer.Begin(2, 10, 0));
    for (int c = 0; c < 2; ++c) {
        sampleBufferWrite(buffer, bytesPerSample, c, 10);
        buffer.SetLength(c, 10);
    }

    // The next capture reuses the memory: nothing of the first may show.
    if (fill) {
        QVERIFY(buffer.Fill(2, 8, 0));
        QCOMPARE(buffer.Length(1), qint64(8));
    } else {
        QVERIFY(buffer.Begin(2, 8, 0));
        QVERIFY(!buffer.Samples(0) && !buffer.Samples(1));
        sampleBufferWrite(buffer, bytesPerSample, 1, 3);
        buffer.SetLength(1, 3);
    }
    for (qint64 i = 0; i < 8; ++i) {
        const int expected = !fill && i < 3 ? sampleBufferValue(1, i) : 0;
        QCOMPARE(sampleBufferRead(buffer.Area(1), bytesPerSample, i), expected);
        if (fill)
            QCOMPARE(sampleBufferRead(buffer.Area(0), bytesPerSample, i), 0);
    }
    // A length beyond the stride is held at the stride.
    buffer.SetLength(0, 99);
    QCOMPARE(buffer.Length(0), qint64(8));
}

void TestDsoSampleBuffer::refusals_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("stride");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("budget");      // bytes, 0: the real one
    QTest::addColumn<bool>("widenRefused"); // the same stride within a capture

    QTest::newRow("stride 0") << 2 << qint64(0) << qint64(0) << qint64(0) << false;
    QTest::newRow("negative stride") << 2 << qint64(-1) << qint64(0) << qint64(0) << false;
    QTest::newRow("above twice the depth") << 2 << qint64(2001) << qint64(2000) << qint64(0) << true;
    QTest::newRow("no channel") << 0 << qint64(100) << qint64(0) << qint64(0) << false;
    QTest::newRow("13 channels") << 13 << qint64(100) << qint64(0) << qint64(0) << false;
    QTest::newRow("beyond the memory budget") << 4 << qint64(1000) << qint64(0) << qint64(4000 - 1) << true;
    QTest::newRow("a peer's 10^9 samples") << 4 << qint64(1000000000) << qint64(0) << qint64(1 << 20) << true;
}

void TestDsoSampleBuffer::refusals()
{
    QFETCH(int, channels);
    QFETCH(qint64, stride);
    QFETCH(qint64, limit);
    QFETCH(qint64, budget);
    QFETCH(bool, widenRefused);

    for (int bytesPerSample : {1, 2}) {
        DsoSampleBuffer buffer(bytesPerSample);
        VisaDsoBase::SetMemoryBudgetOverride(budget);
        QVERIFY(!buffer.Begin(channels, stride, limit));
        QCOMPARE(buffer.Stride(), qint64(0));
        QVERIFY(!buffer.Area(0));
        QVERIFY(!buffer.Fill(channels, stride, limit));
        if (!widenRefused)
            continue;

        // A refused widening leaves the capture as it was.
        VisaDsoBase::SetMemoryBudgetOverride(0);
        QVERIFY(buffer.Begin(4, 1, 0));
        sampleBufferWrite(buffer, bytesPerSample, 1, 1);
        buffer.SetLength(1, 1);
        VisaDsoBase::SetMemoryBudgetOverride(budget);
        QVERIFY(!buffer.Widen(stride, limit));
        QCOMPARE(buffer.Stride(), qint64(1));
        QCOMPARE(buffer.Length(1), qint64(1));
        QCOMPARE(sampleBufferRead(buffer.Samples(1), bytesPerSample, 0), sampleBufferValue(1, 0));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestDsoSampleBuffer)
#include "TestDsoSampleBuffer.moc"
