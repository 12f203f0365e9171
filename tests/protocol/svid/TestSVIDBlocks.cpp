// The blocks the SVID module keeps, sends and stores: the 576-byte
// parameter block with its defaults and repairs, the 216-byte device
// configuration block and the bus descriptor.

#include "BlockDifference.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

#include <cstring>

namespace Block = ProtocolConfigBlock;

namespace {
using Cells = BlockCells;

// A little-endian 16-bit value as two cells.
Cells Word(int offset, int value)
{
    // The low byte goes first and each half is masked to eight bits, so Word(148, 10000) gives
    // {148, 0x10} and {149, 0x27}, since 10000 is 0x2710.
    return {{offset, value & 0xFF}, {offset + 1, (value >> 8) & 0xFF}};
}

// Selectors handed to BuildConfigBlock. With kMonitor the object entry is left out unless the
// packet trigger is on; kRun, kMonitorOther and 0 keep it for any trigger that is on.
const quint32 kRun = 0x12349878u;
const quint32 kMonitor = 0x12349876u;
const quint32 kMonitorOther = 0x12349877u;
} // namespace
// QTest::addColumn and QFETCH carry column values as Qt metatypes, so the cell list has to be
// declared as one. The macro specializes a Qt template and therefore has to stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Cells)

class TestSVIDBlocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultParameterBlock();
    void configBlock_data();
    void configBlock();
    void objectEntryBySelector_data();
    void objectEntryBySelector();
    void configBlockIsTheTriggerBlockOfItsSettings();
    void noConfigBlockWithoutTheTriggerFramework();
    void storedBlockRepairs_data();
    void storedBlockRepairs();
    void storedBlockForms();
    void busDescriptor();
    void busDescriptorRoom_data();
    void busDescriptorRoom();
    void channelMaskReachesChannel63();
    void storedSpecs_data();
    void storedSpecs();
    void packetTriggerText_data();
    void packetTriggerText();
    void fastSlewRates_data();
    void fastSlewRates();
    void sampleRateChoices();
};

void TestSVIDBlocks::initTestCase()
{
    // The encoder is set through a static function and shared by the tests that build a
    // configuration block. QtTest runs initTestCase before all of them; without an encoder
    // BuildConfigBlock returns 0 and builds nothing.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
}

// Builds the expected block byte by byte from literal offsets instead of through the setters, so
// that a moved field or a changed default shows up as a difference at its offset.
void TestSVIDBlocks::defaultParameterBlock()
{
    cSVIDParam param;
    QByteArray want(576, '\0');
    cProtocolParam::ResetHeader(want.data(), want.size(), true);
    Block::Write<qint16>(want.data(), 10, 500);
    Block::Write<qint16>(want.data(), 12, 500);
    Block::Write<quint64>(want.data(), 16, 200000000);
    want[28] = 1;
    // Eight 32-bit words, from offset 360 up to and including the one at 388, each 500.
    for (int group = 0; group < 8; ++group)
        Block::Write<quint32>(want.data(), 360 + 4 * group, 500);
    // The SVID part starts here: SClk, SData and Alert on channels 0, 1 and 2, followed further
    // down by the VCC windows in units of 10 mV, so 270 is 2.70 V.
    Block::Write<qint32>(want.data(), 404, 0);
    Block::Write<qint32>(want.data(), 408, 1);
    Block::Write<qint32>(want.data(), 412, 2);
    Block::Write<qint32>(want.data(), 436, 270);
    Block::Write<qint32>(want.data(), 440, 360);
    Block::Write<qint32>(want.data(), 444, 170);
    Block::Write<qint32>(want.data(), 448, 195);
    const QByteArray got = BlockBytes(param);
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));
    // Until the page is confirmed both masks are all ones.
    QCOMPARE(Block::Read<quint64>(got.constData(), 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(got.constData(), 40), ~quint64(0));

    // Defaults again after a change, through a load without a block.
    param.SetChannel(cSVIDParam::AlertSignal, 40);
    param.SetTriggers(cSVIDParam::ParityTrigger);
    param.SetSampleRateChoice(2);
    // A null pointer with size 0 counts as a successful load and puts back every default,
    // including the channel, the triggers and the sample rate choice changed just above.
    QVERIFY(param.LoadBlock(nullptr, 0));
    QVERIFY2(BlockBytes(param) == want, qPrintable(BlockDifference(BlockBytes(param), want)));
}

