// The UHS-II settings: the defaults of the stored block, the repairs of a
// stored block, the 679-byte device configuration block byte by byte, the
// busy counts, the lane column texts, the custom probe's channel text and bus
// descriptor, and the module's table row.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITexts.h"
#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/ui/UHSIIModule.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/cCustNANDData.h"
#include "trigger/core/ProtocolTrigBlock.h"
#include "waveform/core/DecodeDataSetting.h"

#include <QMetaType>
#include <QRandomGenerator>
#include <QVector>
#include <QtTest>

#include <cstring>
#include <vector>

using namespace UHSIILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A setting written straight into the block: {offset, width in bytes, value}.
struct UHSIIPoke
{
    // Byte offset from the start of the stored block. Neither this nor the width is checked
    // against the block size, so a row has to keep offset plus width inside kParamSize.
    int offset;
    // A width of 1, 2 or 4 is written as such, and any other number is taken as 8 bytes.
    int width;
    // Cut to the width when written. With width 8 a value of -1 therefore fills eight bytes with
    // FF, and with width 4 the rows write 0xFFFFFFFF for a stored -1.
    qint64 value;
};
using UHSIIPokes = QVector<UHSIIPoke>;

// Bytes expected at an offset of a built block.
struct UHSIIBytesAt
{
    // Offset within the built 679-byte block, not within the settings block that UHSIIPoke
    // addresses.
    int offset;
    // The length of this array sets how many bytes are compared, so a row checks a few bytes of a
    // field or a whole region without a separate count.
    QByteArray bytes;
};
using UHSIIExpected = QVector<UHSIIBytesAt>;
} // namespace

// The macro specializes a Qt template and has to stand at global scope, which is why the unnamed
// namespace closes before it and opens again after it. Without the declarations QtTest could not
// carry these lists as table columns.
Q_DECLARE_METATYPE(UHSIIPokes)
Q_DECLARE_METATYPE(UHSIIExpected)

namespace {
// Takes hex digits with or without spaces. Since the spaces are dropped, string literals split
// over several source lines may join without a space between them.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Writes the settings past the setters and past the checks of a load, so a row can also plant
// values that a load would change. The pokes run in list order and a later one wins: a list that
// sets the probe kind to 1 and is extended with kind 7 ends with 7.
void ApplyPokes(cUHSIIParam &param, const UHSIIPokes &pokes)
{
    quint8 *b = param.Block();
    for (const UHSIIPoke &p : pokes) {
        if (p.width == 1)
            b[p.offset] = quint8(p.value);
        else if (p.width == 2)
            Block::Write<quint16>(b, p.offset, quint16(p.value));
        else if (p.width == 4)
            Block::Write<quint32>(b, p.offset, quint32(p.value));
        else
            Block::Write<quint64>(b, p.offset, quint64(p.value));
    }
}

// Takes a deep copy, so a snapshot made before a call stays as it was when the call changes the
// settings.
QByteArray BlockOf(const cUHSIIParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

// Start of each of the six condition records in the settings block. The tests walk this table to
// fill or check the scratch head that every record begins with.
const int kConditionOffsets[kConditionCount] = {kDcmdConditionOffset, kCcmdConditionOffset,
                                                kMsgConditionOffset,  kResConditionOffset,
                                                kSdCommandConditionOffset, kSdResponseConditionOffset};

// The entries the enabled records pack on their own, for comparison.
QByteArray PackedAlone(const QByteArray &block, int *count)
{
    // Packing works on a copy, so whatever it writes into the records does not reach the settings
    // under test. The result always has room for kMaxConfigEntries entries; the caller uses the
    // first count of them and the rest stay zero.
    QByteArray copy = block;
    UHSIITrigConditions conditions(reinterpret_cast<quint8 *>(copy.data()));
    QByteArray entries(kMaxConfigEntries * kConfigEntrySize, '\0');
    *count = conditions.PackEnabled(reinterpret_cast<quint8 *>(entries.data()), kMaxConfigEntries);
    return entries;
}

// Base list for rows with conditions. An enabled condition adds its entries when this flag is set
// as well; with the flag at 0 the entry area stays zero.
const UHSIIPokes kTriggerOn{{kTriggerOnOffset, 1, 1}};
} // namespace

// Each test builds its own settings object, so no test depends on the settings another one left.
// What they share is the encoder installed before the first of them.
class TestUHSIIParam : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot before the first test function, so the encoder is in place before any
    // test builds a configuration block.
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }

    // QtTest pairs a slot with the one of the same name ending in _data: that one fills the table,
    // then the test runs once for each row. A renamed test needs its _data slot renamed with it,
    // or it loses its rows.
    void defaults_data();
    void defaults();
    void defaultChannelBlocksAndConditions();
    void configBlock_data();
    void configBlock();
    void conditionEntries_data();
    void conditionEntries();
    void busyCount_data();
    void busyCount();
    void fieldName_data();
    void fieldName();
    void moduleRow();
    void probeChannelText_data();
    void probeChannelText();
    void busDescriptor_data();
    void busDescriptor();
    void storedFieldsRepaired_data();
    void storedFieldsRepaired();
    void garbageBlocksLoad();
    void roundTrip();
    void largerBlockRefused();
};

