// The SD / eMMC data trigger record: the fill of a converted SD 3.0 or eMMC
// capture, the counts at the effective rate (kept inside their fields),
// the data lengths, the device block and records no dialog wrote.

#include "SDParamBlockFixture.h"
#include "TestSuites.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/storage/sd/core/SDDataTriggerLayout.h"
#include "trigger/storage/sd/core/SDDataTriggerRecord.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace SDDataTriggerRecord;
using ClauseArea::Bytes;

namespace {

// Block offset of an SD-part byte of the record.
constexpr int InBlock(int recordOffset)
{
    // The SD part is copied as one run, so a byte keeps its distance from the start of that part
    // in the record and in the block.
    return SDTriggerLayout::kBlockSdPart + (recordOffset - SDTriggerLayout::kSdPart);
}

quint32 U32(const QByteArray &bytes, int at)
{
    // Many offsets used here, such as 206 and 510, are not multiples of four. Reading through the
    // pointer form of qFromLittleEndian needs no alignment and gives the same value on any host.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint32 U32(const TrigRecord &record, int at)
{
    return qFromLittleEndian<quint32>(Bytes(record) + at);
}

// Leaves the set mark at byte 232 zero, so the tests start from an unset record whose contents
// then come from WriteOptions.
TrigRecord Cleared(quint64 rate)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = rate;
    return record;
}

// The fixture's block with every trigger field of the module set, a
// sentinel in its trigger image and the detail form's values.
QByteArray ParamBlock(bool emmc, bool dataSwitch)
{
    // SD 3.0 and eMMC keep the same fields at different places in the block. The column picks the
    // set of offsets that the fill must also use.
    const SDTriggerLayout::ParamColumn &c = emmc ? SDTriggerLayout::kEmmcColumn : SDTriggerLayout::kSd30Column;
    QByteArray block = SDParamBlockFixture(emmc, dataSwitch, emmc ? 2 : 1);
    // The pointer stays good because the block is not resized or copied between here and the
    // return.
    auto *s = reinterpret_cast<quint8 *>(block.data());
    s[c.mode4] = 1;
    qToLittleEndian<quint32>(emmc ? 1 : 0, s + c.hs400);
    // Samples and eighths are packed into one byte, eighths in the high half: 2 and 3 become 0x32
    // at record byte 490, and the card's 1 and 5 become 0x51 at byte 491.
    s[c.hostSamples] = 2;
    s[c.hostEighths] = 3;
    s[c.cardSamples] = 1;
    s[c.cardEighths] = 5;
    s[c.gap29] = 1;
    s[c.crc7] = 1;
    s[c.endBit] = 1;
    s[c.ddr] = 1;
    qToLittleEndian<quint32>(0x123, s + c.idleCrc);
    // The trigger image begins with record byte 240, so this sentinel has to turn up at record
    // byte 600 after the fill.
    s[SDTriggerLayout::kParamImage + (600 - 240)] = 0xAB; // inside object entry 0
    s[SDTriggerLayout::kParamDetailBytes] = 0x07;
    s[SDTriggerLayout::kParamDetailBytes + 1] = 5;
    qToLittleEndian<quint32>(0x11223344, s + SDTriggerLayout::kParamDetailWords);
    return block;
}

// FromBlock takes the block and the channel list. The protocol id is not among its arguments and
// is set afterwards.
ProtocolTriggerRecord::Setup SetupOf(const QByteArray &block, const QVector<int> &channels, int protocolId)
{
    ProtocolTriggerRecord::Setup setup = ProtocolTriggerRecord::Setup::FromBlock(block, channels);
    setup.protocolId = protocolId;
    return setup;
}

} // namespace

// Covers three ways to a record: the fill from a converted capture, WriteOptions as a dialog would
// store it, and random bytes. What comes out is checked through the raw offsets, ReadOptions and
// BuildDeviceBlock.
class TestSDDataTriggerRecord : public QObject
{
    Q_OBJECT

private slots:
    void fillWithTheSwitchOn_data();
    void fillWithTheSwitchOn();
    void fillWithTheSwitchOffOrShortBlockKeepsOnlyChannels_data();
    void fillWithTheSwitchOffOrShortBlockKeepsOnlyChannels();
    void bothFillsTakeTheDataLinesFromTheModuleMap_data();
    void bothFillsTakeTheDataLinesFromTheModuleMap();
    void countsAtTheEffectiveRate_data();
    void countsAtTheEffectiveRate();
    void lengths_data();
    void lengths();
    void blockLayout();
    void blockFollowsTheRateOfSavedRecordsOnly();
    void damagedRecordsReadInRange();
};

