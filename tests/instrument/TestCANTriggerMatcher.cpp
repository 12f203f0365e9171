// The stand-in's CAN bus on the wire and its 640 reader: frames of tokens
// laid out bit for bit (stuffing, CRC-15, acknowledge, end of frame) with
// their field ends, and the reader of a trigger block finding each
// condition and event where those field ends say.

#include "TestSuites.h"

#include "instrument/PaCANFramesLine.h"
#include "instrument/PaCANFramesMatcher.h"
#include "instrument/TrafficGenerator.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// At the 500000 bit/s of the traffic lines this makes 200 samples per bit, the bit time the tests
// pass to Block.
constexpr uint64_t kRate = 100000000;
// The traffic texts spell this channel out as "channel=20", so the two must change together.
constexpr int kChannel = 20;
// Marks a condition or event that was not found; it is the largest 64-bit value, so no sample of
// these short runs equals it.
constexpr uint64_t kNever = ~uint64_t(0);

using FrameList = std::vector<PaCANFrameBits>;
// A frame's sample where the reader must fire.
using Where = std::function<uint64_t(const FrameList &)>;

// Event 0 of a block. `value` and `mask` hold the identifier in object order, base in bits 0-10
// and extension from bit 11, and a set mask bit means the bit is compared.
struct CanEvent
{
    // Fills the top three bits of a 16-bit word, so it ranges from 0 to 7. The reader test takes 0
    // to mean that the row checks the simple condition instead of the event.
    int code = 0;
    uint32_t value = 0;
    uint32_t mask = 0;
    std::vector<std::pair<uint8_t, uint8_t>> data; // value, care of bytes 1..
};

// Lays the block out byte by byte, multi-byte numbers low byte first. For 200 samples per bit,
// bytes 139 and 140 are 0xC8 and 0, and the half bit time after them is 0x64 and 0.
std::vector<uint8_t> Block(uint8_t conditions, bool high, uint16_t samplesPerBit, const CanEvent &event = {})
{
    std::vector<uint8_t> block(359, 0);
    block[8] = kChannel;
    block[137] = conditions;
    block[138] = high ? 0x80 : 0;
    block[139] = uint8_t(samplesPerBit);
    block[140] = uint8_t(samplesPerBit >> 8);
    block[141] = uint8_t(samplesPerBit / 2);
    block[142] = uint8_t(samplesPerBit / 2 >> 8);
    uint8_t *e = block.data() + 143;
    // The base identifier shares its word with the code: base 0x06A with code 7 gives 0xE06A,
    // stored as 0x6A, 0xE0.
    const uint16_t id = uint16_t((event.value & 0x7FF) | (event.code << 13));
    e[1] = uint8_t(id);
    e[2] = uint8_t(id >> 8);
    // Packs the base mask from bit 0, the extension value from bit 16 and the extension mask from
    // bit 40, so they start at e[3], e[5] and e[8]. The casts to 64 bits come before the shifts
    // because a 32-bit value would lose the upper bits of the extension and cannot be shifted by
    // 40.
    const uint64_t wide = (event.mask & 0x7FF) | (uint64_t((event.value >> 11) & 0x3FFFF) << 16) |
                          (uint64_t((event.mask >> 11) & 0x3FFFF) << 40);
    for (int i = 0; i < 8; ++i)
        e[3 + i] = uint8_t(wide >> (8 * i));
    // Takes at most 8 entries: a ninth value would land on e[19], the first care byte. Bytes
    // without an entry keep care 0 and are not compared.
    for (size_t k = 0; k < event.data.size(); ++k) {
        e[11 + k] = event.data[k].first;
        e[19 + k] = event.data[k].second;
    }
    return block;
}

// Stops the program on a bad text, because QVERIFY returns without a value and so cannot stand in
// a function that returns a generator.
TrafficGenerator Generator(const std::string &text)
{
    TrafficDescription description;
    std::string error;
    if (!TrafficDescription::Parse(text, &description, &error))
        qFatal("%s", error.c_str());
    TrafficGenerator generator;
    if (!generator.Setup(description, kRate, &error))
        qFatal("%s", error.c_str());
    return generator;
}

// The reader over the traffic from sample 0: the simple condition's sample
// and the first sample event 0 holds at.
void Run(const TrafficGenerator &traffic, const std::vector<uint8_t> &block, uint64_t *simple,
         uint64_t *event)
{
    PaCANBusReader reader;
    std::string why;
    QVERIFY2(reader.Load(block, false, &why), why.c_str());
    *simple = *event = kNever;
    std::vector<SampleRow> rows(4096);
    // Runs 4096 samples past the serial length, about 20 bit times, so that the reader also sees
    // the line after the last frame.
    const uint64_t end = traffic.SerialLength() + 4096;
    for (uint64_t s = 0; s < end; s += rows.size()) {
        traffic.Render(s, rows.size(), rows.data());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Bit 0 of Feed's result is event 0. Feed stands on the left of && so that the reader
            // still gets all samples once the event has been found; only the first hit is kept.
            if (reader.Feed(s + i, rows[i].Level(kChannel)) & 1u && *event == kNever)
                *event = s + i;
        }
    }
    if (reader.SimpleFound())
        *simple = reader.SimpleSample();
}

} // namespace