void TestSVIDBlocks::configBlock_data()
{
    QTest::addColumn<int>("triggers");
    QTest::addColumn<int>("size");
    QTest::addColumn<Cells>("cells");

    // One byte per signal for SClk, SData and Alert; the fourth entry is unused and holds 255.
    const Cells channels = {{8, 0}, {9, 1}, {10, 2}, {11, 255}};
    // Each VCC channel has three 16-bit cells: low code, high code and drop switch. An unchecked
    // channel gets the widest window, 0 to 0xFFFF, with the switch 0.
    const Cells vcc1Off = Word(138, 0) + Word(140, 0xFFFF) + Word(142, 0);
    const Cells vcc2Off = Word(144, 0) + Word(146, 0xFFFF) + Word(148, 0);
    const Cells tail = Word(150, 0);
    // A negative size says that no trigger is on. The block is still built in full at 216 bytes;
    // the sign alone carries the message.
    QTest::newRow("every trigger off")
        << 0 << -216 << (channels + Cells{{137, 0}} + vcc1Off + vcc2Off + tail);
    // A limit in 10 mV units becomes a 12-bit code by multiplying by 1280/125 and dropping the
    // fraction, then moves up four bits. 170 gives 1740.8, so 1740 = 0x6CC, stored as 0x6CC0; 195
    // gives 1996 = 0x7CC, stored as 0x7CC0.
    QTest::newRow("VCC2 drop alone, 1.70-1.95 V")
        << int(cSVIDParam::Vcc2DropTrigger) << 216
        << (channels + Cells{{137, 0}} + vcc1Off + Word(144, 0x6CC0) + Word(146, 0x7CC0) + Word(148, 10000) +
            tail);
    QTest::newRow("VCC1 drop alone, 2.70-3.60 V")
        << int(cSVIDParam::Vcc1DropTrigger) << 216
        << (Word(138, 0xACC0) + Word(140, 0xE660) + Word(142, 10000) + vcc2Off);
    // Byte 137 holds the error triggers: bit 1 for parity and bit 0 for stop, so both together
    // read 0x03.
    QTest::newRow("parity error") << int(cSVIDParam::ParityTrigger) << 216
                                  << (Cells{{137, 0x02}} + vcc1Off + vcc2Off);
    QTest::newRow("stop error") << int(cSVIDParam::StopTrigger) << 216
                                << (Cells{{137, 0x01}} + vcc1Off + vcc2Off);
    QTest::newRow("both errors") << int(cSVIDParam::ParityTrigger | cSVIDParam::StopTrigger) << 216
                                 << Cells{{137, 0x03}};
    // The packet trigger leaves no mark in byte 137 or in the VCC cells, yet it counts as a
    // trigger that is on, so the size is positive. What it compares travels in the object entry at
    // offset 152.
    QTest::newRow("packet trigger alone")
        << int(cSVIDParam::PacketTrigger) << 216 << (Cells{{137, 0}} + vcc1Off + vcc2Off);
}

void TestSVIDBlocks::configBlock()
{
    QFETCH(int, triggers);
    QFETCH(int, size);
    QFETCH(Cells, cells);
    cSVIDParam param;
    param.SetTriggers(quint32(triggers));
    QByteArray block;
    QCOMPARE(param.BuildConfigBlock(kRun, &block), size);
    QCOMPARE(block.size(), 216);
    // The parameter object keeps a copy of the block it built last, equal to what the caller
    // received.
    QCOMPARE(param.LastConfigBlock(), block);
    QVERIFY2(BlockCellMismatch(block, cells).isEmpty(), qPrintable(BlockCellMismatch(block, cells)));
    // These three ranges have to stay zero whatever the triggers. The gaps between them are the
    // channel bytes at 8, the trigger program at 48 to 136, the protocol settings from 137 and the
    // object entry at 152 to 159; the program and the entry are compared in objectEntryBySelector.
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(block.mid(12, 36), QByteArray(36, '\0'));
    QCOMPARE(block.mid(160), QByteArray(216 - 160, '\0'));
}

