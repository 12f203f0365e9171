// The firmware words of a PA run as the stand-in makes them from a traffic
// description: TestBus's records, timing, levels, the common tokens, and
// what the seed and the device change.

#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"

#include <QtTest>

#include <algorithm>
#include <cstring>

using Words = std::vector<uint32_t>;
Q_DECLARE_METATYPE(Words)

namespace {

constexpr uint64_t kRate = 100000000; // 100 MHz: ticks of 10 ns
constexpr int kLineBit = 12;

Words Run(const QString &text, int device = 0, size_t maxBytes = 1 << 20, uint64_t rate = kRate,
          int lineBit = kLineBit)
{
    TrafficDescription d;
    std::string error;
    if (!TrafficDescription::Parse(text.toStdString(), &d, &error)) {
        qWarning("%s", error.c_str());
        return {};
    }
    PaStream stream;
    stream.Setup(d, PaFrameRenderers::Find("testbus"), device, rate, lineBit);
    const std::vector<uint8_t> bytes = stream.ReadAll(maxBytes);
    Words words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

// The data records of the words: time words and specials left out.
Words Records(const Words &words)
{
    Words records;
    for (uint32_t w : words) {
        if (!(w & 0x80000000u) && !(w & 0x20000000u))
            records.push_back(w & 0xFFFFFFu);
    }
    return records;
}

} // namespace

class TestPaStream : public QObject
{
    Q_OBJECT

private slots:
    void testBusRecords_data();
    void testBusRecords();
    void recordsAtTheirBitTimes();
    void commonTokens();
    void seedMovesGapsAndJunkOnly();
    void repeatStartAndEnd();
    void levelsOfTheChannelSources();
    void sourcesOfOtherDevicesAndBuses();
    void fixedStream();
    void triggerMarks();
};

void TestPaStream::testBusRecords_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<Words>("records");
    const uint32_t S = 1u << 8;
    const uint32_t E = 1u << 9;
    QTest::newRow("start, bytes, end") << "S 41 42 43 E" << Words{S | 0x41, 0x42, E | 0x43};
    QTest::newRow("one byte") << "S 7F E" << Words{S | E | 0x7F};
    QTest::newRow("error codes in bits 10-11") << "S 41:e1 42:e3 E" << Words{S | 0x41 | (1u << 10), E | 0x42 | (3u << 10)};
    QTest::newRow("bytes outside packets") << "41 S 42 E 43" << Words{0x41, S | E | 0x42, 0x43};
    QTest::newRow("lone markers") << "S E; E; S" << Words{S | E, E, S};
    QTest::newRow("two starts") << "S S 41 E" << Words{S, S | E | 0x41};
    QTest::newRow("a common token splits the run") << "S 41 status 42 E" << Words{S | 0x41, E | 0x42};
    QTest::newRow("byte 00 without flags is an empty record") << "S 41 00 42 E" << Words{S | 0x41, 0, E | 0x42};
    QTest::newRow("the end flag on byte 00") << "S 41 00 E" << Words{S | 0x41, E};
}

void TestPaStream::testBusRecords()
{
    QFETCH(QString, frames);
    QFETCH(Words, records);
    const Words words = Run(QStringLiteral("pa-testbus T rate=100000000 frames=\"%1\"\n").arg(frames));
    QCOMPARE(Records(words), records);
}

void TestPaStream::recordsAtTheirBitTimes()
{
    // 1 Mbit/s at 100 MHz: a bit is 100 ticks, a byte 1,000; each record is
    // stamped at the end of its byte, the frame's first 50 bits in.
    const Words words = Run(QStringLiteral("pa-testbus T rate=1000000 frames=\"S 41 42 E\" start=50 repeat=2 gap=7\n"));
    const Words expected = {
        0x80000000u | (6000 - 31), 0x1F000141u, // 50 + 10 bits: tick 6,000
        0x80000000u | (1000 - 31), 0x1F000242u, // 10 bits later
        0x80000000u | (1700 - 31), 0x1F000141u, // 7 idle bits, then a byte
        0x80000000u | (1000 - 31), 0x1F000242u,
    };
    QCOMPARE(words, expected);
}

void TestPaStream::commonTokens()
{
    const Words words = Run(QStringLiteral(
        "pa-testbus T rate=100000000 frames=\"raw=0x12345678 status=0x812 analog2=0x400 twobyte=0x123 "
        "special=9:0xABC empty lost S 41 E idle=5 S 42 E cut S 43 E\"\n"));
    const Words expected = {
        0x12345678u,                     // as given
        0x20001812u, 0x20003400u, 0x20004123u, 0x20009ABCu, // specials: kind, 12-bit value
        0x00000000u,                     // empty record
        0x4A000341u,                     // lost: the overflow bit; 10 ticks
        0x0F000342u,                     // 5 idle ticks before its 10
    };
    QCOMPARE(words, expected);
    // junk=n: n words, the same for the same seed.
    const QString junk = QStringLiteral("seed 4\npa-testbus T rate=100000000 frames=\"junk=16\"\n");
    QCOMPARE(Run(junk).size(), size_t(16));
    QCOMPARE(Run(junk), Run(junk));
}

