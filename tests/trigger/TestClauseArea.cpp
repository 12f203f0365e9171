/*
 * Checks fixed byte positions and values in three layouts: the packed clause program, the protocol
 * blocks that carry such a program, and the record itself. Areas are built byte by byte, packed
 * through the local Pack helper and compared with the listed bytes. Protocol blocks hold channels
 * from byte 8, the clause program from byte 48 and the protocol's own data from byte 137. The
 * timer tests set the record's sample rate before any exchange, because the rate decides how
 * nanoseconds become ticks. Multi-byte values are little-endian throughout, and a state number is
 * stored in a nibble as the number plus one, so that 0 means no state.
 */
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

#include <cstring>

// The record's clause area packed into the instrument's program, the
// channel mapping of device blocks, the single-state protocol blocks, the
// tick rule of timers and the reset record.
class TestClauseArea : public QObject
{
    Q_OBJECT

private slots:
    void zeroedArea_data();
    void zeroedArea();
    void packsFields_data();
    void packsFields();
    void mapChannel_data();
    void mapChannel();
    void protocolBlockSizes_data();
    void protocolBlockSizes();
    void protocolBlockKind23();
    void protocolBlockKeepsNoChannel();
    void protocolBlockObjectRoom();
    void protocolBlockThroughTheHook();
    void tickPeriod_data();
    void tickPeriod();
    void timerExchange_data();
    void timerExchange();
    void counterAndTimerShareTheEnableBit();
    void resetRecord();
};

namespace {
using Area = QByteArray;
Area Zero()
{
    return Area(ClauseArea::kAreaSize, '\0');
}
QByteArray Pack(const Area &area, bool extended)
{
    // The filling 0x5A is not zero, so an expected 0 proves that the packer wrote that byte and
    // did not just skip it.
    QByteArray out(ClauseArea::kProgramSize, '\x5A');
    ClauseArea::PackClauseProgram(reinterpret_cast<const quint8 *>(area.constData()),
                                  reinterpret_cast<quint8 *>(out.data()), extended);
    return out;
}
// Writes the low byte first, the order in which the area keeps its 16-bit flags.
void Put16(Area &a, int at, quint16 v)
{
    a[at] = char(v);
    a[at + 1] = char(v >> 8);
}
// Goes through quint8 because a plain char may be signed, and 0xFF would then compare as -1.
quint8 At(const QByteArray &b, int i)
{
    return quint8(b[i]);
}
} // namespace

void TestClauseArea::zeroedArea_data()
{
    QTest::addColumn<bool>("extended");
    QTest::newRow("plain") << false;
    QTest::newRow("extended") << true;
}

void TestClauseArea::zeroedArea()
{
    QFETCH(bool, extended);
    const QByteArray out = Pack(Zero(), extended);
    for (int i = 0; i < ClauseArea::kProgramSize; ++i) {
        // An extended program of an empty area is not all zero: these three bytes are 0xFF.
        const bool ff = extended && (i == 41 || i == 42 || i == 87);
        QCOMPARE(int(At(out, i)), ff ? 0xFF : 0);
    }
}

