// The NAND flash settings: the defaults of the stored block, the packet-list
// layouts a stored block's version chooses, the repairs of a stored block,
// the 476-byte device configuration block byte by byte, the bus descriptors,
// the probe channel text, the code-value texts and the module's table row.

#include "TestSuites.h"

#include "device/core/ProbeKinds.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NANDModuleSlots.h"
#include "protocol/nand/core/NANDTexts.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/core/cPANAND_FWData.h"
#include "protocol/nand/ui/NANDModule.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/core/ChannelNameList.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/ExpectedProbeKinds.h"
#include "trigger/core/ProtocolTrigBlock.h"
#include "waveform/core/DecodeDataSetting.h"

#include <QMetaType>
#include <QRandomGenerator>
#include <QVector>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace NANDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A setting written straight into the block: {offset, width in bytes (8 a
// double, -8 a 64-bit integer), value}.
struct NandPoke
{
    int offset;
    // Any width other than 1, 2, 4 or 8 falls through to the 64-bit integer branch, so -8 is only
    // the customary mark for it.
    int width;
    // A double holds every integer up to 2^53 exactly, so 32-bit masks and the sample rates used
    // here arrive in the block without rounding.
    double value;
};
using NandPokes = QVector<NandPoke>;

// Bytes expected at an offset of a built block.
struct NandBytesAt
{
    int offset;
    QByteArray bytes;
};
using NandExpected = QVector<NandBytesAt>;
} // namespace

// The metatype declarations have to stand at global scope, which is why the unnamed namespace is
// closed above and opened again below. Without them the data tables could not carry these two
// types through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(NandPokes)
Q_DECLARE_METATYPE(NandExpected)

namespace {
// The text gives bytes in memory order, so multi-byte numbers read little-endian: "84 03 00 00" is
// 0x384, or 900. Spaces are only for grouping and may fall anywhere between bytes.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The kCb offsets count from the start of the channel record, so each of them is added to this
// base to reach a place in the whole block.
constexpr int cb = kChannelsOffset;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Writes past the setters and past the repairs made by LoadBlock, so a test can hand the builders
// values that a loaded block would not keep. Offsets are not checked; a caller must stay inside
// the block.
void ApplyPokes(quint8 *b, const NandPokes &pokes)
{
    for (const NandPoke &p : pokes) {
        // Each integer goes through qint64 first, because converting a negative double straight to
        // an unsigned type is undefined. From qint64 the value wraps as wanted: -1 at width 4 is
        // stored as FF FF FF FF.
        if (p.width == 1)
            b[p.offset] = quint8(qint64(p.value));
        else if (p.width == 2)
            Block::Write<quint16>(b, p.offset, quint16(qint64(p.value)));
        else if (p.width == 4)
            Block::Write<quint32>(b, p.offset, quint32(qint64(p.value)));
        else if (p.width == 8)
            Block::Write<double>(b, p.offset, p.value);
        else
            Block::Write<qint64>(b, p.offset, qint64(p.value));
    }
}

// Takes a deep copy, so a snapshot made before a load or an edit can be compared with the block
// afterwards.
QByteArray BlockOf(const cNANDParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

// The builder's return value goes out through the pointer and the block comes back by value, since
// most tests need both. The pointer is written unconditionally and must not be null.
QByteArray Built(const cNANDParam &param, qint32 *result)
{
    QByteArray block;
    *result = param.BuildConfigBlock(0x12349878u, &block);
    return block;
}

// Turns on the main trigger switch only. By itself it arms nothing; the supply-window rows combine
// it with a window switch.
const NandPokes kTriggerOn{{kTriggerOnOffset, 1, 1}};
// The busy check takes all three switches. With the last one left out, the count in the built
// block stays 0 and the result is negative, as the row "busy options not confirmed" expects.
const NandPokes kBusyOn{{kTriggerOnOffset, 1, 1}, {kBusyCheckOnOffset, 1, 1}, {kBusyOptionsSetOffset, 1, 1}};
// The command and data condition likewise needs its confirmation byte beside the two switches;
// without it the built block keeps the default condition object.
const NandPokes kConditionOn{
    {kTriggerOnOffset, 1, 1}, {kCmdAddrDataTriggerOffset, 1, 1}, {kTrigConditionSetOffset, 1, 1}};
// Without the high-rate remap the channel bytes read as the channels below 32.
const NandPokes kNoRemap{{kProbeFlagsOffset, 1, 0}};

// A null table yields an empty list, so a missing table shows up as a failed comparison and not as
// a crash.
QStringList ColumnNames(const cProtocolFieldTable *table)
{
    QStringList names;
    for (int i = 0; table && i < table->Count(); ++i)
        names << table->Name(i);
    return names;
}

// A module made by the program's row, its settings and decoder.
struct NandModuleFixture
{
    // The entry is declared before the module, so it is initialised first and is ready when the
    // constructor body calls its create function. Members are destroyed in reverse order, so the
    // module goes first.
    ProtocolModuleEntry entry = NANDModuleEntry();
    cProtocolModule module;
    NandModuleFixture()
    {
        // The row and the reported id are set before create attaches the settings and the decoder.
        // The test moduleRow then expects the settings to carry that same reported id.
        module.SetRow(0, kReportedId);
        entry.create(&module, kReportedId);
    }
    // The cast gives null when the module holds another class or nothing. moduleRow checks both
    // accessors for null; the other tests use the pointers directly and rely on that.
    cNANDParam *Param() const { return dynamic_cast<cNANDParam *>(module.Param()); }
    cPANAND_FWData *Decoder() const { return dynamic_cast<cPANAND_FWData *>(module.Decoder()); }
};
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it runs first and fills the rows for the slot of the same name, which is then called once per
// row.
class TestNANDParam : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the trigger-block encoder is installed before any
    // configuration block is built. A test that builds blocks depends on this setup.
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }

    void defaults_data();
    void defaults();
    void configBlock_data();
    void configBlock();
    void configChannels_data();
    void configChannels();
    void fieldName_data();
    void fieldName();
    void layoutByVersion_data();
    void layoutByVersion();
    void refusedBlockKeepsLayout();
    void moduleRow();
    void busDescriptor_data();
    void busDescriptor();
    void secondaryDescriptors();
    void probeChannelText_data();
    void probeChannelText();
    void storedFieldsRepaired_data();
    void storedFieldsRepaired();
    void garbageBlocksLoad();
    void busyTableTexts();
    void roundTrip();
    void largerBlockRefused();
    void olderBlockTakesDefaultsPastItsEnd_data();
    void olderBlockTakesDefaultsPastItsEnd();
};

// Each row names a slice of the block and the bytes expected there. The slices do not cover the
// whole block, so a default outside them can change without failing here.
void TestNANDParam::defaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    // The first word of a block is its own size: 0x9F50 is 40784 bytes. The load tests further
    // down rewrite this word whenever they lengthen or cut a block.
    QTest::newRow("size") << 0 << Hex("50 9F 00 00");
    QTest::newRow("thresholds") << 10 << Hex("84 03 00 00");
    QTest::newRow("layout version: the current one") << 14 << Hex("21");
    // Little-endian 0x8F0D1800 is 2400000000, the 2.4 GHz default that the probe text rows also
    // rely on. It does not fit a signed 32-bit integer, hence the eight bytes.
    QTest::newRow("sample rate") << 16 << Hex("00 18 0D 8F 00 00 00 00");
    QTest::newRow("waveform flag") << 28 << Hex("01");
    QTest::newRow("channel mask, word 40") << 32 << Hex("FFFFFFFFFFFFFFFF FFFFFFFFFFFFFFFF");
    QTest::newRow("flag bits") << 48 << Hex("01");
    QTest::newRow("probe flags") << 56 << Hex("01 00");
    QTest::newRow("default probe") << 240 << Hex("01 000000 00000000 00 000000 00000000");
    QTest::newRow("primary on") << 268 << Hex("01");
    QTest::newRow("mode, trigger switches") << 400 << Hex("03000000 00 00 00 00");
    QTest::newRow("row address 3 bytes") << 532 << Hex("01 00 00 00");
    // The bytes are the double 0x406F400000000000: exponent 7 and mantissa 1.953125 give 128 *
    // 1.953125 = 250.
    QTest::newRow("busy time 250") << 584 << Hex("0000000000406F40");
    QTest::newRow("busy unit ms") << 624 << Hex("00000000");
    // Two doubles in a row, the clock period 4.0 ns and the sample period 1.0 ns. The same values
    // return when a stored period is unusable.
    QTest::newRow("periods") << 632 << Hex("0000000000001040 000000000000F03F");
    QTest::newRow("probe threshold") << cb + kCbThreshold << Hex("8403");
    QTest::newRow("io channels") << cb + kCbIoChannel << Hex("00000000 01000000 02000000 03000000");
    QTest::newRow("x8, quick setup from 0") << cb + kCbBusX8 << Hex("01000000 00000000 01000000");
    // The explicit length of 12 covers eleven characters and the closing zero. Without a length
    // QByteArray would stop at the zero and leave the terminator unchecked.
    QTest::newRow("quick setup text") << cb + kCbQuickSetupText << QByteArray("I/O [A7:A0]\0", 12);
    // Seven 32-bit channel numbers, 8 to 14, and then one switch byte that is 0 while only the
    // first chip is used.
    QTest::newRow("control channels, one chip")
        << cb + kCbControlChannels
        << Hex("08000000 09000000 0A000000 0B000000 0C000000 0D000000 0E000000 00");
    // The channel numbers 15 to 20 are filled in although the switches are off, so turning a chip
    // on needs no further wiring entry.
    QTest::newRow("chips 2-4 off, wired")
        << cb + kCbCe2Channels << Hex("0F000000 10000000 11000000 12000000 00 000000 13000000 14000000");
    // The limits are in hundredths of a volt: 270 and 360 for the first supply, 170 and 195 for
    // the second, which means 2.70 to 3.60 V and 1.70 to 1.95 V.
    QTest::newRow("supply ranges") << cb + kCbVddRange << Hex("0E010000 68010000 AA000000 C3000000");
    QTest::newRow("part caption") << cb + kCbPartCaption << QByteArray("Hynix - HY27SF081G2A\0", 21);
    QTest::newRow("startup text") << cb + kCbStartupText << QByteArray("Startup mode: SDR\0", 18);
    QTest::newRow("tREA text") << cb + kCbTReaText << QByteArray("tREA >= 30 ns\0", 14);
    QTest::newRow("tDQSQ text") << cb + kCbTDqsqText << QByteArray("tDQSQ : ---\0", 12);
    QTest::newRow("tREA, tDQSQ steps, part")
        << cb + kCbTReaStep << Hex("05000000 00000000 00000000 00000000");
    // 0x7FFE is 32766, followed by the length switch at 0, three padding bytes and the list index
    // 9.
    QTest::newRow("data length") << kFilterDataLengthOffset << Hex("FE7F0000 00 000000 09000000");
    QTest::newRow("limit copy, chip count")
        << kVddLimitCopyOffset << Hex("0E010000 68010000 AA000000 C3000000 00000000");
    QTest::newRow("remove read status, no texts") << kRemoveReadStatusOffset << Hex("01 00");
    QTest::newRow("row cycles") << kRowCyclesOffset << Hex("00000000");
    // 128 bytes of 0xFF are 32 entries of -1, the mark of an unused row bit. Zeros would mean
    // something else: bit 0 of field 0.
    QTest::newRow("row map unused") << kRowBitMapOffset << QByteArray(128, char(0xFF));
    QTest::newRow("row details off, tail") << kRowFieldBitsOffset << QByteArray(36, '\0');
}

