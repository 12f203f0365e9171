// The eMMC parameters: the defaults of the stored block, the repairs of a
// stored block, the 504-byte configuration block byte by byte, the trigger
// flags it leaves for the decoder and the bus descriptors.

#include "EMMCParamPokes.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "storage/core/TuningSetting.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace EMMCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Lets the expected bytes be written in spaced pairs: "20 4E" becomes 0x20, 0x4E. The length comes
// from the digits, so zero bytes are kept.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Passes on both results of the build. The sign of the length tells whether a trigger is armed:
// 504 with one, -504 without, while the block itself has 504 bytes either way.
QByteArray BuildBlock(const cEMMCParam &param, quint32 selector, qint32 *length)
{
    QByteArray block;
    *length = param.BuildConfigBlock(selector, &block);
    return block;
}

// A stored block with one field changed, as a damaged page file brings it.
QByteArray StoredWith(const EMMCPokes &pokes)
{
    // A default object supplies a valid size and header, so whatever LoadBlock then changes is due
    // to the poked fields. The pokes go in unchecked; the repair is left to the loading side.
    cEMMCParam source;
    ApplyPokes(source, pokes);
    return QByteArray(reinterpret_cast<const char *>(source.Block()), kParamSize);
}

// The map entries a 3-pin bus keeps: CLK, CMD, DAT0, DS, the second
// channels of CMD and DAT0, RST_n and the spares.
bool ThreePinEntry(int entry)
{
    // The entries left out are 3 to 9, DAT1 to DAT7, and 13 to 19, their second channels. Both
    // groups lie ten apart, which threePinChannels relies on too.
    return entry <= 2 || (entry >= 10 && entry <= 12) || entry >= 20;
}

// Of the 36 bytes 21 are given and the remaining 15 are zero. The tests ask only that the object
// arrives in the configuration block byte for byte, or not at all.
const quint8 kStoredObject[36] = {0x40, 0x05, 0x51, 0x00, 0x00, 0x08, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                                  0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xFF, 0xFF};
} // namespace

// Each test and each data row starts from a fresh cEMMCParam, so a field that a row does not poke
// has its default value.
class TestEMMCParam : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the other slots, so the builder has its encoder before
    // the first configuration block is built.
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }

    void defaults_data();
    void defaults();
    void defaultChannelMap();
    void defaultTuningRecord_data();
    void defaultTuningRecord();

    void configBlock_data();
    void configBlock();
    void threePinChannels();
    void monitorSelectorCarriesNoObject();
    void dataTriggerLayout();

    void triggerFlags_data();
    void triggerFlags();

    void channelNameText_data();
    void channelNameText();
    void busDescriptors_data();
    void busDescriptors();

    void storedFieldsRepaired_data();
    void storedFieldsRepaired();
    void storedLineCount_data();
    void storedLineCount();
    void storedBlockKept();
    void otherSizesRefused_data();
    void otherSizesRefused();
    void randomBlocksBuild();
};

// The width column is in bytes and selects how defaults() reads the field; a wrong width would
// take in neighbouring bytes or lose the upper ones.
void TestEMMCParam::defaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");
    QTest::newRow("size") << 0 << 4 << qint64(kParamSize);
    QTest::newRow("threshold A") << kThresholdAOffset << 2 << qint64(800);
    QTest::newRow("waveform conversion") << kIncludeWaveformOffset << 1 << qint64(1);
    QTest::newRow("flag bits") << kFlagBitsOffset << 1 << qint64(1);
    QTest::newRow("header 57") << kHeaderByte57Offset << 1 << qint64(1);
    QTest::newRow("default probe") << kDefaultProbeOffset << 1 << qint64(1);
    QTest::newRow("descriptors on") << kDescriptorsOnOffset << 1 << qint64(1);
    QTest::newRow("452") << kThresholdSettingOffset << 4 << qint64(33);
    QTest::newRow("460") << kThresholdSettingOffset + 8 << 4 << qint64(33);
    QTest::newRow("464") << kWord464Offset << 4 << qint64(4);
    QTest::newRow("block size") << kBlockSizeOffset << 4 << qint64(32);
    // -1 stands for "no supply channel". The two real channels are 0 and 1.
    QTest::newRow("VCC channel none") << kVccChannelOffset << 4 << qint64(-1);
    QTest::newRow("4-bit bus") << kBusWidthOffset << 4 << qint64(1);
    QTest::newRow("option value") << kOptionValueOffset << 4 << qint64(0x0FFFFFFF);
    QTest::newRow("no trigger kind") << kTriggerKindOffset << 4 << qint64(-1);
    QTest::newRow("protocol probe") << kProtocolProbeOffset << 1 << qint64(1);
    // Four data lines and two more make six. The rule for other widths and for DDR is traced at
    // storedLineCount_data.
    QTest::newRow("6 bus lines") << kLineCountOffset << 2 << qint64(6);
    QTest::newRow("VCC low") << kVccLowOffset << 4 << qint64(60);
    // The levels lie on a scale that ends at 400: storedFieldsRepaired_data keeps 400 and replaces
    // 401.
    QTest::newRow("VCC high") << kVccHighOffset << 4 << qint64(350);
    QTest::newRow("tuned cleared") << kTunedOffset << 1 << qint64(0);
    QTest::newRow("no command chosen") << kCommandListIndexOffset << 4 << qint64(-1);
    QTest::newRow("triggering off") << kTriggerOnOffset << 1 << qint64(0);
}

void TestEMMCParam::defaults()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);
    cEMMCParam param;
    const quint8 *b = param.Block();
    // One- and two-byte fields are read unsigned, four-byte fields signed. That is what lets the
    // -1 defaults compare equal, while a two-byte 255 stays 255.
    const qint64 actual = width == 1 ? b[offset] : width == 2 ? Block::Read<quint16>(b, offset)
                                                              : Block::Read<qint32>(b, offset);
    QCOMPARE(actual, value);
    QCOMPARE(param.GetSampleRate(), quint64(2400000000ull));
    QCOMPARE(param.BlockSize(), 15800);
}

void TestEMMCParam::defaultChannelMap()
{
    // The entries are CLK, CMD, DAT0 to DAT7, DS, then the second channels of CMD and DAT0 to
    // DAT7, then RST_n and two spares. 255 marks a line without a channel, as RST_n has by
    // default.
    const quint16 expected[23] = {39, 55, 48, 53, 54, 38, 49, 50, 51, 52, 36, 63,
                                  56, 61, 62, 46, 57, 58, 59, 60, 255, 255, 255};
    cEMMCParam param;
    for (int i = 0; i < 23; ++i)
        QCOMPARE(Block::Read<quint16>(param.Block(), kChannelMapOffset + 2 * i), expected[i]);
}

