// The blocks the eSPI module keeps, sends and stores: the 544-byte
// parameter block with its defaults and repairs, the 584-byte device
// configuration block and the bus descriptors.

#include "BlockDifference.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/espi/core/cESPIParam.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

#include <cstring>

namespace Block = ProtocolConfigBlock;

namespace {
using Cells = BlockCells;

// The settings a device block depends on. configBlock fills it by position, so the member order
// must stay in step with that initialiser.
struct Setup
{
    quint64 rate = 500000000;
    bool autoTiming = false;
    int tclqv = 25;
    int ioMode = 0;
    int alertMode = 0;
    quint16 busOptions = 0;
    quint16 enables = 0;
};
} // namespace
Q_DECLARE_METATYPE(Cells)

class TestESPIBlocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultParameterBlock();
    void configBlock_data();
    void configBlock();
    void configBlockIsTheTriggerBlockOfItsSettings();
    void monitorSelectorLeavesTheObjectOut_data();
    void monitorSelectorLeavesTheObjectOut();
    void noConfigBlockWithoutTheTriggerFramework();
    void storedBlockRepairs_data();
    void storedBlockRepairs();
    void storedBlockForms();
    void busDescriptors();
    void busDescriptorRoom_data();
    void busDescriptorRoom();
    void channelsInUseReachChannel63();

private:
    static void Apply(cESPIParam &param, const Setup &s);
};

void TestESPIBlocks::initTestCase()
{
    // The encoder is shared by the whole process; without one BuildConfigBlock returns 0, so it is
    // set once before the first test.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
}

void TestESPIBlocks::Apply(cESPIParam &param, const Setup &s)
{
    param.SetSampleRate(s.rate);
    param.SetAutoTiming(s.autoTiming);
    param.SetTclqv(s.tclqv);
    param.SetIoMode(s.ioMode);
    param.SetAlertMode(s.alertMode);
    param.SetBusOptions(s.busOptions);
    param.SetTriggerEnables(s.enables);
}

void TestESPIBlocks::defaultParameterBlock()
{
    cESPIParam param;
    // The expected block is written by hand at literal offsets, so a moved field in the parameter
    // class shows up as a difference.
    QByteArray want(544, '\0');
    cProtocolParam::ResetHeader(want.data(), want.size(), true);
    Block::Write<qint16>(want.data(), 10, 1600);
    Block::Write<qint16>(want.data(), 12, 1600);
    want[14] = 16;
    Block::Write<quint64>(want.data(), 16, 500000000);
    want[28] = 1;
    Block::Write<quint16>(want.data(), 30, 4095);
    // Entry 7 is unused and holds 0, so the later entries lag by one: entry 8 defaults to channel
    // 7 and entry 17 to channel 16.
    const int map[18] = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 0; i < 18; ++i)
        Block::Write<qint32>(want.data(), 400 + 4 * i, map[i]);
    want[474] = 50;
    // 0x19 is a tCLQV of 25; bit 7 of the same byte is the auto timing flag, off here.
    want[475] = char(0x19);
    const QByteArray got = BlockBytes(param);
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));

    // Defaults again after a change, through a load without a block.
    param.SetChannel(3, 40);
    param.SetTriggerEnables(0x3F);
    // Loading null with size 0 succeeds and means defaults, so both changes above must be gone.
    QVERIFY(param.LoadBlock(nullptr, 0));
    QVERIFY2(BlockBytes(param) == want, qPrintable(BlockDifference(BlockBytes(param), want)));
}