void TestClauseArea::packsFields_data()
{
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QList<int>>("expected"); // pairs: byte, value

    Area first = Zero();
    // The high nibble F must not reach the program; byte 20 gets the 1 alone, which stands for
    // state 0.
    first[3] = char(0xF1);
    QTest::newRow("first state keeps its low nibble") << first << false << QList<int>{20, 0x01};

    Area counter = Zero();
    // The three bytes make 0x01C345. Fifteen bits of it are 0x4345, so the C3 turns into 43 and
    // the third byte is lost.
    counter[64] = char(0x45);
    counter[65] = char(0xC3);
    counter[66] = char(0x01);
    QTest::newRow("counter to 15 bits") << counter << false << QList<int>{45, 0x45, 46, 0x43};

    Area timer = Zero();
    // The bytes go in from the lowest up, so byte 49 of the program gets AB and byte 54 gets 01.
    const quint64 t = 0x0123456789ABull;
    for (int i = 0; i < 8; ++i)
        timer[72 + i] = char(t >> (8 * i));
    QTest::newRow("timer to 48 bits") << timer << false
                                      << QList<int>{49, 0xAB, 50, 0x89, 51, 0x67, 52, 0x45, 53, 0x23, 54, 0x01};
    Area wide = Zero();
    // Bit 48 is the first one beyond the six program bytes. It is cut off, so the timer reads 0
    // and does not saturate.
    wide[72 + 6] = 1; // 2^48
    QTest::newRow("timer 2^48") << wide << false << QList<int>{49, 0, 50, 0, 51, 0, 52, 0, 53, 0, 54, 0};

    Area b = Zero();
    // 0x3000 is set in condition B of states 0 and 1, and the other states stay empty.
    Put16(b, ClauseArea::FullState(0) + ClauseArea::kFlagsB, 0x3000);
    Put16(b, ClauseArea::FullState(1) + ClauseArea::kFlagsB, 0x3000);
    QTest::newRow("extended stored bits of condition B") << b << true << QList<int>{88, 0x07, 87, 0xFF};

    // State 2: mask A 0x05, flags A: timer 1 >=, next 4 (nibble 5), AND,
    // trigger, start timer 2, reset counter 1; link nibble 3.
    Area st = Zero();
    const int s2 = ClauseArea::FullState(2);
    st[s2] = char(0x05);
    // The 5 is shifted into bits 4 to 7, where the flags keep the next state: 4 plus one. The
    // packer moves it to the high nibble of byte 21.
    Put16(st, s2 + 1, quint16(0x0002 | 5 << 4 | 0x0100 | 0x0200 | 0x0800 | 0x4000 | 0x1000));
    // Both nibbles are 3, but byte 27 must come out as 0x03, so the upper one is dropped.
    st[s2 + 6] = char(0x33);
    QTest::newRow("a full state's fields")
        << st << true
        << QList<int>{7, 0x05, 8, 0x02, 19, 0x04, 21, 0x50, 27, 0x03, 31, 0x04, 33, 0x04, 39, 0x04, 43, 0x08};

    // Short state 9: next 1 (nibble 2), link 8 (nibble 9), trigger, start
    // timer 1, reset counter 2.
    Area sh = Zero();
    // The low nibble 2 is the next state 1, the high nibble 9 the link to state 8. Packed, they
    // part into bytes 25 and 30.
    sh[ClauseArea::ShortState(1)] = char(0x92);
    // The expected 0x02 in bytes 32, 36 and 38 is bit 1, the place of state 9 as the second short
    // state.
    sh[ClauseArea::ShortState(1) + 1] = char(0x01 | 0x02 | 0x40);
    QTest::newRow("a short state's fields") << sh << false
                                            << QList<int>{25, 0x02, 30, 0x90, 32, 0x02, 36, 0x02, 38, 0x02};
}

void TestClauseArea::packsFields()
{
    QFETCH(QByteArray, area);
    QFETCH(bool, extended);
    QFETCH(QList<int>, expected);
    const QByteArray out = Pack(area, extended);
    // The list holds pairs of byte and value. Bytes that a row does not list are not compared.
    for (int i = 0; i + 1 < expected.size(); i += 2)
        QCOMPARE(int(At(out, expected[i])), expected[i + 1]);
}