// Compares the same slice twice, once after SetDefaults and once after loading no block, so both
// ways to the defaults must agree.
void TestNANDParam::defaults()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    cNANDParam param;
    // The id is set first, so the check after SetDefaults shows that restoring the defaults keeps
    // the id.
    param.SetProtocolId(kReportedId);
    // Whatever an edit left behind, the defaults write the whole block.
    std::memset(param.Block() + 400, 0x5A, size_t(kParamSize - 400));
    param.SetDefaults();
    QCOMPARE(BlockOf(param).mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
    QCOMPARE(param.ProtocolId(), kReportedId);
    // A null block of length 0 is accepted and means the defaults; it is not reported as a failed
    // load.
    QVERIFY(param.LoadBlock(nullptr, 0));
    QCOMPARE(BlockOf(param).mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

// The result's size is the block length and its sign tells whether a trigger is armed: 476 when
// one is, -476 when the block was built with nothing armed. Expected pieces are checked at their
// offsets in the 476 bytes.
void TestNANDParam::configBlock_data()
{
    QTest::addColumn<NandPokes>("pokes");
    QTest::addColumn<NandExpected>("expected");
    QTest::addColumn<int>("result");

    // The 33-byte condition object at offset 212 as it stands when no condition is armed. Rows
    // that must not arm the condition compare against this same object.
    const QByteArray defaultObject = Hex("01 FF") + QByteArray(31, '\0');
    // The pieces from offset 137 join without a gap up to the end: 245 + 231 = 476. Offsets 8 to
    // 136 are not compared here; the channel bytes have their own test in configChannels.
    QTest::newRow("defaults") << NandPokes{}
                              << NandExpected{{0, QByteArray(8, '\0')},
                                              {137, Hex("05 47 20 70 FF 78 7B FF FF FF FF 10")},
                                              {149, QByteArray(48, '\0')},
                                              {197, Hex("0000 FFFF 0000 0000 FFFF 0000")},
                                              {209, Hex("FE 7F 00")},
                                              {212, defaultObject},
                                              {245, QByteArray(231, '\0')}}
                              << -476;
    // The main switch needs a busy check, a supply window or a condition beside it before the
    // result turns positive.
    QTest::newRow("trigger on alone arms nothing")
        << kTriggerOn << NandExpected{{212, defaultObject}} << -476;
    // 250 ms is 250000000 ns, and at 4 ns a count that is 62500000, or 0x3B9ACA0. With bit 31 set
    // as the enable mark this is 0x83B9ACA0, stored low byte first. The command bytes keep only
    // the low byte, so 0x115 becomes 0x15, and the trigger's own 0x10 takes the place of the
    // table's 0x99.
    QTest::newRow("busy 250 ms at 4 ns") << (kBusyOn + NandPokes{{kBusyCmdValueOffset, 4, 0x10},
                                                                 {kBusyCmdValueOffset + 4, 4, 0x115},
                                                                 {kBusyCmdValueOffset + 8, 4, 0xD0},
                                                                 {kBusyCmdValueOffset + 12, 4, 0x30},
                                                                 {kBusyCmdMaskOffset, 4, 0xFF},
                                                                 {cb + kCbBusyCommandBytes, 1, 0x99}})
                                         << NandExpected{{149, Hex("A0 AC B9 83 10 15 D0 30")}} << 476;
    // Unit 1 is microseconds: 250000 ns / 4 ns = 62500, or 0xF424, again with bit 31 set.
    QTest::newRow("busy 250 us") << (kBusyOn + NandPokes{{kBusyTimeUnitOffset, 4, 1}})
                                 << NandExpected{{149, Hex("24 F4 00 80")}} << 476;
    QTest::newRow("busy options not confirmed")
        << NandPokes{{kTriggerOnOffset, 1, 1}, {kBusyCheckOnOffset, 1, 1}}
        << NandExpected{{149, Hex("00000000")}} << -476;
    // 1.0e9 ms at 4 ns would be 2.5e14 counts. The count has 28 bits, so it stops at 0x0FFFFFFF
    // and does not wrap or spill into the enable bit above.
    QTest::newRow("busy beyond 28 bits") << (kBusyOn + NandPokes{{kBusyTimeOffset, 8, 1.0e9}})
                                         << NandExpected{{149, Hex("FF FF FF 8F")}} << 476;
    // A time that is not a number counts as 0, while the enable bit stays set and the result stays
    // positive. A negative time in the next row ends the same way.
    QTest::newRow("busy not a number") << (kBusyOn + NandPokes{{kBusyTimeOffset, 8, kNaN}})
                                       << NandExpected{{149, Hex("00 00 00 80")}} << 476;
    QTest::newRow("busy negative") << (kBusyOn + NandPokes{{kBusyTimeOffset, 8, -5.0}})
                                   << NandExpected{{149, Hex("00 00 00 80")}} << 476;
    // Unusable periods fall back to the defaults inside the builder, so a division by 0 cannot
    // reach the count. The timing bytes 47 20 and the busy count equal those of the default clock.
    QTest::newRow("clock period 0 counts at 4 ns")
        << (kBusyOn + NandPokes{{kClockPeriodNsOffset, 8, 0.0}, {kSamplePeriodNsOffset, 8, kNaN}})
        << NandExpected{{138, Hex("47 20")}, {149, Hex("A0 AC B9 83")}} << 476;
    // The table is copied in groups of four bytes, and each group takes eight bytes in the built
    // block with four zeros behind it. Group n therefore starts at 153 + 8 * n: group 5, read from
    // table byte 20, lands at 193 and ends right where the supply windows begin at 197.
    QTest::newRow("busy command table")
        << NandPokes{{cb + kCbBusyCommandBytes, 4, 0x04030201},
                     {cb + kCbBusyCommandBytes + 4, 4, 0x08070605},
                     {cb + kCbBusyCommandBytes + 20, 4, 0x18171615}}
        << NandExpected{{153, Hex("01 02 03 04 00000000 05 06 07 08 00000000")},
                        {185, Hex("00000000 00000000 15 16 17 18")}}
        << -476;
    // A limit is scaled against 4.00 V into 16 bits and cut to a whole number. 270 / 400 * 65535
    // is 44236, or 0xACCC, stored as CC AC; 360 gives 58981, or 0xE665. The second supply's 170
    // and 195 become 0x6CCC and 0x7CCC.
    QTest::newRow("both supply windows")
        << (kTriggerOn + NandPokes{{cb + kCbVcc1DropTrigger, 1, 1}, {cb + kCbVcc2DropTrigger, 1, 1}})
        << NandExpected{{197, Hex("CCAC 65E6 0000 CC6C CC7C 0000")}} << 476;
    // A supply without its own switch keeps the widest window, 0 to 0xFFFF.
    QTest::newRow("VCC1 window alone") << (kTriggerOn + NandPokes{{cb + kCbVcc1DropTrigger, 1, 1}})
                                       << NandExpected{{197, Hex("CCAC 65E6 0000 0000 FFFF 0000")}} << 476;
    // With the main switch off the window switches have no effect: both windows stay at their
    // widest and the result is negative.
    QTest::newRow("windows need trigger on")
        << NandPokes{{cb + kCbVcc1DropTrigger, 1, 1}, {cb + kCbVcc2DropTrigger, 1, 1}}
        << NandExpected{{197, Hex("0000 FFFF 0000 0000 FFFF 0000")}} << -476;
    // The high limit of 5.00 V stops at 0xFFFF and the negative low limit at 0. The result is
    // still 476, because it follows the switches and not how narrow the window is.
    QTest::newRow("supply limit over 4.00 V") << (kTriggerOn + NandPokes{{cb + kCbVcc1DropTrigger, 1, 1},
                                                                         {cb + kCbVddRange + 4, 4, 500},
                                                                         {cb + kCbVddRange, 4, -20}})
                                              << NandExpected{{197, Hex("0000 FFFF")}} << 476;
    // Bit 0 of the byte at 137 marks a ready/busy line that is observed. Clearing it takes the
    // default 0x05 to 0x04.
    QTest::newRow("ignore R/B") << NandPokes{{cb + kCbIgnoreRb, 1, 1}} << NandExpected{{137, Hex("04")}}
                                << -476;
    QTest::newRow("DDR start") << NandPokes{{cb + kCbStartupDdr, 1, 1}} << NandExpected{{137, Hex("19")}}
                               << -476;
    // The wide bus and the two reversed lines set the top three bits over the default 0x05, giving
    // 0xE5.
    QTest::newRow("x16, reversed lines") << NandPokes{{cb + kCbBusX8, 4, 0},
                                                      {cb + kCbBusX16, 4, 1},
                                                      {cb + kCbReverseDqs, 1, 1},
                                                      {cb + kCbReverseRe, 1, 1}}
                                         << NandExpected{{137, Hex("E5")}} << -476;
    // Steps 3 and 4 replace the defaults 5 and 0, which moves the two timing bytes from 47 20 to
    // 05 40.
    QTest::newRow("timings") << NandPokes{{cb + kCbTReaStep, 4, 3}, {cb + kCbTDqsqStep, 4, 4}}
                             << NandExpected{{138, Hex("05 40")}} << -476;
    // The clock and sample periods enter the timing bytes too: with the steps untouched, only the
    // first byte moves from 47 to 0F.
    QTest::newRow("timings at a 2 ns clock")
        << NandPokes{{kClockPeriodNsOffset, 8, 2.0}, {kSamplePeriodNsOffset, 8, 0.5}}
        << NandExpected{{138, Hex("0F 20")}} << -476;
    // The high nibble of byte 148 has one bit per chip: 0x10 is chip 1 alone, and chip 2 adds
    // 0x20. Chips 3 and 4 share one switch and add 0x40 and 0x80 together, which the next two rows
    // show.
    QTest::newRow("chip 2") << NandPokes{{cb + kCbCe2On, 1, 1}} << NandExpected{{148, Hex("30")}} << -476;
    QTest::newRow("chips 3 and 4") << NandPokes{{cb + kCbCe34On, 1, 1}} << NandExpected{{148, Hex("D0")}}
                                   << -476;
    QTest::newRow("four chips") << NandPokes{{cb + kCbCe2On, 1, 1}, {cb + kCbCe34On, 1, 1}}
                                << NandExpected{{148, Hex("F0")}} << -476;
    // The stored length counts only while its switch is on; 2048 is 0x0800. With the switch off
    // the block carries 0x7FFE, as in the defaults row.
    QTest::newRow("data length 2048")
        << NandPokes{{kFilterDataLengthOnOffset, 1, 1}, {kFilterDataLengthOffset, 4, 2048}}
        << NandExpected{{209, Hex("00 08 00")}} << -476;
    // 0x18000 stops at the 15-bit maximum 0x7FFF. Masking it to 15 bits would have given 0, a very
    // different length.
    QTest::newRow("data length beyond 15 bits")
        << NandPokes{{kFilterDataLengthOnOffset, 1, 1}, {kFilterDataLengthOffset, 4, 0x18000}}
        << NandExpected{{209, Hex("FF 7F 00")}} << -476;
    // The object holds the command count, seven codes, seven masks, a flag byte, the data count,
    // four data words and four mask words. Code 0x100 keeps its low byte 00. On an x8 bus data
    // keeps the low byte only, so 0xAB12 becomes 12, and the first two data words are swapped: 34
    // comes before 12. The data-offset switch shows as 40 in the flag byte.
    QTest::newRow("condition: commands and data, x8")
        << (kConditionOn + NandPokes{{kTrigCmdCountOffset, 4, 2},
                                     {kTrigCmdCodesOffset, 4, 0x100},
                                     {kTrigCmdCodesOffset + 4, 4, 0x30},
                                     {kTrigCmdMasksOffset, 4, 0xFF},
                                     {kTrigCmdMasksOffset + 4, 4, 0xF0},
                                     {kTrigDataOffsetOnOffset, 1, 1},
                                     {kTrigDataCountOffset, 4, 2},
                                     {kTrigDataValuesOffset, 4, 0xAB12},
                                     {kTrigDataValuesOffset + 4, 4, 0x34},
                                     {kTrigDataMaskOffset, 4, 0xFFFF},
                                     {kTrigDataMaskOffset + 4, 4, 0x0F}})
        << NandExpected{{212, Hex("02 00 30 0000000000 FF F0 0000000000 40 02"
                                  "34 00 12 00 00000000 0F 00 FF 00 00000000")}}
        << 476;
    // On a 16-bit bus both bytes of the first value survive, so 0xAB12 appears as 12 AB in the
    // second word and its mask as FF FF. The command count is 0 here, unlike the 1 in the object
    // of an unarmed condition.
    QTest::newRow("condition: 16-bit data")
        << (kConditionOn + NandPokes{{cb + kCbBusX8, 4, 0},
                                     {cb + kCbBusX16, 4, 1},
                                     {kTrigDataCountOffset, 4, 1},
                                     {kTrigDataValuesOffset, 4, 0xAB12},
                                     {kTrigDataMaskOffset, 4, 0xFFFF},
                                     {kTrigDataValuesOffset + 8, 4, 0x5566}})
        << NandExpected{{212, Hex("00")}, {227, Hex("00 01 0000 12AB 5566 0000 0000 FFFF 00000000")}} << 476;
    QTest::newRow("condition not confirmed")
        << NandPokes{{kTriggerOnOffset, 1, 1}, {kCmdAddrDataTriggerOffset, 1, 1}, {kTrigCmdCountOffset, 4, 2}}
        << NandExpected{{212, defaultObject}} << -476;
    // The object has room for seven commands. The count 9 is cut to 7, code 8 and mask F8 are
    // dropped, and the flag and data count behind the masks stay 0. The pokes bypass the load
    // repairs, so this limit belongs to the builder itself.
    QTest::newRow("more than seven commands")
        << (kConditionOn + NandPokes{{kTrigCmdCountOffset, 4, 9},
                                     {kTrigCmdCodesOffset, 4, 1},
                                     {kTrigCmdCodesOffset + 4, 4, 2},
                                     {kTrigCmdCodesOffset + 8, 4, 3},
                                     {kTrigCmdCodesOffset + 12, 4, 4},
                                     {kTrigCmdCodesOffset + 16, 4, 5},
                                     {kTrigCmdCodesOffset + 20, 4, 6},
                                     {kTrigCmdCodesOffset + 24, 4, 7},
                                     {kTrigCmdCodesOffset + 28, 4, 8},
                                     {kTrigCmdMasksOffset, 4, 0xF1},
                                     {kTrigCmdMasksOffset + 4, 4, 0xF2},
                                     {kTrigCmdMasksOffset + 8, 4, 0xF3},
                                     {kTrigCmdMasksOffset + 12, 4, 0xF4},
                                     {kTrigCmdMasksOffset + 16, 4, 0xF5},
                                     {kTrigCmdMasksOffset + 20, 4, 0xF6},
                                     {kTrigCmdMasksOffset + 24, 4, 0xF7},
                                     {kTrigCmdMasksOffset + 28, 4, 0xF8}})
        << NandExpected{{212, Hex("07 01 02 03 04 05 06 07 F1 F2 F3 F4 F5 F6 F7 00 00")}} << 476;
}

// The pokes go straight into the settings without a load, so the builder meets the raw values and
// has to deal with bad ones itself.
void TestNANDParam::configBlock()
{
    QFETCH(NandPokes, pokes);
    QFETCH(NandExpected, expected);
    QFETCH(int, result);
    cNANDParam param;
    ApplyPokes(param.Block(), pokes);
    qint32 got = 0;
    const QByteArray block = Built(param, &got);
    QCOMPARE(block.size(), kConfigSize);
    // Only the listed slices are compared; each takes its length from the expected bytes. The
    // result is compared last, so a wrong byte is reported before a wrong sign.
    for (const NandBytesAt &e : expected)
        QCOMPARE(block.mid(e.offset, e.bytes.size()).toHex(' '), e.bytes.toHex(' '));
    QCOMPARE(got, result);
}

// The 40 channel bytes are 7 control lines, 16 data lines, 6 lines of chips 2 to 4 and 11 unused.
// 0xFF means no channel. The remap subtracts 4 from a channel below 32: control channel 8 becomes
// 4, while 0 to 3 become 0xFF. The zeros that fill the upper data lines on an x8 bus become 0xFF
// for the same reason.
void TestNANDParam::configChannels_data()
{
    QTest::addColumn<NandPokes>("pokes");
    QTest::addColumn<QByteArray>("channels");

    const QByteArray control = Hex("08 09 0A 0B 0C 0D 0E");
    const QByteArray io8 = Hex("00 01 02 03 04 05 06 07") + QByteArray(8, '\0');
    const QByteArray rest = QByteArray(11, char(0xFF));
    QTest::newRow("one chip") << kNoRemap << control + io8 + Hex("FF FF FF FF FF FF") + rest;
    // The chip-2 pair is channels 15 and 16; the four places of chips 3 and 4 stay at 0xFF.
    QTest::newRow("chip 2") << (kNoRemap + NandPokes{{cb + kCbCe2On, 1, 1}})
                            << control + io8 + Hex("0F 10 FF FF FF FF") + rest;
    // Chips 3 and 4 take channels 17 to 20 in their own places. The chip-2 places are left at 0xFF
    // and nothing moves up to fill them.
    QTest::newRow("chips 3, 4 without chip 2")
        << (kNoRemap + NandPokes{{cb + kCbCe34On, 1, 1}}) << control + io8 + Hex("FF FF 11 12 13 14") + rest;
    QTest::newRow("four chips") << (kNoRemap + NandPokes{{cb + kCbCe2On, 1, 1}, {cb + kCbCe34On, 1, 1}})
                                << control + io8 + Hex("0F 10 11 12 13 14") + rest;
    // Quick setup numbers the sixteen lines in sequence from the first channel, 4 to 19. Some of
    // them coincide with the control channels, and such duplicates are passed on.
    QTest::newRow("x16 from channel 4")
        << (kNoRemap +
            NandPokes{{cb + kCbBusX8, 4, 0}, {cb + kCbBusX16, 4, 1}, {cb + kCbFirstIoChannel, 4, 4}})
        << control + Hex("04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13") + Hex("FF FF FF FF FF FF") + rest;
    // With quick setup off the lines come from the stored list: entry 0 is 30, or 1E, and entry 7,
    // at byte 28, is 21, or 15. The entries between keep their defaults.
    QTest::newRow("user mapping") << (kNoRemap + NandPokes{{cb + kCbQuickSetup, 4, 0},
                                                           {cb + kCbIoChannel, 4, 30},
                                                           {cb + kCbIoChannel + 28, 4, 21}})
                                  << control + Hex("1E 01 02 03 04 05 06 15") + QByteArray(8, '\0') +
                                         Hex("FF FF FF FF FF FF") + rest;
    // With both width words at 0 no data lines are filled in, and the sixteen places stay 0 and
    // not 0xFF.
    QTest::newRow("neither width sends no I/O")
        << (kNoRemap + NandPokes{{cb + kCbBusX8, 4, 0}})
        << control + QByteArray(16, '\0') + Hex("FF FF FF FF FF FF") + rest;
    // Probe on slot B: channels 0-3 are not the analyzer's, the rest move down.
    QTest::newRow("high-rate remap") << NandPokes{}
                                     << Hex("04 05 06 07 08 09 0A FF FF FF FF 00 01 02 03") +
                                            QByteArray(8, char(0xFF)) + Hex("FF FF FF FF FF FF") + rest;
    // Channels from 32 on move down by 4 within their slot even with the remap off: 32 to 35
    // become 0xFF, and 36 becomes 32, or 0x20.
    QTest::newRow("slot B channels without remap")
        << (kNoRemap + NandPokes{{cb + kCbFirstIoChannel, 4, 32}})
        << control + Hex("FF FF FF FF 20 21 22 23") + QByteArray(8, '\0') + Hex("FF FF FF FF FF FF") + rest;
}

// The return value is needed only to call the helper; the comparison is limited to the channel
// bytes.
void TestNANDParam::configChannels()
{
    QFETCH(NandPokes, pokes);
    QFETCH(QByteArray, channels);
    cNANDParam param;
    ApplyPokes(param.Block(), pokes);
    qint32 result = 0;
    const QByteArray block = Built(param, &result);
    QCOMPARE(block.mid(kConfigChannelOffset, kConfigChannelBytes).toHex(' '), channels.toHex(' '));
}

// From layout 32 on, a value is a set of marks over a low byte. Without a mark the low byte picks
// a text; 0x10000 adds an unknown code in bits 8 to 15, 0x20000 and 0x40000 are the busy edges,
// and 0x80000 carries a chip mask. Below 32 the whole value is a plain index.
void TestNANDParam::fieldName_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("name");

    const QStringList texts{"RESET", "READ STATUS", "Unknown Cmd(%1)"};
    QTest::newRow("command") << 33 << texts << qint64(1) << "READ STATUS";
    // 0x300 has a low byte of 0, so it picks the first text; bits 8 and 9 count only beside the
    // 0x10000 mark.
    QTest::newRow("command, high bits ignored") << 33 << texts << qint64(0x300) << "RESET";
    // The value is 0x13A02: low byte 2 picks the text with the placeholder, and 0x3A goes into it
    // as two upper-case hex digits. The next row shows that a code below 0x10 keeps its leading
    // zero.
    QTest::newRow("unknown command") << 33 << texts << qint64(0x10000 + (0x3A << 8) + 2) << "Unknown Cmd(3A)";
    QTest::newRow("unknown command, low digit")
        << 33 << texts << qint64(0x10000 + (0x0B << 8) + 2) << "Unknown Cmd(0B)";
    QTest::newRow("busy start") << 33 << texts << qint64(0x20000) << "    BUSY START";
    QTest::newRow("busy end") << 33 << texts << qint64(0x40000) << "    BUSY END";
    // Bit n of the mask stands for chip n + 1, so 3 reads "1,2" and 15 reads all four chips.
    QTest::newRow("CE 1,2") << 33 << texts << qint64(0x80000 + 3) << "1,2";
    QTest::newRow("CE all") << 33 << texts << qint64(0x80000 + 15) << "1,2,3,4";
    // No chip gives one blank and not an empty text. The masks 16 and 31 do the same, even though
    // 31 has the low four bits set.
    QTest::newRow("CE none") << 33 << texts << qint64(0x80000) << " ";
    QTest::newRow("CE 16") << 33 << texts << qint64(0x80000 + 16) << " ";
    QTest::newRow("CE beyond the table") << 33 << texts << qint64(0x80000 + 31) << " ";
    QTest::newRow("text beyond the list") << 33 << texts << qint64(200) << "";
    QTest::newRow("no texts") << 33 << QStringList{} << qint64(0) << "";
    QTest::newRow("older layout A") << 0 << QStringList{"A", " "} << qint64(0) << "A";
    QTest::newRow("older layout blank") << 31 << QStringList{"A", " "} << qint64(1) << " ";
    // The chip mark means nothing to the older layout: 0x80003 is just an index far past the two
    // texts and gives an empty string. A negative index is caught in the same way.
    QTest::newRow("older layout beyond") << 0 << QStringList{"A", " "} << qint64(0x80003) << "";
    QTest::newRow("older layout negative") << 0 << QStringList{"A", " "} << qint64(-1) << "";
    // Version 32 reads the marks just as 33 does, although its columns differ.
    QTest::newRow("layout B unknown")
        << 32 << texts << qint64(0x10000 + (0xFF << 8) + 2) << "Unknown Cmd(FF)";
}

void TestNANDParam::fieldName()
{
    QFETCH(int, version);
    QFETCH(QStringList, texts);
    QFETCH(qint64, value);
    QFETCH(QString, name);
    QCOMPARE(NANDFieldName(texts, quint8(version), value), name);
}

// The rows sit on the edges of the version ranges: 0 to 31 is layout A, 32 is B, and 33 upwards is
// C, with 200 standing for versions above the current one.
void TestNANDParam::layoutByVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVector<int>>("kinds");
    QTest::addColumn<QStringList>("codeTexts");

    // The blank in front of CE belongs to the column name and is compared as it stands.
    const QStringList older{"Timestamp", "Command(h)", "Row(h)",     "Col./Feature(h)",
                            "Data(h)",   "Frequency",  " CE",        "CE2",
                            "CE3",       "CE4",        "Information"};
    const QStringList current{"Timestamp",       " CE",     "Command(h)", "Row(h)",
                              "Col./Feature(h)", "Data(h)", "Frequency",  "Information"};
    // Only the texts before the first empty slot are expected here, although the test stores one
    // more behind the gap.
    const QStringList commands{"RESET", "READ STATUS"};
    // Layout A uses its own two fixed texts and ignores the command texts stored in the block.
    QTest::newRow("0: layout A") << 0 << older << QVector<int>{1, 2, 2, 2, 3, 2, 10, 10, 10, 10, 2}
                                 << QStringList{"A", " "};
    QTest::newRow("31: layout A") << 31 << older << QVector<int>{1, 2, 2, 2, 3, 2, 10, 10, 10, 10, 2}
                                  << QStringList{"A", " "};
    // Layout B has the column names of A but other value kinds, and it takes its code texts from
    // the block. The names alone therefore do not tell the two apart.
    QTest::newRow("32: layout B") << 32 << older << QVector<int>{1, 10, 3, 3, 3, 2, 13, 13, 13, 13, 2}
                                  << commands;
    QTest::newRow("33: layout C") << 33 << current << QVector<int>{1, 10, 10, 3, 3, 3, 2, 2} << commands;
    QTest::newRow("200: layout C") << 200 << current << QVector<int>{1, 10, 10, 3, 3, 3, 2, 2} << commands;
}