// The size column is what BuildConfigBlock returns: 584 when one of the six trigger enables is
// set, -584 when none is. The buffer is 584 bytes long either way. A cell is an offset in that
// block and the byte expected there.
void TestESPIBlocks::configBlock_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<bool>("autoTiming");
    QTest::addColumn<int>("tclqv");
    QTest::addColumn<int>("ioMode");
    QTest::addColumn<int>("alertMode");
    QTest::addColumn<int>("busOptions");
    QTest::addColumn<int>("enables");
    QTest::addColumn<int>("size");
    QTest::addColumn<Cells>("cells");

    // Channels start at byte 8 with the first two entries exchanged: byte 8 holds entry 1 (SCK,
    // channel 1) and byte 9 entry 0 (CS#, channel 0). From byte 10 on they follow the entry order,
    // and byte 15 is the unused entry 7.
    const Cells channels = {{8, 1},  {9, 0},  {10, 2}, {11, 3},  {12, 4},  {13, 5}, {14, 6},
                            {15, 0}, {16, 7}, {17, 8}, {24, 15}, {25, 16}, {26, 0}, {47, 0}};
    QTest::newRow("defaults, no trigger")
        << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0 << -584
        << (channels +
            Cells{{137, 0x26}, {138, 0x10}, {139, 0}, {140, 0x10}, {141, 255}, {142, 0x26}, {143, 0}});
    QTest::newRow("CRC error alone") << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x10 << 584
                                     << Cells{{139, 0x01}, {138, 0x10}};
    // The first four enables arrive in reverse order in byte 139: 0x01 becomes 0x20, 0x02 becomes
    // 0x10, 0x04 becomes 0x08 and 0x08 becomes 0x04. The CRC enable 0x10 becomes 0x01, and the
    // packet enable 0x20 goes to bit 0 of byte 138 instead.
    QTest::newRow("format length error")
        << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x01 << 584 << Cells{{139, 0x20}};
    QTest::newRow("opcode error") << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x02 << 584
                                  << Cells{{139, 0x10}};
    QTest::newRow("response error") << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x04 << 584
                                    << Cells{{139, 0x08}};
    QTest::newRow("status error") << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x08 << 584
                                  << Cells{{139, 0x04}};
    QTest::newRow("packet trigger") << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x20 << 584
                                    << Cells{{138, 0x11}, {139, 0}};
    QTest::newRow("an enable beyond the six")
        << quint64(500000000) << false << 25 << 0 << 0 << 0 << 0x40 << -584 << Cells{{138, 0x10}, {139, 0}};
    // Byte 138 is 0x10 plus the I/O mode shifted left by 6 plus 0x20 for the Alert# pin: 0x80 +
    // 0x20 + 0x10 = 0xB0.
    QTest::newRow("quad, Alert# pin")
        << quint64(500000000) << false << 25 << 2 << 1 << 0 << 0 << -584 << Cells{{138, 0xB0}};
    QTest::newRow("dual") << quint64(500000000) << false << 25 << 1 << 0 << 0 << 0 << -584
                          << Cells{{138, 0x50}};
    // Byte 140 is the bus options with their two halves exchanged, plus 0x10 for the first bus,
    // which has no option bit: 0x1A turns into 0xA1, and with 0x10 into 0xB1.
    QTest::newRow("2nd and 4th bus, Reset# on bus 1")
        << quint64(500000000) << false << 25 << 0 << 0 << 0x1A << 0 << -584 << Cells{{140, 0xB1}};
    QTest::newRow("all buses, Reset# on 3 and 4")
        << quint64(500000000) << false << 25 << 0 << 0 << 0xCE << 0 << -584 << Cells{{140, 0xFC}};
    // The rows from here on fit one rule. Byte 141 is 20000 divided by the timing rate in MHz,
    // where 500 and 600 MHz are timed at half: 20000 / 250 = 80. Bytes 137 and 142 hold sample
    // counts, whole samples in the low four bits and eighths in the high four.
    QTest::newRow("500 MHz auto") << quint64(500000000) << true << 25 << 0 << 0 << 0 << 0 << -584
                                  << Cells{{137, 0x02}, {141, 80}, {142, 0x05}};
    // At 300 MHz, 20000 / 300 is cut to 66. Byte 137 fits 8 ns, or 2.4 samples: 2 whole and 3
    // eighths, 0x32. Byte 142 fits 20 ns, exactly 6 samples.
    QTest::newRow("600 MHz auto, timed at 300 MHz") << quint64(600000000) << true << 25 << 0 << 0 << 0 << 0
                                                    << -584 << Cells{{137, 0x32}, {141, 66}, {142, 0x06}};
    QTest::newRow("200 MHz auto") << quint64(200000000) << true << 25 << 0 << 0 << 0 << 0 << -584
                                  << Cells{{137, 0x41}, {141, 100}, {142, 0x04}};
    // The last rate that fits below the cap: 20000 / 78.5 is cut to 254, while 78 MHz would give
    // 256 and is held at 255.
    QTest::newRow("78.5 MHz auto") << quint64(78500000) << true << 25 << 0 << 0 << 0 << 0 << -584
                                   << Cells{{141, 254}};
    QTest::newRow("78 MHz auto, capped")
        << quint64(78000000) << true << 25 << 0 << 0 << 0 << 0 << -584 << Cells{{141, 255}};
    QTest::newRow("50 MHz auto, capped") << quint64(50000000) << true << 25 << 0 << 0 << 0 << 0 << -584
                                         << Cells{{137, 0x30}, {141, 255}, {142, 0x01}};
    // A rate of 0 must not end in a division by zero; byte 141 takes its cap and the sample counts
    // are 0.
    QTest::newRow("no rate") << quint64(0) << true << 25 << 0 << 0 << 0 << 0 << -584
                             << Cells{{137, 0}, {141, 255}, {142, 0}};
    QTest::newRow("auto off, tCLQV 0") << quint64(500000000) << false << 0 << 0 << 0 << 0 << 0 << -584
                                       << Cells{{137, 0}, {141, 255}, {142, 0}};
    // With auto off both sample counts come from tCLQV: 60 ns at 200 MHz is 12 samples, 0x0C. The
    // default 25 ns at 250 MHz is 6.25 samples, 6 whole and 2 eighths, hence 0x26.
    QTest::newRow("auto off, tCLQV 60 at 200 MHz")
        << quint64(200000000) << false << 60 << 0 << 0 << 0 << 0 << -584 << Cells{{137, 0x0C}, {142, 0x0C}};
}