void TestSDDataTriggerRecord::fillWithTheSwitchOn_data()
{
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<quint8>("mode");  // 489
    QTest::addColumn<quint8>("width"); // 130
    // The low two bits of the mode byte go with the bus width: 1 for the 4 lines of SD, 2 for the
    // 8 lines of eMMC.
    QTest::newRow("SD 3.0") << false << quint8(0x51) << quint8(4);
    QTest::newRow("eMMC") << true << quint8(0xD2) << quint8(8);
}

void TestSDDataTriggerRecord::fillWithTheSwitchOn()
{
    QFETCH(bool, emmc);
    QFETCH(quint8, mode);
    QFETCH(quint8, width);
    TrigRecord record;
    // The list has ten entries for twelve signals, and its last two are no usable channels, so
    // DAT6, DAT7, DS and RST_n all end up not connected.
    FillFromProtocolSetting(record, SetupOf(ParamBlock(emmc, true), {10, 11, 12, 13, 14, 15, 16, 17, 255, 200}, 0),
                            emmc);
    const quint8 *b = Bytes(record);
    QCOMPARE(U32(record, 0), SDTriggerLayout::kHeadWord);
    QCOMPARE(record.SampleRate, quint64(200000000));
    QCOMPARE(b[489], mode);
    QCOMPARE(b[490], quint8(0x32));
    QCOMPARE(b[491], quint8(0x51));
    // 0x4E20 is a count of 20000, which is 100 µs at 200 MHz. Bit 29 is set here, whereas
    // countsAtTheEffectiveRate expects it clear after WriteOptions.
    QCOMPARE(U32(record, 492), 0x40004E20u | 1u << 29);
    QCOMPARE(U32(record, 496), 0x123u);
    QCOMPARE(b[500], quint8(0x05 | (emmc ? 0x20 : 0)));
    // The low six bits are the length in units of 16 bytes: 0x20 is 32, and 32 * 16 is the 512
    // that ReadOptions returns below. Bit 7 is the DDR choice.
    QCOMPARE(b[501], quint8(0xA0));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b + 502), 8), QByteArray("\x1B\x1B\x1B\x2A\x06\x06\x13\x1E", 8));
    QCOMPARE(U32(record, 510), 0x40000000u);
    // The idle commands 17, 18, 24 and 25: the block reads and writes, single and multiple.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b + 514), 4), QByteArray("\x11\x12\x18\x19", 4));
    QCOMPARE(b[600], quint8(0xAB));
    // The dialog block: the LA probe on the capture's channels, the detail
    // form's values, set.
    QCOMPARE(b[112], quint8(SDProbeSetting::LA));
    QCOMPARE(b[113], quint8(0x07));
    QCOMPARE(b[114], quint8(5));
    QCOMPARE(b[130], width);
    QCOMPARE(U32(record, 206), 0x11223344u);
    QCOMPARE(b[232], quint8(1));
    QCOMPARE(qFromLittleEndian<quint64>(b + 233), quint64(200000000));
    // Channels outside 0-127 and those the list lacks are not connected,
    // and a 255 stays 255.
    const QByteArray channels(reinterpret_cast<const char *>(b + 131), 12);
    QCOMPARE(channels, QByteArray("\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\xFF\xFF\xFF\xFF", 12));
    // The word copy of DAT6. Not connected is the plain number 255 here too, not a word with all
    // bits set.
    QCOMPARE(U32(record, 329 + 4 * 8), 255u);
    QVERIFY(IsSet(record));
    const Options o = ReadOptions(record);
    QCOMPARE(o.emmc, emmc);
    QCOMPARE(o.dataLength, 512);
    QVERIFY(o.ddr);
}

void TestSDDataTriggerRecord::fillWithTheSwitchOffOrShortBlockKeepsOnlyChannels_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("lowered"); // probe bit 0 set
    QTest::newRow("switch off") << ParamBlock(false, false) << false;
    // Same block with the probe bit set, which moves channels of the upper 32 down by 32 and
    // leaves the lower ones alone.
    QByteArray lowered = ParamBlock(false, false);
    lowered[SDTriggerLayout::kSd30Column.probe] = 1;
    QTest::newRow("switch off, channels lowered") << lowered << true;
    // The switch is on in this block, but it ends before the detail values. The fill must then
    // give up the trigger settings altogether and not store half of them.
    QTest::newRow("cut before the detail values") << ParamBlock(false, true).left(15700) << false;
    QTest::newRow("empty block") << QByteArray() << false;
}