// Loads through the module's table entry and not through the settings object, because the entry
// has to bring the columns and the decoder's texts into line with the loaded version.
void TestNANDParam::layoutByVersion()
{
    QFETCH(int, version);
    QFETCH(QStringList, columns);
    QFETCH(QVector<int>, kinds);
    QFETCH(QStringList, codeTexts);
    NandModuleFixture f;
    cNANDParam stored;
    stored.SetRowLayoutVersion(quint8(version));
    stored.SetCommandText(0, "RESET");
    stored.SetCommandText(1, "READ STATUS");
    // An empty text ends the list whatever follows it.
    stored.SetCommandText(3, "PAGE READ");
    QVERIFY(f.entry.loadParamBlock(&f.module, stored.Block(), kParamSize));
    QCOMPARE(ColumnNames(f.module.FieldTable()), columns);
    QVector<int> got;
    // The kinds are compared as a whole list, so a wrong kind or a missing column fails with both
    // lists in view.
    for (int i = 0; i < f.module.FieldTable()->Count(); ++i)
        got << int(f.module.FieldTable()->Row(i)->valueKind);
    QCOMPARE(got, kinds);
    QCOMPARE(f.Decoder()->CodeTexts(), codeTexts);
    // The version byte stays as stored and is not raised to the current one; a stored page has to
    // keep the columns it was saved with.
    QCOMPARE(f.Param()->RowLayoutVersion(), quint8(version));
}