void TestUHSIIParam::defaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");
    // The rows read raw offsets instead of the named constants, so moving a field in the layout
    // header fails here even when all the code agrees on the new place. That matters because the
    // block is a stored format.
    QTest::newRow("size") << 0 << 4 << qint64(15520);
    QTest::newRow("byte 8") << 8 << 1 << qint64(1);
    QTest::newRow("threshold") << 10 << 2 << qint64(1600);
    QTest::newRow("sample rate") << 16 << 8 << qint64(2000000000);
    QTest::newRow("waveform flag") << 28 << 1 << qint64(0);
    QTest::newRow("word 32") << 32 << 8 << qint64(0);
    QTest::newRow("word 40") << 40 << 8 << qint64(0);
    // The test masks this row to bits 0-3 and the next to bits 0-2, so the higher bits of both
    // bytes are not pinned here.
    QTest::newRow("flag bits 0-3") << 48 << 1 << qint64(1);
    QTest::newRow("mode flags 0-2") << 56 << 1 << qint64(7);
    QTest::newRow("byte 240") << 240 << 1 << qint64(1);
    QTest::newRow("word 244") << 244 << 4 << qint64(0);
    QTest::newRow("custom probe used") << 248 << 1 << qint64(0);
    QTest::newRow("custom probe kind") << 252 << 4 << qint64(0);
    QTest::newRow("word 264") << 264 << 4 << qint64(50);
    // An eight-byte row covers eight one-byte flags at once: 400-407 here, 408-415 and 416-423 in
    // the next two. One flag that is not zero fails its row.
    QTest::newRow("log filter, checks, enables") << 400 << 8 << qint64(0);
    QTest::newRow("enables 408-415") << 408 << 8 << qint64(0);
    QTest::newRow("enables, VDD checks") << 416 << 8 << qint64(0);
    QTest::newRow("reserved 424-427") << 424 << 4 << qint64(0);
    QTest::newRow("VDD2 low") << 428 << 4 << qint64(170);
    QTest::newRow("VDD2 high") << 432 << 4 << qint64(195);
    QTest::newRow("VDD1 low") << 436 << 4 << qint64(270);
    QTest::newRow("VDD1 high") << 440 << 4 << qint64(360);
    // A busy limit is a value with a unit, where 0 is ps, 1 ns, 2 us, 3 ms and 4 s. The default
    // pair 10 and 3 is thus 10 ms, the same for all three commands.
    QTest::newRow("CMD18 value") << 444 << 4 << qint64(10);
    QTest::newRow("CMD18 unit") << 448 << 4 << qint64(3);
    QTest::newRow("CMD25 value") << 452 << 4 << qint64(10);
    QTest::newRow("CMD25 unit") << 456 << 4 << qint64(3);
    QTest::newRow("CMD38 value") << 460 << 4 << qint64(10);
    QTest::newRow("CMD38 unit") << 464 << 4 << qint64(3);
    QTest::newRow("data-length limit") << 468 << 4 << qint64(32767);
    QTest::newRow("response choice") << 15508 << 4 << qint64(0);
    QTest::newRow("unchanged") << 15512 << 1 << qint64(1);
    // Reads the flag at 15512 together with the seven bytes after it, up to the block's end at
    // 15520. The value 1 means the flag is set and the seven others are zero, as the low byte
    // comes first.
    QTest::newRow("reserved tail") << 15512 << 8 << qint64(1);
}

void TestUHSIIParam::defaults()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);
    cUHSIIParam param;
    // Whatever the block held, the defaults replace it.
    std::memset(param.Block() + 8, 0xA5, kParamSize - 8);
    // The fill before this call starts at byte 8, so the size word at offset 0 is kept. Any later
    // field that SetDefaults forgot would still read as A5 bytes and fail its row.
    param.SetDefaults();
    const quint8 *b = param.Block();
    qint64 read = 0;
    if (width == 1)
        read = b[offset];
    else if (width == 2)
        read = Block::Read<quint16>(b, offset);
    else if (width == 4)
        read = Block::Read<quint32>(b, offset);
    else
        read = qint64(Block::Read<quint64>(b, offset));
    // At these two offsets the default is stated for the low bits alone: 0x0F keeps bits 0-3 and
    // 0x07 keeps bits 0-2.
    if (offset == 48 || offset == 56)
        read &= offset == 48 ? 0x0F : 0x07;
    QCOMPARE(read, value);
}

void TestUHSIIParam::defaultChannelBlocksAndConditions()
{
    cUHSIIParam param;
    QVERIFY(param.HighRateMode());
    QVERIFY(param.Unchanged());
    QCOMPARE(param.LogDataLengthLimit(), 32767u);
    LaChannelRecord custom;
    // Copied out rather than read through a cast pointer, so the record's alignment within the
    // byte block does not matter.
    std::memcpy(&custom, param.Block() + kCustomChannelsOffset, sizeof custom);
    QCOMPARE(int(custom.head.iThreshold), 1600);
    QCOMPARE(int(custom.head.iProbeSlot), int(ChannelRecordHead::SlotB));
    // The first four map entries are channels 40 to 43 and 255 marks an entry without a channel.
    // The custom LA text of the probe test starts from the same four, as 28 29 2A 2B in hex.
    for (int i = 0; i < LaChannelRecord::kMapEntries; ++i)
        QCOMPARE(int(custom.u16Map[i]), i < 4 ? 40 + i : 255);
    cCustNANDData nand;
    SetDefaultNandChannels(nand);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()) + kNandChannelsOffset, kNandChannelsSize),
             QByteArray(nand.constData(), kNandChannelsSize));
    // The records as their own reset leaves them, on a block of zeros.
    QByteArray zeros(kParamSize, '\0');
    UHSIITrigConditions fresh(reinterpret_cast<quint8 *>(zeros.data()));
    fresh.SetDefaults();
    // One comparison covers everything from the CCMD record through the four bytes of the response
    // choice, so bytes lying between the records have to match too.
    QCOMPARE(BlockOf(param).mid(kCcmdConditionOffset, kResponseChoiceOffset + 4 - kCcmdConditionOffset),
             zeros.mid(kCcmdConditionOffset, kResponseChoiceOffset + 4 - kCcmdConditionOffset));
}

