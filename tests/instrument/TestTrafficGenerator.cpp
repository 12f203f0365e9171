/*
 * Renders described traffic into sample rows and reads it back with small receivers written here,
 * so the generator is checked against the protocols and not against its own tables. A test passes
 * text to Generator, which parses it and sets up a generator for a sample rate; Render then fills
 * rows, and Line picks one channel out of them for DecodeUart or DecodeI2c. The remaining tests
 * compare rows directly, for repeatability, independence from how a stretch is cut, and hold
 * times. The last one expects Setup to refuse bit rates that the sample rate cannot carry.
 */
#include "TestSuites.h"

#include "instrument/TrafficGenerator.h"

#include <QtTest>

#include <vector>

namespace {

// Parses and sets up in one step so that a test can initialise a constant from it. QVERIFY needs a
// function that returns void, so a failure here ends the whole program through qFatal, with the
// parser's or the generator's message.
TrafficGenerator Generator(const char *text, uint64_t rate)
{
    TrafficDescription description;
    std::string error;
    if (!TrafficDescription::Parse(text, &description, &error))
        qFatal("%s", error.c_str());
    TrafficGenerator generator;
    if (!generator.Setup(description, rate, &error))
        qFatal("%s", error.c_str());
    return generator;
}

// Row i of the result is sample first + i, counted from the start of the traffic.
std::vector<SampleRow> Render(const TrafficGenerator &generator, uint64_t first, size_t count)
{
    std::vector<SampleRow> rows(count);
    generator.Render(first, count, rows.data());
    return rows;
}

std::vector<bool> Line(const std::vector<SampleRow> &rows, int channel)
{
    std::vector<bool> levels;
    for (const SampleRow &row : rows)
        levels.push_back(row.Level(channel));
    return levels;
}

// Reference UART receiver: start bit on a falling edge, bits sampled in the
// middle of their time.
QList<int> DecodeUart(const std::vector<bool> &line, double samplesPerBit, int dataBits, bool parity,
                      int stopBits, bool *framingOk)
{
    QList<int> bytes;
    *framingOk = true;
    // Starts at 1 because an edge is found by comparing a sample with the one before it.
    size_t t = 1;
    // Eight data bits with parity and two stop bits make 12 bit times, or 120 samples at 10
    // samples per bit.
    const int frameBits = 1 + dataBits + (parity ? 1 : 0) + stopBits;
    while (t < line.size()) {
        if (!(line[t - 1] && !line[t])) {
            ++t;
            continue;
        }
        // Bit 0 is the start bit and bit 1 the first data bit. At 10 samples per bit, bit 1 is
        // read 15 samples after the falling edge.
        const auto at = [&](int bit) { return line[size_t(t + (bit + 0.5) * samplesPerBit)]; };
        // A frame that does not end inside the line is dropped; this also keeps the reads through
        // at() within the vector.
        if (t + size_t(frameBits * samplesPerBit) >= line.size())
            break;
        int value = 0;
        int ones = 0;
        for (int b = 0; b < dataBits; ++b) {
            // A UART sends the lowest bit first, so bit b goes straight to position b.
            value |= int(at(1 + b)) << b;
            ones += at(1 + b);
        }
        if (parity && (ones + at(1 + dataBits)) % 2 != 0) // even parity
            *framingOk = false;
        for (int s = 0; s < stopBits; ++s) {
            if (!at(1 + dataBits + (parity ? 1 : 0) + s))
                *framingOk = false;
        }
        bytes << value;
        // Moves to the middle of the last stop bit, 115 samples on for a frame of 120. The line is
        // high there, so the start edge of a frame that follows without a gap still lies ahead.
        t += size_t((frameBits - 0.5) * samplesPerBit);
    }
    return bytes;
}

// Reference I2C listener: "S", "P", and one "xx/A" or "xx/N" per byte.
QStringList DecodeI2c(const std::vector<bool> &scl, const std::vector<bool> &sda)
{
    QStringList events;
    int bits = 0;
    int value = 0;
    for (size_t t = 1; t < scl.size(); ++t) {
        // SDA may change only while SCL is low, so a change with SCL high in both samples is a
        // start when it falls and a stop when it rises.
        if (scl[t] && scl[t - 1] && sda[t - 1] != sda[t]) {
            events << (sda[t] ? "P" : "S");
            // Drops the partial byte. SCL also rises ahead of a stop condition, and that rise has
            // been counted as a data bit by then.
            bits = value = 0;
        } else if (!scl[t - 1] && scl[t]) {
            // Eight rising edges collect a byte, highest bit first; the ninth carries the
            // acknowledge, where low means A and high means N.
            if (bits < 8) {
                value = (value << 1) | int(sda[t]);
                ++bits;
            } else {
                events << QStringLiteral("%1/%2").arg(value, 2, 16, QLatin1Char('0')).arg(sda[t] ? "N" : "A");
                bits = value = 0;
            }
        }
    }
    return events;
}

} // namespace