// A refused load must leave the settings, the columns and the decoder's texts untouched together.
// The good block loaded first gives a known state to compare with.
void TestNANDParam::refusedBlockKeepsLayout()
{
    NandModuleFixture f;
    cNANDParam current;
    current.SetRowLayoutVersion(kCurrentRowLayout);
    current.SetCommandText(0, "RESET");
    QVERIFY(f.entry.loadParamBlock(&f.module, current.Block(), kParamSize));
    const QByteArray before = BlockOf(*f.Param());

    // A block of a later, larger form with an older version byte: refused,
    // and the columns stay those of the settings in force.
    QByteArray larger = BlockOf(current) + QByteArray(16, '\0');
    // The size word is raised with the length, so the block agrees with itself and only its being
    // too large is left as the ground for refusal.
    Block::Write<qint32>(reinterpret_cast<quint8 *>(larger.data()), 0, larger.size());
    // Version 0 would bring the eleven columns of layout A. If the columns were switched before
    // the size was checked, the column count compared below would give that away.
    larger[kRowLayoutVersionOffset] = 0;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    // The warning announced just above must really appear, since Qt Test fails a test whose
    // expected message does not come.
    QVERIFY(!f.entry.loadParamBlock(&f.module, larger.constData(), larger.size()));
    QCOMPARE(BlockOf(*f.Param()), before);
    QCOMPARE(f.module.FieldTable()->Count(), kLayoutCColumns);
    QCOMPARE(f.module.FieldTable()->Name(1), QString(" CE"));
    QCOMPARE(f.Decoder()->CodeTexts(), QStringList{"RESET"});
    QCOMPARE(f.entry.codeName(&f.module, 0), QString("RESET"));
}

