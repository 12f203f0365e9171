// The pulse-rate estimate of a short raw capture, on the probe blocks the
// stand-in makes of known traffic.

#include "TestSuites.h"

#include "instrument/RateProbe.h"
#include "protocol/core/DataRateEstimate.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

namespace {

// Checks the estimated pulse rate against probe blocks generated from written traffic
// descriptions, so the true rate is known beforehand. A helper arms a probe with a description at
// the shared sample rate and hands back the block's words, which the data rows pair with a channel
// and an expected rate. The tests then pass those words, together with a store already reset to
// RAM, to the estimator. An estimate that can't be made is expected as -1, both for channels
// without a usable signal and for bad arguments.
constexpr quint64 kRate = 50000000;

// The words of one probe block (after its lead-in).
QByteArray ProbeWords(const char *traffic, int lineBit)
{
    TrafficDescription description;
    std::string error;
    // A typing slip in a row's traffic text aborts the whole run here, instead of showing up later
    // as a puzzling wrong rate.
    if (!TrafficDescription::Parse(traffic, &description, &error))
        qFatal("bad traffic: %s", error.c_str());
    RateProbe probe;
    probe.Arm(description, kRate, lineBit, 16 * 1024);
    const std::vector<uint8_t> block = probe.NextBlock();
    // QByteArray copies the bytes, so the words outlive the local block.
    return QByteArray(reinterpret_cast<const char *>(block.data()) + RateProbe::kLeadInBytes,
                      int(block.size() - RateProbe::kLeadInBytes));
}

} // namespace

class TestDataRateEstimate : public QObject
{
    Q_OBJECT

private slots:
    void estimate_data();
    void estimate();
    void badInput_data();
    void badInput();
};

void TestDataRateEstimate::estimate_data()
{
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<int>("lineBit");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("rate");
    // Edges 500,000 ps apart: the edge rate.
    QTest::newRow("1 MHz square wave") << ProbeWords("clock C channel=0 period=50 high=25", 12) << 12 << 0
                                       << 2000000;
    // 'U' is 0x55, so with its start and stop bit the line flips at every bit and the shortest
    // pulse is one bit long. At 50 MHz that bit is about 434.03 samples; a plain 50000000 / 434
    // would be 115207, yet the row asks for 115200 exactly.
    QTest::newRow("115200 baud of single-bit pulses")
        << ProbeWords("uart TX channel=2 baud=115200 data=\"UUUUUUUUUUUUUUUU\" repeat=40", 12) << 12 << 2 << 115200;
    QTest::newRow("9600 baud") << ProbeWords("uart TX channel=0 baud=9600 data=\"UU\" repeat=20", 8) << 8 << 0
                               << 9600;
    // Samples are 4 bytes each, so this keeps 44 bytes. Together with the "ten samples" row of
    // badInput it pins the minimum at eleven.
    QTest::newRow("eleven samples are enough")
        << ProbeWords("clock C channel=0 period=50 high=25", 12).left(4 * 11) << 12 << 0 << 2000000;
    QTest::newRow("a quiet channel") << ProbeWords("clock C channel=0 period=50 high=25", 12) << 12 << 3 << -1;
    QTest::newRow("a channel beyond the rows") << ProbeWords("clock C channel=0 period=50 high=25", 12) << 12 << 40
                                               << -1;
    QTest::newRow("the wide form carries no levels") << ProbeWords("clock C channel=0 period=50 high=25", 28) << 28
                                                     << 0 << -1;
}

void TestDataRateEstimate::estimate()
{
    QFETCH(QByteArray, words);
    QFETCH(int, lineBit);
    QFETCH(int, channel);
    QFETCH(int, rate);
    WaveformStore store;
    store.ResetToRam();
    // The same store serves this call and the ragged one below, so the first estimate must leave
    // nothing behind that changes the second.
    QCOMPARE(EstimateDataRate(lineBit, &store, reinterpret_cast<const quint8 *>(words.constData()), words.size(),
                              channel, kRate),
             rate);
    // A block that ends inside a word reads its whole words alike.
    const QByteArray ragged = words + QByteArray("\x01\x02", 2);
    QCOMPARE(EstimateDataRate(lineBit, &store, reinterpret_cast<const quint8 *>(ragged.constData()), ragged.size(),
                              channel, kRate),
             rate);
}

void TestDataRateEstimate::badInput_data()
{
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<bool>("store");
    QTest::addColumn<quint64>("rate");
    const QByteArray clock = ProbeWords("clock C channel=0 period=50 high=25", 12);
    // Rows differ from a working call in one argument, so a failure points at the check concerned.
    QTest::newRow("no words") << QByteArray() << true << kRate;
    QTest::newRow("three bytes") << QByteArray("\x01\x02\x03", 3) << true << kRate;
    QTest::newRow("ten samples") << clock.left(4 * 10) << true << kRate;
    QTest::newRow("no store") << clock << false << kRate;
    // QTest matches the value's type with its column, hence the cast: a plain 0 would be an int.
    QTest::newRow("rate 0") << clock << true << quint64(0);
}

void TestDataRateEstimate::badInput()
{
    QFETCH(QByteArray, words);
    QFETCH(bool, store);
    QFETCH(quint64, rate);
    WaveformStore target;
    target.ResetToRam();
    QCOMPARE(EstimateDataRate(12, store ? &target : nullptr,
                              words.isEmpty() ? nullptr : reinterpret_cast<const quint8 *>(words.constData()),
                              words.size(), 0, rate),
             -1);
}

LUMIDEX_TEST_GUILESS_MAIN(TestDataRateEstimate)
#include "TestDataRateEstimate.moc"