void TestClauseArea::mapChannel_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("map");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<int>("expected");
    QTest::newRow("35") << 35 << true << false << 255;
    // From 36 on, mapping takes four off the number, while 31 and below stay. Channel 35 lies in
    // the gap between and becomes 255, no channel.
    QTest::newRow("36") << 36 << true << false << 32;
    QTest::newRow("31") << 31 << true << false << 31;
    // At the high rate the four are taken off from the start: channel 4 becomes 0, and 3 has no
    // place left.
    QTest::newRow("3 high rate") << 3 << true << true << 255;
    QTest::newRow("4 high rate") << 4 << true << true << 0;
    QTest::newRow("no map") << 40 << false << true << 40;
    QTest::newRow("no channel") << -1 << true << false << 255;
    QTest::newRow("no channel, no map") << -1 << false << false << 255;
    // The lowest int would overflow if four were taken from it, so negative numbers have to be
    // sorted out first.
    QTest::newRow("any i32") << int(0x80000000) << true << true << 255;
}

void TestClauseArea::mapChannel()
{
    QFETCH(int, channel);
    QFETCH(bool, map);
    QFETCH(bool, highRate);
    QFETCH(int, expected);
    QCOMPARE(int(MapTrigChannel(channel, map, highRate)), expected);
}

void TestClauseArea::protocolBlockSizes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16 << 504;
    QTest::newRow("17") << 17 << 476;
    QTest::newRow("18") << 18 << 679;
    QTest::newRow("20") << 20 << 484;
    QTest::newRow("21") << 21 << 584;
    QTest::newRow("23") << 23 << 216;
    // An unknown kind gives an empty block, not a block of some default size.
    QTest::newRow("no such kind") << 19 << 0;
}

void TestClauseArea::protocolBlockSizes()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    // 62 bytes is the object size of kind 18, so the array holds eight objects of that kind. Null
    // channels and null protocol data are accepted.
    const quint8 objects[8 * 62] = {};
    QCOMPARE(BuildProtocolTrigBlock(kind, nullptr, 0, nullptr, objects, 8, false).size(), size);
}

void TestClauseArea::protocolBlockKind23()
{
    const quint8 channels[] = {5, 33};
    const quint8 protocol[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const quint8 object[8] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8};
    const QByteArray block = BuildProtocolTrigBlock(23, channels, 2, protocol, object, 1, false);
    QCOMPARE(block.size(), 216);
    QCOMPARE(block.mid(0, 8), QByteArray(8, '\0'));
    // Channel 33 falls into the mapping gap and becomes 0xFF, the same value that marks the unused
    // places.
    QCOMPARE(block.mid(8, 4), QByteArray("\x05\xFF\xFF\xFF", 4));
    // State 0 fires on object 0 and links to itself; the first state is 0.
    QCOMPARE(int(At(block, 48 + 3)), 0x01);
    // Bytes 20 and 26 of the program hold the first state and the link of state 0. Both name state
    // 0, stored as 1.
    QCOMPARE(int(At(block, 48 + 20)), 0x01);
    QCOMPARE(int(At(block, 48 + 26)), 0x01);
    QCOMPARE(int(At(block, 48 + 31)), 0x01);
    QCOMPARE(block.mid(137, 15), QByteArray(reinterpret_cast<const char *>(protocol), 15));
    QCOMPARE(block.mid(152, 8), QByteArray(reinterpret_cast<const char *>(object), 8));
    // One object of 8 bytes ends at 160. The rest of the object room must be zeros, not leftovers.
    QCOMPARE(block.mid(160), QByteArray(56, '\0'));
}

void TestClauseArea::protocolBlockKeepsNoChannel()
{
    // A channel byte 255 is no channel: it must not turn into channel 251.
    const quint8 channels[] = {255, 36, 2};
    // 36 maps to 32 (0x20) and 2 stays. Taking four off 255 without a check would give the 251
    // named above.
    const QByteArray block = BuildProtocolTrigBlock(23, channels, 3, nullptr, nullptr, 0, false);
    QCOMPARE(block.mid(8, 4), QByteArray("\xFF\x20\x02\xFF", 4));
    // With no objects there is nothing to fire on, so the 89 program bytes stay zero.
    QCOMPARE(block.mid(48, 89), QByteArray(89, '\0'));
}