void TestUHSIIParam::configBlock_data()
{
    QTest::addColumn<UHSIIPokes>("pokes");
    QTest::addColumn<quint32>("selector");
    QTest::addColumn<int>("result");
    QTest::addColumn<UHSIIExpected>("expected");
    const quint32 normal = 0x12349878u - 1; // any value but the two monitor ones
    // These 40 bytes fill offsets 8 to 47: ten channel numbers, then FF for the thirty places
    // without a channel. Without high-rate mode the same ten numbers are four higher, 14 to 1D.
    const QByteArray highRate = Hex("10 11 12 13 14 15 16 17 18 19") + QByteArray(30, char(0xFF));
    // The 47 bytes from 137 to 183: check flags and busy counts up to 149, then two groups of
    // three words for VDD2 and VDD1, the data-length limit at 162 and the log filter word at 166.
    // A supply check that is off has the window 0000 to FFFF and a zero third word.
    const QByteArray defaultPart = Hex("07 00 00 00 00 00 00 00 00 00 00 00 00"
                                       "00 00 FF FF 00 00 00 00 FF FF 00 00"
                                       "FF 7F 00 00 80 0A") +
                                   QByteArray(16, '\0');
    // The size of the result is the block length and its sign tells whether anything can trigger:
    // -679 with no check on and no condition entry, 679 otherwise. Log filters and the length
    // limit do not count as triggers, as their rows show.
    QTest::newRow("defaults") << UHSIIPokes{} << normal << -679
                              << UHSIIExpected{{0, QByteArray(8, '\0')},
                                               {8, highRate},
                                               {137, defaultPart},
                                               {184, QByteArray(495, '\0')}};
    QTest::newRow("without high-rate mode") << UHSIIPokes{{kModeFlagsOffset, 1, 6}} << normal << -679
                                            << UHSIIExpected{{8, Hex("14 15 16 17 18 19 1A 1B 1C 1D")},
                                                             {18, QByteArray(30, char(0xFF))}};
    // Each filter has two bits in the word at 166. A filter that is on gives 01, so all six give
    // 0x0555. One that is off gives 00 for the first three and 10 for the last three, which makes
    // the default 0x0A80.
    QTest::newRow("every log filter") << UHSIIPokes{{400, 1, 1}, {401, 1, 1}, {402, 1, 1},
                                                    {403, 1, 1}, {404, 1, 1}, {405, 1, 1}}
                                      << normal << -679 << UHSIIExpected{{166, Hex("55 05")}};
    // The first and last filters are on: bit 0 for the first, bits 7 and 9 for the fourth and
    // fifth being off, bit 10 for the sixth. That is 0x0681, stored low byte first as 81 06.
    QTest::newRow("SYN and EIDL filtered") << UHSIIPokes{{400, 1, 1}, {405, 1, 1}} << normal << -679
                                           << UHSIIExpected{{166, Hex("81 06")}};
    // Limits are in hundredths of a volt and scaled to 12 bits over 4.00 V, then shifted up four
    // bits. 270 * 4096 / 400 is 2764.8, cut to 2764 or 0xACC, stored as 0xACC0; 360 gives 3686 or
    // 0xE66, stored as 0xE660. The VDD2 window stays fully open.
    QTest::newRow("VDD1 270 / 360") << UHSIIPokes{{kVdd1CheckOffset, 1, 1}} << normal << 679
                                    << UHSIIExpected{{150, Hex("00 00 FF FF 00 00")},
                                                     {156, Hex("C0 AC 60 E6 10 27")}};
    // The same scale: 170 gives 1740 or 0x6CC, and 195 gives 1996 or 0x7CC. VDD2 comes first in
    // the block, at 150, and VDD1 follows at 156.
    QTest::newRow("VDD2 170 / 195") << UHSIIPokes{{kVdd2CheckOffset, 1, 1}} << normal << 679
                                    << UHSIIExpected{{150, Hex("C0 6C C0 7C 10 27")},
                                                     {156, Hex("00 00 FF FF 00 00")}};
    // 4.00 V scales to 4096, one more than 12 bits hold. The result has to stop at 0xFFF, stored
    // as 0xFFF0; a wrap to 0 would put the upper limit below the lower one.
    QTest::newRow("VDD1 at 4.00 V saturates") << UHSIIPokes{{kVdd1CheckOffset, 1, 1}, {kVdd1HighOffset, 4, 400}}
                                              << normal << 679 << UHSIIExpected{{158, Hex("F0 FF")}};
    // 10 ms at 2 GS/s is 20,000,000 samples. The count is in units of 256 samples, so 78125 or
    // 0x01312D, stored low byte first at 139. Byte 138 holds the check bits, with 0x02 for this
    // one.
    QTest::newRow("CMD18 busy 10 ms at 2 GS/s") << UHSIIPokes{{kChkReadBusyOffset, 1, 1}} << normal << 679
                                                << UHSIIExpected{{137, Hex("07 02 2D 31 01 00 00 00 00 00 00 00 00")}};
    // The write check is bit 0 of byte 138 although the read check is bit 1, and its count stands
    // at 143. The counts of checks that are off stay zero even though their stored limits are 10
    // ms.
    QTest::newRow("CMD25 busy") << UHSIIPokes{{kChkWriteBusyOffset, 1, 1}} << normal << 679
                                << UHSIIExpected{{137, Hex("07 01 00 00 00 00 2D 31 01 00 00 00 00")}};
    // 1000 with unit 1 is 1000 ns, or 2000 samples at 2 GS/s. 2000 / 256 is 7.8 and is cut to 7.
    // The erase count stands at 147 and its check is bit 4.
    QTest::newRow("CMD38 busy 1 us") << UHSIIPokes{{kChkEraseBusyOffset, 1, 1}, {kEraseBusyValueOffset, 4, 1000},
                                                   {kEraseBusyUnitOffset, 4, 1}}
                                     << normal << 679
                                     << UHSIIExpected{{137, Hex("07 10 00 00 00 00 00 00 00 00 07 00 00")}};
    // Half the default rate halves the limit to 10,000,000 samples; divided by 256 and cut this is
    // 39062, or 0x9896. It shows that the count follows the stored rate and not a fixed one.
    QTest::newRow("busy count of the block's rate")
        << UHSIIPokes{{kChkReadBusyOffset, 1, 1}, {kSampleRateOffset, 8, 1000000000}} << normal << 679
        << UHSIIExpected{{139, Hex("96 98 00")}};
    // The value stays 10 and the unit becomes seconds: 78,125,000 units of 256 samples, more than
    // the 16,777,215 that three bytes hold. The count stays at its maximum instead of losing its
    // high bits.
    QTest::newRow("busy limit beyond 24 bits") << UHSIIPokes{{kChkReadBusyOffset, 1, 1}, {kReadBusyUnitOffset, 4, 4}}
                                               << normal << 679 << UHSIIExpected{{139, Hex("FF FF FF")}};
    QTest::newRow("CRC16 error") << UHSIIPokes{{kTrigCrc16ErrorOffset, 1, 1}} << normal << 679
                                 << UHSIIExpected{{138, Hex("04 00 00 00")}};
    QTest::newRow("packet type error") << UHSIIPokes{{kTrigPacketTypeErrorOffset, 1, 1}} << normal << 679
                                       << UHSIIExpected{{138, Hex("08")}};
    // All five checks together set bits 0 to 4 of byte 138, so no two of them share a bit.
    QTest::newRow("every check") << UHSIIPokes{{406, 1, 1}, {407, 1, 1}, {408, 1, 1}, {409, 1, 1}, {410, 1, 1}}
                                 << normal << 679 << UHSIIExpected{{138, Hex("1F")}};
    QTest::newRow("data length 512") << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 512}} << normal << -679
                                     << UHSIIExpected{{162, Hex("00 02 00 00")}};
    QTest::newRow("data length 1") << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 1}} << normal << -679
                                   << UHSIIExpected{{162, Hex("01 00")}};
    QTest::newRow("first monitor variant: no entries")
        << UHSIIPokes{} << kMonitorSelector << -679
        << UHSIIExpected{{48, QByteArray(89, '\0')}, {137, Hex("07")}, {184, QByteArray(495, '\0')}};
    // This variant drops the conditions altogether: with a condition on and the trigger on,
    // program and entries are zero and the result is still negative.
    QTest::newRow("first monitor variant, conditions on")
        << (kTriggerOn + UHSIIPokes{{kCondEnableOffset + CcmdCondition, 1, 1}}) << kMonitorSelector << -679
        << UHSIIExpected{{48, QByteArray(89, '\0')}, {137, Hex("07")}, {184, QByteArray(495, '\0')}};
    // Differs from the first variant in bit 4 of byte 137, which turns 07 into 17. It also keeps
    // the condition entries, which the condition test checks.
    QTest::newRow("second monitor variant") << UHSIIPokes{} << kMonitorSelector2 << -679
                                            << UHSIIExpected{{137, Hex("17 00")}, {184, QByteArray(62, '\0')}};
    QTest::newRow("trigger on, nothing enabled: no entries")
        << kTriggerOn << normal << -679 << UHSIIExpected{{48, QByteArray(89, '\0')}, {184, QByteArray(495, '\0')}};
    // With trigger on at 0 the enabled condition adds nothing to the entry area and the result
    // stays negative. The row leaves the program bytes at 48 unchecked, unlike the row above.
    QTest::newRow("enables without trigger on: one zero entry")
        << UHSIIPokes{{kCondEnableOffset + CcmdCondition, 1, 1}} << normal << -679
        << UHSIIExpected{{184, QByteArray(495, '\0')}};
}