// The offsets count from the start of the tuning record. The channel values must agree with the
// default map: CLK 39, DS 36, CMD 55 and 63, DAT0 48.
void TestEMMCParam::defaultTuningRecord_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("value");
    QTest::newRow("eMMC bus") << 0 << 1u;
    QTest::newRow("4-bit") << 8 << 1u;
    QTest::newRow("512 bytes") << 12 << 512u;
    QTest::newRow("threshold") << 16 << 800u;
    // 2400000000 fits in 32 bits unsigned but not signed, hence the quint32 column.
    QTest::newRow("rate low word") << 32 << quint32(2400000000u);
    QTest::newRow("tap mode") << 56 << 2u;
    QTest::newRow("CLK") << 60 << 39u;
    // CLK and DS have no second channel in the map, so their one channel fills both places.
    QTest::newRow("CLK again") << 68 << 39u;
    QTest::newRow("DS") << 76 << 36u;
    QTest::newRow("DS again") << 84 << 36u;
    QTest::newRow("CMD") << 92 << 55u;
    QTest::newRow("CMD second") << 100 << 63u;
    QTest::newRow("DAT0") << 108 << 48u;
    // From offset 92 on, channels follow every 8 bytes, the first and the second of a line in
    // turn: CMD at 92 and 100, DAT0 at 108 and 116. The second one of DAT7 is therefore at 108 + 7
    // * 16 + 8 = 228, and holds map entry 19, channel 60.
    QTest::newRow("DAT7 second") << 100 + 16 * 8 << 60u;
}

// Besides the single values, the 180 bytes from record offset 56 on are compared with the copy in
// the header. They reach to offset 235 and so take in the last channel at 228.
void TestEMMCParam::defaultTuningRecord()
{
    QFETCH(int, offset);
    QFETCH(quint32, value);
    cEMMCParam param;
    QCOMPARE(Block::Read<quint32>(param.Block(), kTuningOffset + offset), value);
    // The header carries the same taps.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()) + kTapCopyOffset, 180),
             QByteArray(reinterpret_cast<const char *>(param.Block()) + kTuningOffset + 56, 180));
}