void TestNANDParam::moduleRow()
{
    NandModuleFixture f;
    // The row is listed under the base id while the settings report another one, which the
    // comparison of ProtocolId below checks. The two ids must not be exchanged.
    QCOMPARE(f.entry.protocolId, kBaseId);
    QVERIFY(f.entry.HasRequiredSlots());
    QVERIFY(f.Param());
    QVERIFY(f.Decoder());
    QCOMPARE(f.Param()->ProtocolId(), kReportedId);
    QCOMPARE(f.Param()->BlockSize(), kParamSize);
    const cProtocolFieldTable *fields = f.module.FieldTable();
    QVERIFY(fields);
    // For each column of the current layout: value kind, display kind and width, in column order.
    const int rows[][3] = {{1, 2, 350}, {10, 11, 80}, {10, 11, 400}, {3, 4, 80},
                           {3, 4, 105}, {3, 4, 250},  {2, 1, 100},   {2, 1, 500}};
    QCOMPARE(fields->Count(), kLayoutCColumns);
    for (int i = 0; i < kLayoutCColumns; ++i) {
        const ProtocolFieldInfo &r = *fields->Row(i);
        QCOMPARE(int(r.valueKind), rows[i][0]);
        QCOMPARE(int(r.displayKind), rows[i][1]);
        QCOMPARE(int(r.width), rows[i][2]);
        // Only column 5, the data column, is marked as a detail column.
        QCOMPARE(int(r.detail), i == 5 ? 1 : 0);
    }
    QByteArray block;
    // Fresh settings arm nothing, so the result is negative although a complete block is built.
    QCOMPARE(f.entry.buildConfigBlock(&f.module, 0x12349876u, &block), -476);
    QCOMPARE(block.size(), kConfigSize);
    // The chip-enable texts of new settings, which are of the current
    // layout; settings of the oldest layout have none.
    QCOMPARE(f.entry.codeName(&f.module, 0x80000 + 5), QString("1,3"));
    // The entry asks for the layout version at each call: the same value 0x80005 turns from "1,3"
    // into an empty text without any reload, and the current version is then set back for the
    // checks that follow.
    f.Param()->SetRowLayoutVersion(0);
    QCOMPARE(f.entry.codeName(&f.module, 0x80000 + 5), QString());
    f.Param()->SetRowLayoutVersion(kCurrentRowLayout);
    // Loading no block brings the defaults back, the id kept.
    f.Param()->SetByte(kTriggerOnOffset, 1);
    // The trigger switch set just before has to read 0 again, which shows that the defaults were
    // really written and that the call did more than report success.
    QVERIFY(f.entry.loadParamBlock(&f.module, nullptr, 0));
    QCOMPARE(f.Param()->Byte(kTriggerOnOffset), quint8(0));
    QCOMPARE(f.Param()->ProtocolId(), kReportedId);
    // A page saved with the defaults shows and stores the current columns.
    QCOMPARE(fields->Count(), kLayoutCColumns);
    QCOMPARE(fields->Name(1), QString(" CE"));
    // The start expects the NAND probe on slot B with the defaults.
    const QByteArray stored = BlockOf(*f.Param());
    // Index 1 is slot B and index 0 is slot A; with the defaults only slot B expects the NAND
    // probe.
    QCOMPARE(ExpectedProbeKindOfBlock(kReportedId, 1, stored), qint32(ProbeKinds::NandFlash));
    QCOMPARE(ExpectedProbeKindOfBlock(kReportedId, 0, stored), qint32(ProbeKinds::None));
    // The settings page is the common page so far.
    std::unique_ptr<cCommonSetDlg> page(f.entry.createSettingPage(&f.module));
    QVERIFY(page);
    // Confirming it marks the settings as shown with the current columns, so
    // a page stored from them reopens with the columns it was saved with.
    page->SettingOK();
    QCOMPARE(f.Param()->RowLayoutVersion(), kCurrentRowLayout);
    QVERIFY(f.entry.loadParamBlock(&f.module, f.Param()->Block(), kParamSize));
    QCOMPARE(fields->Count(), kLayoutCColumns);
}

// The head column covers the first bytes of the descriptor, up to 16. The channels are 16-bit
// little-endian numbers from offset 16 on: the data lines, then the control lines, then the lines
// of further chips. An empty channel list means the row checks the head only.
void TestNANDParam::busDescriptor_data()
{
    QTest::addColumn<NandPokes>("pokes");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("channels");

    const QByteArray head = Hex("01 00060104 16324400");
    // Fourteen channels, 0 to 13. The strobe on channel 14 is missing, because it joins the list
    // only with a DDR start.
    QTest::newRow("defaults") << NandPokes{} << head + Hex("00148003 01 0700")
                              << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00");
    // The high nibble of the byte after the head's nine fixed ones and the vendor byte counts
    // chips: 0x14 is one chip and 0x24 is two, and the pair 15 and 16 joins the list.
    QTest::newRow("chip 2") << NandPokes{{cb + kCbCe2On, 1, 1}} << head + Hex("00248003")
                            << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00"
                                   "0F00 1000");
    // Chips 3 and 4 raise the nibble to 4, and the chip-2 pair is listed with them even though
    // chip 2 is off. The configuration block differs here and leaves that pair at 0xFF.
    QTest::newRow("chips 3, 4 without chip 2")
        << NandPokes{{cb + kCbCe34On, 1, 1}} << head + Hex("00448003")
        << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00"
               "0F00 1000 1100 1200 1300 1400");
    // One shared ready/busy line makes the descriptor read as a single chip: the nibble stays 1
    // and the chip-2 pair is not listed.
    QTest::newRow("single R/B")
        << NandPokes{{cb + kCbCe2On, 1, 1}, {cb + kCbSingleRb, 1, 1}} << head + Hex("00148003")
        << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00");
    // Channel 13, the ready/busy line, leaves the list, and so do the lines of the further chips,
    // while the nibble still says four. The last byte of the head changes from 03 to 23.
    QTest::newRow("R/B not observed")
        << NandPokes{{cb + kCbIgnoreRb, 1, 1}, {cb + kCbCe34On, 1, 1}} << head + Hex("00448023")
        << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00");
    QTest::newRow("DDR start x8 adds DQS")
        << NandPokes{{cb + kCbStartupDdr, 1, 1}, {cb + kCbReverseRe, 1, 1}, {cb + kCbReverseDqs, 1, 1}}
        << Hex("01 00060104 163244A0 00948003")
        << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00 0E00");
    // With quick setup on the default probe the upper eight data lines are channels 14 to 21,
    // placed after the control lines.
    QTest::newRow("x16 on the default probe")
        << NandPokes{{cb + kCbBusX8, 4, 0}, {cb + kCbBusX16, 4, 1}, {cb + kCbPartSyncMode, 1, 1}}
        << head + Hex("0018C003")
        << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00"
               "0E00 0F00 1000 1100 1200 1300 1400 1500");
    // With a user mapping the upper eight lines come from entries 8 to 15 of the stored list, the
    // last one poked to 40, or 0x28. Channels 8 to 13 then appear twice, once as control lines and
    // once as data lines, and are not merged.
    QTest::newRow("x16 user mapping")
        << NandPokes{{cb + kCbBusX8, 4, 0},
                     {cb + kCbBusX16, 4, 1},
                     {cb + kCbQuickSetup, 4, 0},
                     {cb + kCbIoChannel + 60, 4, 40}}
        << head + Hex("00188003")
        << Hex("0000 0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00 0D00"
               "0800 0900 0A00 0B00 0C00 0D00 0E00 2800");
    // The timing steps are stored plus one: 2 and 1 become 03 and 02. Part 40 is 0x28; its low
    // digit 8 sits above vendor 3 in the byte 0x83, and its high digit 2 is added to 0x14, giving
    // 0x16.
    QTest::newRow("part and timings") << NandPokes{{cb + kCbVendorIndex, 4, 3},
                                                   {cb + kCbPartIndex, 4, 40},
                                                   {cb + kCbTReaStep, 4, 2},
                                                   {cb + kCbTDqsqStep, 4, 1}}
                                      << Hex("01 00030204 16324400 83168003") << QByteArray();
    // The last part of a full list keeps the bus-width bits as they are.
    QTest::newRow("part 64 masked") << NandPokes{{cb + kCbBusX8, 4, 0},
                                                 {cb + kCbBusX16, 4, 1},
                                                 {cb + kCbVendorIndex, 4, 10},
                                                 {cb + kCbPartIndex, 4, 64}}
                                    << head + Hex("0A188003") << QByteArray();
    // The pokes skip the load repairs, so the descriptor itself has to turn vendor 17 and part 999
    // into 0.
    QTest::newRow("part index out of range reads 0")
        << NandPokes{{cb + kCbVendorIndex, 4, 17}, {cb + kCbPartIndex, 4, 999}} << head + Hex("00148003")
        << QByteArray();
}