void TestUHSIIParam::configBlock()
{
    QFETCH(UHSIIPokes, pokes);
    QFETCH(quint32, selector);
    QFETCH(int, result);
    QFETCH(UHSIIExpected, expected);
    cUHSIIParam param;
    ApplyPokes(param, pokes);
    const QByteArray before = BlockOf(param);
    QByteArray block;
    // The sign is part of the expected result, so a block with the right bytes but the wrong
    // trigger answer fails too.
    QCOMPARE(param.BuildConfigBlock(selector, &block), result);
    QCOMPARE(block.size(), kConfigSize);
    for (const UHSIIBytesAt &e : expected)
        QCOMPARE(block.mid(e.offset, e.bytes.size()).toHex(' '), e.bytes.toHex(' '));
    // Building leaves the settings as they were.
    QCOMPARE(BlockOf(param), before);
}

void TestUHSIIParam::conditionEntries_data()
{
    QTest::addColumn<UHSIIPokes>("pokes");
    QTest::addColumn<int>("entries");
    // Starts from the trigger-on list, so each row enables its conditions with the trigger already
    // on. The other condition fields stay at their defaults.
    auto enable = [](std::initializer_list<int> conditions) {
        UHSIIPokes p = kTriggerOn;
        for (int c : conditions)
            p.append({kCondEnableOffset + c, 1, 1});
        return p;
    };
    QTest::newRow("CCMD") << enable({CcmdCondition}) << 1;
    QTest::newRow("DCMD") << enable({DcmdCondition}) << 1;
    // A message condition packs into two entries. A count of enabled conditions is therefore not
    // the count of entries.
    QTest::newRow("MSG takes two") << enable({MsgCondition}) << 2;
    QTest::newRow("RES") << enable({ResCondition}) << 1;
    QTest::newRow("SD command") << enable({SdCommandCondition}) << 1;
    QTest::newRow("SD response, NACK=1") << (enable({SdResponseCondition}) + UHSIIPokes{{kResponseChoiceOffset, 4, 2}})
                                         << 1;
    // This condition needs both its enable and a response choice other than 0, and 0 is the
    // default choice. Enabled alone it packs nothing, and the built block then has to be that of
    // no trigger.
    QTest::newRow("SD response, no response chosen: none")
        << enable({SdResponseCondition}) << 0;
    // Five conditions with one entry each and the message condition with two make seven.
    QTest::newRow("all six: seven entries")
        << (enable({DcmdCondition, CcmdCondition, MsgCondition, ResCondition, SdCommandCondition,
                    SdResponseCondition}) +
            UHSIIPokes{{kResponseChoiceOffset, 4, 1}})
        << 7;
}

void TestUHSIIParam::conditionEntries()
{
    QFETCH(UHSIIPokes, pokes);
    QFETCH(int, entries);
    cUHSIIParam param;
    ApplyPokes(param, pokes);
    int alone = 0;
    // Taken before the block is built, from a copy of the same settings. The block then has to
    // hold just these entries, in the same order and without gaps.
    const QByteArray expected = PackedAlone(BlockOf(param), &alone);
    QCOMPARE(alone, entries);
    QByteArray block;
    QCOMPARE(param.BuildConfigBlock(0, &block), entries ? 679 : -679);
    if (!entries) {
        QCOMPARE(block.mid(kConfigProgramOffset, 89), QByteArray(89, '\0'));
        QCOMPARE(block.mid(kConfigEntriesOffset), QByteArray(kConfigSize - kConfigEntriesOffset, '\0'));
        return;
    }
    // The entries one after the other, the rest zero, and a program that
    // fires on any of them.
    QCOMPARE(block.mid(kConfigEntriesOffset, entries * kConfigEntrySize).toHex(' '),
             expected.left(entries * kConfigEntrySize).toHex(' '));
    // Guards the comparison above it: if both sides were zero they would match as well, so the
    // first entry has to contain something.
    QVERIFY(block.mid(kConfigEntriesOffset, kConfigEntrySize) != QByteArray(kConfigEntrySize, '\0'));
    QCOMPARE(block.mid(kConfigEntriesOffset + entries * kConfigEntrySize),
             QByteArray(kConfigSize - kConfigEntriesOffset - entries * kConfigEntrySize, '\0'));
    // The channels go in as 14 to 1D although the default settings are in high-rate mode, where
    // the block holds 10 to 19; the builder does the lowering by four. The part at
    // kConfigPartOffset is taken from the block under test, so this comparison says nothing about
    // it; the rows of configBlock do. The temporary arrays live until the call returns.
    const QByteArray reference = BuildProtocolTrigBlock(
        18, reinterpret_cast<const quint8 *>(Hex("14 15 16 17 18 19 1A 1B 1C 1D").constData()), 10,
        reinterpret_cast<const quint8 *>(block.constData()) + kConfigPartOffset,
        reinterpret_cast<const quint8 *>(expected.constData()), entries, true);
    QCOMPARE(block.left(kConfigSize).toHex(' '), reference.toHex(' '));
    // The second monitor variant keeps them.
    QByteArray monitor;
    // Selector 0 and this one may differ in the part's first byte, but the entry area has to be
    // the same for both.
    QCOMPARE(param.BuildConfigBlock(kMonitorSelector2, &monitor), 679);
    QCOMPARE(int(quint8(monitor[kConfigPartOffset])), 0x17);
    QCOMPARE(monitor.mid(kConfigEntriesOffset), block.mid(kConfigEntriesOffset));
}