void TestESPIBlocks::configBlock()
{
    QFETCH(quint64, rate);
    QFETCH(bool, autoTiming);
    QFETCH(int, tclqv);
    QFETCH(int, ioMode);
    QFETCH(int, alertMode);
    QFETCH(int, busOptions);
    QFETCH(int, enables);
    QFETCH(int, size);
    QFETCH(Cells, cells);
    cESPIParam param;
    Apply(param, {rate, autoTiming, tclqv, ioMode, alertMode, quint16(busOptions), quint16(enables)});
    QByteArray block;
    QCOMPARE(param.BuildConfigBlock(0, &block), size);
    // Checked apart from the returned size, because a negative return still comes with a full
    // block.
    QCOMPARE(block.size(), 584);
    QCOMPARE(param.LastConfigBlock(), block);
    QVERIFY2(BlockCellMismatch(block, cells).isEmpty(), qPrintable(BlockCellMismatch(block, cells)));
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // The object ends at byte 198 (144 + 55 - 1), so the rest of the block must be zero.
    QCOMPARE(block.mid(199), QByteArray(584 - 199, '\0'));
}

void TestESPIBlocks::configBlockIsTheTriggerBlockOfItsSettings()
{
    // Channels moved off their defaults, and an object: the block is the
    // kind-21 trigger block of exactly these inputs, byte for byte.
    cESPIParam param;
    param.SetChannel(0, 20);
    param.SetChannel(1, 21);
    param.SetChannel(7, 99); // no control sets it; the device gets 0
    param.SetChannel(17, 40);
    param.SetAutoTiming(true);
    param.SetTriggerEnables(0x21);
    // The object fills the last 55 bytes of the parameter block, 489 to 543. Bytes counting from 1
    // make a shift or a cut visible.
    for (int i = 0; i < 55; ++i)
        param.Block()[489 + i] = quint8(i + 1);
    QByteArray block;
    QCOMPARE(param.BuildConfigBlock(0x12349878, &block), 584);

    // Entries 0 and 1 are exchanged, so 21 comes before 20, and the 99 stored in entry 7 is
    // replaced by 0.
    const quint8 channels[18] = {21, 20, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 40};
    // These become bytes 137 to 143 of the block. Enables 0x21 split into the packet bit in 0x11
    // and the format length bit 0x20; 80 and 0x05 are the auto timing at 500 MHz.
    const quint8 protocol[7] = {0x02, 0x11, 0x20, 0x10, 80, 0x05, 0};
    quint8 object[55];
    for (int i = 0; i < 55; ++i)
        object[i] = quint8(i + 1);
    const QByteArray want = BuildProtocolTrigBlock(21, channels, 18, protocol, object, 1, false);
    QVERIFY2(block == want, qPrintable(BlockDifference(block, want)));
    // Both blocks compared above go through the same encoder, so the places of the first and last
    // object byte are also checked against literal offsets.
    QCOMPARE(quint8(block[144]), quint8(1));
    QCOMPARE(quint8(block[198]), quint8(55));
}