// The buffers start out as 0x55, so a byte the writer leaves alone shows up in the comparison.
void TestNANDParam::busDescriptor()
{
    QFETCH(NandPokes, pokes);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, channels);
    cNANDParam param;
    ApplyPokes(param.Block(), pokes);
    QByteArray out(274, char(0x55));
    QByteArray names(cNANDParam::kDescriptorNamesSize, char(0x55));
    QCOMPARE(param.WriteBusDescriptors(out.data(), out.size(), names.data(), nullptr), 1u);
    QCOMPARE(out.left(head.size()).toHex(' '), head.toHex(' '));
    if (!channels.isEmpty()) {
        QCOMPARE(out.mid(16, channels.size()).toHex(' '), channels.toHex(' '));
        // The channel list has 256 bytes, from 16 to 271, and the part not used must be zero. The
        // number of channels follows at 272, which makes up the 274 bytes.
        QCOMPARE(out.mid(16 + channels.size(), 256 - channels.size()),
                 QByteArray(256 - channels.size(), '\0'));
        QCOMPARE(int(Block::Read<quint16>(out.constData(), 272)), channels.size() / 2);
    }
    // The names buffer holds two zero-terminated texts, the second one starting 16 bytes in.
    QCOMPARE(QByteArray(names.constData()), QByteArray("NAND Flash"));
    QCOMPARE(QByteArray(names.constData() + 16), QByteArray("Decode"));
    // The framework's slot writes the same descriptor.
    QByteArray again(274, '\0');
    // This buffer starts as zeros and the other as 0x55. That both end up equal over 274 bytes
    // shows that every byte of the descriptor is written.
    QCOMPARE(param.WriteBusDescriptor(nullptr, again.data(), again.size(), nullptr, 0), 1);
    QCOMPARE(again, out);
}

// The return value packs two counts: primary descriptors in the low 16 bits and secondary ones in
// the high 16 bits. 0x20001 is one primary and two secondary. They are written one after another,
// 274 bytes each, with the primary first.
void TestNANDParam::secondaryDescriptors()
{
    cNANDParam param;
    ApplyPokes(param.Block(),
               NandPokes{{kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, SecondaryEmmc}});
    QByteArray out(3 * 274, '\0');
    QByteArray secondaryNames(2 * cNANDParam::kDescriptorNamesSize, '\0');
    QCOMPARE(param.WriteBusDescriptors(out.data(), out.size(), nullptr, secondaryNames.data()), 0x20001u);
    ProbeChannelRecord emmc;
    // The record is copied out of the block bytes, so the expected descriptors come from the very
    // channels the settings hold.
    std::memcpy(&emmc, param.Block() + kEmmcChannelsOffset, sizeof emmc);
    DecodeDataSetting command{}, data{};
    char decoder[16] = {}, display[32] = {};
    BuildEmmcDecodeConfig(emmc, command, decoder, display, true);
    // Only the command descriptor supplies the two names, so the data call passes null for both.
    BuildEmmcDecodeConfig(emmc, data, nullptr, nullptr, false);
    QCOMPARE(out.mid(274, 274), QByteArray(reinterpret_cast<const char *>(&command), 274));
    QCOMPARE(out.mid(548, 274), QByteArray(reinterpret_cast<const char *>(&data), 274));
    QCOMPARE(QByteArray(secondaryNames.constData()), QByteArray(decoder));
    QCOMPARE(QByteArray(secondaryNames.constData() + 16), QByteArray(display));

    // A buffer short of the whole set gets nothing.
    QByteArray shortBuffer(3 * 274 - 1, char(0x55));
    // The space for the whole set is checked before anything is written; a buffer one byte short
    // returns 0 and keeps its filling.
    QCOMPARE(param.WriteBusDescriptors(shortBuffer.data(), shortBuffer.size(), nullptr, nullptr), 0u);
    QCOMPARE(shortBuffer, QByteArray(3 * 274 - 1, char(0x55)));
    // The logic-analyzer input has no descriptor; neither has a bus not decoded.
    param.SetWord(kSecondaryKindOffset, SecondaryLa);
    // The primary descriptor still counts when the secondary input gives none, so the result is 1.
    // With the primary switched off as well it drops to 0.
    QCOMPARE(param.WriteBusDescriptors(out.data(), out.size(), nullptr, nullptr), 1u);
    param.SetByte(kPrimaryOnOffset, 0);
    QCOMPARE(param.WriteBusDescriptors(out.data(), out.size(), nullptr, nullptr), 0u);
    param.SetWord(kSecondaryKindOffset, SecondarySd);
    // With the primary off, two descriptors' worth of space is enough, and the secondary pair is
    // counted without the low bit.
    QCOMPARE(param.WriteBusDescriptors(out.data(), 2 * 274, nullptr, nullptr), 0x20000u);
    QCOMPARE(param.WriteBusDescriptors(nullptr, 2 * 274, nullptr, nullptr), 0u);
}

// The flag column is the first output byte: 2 for the default probe at 2.4 GHz, and 0 once the
// remap flag is cleared or the rate drops to 1 GHz.
void TestNANDParam::probeChannelText_data()
{
    QTest::addColumn<NandPokes>("pokes");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("names"); // -1 none, else the secondary kind whose builder gives them

    QTest::newRow("no secondary, slot B at 2.4 GHz") << NandPokes{} << 2 << true << -1;
    QTest::newRow("no secondary, slot A") << kNoRemap << 0 << true << -1;
    QTest::newRow("no secondary, 1 GHz")
        << NandPokes{{kSampleRateOffset, -8, 1000000000.0}} << 0 << true << -1;
    QTest::newRow("SD") << NandPokes{{kSecondaryOnOffset, 1, 1}} << 2 << true << int(SecondarySd);
    QTest::newRow("eMMC") << NandPokes{{kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, 1}} << 2 << true
                          << int(SecondaryEmmc);
    QTest::newRow("logic analyzer") << NandPokes{{kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, 2}}
                                    << 2 << true << int(SecondaryLa);
    // Kind 9 makes the call fail, yet the flag byte is still written and the name list is left
    // empty.
    QTest::newRow("unknown kind") << NandPokes{{kSecondaryOnOffset, 1, 1}, {kSecondaryKindOffset, 4, 9}} << 2
                                  << false << -1;
}

// The expected bytes come from the same name builders that serve the secondary inputs, so the test
// checks which builder and which record are chosen and not the wording of the names.
void TestNANDParam::probeChannelText()
{
    QFETCH(NandPokes, pokes);
    QFETCH(int, flag);
    QFETCH(bool, result);
    QFETCH(int, names);
    cNANDParam param;
    ApplyPokes(param.Block(), pokes);
    QByteArray out(1024, char(0x55));
    QCOMPARE(param.WriteProbeChannelText(out.data(), out.size()), result);
    QCOMPARE(int(quint8(out[0])), flag);
    // Filled like the real output, so the comparison of the whole buffer also shows that nothing
    // is written behind the names.
    QByteArray expected(1024, char(0x55));
    auto *e = reinterpret_cast<quint8 *>(expected.data());
    if (names == SecondarySd || names == SecondaryEmmc) {
        ProbeChannelRecord record;
        std::memcpy(&record, param.Block() + (names == SecondarySd ? kSdChannelsOffset : kEmmcChannelsOffset),
                    sizeof record);
        QVERIFY(names == SecondarySd ? BuildSdChannelNames(record, e, expected.size())
                                     : BuildEmmcChannelNames(record, e, expected.size()));
    } else if (names == SecondaryLa) {
        LaChannelRecord record;
        std::memcpy(&record, param.Block() + kLaChannelsOffset, sizeof record);
        QVERIFY(BuildLaChannelNames(record, e, expected.size()));
    } else {
        // Without names the list is a single zero byte behind the flag.
        e[1] = 0;
    }
    // Byte 0 is left out, since the builders know nothing of the flag and it was compared on its
    // own above.
    QCOMPARE(out.mid(1).toHex(), expected.mid(1).toHex());
    // One byte cannot hold both the flag and the zero that ends an empty list, so the call is
    // refused.
    QVERIFY(!param.WriteProbeChannelText(out.data(), 1));
    QVERIFY(!param.WriteProbeChannelText(nullptr, 1024));
}