void TestUHSIIParam::busyCount_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("unit");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint32>("count");
    // 10 ms at 2 GS/s is 20,000,000 samples, and divided by 256 that is exactly 78125.
    QTest::newRow("10 ms at 2 GS/s") << 10u << 3u << quint64(2000000000) << 78125u;
    // 1,000,000 ns is 2,000,000 samples or 7812.5 units, cut down to 7812 and not rounded up.
    QTest::newRow("1 ms at 2 GS/s, truncated") << 1000000u << 1u << quint64(2000000000) << 7812u;
    // 100,000 ps is 200 samples, less than one unit of 256, so a limit that is not zero can still
    // give the count 0.
    QTest::newRow("below one unit") << 100000u << 0u << quint64(2000000000) << 0u;
    QTest::newRow("1 s at 2.4 GS/s") << 1u << 4u << quint64(2400000000) << 9375000u;
    QTest::newRow("3 s at 1 GS/s") << 3u << 4u << quint64(1000000000) << 11718750u;
    QTest::newRow("10 s: beyond 24 bits") << 10u << 4u << quint64(2000000000) << 0xFFFFFFu;
    QTest::newRow("largest value in seconds") << 0xFFFFFFFFu << 4u << quint64(2400000000) << 0xFFFFFFu;
    // 18,446,745 s is 2^64 ps and 0.93 s more: not a second.
    QTest::newRow("beyond 2^64 ps") << 18446745u << 4u << quint64(2000000000) << 0xFFFFFFu;
    QTest::newRow("largest value in ms") << 0xFFFFFFFFu << 3u << quint64(2000000000) << 0xFFFFFFu;
    // A rate of 0 gives the largest count, whereas a value of 0 in the next row gives 0. The rate
    // case needs its own answer, since the plain product would be 0 as well.
    QTest::newRow("rate 0") << 10u << 3u << quint64(0) << 0xFFFFFFu;
    QTest::newRow("value 0") << 0u << 4u << quint64(2000000000) << 0u;
    // A unit above 4 is taken as seconds here: 2,000,000,000 / 256 is 7812500. Loading a stored
    // block treats it differently and puts unit 3 back, so such units come from settings that did
    // not pass a load.
    QTest::newRow("unit 5 counts as seconds") << 1u << 5u << quint64(2000000000) << 7812500u;
    QTest::newRow("unit 0xFFFFFFFF") << 1u << 0xFFFFFFFFu << quint64(1000000) << 3906u;
    // A stored rate far beyond the instrument's: the product needs more than
    // 64 bits, and both builds (the 32-bit one has no 128-bit type) agree.
    QTest::newRow("100 ps at 2^63 S/s") << 100u << 0u << (quint64(1) << 63) << 3602879u;
    // About 1.3 * 10^11 samples, or some 504 million units, far above the 24-bit limit.
    QTest::newRow("7 ns at 2^64 - 1 S/s") << 7u << 1u << ~quint64(0) << 0xFFFFFFu;
}

void TestUHSIIParam::busyCount()
{
    QFETCH(quint32, value);
    QFETCH(quint32, unit);
    QFETCH(quint64, rate);
    QFETCH(quint32, count);
    QCOMPARE(cUHSIIParam::BusyLimitToCount(value, unit, rate), count);
}

void TestUHSIIParam::fieldName_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("20") << qint64(20) << "DATA(S)";
    // Bit 7 is a mark and is dropped before the lookup: 0x94 without it is 0x14, or 20.
    QTest::newRow("0x94 marked") << qint64(0x94) << "DATA(S)";
    QTest::newRow("24") << qint64(24) << "";
    QTest::newRow("0") << qint64(0) << "---";
    QTest::newRow("0x80") << qint64(0x80) << "---";
    QTest::newRow("1") << qint64(1) << "STB.H";
    QTest::newRow("12") << qint64(12) << "CCMD(N)";
    QTest::newRow("22") << qint64(22) << "Test Mode";
    QTest::newRow("23") << qint64(23) << "Reserved";
    QTest::newRow("0x97") << qint64(0x97) << "Reserved";
    // 0x98 without its mark is 24, the first code past the last name, so it gives the empty text
    // like 24 itself.
    QTest::newRow("0x98") << qint64(0x98) << "";
    QTest::newRow("0x7F") << qint64(0x7F) << "";
    // Bits above bit 7 are not dropped. Cut to its low byte, 0x114 would read as 20 and wrongly
    // show DATA(S).
    QTest::newRow("0x114: bit 8") << qint64(0x114) << "";
    QTest::newRow("-1") << qint64(-1) << "";
}

void TestUHSIIParam::fieldName()
{
    QFETCH(qint64, code);
    QFETCH(QString, text);
    QCOMPARE(UHSIIFieldName(code), text);
    // The module's slot is called with a null first argument, so it has to work without one and
    // give the same text as the direct call.
    QCOMPARE(UHSIIModuleEntry().codeName(nullptr, code), text);
}

void TestUHSIIParam::moduleRow()
{
    const ProtocolModuleEntry entry = UHSIIModuleEntry();
    QCOMPARE(entry.protocolId, 330);
    QVERIFY(entry.HasRequiredSlots());
    cProtocolModule module;
    // The row carries id 1330 while the table entry has 330. The settings have to take the id
    // handed to create, not the one of the entry.
    module.SetRow(0, 1330);
    entry.create(&module, 1330);
    auto *param = dynamic_cast<cUHSIIParam *>(module.Param());
    QVERIFY(param);
    QCOMPARE(param->ProtocolId(), 1330);
    QCOMPARE(param->BlockSize(), 15520);
    const cProtocolFieldTable *fields = module.FieldTable();
    QVERIFY(fields);
    const char *names[] = {"Timestamp", "Host(D0)", "Card(D1)", "Event", "Data", "Information", "Range", "Freqnency"};
    // Value kind and display kind of each column, in the order of the names above; the numbers are
    // compared as plain ints, so renumbering an enumerator shows up here.
    const int kinds[][2] = {{1, 2}, {10, 9}, {10, 9}, {2, 1}, {3, 4}, {2, 1}, {13, 3}, {2, 1}};
    const int widths[] = {280, 110, 110, 230, 250, 460, 30, 200};
    QCOMPARE(fields->Count(), 8);
    for (int i = 0; i < 8; ++i) {
        const ProtocolFieldInfo &f = *fields->Row(i);
        QCOMPARE(QByteArray(f.name), QByteArray(names[i]));
        QCOMPARE(int(f.valueKind), kinds[i][0]);
        QCOMPARE(int(f.displayKind), kinds[i][1]);
        QCOMPARE(int(f.width), widths[i]);
        // Column 4, Data, is the one column marked as detail.
        QCOMPARE(int(f.detail), i == 4 ? 1 : 0);
    }
    // The configuration block slot builds the settings' block.
    QByteArray block;
    QCOMPARE(entry.buildConfigBlock(&module, 0, &block), -679);
    QCOMPARE(block.size(), kConfigSize);
    // Loading no block brings the defaults back, the id kept.
    param->Block()[kChkReadBusyOffset] = 1;
    // A null block of length 0 is a request for the defaults and succeeds. That differs from a
    // null block with a length, which LoadBlock of the settings refuses.
    QVERIFY(entry.loadParamBlock(&module, nullptr, 0));
    QCOMPARE(int(param->Block()[kChkReadBusyOffset]), 0);
    QCOMPARE(param->ProtocolId(), 1330);
}