void TestESPIBlocks::monitorSelectorLeavesTheObjectOut_data()
{
    QTest::addColumn<quint32>("selector");
    QTest::addColumn<bool>("object");
    QTest::newRow("probe") << quint32(0) << true;
    QTest::newRow("run") << quint32(0x12349878) << true;
    QTest::newRow("monitor waiting for a stop") << quint32(0x12349876) << false;
}

// Only the object depends on the selector: one of the three clears its 55 bytes, while the packet
// trigger bit in byte 138 stays set and the returned size stays positive.
void TestESPIBlocks::monitorSelectorLeavesTheObjectOut()
{
    QFETCH(quint32, selector);
    QFETCH(bool, object);
    cESPIParam param;
    std::memset(param.Block() + 489, 0xAA, 55);
    param.SetTriggerEnables(0x20);
    QByteArray block;
    QCOMPARE(param.BuildConfigBlock(selector, &block), 584);
    QCOMPARE(block.mid(144, 55), QByteArray(55, object ? char(0xAA) : '\0'));
    QCOMPARE(block.mid(199), QByteArray(584 - 199, '\0'));
    // The channel and protocol bytes are the same in every variant.
    QCOMPARE(quint8(block[8]), quint8(1));
    QCOMPARE(quint8(block[138]), quint8(0x11));
}

void TestESPIBlocks::noConfigBlockWithoutTheTriggerFramework()
{
    ProtocolTrigBlockBuilder::SetEncoder(nullptr);
    cESPIParam param;
    param.SetTriggerEnables(0x10);
    QByteArray block("kept");
    const qint32 size = param.BuildConfigBlock(0, &block);
    // The encoder is put back before the comparisons, because a failing QCOMPARE leaves the
    // function at once and later tests would then run without an encoder.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
    QCOMPARE(size, 0);
    // On failure the caller's buffer keeps its old contents and is not cleared.
    QCOMPARE(block, QByteArray("kept"));
}