void TestPaStream::seedMovesGapsAndJunkOnly()
{
    const QString text = QStringLiteral("seed %1\npa-testbus T rate=115200 frames=\"S 41 42 E; junk=2\" gap=0-50 "
                                        "repeat=40\n");
    const Words one = Run(text.arg(1));
    QCOMPARE(Run(text.arg(1)), one);
    const Words two = Run(text.arg(2));
    QVERIFY(one != two);
    // The bus content is the same; only the idle times and junk differ.
    Words a = Records(one);
    Words b = Records(two);
    const auto isTestBus = [](uint32_t w) { return (w & 0xFFF000u) == 0 && (w & 0x300u); };
    a.erase(std::remove_if(a.begin(), a.end(), [&](uint32_t w) { return !isTestBus(w); }), a.end());
    b.erase(std::remove_if(b.begin(), b.end(), [&](uint32_t w) { return !isTestBus(w); }), b.end());
    QCOMPARE(a.size(), size_t(80));
    QCOMPARE(a, b);
}

void TestPaStream::repeatStartAndEnd()
{
    const QString base = QStringLiteral("pa-testbus T rate=100000000 frames=\"S 41 E; S 42 E\" repeat=%1\n");
    QCOMPARE(Records(Run(base.arg(3))).size(), size_t(6));
    // Without end the stream goes on as far as it is read.
    QCOMPARE(Run(base.arg(0), 0, 4096).size(), size_t(1024));
    // A record count ends it, time words aside.
    const Words limited = Run(base.arg(0) + QStringLiteral("pa-records 25\n"));
    QCOMPARE(Records(limited).size(), size_t(25));
}

void TestPaStream::levelsOfTheChannelSources()
{
    // A clock on channel 0 of period 20 samples: at 100 MHz the records 10
    // ticks apart see it high, low, high, ... at bit 12.
    const Words words = Run(QStringLiteral("clock C channel=0 period=20 high=10 phase=5\n"
                                           "counter N channels=1-2 every=1000000\n"
                                           "pa-testbus T rate=100000000 frames=\"41\" repeat=6\n"));
    const Words records = Records(words);
    QCOMPARE(records.size(), size_t(6));
    for (size_t i = 0; i < records.size(); ++i) {
        const uint64_t sample = 10 * (i + 1);
        const bool high = (sample + 5) % 20 < 10;
        QCOMPARE(records[i], 0x41u | (high ? 1u << kLineBit : 0u));
    }
    // The wide form has no room for levels.
    const Words wide = Run(QStringLiteral("clock C channel=0 period=2\npa-testbus T rate=100000000 frames=\"41\""),
                           0, 1 << 20, kRate, 25);
    QCOMPARE(wide.size(), size_t(1));
    QCOMPARE(wide[0] & 0x1FFFFFFu, 0x41u);
}

void TestPaStream::sourcesOfOtherDevicesAndBuses()
{
    const QString text = QStringLiteral("pa-testbus A rate=100000000 frames=\"S 0A E\" device=0\n"
                                        "pa-testbus B rate=100000000 frames=\"S 0B E\" device=1\n"
                                        "pa-testbus C rate=100000000 frames=\"S 0C E\" start=5\n");
    QCOMPARE(Records(Run(text, 0)), (Words{0x30A, 0x30C}));
    QCOMPARE(Records(Run(text, 1)), (Words{0x30B, 0x30C}));
    // A run of a protocol without a bus form carries nothing.
    TrafficDescription d;
    std::string error;
    QVERIFY(TrafficDescription::Parse(text.toStdString(), &d, &error));
    PaStream stream;
    stream.Setup(d, nullptr, 0, kRate, kLineBit);
    QVERIFY(stream.Ended());
    QVERIFY(stream.ReadAll(1024).empty());
}

void TestPaStream::fixedStream()
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7});
    PaStream stream;
    stream.SetFixed(bytes);
    uint8_t out[8] = {};
    QCOMPARE(stream.Read(out, 4), size_t(4));
    QCOMPARE(stream.Skip(1), size_t(1));
    QCOMPARE(stream.Read(out, 8), size_t(2));
    QCOMPARE(out[0], uint8_t(6));
    QVERIFY(stream.Ended());
    QCOMPARE(stream.Position(), uint64_t(7));
}

void TestPaStream::triggerMarks()
{
    TrafficDescription d;
    std::string error;
    QVERIFY(TrafficDescription::Parse("pa-testbus T rate=100000000 frames=\"S 41 E; trigger S 42 E; S 43 E\"\n",
                                      &d, &error));
    PaStream stream;
    stream.Setup(d, PaFrameRenderers::Find("testbus"), 0, kRate, kLineBit);
    QCOMPARE(stream.ReadAll(1024).size(), size_t(12));
    uint64_t at = 0;
    QVERIFY(stream.FirstTrigger(0, 12, &at));
    QCOMPARE(at, uint64_t(4));
    QVERIFY(!stream.FirstTrigger(5, 12, &at));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaStream)
#include "TestPaStream.moc"