void TestSVIDBlocks::objectEntryBySelector_data()
{
    QTest::addColumn<int>("triggers");
    QTest::addColumn<quint32>("selector");
    QTest::addColumn<bool>("object");
    QTest::newRow("parity, run") << int(cSVIDParam::ParityTrigger) << kRun << true;
    QTest::newRow("parity, probe") << int(cSVIDParam::ParityTrigger) << quint32(0) << true;
    QTest::newRow("parity, monitor 77") << int(cSVIDParam::ParityTrigger) << kMonitorOther << true;
    // Parity and VCC drop lose their object under this selector, while the packet trigger keeps
    // it, also when another trigger is on beside it.
    QTest::newRow("parity, monitor 76") << int(cSVIDParam::ParityTrigger) << kMonitor << false;
    QTest::newRow("VCC2 drop, monitor 76") << int(cSVIDParam::Vcc2DropTrigger) << kMonitor << false;
    QTest::newRow("packet, monitor 76") << int(cSVIDParam::PacketTrigger) << kMonitor << true;
    QTest::newRow("packet and stop, monitor 76")
        << int(cSVIDParam::PacketTrigger | cSVIDParam::StopTrigger) << kMonitor << true;
    QTest::newRow("nothing on, run") << 0 << kRun << false;
}

void TestSVIDBlocks::objectEntryBySelector()
{
    QFETCH(int, triggers);
    QFETCH(quint32, selector);
    QFETCH(bool, object);
    cSVIDParam param;
    param.SetTriggers(quint32(triggers));
    const quint8 entry[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44};
    param.SetTrigEntry(entry);
    QByteArray block;
    // The selector decides about the object entry but not about the size, which depends on the
    // triggers alone.
    QCOMPARE(param.BuildConfigBlock(selector, &block), triggers ? 216 : -216);
    // The masked entry: bits 6-7 of byte 0 and bits 5-6 of bytes 2 and 3
    // never reach the device.
    const QByteArray masked("\x3F\xFF\x9F\x9F\x11\x22\x33\x44", 8);
    QCOMPARE(block.mid(152, 8), object ? masked : QByteArray(8, '\0'));
    // The parameter block keeps the entry as edited.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.TrigEntry()), 8),
             QByteArray(reinterpret_cast<const char *>(entry), 8));
    // The program triggers on object 0 exactly when the entry is there.
    const QByteArray want =
        BuildProtocolTrigBlock(23, reinterpret_cast<const quint8 *>(block.constData()) + 8, 4,
                               reinterpret_cast<const quint8 *>(block.constData()) + 137,
                               reinterpret_cast<const quint8 *>(masked.constData()), object ? 1 : 0, false);
    // 48 + 89 = 137, so this compares the trigger program and stops just before the protocol
    // settings. The expected block gets the masked entry in either case; the object count of 1 or
    // 0 is what makes the two programs differ.
    QCOMPARE(block.mid(48, 89), want.mid(48, 89));
}

void TestSVIDBlocks::configBlockIsTheTriggerBlockOfItsSettings()
{
    // Channels off their defaults in high-rate mode, the VCC2 window moved
    // and every trigger on: the block is the kind-23 trigger block of
    // exactly these inputs, byte for byte.
    cSVIDParam param;
    param.SetChannel(cSVIDParam::SClkSignal, 4);
    param.SetChannel(cSVIDParam::SDataSignal, 2);
    param.SetChannel(cSVIDParam::AlertSignal, 40);
    // Byte 56 of the parameter block switches high-rate mode on. It is written directly into the
    // block, and the expected block below is asked for the same mode through its last argument.
    param.Block()[56] = 1;
    param.SetVccRange(1, 180, 200);
    param.SetTriggers(0x1F);
    // This entry has none of the bits that the device mask clears (0x85 & 0x9F is still 0x85), so
    // it can be handed unmasked to the builder of the expected block.
    const quint8 entry[8] = {0x15, 0x2A, 0x85, 0x9F, 1, 2, 3, 4};
    param.SetTrigEntry(entry);
    QByteArray block;
    QCOMPARE(param.BuildConfigBlock(kRun, &block), 216);

    // The channels are given as set, before any high-rate shift; the block builder does the
    // shifting itself.
    const quint8 channels[4] = {4, 2, 40, 255};
    // The fifteen bytes that land at offsets 137 to 151: both error bits, then low code, high code
    // and switch for VCC1 and for VCC2, then two zeros. For the moved window 180 gives 1843 =
    // 0x733, stored as 0x7330 with the low byte first; the zeros at index 9 are filled in next.
    quint8 protocol[15] = {0x03, 0xC0, 0xAC, 0x60, 0xE6, 0x10, 0x27, 0x30, 0x73, 0, 0, 0x10, 0x27, 0, 0};
    // 200 (10 mV) = 2048 << 4 = 0x8000.
    Block::Write<quint16>(protocol, 9, 0x8000);
    const QByteArray want = BuildProtocolTrigBlock(23, channels, 4, protocol, entry, 1, true);
    QVERIFY2(block == want, qPrintable(BlockDifference(block, want)));
    // High rate: channels 0-3 are no channels, the others move down by 4.
    QCOMPARE(quint8(block[8]), quint8(0));
    // With the shift SClk goes from 4 to 0 and Alert from 40 to 36, while SData on 2 becomes 255,
    // no channel. The unused entry stays 255 and is not moved down to 251.
    QCOMPARE(quint8(block[9]), quint8(255));
    QCOMPARE(quint8(block[10]), quint8(36));
    QCOMPARE(quint8(block[11]), quint8(255));
}