// Width 4 is a signed channel entry, width 1 a single byte. Channels 0 to 127 are kept; anything
// else falls back to that entry's own default, so entry 8 at offset 432 returns to 7 and not to 0.
void TestESPIBlocks::storedBlockRepairs_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");
    QTest::newRow("CS# channel 128") << 400 << 4 << qint64(128) << qint64(0);
    QTest::newRow("SCK channel 127 kept") << 404 << 4 << qint64(127) << qint64(127);
    QTest::newRow("I/O 3 channel -1") << 420 << 4 << qint64(-1) << qint64(5);
    QTest::newRow("Reset# channel 1000") << 432 << 4 << qint64(1000) << qint64(7);
    QTest::newRow("4th bus Reset# channel 200") << 468 << 4 << qint64(200) << qint64(16);
    QTest::newRow("unused entry 300") << 428 << 4 << qint64(300) << qint64(0);
    QTest::newRow("I/O mode 3") << 472 << 1 << qint64(3) << qint64(0);
    QTest::newRow("I/O mode 2 kept") << 472 << 1 << qint64(2) << qint64(2);
    QTest::newRow("Alert mode 2") << 473 << 1 << qint64(2) << qint64(0);
    QTest::newRow("Alert mode 255") << 473 << 1 << qint64(255) << qint64(0);
    QTest::newRow("tSHSL 61") << 474 << 1 << qint64(61) << qint64(50);
    QTest::newRow("tSHSL 60 kept") << 474 << 1 << qint64(60) << qint64(60);
    QTest::newRow("tCLQV 61") << 475 << 1 << qint64(61) << qint64(25);
    // The auto flag in bit 7 is split off before the range check: 61 is over the limit of 60 and
    // becomes 25, and the flag survives.
    QTest::newRow("tCLQV 61, auto kept") << 475 << 1 << qint64(0x80 | 61) << qint64(0x80 | 25);
    QTest::newRow("tCLQV 127 auto") << 475 << 1 << qint64(0xFF) << qint64(0x80 | 25);
    QTest::newRow("tCLQV 60 kept") << 475 << 1 << qint64(60) << qint64(60);
}

void TestESPIBlocks::storedBlockRepairs()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    cESPIParam source;
    // Fields beside the damaged one that must survive the load.
    source.SetChannel(3, 44);
    source.SetTriggerEnables(0x12);
    source.SetBusOptions(0x1A);
    source.SetTshsl(40);
    QByteArray bytes = BlockBytes(source);
    if (width == 4)
        Block::Write<qint32>(bytes.data(), offset, qint32(stored));
    else
        bytes[offset] = char(stored);

    cESPIParam param;
    QVERIFY(param.LoadBlock(bytes.constData(), bytes.size()));
    const QByteArray got = BlockBytes(param);
    const qint64 value =
        width == 4 ? qint64(Block::Read<qint32>(got.constData(), offset)) : qint64(quint8(got[offset]));
    QCOMPARE(value, loaded);
    // Everything else as stored.
    QByteArray want = bytes;
    if (width == 4)
        Block::Write<qint32>(want.data(), offset, qint32(loaded));
    else
        want[offset] = char(loaded);
    // Comparing the whole block shows that a repair touches the damaged field alone and does not
    // reset its neighbours to defaults.
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));
}

void TestESPIBlocks::storedBlockForms()
{
    cESPIParam param;
    param.SetChannel(2, 33);
    const QByteArray before = BlockBytes(param);

    // Larger than the block, and one whose size word lies: refused, nothing changed.
    QByteArray larger = before + QByteArray(8, '\0');
    // The size word is made to agree with the longer data, so the load is refused for the length
    // itself and not for a mismatch, which is the next case.
    Block::Write<qint32>(larger.data(), 0, larger.size());
    QVERIFY(!param.LoadBlock(larger.constData(), larger.size()));
    QByteArray lying = before;
    Block::Write<qint32>(lying.data(), 0, 4000);
    QVERIFY(!param.LoadBlock(lying.constData(), lying.size()));
    // A refused load must leave the object as it was, including the channel set above.
    QCOMPARE(BlockBytes(param), before);

    // An older block that ends after the header: the eSPI part takes the
    // defaults, not zeros, and the rate the header conversion leaves 0 the
    // default rate.
    cESPIParam defaults;
    // The first eSPI field starts at offset 400, so this cut keeps the header and nothing of the
    // eSPI part.
    QByteArray older = BlockBytes(defaults).left(400);
    Block::Write<qint32>(older.data(), 0, 400);
    QVERIFY(param.LoadBlock(older.constData(), older.size()));
    QCOMPARE(param.GetSampleRate(), quint64(500000000));
    QCOMPARE(param.Channel(8), 7);
    QCOMPARE(param.Channel(17), 16);
    QCOMPARE(param.Tshsl(), 50);
    QCOMPARE(param.Tclqv(), 25);
    // After the load the object has its full size again, not the 400 bytes it was given.
    QCOMPARE(param.BlockSize(), 544);

    // A stored rate of 0 in a block of today's size likewise.
    QByteArray noRate = before;
    Block::Write<quint64>(noRate.data(), 16, 0);
    QVERIFY(param.LoadBlock(noRate.constData(), noRate.size()));
    QCOMPARE(param.GetSampleRate(), quint64(500000000));
    // The channel from the stored block is still there, so just the rate was replaced and not the
    // whole block.
    QCOMPARE(param.Channel(2), 33);
}