void TestSDDataTriggerRecord::fillWithTheSwitchOffOrShortBlockKeepsOnlyChannels()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, lowered);
    TrigRecord record;
    // Starts from bytes that are not zero, so anything the fill leaves untouched shows up in the
    // loop below.
    std::memset(&record, 0xEE, sizeof record);
    FillFromProtocolSetting(record, SetupOf(block, {40, 41, 2, 255}, 0), false);
    const quint8 *b = Bytes(record);
    // The rate can be taken when the block has at least its first 24 bytes. The empty block gives
    // 0.
    const quint64 rate = block.size() >= 24 ? 200000000 : 0;
    QCOMPARE(qFromLittleEndian<quint64>(b + 233), rate);
    // 40 - 32 is 8. Channel 2 in the same list is already below 32 and stays 2 in both cases.
    const quint8 clk = lowered ? 8 : 40;
    QCOMPARE(b[131], clk);
    QCOMPARE(U32(record, 329), quint32(clk));
    QCOMPARE(b[133], quint8(2));
    QCOMPARE(b[134], quint8(255)); // 255 is no channel, not channel 0
    QCOMPARE(b[135], quint8(255)); // not on the list
    // Three ranges may hold data: the channel bytes from 131, their word copies from 329 and the
    // rate at 233. All the rest must be zero, the head word included, and a failure prints the
    // offset.
    for (int i = 0; i < TrigRecord::kSize; ++i) {
        const bool channel = (i >= 131 && i < 143) || (i >= 329 && i < 329 + 48) || (i >= 233 && i < 241);
        if (!channel)
            QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    }
    // The record carries channels but is not marked as set, so a dialog opening it does not take
    // its zero bytes for stored options.
    QVERIFY(!IsSet(record));
}

void TestSDDataTriggerRecord::bothFillsTakeTheDataLinesFromTheModuleMap_data()
{
    // A page converts with its module's first descriptor, the CMD bus: CLK
    // and CMD. The data lines come from the module's channel map.
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<bool>("lowered");
    QTest::addColumn<QVector<int>>("list");
    QTest::addColumn<QVector<quint16>>("map");
    QTest::addColumn<QVector<int>>("lines"); // CLK, CMD, DAT0-DAT7 in the record
    // The map starts with 48 and 49, but CLK and CMD stay 50 and 51: a line in the list wins over
    // the map, which fills in from DAT0 on.
    QTest::newRow("SD 3.0, four lines") << false << false << QVector<int>{50, 51}
                                        << QVector<quint16>{48, 49, 52, 53, 54, 55}
                                        << QVector<int>{50, 51, 52, 53, 54, 55, 255, 255, 255, 255};
    // Lines from the list and lines from the map are both lowered by 32: CLK goes from 50 to 18
    // and DAT0 from 52 to 20.
    QTest::newRow("SD 3.0, lowered") << false << true << QVector<int>{50, 51}
                                     << QVector<quint16>{50, 51, 52, 53, 54, 55}
                                     << QVector<int>{18, 19, 20, 21, 22, 23, 255, 255, 255, 255};
    QTest::newRow("eMMC, eight lines") << true << false << QVector<int>{0, 1}
                                       << QVector<quint16>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                       << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The list reaches up to DAT0, so DAT0 is 5 and not the map's 2. The map's fourth entry then
    // supplies DAT1 as 10, and the lines beyond both are 255.
    QTest::newRow("the list's own lines first") << false << false << QVector<int>{3, 4, 5}
                                                << QVector<quint16>{0, 1, 2, 10}
                                                << QVector<int>{3, 4, 5, 10, 255, 255, 255, 255, 255, 255};
}