class TestCANTriggerMatcher : public QObject
{
    Q_OBJECT

private slots:
    void wireCarriesTheFrameBitForBit();
    void linesRefuseWhatTheWireDoesNotCarry_data();
    void linesRefuseWhatTheWireDoesNotCarry();
    void readerFiresWhereTheFieldsEnd_data();
    void readerFiresWhereTheFieldsEnd();
    void blocksItCannotJudge_data();
    void blocksItCannotJudge();
};

void TestCANTriggerMatcher::wireCarriesTheFrameBitForBit()
{
    // D:123 with one byte 0x00: written out by hand (stuff bits in
    // brackets), CAN L idles high and is dominant low.
    PaCANLineFrame frame;
    frame.id = 0x123;
    frame.data = {0x00};
    std::vector<bool> bits;
    PaCANFrameBits where;
    PaCANFramesLine::AppendFrame(frame, bits, &where);
    // The unstuffed frame, starting with the dominant start-of-frame bit; `put` appends fields
    // with the highest bit first.
    std::vector<bool> plain = {false};
    const auto put = [&plain](uint32_t v, int n) {
        for (int b = n - 1; b >= 0; --b)
            plain.push_back((v >> b) & 1u);
    };
    put(0x123, 11);
    put(0, 3);    // RTR, IDE, r0
    put(1, 4);    // DLC
    put(0x00, 8); // data
    // The CRC covers the 27 unstuffed bits from start of frame to the end of the data, so it is
    // taken before its own 15 bits are appended.
    const uint16_t crc = PaCANFramesLine::Crc15Bits(plain);
    put(crc, 15);
    std::vector<bool> stuffed;
    int run = 0;
    bool last = true;
    for (bool b : plain) {
        // After five equal bits an opposite bit goes in and itself counts as the first of the next
        // run. Here the six zeros from RTR into the DLC become 00000[1]0, and the eight data zeros
        // become 00000[1]000.
        if (run == 5) {
            stuffed.push_back(!last);
            last = !last;
            run = 1;
        }
        stuffed.push_back(b);
        run = b == last ? run + 1 : 1;
        last = b;
    }
    // A run of five that ends with the last CRC bit still gets its stuff bit, ahead of the CRC
    // delimiter.
    if (run == 5)
        stuffed.push_back(!last);
    // This part is not stuffed: CRC delimiter, acknowledge slot (dominant), acknowledge delimiter,
    // seven bits of end of frame and three of intermission, 13 in all.
    const std::vector<bool> tail = {true, false, true, true, true, true, true,
                                    true, true,  true, true, true, true};
    stuffed.insert(stuffed.end(), tail.begin(), tail.end());
    QCOMPARE(bits, stuffed);
    // Field ends are the index just after the field's last bit. Three intermission bits follow the
    // end of frame, and 11 bits follow the acknowledge slot: 1 + 7 + 3.
    QCOMPARE(where.eof, uint64_t(bits.size() - 3));
    QCOMPARE(where.ack, uint64_t(bits.size() - 11));
    QCOMPARE(where.dataBytes.size(), size_t(1));

    // On CAN H the same bits, inverted, start at the line's start.
    const TrafficGenerator low =
        Generator("can B channel=20 line=L rate=500000 start=2000 frames=\"D:123 00\"");
    const TrafficGenerator high =
        Generator("can B channel=20 line=H rate=500000 start=2000 frames=\"D:123 00\"");
    std::vector<SampleRow> l(4000 + bits.size() * 200);
    std::vector<SampleRow> h(l.size());
    low.Render(0, l.size(), l.data());
    high.Render(0, h.size(), h.data());
    for (size_t b = 0; b < bits.size(); ++b) {
        // Samples the middle of a bit: the frame starts at 2000 and a bit is 200 samples, so bit 0
        // is read at 2100 and bit 1 at 2300.
        const size_t mid = 2000 + 200 * b + 100;
        QCOMPARE(l[mid].Level(kChannel), bool(bits[b]));
        QCOMPARE(h[mid].Level(kChannel), !bits[b]);
    }
    QCOMPARE(low.CanFrames("B")->at(0).start, uint64_t(2000));
    // The falling edge of the start of frame lies exactly on sample 2000, with the idle level
    // still there one sample earlier.
    QVERIFY(l[1999].Level(kChannel) && !l[2000].Level(kChannel));
}