// Offsets count from the start of the 504-byte block: channels from 8, the packed trigger program
// from 48, the option part of 79 bytes from 137, the stored objects from 216. Each row checks a
// short stretch, so a poke that also changed bytes elsewhere would need a row of its own to be
// seen.
void TestEMMCParam::configBlock_data()
{
    QTest::addColumn<EMMCPokes>("pokes");
    QTest::addColumn<quint32>("selector");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    const quint32 run = kRunSelector;
    const EMMCPokes none;
    // The low bits of 0x51 hold the bus width index, 1 for four bits. The rows further down show
    // 0x08 for an assigned RST_n and 0x10 for the protocol probe.
    QTest::newRow("mode byte") << none << run << -504 << 137 << Hex("51");
    // Two little-endian words in a row: 0x40004E20 at 140 and the default option value 0x0FFFFFFF
    // at 144.
    QTest::newRow("boot word, option value") << none << run << -504 << 140 << Hex("20 4E 00 40 FF FF FF 0F");
    QTest::newRow("error triggers off") << none << run << -504 << 148 << Hex("20");
    QTest::newRow("mode byte 2") << none << run << -504 << 149 << Hex("20");
    QTest::newRow("command bytes") << none << run << -504 << 150 << Hex("13 31 FF FF 0D 0E 08 15");
    QTest::newRow("word 21") << none << run << -504 << 158 << Hex("00 00 00 40");
    // Two windows of six bytes, the one at 200 for supply channel 0 and the one at 206 for channel
    // 1. Unarmed, a window runs from 0 to 0xFFFF and its last two bytes are zero.
    QTest::newRow("VCC windows open") << none << run << -504 << 200 << Hex("00 00 FF FF 00 00 00 00 FF FF 00 00");
    // With the filter off the field holds 0x7FFF, the same value as the largest threshold, 32768.
    QTest::newRow("length filter off") << none << run << -504 << 212 << Hex("FF 7F");
    QTest::newRow("probe check selector") << none << kProbeCheckSelector << -504 << 137 << Hex("51");

    // The default levels 60 and 350 are scaled from 0..400 to 16 bits: 60 * 65535 / 400 gives
    // 9830, 0x2666, and 350 * 65535 / 400 gives 57343, 0xDFFF. They are stored low byte first, and
    // the armed window ends in FF FF.
    const EMMCPokes vccA0 = {{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, 1}};
    QTest::newRow("VCC drop on A0 alone") << vccA0 << run << 504 << 200
                                          << Hex("00 00 FF FF 00 00 66 26 FF DF FF FF");
    // Channel 0 uses the first window, so the two halves of the row above change places.
    QTest::newRow("VCC drop on A1")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, 0}} << run
        << 504 << 200 << Hex("66 26 FF DF FF FF 00 00 FF FF 00 00");
    // The channel is left at its default of -1. Trigger and master switch are on, yet nothing is
    // armed and the length stays negative.
    QTest::newRow("VCC drop without a channel")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}} << run << -504 << 200
        << Hex("00 00 FF FF 00 00 00 00 FF FF 00 00");
    // Fourteen bytes are compared, up to the length word at 212, to show that an index outside 0
    // and 1 changes neither a window nor what follows them.
    QTest::newRow("VCC drop on channel 5 arms nothing")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, 5}} << run
        << -504 << 200 << Hex("00 00 FF FF 00 00 00 00 FF FF 00 00 FF 7F");
    // The compared stretch starts six bytes before the first window, since a negative index would
    // point below it.
    QTest::newRow("VCC drop on channel -7 arms nothing")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, -7}} << run
        << -504 << 194 << Hex("00 00 00 00 00 00 00 00 FF FF 00 00 00 00 FF FF 00 00 FF 7F");
    QTest::newRow("VCC drop with triggering off")
        << EMMCPokes{{kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, 1}} << run << -504 << 206
        << Hex("00 00 FF FF 00 00");

    // Byte 148 collects the error triggers over a fixed 0x20: CRC7 adds 1, CRC16 adds 2 and the
    // end bit adds 4. One of them is enough to make the length positive.
    QTest::newRow("CRC7 trigger") << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kCrc7TriggerOffset, 1, 1}} << run << 504
                                  << 148 << Hex("21");
    QTest::newRow("CRC16 trigger") << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kCrc16TriggerOffset, 1, 1}} << run
                                   << 504 << 148 << Hex("22");
    QTest::newRow("end bit trigger") << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kEndBitTriggerOffset, 1, 1}} << run
                                     << 504 << 148 << Hex("24");
    // The three flags are set but the master switch is not, so the byte stays at 0x20 and the
    // length negative.
    QTest::newRow("error triggers need triggering")
        << EMMCPokes{{kCrc7TriggerOffset, 1, 1}, {kCrc16TriggerOffset, 1, 1}, {kEndBitTriggerOffset, 1, 1}} << run
        << -504 << 148 << Hex("20");
    // The condition sets bit 31 of the option word, turning 0x0FFFFFFF into 0x8FFFFFFF, and arms
    // the capture without any other trigger.
    QTest::newRow("extra condition") << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kExtraTriggerOffset, 1, 1}} << run
                                     << 504 << 144 << Hex("FF FF FF 8F");
    // Command and data triggers have a switch of their own below the master switch; with that one
    // off the command trigger does not arm.
    QTest::newRow("command trigger needs its group")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kCommandTriggerOffset, 1, 1}} << run << -504 << 137 << Hex("51");
    QTest::newRow("command trigger") << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kCmdDataTriggerOnOffset, 1, 1},
                                                  {kCommandTriggerOffset, 1, 1}}
                                     << run << 504 << 137 << Hex("51");
    // The master switch alone arms nothing; at least one condition has to be chosen.
    QTest::newRow("triggering alone") << EMMCPokes{{kTriggerOnOffset, 1, 1}} << run << -504 << 148 << Hex("20");

    // Width index 2 replaces the 1 in 0x51, giving 0x52, and the two modes together add 0x80:
    // 0xD2.
    QTest::newRow("8-bit DDR HS400")
        << EMMCPokes{{kBusWidthOffset, 4, 2}, {kDdrOffset, 4, 1}, {kHs400Offset, 4, 1}} << run << -504 << 137
        << Hex("D2");
    QTest::newRow("DDR in mode byte 2") << EMMCPokes{{kDdrOffset, 4, 1}} << run << -504 << 149 << Hex("A0");
    QTest::newRow("1-bit") << EMMCPokes{{kBusWidthOffset, 4, 0}} << run << -504 << 137 << Hex("50");
    // Map entries are two bytes wide, hence the factor 2. An assigned channel adds 0x08 to 0x51.
    QTest::newRow("RST_n on a channel") << EMMCPokes{{kChannelMapOffset + 2 * RstEntry, 2, 10}} << run << -504
                                        << 137 << Hex("59");
    // 128 is past the 64 input channels but still counts as assigned: the bit depends on the entry
    // differing from 255.
    QTest::newRow("RST_n at 128") << EMMCPokes{{kChannelMapOffset + 2 * RstEntry, 2, 128}} << run << -504 << 137
                                  << Hex("59");
    QTest::newRow("no protocol probe") << EMMCPokes{{kProtocolProbeOffset, 1, 0}} << run << -504 << 137
                                       << Hex("41");
    // One byte packs both fields, 3 in the low half and 5 in the high half: 0x53. The tuning byte
    // in the next row is built the same way from 2 and 6.
    QTest::newRow("configuration bits") << EMMCPokes{{kConfigBits476Offset, 4, 3}, {kConfigBits480Offset, 4, 5}}
                                        << run << -504 << 138 << Hex("53");
    QTest::newRow("tuning byte") << EMMCPokes{{kTuningValue492Offset, 4, 2}, {kTuningValue496Offset, 4, 6}} << run
                                 << -504 << 139 << Hex("62");
    // The tuning byte stands twice in the option part, at its bytes 2 and 29, and both copies have
    // to agree.
    QTest::newRow("tuning byte again") << EMMCPokes{{kTuningValue492Offset, 4, 2}, {kTuningValue496Offset, 4, 6}}
                                       << run << -504 << 137 + 29 << Hex("62");
    // Bit 28 is set on top of 0x40004E20, which gives 0x50004E20. Retaining after boot sets bit 29
    // instead: 0x60004E20.
    QTest::newRow("no boot ack") << EMMCPokes{{kNoBootAckOffset, 1, 1}} << run << -504 << 140 << Hex("20 4E 00 50");
    QTest::newRow("retain after boot") << EMMCPokes{{kRetainBootOffset, 1, 1}} << run << -504 << 140
                                       << Hex("20 4E 00 60");
    // The top four bits of the option value are cut off, 0x71234567 becoming 0x01234567, because
    // that place holds flags: bit 30 for the 3-pin bus and bit 31 for the extra condition.
    QTest::newRow("option value") << EMMCPokes{{kOptionValueOffset, 4, 0x71234567}} << run << -504 << 144
                                  << Hex("67 45 23 01");

    // The field holds the threshold less one, so 512 is stored as 0x01FF.
    QTest::newRow("length threshold 512") << EMMCPokes{{kLengthFilterOnOffset, 1, 1}, {kLengthThresholdOffset, 4, 512}}
                                          << run << -504 << 212 << Hex("FF 01");
    QTest::newRow("length threshold 32768")
        << EMMCPokes{{kLengthFilterOnOffset, 1, 1}, {kLengthThresholdOffset, 4, 32768}} << run << -504 << 212
        << Hex("FF 7F");
    // The threshold is brought into 1..32768 before one is taken off: 0 becomes 1 and is stored as
    // 0. Without the lower limit the subtraction would wrap round.
    QTest::newRow("length threshold 0 clamps to 1")
        << EMMCPokes{{kLengthFilterOnOffset, 1, 1}, {kLengthThresholdOffset, 4, 0}} << run << -504 << 212
        << Hex("00 00");
    // 65536 is cut to 32768 and stored as 0x7FFF, which keeps bit 15 clear for the multi-block
    // flag.
    QTest::newRow("length threshold 65536 clamps")
        << EMMCPokes{{kLengthFilterOnOffset, 1, 1}, {kLengthThresholdOffset, 4, 65536}} << run << -504 << 212
        << Hex("FF 7F");
    QTest::newRow("length threshold negative clamps")
        << EMMCPokes{{kLengthFilterOnOffset, 1, 1}, {kLengthThresholdOffset, 4, -4096}} << run << -504 << 212
        << Hex("00 00");
    QTest::newRow("threshold unused while the filter is off") << EMMCPokes{{kLengthThresholdOffset, 4, 512}}
                                                              << run << -504 << 212 << Hex("FF 7F");
    // The flag is bit 15 of the length word, added to the 0x7FFF of a filter that is off.
    QTest::newRow("more than one block") << EMMCPokes{{kMultiBlockOffset, 1, 1}} << run << -504 << 212
                                         << Hex("FF FF");
}