void TestUHSIIParam::probeChannelText_data()
{
    QTest::addColumn<UHSIIPokes>("pokes");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("head");
    const UHSIIPokes la{{kCustomProbeUsedOffset, 1, 1}, {kCustomProbeKindOffset, 4, 1}};
    const UHSIIPokes nand{{kCustomProbeUsedOffset, 1, 1}, {kCustomProbeKindOffset, 4, 0}};
    // Slot B's four lines of the default custom block.
    const QByteArray laHead = Hex("02 04 28 29 2A 2B") + "\x09LA I/O B8\x09LA I/O B9";
    // 0x15 announces 21 channels, and 21 numbers follow: 08 to 14, then 00 to 07. The names come
    // after these 23 bytes and are not pinned here.
    const QByteArray nandHead = Hex("02 15 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 00 01 02 03 04 05 06 07");
    // No custom probe is a valid state: the text is two zero bytes and the answer is true.
    QTest::newRow("no custom probe") << UHSIIPokes{} << 1024 << true << Hex("00 00");
    QTest::newRow("no custom probe, kind set") << UHSIIPokes{{kCustomProbeKindOffset, 4, 1}} << 1024 << true
                                               << Hex("00 00");
    QTest::newRow("custom LA block") << la << 1024 << true << laHead;
    QTest::newRow("any kind but 0 is the LA block") << (la + UHSIIPokes{{kCustomProbeKindOffset, 4, 7}}) << 1024
                                                    << true << laHead;
    // One sample per second below 2 GS/s clears the first byte and nothing else in the head.
    // High-rate mode and the rate both have to hold, as the next row shows for the mode.
    QTest::newRow("LA, below 2 GS/s") << (la + UHSIIPokes{{kSampleRateOffset, 8, 1999999999}}) << 1024 << true
                                      << (QByteArray(1, '\0') + laHead.mid(1));
    QTest::newRow("LA, without high-rate mode") << (la + UHSIIPokes{{kModeFlagsOffset, 1, 6}}) << 1024 << true
                                                << (QByteArray(1, '\0') + laHead.mid(1));
    QTest::newRow("NAND block") << nand << 1024 << true << nandHead;
    // Count and numbers take 23 of the 40 bytes. The 17 left cannot hold 21 names, each of which
    // needs at least its length byte.
    QTest::newRow("NAND names do not fit") << nand << 40 << false << QByteArray();
    QTest::newRow("no room for a count") << nand << 1 << false << QByteArray();
}

void TestUHSIIParam::probeChannelText()
{
    QFETCH(UHSIIPokes, pokes);
    QFETCH(int, length);
    QFETCH(bool, ok);
    QFETCH(QByteArray, head);
    cUHSIIParam param;
    ApplyPokes(param, pokes);
    const QByteArray before = BlockOf(param);
    // Larger than any length in the rows and filled with a pattern, so a write past the given
    // length shows in the tail. That tail has to stay untouched on failure as well.
    QByteArray out(1100, char(0x5A));
    QCOMPARE(param.WriteProbeChannelText(out.data(), length), ok);
    QCOMPARE(out.left(head.size()).toHex(' '), head.toHex(' '));
    QCOMPARE(out.mid(qMax(length, 0)), QByteArray(out.size() - qMax(length, 0), char(0x5A)));
    QCOMPARE(BlockOf(param), before);
    if (length == 1024) {
        QByteArray label(1024, char(0x5A));
        // OptionText receives no length, so the buffer must have the full 1024 bytes. Its content
        // has to be identical to that of the call with length 1024.
        QCOMPARE(param.OptionText(label.data()), ok);
        QCOMPARE(label, out.left(1024));
    }
}

void TestUHSIIParam::busDescriptor_data()
{
    QTest::addColumn<UHSIIPokes>("pokes");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("answer");
    const UHSIIPokes nand{{kCustomProbeUsedOffset, 1, 1}};
    // 274 bytes is the exact size of the descriptor, and 273 gives 0. There is no shortened form.
    QTest::newRow("NAND custom probe") << nand << 274 << 65536;
    QTest::newRow("NAND, more room") << nand << 8192 << 65536;
    QTest::newRow("NAND, no room") << nand << 273 << 0;
    QTest::newRow("no custom probe") << UHSIIPokes{} << 8192 << 0;
    QTest::newRow("custom LA block") << (nand + UHSIIPokes{{kCustomProbeKindOffset, 4, 1}}) << 8192 << 0;
}

void TestUHSIIParam::busDescriptor()
{
    QFETCH(UHSIIPokes, pokes);
    QFETCH(int, room);
    QFETCH(int, answer);
    cUHSIIParam param;
    ApplyPokes(param, pokes);
    QByteArray buffer(8192, char(0x5A));
    char name[4] = {'x', 'y', 'z', 0};
    // The name buffer is passed with length 0, so its text has to survive the call on success too.
    QCOMPARE(param.WriteBusDescriptor(nullptr, buffer.data(), room, name, 0), answer);
    QCOMPARE(QByteArray(name), QByteArray("xyz"));
    if (!answer) {
        // With answer 0 not one byte of the buffer may have changed.
        QCOMPARE(buffer, QByteArray(8192, char(0x5A)));
        return;
    }
    // The 16-bit word at 272 is the last one of the descriptor. Reading it shows that the
    // descriptor is filled up to its end, and the next check that it stops there even with 8192
    // bytes of room.
    QVERIFY(Block::Read<quint16>(reinterpret_cast<const quint8 *>(buffer.constData()), 272) > 0);
    QCOMPARE(buffer.mid(274), QByteArray(8192 - 274, char(0x5A)));
    // The decoder's names, written through the same descriptor.
    char decoderName[16] = {}, displayName[32] = {};
    QByteArray again(274, '\0');
    QCOMPARE(param.WriteNandDescriptor(again.data(), again.size(), decoderName, displayName), 65536);
    QCOMPARE(QByteArray(decoderName), QByteArray("Nand Flash"));
    QCOMPARE(QByteArray(displayName), QByteArray("NAND Flash"));
}