void TestSDDataTriggerRecord::bothFillsTakeTheDataLinesFromTheModuleMap()
{
    QFETCH(bool, emmc);
    QFETCH(bool, lowered);
    QFETCH(QVector<int>, list);
    QFETCH(QVector<quint16>, map);
    QFETCH(QVector<int>, lines);
    QByteArray block = ParamBlock(emmc, true);
    SDParamBlockMapLines(block, map);
    block[(emmc ? SDTriggerLayout::kEmmcColumn : SDTriggerLayout::kSd30Column).probe] = lowered ? 1 : 0;
    const ProtocolTriggerRecord::Setup setup = SetupOf(block, list, emmc ? 1310 : 1340);
    TrigRecord data;
    FillFromProtocolSetting(data, setup, emmc);
    TrigRecord command;
    // Filled from the same setup as the data record, so the two triggers of one capture must agree
    // on each connected line.
    SDTriggerRecord::FillFromProtocolSetting(command, setup, emmc);
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(int(Bytes(data)[131 + k]), lines[k]);
        QCOMPARE(int(U32(data, 329 + 4 * k)), lines[k]);
        // The clause trigger keeps its rule: no line is channel 0.
        const int commandLine = lines[k] == 255 ? 0 : lines[k];
        QCOMPARE(int(U32(command, SDTriggerLayout::kChannelWords + 4 * k)), commandLine);
    }
    // The device block of the data trigger reads the lines the map gave.
    const QByteArray deviceBlock = BuildDeviceBlock(data, false);
    // The channel bytes of the block start at byte 8, so this is DAT0, which is connected in each
    // row.
    QVERIFY(quint8(deviceBlock[8 + 2]) != 255);
}

void TestSDDataTriggerRecord::countsAtTheEffectiveRate_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<double>("crcValue");
    QTest::addColumn<int>("crcUnit");
    QTest::addColumn<double>("cmdValue");
    QTest::addColumn<int>("cmdUnit");
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("card");
    QTest::addColumn<quint32>("gap");
    QTest::addColumn<quint32>("crcCount");
    QTest::addColumn<quint32>("cmdCount");
    QTest::addColumn<quint8>("hostByte");
    QTest::addColumn<quint8>("cardByte");
    // 10 ms of gap; 5 ms at 250 MHz; -100 ps: one period back, 7 eighths;
    // -4000 ps: exactly one period back.
    QTest::newRow("250 MHz") << quint64(250000000) << 5.0 << 2 << 1.0 << 1 << -1 << -40 << 2500000u << 1250000u
                             << 250u << quint8(0x77) << quint8(0x07);
    // The rate counts as 250 MHz, a 4 ns period, so 5 ms is again 1,250,000. The card slider's 500
    // ps is one eighth of that period: high half 1, low half 0.
    QTest::newRow("1 GHz counts at 250 MHz") << quint64(1000000000) << 5.0 << 2 << 1.0 << 1 << 0 << 5 << 2500000u
                                             << 1250000u << 250u << quint8(0x00) << quint8(0x10);
    // P = 3333 ps: 10 ms is 3,000,300 periods.
    QTest::newRow("400 MHz counts at 300 MHz") << quint64(400000000) << 1.0 << 0 << 1.0 << 0 << 0 << 0 << 3000300u
                                               << 0u << 0u << quint8(0) << quint8(0);
    // 10 s does not fit the fields: the largest counts, not a wrapped time.
    QTest::newRow("too long saturates") << quint64(200000000) << 10.0 << 3 << 10.0 << 3 << 120 << -120 << 2000000u
                                        << 0x0FFFFFFFu << 0x3FFFFFFFu << quint8(0x32) << quint8(0x45);
    // A negative time is stored as count 0. The idle check itself stays on, as the test of bit 31
    // shows for each row.
    QTest::newRow("negative is 0") << quint64(200000000) << -5.0 << 2 << -1.0 << 3 << 0 << 0 << 2000000u << 0u
                                   << 0u << quint8(0) << quint8(0);
}