// Pokes a fresh object, builds once and compares the stretch the row names. The bytes are compared
// as hex text so that a failure prints readable values.
void TestEMMCParam::configBlock()
{
    QFETCH(EMMCPokes, pokes);
    QFETCH(quint32, selector);
    QFETCH(int, length);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    cEMMCParam param;
    ApplyPokes(param, pokes);
    qint32 result = 0;
    const QByteArray block = BuildBlock(param, selector, &result);
    QCOMPARE(int(result), length);
    QCOMPARE(block.size(), 504);
    QCOMPARE(block.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
    // Through the module table's slot the same block arrives.
    QByteArray again;
    // A second build from the same object must repeat length and bytes: building may not use up or
    // alter the settings it reads.
    QCOMPARE(int(param.BuildConfigBlock(selector, &again)), length);
    QCOMPARE(again, block);
}

// Runs the same map with and without the 3-pin bus. CLK, CMD, DAT0, DS and the second channels of
// CMD and DAT0 must come out alike in both rounds.
void TestEMMCParam::threePinChannels()
{
    for (bool threePin : {false, true}) {
        cEMMCParam param;
        // Slot A: the channels reach the block moved down by 4.
        param.SetByte(kProbeFlagsOffset, quint8(param.Byte(kProbeFlagsOffset) & ~1));
        param.SetByte(kThreePinOffset, threePin ? 1 : 0);
        qint32 length = 0;
        const QByteArray b = BuildBlock(param, kRunSelector, &length);
        QCOMPARE(length, -504);
        // The cast to quint8 matters where char is signed: the 255 of an unassigned line would
        // otherwise read as -1.
        const auto at = [&b](int entry) { return int(quint8(b[kConfigChannelOffset + entry])); };
        // Map channel 39 less 4. The values below follow in the same way, such as CMD from 55 to
        // 51 and DS from 36 to 32.
        QCOMPARE(at(ClkEntry), 35);
        QCOMPARE(at(CmdEntry), 51);
        QCOMPARE(at(Dat0Entry), 44);
        QCOMPARE(at(DsEntry), 32);
        QCOMPARE(at(SecondCmdEntry), 59);
        QCOMPARE(at(SecondCmdEntry + 1), 52);
        // Entry runs over DAT1 to DAT7 and entry + 10 over their second channels. On a 3-pin bus
        // they are written as a plain 0, without the shift by 4.
        for (int entry = 3; entry <= 9; ++entry) {
            QCOMPARE(at(entry), threePin ? 0 : param.Channel(entry) - 4);
            QCOMPARE(at(entry + 10), threePin ? 0 : param.Channel(entry + 10) - 4);
        }
        // The mark for "no channel" is not shifted; 255 less 4 would look like a channel number.
        QCOMPARE(at(RstEntry), 255);
        // Option bit 30 of bytes 7-10.
        QCOMPARE(int(quint8(b[137 + 10])), threePin ? 0x4F : 0x0F);
    }
}

// Builds one set of settings with each selector. What may differ is the trigger program and the
// stored objects; the option part and the positive length must not.
void TestEMMCParam::monitorSelectorCarriesNoObject()
{
    cEMMCParam param;
    // All three switches are needed to arm the command trigger. Unarmed, the run selector would
    // have no program to tell apart from the empty one.
    ApplyPokes(param, {{kTriggerOnOffset, 1, 1}, {kCmdDataTriggerOnOffset, 1, 1}, {kCommandTriggerOffset, 1, 1}});
    std::memcpy(param.Block() + kTrigObjectsOffset, kStoredObject, sizeof kStoredObject);
    quint8 noObject[89] = {};
    const quint8 emptyArea[88] = {};
    // Packing an all-zero clause area gives the reference for a program without conditions, 89
    // bytes long.
    ClauseArea::PackClauseProgram(emptyArea, noObject, false);
    const QByteArray emptyProgram(reinterpret_cast<const char *>(noObject), 89);
    const QByteArray object(reinterpret_cast<const char *>(kStoredObject), 36);

    qint32 length = 0;
    const QByteArray monitor = BuildBlock(param, kMonitorSelector, &length);
    // The length is positive although the program is empty: it reports that a trigger is armed in
    // the settings, not that this block carries one.
    QCOMPARE(length, 504);
    QCOMPARE(monitor.mid(kConfigProgramOffset, 89), emptyProgram);
    QCOMPARE(monitor.mid(kConfigObjectsOffset, 36), QByteArray(36, '\0'));

    // kMonitorSelector2 gives the same result here as the run selector, with program and objects,
    // despite the name it shares with kMonitorSelector.
    for (quint32 selector : {kRunSelector, kMonitorSelector2}) {
        const QByteArray run = BuildBlock(param, selector, &length);
        QCOMPARE(length, 504);
        QVERIFY(run.mid(kConfigProgramOffset, 89) != emptyProgram);
        QCOMPARE(run.mid(kConfigObjectsOffset, 36), object);
        QCOMPARE(run.mid(kConfigPartOffset, 79), monitor.mid(kConfigPartOffset, 79));
    }
}

// Follows a stored data trigger into the block. Its clause area is filled with i * 7 + 1, which
// gives 88 different bytes, so a copy that is shifted or cut short cannot pass unnoticed.
void TestEMMCParam::dataTriggerLayout()
{
    cEMMCParam param;
    ApplyPokes(param, {{kTriggerOnOffset, 1, 1}, {kCmdDataTriggerOnOffset, 1, 1}, {kDataTriggerOffset, 1, 1},
                       {kThreePinOffset, 1, 1}});
    quint8 *b = param.Block();
    // A stored trigger: a clause area, an option part with its pattern (and
    // no 3-pin bit), objects.
    for (int i = 0; i < 88; ++i)
        b[kDataTrigAreaOffset + i] = quint8(i * 7 + 1);
    quint8 *stored = b + kDataTrigOptionPartOffset;
    // The fill makes the origin of a byte visible: one that still reads 0xA5 came from the stored
    // part, any other was written by the build.
    std::memset(stored, 0xA5, 79);
    // A zero option word, with bit 30 clear although the settings ask for a 3-pin bus, lets the
    // check further down tell which of the two sources the bit comes from.
    Block::Write<quint32>(stored, 7, 0x00000000u);
    stored[30] = 0x04;
    std::memcpy(b + kTrigObjectsOffset, kStoredObject, sizeof kStoredObject);

    qint32 length = 0;
    const QByteArray block = BuildBlock(param, kRunSelector, &length);
    QCOMPARE(length, 504);
    const auto *out = reinterpret_cast<const quint8 *>(block.constData());
    // Lines that a 3-pin bus lacks are not skipped: they go through MapTrigChannel as channel 0,
    // like the rest.
    for (int i = 0; i < 23; ++i) {
        const int channel = ThreePinEntry(i) ? param.Channel(i) : 0;
        QCOMPARE(out[8 + i], MapTrigChannel(channel, true, param.SlotB()));
    }
    // The channel area runs up to the program at 48; the 17 bytes behind the 23 entries are filled
    // with 255.
    for (int i = 31; i < 48; ++i)
        QCOMPARE(int(out[i]), 255);
    quint8 program[89] = {};
    // The expected program comes from the packer itself, so this checks which area is used and
    // where the result lands, not the packing.
    ClauseArea::PackClauseProgram(b + kDataTrigAreaOffset, program, true);
    QCOMPARE(block.mid(48, 89), QByteArray(reinterpret_cast<const char *>(program), 89));
    // The pattern stays; the fields the build writes replace the stored ones.
    QCOMPARE(block.mid(137 + 30, 33), QByteArray(reinterpret_cast<const char *>(stored) + 30, 33));
    // The stored byte was 0xA5, so 0x51 shows that the mode is taken from the settings.
    QCOMPARE(int(out[137]), 0x51);
    // The low 28 bits are the option value of the settings. threePinChannels finds 0x4F in the top
    // byte, here it is 0x0F, since the stored word had bit 30 clear.
    QCOMPARE(block.mid(137 + 7, 4), Hex("FF FF FF 0F")); // the 3-pin bit of the stored part
    QCOMPARE(block.mid(216, 36), QByteArray(reinterpret_cast<const char *>(kStoredObject), 36));

    // A monitor run takes the plain layout, without the objects.
    const QByteArray monitor = BuildBlock(param, kMonitorSelector, &length);
    QCOMPARE(length, 504);
    QCOMPARE(monitor.mid(216, 36), QByteArray(36, '\0'));
    // The option part, pattern included, is the same for both selectors, so leaving out the
    // objects has no effect on it.
    QCOMPARE(monitor.mid(137, 79), block.mid(137, 79));
}

// The armed column holds one letter per flag. A letter that is missing is tested too, as a flag
// that has to be false.
void TestEMMCParam::triggerFlags_data()
{
    QTest::addColumn<EMMCPokes>("pokes");
    QTest::addColumn<QString>("armed"); // c d 7 6 e v b = command, data, CRC7, CRC16, end bit, VCC, boot ack
    QTest::addColumn<int>("vccChannel");
    QTest::addColumn<int>("vccLow");
    QTest::addColumn<int>("vccHigh");
    // The acknowledge is expected unless it is turned off. The stored levels 60 and 350 are
    // reported as 0 while no supply trigger is armed.
    QTest::newRow("defaults") << EMMCPokes{} << "b" << -1 << 0 << 0;
    QTest::newRow("no boot ack") << EMMCPokes{{kNoBootAckOffset, 1, 1}} << "" << -1 << 0 << 0;
    // With the master switch off no trigger arms, but supply channel 1 is still reported: channel
    // and arming are independent results.
    QTest::newRow("everything without triggering")
        << EMMCPokes{{kCmdDataTriggerOnOffset, 1, 1}, {kCommandTriggerOffset, 1, 1}, {kDataTriggerOffset, 1, 1},
                     {kCrc7TriggerOffset, 1, 1}, {kCrc16TriggerOffset, 1, 1}, {kEndBitTriggerOffset, 1, 1},
                     {kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, 1}}
        << "b" << 1 << 0 << 0;
    // The levels 150 and 300 differ from the defaults, so passing means that they were read from
    // the block.
    QTest::newRow("everything")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kCmdDataTriggerOnOffset, 1, 1}, {kCommandTriggerOffset, 1, 1},
                     {kDataTriggerOffset, 1, 1}, {kCrc7TriggerOffset, 1, 1}, {kCrc16TriggerOffset, 1, 1},
                     {kEndBitTriggerOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}, {kVccChannelOffset, 4, 0},
                     {kVccLowOffset, 4, 150}, {kVccHighOffset, 4, 300}}
        << "cd76evb" << 0 << 150 << 300;
    QTest::newRow("command and data need their group")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kCommandTriggerOffset, 1, 1}, {kDataTriggerOffset, 1, 1}} << "b"
        << -1 << 0 << 0;
    QTest::newRow("VCC drop without a channel")
        << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1}} << "b" << -1 << 0 << 0;
    // Channel 2 does not exist. It is reported as -1 and keeps the trigger from arming.
    QTest::newRow("VCC drop on channel 2") << EMMCPokes{{kTriggerOnOffset, 1, 1}, {kVccDropTriggerOffset, 1, 1},
                                                        {kVccChannelOffset, 4, 2}}
                                           << "b" << -1 << 0 << 0;
}