void TestCANTriggerMatcher::linesRefuseWhatTheWireDoesNotCarry_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown token") << "frames=\"D:123 zz\""
                                   << "unknown CAN frame token";
    QTest::newRow("record form") << "frames=\"D:123 11 cut=1\""
                                 << "not a frame on the wire";
    QTest::newRow("nine bytes") << "frames=\"D:1 01 02 03 04 05 06 07 08 09\""
                                << "at most 8";
    QTest::newRow("byte of a remote frame") << "frames=\"R:1 01\""
                                            << "outside a data frame";
    QTest::newRow("fault without a frame") << "frames=\"badcrc\""
                                           << "needs a data or remote frame";
    // 0x800 is one above 0x7FF, the largest 11-bit identifier.
    QTest::newRow("identifier too wide") << "frames=\"D:800\""
                                         << "unknown CAN frame token";
    QTest::newRow("no line") << "line=X frames=\"D:1\""
                             << "line must be L or H";
    QTest::newRow("empty frame") << "frames=\"D:1;;\""
                                 << "empty frame";
    QTest::newRow("no frames") << ""
                               << "frames missing";
}

void TestCANTriggerMatcher::linesRefuseWhatTheWireDoesNotCarry()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    TrafficDescription description;
    std::string error;
    const std::string text = "can B channel=3 rate=500000 " + line.toStdString();
    QVERIFY(!TrafficDescription::Parse(text, &description, &error));
    QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
    QVERIFY2(QString::fromStdString(error).startsWith("line 1:"), error.c_str());
}

void TestCANTriggerMatcher::readerFiresWhereTheFieldsEnd_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<bool>("high");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("code");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QByteArray>("data"); // value, care pairs
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("field"); // where the simple condition or event 0 fires
    const QByteArray none;
    QTest::newRow("start of frame") << "D:123 11 22" << false << 0x20 << 0 << 0u << 0u << none << 0
                                    << "start";
    QTest::newRow("start of frame on CAN H")
        << "D:123 11 22" << true << 0x20 << 0 << 0u << 0u << none << 0 << "start";
    QTest::newRow("end of frame") << "D:123 11 22" << false << 0x10 << 0 << 0u << 0u << none << 0 << "eof";
    // In a frame with an 11-bit identifier the RTR bit comes before IDE, and only IDE tells that
    // it was RTR, so the condition is decided at "ide". The extended frame in the next row has RTR
    // after its extension and fires at "rtr".
    QTest::newRow("data frame after a remote one")
        << "R:124 dlc=4; D:124 55" << false << 0x08 << 0 << 0u << 0u << none << 1 << "ide";
    QTest::newRow("extended remote frame")
        << "DX:1ABCDEF 01; RX:1ABCDEF" << false << 0x04 << 0 << 0u << 0u << none << 1 << "rtr";
    QTest::newRow("error frame") << "D:123 11; X" << false << 0x02 << 0 << 0u << 0u << none << 1 << "error";
    QTest::newRow("stuff error") << "D:000 00 stuff" << false << 0x02 << 0 << 0u << 0u << none << 0
                                 << "error";
    QTest::newRow("CRC error") << "D:123 11; D:123 11 badcrc" << false << 0x02 << 0 << 0u << 0u << none << 1
                               << "error";
    QTest::newRow("no acknowledge") << "D:7FF FF nack" << false << 0x02 << 0 << 0u << 0u << none << 0
                                    << "error";
    QTest::newRow("overload frame") << "D:123 11; O; D:1 01" << false << 0x01 << 0 << 0u << 0u << none << 1
                                    << "error";
    QTest::newRow("11-bit identifier")
        << "D:122 01; DX:123 01; D:123 01" << false << 0 << 1 << 0x123u << 0x7FFu << none << 2 << "ide";
    // Mask 0x7F0 ignores the low four bits: 0x12F becomes 0x120 and matches, while 0x2FF becomes
    // 0x2F0 and does not.
    QTest::newRow("11-bit identifier with don't cares")
        << "D:2FF 01; D:12F 01" << false << 0 << 1 << 0x120u << 0x7F0u << none << 1 << "ide";
    // Object order: base identifier in bits 0-10, the extension above.
    const quint32 ext = 0x1ABCDEF;
    const quint32 objectId = (ext >> 18) | ((ext & 0x3FFFF) << 11);
    // D:06A has the same base identifier as 0x1ABCDEF, so a reader that ignored the extension
    // would fire one frame early.
    QTest::newRow("29-bit identifier") << "D:06A 01; DX:1ABCDEF 01" << false << 0 << 3 << objectId
                                       << 0x1FFFFFFFu << none << 1 << "extension";
    QTest::newRow("29-bit identifier with data")
        << "DX:1ABCDEF 11 22 34; DX:1ABCDEF 11 22 33 44" << false << 0 << 7 << objectId << 0x1FFFFFFFu
        << QByteArray("\x11\xFF\x00\x00\x33\xFF", 6) << 1 << "data3";
    // The explicit length is needed because the bytes begin with zero, where a plain C string
    // would end. The remote frame carries no data, so its dlc=2 must not count as a match.
    QTest::newRow("data only, byte 2") << "D:1 00 12; R:2 dlc=2; D:3 00 34" << false << 0 << 4 << 0u << 0u
                                       << QByteArray("\x00\x00\x34\xFF", 4) << 2 << "data2";
    // With nothing to compare, the event holds as soon as the length code of a data frame is over,
    // even for a frame without data bytes. The remote frame before it must not fire.
    QTest::newRow("data with no care bit: the length code")
        << "R:2 dlc=2; D:3" << false << 0 << 4 << 0u << 0u << none << 1 << "dlc";
    QTest::newRow("a byte the frame lacks never matches")
        << "D:3 01; D:3 01 02" << false << 0 << 4 << 0u << 0u << QByteArray("\x00\x00\x02\xFF", 4) << 1
        << "data2";
}