void TestClauseArea::protocolBlockObjectRoom()
{
    // Kind 18 has room for seven whole objects of 62 bytes.
    QByteArray objects(9 * 62, '\x77');
    // Nine objects are offered, more than fit, to show that the surplus is not written past the
    // block.
    const QByteArray block = BuildProtocolTrigBlock(
        18, nullptr, 0, nullptr, reinterpret_cast<const quint8 *>(objects.constData()), 9, false);
    QCOMPARE(block.size(), 679);
    const int start = 137 + 47;
    QCOMPARE(block.mid(start, 7 * 62), QByteArray(7 * 62, '\x77'));
    // After seven objects 61 bytes are left, one short of an eighth object. They stay zero instead
    // of taking a cut-off one.
    QCOMPARE(block.mid(start + 7 * 62), QByteArray(679 - start - 7 * 62, '\0'));
    QCOMPARE(int(At(block, 48 + 3)), 0xFF); // all objects in the condition
}

void TestClauseArea::protocolBlockThroughTheHook()
{
    const quint8 channels[] = {1};
    ProtocolTrigBlock::Request request;
    request.channels = channels;
    request.channelCount = 1;
    // The hook takes numbers of its own: 1780 gives a block of the size of kind 23, and 330 one of
    // the size of kind 18.
    QCOMPARE(ProtocolTrigBlock::Encode(1780, &request, int(sizeof request), 0).size(), 216);
    QCOMPARE(ProtocolTrigBlock::Encode(330, &request, int(sizeof request), 0).size(), 679);
    QVERIFY(ProtocolTrigBlock::Encode(600, &request, int(sizeof request), 0).isEmpty());
    // The size passed must cover the request. A size of 3 or a null request gives an empty block.
    QVERIFY(ProtocolTrigBlock::Encode(780, &request, 3, 0).isEmpty());
    QVERIFY(ProtocolTrigBlock::Encode(780, nullptr, int(sizeof request), 0).isEmpty());
}

void TestClauseArea::tickPeriod_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("period");
    QTest::newRow("200 MHz") << quint64(200000000) << quint64(5);
    QTest::newRow("250 MHz") << quint64(250000000) << quint64(4);
    QTest::newRow("1 GHz counts at 250 MHz") << quint64(1000000000) << quint64(4);
    // 1000 / 300 is 3.33, and the period is cut to whole nanoseconds, 3.
    QTest::newRow("400 MHz counts at 300 MHz") << quint64(400000000) << quint64(3);
    QTest::newRow("100 MHz") << quint64(100000000) << quint64(10);
    QTest::newRow("50 MHz") << quint64(50000000) << quint64(20);
    // Rate 0 has to be caught before the division and gives the period 0.
    QTest::newRow("rate 0: no ticks") << quint64(0) << quint64(0);
}

void TestClauseArea::tickPeriod()
{
    QFETCH(quint64, rate);
    QFETCH(quint64, period);
    QCOMPARE(ClauseArea::TickPeriodNs(rate), period);
}

void TestClauseArea::timerExchange_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("delay");
    QTest::addColumn<quint64>("ticks");
    QTest::addColumn<quint64>("readBack");
    QTest::newRow("1 GHz, 1000 ns") << quint64(1000000000) << quint64(1000) << quint64(250) << quint64(1000);
    // 1001 / 4 is cut to 250 ticks, which read back as 1000. A delay returns as the multiple of
    // the tick period at or below it.
    QTest::newRow("1 GHz, 1001 ns") << quint64(1000000000) << quint64(1001) << quint64(250) << quint64(1000);
    QTest::newRow("400 MHz, 10 ns") << quint64(400000000) << quint64(10) << quint64(3) << quint64(9);
    QTest::newRow("rate 0") << quint64(0) << quint64(500) << quint64(0) << quint64(0);
}