// Most bad values go back to the field's default; only a few are moved to the nearest limit. Rows
// marked as kept hold values at or inside the limits, so the repairs cannot grow too eager
// unnoticed.
void TestNANDParam::storedFieldsRepaired_data()
{
    QTest::addColumn<NandPokes>("pokes");
    QTest::addColumn<NandExpected>("expected");

    // A flag byte that is neither 0 nor 1 takes its own default and is not read as on: 7 becomes 1
    // where the default is on, and 9 becomes 0 where it is off.
    QTest::newRow("flags other than 0 or 1")
        << NandPokes{{kIncludeWaveformOffset, 1, 7},     {kPrimaryOnOffset, 1, 2}, {kTriggerOnOffset, 1, 9},
                     {kRemoveReadStatusOffset, 1, 0x80}, {cb + kCbCe2On, 1, 3},    {cb + kCbProbeSlotA, 1, 4},
                     {cb + kCbSingleRb, 1, 0xFF}}
        << NandExpected{{kIncludeWaveformOffset, Hex("01")}, {kPrimaryOnOffset, Hex("01")},
                        {kTriggerOnOffset, Hex("00")},       {kRemoveReadStatusOffset, Hex("01")},
                        {cb + kCbCe2On, Hex("00")},          {cb + kCbProbeSlotA, Hex("01")},
                        {cb + kCbSingleRb, Hex("00")}};
    QTest::newRow("flags kept") << NandPokes{{kTriggerOnOffset, 1, 1}, {cb + kCbCe34On, 1, 1}}
                                << NandExpected{{kTriggerOnOffset, Hex("01")}, {cb + kCbCe34On, Hex("01")}};
    QTest::newRow("secondary kind and pages")
        << NandPokes{{kSecondaryKindOffset, 4, 3},
                     {kEmmcChannelPageOffset, 4, -1},
                     {kSdChannelPageOffset, 4, 2}}
        << NandExpected{{kSecondaryKindOffset, Hex("00000000 00000000 02000000")}};
    QTest::newRow("mode") << NandPokes{{kNandModeOffset, 4, 1}}
                          << NandExpected{{kNandModeOffset, Hex("03000000")}};
    // A count that is too large is cut to the seven places available, whereas a negative count
    // becomes 0 and a data count of 9 returns to its default 0.
    QTest::newRow("more than seven commands")
        << NandPokes{{kTrigCmdCountOffset, 4, 40}} << NandExpected{{kTrigCmdCountOffset, Hex("07000000")}};
    QTest::newRow("negative command count")
        << NandPokes{{kTrigCmdCountOffset, 4, -3}} << NandExpected{{kTrigCmdCountOffset, Hex("00000000")}};
    QTest::newRow("data count") << NandPokes{{kTrigDataCountOffset, 4, 9}}
                                << NandExpected{{kTrigDataCountOffset, Hex("00000000")}};
    // Only the units 0 and 1 exist, so 2 returns to milliseconds.
    QTest::newRow("busy unit") << NandPokes{{kBusyTimeUnitOffset, 4, 2}}
                               << NandExpected{{kBusyTimeUnitOffset, Hex("00000000")}};
    QTest::newRow("busy time not a number")
        << NandPokes{{kBusyTimeOffset, 8, kNaN}} << NandExpected{{kBusyTimeOffset, Hex("0000000000406F40")}};
    QTest::newRow("busy time negative")
        << NandPokes{{kBusyTimeOffset, 8, -1.0}} << NandExpected{{kBusyTimeOffset, Hex("0000000000406F40")}};
    QTest::newRow("busy time kept") << NandPokes{{kBusyTimeOffset, 8, 1.5}}
                                    << NandExpected{{kBusyTimeOffset, Hex("000000000000F83F")}};
    // A period must be finite and above 0. Zero and infinity return to 4.0 and 1.0, which keeps
    // later divisions by them meaningful.
    QTest::newRow("periods") << NandPokes{{kClockPeriodNsOffset, 8, 0.0},
                                          {kSamplePeriodNsOffset, 8, std::numeric_limits<double>::infinity()}}
                             << NandExpected{
                                    {kClockPeriodNsOffset, Hex("0000000000001040 000000000000F03F")}};
    QTest::newRow("data length") << NandPokes{{kFilterDataLengthOffset, 4, 40000},
                                              {kFilterDataLengthIndexOffset, 4, 10}}
                                 << NandExpected{{kFilterDataLengthOffset, Hex("FE7F0000")},
                                                 {kFilterDataLengthIndexOffset, Hex("09000000")}};
    // Limits from 0 to 400 are kept, so 330 stays as 0x14A while 401 and -1 return to 270 and 195.
    // Each limit is judged by itself. The copy returns to 270, and its second entry stays 360
    // although the limit it mirrors is now 330.
    QTest::newRow("supply limits") << NandPokes{{cb + kCbVddRange, 4, 401},
                                                {cb + kCbVddRange + 12, 4, -1},
                                                {cb + kCbVddRange + 4, 4, 330},
                                                {kVddLimitCopyOffset, 4, 9}}
                                   << NandExpected{
                                          {cb + kCbVddRange, Hex("0E010000 4A010000 AA000000 C3000000")},
                                          {kVddLimitCopyOffset, Hex("0E010000 68010000 AA000000 C3000000")}};
    // Vendor 11 and part 65 are each one past the last valid index; the row below keeps 10 and 64.
    QTest::newRow("vendor and part") << NandPokes{{cb + kCbVendorIndex, 4, 11}, {cb + kCbPartIndex, 4, 65}}
                                     << NandExpected{{cb + kCbVendorIndex, Hex("00000000 00000000")}};
    QTest::newRow("custom part 64 kept")
        << NandPokes{{cb + kCbVendorIndex, 4, 10}, {cb + kCbPartIndex, 4, 64}}
        << NandExpected{{cb + kCbVendorIndex, Hex("0A000000 40000000")}};
    QTest::newRow("timing steps") << NandPokes{{cb + kCbTReaStep, 4, 32}, {cb + kCbTDqsqStep, 4, -2}}
                                  << NandExpected{{cb + kCbTReaStep, Hex("05000000 00000000")}};
    // Exactly one of the two width words may be 1. Both set, or a word such as 5, brings back x8.
    QTest::newRow("both widths") << NandPokes{{cb + kCbBusX16, 4, 1}}
                                 << NandExpected{{cb + kCbBusX8, Hex("01000000 00000000")}};
    QTest::newRow("width word") << NandPokes{{cb + kCbBusX8, 4, 0}, {cb + kCbBusX16, 4, 5}}
                                << NandExpected{{cb + kCbBusX8, Hex("01000000 00000000")}};
    // Channel numbers run from 0 to 63. A bad one returns to the default of its own place, here 2,
    // 9, 20 and 0, and the neighbours are not touched.
    QTest::newRow("channels") << NandPokes{{cb + kCbIoChannel + 8, 4, 64},
                                           {cb + kCbControlChannels + 4, 4, -1},
                                           {cb + kCbCe4Channels + 4, 4, 1000},
                                           {cb + kCbFirstIoChannel, 4, 70}}
                              << NandExpected{{cb + kCbIoChannel + 8, Hex("02000000")},
                                              {cb + kCbControlChannels + 4, Hex("09000000")},
                                              {cb + kCbCe4Channels + 4, Hex("14000000")},
                                              {cb + kCbFirstIoChannel, Hex("00000000")}};
    QTest::newRow("row cycles") << NandPokes{{kRowCyclesOffset, 4, 5}}
                                << NandExpected{{kRowCyclesOffset, Hex("00000000")}};
    // An entry has the field in its high half and the bit in its low half. 0x00020005 is field 2,
    // bit 5 and stays. Field 8, bit 32 and the value -7 are out of range and become -1. A field
    // width of 33 bits becomes 0, while 12 is kept.
    QTest::newRow("row map") << NandPokes{{kRowBitMapOffset, 4, 0x00020005},
                                          {kRowBitMapOffset + 4, 4, 0x00080000},
                                          {kRowBitMapOffset + 8, 4, 0x00010020},
                                          {kRowBitMapOffset + 12, 4, -7},
                                          {kRowFieldBitsOffset, 4, 33},
                                          {kRowFieldBitsOffset + 4, 4, 12}}
                             << NandExpected{{kRowBitMapOffset, Hex("05000200 FFFFFFFF FFFFFFFF FFFFFFFF")},
                                             {kRowFieldBitsOffset, Hex("00000000 0C000000")}};
    QTest::newRow("sample rate 0") << NandPokes{{kSampleRateOffset, -8, 0}}
                                   << NandExpected{{kSampleRateOffset, Hex("00180D8F00000000")}};
}

// The bad values are poked into one object and loaded into another, because the repairs happen
// during the load and not in the source.
void TestNANDParam::storedFieldsRepaired()
{
    QFETCH(NandPokes, pokes);
    QFETCH(NandExpected, expected);
    cNANDParam source;
    ApplyPokes(source.Block(), pokes);
    cNANDParam param;
    QVERIFY(param.LoadBlock(source.Block(), kParamSize));
    for (const NandBytesAt &e : expected)
        QCOMPARE(BlockOf(param).mid(e.offset, e.bytes.size()).toHex(' '), e.bytes.toHex(' '));
}