class TestTrafficGenerator : public QObject
{
    Q_OBJECT

private slots:
    void counterAndClock();
    void uartCarriesItsBytes();
    void i2cCarriesItsTransfers();
    void spiCarriesItsBytesInEveryMode_data();
    void spiCarriesItsBytesInEveryMode();
    void sameSeedSameTraffic();
    void anyStretchRendersAlike();
    void randomLevelsHold();
    void tooFastForTheRate_data();
    void tooFastForTheRate();
};

void TestTrafficGenerator::counterAndClock()
{
    const TrafficGenerator g = Generator("counter CNT channels=4-7 every=3 start=5 step=1\n"
                                         "clock CLK channel=100 period=10 high=3 phase=2\n",
                                         1000000);
    QCOMPARE(g.SerialLength(), uint64_t(0));
    // Starting away from zero shows that levels follow from the absolute sample number and not
    // from the start of the rendered stretch.
    const uint64_t first = 1000;
    const std::vector<SampleRow> rows = Render(g, first, 200);
    for (size_t i = 0; i < rows.size(); ++i) {
        const uint64_t t = first + i;
        // At sample 1000 the counter stands at 5 + 333 = 338, whose low four bits are 2. The clock
        // test below gives (1000 + 2) % 10 = 2, which is less than 3, so the clock is high.
        QCOMPARE(int((rows[i].lo >> 4) & 0xF), int((5 + t / 3) & 0xF));
        QCOMPARE(rows[i].Level(100), (t + 2) % 10 < 3);
        QCOMPARE(rows[i].lo & ~uint64_t(0xF0), uint64_t(0));
        // Channels 64 and up live in hi, so channel 100 is bit 36. These two masks prove that no
        // other channel is touched.
        QCOMPARE(rows[i].hi & ~(uint64_t(1) << 36), uint64_t(0));
    }
}

void TestTrafficGenerator::uartCarriesItsBytes()
{
    const TrafficGenerator g = Generator("seed 7\nuart TX channel=3 baud=1000000 data=\"Hi\\x00\\xff\" "
                                         "parity=even stop=2 gap=0-5 repeat=2 start=25\n",
                                         10000000);
    // The extra 50 samples keep the last frame clear of the end of the line, where DecodeUart
    // would otherwise drop it.
    const std::vector<SampleRow> rows = Render(g, 0, size_t(g.SerialLength() + 50));
    const std::vector<bool> line = Line(rows, 3);
    QVERIFY(line.front() && line.back());
    bool framingOk = false;
    QCOMPARE(DecodeUart(line, 10.0, 8, true, 2, &framingOk),
             (QList<int>{'H', 'i', 0, 0xff, 'H', 'i', 0, 0xff}));
    QVERIFY(framingOk);
    // The first start bit begins where the description says.
    QVERIFY(line[24] && !line[25]);
}

void TestTrafficGenerator::i2cCarriesItsTransfers()
{
    // 4 MHz over 100 kHz gives 40 samples per bit. On the wire the address is shifted left with
    // the read flag below it, so 0x50 appears as a0 for the write and a1 for the read. The last
    // byte read is answered with N, which ends the read.
    const TrafficGenerator g = Generator("i2c BUS scl=20 sda=21 rate=100000 address=0x50 write=0x01,0xA5 "
                                         "read=0x3C,0x7E gap=2-2 start=10\n",
                                         4000000);
    const std::vector<SampleRow> rows = Render(g, 0, size_t(g.SerialLength() + 10));
    QCOMPARE(DecodeI2c(Line(rows, 20), Line(rows, 21)),
             (QStringList{"S", "a0/A", "01/A", "a5/A", "P", "S", "a1/A", "3c/A", "7e/N", "P"}));
    QVERIFY(rows.back().Level(20) && rows.back().Level(21));
}