void TestUHSIIParam::storedFieldsRepaired_data()
{
    QTest::addColumn<UHSIIPokes>("stored");
    QTest::addColumn<UHSIIPokes>("loaded"); // the same fields after the load
    // Flags are 0 or 1. A load does not read other values as set but puts the field's default
    // back: 0 for this flag, and 1 for the unchanged flag further down.
    QTest::newRow("log filter 2") << UHSIIPokes{{401, 1, 2}} << UHSIIPokes{{401, 1, 0}};
    QTest::newRow("check 0xFF") << UHSIIPokes{{kChkReadBusyOffset, 1, 0xFF}} << UHSIIPokes{{kChkReadBusyOffset, 1, 0}};
    QTest::newRow("trigger on 9") << UHSIIPokes{{kTriggerOnOffset, 1, 9}} << UHSIIPokes{{kTriggerOnOffset, 1, 0}};
    QTest::newRow("enable 3") << UHSIIPokes{{kCondEnableOffset + 5, 1, 3}} << UHSIIPokes{{kCondEnableOffset + 5, 1, 0}};
    QTest::newRow("VDD2 check 2") << UHSIIPokes{{kVdd2CheckOffset, 1, 2}} << UHSIIPokes{{kVdd2CheckOffset, 1, 0}};
    QTest::newRow("custom probe used 5") << UHSIIPokes{{kCustomProbeUsedOffset, 1, 5}}
                                         << UHSIIPokes{{kCustomProbeUsedOffset, 1, 0}};
    QTest::newRow("unchanged 7") << UHSIIPokes{{kUnchangedOffset, 1, 7}} << UHSIIPokes{{kUnchangedOffset, 1, 1}};
    QTest::newRow("unchanged 0 kept") << UHSIIPokes{{kUnchangedOffset, 1, 0}} << UHSIIPokes{{kUnchangedOffset, 1, 0}};
    // Units end at 4, so 5 and -1 both go back to the default 3, while unit 0 is valid and kept.
    QTest::newRow("unit 5") << UHSIIPokes{{kReadBusyUnitOffset, 4, 5}} << UHSIIPokes{{kReadBusyUnitOffset, 4, 3}};
    QTest::newRow("unit -1") << UHSIIPokes{{kEraseBusyUnitOffset, 4, 0xFFFFFFFF}}
                             << UHSIIPokes{{kEraseBusyUnitOffset, 4, 3}};
    QTest::newRow("unit 0 kept") << UHSIIPokes{{kWriteBusyUnitOffset, 4, 0}} << UHSIIPokes{{kWriteBusyUnitOffset, 4, 0}};
    QTest::newRow("largest busy value kept") << UHSIIPokes{{kWriteBusyValueOffset, 4, 0xFFFFFFFF}}
                                             << UHSIIPokes{{kWriteBusyValueOffset, 4, 0xFFFFFFFF}};
    // The valid range is 1 to 32767. Both the value below it and the one above it become the
    // default 32767.
    QTest::newRow("length 0") << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 0}}
                              << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 32767}};
    QTest::newRow("length 32768") << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 32768}}
                                  << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 32767}};
    QTest::newRow("length 512 kept") << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 512}}
                                     << UHSIIPokes{{kLogDataLengthLimitOffset, 4, 512}};
    QTest::newRow("response choice 3") << UHSIIPokes{{kResponseChoiceOffset, 4, 3}}
                                       << UHSIIPokes{{kResponseChoiceOffset, 4, 0}};
    QTest::newRow("response choice -1") << UHSIIPokes{{kResponseChoiceOffset, 4, 0xFFFFFFFF}}
                                        << UHSIIPokes{{kResponseChoiceOffset, 4, 0}};
    QTest::newRow("response choice 2 kept") << UHSIIPokes{{kResponseChoiceOffset, 4, 2}}
                                            << UHSIIPokes{{kResponseChoiceOffset, 4, 2}};
    // In hundredths of a volt, 1000 is 10 V. It goes back to the default 360 and is not cut to the
    // nearest limit.
    QTest::newRow("VDD1 high 10 V") << UHSIIPokes{{kVdd1HighOffset, 4, 1000}} << UHSIIPokes{{kVdd1HighOffset, 4, 360}};
    QTest::newRow("VDD2 low -1") << UHSIIPokes{{kVdd2LowOffset, 4, 0xFFFFFFFF}} << UHSIIPokes{{kVdd2LowOffset, 4, 170}};
    QTest::newRow("VDD1 low 1.80 V kept") << UHSIIPokes{{kVdd1LowOffset, 4, 180}} << UHSIIPokes{{kVdd1LowOffset, 4, 180}};
    // A stored rate of 0 would make every busy limit come out as the largest count, so the load
    // replaces it with the default 2 GS/s.
    QTest::newRow("sample rate 0") << UHSIIPokes{{kSampleRateOffset, 8, 0}}
                                   << UHSIIPokes{{kSampleRateOffset, 8, 2000000000}};
    QTest::newRow("sample rate 1 GS/s kept") << UHSIIPokes{{kSampleRateOffset, 8, 1000000000}}
                                             << UHSIIPokes{{kSampleRateOffset, 8, 1000000000}};
    QTest::newRow("CCMD read/write 7") << UHSIIPokes{{kCcmdConditionOffset + 104, 4, 7}}
                                       << UHSIIPokes{{kCcmdConditionOffset + 104, 4, 0}};
    QTest::newRow("MSG direction 9") << UHSIIPokes{{kMsgConditionOffset + 108, 4, 9}}
                                     << UHSIIPokes{{kMsgConditionOffset + 108, 4, 0}};
    // Both pokes write eight FF bytes, one at the start of a record's head and one at its bytes 96
    // to 103. A load clears the head whatever it held.
    QTest::newRow("condition head bytes") << UHSIIPokes{{kDcmdConditionOffset, 8, -1}, {kResConditionOffset + 96, 8, -1}}
                                          << UHSIIPokes{{kDcmdConditionOffset, 8, 0}, {kResConditionOffset + 96, 8, 0}};
}

void TestUHSIIParam::storedFieldsRepaired()
{
    QFETCH(UHSIIPokes, stored);
    QFETCH(UHSIIPokes, loaded);
    cUHSIIParam source;
    ApplyPokes(source, stored);
    cUHSIIParam expected;
    ApplyPokes(expected, loaded);
    cUHSIIParam param;
    QVERIFY(param.LoadBlock(source.Block(), kParamSize));
    // Compares the whole block and not just the poked field, so a repair that touches a neighbour
    // or resets everything fails too.
    QCOMPARE(BlockOf(param).toHex(), BlockOf(expected).toHex());
    // What the repaired block builds is what the page would build.
    QByteArray block, reference;
    QCOMPARE(param.BuildConfigBlock(0, &block), expected.BuildConfigBlock(0, &reference));
    QCOMPARE(block, reference);
}