// Feeds random contents through everything that reads a block, to show that a load leaves every
// field within its limits.
void TestNANDParam::garbageBlocksLoad()
{
    // The fixed seed gives the same blocks on each run, so a failing round can be repeated.
    QRandomGenerator random(46);
    for (int round = 0; round < 100; ++round) {
        QByteArray stored(kParamSize, '\0');
        for (int i = 0; i < kParamSize; i += 4)
            Block::Write<quint32>(reinterpret_cast<quint8 *>(stored.data()), i, random.generate());
        // Doubles that are numbers of any size, or not numbers at all.
        for (int offset : {kBusyTimeOffset, kClockPeriodNsOffset, kSamplePeriodNsOffset})
            Block::Write<quint64>(reinterpret_cast<quint8 *>(stored.data()), offset, random.generate64());
        // A valid header replaces the random one; otherwise the load could be refused for its size
        // word and the repairs would not be reached.
        cNANDParam header;
        stored.replace(0, ProtocolConfigBlock::kHeaderSize,
                       BlockOf(header).left(ProtocolConfigBlock::kHeaderSize));
        // Set after the header copy so that the copy cannot overwrite it; the random version
        // spreads the rounds over the column layouts.
        stored[kRowLayoutVersionOffset] = char(random.bounded(256));
        NandModuleFixture f;
        QVERIFY(f.entry.loadParamBlock(&f.module, stored.constData(), stored.size()));
        const cNANDParam &param = *f.Param();
        // No text runs past its field.
        for (int i = 0; i < kCommandTexts; ++i)
            QVERIFY(param.CommandText(i).size() < kCommandTextSize);
        QVERIFY(f.Decoder()->CodeTexts().size() <= kCommandTexts);
        // The names and ranges have 16 bytes each, and the last byte must be the closing zero.
        for (int i = 0; i < kRowFields; ++i) {
            QCOMPARE(param.Byte(kRowFieldNameOffset + 16 * i + 15), quint8(0));
            QCOMPARE(param.Byte(kRowFieldRangeOffset + 16 * i + 15), quint8(0));
        }
        QVERIFY(param.TrigCmdCount() >= 0 && param.TrigCmdCount() <= 7);
        QVERIFY(param.RowCycles() >= 0 && param.RowCycles() <= 4);
        // The accessor is compared with the raw word, so the load must have repaired the block
        // itself. A limit applied only on reading would fail here. The supply limits are checked
        // in the same way below.
        QVERIFY(param.VendorIndex() == param.CbInt(kCbVendorIndex));
        QVERIFY(param.PartIndex() == param.CbInt(kCbPartIndex));
        QVERIFY(std::isfinite(param.ClockPeriodNs()) && param.ClockPeriodNs() > 0);
        QVERIFY(std::isfinite(param.BusyTime()) && param.BusyTime() >= 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(param.VddRange(i), param.CbInt(kCbVddRange + 4 * i));
        for (int i = 0; i < kRowBitMapEntries; ++i) {
            const qint32 entry = param.RowBitMap(i);
            QVERIFY(entry == -1 || ((entry >> 16) < kRowFields && (entry & 0xFFFF) < 32));
        }
        QByteArray block;
        // Random switches may or may not arm a trigger, so only the size of the result is compared
        // and not its sign.
        QCOMPARE(qAbs(f.entry.buildConfigBlock(&f.module, 0x12349878u, &block)), 476);
        QCOMPARE(block.size(), kConfigSize);
        QVERIFY(block[kConfigObjectOffset] >= 0 && block[kConfigObjectOffset] <= 7);
        QByteArray text(1024, '\0');
        param.WriteProbeChannelText(text.data(), text.size());
        QByteArray descriptors(3 * 274, '\0');
        param.WriteBusDescriptors(descriptors.data(), descriptors.size(), nullptr, nullptr);
        // Covers a plain index, an unknown code with all its bits set, a chip mask past the table
        // and a random number. The texts are not compared; the calls only have to return.
        for (qint64 v : {qint64(0), qint64(0x1FF00), qint64(0x8001F), qint64(random.generate())})
            f.entry.codeName(&f.module, v);
    }
}

// The table has 64 entries, and the checks use the first, the last and an index just outside on
// either side.
void TestNANDParam::busyTableTexts()
{
    cNANDParam param;
    ApplyPokes(param.Block(),
               NandPokes{{cb + kCbBusyCommandBytes, 1, 0x10}, {cb + kCbBusyCommandBytes + 63, 1, 0x60}});
    // Copies no closing zero, so it relies on the field behind the text being zero already, as it
    // is in fresh settings for the two short texts.
    auto text = [&param](int offset, const QByteArray &value) {
        std::memcpy(param.Block() + offset, value.constData(), size_t(value.size()));
    };
    text(cb + kCbBusyNames, "PROGRAM");
    text(cb + kCbBusyTimeTexts, "700");
    // A text filling its field: read up to the field's end less one.
    text(cb + kCbBusyNames + 63 * 32, QByteArray(32, 'N'));
    QCOMPARE(param.BusyCommandByte(0), quint8(0x10));
    QCOMPARE(param.BusyCommandByte(63), quint8(0x60));
    QCOMPARE(param.BusyName(0), QString("PROGRAM"));
    QCOMPARE(param.BusyTimeText(0), QString("700"));
    // The field holds 32 letters and no terminator, and the text read is 31 long: the last byte is
    // given up so that reading cannot run on past the field.
    QCOMPARE(param.BusyName(63), QString(31, 'N'));
    QCOMPARE(param.BusyTimeText(1), QString());
    // Outside the table: nothing, and nothing read past the block.
    QCOMPARE(param.BusyCommandByte(64), quint8(0));
    QCOMPARE(param.BusyName(64), QString());
    QCOMPARE(param.BusyTimeText(-1), QString());
}

// The poked values are all within their limits, so the load has nothing to repair and the reopened
// block must match the saved one byte for byte.
void TestNANDParam::roundTrip()
{
    cNANDParam edited;
    ApplyPokes(edited.Block(), NandPokes{{kRowLayoutVersionOffset, 1, 33},
                                         {kTriggerOnOffset, 1, 1},
                                         {kBusyCheckOnOffset, 1, 1},
                                         {kBusyOptionsSetOffset, 1, 1},
                                         {kBusyTimeOffset, 8, 12.5},
                                         {kBusyTimeUnitOffset, 4, 1},
                                         {cb + kCbCe2On, 1, 1},
                                         {cb + kCbVendorIndex, 4, 4},
                                         {cb + kCbPartIndex, 4, 12},
                                         {kRowCyclesOffset, 4, 3},
                                         {kRowBitMapOffset, 4, 0x00010007}});
    edited.SetCommandText(0, "PAGE READ");
    QByteArray saved(kParamSize, '\0');
    // GetBlock returns the number of bytes stored, which is the full block size when the buffer is
    // large enough.
    QCOMPARE(edited.GetBlock(saved.data(), saved.size()), kParamSize);
    cNANDParam reopened;
    QVERIFY(reopened.LoadBlock(saved.constData(), saved.size()));
    QCOMPARE(BlockOf(reopened).toHex(), saved.toHex());
    QByteArray a, b;
    // Both builds get the same first argument, so a difference could come only from the settings.
    // The armed busy check makes the result positive.
    QCOMPARE(edited.BuildConfigBlock(0, &a), 476);
    QCOMPARE(reopened.BuildConfigBlock(0, &b), 476);
    QCOMPARE(a, b);
}

// The same refusal as in refusedBlockKeepsLayout, but on the settings object alone, without a
// module around it.
void TestNANDParam::largerBlockRefused()
{
    cNANDParam param;
    // The trigger switch differs from the default here, so a refused load that reset the settings
    // or copied part of the larger block would show in the comparison.
    ApplyPokes(param.Block(), NandPokes{{kTriggerOnOffset, 1, 1}});
    const QByteArray before = BlockOf(param);
    cNANDParam other;
    QByteArray larger = BlockOf(other) + QByteArray(8, '\0');
    // The size word must match the new length, so that the block is turned down for being too
    // large and not for disagreeing with itself.
    Block::Write<qint32>(reinterpret_cast<quint8 *>(larger.data()), 0, larger.size());
    QVERIFY(!param.LoadBlock(larger.constData(), larger.size()));
    QCOMPARE(BlockOf(param), before);
}

void TestNANDParam::olderBlockTakesDefaultsPastItsEnd_data()
{
    QTest::addColumn<int>("storedSize");
    // Stored forms that end before the command texts, inside the row
    // fields, and just before the row-address switch.
    QTest::newRow("before the texts") << kCommandTextsOffset;
    // 40 bytes hold ten whole entries of the row map, so entries 0 to 9 are stored and the rest
    // have to come from the defaults.
    QTest::newRow("inside the row map") << kRowBitMapOffset + 40;
    QTest::newRow("before the last byte") << kRowAddrDetailsOffset;
}

// Cuts a block short the way an earlier, smaller form would be stored, then checks that the stored
// part is taken over and the tail is filled in.
void TestNANDParam::olderBlockTakesDefaultsPastItsEnd()
{
    QFETCH(int, storedSize);
    cNANDParam source;
    // The trigger switch lies before all the chosen ends, so it must survive in each row. Row map
    // entry 0, field 1 bit 2, survives only when the stored part reaches into the map.
    ApplyPokes(source.Block(), NandPokes{{kTriggerOnOffset, 1, 1}, {kRowBitMapOffset, 4, 0x00010002}});
    QByteArray stored = BlockOf(source).left(storedSize);
    // The size word is lowered to the cut length, since a block has to state its own size.
    Block::Write<qint32>(reinterpret_cast<quint8 *>(stored.data()), 0, stored.size());
    cNANDParam param;
    QVERIFY(param.LoadBlock(stored.constData(), stored.size()));
    QCOMPARE(param.StoredEnd(), storedSize);
    QVERIFY(param.TriggerOn());
    const cNANDParam defaults;
    // Everything past the stored end is as a new page has it: the row map
    // unused rather than every bit in field 0.
    const QByteArray loaded = BlockOf(param);
    QCOMPARE(loaded.mid(storedSize), BlockOf(defaults).mid(storedSize));
    // The start index is rounded up to the first entry wholly past the stored end: (40 + 3) / 4 =
    // 10. A negative start, possible when the block ends before the map, leaves the loop at once;
    // the comparison of the whole tail above covers that case.
    for (int i = (storedSize - kRowBitMapOffset + 3) / 4; i >= 0 && i < kRowBitMapEntries; ++i)
        QCOMPARE(param.RowBitMap(i), -1);
    QCOMPARE(param.RowBitMap(0), storedSize > kRowBitMapOffset ? 0x00010002 : -1);
}

// The generated moc source is included below because a class with Q_OBJECT is defined in this
// source file and not in a header; without it the link would lack the class's meta-object.
LUMIDEX_TEST_MAIN(TestNANDParam)
#include "TestNANDParam.moc"