void TestClauseArea::timerExchange()
{
    QFETCH(quint64, rate);
    QFETCH(quint64, delay);
    QFETCH(quint64, ticks);
    QFETCH(quint64, readBack);
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    // Must be set before the exchange, in both directions: saving divides by the tick period and
    // loading multiplies by it.
    record.SampleRate = rate;
    bool enabled = true;
    ClauseArea::ExchangeTimer(true, record, 11, &delay, &enabled);
    QCOMPARE(ClauseArea::ReadU64(ClauseArea::Bytes(record) + 320), ticks);
    // Index 11 is the second timer, so its enable flag is bit 1. It is stored at rate 0 too,
    // although the ticks are 0.
    QCOMPARE(int(ClauseArea::Bytes(record)[230]), 2);
    // Starts at 1 so that the 0 expected for rate 0 must have been written by the load.
    quint64 back = 1;
    bool on = false;
    ClauseArea::ExchangeTimer(false, record, 11, &back, &on);
    QCOMPARE(back, readBack);
    QVERIFY(on);
}

void TestClauseArea::counterAndTimerShareTheEnableBit()
{
    // Objects are exchanged in index order: the timer's flag is what stays.
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    // Wider than 15 bits on purpose: the record keeps the whole count, and the cut to 15 bits
    // happens in packing.
    quint32 count = 0x1C345;
    bool counterOn = true;
    ClauseArea::ExchangeCounter(true, record, 8, &count, &counterOn);
    quint64 delay = 0;
    bool timerOn = false;
    ClauseArea::ExchangeTimer(true, record, 10, &delay, &timerOn);
    // Counter 8 set bit 0, then timer 10, which is off, cleared the same bit. In the reverse order
    // it would stay set.
    QCOMPARE(int(ClauseArea::Bytes(record)[230]), 0);
    QCOMPARE(ClauseArea::ReadU32(ClauseArea::Bytes(record) + 304), quint32(0x1C345));
    // Starts as true, so the false checked below must come from the record.
    bool loaded = true;
    quint32 back = 0;
    ClauseArea::ExchangeCounter(false, record, 8, &back, &loaded);
    QVERIFY(!loaded);
    QCOMPARE(back, quint32(0x1C345));
    // Indexes of no counter or timer are ignored.
    ClauseArea::ExchangeCounter(true, record, 12, &count, &counterOn);
    ClauseArea::ExchangeTimer(true, record, 9, &delay, &timerOn);
    QCOMPARE(int(ClauseArea::Bytes(record)[230]), 0);
}

void TestClauseArea::resetRecord()
{
    TrigRecord record;
    // Fills the record with a value that is not zero, so that bytes the reset misses would show.
    std::memset(&record, 0x5A, sizeof record);
    record.SampleRate = 123456789;
    ClauseArea::ResetRecord(record, true);
    const quint8 *b = ClauseArea::Bytes(record);
    // Low byte first: F0 08 is 2288, the record size, and 65 00 is 101, the code word.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b), 4), QByteArray("\xF0\x08\x65\x00", 4));
    QCOMPARE(record.RecordSize, quint16(2288));
    QCOMPARE(record.CodeWord, quint16(101));
    QCOMPARE(record.SampleRate, quint64(123456789));
    QCOMPARE(int(b[100]), 0);
    // The flag decides whether the sample rate outlives the reset. With false it is cleared with
    // the rest.
    ClauseArea::ResetRecord(record, false);
    QCOMPARE(record.SampleRate, quint64(0));
    record.SampleRate = 50;
    // With true the copy of the rate at byte 232 is left as it is, and with false the current rate
    // is written there. The two checks need this order.
    ClauseArea::SyncRecordRate(true, record);
    QCOMPARE(ClauseArea::ReadU64(b + 232), quint64(0));
    ClauseArea::SyncRecordRate(false, record);
    QCOMPARE(ClauseArea::ReadU64(b + 232), quint64(50));
}

LUMIDEX_TEST_APPLESS_MAIN(TestClauseArea)
#include "TestClauseArea.moc"