void TestUHSIIParam::garbageBlocksLoad()
{
    // The fixed seed makes every run use the same 200 blocks, so a failure can be repeated.
    QRandomGenerator random(45);
    for (int round = 0; round < 200; ++round) {
        QByteArray stored(kParamSize, '\0');
        for (int i = 0; i < kParamSize; i += 4)
            Block::Write<quint32>(reinterpret_cast<quint8 *>(stored.data()), i, random.generate());
        // A header of this block's form, so the load takes the rest as it is.
        cUHSIIParam header;
        stored.replace(0, ProtocolConfigBlock::kHeaderSize,
                       BlockOf(header).left(ProtocolConfigBlock::kHeaderSize));
        // Written after the header copy, so the rate stays random even if the copied header spans
        // it. This feeds rates over the full 64-bit range to the busy counts.
        Block::Write<quint64>(reinterpret_cast<quint8 *>(stored.data()), kSampleRateOffset, random.generate64());
        cUHSIIParam param;
        QVERIFY(param.LoadBlock(stored.constData(), stored.size()));
        QVERIFY(param.ResponseChoice() >= 0 && param.ResponseChoice() <= 2);
        // Compares the stored word with the getter, since a getter that limits its answer would
        // hide a bad value left in the block.
        QCOMPARE(param.Word(kResponseChoiceOffset), quint32(param.ResponseChoice()));
        QVERIFY(param.LogDataLengthLimit() >= 1 && param.LogDataLengthLimit() <= 32767);
        QCOMPARE(param.Word(kLogDataLengthLimitOffset), param.LogDataLengthLimit());
        for (int unit : {kReadBusyUnitOffset, kWriteBusyUnitOffset, kEraseBusyUnitOffset})
            QVERIFY(param.Word(unit) <= 4);
        // The run goes from the first log filter to six bytes past the trigger-on flag, so
        // filters, checks and enables are covered in one pass.
        for (int flag = kLogFilterOffset; flag <= kTriggerOnOffset + 6; ++flag)
            QVERIFY(param.Byte(flag) <= 1);
        QVERIFY(param.Byte(kUnchangedOffset) <= 1);
        QVERIFY(param.GetSampleRate() > 0);
        for (int c : kConditionOffsets)
            QCOMPARE(BlockOf(param).mid(c, cUHSII_TrigBuilder::kHeadSize),
                     QByteArray(cUHSII_TrigBuilder::kHeadSize, '\0'));
        for (quint32 selector : {0u, kMonitorSelector, kMonitorSelector2}) {
            QByteArray block;
            // Whether random settings can trigger is open, so the sign is dropped and the length
            // alone is checked.
            QCOMPARE(qAbs(param.BuildConfigBlock(selector, &block)), 679);
            QCOMPARE(block.size(), kConfigSize);
        }
        QByteArray text(1024, '\0');
        // The answers of this call and the descriptor call depend on the random probe fields and
        // are not checked. What counts is that both get through arbitrary content with buffers of
        // the stated size.
        param.WriteProbeChannelText(text.data(), text.size());
        QByteArray descriptor(274, '\0');
        param.WriteBusDescriptor(nullptr, descriptor.data(), descriptor.size(), nullptr, 0);
    }
}

void TestUHSIIParam::roundTrip()
{
    cUHSIIParam edited;
    // Every value here lies in its valid range and differs from the default, so a field that a
    // load drops or resets shows up in the comparison.
    ApplyPokes(edited, UHSIIPokes{{402, 1, 1},
                                  {kChkWriteBusyOffset, 1, 1},
                                  {kTriggerOnOffset, 1, 1},
                                  {kCondEnableOffset + MsgCondition, 1, 1},
                                  {kVdd2CheckOffset, 1, 1},
                                  {kVdd2LowOffset, 4, 150},
                                  {kWriteBusyValueOffset, 4, 250},
                                  {kWriteBusyUnitOffset, 4, 2},
                                  {kLogDataLengthLimitOffset, 4, 1024},
                                  {kCustomProbeUsedOffset, 1, 1},
                                  {kResponseChoiceOffset, 4, 1},
                                  {kUnchangedOffset, 1, 0},
                                  {kMsgConditionOffset + 104, 4, 3},
                                  {kMsgConditionOffset + 108, 4, 2}});
    // Scratch of the records, as an older writer may have left it.
    for (int c : kConditionOffsets)
        std::memset(edited.Block() + c, 0x77, cUHSII_TrigBuilder::kHeadSize);
    // Sixteen bytes more than needed, to check that GetBlock returns the block's size and not the
    // buffer's.
    QByteArray saved(kParamSize + 16, '\0');
    QCOMPARE(edited.GetBlock(saved.data(), saved.size()), kParamSize);
    saved.truncate(kParamSize);

    cUHSIIParam reopened;
    QVERIFY(reopened.LoadBlock(saved.constData(), saved.size()));
    QByteArray again(kParamSize, '\0');
    QCOMPARE(reopened.GetBlock(again.data(), again.size()), kParamSize);
    // Byte for byte, but for the record heads, which are written zero.
    QByteArray expected = saved;
    for (int c : kConditionOffsets)
        expected.replace(c, cUHSII_TrigBuilder::kHeadSize, QByteArray(cUHSII_TrigBuilder::kHeadSize, '\0'));
    QCOMPARE(again.toHex(), expected.toHex());
    cUHSIIParam third;
    QVERIFY(third.LoadBlock(again.constData(), again.size()));
    // After one load and save the form is settled: another load changes nothing.
    QCOMPARE(BlockOf(third), again);
    QByteArray a, b;
    QCOMPARE(edited.BuildConfigBlock(0, &a), 679);
    QCOMPARE(third.BuildConfigBlock(0, &b), 679);
    // The first object still has 0x77 in its record heads and the third has zeros, so equal blocks
    // show that the heads do not influence what is sent.
    QCOMPARE(a, b);
}

void TestUHSIIParam::largerBlockRefused()
{
    cUHSIIParam param;
    // Makes the settings differ from the defaults. A refused load that reset them would otherwise
    // go unnoticed.
    ApplyPokes(param, UHSIIPokes{{kChkReadBusyOffset, 1, 1}});
    const QByteArray before = BlockOf(param);
    cUHSIIParam other;
    QByteArray larger = BlockOf(other) + QByteArray(8, '\0');
    // The size word is raised to the new length, so it agrees with the byte count passed in. The
    // refusal then comes from the block being larger and not from two sizes that differ.
    Block::Write<qint32>(reinterpret_cast<quint8 *>(larger.data()), 0, larger.size());
    QVERIFY(!param.LoadBlock(larger.constData(), larger.size()));
    QVERIFY(!param.LoadBlock(nullptr, 100));
    QCOMPARE(BlockOf(param), before);
}

LUMIDEX_TEST_MAIN(TestUHSIIParam)
#include "TestUHSIIParam.moc"