void TestESPIBlocks::busDescriptors()
{
    cESPIParam param;
    param.SetBusOptions(0x1A); // 2nd and 4th bus, Reset# on bus 1
    param.SetIoMode(2);
    param.SetAlertMode(1);
    param.SetTshsl(50);
    param.SetTclqv(25);
    param.SetAutoTiming(true);
    param.SetChannel(15, 30); // 4th bus CS#
    param.SetChannel(16, 31); // 4th bus Alert#
    // This buffer starts as 0x5A and the slot's buffer below as zeros. Their equality afterwards
    // proves that all bytes of the three 274-byte descriptors are written, since a skipped byte
    // would keep its differing fill.
    QByteArray out(3 * 274, char(0x5A));
    QStringList names;
    QStringList labels;
    QCOMPARE(param.WriteBusDescriptors(out.data(), out.size(), &names, &labels), 3);
    QCOMPARE(names, (QStringList{"eSPI", "eSPI-2nd", "eSPI-4th"}));
    QCOMPARE(labels, (QStringList{"eSPI", "eSPI", "eSPI"}));

    // Through the module's slot: the same three, and the short name.
    QByteArray slot(3 * 274, '\0');
    // Four bytes have room for three letters and the terminator, so the name is cut to eSP; the x
    // fill shows that the terminator is really written.
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(param.WriteBusDescriptor(nullptr, slot.data(), slot.size(), name, 0), 3);
    QCOMPARE(QByteArray(name, 4), QByteArray("eSP\0", 4));
    QCOMPARE(slot, out);

    const auto word = [&](int bus, int at) { return Block::Read<quint32>(out.constData() + 274 * bus, at); };
    const auto cell = [&](int bus, int at) {
        return int(Block::Read<quint16>(out.constData() + 274 * bus, at));
    };
    // Descriptors are packed without gaps for the disabled 3rd bus, so index 2 is the 4th bus. SCK
    // and the I/O lines are shared and equal in the three; just CS# and Alert# differ.
    for (int bus = 0; bus < 3; ++bus) {
        QCOMPARE(quint8(out[274 * bus]), quint8(1));
        // With the Alert# pin (1) and quad (2): (1 << 2 | 2) << 4 | 1 = 0x61.
        QCOMPARE(word(bus, 1), quint32(0x61)); // (Alert# pin << 2 | quad) << 4 | 1
        // tCLQV appears as plain 25 although auto timing is on, so the flag is not part of this
        // word.
        QCOMPARE(word(bus, 5), quint32(50) << 16 | quint32(25) << 24);
        QCOMPARE(word(bus, 9), quint32(0x36543210));
        QCOMPARE(quint8(out[274 * bus + 13]), quint8(1));
        QCOMPARE(cell(bus, 14), 1);
        QCOMPARE(cell(bus, 18), 1); // SCK
        QCOMPARE(cell(bus, 20), 2);
        QCOMPARE(cell(bus, 26), 5);
        QCOMPARE(cell(bus, 30), 0); // entry 7
        QCOMPARE(cell(bus, 32), 0);
        QCOMPARE(cell(bus, 272), 7);
    }
    QCOMPARE(cell(0, 16), 0); // CS#
    QCOMPARE(cell(0, 28), 6); // Alert#
    // Channel cells start at offset 16, two bytes for an entry; a further bus puts its own CS# at
    // 16 and its Alert# at 28, replacing those of the first.
    QCOMPARE(cell(1, 16), 8); // 2nd bus: entries 9 and 10
    QCOMPARE(cell(1, 28), 9);
    QCOMPARE(cell(2, 16), 30); // 4th bus: entries 15 and 16
    QCOMPARE(cell(2, 28), 31);
}