void TestEMMCParam::triggerFlags()
{
    QFETCH(EMMCPokes, pokes);
    QFETCH(QString, armed);
    QFETCH(int, vccChannel);
    QFETCH(int, vccLow);
    QFETCH(int, vccHigh);
    cEMMCParam param;
    ApplyPokes(param, pokes);
    QByteArray block;
    // The flags are a by-product of the build, so it has to run before CaptureTables is asked; the
    // bytes are not used here.
    param.BuildConfigBlock(kRunSelector, &block);
    const EMMCTriggerFlags f = param.CaptureTables()->TriggerFlags();
    QCOMPARE(f.commandArmed, armed.contains('c'));
    QCOMPARE(f.dataArmed, armed.contains('d'));
    QCOMPARE(f.crc7Armed, armed.contains('7'));
    QCOMPARE(f.crc16Armed, armed.contains('6'));
    QCOMPARE(f.endBitArmed, armed.contains('e'));
    QCOMPARE(f.vccDropArmed, armed.contains('v'));
    QCOMPARE(f.bootAckExpected, armed.contains('b'));
    QCOMPARE(f.vccChannel, vccChannel);
    QCOMPARE(f.vccLow, vccLow);
    QCOMPARE(f.vccHigh, vccHigh);
}

// The text starts with a flag byte and a count, followed by one channel number per name and then
// the names, each with its length in front.
void TestEMMCParam::channelNameText_data()
{
    QTest::addColumn<EMMCPokes>("pokes");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("head"); // the first bytes written
    // The protocol probe on slot A; rows add slot B.
    const EMMCPokes nand{{kProbeFlagsOffset, 1, 2}, {kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, 0}};
    const EMMCPokes la{{kProbeFlagsOffset, 1, 2}, {kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, 1}};
    // Added to another list this pokes the probe flags a second time. Pokes are applied in order,
    // so the 3 replaces the earlier 2.
    const EMMCPokes slotB{{kProbeFlagsOffset, 1, 3}};
    // The default NAND block: CLE to R/B4# on 8-20, I/O 0-7 on 0-7; names
    // only, the list's title is no label.
    const QByteArray nandHead =
        Hex("00 15 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 00 01 02 03 04 05 06 07") + "\x03" "CLE\x03" "ALE";
    // The count 0x20 announces the 32 channel numbers that the loop appends, 0 to 31.
    QByteArray laHead = Hex("00 20");
    for (int c = 0; c < 32; ++c)
        laHead.append(char(c));
    // 9 is the length of "LA I/O A0". The escape ends by itself because L is no hex digit; before
    // "CLE" the literal has to be split, or the C would be taken into the number.
    laHead += "\x09LA I/O A0\x09LA I/O A1";
    QTest::newRow("secondary decode off") << EMMCPokes{{kProbeFlagsOffset, 1, 2}} << 1024 << true << Hex("00 00");
    // The first byte is 2 if the protocol probe sits on slot B, even with no names to list. The
    // row below shows that the sample rate has to be high enough as well.
    QTest::newRow("off, protocol probe on slot B") << slotB << 1024 << true << Hex("02 00");
    QTest::newRow("slot B below 2 GS/s") << (slotB + EMMCPokes{{kSampleRateOffset, 4, 1000000000}}) << 1024 << true
                                         << Hex("00 00");
    QTest::newRow("NAND decode") << nand << 1024 << true << nandHead;
    QTest::newRow("NAND decode, slot B") << (nand + slotB) << 1024 << true << ("\x02" + nandHead.mid(1));
    QTest::newRow("LA channels") << la << 1024 << true << laHead;
    // Choices 1 and 2 give the same list, so the choice value must not be used directly to tell
    // the two apart here.
    QTest::newRow("logic analyzer choice names the LA record") << (la + EMMCPokes{{kSecondaryKindOffset, 4, 2}})
                                                               << 1024 << true << laHead;
    // Flag, count and 21 channel numbers take 23 bytes, and four of the four-byte names still fit
    // in 40. The answer is false, yet the part that fitted remains in the buffer.
    QTest::newRow("NAND names do not fit") << nand << 40 << false << nandHead;
    // One byte cannot hold flag and count. The row expects a refusal and leaves open what that
    // byte contains.
    QTest::newRow("no room for a count") << nand << 1 << false << QByteArray();
}