void TestSVIDBlocks::noConfigBlockWithoutTheTriggerFramework()
{
    ProtocolTrigBlockBuilder::SetEncoder(nullptr);
    cSVIDParam param;
    param.SetTriggers(cSVIDParam::ParityTrigger);
    QByteArray block("kept");
    const qint32 size = param.BuildConfigBlock(kRun, &block);
    // The encoder goes back before anything is compared, because a failing QCOMPARE returns from
    // the function at once and would leave the later tests without one.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
    // 0 means that nothing was built, unlike -216, which comes with a complete block. The caller's
    // buffer keeps its former content.
    QCOMPARE(size, 0);
    QCOMPARE(block, QByteArray("kept"));
}

void TestSVIDBlocks::storedBlockRepairs_data()
{
    // The specification is a column of its own because the range of the fast slew choice depends
    // on it; most other rows leave it 0.
    QTest::addColumn<int>("spec");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    // A value out of range turns into the field's default, not into the nearest limit: SData falls
    // back to 1 and Alert to 2, and a VCC1 low of 501 becomes 270, not 500.
    QTest::newRow("SClk channel 128") << 0 << 404 << 128 << 0;
    QTest::newRow("SClk channel 127 kept") << 0 << 404 << 127 << 127;
    QTest::newRow("SData channel -1") << 0 << 408 << -1 << 1;
    QTest::newRow("Alert channel 1000") << 0 << 412 << 1000 << 2;
    QTest::newRow("specification 13") << 0 << 416 << 13 << 0;
    QTest::newRow("specification -1") << 0 << 416 << -1 << 0;
    QTest::newRow("specification 12 kept") << 0 << 416 << 12 << 12;
    QTest::newRow("fast choice 9") << 0 << 420 << 9 << 0;
    QTest::newRow("fast choice 8 kept") << 0 << 420 << 8 << 8;
    // VR12.6 has eight fast rates, so choice 7 is its last, while specification 0 has nine and
    // accepts 8. The same stored number is therefore kept in one row and repaired in the other.
    QTest::newRow("fast choice 8 under VR12.6") << 2 << 420 << 8 << 0;
    QTest::newRow("fast choice 7 under VR12.6 kept") << 2 << 420 << 7 << 7;
    QTest::newRow("fast choice -3") << 5 << 420 << -3 << 0;
    QTest::newRow("slow choice 4") << 2 << 424 << 4 << 0;
    QTest::newRow("slow choice 3 kept") << 2 << 424 << 3 << 3;
    QTest::newRow("sample rate choice 3") << 0 << 568 << 3 << 0;
    QTest::newRow("sample rate choice -1") << 0 << 568 << -1 << 0;
    QTest::newRow("sample rate choice 2 kept") << 0 << 568 << 2 << 2;
    // The specification of VR n lies at 504 + 4 * n, so VR9 is at 540 and VR15 at 564. Values 0 to
    // 6 are accepted here, a smaller range than the 0 to 12 of the single specification at 416.
    QTest::newRow("VR0 specification 7") << 0 << 504 << 7 << 0;
    QTest::newRow("VR15 specification 100") << 0 << 564 << 100 << 0;
    QTest::newRow("VR9 specification 6 kept") << 0 << 540 << 6 << 6;
    QTest::newRow("VCC1 low 501") << 0 << 436 << 501 << 270;
    QTest::newRow("VCC1 low -1") << 0 << 436 << -1 << 270;
    QTest::newRow("VCC1 low 500 kept") << 0 << 436 << 500 << 500;
    QTest::newRow("VCC1 high 9999") << 0 << 440 << 9999 << 360;
    // Each limit is checked against its own range and not against its partner: a high of 0 stays
    // although the low is 270.
    QTest::newRow("VCC1 high 0 kept") << 0 << 440 << 0 << 0;
    QTest::newRow("VCC2 low 149") << 0 << 444 << 149 << 170;
    QTest::newRow("VCC2 low 150 kept") << 0 << 444 << 150 << 150;
    QTest::newRow("VCC2 high 251") << 0 << 448 << 251 << 195;
    QTest::newRow("VCC2 high 250 kept") << 0 << 448 << 250 << 250;
}