void TestTrafficGenerator::spiCarriesItsBytesInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 4; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void TestTrafficGenerator::spiCarriesItsBytesInEveryMode()
{
    QFETCH(int, mode);
    const QByteArray text =
        QStringLiteral("spi S sclk=0 mosi=1 miso=2 cs=3 rate=1000000 mode=%1 "
                       "mosi-data=0x9F,0x01 miso-data=0xEF,0x80 repeat=2 gap=3-3 start=4\n")
            .arg(mode)
            .toLatin1();
    const TrafficGenerator g = Generator(text.constData(), 8000000);
    const std::vector<SampleRow> rows = Render(g, 0, size_t(g.SerialLength() + 10));
    // Bit 1 of the mode is the idle level of the clock and bit 0 selects the edge, so mode 2 idles
    // high and samples on the leading edge.
    const bool cpol = mode & 2;
    const bool cpha = mode & 1;
    QCOMPARE(rows.front().Level(0), cpol);

    // Sample on the leading clock edge in modes 0 and 2, the trailing one in 1 and 3.
    QList<int> mosi;
    QList<int> miso;
    int bits = 0;
    int out = 0;
    int in = 0;
    for (size_t t = 1; t < rows.size(); ++t) {
        // The select is active low. The bit count is not reset here, so a clock edge too many or
        // too few in one transfer would shift all later bytes and fail the comparison.
        if (rows[t].Level(3))
            continue;
        const bool previous = rows[t - 1].Level(0);
        const bool now = rows[t].Level(0);
        const bool leading = previous == cpol && now != cpol;
        const bool trailing = previous != cpol && now == cpol;
        if (!(cpha ? trailing : leading))
            continue;
        out = (out << 1) | int(rows[t].Level(1));
        in = (in << 1) | int(rows[t].Level(2));
        if (++bits == 8) {
            mosi << out;
            miso << in;
            bits = out = in = 0;
        }
    }
    QCOMPARE(mosi, (QList<int>{0x9F, 0x01, 0x9F, 0x01}));
    QCOMPARE(miso, (QList<int>{0xEF, 0x80, 0xEF, 0x80}));
    QVERIFY(rows.back().Level(3));
}

void TestTrafficGenerator::sameSeedSameTraffic()
{
    const char *text = "seed %1\nuart TX channel=0 baud=1000000 data=\"abcdef\" gap=0-50\n"
                       "random N channels=8-15 hold=4\n";
    // Builds a new generator for each call, so equal rows can come only from the seed and the
    // text, not from state left in a shared object.
    const auto rowsFor = [&](int seed) {
        const QByteArray t = QString::fromLatin1(text).arg(seed).toLatin1();
        const TrafficGenerator g = Generator(t.constData(), 10000000);
        return Render(g, 0, 4000);
    };
    QVERIFY(rowsFor(1) == rowsFor(1));
    QVERIFY(rowsFor(1) != rowsFor(2));
}

void TestTrafficGenerator::anyStretchRendersAlike()
{
    const TrafficGenerator g = Generator("seed 3\n"
                                         "counter C channels=0-7\n"
                                         "uart TX channel=8 baud=2000000 data=\"stretch\" gap=1-9\n"
                                         "i2c B scl=9 sda=10 rate=400000 address=0x21 write=0x10\n"
                                         "random N channels=64-70 hold=3\n",
                                         20000000);
    const std::vector<SampleRow> whole = Render(g, 0, 3000);
    std::vector<SampleRow> pieces;
    // Steps of 7 cut through bits, gaps and hold times at changing places. 3000 is 428 times 7
    // plus 4, so the last piece has only 4 rows.
    for (uint64_t first = 0; first < 3000; first += 7) {
        const std::vector<SampleRow> piece = Render(g, first, size_t(std::min<uint64_t>(7, 3000 - first)));
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    QVERIFY(whole == pieces);
}

void TestTrafficGenerator::randomLevelsHold()
{
    const TrafficGenerator g = Generator("seed 11\nrandom N channels=0-31 hold=5\n", 1000000);
    const std::vector<SampleRow> rows = Render(g, 0, 500);
    int changes = 0;
    for (size_t t = 1; t < rows.size(); ++t) {
        if (t % 5)
            QCOMPARE(rows[t].lo, rows[t - 1].lo);
        else
            changes += rows[t].lo != rows[t - 1].lo;
    }
    // Samples 5 to 495 hold 99 places where a change is allowed. With 32 random channels a repeat
    // of the whole row is very rare, so more than 90 changes leaves ample room.
    QVERIFY(changes > 90);
}

void TestTrafficGenerator::tooFastForTheRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qulonglong>("rate");
    // Each row lies below its limit: 3 samples per bit for I2C, 1 for SPI and half a sample for
    // UART.
    QTest::newRow("I2C needs four samples a bit")
        << "i2c B scl=0 sda=1 rate=100000 address=1 write=1" << 300000ull;
    QTest::newRow("SPI needs two") << "spi S sclk=0 mosi=1 rate=1000000 mosi-data=1" << 1000000ull;
    QTest::newRow("UART needs one") << "uart TX channel=0 baud=2000000 data=1" << 1000000ull;
}

void TestTrafficGenerator::tooFastForTheRate()
{
    QFETCH(QString, text);
    QFETCH(qulonglong, rate);
    TrafficDescription description;
    // The text itself is valid; the sample rate is known only to Setup, so that is where the
    // refusal must come from.
    QVERIFY(TrafficDescription::Parse(text.toStdString(), &description, nullptr));
    TrafficGenerator generator;
    std::string error;
    QVERIFY(!generator.Setup(description, rate, &error));
    QVERIFY(QString::fromStdString(error).contains(QStringLiteral("bit rate too high")));
}

LUMIDEX_TEST_GUILESS_MAIN(TestTrafficGenerator)
#include "TestTrafficGenerator.moc"