void TestEMMCParam::channelNameText()
{
    QFETCH(EMMCPokes, pokes);
    QFETCH(int, length);
    QFETCH(bool, ok);
    QFETCH(QByteArray, head);
    cEMMCParam param;
    ApplyPokes(param, pokes);
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    // The buffer is longer than the largest room and filled with 0x5A, so a write past the given
    // length shows up as a changed byte.
    QByteArray out(1100, char(0x5A));
    QCOMPARE(param.ChannelNameText(out.data(), length), ok);
    QCOMPARE(out.left(head.size()), head);
    QCOMPARE(out.mid(length), QByteArray(out.size() - length, char(0x5A)));
    // Writing the text must leave the settings as they were, although other fields of the same
    // block decide what it says.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
    // The module's option text is the same list into the page's label buffer.
    if (length == 1024) {
        QByteArray label(1024, char(0x5A));
        // OptionText is given no length and works on a label of 1024 bytes, so the comparison
        // makes sense only for rows with that room.
        QCOMPARE(param.OptionText(label.data()), ok);
        QCOMPARE(label, out.left(1024));
    }
}

// The low 16 bits of the answer count the eMMC descriptors, the high 16 bits the one for the NAND
// decode: 0x10002 is two and one. Each takes 274 bytes.
void TestEMMCParam::busDescriptors_data()
{
    QTest::addColumn<EMMCPokes>("pokes");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("codes");  // word at 14 of each descriptor written
    QTest::addColumn<QList<int>>("counts"); // channel count at 272
    const int all = 8192;
    // The data code rises by 2 with the width index: 0x2009 for one bit, 0x200B for four and
    // 0x200D for eight. The channel count stays 11 at any of them.
    QTest::newRow("CMD and DATA bus") << EMMCPokes{} << all << 2 << QList<int>{0x2001, 0x200B} << QList<int>{2, 11};
    // A 3-pin bus has one descriptor with three channels in place of the pair with 2 and 11.
    QTest::newRow("3-pin: one") << EMMCPokes{{kThreePinOffset, 1, 1}} << all << 1 << QList<int>{0x2001}
                                << QList<int>{3};
    QTest::newRow("1-bit") << EMMCPokes{{kBusWidthOffset, 4, 0}} << all << 2 << QList<int>{0x2001, 0x2009}
                           << QList<int>{2, 11};
    QTest::newRow("8-bit") << EMMCPokes{{kBusWidthOffset, 4, 2}} << all << 2 << QList<int>{0x2001, 0x200D}
                           << QList<int>{2, 11};
    // 274 bytes are just enough for one. The next rows show that 500 gives no second, partial one
    // and that 273 gives none.
    QTest::newRow("room for one") << EMMCPokes{} << 274 << 1 << QList<int>{0x2001} << QList<int>{2};
    QTest::newRow("room for one and a half") << EMMCPokes{} << 500 << 1 << QList<int>{0x2001} << QList<int>{2};
    QTest::newRow("no room") << EMMCPokes{} << 273 << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("descriptors off") << EMMCPokes{{kDescriptorsOnOffset, 1, 0}} << all << 0 << QList<int>{}
                                     << QList<int>{};
    // The count -1 is a mark for the test: the NAND descriptor has only to hold some channels, not
    // a given number.
    QTest::newRow("NAND decode") << EMMCPokes{{kSecondaryOnOffset, 1, 1}} << all << 0x10002
                                 << QList<int>{0x2001, 0x200B, 7} << QList<int>{2, 11, -1};
    // Two descriptors fill 548 bytes exactly. The NAND one comes last and is dropped, and the high
    // half of the answer stays 0.
    QTest::newRow("NAND decode, no room for it") << EMMCPokes{{kSecondaryOnOffset, 1, 1}} << 548 << 2
                                                 << QList<int>{0x2001, 0x200B} << QList<int>{2, 11};
    // The same 548 bytes are enough here, since the 3-pin bus uses one descriptor and leaves a
    // place.
    QTest::newRow("3-pin NAND decode") << EMMCPokes{{kSecondaryOnOffset, 1, 1}, {kThreePinOffset, 1, 1}} << 548
                                       << 0x10001 << QList<int>{0x2001, 7} << QList<int>{3, -1};
    QTest::newRow("LA channels: no NAND descriptor")
        << EMMCPokes{{kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, 1}} << all << 2
        << QList<int>{0x2001, 0x200B} << QList<int>{2, 11};
}