void TestSVIDBlocks::storedBlockRepairs()
{
    QFETCH(int, spec);
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    cSVIDParam source;
    // Fields beside the damaged one that must survive the load.
    source.SetSpec(spec);
    source.SetTriggers(cSVIDParam::StopTrigger | cSVIDParam::Vcc1DropTrigger);
    source.SetMultipleVr(true);
    source.SetMultipleSpec(3, 4);
    // The packed specification words have to be in the block before its bytes are copied. The
    // final comparison expects the load to leave them as stored, even where the specification they
    // were packed from is repaired.
    source.StoreSpecs();
    const quint8 entry[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    source.SetTrigEntry(entry);
    QByteArray bytes = BlockBytes(source);
    // The bad value goes straight into the saved bytes, so that LoadBlock meets it without a
    // setter having had a chance to reject it.
    Block::Write<qint32>(bytes.data(), offset, stored);

    cSVIDParam param;
    QVERIFY(param.LoadBlock(bytes.constData(), bytes.size()));
    const QByteArray got = BlockBytes(param);
    QCOMPARE(Block::Read<qint32>(got.constData(), offset), loaded);
    // Everything else as stored.
    QByteArray want = bytes;
    Block::Write<qint32>(want.data(), offset, loaded);
    QVERIFY2(got == want, qPrintable(BlockDifference(got, want)));
}

void TestSVIDBlocks::storedBlockForms()
{
    cSVIDParam param;
    param.SetChannel(cSVIDParam::AlertSignal, 33);
    const QByteArray before = BlockBytes(param);

    // Larger than the block, and one whose size word lies: refused, nothing changed.
    QByteArray larger = before + QByteArray(8, '\0');
    Block::Write<qint32>(larger.data(), 0, larger.size());
    QVERIFY(!param.LoadBlock(larger.constData(), larger.size()));
    QByteArray lying = before;
    Block::Write<qint32>(lying.data(), 0, 4000);
    QVERIFY(!param.LoadBlock(lying.constData(), lying.size()));
    // 63 bytes are too few for a load at all, whereas the 400-byte and 440-byte blocks below are
    // accepted and completed with defaults.
    QVERIFY(!param.LoadBlock(before.constData(), 63));
    QCOMPARE(BlockBytes(param), before);

    // An older block that ends after the header: the SVID part takes the
    // defaults, not zeros, and the rate the header left 0 the default rate.
    cSVIDParam defaults;
    QByteArray older = BlockBytes(defaults).left(400);
    // The size word is cut down together with the data; left at 576 it would claim more bytes than
    // are passed, like the refused block above.
    Block::Write<qint32>(older.data(), 0, 400);
    Block::Write<quint64>(older.data(), 16, 0);
    QVERIFY(param.LoadBlock(older.constData(), older.size()));
    QCOMPARE(param.GetSampleRate(), quint64(200000000));
    QCOMPARE(param.Channel(cSVIDParam::SDataSignal), 1);
    // The object still had Alert on channel 33 from the start of this test, so reading 2 shows
    // that missing fields get the default and do not keep the value from before the load.
    QCOMPARE(param.Channel(cSVIDParam::AlertSignal), 2);
    QCOMPARE(param.VccLow(1), 170);
    QCOMPARE(param.VccHigh(1), 195);
    QCOMPARE(param.BlockSize(), 576);

    // One that ends inside the VCC windows: what it held stays, the rest
    // is default.
    cSVIDParam edited;
    edited.SetChannel(cSVIDParam::SClkSignal, 20);
    edited.SetVccRange(0, 100, 400);
    edited.SetVccRange(1, 160, 240);
    // The cut at 440 falls between the two VCC1 limits: the low at 436 is the last field held and
    // stays 100, while the high of 400 is lost and reads 360. Both VCC2 limits lie beyond the cut
    // and return to 170 and 195.
    QByteArray partial = BlockBytes(edited).left(440);
    Block::Write<qint32>(partial.data(), 0, 440);
    QVERIFY(param.LoadBlock(partial.constData(), partial.size()));
    QCOMPARE(param.Channel(cSVIDParam::SClkSignal), 20);
    QCOMPARE(param.VccLow(0), 100);
    QCOMPARE(param.VccHigh(0), 360);
    QCOMPARE(param.VccLow(1), 170);
    QCOMPARE(param.VccHigh(1), 195);
}

void TestSVIDBlocks::busDescriptor()
{
    cSVIDParam param;
    param.SetChannel(cSVIDParam::SClkSignal, 10);
    param.SetChannel(cSVIDParam::SDataSignal, 11);
    param.SetChannel(cSVIDParam::AlertSignal, 70);
    param.SetSlowSlewChoice(3);
    param.SetMultipleVr(true);
    for (int address = 0; address < 16; ++address)
        param.SetMultipleSpec(address, address % 7);
    // PackedSpecs reads the words that StoreSpecs packs, so this call has to follow the last
    // SetMultipleSpec.
    param.StoreSpecs();
    // The filler makes untouched bytes visible: the zeros expected from 22 to 271 must really have
    // been written.
    QByteArray out(274, char(0x5A));
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(param.WriteBusDescriptor(nullptr, out.data(), out.size(), name, 0), 1);
    QCOMPARE(QByteArray(name, 4), QByteArray("SVI\0", 4));

    const auto word = [&](int at) { return Block::Read<quint32>(out.constData(), at); };
    const auto cell = [&](int at) { return int(Block::Read<quint16>(out.constData(), at)); };
    QCOMPARE(quint8(out[0]), quint8(1));
    // Eight VRs of three bits each fill 24 bits, which sit above a low byte. With address % 7 the
    // first word is 0x1AC68800 and the one at offset 9 is 0x2358D198. The offsets 1, 5 and 9 are
    // unaligned, hence the reads through Block::Read.
    QCOMPARE(word(1), param.PackedSpecs(0) << 8);
    QCOMPARE(word(5), quint32(0x76543210));
    QCOMPARE(word(9), (param.PackedSpecs(1) << 8) | 0x98);
    QCOMPARE(quint8(out[13]), quint8(1));
    // The slow slew choice 3 sits from bit 2 up and 0x2000 marks multiple VRs, which makes 0x300D
    // in all.
    QCOMPARE(cell(14), 0x1001 | (3 << 2) | 0x2000);
    QCOMPARE(cell(16), 10);
    QCOMPARE(cell(18), 11);
    QCOMPARE(cell(20), 70);
    QCOMPARE(cell(272), 3);
    QCOMPARE(out.mid(22, 250), QByteArray(250, '\0'));

    // A single VR: no multiple-VR bit; the words as the page packed them.
    cSVIDParam single;
    // The buffer still holds the first descriptor, so the zero words and the plain 0x1001 show
    // that a second call overwrites the old content. A null name is accepted.
    QCOMPARE(single.WriteBusDescriptor(nullptr, out.data(), out.size(), nullptr, 0), 1);
    QCOMPARE(word(1), quint32(0));
    QCOMPARE(word(9), quint32(0x98));
    QCOMPARE(cell(14), 0x1001);
    QCOMPARE(cell(16), 0);
    QCOMPARE(cell(18), 1);
    QCOMPARE(cell(20), 2);
}

void TestSVIDBlocks::busDescriptorRoom_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("written");
    // The last cell is two bytes wide at offset 272, which makes 274 the smallest room that is
    // enough.
    QTest::newRow("exactly") << 274 << 1;
    QTest::newRow("more") << 600 << 1;
    QTest::newRow("one short") << 273 << 0;
    QTest::newRow("no buffer") << -1 << 0;
}