// Writes the options at one rate and compares the counts in the device block with the row. The gap
// has no option here and is 10 ms at the effective rate, for example 2,000,000 periods at 200 MHz.
void TestSDDataTriggerRecord::countsAtTheEffectiveRate()
{
    QFETCH(quint64, rate);
    QFETCH(double, crcValue);
    QFETCH(int, crcUnit);
    QFETCH(double, cmdValue);
    QFETCH(int, cmdUnit);
    QFETCH(int, host);
    QFETCH(int, card);
    TrigRecord record = Cleared(rate);
    Options o;
    o.idleAfterCrc = o.idleAfterCommands = true;
    o.idleCrcValue = crcValue;
    o.idleCrcUnit = crcUnit;
    o.idleCmdValue = cmdValue;
    o.idleCmdUnit = cmdUnit;
    o.hostSlider = host;
    o.cardSlider = card;
    WriteOptions(record, o);
    const QByteArray block = BuildDeviceBlock(record, false);
    QTEST(U32(block, InBlock(492)) & 0x0FFFFFFFu, "gap");
    QCOMPARE(U32(block, InBlock(492)) >> 28, 0x4u); // gap check on, "CMD + RESP"
    QTEST(U32(block, InBlock(496)) & 0x0FFFFFFFu, "crcCount");
    QCOMPARE(U32(block, InBlock(496)) >> 31, 1u);
    // Bit 30 is inside this mask, so the comparison also shows that a saturated count does not
    // spill out of its 30 bits.
    QTEST(U32(block, InBlock(510)) & 0x7FFFFFFFu, "cmdCount");
    // The high half is eighths of a period, rounded down, and the low half is whole periods in
    // three bits, negative as two's complement. At 5 ns, +12000 ps is 2 periods and 2000 ps, 3
    // eighths: 0x32. -12000 ps is -3 periods, stored as 5, plus 3000 ps, 4 eighths: 0x45.
    QTEST(quint8(block[InBlock(490)]), "hostByte");
    QTEST(quint8(block[InBlock(491)]), "cardByte");
    // The record holds the same counts as the block.
    QCOMPARE(block.mid(InBlock(489), 79), QByteArray(reinterpret_cast<const char *>(Bytes(record) + 489), 79));
    // The typed values stay as typed.
    QCOMPARE(ReadOptions(record).idleCrcUnit, crcUnit);
}

void TestSDDataTriggerRecord::lengths_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("stored"); // bits 0-5 of 501
    QTest::addColumn<int>("shown");
    QTest::newRow("1000 truncates") << 1000 << 62 << 992;
    QTest::newRow("16") << 16 << 1 << 16;
    QTest::newRow("1008") << 1008 << 63 << 1008;
    // Out of range: the stored 256 stays (1024 would wrap to 0).
    QTest::newRow("1024 keeps") << 1024 << 16 << 256;
    // 8 is less than one unit of 16 and would be stored as 0, so it is turned down like a length
    // that is too long.
    QTest::newRow("8 keeps") << 8 << 16 << 256;
    QTest::newRow("not a number keeps") << -1 << 16 << 256;
}

void TestSDDataTriggerRecord::lengths()
{
    QFETCH(int, typed);
    QFETCH(int, stored);
    TrigRecord record = Cleared(200000000);
    Options o;
    // The first write puts 256 in the record, 16 units of 16 bytes. The second write has to keep
    // that when the typed length is out of range.
    o.dataLength = 256;
    o.dataWidth = 1;
    o.ddr = true;
    WriteOptions(record, o);
    o.dataLength = typed;
    WriteOptions(record, o);
    QCOMPARE(Bytes(record)[501] & 0x3F, stored);
    // DDR shares the byte with the length, so writing or keeping a length must leave bit 7 alone.
    QVERIFY(Bytes(record)[501] & 0x80);
    // A 1-bit bus shows its own length too.
    QTEST(ReadOptions(record).dataLength, "shown");
}

void TestSDDataTriggerRecord::blockLayout()
{
    TrigRecord record = Cleared(200000000);
    Options o;
    o.probe = SDProbeSetting::Fixed(SDProbeSetting::SD40, false);
    WriteOptions(record, o);
    // Set after WriteOptions, so these two bytes test the plain copying from the record and not
    // any option.
    Bytes(record)[600] = 0x5A;
    Bytes(record)[550] = 0x3C;
    const QByteArray block = BuildDeviceBlock(record, false);
    QCOMPARE(block.size(), 504);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // SD 4.0 probe: CLK 50 (moved down by 4), unused DAT4 stays 255.
    QCOMPARE(quint8(block[8]), quint8(46));
    // Connected channels go down by 4, but 255 is a mark and must not turn into 251.
    QCOMPARE(quint8(block[8 + 6]), quint8(255));
    QCOMPARE(quint8(block[8 + 39]), quint8(0));
    // The extended packing.
    QCOMPARE(block.mid(48 + 41, 2), QByteArray("\xFF\xFF", 2));
    QCOMPARE(quint8(block[48 + 87]), quint8(0xFF));
    QCOMPARE(quint8(block[InBlock(550)]), quint8(0x3C));
    // Record bytes from 568 on start at block byte 216, so byte 600 lands at 216 + 32 = 248.
    QCOMPARE(quint8(block[216 + (600 - 568)]), quint8(0x5A));
    QCOMPARE(U32(block, InBlock(552)), 0xFFFF0000u);
    QCOMPARE(U32(block, InBlock(558)), 0xFFFF0000u);
    // With the idle check after commands off, the count is 0 and bit 30 is set.
    QCOMPARE(U32(block, InBlock(510)), 0x40000000u);
    QCOMPARE(Bytes(record)[489] & 3, 1);
    QCOMPARE(record.CodeWord, SDTriggerLayout::kCodeWord);
    // High rate: the first four channels are the instrument's.
    QCOMPARE(quint8(BuildDeviceBlock(record, true)[8]), quint8(50 - 4));
}