void TestEMMCParam::busDescriptors()
{
    QFETCH(EMMCPokes, pokes);
    QFETCH(int, room);
    QFETCH(int, answer);
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, counts);
    cEMMCParam param;
    ApplyPokes(param, pokes);
    QByteArray buffer(8192, char(0x5A));
    // Filled with 'x' so that a missing zero byte is noticed: "MMC" and its terminator take up
    // exactly these four characters.
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(param.WriteBusDescriptor(nullptr, buffer.data(), room, name, 0), answer);
    QCOMPARE(QByteArray(name), QByteArray("MMC"));
    // Adds both halves of the answer, so 0x10001 means two descriptors to walk through.
    const int written = (answer & 0xFFFF) + (answer >> 16);
    QCOMPARE(written, codes.size());
    const auto *b = reinterpret_cast<const quint8 *>(buffer.constData());
    for (int i = 0; i < written; ++i) {
        const quint8 *d = b + 274 * i;
        QCOMPARE(int(Block::Read<quint16>(d, 14)), codes[i]);
        const int count = Block::Read<quint16>(d, 272);
        if (counts[i] >= 0) {
            QCOMPARE(count, counts[i]);
            QCOMPARE(int(d[0]), 1);
            QCOMPARE(int(d[13]), 1);
            QCOMPARE(Block::Read<quint32>(d, 5), 0x9DB91538u);
            // The channel list starts at offset 16 with CLK in either eMMC descriptor. The map
            // value 39 appears unshifted here.
            QCOMPARE(int(Block::Read<quint16>(d, 16)), param.Channel(ClkEntry));
        } else {
            QVERIFY(count > 0);
        }
    }
    // Nothing past what was written.
    QCOMPARE(int(b[274 * written]), 0x5A);
}

// Values at and just beyond a limit come in pairs, to fix where the repair begins. What is out of
// range goes to the field's default, not to the nearest legal value: width 3 becomes 1, not 2.
void TestEMMCParam::storedFieldsRepaired_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");
    QTest::newRow("bus width 3") << kBusWidthOffset << 4 << qint64(3) << qint64(1);
    QTest::newRow("bus width -1") << kBusWidthOffset << 4 << qint64(-1) << qint64(1);
    QTest::newRow("bus width 2 kept") << kBusWidthOffset << 4 << qint64(2) << qint64(2);
    // The legal channels end at 1. A larger one turns the supply off with -1 rather than choosing
    // an input the user did not name.
    QTest::newRow("VCC channel 2") << kVccChannelOffset << 4 << qint64(2) << qint64(-1);
    QTest::newRow("VCC channel 0 kept") << kVccChannelOffset << 4 << qint64(0) << qint64(0);
    QTest::newRow("block size 0") << kBlockSizeOffset << 4 << qint64(0) << qint64(32);
    QTest::newRow("block size huge") << kBlockSizeOffset << 4 << qint64(0x7FFFFFFF) << qint64(32);
    QTest::newRow("trigger kind 4") << kTriggerKindOffset << 4 << qint64(4) << qint64(-1);
    QTest::newRow("secondary choice 9") << kSecondaryKindOffset << 4 << qint64(9) << qint64(0);
    QTest::newRow("custom page -3") << kCustomPageOffset << 4 << qint64(-3) << qint64(0);
    QTest::newRow("DDR 5") << kDdrOffset << 4 << qint64(5) << qint64(0);
    // These words each go into half a byte of the option part. 7 is kept and 8 is replaced by 0.
    QTest::newRow("tuning word 476") << kConfigBits476Offset << 4 << qint64(8) << qint64(0);
    QTest::newRow("tuning word 496") << kTuningValue496Offset << 4 << qint64(-1) << qint64(0);
    QTest::newRow("tuning word 492 kept") << kTuningValue492Offset << 4 << qint64(7) << qint64(7);
    QTest::newRow("VCC low negative") << kVccLowOffset << 4 << qint64(-5) << qint64(60);
    QTest::newRow("VCC high past the scale") << kVccHighOffset << 4 << qint64(401) << qint64(350);
    QTest::newRow("VCC high 400 kept") << kVccHighOffset << 4 << qint64(400) << qint64(400);
    QTest::newRow("length threshold negative") << kLengthThresholdOffset << 4 << qint64(-2) << qint64(0);
    QTest::newRow("command list index -9") << kCommandListIndexOffset << 4 << qint64(-9) << qint64(-1);
    // Channels run from 0 to 63. A bad entry gets the default of its own line, here CLK's 39 and
    // in the next row map entry 15, channel 46.
    QTest::newRow("CLK on channel 64") << kChannelMapOffset << 2 << qint64(64) << qint64(39);
    QTest::newRow("DAT3 second on 300") << kChannelMapOffset + 2 * 15 << 2 << qint64(300) << qint64(46);
    // 255 is beyond the channel range but means "not connected", so the repair has to let it pass.
    QTest::newRow("CMD on 255 kept") << kChannelMapOffset + 2 << 2 << qint64(255) << qint64(255);
    QTest::newRow("line count follows width") << kLineCountOffset << 2 << qint64(99) << qint64(6);
}