void TestESPIBlocks::busDescriptorRoom_data()
{
    QTest::addColumn<int>("busOptions");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("written");
    QTest::newRow("first bus alone") << 0 << 274 << 1;
    // Three descriptors need 822 bytes and 821 are offered: nothing is written, not even the two
    // that would fit.
    QTest::newRow("three buses, room for two") << 0x1A << 2 * 274 + 273 << 0;
    QTest::newRow("four buses") << 0x0E << 4 * 274 << 4;
    QTest::newRow("no room") << 0 << 273 << 0;
    // A size of -1 stands for a null buffer in this table.
    QTest::newRow("no buffer") << 0 << -1 << 0;
}

void TestESPIBlocks::busDescriptorRoom()
{
    QFETCH(int, busOptions);
    QFETCH(int, bytes);
    QFETCH(int, written);
    cESPIParam param;
    param.SetBusOptions(quint16(busOptions));
    QByteArray out(qMax(bytes, 0), '\0');
    char name[4] = {};
    QCOMPARE(param.WriteBusDescriptor(nullptr, bytes < 0 ? nullptr : out.data(), bytes, name, 0), written);
    // The name is filled in even when no descriptor could be written.
    QCOMPARE(QByteArray(name), QByteArray("eSP"));
    if (!written)
        QCOMPARE(out, QByteArray(qMax(bytes, 0), '\0'));
}

void TestESPIBlocks::channelsInUseReachChannel63()
{
    cESPIParam param;
    param.SetChannel(1, 63); // SCK
    param.SetChannel(9, 40); // 2nd bus CS#, not enabled yet
    param.SetChannel(8, 20); // Reset#, not monitored yet
    // 0x7D is bits 0 and 2 to 6: CS#, the four I/O lines and Alert#. Bit 1 is free because SCK
    // moved to channel 63, the top bit. Channels 40 and 20 are missing while their options are
    // off.
    QCOMPARE(param.ChannelsInUse(), quint64(0x8000000000000000ull | 0x7D));
    param.SetBusOptions(0x12); // 2nd bus, Reset# on bus 1
    // Enabling the 2nd bus adds its CS# on 40 and its Alert# on the default 9; monitoring Reset#
    // adds 20.
    QCOMPARE(param.ChannelsInUse(),
             quint64(0x8000000000000000ull | 0x7D | (1ull << 40) | (1ull << 9) | (1ull << 20)));
    param.SetChannel(2, 100); // beyond the mask's channels: no bit, no undefined shift
    // Filled with ones first, so the zero expected below proves that storing the mask clears this
    // word.
    Block::Write<quint32>(param.Block(), 8, 0xFFFFFFFF);
    param.StoreChannelsInUse();
    QCOMPARE(Block::Read<quint64>(param.Block(), 32), param.ChannelsInUse());
    QCOMPARE(Block::Read<quint32>(param.Block(), 8), quint32(0));
    QCOMPARE(Block::Read<quint32>(param.Block(), 40), quint32(0));
}

LUMIDEX_TEST_APPLESS_MAIN(TestESPIBlocks)
#include "TestESPIBlocks.moc"