// Stored options are times, so their counts follow a rate changed later. A converted record holds
// counts from the capture, and those must reach the device unchanged. Both kinds are marked as
// set, so IsSet does not tell them apart.
void TestSDDataTriggerRecord::blockFollowsTheRateOfSavedRecordsOnly()
{
    TrigRecord saved = Cleared(200000000);
    Options o;
    o.idleAfterCrc = true;
    WriteOptions(saved, o);
    QCOMPARE(U32(saved, 496) & 0x0FFFFFFFu, 1000000u);
    // The record keeps the counts for 200 MHz while its rate changes. The block must recount: 5 ms
    // at 4 ns per period is 1,250,000, and the 10 ms gap is 2,500,000.
    saved.SampleRate = 250000000;
    QCOMPARE(U32(BuildDeviceBlock(saved, false), InBlock(496)) & 0x0FFFFFFFu, 1250000u);
    QCOMPARE(U32(BuildDeviceBlock(saved, false), InBlock(492)) & 0x0FFFFFFFu, 2500000u);

    TrigRecord converted;
    FillFromProtocolSetting(converted, SetupOf(ParamBlock(false, true), {}, 0), false);
    converted.SampleRate = 250000000;
    const QByteArray block = BuildDeviceBlock(converted, false);
    QCOMPARE(U32(block, InBlock(496)), 0x123u);
    // Still the capture's 20000 periods with bit 29 set, as in fillWithTheSwitchOn, although the
    // rate is now 250 MHz.
    QCOMPARE(U32(block, InBlock(492)), 0x60004E20u);
}

void TestSDDataTriggerRecord::damagedRecordsReadInRange()
{
    QRandomGenerator random(58);
    for (int run = 0; run < 200; ++run) {
        TrigRecord record;
        auto *b = reinterpret_cast<quint32 *>(&record);
        for (int i = 0; i < TrigRecord::kSize / 4; ++i)
            b[i] = random.generate();
        // Odd runs are marked as set, so the random bytes are certain to be read as options in
        // half of the runs. Even runs leave the mark random as well.
        if (run % 2)
            Bytes(record)[232] = 1;
        const Options o = ReadOptions(record);
        QVERIFY(o.dataWidth == 1 || o.dataWidth == 4 || o.dataWidth == 8);
        QVERIFY(o.dataLength >= 16 && o.dataLength <= 1008);
        QVERIFY(o.idleCrcUnit >= 0 && o.idleCrcUnit < 4 && o.idleCmdUnit >= 0 && o.idleCmdUnit < 4);
        // Random bits can form a NaN, an infinity or a negative number. None of these may reach
        // the fields, as no sensible count comes from them.
        QVERIFY(std::isfinite(o.idleCrcValue) && o.idleCrcValue >= 0);
        QVERIFY(std::isfinite(o.idleCmdValue) && o.idleCmdValue >= 0);
        QVERIFY(o.hostSlider >= -120 && o.hostSlider <= 120 && o.cardSlider >= -120 && o.cardSlider <= 120);
        QVERIFY(SDProbeSetting::IsKind(o.probe.kind));
        for (int c : o.idleList)
            QVERIFY(c >= 0 && c < 64);
        QCOMPARE(BuildDeviceBlock(record, run % 3 == 0).size(), 504);
        // Writes back what was read. The length must survive this, so ReadOptions has to return
        // whole units of 16: a 1000 would come back as 992.
        WriteOptions(record, o);
        QCOMPARE(ReadOptions(record).dataLength, o.dataLength);
    }
}

// These tests work on plain records and byte arrays and create no widgets, so they do not need an
// application object.
LUMIDEX_TEST_APPLESS_MAIN(TestSDDataTriggerRecord)
#include "TestSDDataTriggerRecord.moc"