void TestSVIDBlocks::busDescriptorRoom()
{
    QFETCH(int, bytes);
    QFETCH(int, written);
    cSVIDParam param;
    QByteArray out(qMax(bytes, 0), '\0');
    char name[4] = {};
    QCOMPARE(param.WriteBusDescriptor(nullptr, bytes < 0 ? nullptr : out.data(), bytes, name, 0), written);
    // The name is delivered even when the descriptor does not fit or there is no buffer, so a
    // return of 0 speaks for the descriptor alone.
    QCOMPARE(QByteArray(name), QByteArray("SVI"));
    // The write is all or nothing: a buffer one byte short stays as it was.
    if (!written)
        QCOMPARE(out, QByteArray(qMax(bytes, 0), '\0'));
}

void TestSVIDBlocks::channelMaskReachesChannel63()
{
    cSVIDParam param;
    param.SetChannel(cSVIDParam::SClkSignal, 63);
    param.SetChannel(cSVIDParam::SDataSignal, 20);
    param.SetChannel(cSVIDParam::AlertSignal, 100); // no bit, no undefined shift
    param.StoreChannelMask();
    QCOMPARE(Block::Read<quint64>(param.Block(), 32), quint64(0x8000000000000000ull | (1ull << 20)));
    // Channel 100 does not spill over into the second mask either.
    QCOMPARE(Block::Read<quint64>(param.Block(), 40), quint64(0));
    param.SetChannel(cSVIDParam::AlertSignal, 40);
    param.StoreChannelMask();
    QCOMPARE(Block::Read<quint64>(param.Block(), 32),
             quint64(0x8000000000000000ull | (1ull << 20) | (1ull << 40)));
}