void TestEMMCParam::storedFieldsRepaired()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    const QByteArray block = StoredWith({{offset, width, stored}});
    cEMMCParam param;
    QVERIFY(param.LoadBlock(block.constData(), block.size()));
    // The rows use widths 2 and 4 only. A one-byte row would be read as four bytes here, so it
    // would need a branch of its own.
    const qint64 actual = width == 2 ? Block::Read<quint16>(param.Block(), offset)
                                     : Block::Read<qint32>(param.Block(), offset);
    QCOMPARE(actual, loaded);
    // A capture can run with it.
    QByteArray config;
    // Some rows could arm a trigger and some not, so the sign is ignored; the size shows that the
    // build went through.
    QCOMPARE(qAbs(param.BuildConfigBlock(kRunSelector, &config)), 504);
}

// The settings page counts the DDR line at any width, the defaults only at
// 8 bits: a count either rule gives stays as stored, any other follows the
// width.
void TestEMMCParam::storedLineCount_data()
{
    // The index 0, 1, 2 stands for 1, 4 and 8 data lines. The count is the data lines plus two,
    // and one more where the DDR line is counted.
    QTest::addColumn<int>("widthIndex");
    QTest::addColumn<int>("ddr");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    // 4 + 2 + 1 = 7 by the page's rule. The defaults give 6 for the same settings, and the next
    // row shows that this is kept as well.
    QTest::newRow("4 bits DDR, the page's 7") << 1 << 1 << 7 << 7;
    QTest::newRow("4 bits DDR, the defaults' 6") << 1 << 1 << 6 << 6;
    QTest::newRow("1 bit DDR, the page's 4") << 0 << 1 << 4 << 4;
    QTest::newRow("8 bits DDR 11") << 2 << 1 << 11 << 11;
    // Without DDR both rules give 4 + 2 = 6, so there is no rule left that would explain a 7.
    QTest::newRow("4 bits without DDR: 7 is no count of it") << 1 << 0 << 7 << 6;
    // A count that fits neither rule is replaced by that of the defaults, which is 6 and not the
    // page's 7.
    QTest::newRow("4 bits DDR, 99") << 1 << 1 << 99 << 6;
}

void TestEMMCParam::storedLineCount()
{
    QFETCH(int, widthIndex);
    QFETCH(int, ddr);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    // Width and DDR are stored along with the count because the repair judges the count by them.
    const QByteArray block =
        StoredWith({{kBusWidthOffset, 4, widthIndex}, {kDdrOffset, 4, ddr}, {kLineCountOffset, 2, stored}});
    cEMMCParam param;
    QVERIFY(param.LoadBlock(block.constData(), block.size()));
    QCOMPARE(int(Block::Read<quint16>(param.Block(), kLineCountOffset)), loaded);
}

// The opposite of the repair test: legal values that differ from the defaults, and a byte at
// 15000, have to come through unchanged. Comparing the whole block catches a repair that reaches
// too far.
void TestEMMCParam::storedBlockKept()
{
    const QByteArray block =
        StoredWith({{kBusWidthOffset, 4, 2}, {kDdrOffset, 4, 1}, {kLineCountOffset, 2, 0}, {kVccChannelOffset, 4, 1},
                    {kVccLowOffset, 4, 100}, {kVccHighOffset, 4, 200}, {kThreePinOffset, 1, 1},
                    {kChannelMapOffset + 2 * RstEntry, 2, 12}, {15000, 1, 0x77}});
    cEMMCParam param;
    QVERIFY(param.LoadBlock(block.constData(), block.size()));
    QByteArray expected = block;
    // The stored count 0 fits no rule, so it is the one field expected to change: 8 + 2 + 1 = 11,
    // as the defaults count DDR at eight bits.
    Block::Write<quint16>(reinterpret_cast<quint8 *>(expected.data()), kLineCountOffset, 11);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), expected);
}

void TestEMMCParam::otherSizesRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("a larger block") << kParamSize + 4;
    QTest::newRow("below any block") << 40;
    QTest::newRow("none") << 0;
}

void TestEMMCParam::otherSizesRefused()
{
    QFETCH(int, size);
    QByteArray stored = StoredWith({{kBusWidthOffset, 4, 2}});
    stored.resize(size);
    // The larger block names its own size correctly, so it is refused for not being kParamSize and
    // not for a size word that contradicts the length.
    if (size > kParamSize)
        Block::Write<qint32>(reinterpret_cast<quint8 *>(stored.data()), 0, size);
    cEMMCParam param;
    QVERIFY(!param.LoadBlock(size ? stored.constData() : nullptr, size));
    // The stored block asked for index 2. Finding the default 1 shows that the refusal came before
    // anything was taken over.
    QCOMPARE(param.BusWidthIndex(), 1);
}

// Checks that after LoadBlock any contents behind the header can be used for a build: ranges
// first, then the four selectors, then the bus descriptors.
void TestEMMCParam::randomBlocksBuild()
{
    // The fixed seed makes the 50 blocks the same in each run, so a failing round can be repeated.
    QRandomGenerator random(44);
    for (int round = 0; round < 50; ++round) {
        cEMMCParam source;
        QByteArray stored(reinterpret_cast<const char *>(source.Block()), kParamSize);
        // Random bytes over the eMMC part, the header kept.
        for (int i = 400; i < kParamSize; ++i)
            stored[i] = char(random.bounded(256));
        cEMMCParam param;
        QVERIFY(param.LoadBlock(stored.constData(), stored.size()));
        // Width index and supply channel choose among fixed places in the block, so they must be
        // in range before a build uses them.
        QVERIFY(param.BusWidthIndex() >= 0 && param.BusWidthIndex() <= 2);
        QVERIFY(param.VccChannel() >= -1 && param.VccChannel() <= 1);
        for (quint32 selector : {kRunSelector, kMonitorSelector, kMonitorSelector2, kProbeCheckSelector}) {
            QByteArray block;
            // Random switches may or may not arm a trigger, hence the absolute value; the block
            // has its full size in both cases.
            QCOMPARE(qAbs(param.BuildConfigBlock(selector, &block)), 504);
            QCOMPARE(block.size(), 504);
        }
        QByteArray descriptors(8192, '\0');
        char name[4];
        const int answer = param.WriteBusDescriptor(nullptr, descriptors.data(), descriptors.size(), name, 0);
        // At most two eMMC descriptors and one NAND descriptor, 822 bytes together, so the buffer
        // of 8192 leaves ample room.
        QVERIFY((answer & 0xFFFF) <= 2 && (answer >> 16) <= 1);
    }
}

LUMIDEX_TEST_MAIN(TestEMMCParam)
#include "TestEMMCParam.moc"