void TestCANTriggerMatcher::readerFiresWhereTheFieldsEnd()
{
    QFETCH(QString, frames);
    QFETCH(bool, high);
    QFETCH(int, conditions);
    QFETCH(int, code);
    QFETCH(quint32, id);
    QFETCH(quint32, mask);
    QFETCH(QByteArray, data);
    QFETCH(int, frame);
    QFETCH(QString, field);
    const std::string line = "seed 7\ncan B channel=20 line=" + std::string(high ? "H" : "L") +
                             " rate=500000 start=4000 gap=2-9 frames=\"" + frames.toStdString() + "\"\n";
    const TrafficGenerator traffic = Generator(line);
    const FrameList &sent = *traffic.CanFrames("B");
    QVERIFY(frame < int(sent.size()));
    const PaCANFrameBits &f = sent[size_t(frame)];
    uint64_t expected = 0;
    // A field name missing from this chain leaves `expected` at 0, which the check after it
    // rejects; real field ends lie beyond the start at 4000.
    if (field == "start")
        expected = f.start;
    else if (field == "eof")
        expected = f.eof;
    else if (field == "ide")
        expected = f.ide;
    else if (field == "rtr")
        expected = f.rtr;
    else if (field == "error")
        expected = f.error;
    else if (field == "extension")
        expected = f.extensionId;
    else if (field == "dlc")
        expected = f.dlc;
    else if (field.startsWith("data"))
        expected = f.dataBytes.at(size_t(field.mid(4).toInt() - 1));
    QVERIFY(expected > 0);

    CanEvent event;
    event.code = code;
    event.value = id;
    event.mask = mask;
    for (int k = 0; k + 1 < data.size(); k += 2)
        event.data.emplace_back(uint8_t(data[k]), uint8_t(data[k + 1]));
    uint64_t simple = 0;
    uint64_t held = 0;
    Run(traffic, Block(uint8_t(conditions), high, 200, event), &simple, &held);
    // Rows with a code set no simple condition, so they compare the event's sample and also
    // require that no simple condition was found.
    QCOMPARE(code ? held : simple, expected);
    if (code)
        QCOMPARE(simple, kNever);
}

void TestCANTriggerMatcher::blocksItCannotJudge_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("channelByte");
    QTest::addColumn<int>("samplesPerBit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another size") << 358 << 20 << 200 << "has 358 bytes, not 359";
    QTest::newRow("no channel") << 359 << 255 << 200 << "names no channel";
    QTest::newRow("zero bit time") << 359 << 20 << 0 << "zero bit time";
}

void TestCANTriggerMatcher::blocksItCannotJudge()
{
    QFETCH(int, size);
    QFETCH(int, channelByte);
    QFETCH(int, samplesPerBit);
    QFETCH(QString, reason);
    std::vector<uint8_t> block = Block(0x20, false, uint16_t(samplesPerBit));
    // The bad channel and size are applied after Block, which writes at fixed offsets and needs
    // the full 359 bytes.
    block[8] = uint8_t(channelByte);
    block.resize(size_t(size));
    PaCANBusReader reader;
    std::string why;
    QVERIFY(!reader.Load(block, false, &why));
    QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
}

LUMIDEX_TEST_MAIN(TestCANTriggerMatcher)
#include "TestCANTriggerMatcher.moc"