void TestSVIDBlocks::storedSpecs_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("spec");
    QTest::addColumn<quint32>("low");
    QTest::addColumn<quint32>("high");
    QTest::addColumn<int>("decoderSpec");
    // Multiple: VR i has i % 7 (VR7 0, VR15 1).
    QTest::newRow("multiple VRs") << true << 0 << quint32(0x1AC688u) << quint32(0x2358D1u) << 0;
    // A single VR has its specification entered for addresses 0 and 1, three bits apart: 3 | 3 <<
    // 3 = 27. The other addresses read 0.
    QTest::newRow("single VR13 10 mV") << false << 3 << quint32(3 | 3 << 3) << quint32(0) << 3;
    QTest::newRow("single VR12.0") << false << 0 << quint32(0) << quint32(0) << 0;
    // Entry 10 is OR-ed in whole: address 0 reads 2, address 1 reads 3.
    QTest::newRow("single VR14 Custom") << false << 10 << quint32(90) << quint32(0) << 10;
    // 12 needs four bits, so the two copies overlap: 96 | 12 = 108, where address 0 reads 4 and
    // address 1 reads 5. The decoder gets the full 12 separately as singleSpec.
    QTest::newRow("single IMVP9 Psys") << false << 12 << quint32(12 << 3 | 12) << quint32(0) << 12;
}

void TestSVIDBlocks::storedSpecs()
{
    QFETCH(bool, multiple);
    QFETCH(int, spec);
    QFETCH(quint32, low);
    QFETCH(quint32, high);
    QFETCH(int, decoderSpec);
    cSVIDParam param;
    param.SetMultipleVr(multiple);
    param.SetSpec(spec);
    for (int address = 0; address < 16; ++address)
        param.SetMultipleSpec(address, address % 7);
    param.SetFastSlewChoice(5);
    param.SetSlowSlewChoice(2);
    param.SetVccDetect(1, true);
    param.StoreSpecs();
    QCOMPARE(param.PackedSpecs(0), low);
    QCOMPARE(param.PackedSpecs(1), high);
    // The packed words are also part of the parameter block, at 456 for VRs 0 to 7 and at 460 for
    // VRs 8 to 15.
    QCOMPARE(Block::Read<quint32>(param.Block(), 456), low);
    QCOMPARE(Block::Read<quint32>(param.Block(), 460), high);
    // The VRs' own entries stay whichever mode is stored.
    QCOMPARE(Block::Read<qint32>(param.Block(), 504 + 4 * 13), 6);

    const SVIDDecoderOptions options = param.DecoderOptions();
    QCOMPARE(options.packedSpecs[0], low);
    QCOMPARE(options.packedSpecs[1], high);
    QCOMPARE(options.multipleVr, multiple);
    QCOMPARE(options.singleSpec, decoderSpec);
    QCOMPARE(options.fastSlewChoice, 5);
    QCOMPARE(options.slowSlewChoice, 2);
    QCOMPARE(options.vccDetect[0], false);
    QCOMPARE(options.vccDetect[1], true);
}

void TestSVIDBlocks::packetTriggerText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("no command bit compared") << 0x05 << 0x00 << "CMD:Any";
    // The command has five bits, so the mask counts after & 0x1F; 0xE0 leaves nothing to compare.
    // In the same way the value 0x93 further down shows as 13h.
    QTest::newRow("only bits above the command") << 0x9F << 0xE0 << "CMD:Any";
    QTest::newRow("whole command") << 0x05 << 0x1F << "CMD:05h";
    QTest::newRow("whole command, flag bit beside it") << 0x93 << 0x9F << "CMD:13h";
    // A hexadecimal digit whose bits are all ignored becomes X: mask 0x0F drops bit 4 and gives
    // X3h, mask 0x10 drops the low four and gives 1Xh.
    QTest::newRow("low four bits") << 0x03 << 0x0F << "CMD:X3h";
    QTest::newRow("top bit") << 0x10 << 0x10 << "CMD:1Xh";
    // Mask 0x05 compares bits 2 and 0 alone, which no hexadecimal digit can express, so the text
    // changes to five binary places with X for bits 4, 3 and 1.
    QTest::newRow("mixed nibble") << 0x05 << 0x05 << "CMD:XX1X1b";
}

void TestSVIDBlocks::packetTriggerText()
{
    QFETCH(int, value);
    QFETCH(int, mask);
    QFETCH(QString, text);
    cSVIDParam param;
    quint8 entry[8] = {};
    entry[2] = quint8(value);
    entry[3] = quint8(mask);
    param.SetTrigEntry(entry);
    QCOMPARE(param.PacketTriggerText(), text);
}

void TestSVIDBlocks::fastSlewRates_data()
{
    QTest::addColumn<int>("spec");
    QTest::addColumn<QStringList>("texts");
    const QStringList vr126 = {"12", "24", "36", "48", "60", "72", "84", "96"};
    const QStringList others = {"10", "12.5", "15", "17.5", "20", "22.5", "25", "27.5", "30"};
    QTest::newRow("VR12.0") << 0 << others;
    QTest::newRow("VR12.6") << 2 << vr126;
    QTest::newRow("IMVP8") << 4 << others;
    QTest::newRow("VR14 Custom") << 10 << others;
}

void TestSVIDBlocks::fastSlewRates()
{
    QFETCH(int, spec);
    QFETCH(QStringList, texts);
    // The counts of 8 and 9 are also the limits that the load applies to a stored fast choice.
    QCOMPARE(cSVIDParam::FastSlewChoiceCount(spec), texts.size());
    QStringList got;
    for (int choice = 0; choice < texts.size(); ++choice)
        got << cSVIDParam::FastSlewText(spec, choice);
    QCOMPARE(got, texts);
    // A choice just past the end or below 0 gives the rate 0 and does not read outside the table.
    QCOMPARE(cSVIDParam::FastSlewRate(spec, texts.size()), 0);
    QCOMPARE(cSVIDParam::FastSlewRate(spec, -1), 0);
}

void TestSVIDBlocks::sampleRateChoices()
{
    cSVIDParam param;
    param.SetSampleRateChoice(2);
    QCOMPARE(param.SampleRateChoice(), 2);
    QCOMPARE(param.GetSampleRate(), quint64(500000000));
    param.SetSampleRateChoice(1);
    QCOMPARE(param.GetSampleRate(), quint64(250000000));
    // The setter ignores a choice that does not exist and keeps the current one and its rate.
    // LoadBlock treats the same value differently and turns a stored 3 into 0.
    param.SetSampleRateChoice(3);
    QCOMPARE(param.SampleRateChoice(), 1);
    QCOMPARE(param.GetSampleRate(), quint64(250000000));
}

LUMIDEX_TEST_APPLESS_MAIN(TestSVIDBlocks)
#include "TestSVIDBlocks.moc"
