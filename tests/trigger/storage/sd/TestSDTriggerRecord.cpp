/*
 * Drives SDTriggerRecord from options or a protocol module's parameter block to a TrigRecord, and
 * from there to the device block, checking raw bytes at the SDTriggerLayout offsets along the way.
 * Saved() and ParamBlock() build the two kinds of input: a record written from dialog options, and
 * a block that FillFromProtocolSetting converts. The order matters for saved records, because
 * WriteOptions turns times into tick counts with the SampleRate already in the record. The tests
 * share no state; they build their records locally, often over a nonzero pattern so that bytes
 * left unwritten show up.
 */
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace SDTriggerLayout;
using ClauseArea::ReadU32;

namespace {

const quint8 *Bytes(const TrigRecord &r)
{
    return ClauseArea::Bytes(r);
}

// Offsets passed here are record offsets. The QByteArray overload below takes device block
// offsets, which differ: a field of the SD part sits at kBlockSdPart plus its distance from
// kSdPart.
quint32 Word(const TrigRecord &r, int at)
{
    return ReadU32(Bytes(r) + at);
}

quint32 Word(const QByteArray &b, int at)
{
    return ReadU32(reinterpret_cast<const quint8 *>(b.constData()) + at);
}

// A record as the dialog leaves it after OK at a rate.
TrigRecord Saved(const SDTrigOptions &options, quint64 rate)
{
    TrigRecord r;
    // Zeroing first gives the bytes WriteOptions leaves alone a known value, so masked and
    // unmasked comparisons are repeatable.
    std::memset(&r, 0, sizeof r);
    // The rate has to be in place before WriteOptions runs, since the gap, idle and tODLY fields
    // are counted in sample periods. With rate 0 the time counts would come out as 0.
    r.SampleRate = rate;
    // The code word marks the record as saved rather than converted, which changes how ReadOptions
    // interprets the idle-after-CRC word.
    r.CodeWord = kCodeWord;
    SDTriggerRecord::WriteOptions(r, options);
    return r;
}

// A parameter block of the SD 3.0 (15,816 bytes) or eMMC (15,800 bytes)
// module with its command trigger on and a few fields set.
QByteArray ParamBlock(bool emmc, bool commandOn)
{
    QByteArray block(emmc ? 15800 : 15816, '\0');
    auto *p = reinterpret_cast<quint8 *>(block.data());
    const ParamColumn &c = emmc ? kEmmcColumn : kSd30Column;
    // The remaining fields are already in the device's coded form, not in user units: width code 2
    // means 8 data lines, and block length 32 means 32 * 16 = 512 bytes.
    ClauseArea::WriteU64(p + c.sampleRate, 200000000ull);
    p[c.commandSwitch] = commandOn ? 1 : 0;
    p[c.widthCode] = 2;
    p[c.blockLength] = 32;
    p[c.ddr] = 1;
    p[c.hostSamples] = 3;
    p[c.hostEighths] = 5;
    p[c.gap29] = 1;
    p[c.crc16] = 1;
    p[c.endBit] = 1;
    // The top four bits are set on purpose. The fill keeps just the 28-bit count, so fill()
    // expects 0x00001234 from this value.
    ClauseArea::WriteU32(p + c.idleCrc, 0xF0001234u);
    ClauseArea::WriteU32(p + kParamObjectType, 13);
    // The image's own bytes the fill keeps: 501 bit 6 (CMD13) and 500 bits
    // 6-7.
    p[kParamImage + (kLengthByte - kImageFirst)] = kCmd13 | 0x3F;
    // The low five bits are noise that the fill must replace with flags taken from the block's own
    // fields, while 0xC0 has to survive. The byte above works alike: its low six bits give way to
    // the block length.
    p[kParamImage + (kErrorByte - kImageFirst)] = 0xC0 | 0x1F;
    return block;
}

} // namespace

// The SD / eMMC command trigger's record and block: the tick counts and
// their saturation, the save and load of the SD part, the default record
// and its block, the conversion's fill from both modules' blocks, the
// tuning block, and damaged records and blocks.
class TestSDTriggerRecord : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots as tests and calls the slot with the same name plus _data
    // first to build the rows. Renaming one of a pair without the other leaves QFETCH without its
    // columns.
    void periods_data();
    void periods();
    void effectiveRate_data();
    void effectiveRate();
    void saveWritesTheSdPart_data();
    void saveWritesTheSdPart();
    void saveAndLoadRoundTrip();
    void idleCheckAfterCrcLoads_data();
    void idleCheckAfterCrcLoads();
    void defaultRecordBlock();
    void blockChannelsMapped_data();
    void blockChannelsMapped();
    void blockCountsAtTheRecordsRate();
    void objectEntries();
    void fill_data();
    void fill();
    void fillSwitchedOffOrShort_data();
    void fillSwitchedOffOrShort();
    void fillChannels();
    void usesCmdTrigger();
    void tuningBlock();
    void damagedRecordsReadInRange_data();
    void damagedRecordsReadInRange();
};

void TestSDTriggerRecord::periods_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("minus");
    QTest::addColumn<quint32>("max");
    QTest::addColumn<quint32>("periods");

    const quint64 r200 = 200000000ull;
    // Units are indexes: 1 is ns, 2 is us, 3 is ms and 4 is s. Here 0.010 s * 200,000,000 per
    // second gives 2,000,000 periods.
    QTest::newRow("10 ms at 200 MHz") << 10.0 << 3 << r200 << 0 << kTicks28 << 2000000u;
    QTest::newRow("gap 0") << 0.0 << 1 << r200 << 0 << kTicks28 << 0u;
    // 5 us at 200 MHz is 1000 periods, and the minus argument takes off one. The next row guards
    // the unsigned result: 0 less 1 must stay 0 and not wrap to a huge count.
    QTest::newRow("5 us less one") << 5.0 << 2 << r200 << 1 << kTicks28 << 999u;
    QTest::newRow("0 less one stays 0") << 0.0 << 2 << r200 << 1 << kTicks28 << 0u;
    // Times are limited to 10 s before counting. Even then 10 s is 2,000,000,000 periods, well
    // above the 28-bit limit of 268,435,455, so the result is the maximum. One second, at
    // 200,000,000, still fits.
    QTest::newRow("20 s is 10 s, which saturates 28 bits") << 20.0 << 4 << r200 << 0 << kTicks28 << kTicks28;
    QTest::newRow("1 s fits 28 bits") << 1.0 << 4 << r200 << 0 << kTicks28 << 200000000u;
    // The idle-after-commands word uses a special value for "off". A long time must stop at
    // kIdleCmdMax, because reaching kIdleCmdOff would silently disable the check the user turned
    // on.
    QTest::newRow("10 s in 31 bits stops below off") << 10.0 << 4 << r200 << 0 << kIdleCmdMax << kIdleCmdMax;
    QTest::newRow("negative is 0") << -3.0 << 3 << r200 << 0 << kTicks28 << 0u;
    QTest::newRow("NaN is 0") << std::nan("") << 3 << r200 << 0 << kTicks28 << 0u;
    QTest::newRow("infinity is 0") << std::numeric_limits<double>::infinity() << 3 << r200 << 0 << kTicks28
                                   << 0u;
    QTest::newRow("no rate") << 10.0 << 3 << quint64(0) << 0 << kTicks28 << 0u;
    // Above the counter's reach the periods are those of EffectiveRate, not of the sample rate:
    // 2.4 GHz counts at 300 MHz, so 10 ms is 3,000,000 periods and not 24,000,000.
    QTest::newRow("10 ms at 2.4 GHz counts 300 MHz") << 10.0 << 3 << 2400000000ull << 0 << kTicks28 << 3000000u;
}

void TestSDTriggerRecord::periods()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(quint64, rate);
    QFETCH(int, minus);
    QFETCH(quint32, max);
    QFETCH(quint32, periods);
    QCOMPARE(SDTriggerRecord::TimeToPeriods(value, unit, rate, minus, max), periods);
}

void TestSDTriggerRecord::effectiveRate_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("effective");
    // The divisor depends on the rate: 2.4 GHz is divided by 8 and 2.5 GHz by 10, while 100 MHz
    // passes unchanged.
    QTest::newRow("2.4 GHz") << 2400000000ull << 300000000ull;
    QTest::newRow("2.5 GHz") << 2500000000ull << 250000000ull;
    QTest::newRow("100 MHz") << 100000000ull << 100000000ull;
}

void TestSDTriggerRecord::effectiveRate()
{
    QFETCH(quint64, rate);
    QFETCH(quint64, effective);
    QCOMPARE(SDTriggerRecord::EffectiveRate(rate), effective);
}

void TestSDTriggerRecord::saveWritesTheSdPart_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<quint32>("expected");

    const quint64 r200 = 200000000ull;
    // The length is stored in units of 16 bytes in the low six bits of its byte, so 512 becomes
    // 32. 1024 would be 64, which needs a seventh bit and would read as 0, hence the stop at 63.
    QTest::newRow("length 512 stores 32") << "length 512" << r200 << kLengthByte << 0x3Fu << 32u;
    QTest::newRow("length 16 stores 1") << "length 16" << r200 << kLengthByte << 0x3Fu << 1u;
    QTest::newRow("length 1024 does not wrap to 0") << "length 1024" << r200 << kLengthByte << 0x3Fu << 63u;
    QTest::newRow("gap 10 ms") << "gap 10ms" << r200 << kGapWord << 0x0FFFFFFFu << 2000000u;
    QTest::newRow("gap 20 s saturates") << "gap 20s" << r200 << kGapWord << 0x0FFFFFFFu << 0x0FFFFFFFu;
    // Bit 30 says the gap check is on and bit 31 restricts it to commands alone. Both are set with
    // default options, and commandPlusResponse clears bit 31, leaving 0x40000000.
    QTest::newRow("gap flags: check on, CMD only") << "gap 10ms" << r200 << kGapWord << 0xF0000000u
                                                   << 0xC0000000u;
    QTest::newRow("command plus response clears 31") << "cmd+resp" << r200 << kGapWord << 0xF0000000u
                                                     << 0x40000000u;
    // Bit 31 is the on flag and the low 28 bits hold the count, one less than the periods: 1000 -
    // 1 = 999 for 5 us at 200 MHz.
    QTest::newRow("idle after CRC 5 us stores 999") << "idle crc 5us" << r200 << kIdleCrcWord << 0x8FFFFFFFu
                                                    << (0x80000000u | 999u);
    QTest::newRow("idle after CRC 0 stores 0, not -1") << "idle crc 0" << r200 << kIdleCrcWord << 0x8FFFFFFFu
                                                       << 0x80000000u;
    QTest::newRow("idle after commands off") << "idle cmd off" << r200 << kIdleCmdWord << 0x7FFFFFFFu
                                             << kIdleCmdOff;
    QTest::newRow("idle after commands 10 s stays on")
        << "idle cmd 10s" << r200 << kIdleCmdWord << 0x7FFFFFFFu << kIdleCmdMax;
    // The low three bits hold whole periods in two's complement and bits 4-6 hold eighths. At 250
    // MHz a period is 4000 ps, so -12000 ps is -3, stored as 5. At 200 MHz 7500 ps is one period
    // of 5000 ps plus four eighths, giving 0x41.
    QTest::newRow("tODLY -12000 ps at 250 MHz") << "odly -12000" << 250000000ull << kHostOdly << 0x77u << 5u;
    QTest::newRow("tODLY 7500 ps at 200 MHz") << "odly 7500" << r200 << kHostOdly << 0x77u << 0x41u;
    QTest::newRow("width 8 sets the width code") << "width 8" << r200 << kModeByte << 0xFFu << 2u;
    QTest::newRow("width 4 sets the width code") << "width 4" << r200 << kModeByte << 0xFFu << 1u;
    QTest::newRow("width 0 is saved as 1") << "width 0" << r200 << kDataWidth << 0xFFu << 1u;
    QTest::newRow("eMMC sets 500 bit 5") << "emmc" << r200 << kErrorByte << 0xFFu << quint32(kEmmc);
    QTest::newRow("errors") << "errors" << r200 << kErrorByte << 0xFFu << quint32(kCrc7 | kCrc16 | kAuxLowOff);
    QTest::newRow("DDR and CMD13") << "ddr cmd13" << r200 << kLengthByte << 0xC0u << 0xC0u;
    QTest::newRow("fixed word 552") << "length 512" << r200 << kWord552 << 0xFFFFFFFFu << kFixedWord;
    QTest::newRow("fixed word 558") << "length 512" << r200 << kWord558 << 0xFFFFFFFFu << kFixedWord;
    // Command 64 is outside 0-63 and becomes 255, the empty entry. The first list entry lies in
    // the lowest byte, so 255, 18, 24, 25 reads as the word 0x191812FF.
    QTest::newRow("command out of range is empty") << "bad list" << r200 << kWriteList << 0xFFFFFFFFu
                                                   << 0x191812FFu;
}

void TestSDTriggerRecord::saveWritesTheSdPart()
{
    QFETCH(QString, change);
    QFETCH(quint64, rate);
    QFETCH(int, offset);
    QFETCH(quint32, mask);
    QFETCH(quint32, expected);

    // The change string picks which options to alter; the rest keep their defaults except the
    // width of 4. A row whose text matches none of the tests below would run with these settings
    // unchanged.
    SDTrigOptions o;
    o.dataWidth = 4;
    if (change.startsWith("length "))
        o.dataLength = change.mid(7).toInt();
    if (change == "gap 10ms")
        o.gap = {10.0, 3};
    if (change == "gap 20s")
        o.gap = {20.0, 4};
    if (change == "cmd+resp")
        o.commandPlusResponse = true;
    if (change.startsWith("idle crc")) {
        o.idleAfterCrc = true;
        o.idleCrc = change.endsWith("5us") ? SDTrigOptions::Time{5.0, 2} : SDTrigOptions::Time{0.0, 2};
    }
    // The time is nonzero although the check is left off, which shows that the switch and not the
    // time decides whether kIdleCmdOff is stored.
    if (change == "idle cmd off")
        o.idleCommands = {3.0, 3};
    if (change == "idle cmd 10s") {
        o.idleAfterCommands = true;
        o.idleCommands = {10.0, 4};
    }
    if (change.startsWith("odly "))
        o.hostOdlyPs = change.mid(5).toInt();
    if (change.startsWith("width "))
        o.dataWidth = change.mid(6).toInt();
    if (change == "emmc")
        o.sd = false;
    if (change == "errors")
        o.crc7 = o.crc16 = o.auxLowCrcOff = true;
    if (change == "ddr cmd13")
        o.ddr = o.acceptCmd13 = true;
    if (change == "bad list") {
        o.writeList[0] = 64;
        o.writeList[1] = 18;
        o.writeList[2] = 24;
        o.writeList[3] = 25;
    }

    const TrigRecord r = Saved(o, rate);
    // The mask also selects the access size: up to 0xFF reads one byte, anything larger a 32-bit
    // word. A new row for a word field therefore needs a mask above 0xFF.
    const quint32 value = mask <= 0xFF ? Bytes(r)[offset] : Word(r, offset);
    QCOMPARE(value & mask, expected);
    QVERIFY(r.Flags & TrigRecord::kFilled);
}

void TestSDTriggerRecord::saveAndLoadRoundTrip()
{
    SDTrigOptions o;
    o.sd = false;
    o.commandPlusResponse = true;
    o.crc16 = true;
    o.auxUsed = true;
    o.ddr = true;
    o.acceptCmd13 = true;
    o.idleAfterCommands = true;
    // Options start with the gap check on, so turning it off proves that the loaded value comes
    // from the record and is not just the default.
    o.gapCheck = false;
    o.hostOdlyPs = -7500;
    o.cardOdlyPs = 1200;
    o.dataLength = 16;
    o.dataWidth = 8;
    o.writeList[2] = 255;
    o.readList[0] = 6;
    o.idleList[3] = 63;
    o.gap = {1.5, 3};
    o.idleCrc = {20.0, 1};
    o.idleCommands = {2.0, 4};
    const TrigRecord r = Saved(o, 200000000ull);
    const SDTrigOptions back = SDTriggerRecord::ReadOptions(r);
    QVERIFY(back.valid);
    QVERIFY(!back.sd);
    QVERIFY(back.commandPlusResponse && back.crc16 && !back.crc7 && back.auxUsed && back.ddr && back.acceptCmd13);
    QVERIFY(back.idleAfterCommands && !back.idleAfterCrc && !back.gapCheck);
    QCOMPARE(back.hostOdlyPs, -7500);
    // An eighth of a period at 200 MHz is 625 ps, and 1200 is no multiple of it. Getting exactly
    // 1200 back means the picoseconds are kept beside the coded byte rather than recomputed from
    // it.
    QCOMPARE(back.cardOdlyPs, 1200);
    QCOMPARE(back.dataLength, 16);
    QCOMPARE(back.dataWidth, 8);
    QCOMPARE(back.writeList[2], 255);
    QCOMPARE(back.readList[0], 6);
    QCOMPARE(back.idleList[3], 63);
    QCOMPARE(back.gap.value, 1.5);
    QCOMPARE(back.gap.unit, 3);
    QCOMPARE(back.idleCrc.value, 20.0);
    QCOMPARE(back.idleCommands.unit, 4);

    // A stored length of 0 reads as 512; byte 204 makes the record new.
    TrigRecord z = r;
    // Clearing the low six bits leaves the DDR and CMD13 flags in the upper two untouched.
    ClauseArea::Bytes(z)[kLengthByte] &= 0xC0;
    ClauseArea::Bytes(z)[kNotFilled] = 1;
    QCOMPARE(SDTriggerRecord::ReadOptions(z).dataLength, 512);
    QVERIFY(!SDTriggerRecord::ReadOptions(z).valid);

    // Width 0 spreads DAT0 over DAT1-DAT7 in both channel forms.
    TrigRecord w;
    std::memset(&w, 0, sizeof w);
    // Distinct numbers per index make the spread visible: 42 is the value given to DAT0, so
    // finding it in all eight data lines shows where it came from. A channel is held twice, as a
    // 32-bit word and as a byte, and WriteOptions has to update both.
    for (int k = 0; k < kChannels; ++k)
        SDTriggerRecord::SetChannel(w, k, 40 + k);
    SDTrigOptions none;
    SDTriggerRecord::WriteOptions(w, none);
    for (int k = Dat0; k <= Dat0 + 7; ++k) {
        QCOMPARE(SDTriggerRecord::Channel(w, k), 42);
        QCOMPARE(int(Bytes(w)[kStoredChannels + k]), 42);
    }
    QCOMPARE(int(Bytes(w)[kStoredChannels + Aux]), 40 + Aux);
    // Index 22 is past the last channel. Reading it gives -1, and writing must not touch the word
    // that follows the channel words.
    QCOMPARE(SDTriggerRecord::Channel(w, 22), -1);
    SDTriggerRecord::SetChannel(w, 22, 7); // ignored
    QCOMPARE(Word(w, kChannelWords + 4 * 22), 0u);
}

void TestSDTriggerRecord::idleCheckAfterCrcLoads_data()
{
    QTest::addColumn<quint16>("kind");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<bool>("on");

    // In a saved record bit 31 alone decides, so a count can be kept while the check is off. A
    // converted record has no such flag, and there a nonzero count means on.
    QTest::newRow("saved: bit 31 on") << kCodeWord << (0x80000000u | 999u) << true;
    QTest::newRow("saved: a count without bit 31 stays off") << kCodeWord << 999u << false;
    QTest::newRow("converted: a count is on") << quint16(0) << 999u << true;
    QTest::newRow("converted: count 0 is off whatever bit 31") << quint16(0) << 0x80000000u << false;
}

void TestSDTriggerRecord::idleCheckAfterCrcLoads()
{
    QFETCH(quint16, kind);
    QFETCH(quint32, word);
    QFETCH(bool, on);
    TrigRecord r;
    std::memset(&r, 0, sizeof r);
    r.CodeWord = kind;
    ClauseArea::WriteU32(ClauseArea::Bytes(r) + kIdleCrcWord, word);
    QCOMPARE(SDTriggerRecord::ReadOptions(r).idleAfterCrc, on);
}

void TestSDTriggerRecord::defaultRecordBlock()
{
    TrigRecord r;
    // The 0x5A pattern stands for leftover memory. MakeDefaultRecord must overwrite it, as the
    // zero expected for the stored channel after the six given ones shows.
    std::memset(&r, 0x5A, sizeof r);
    SDTriggerRecord::MakeDefaultRecord(r, {3, 4, 5, 6, 7, 8}, 6, SDTriggerRecord::EMMC);
    QCOMPARE(Word(r, 0), kHeadWord);
    QCOMPARE(int(Bytes(r)[kErrorByte]), int(kEmmc));
    QCOMPARE(int(Bytes(r)[kStoredChannels + 5]), 8);
    QCOMPARE(int(Bytes(r)[kStoredChannels + 6]), 0);
    QCOMPARE(Word(r, ClauseArea::kLayoutWords), 0x80000001u);
    QCOMPARE(Word(r, ClauseArea::kLayoutWords + 4), 0xFFFFFFFFu);

    const QByteArray block = SDTriggerRecord::BuildDeviceBlock(r, false);
    QCOMPARE(block.size(), kBlockSize);
    // Block 158-161 (record 510): 00 00 00 40.
    QCOMPARE(block.mid(kBlockIdleCmdWord, 4), QByteArray::fromHex("00000040"));
    QCOMPARE(Word(block, kBlockSdPart + (kGapWord - kSdPart)), 0xC0000000u);
    const int lists[] = {kWriteList, kReadList, kIdleList};
    for (int list : lists)
        QCOMPARE(block.mid(kBlockSdPart + (list - kSdPart), 4), QByteArray(4, char(0xFF)));
    QCOMPARE(block.mid(0, 8), QByteArray(8, '\0'));
    QCOMPARE(int(quint8(block[8 + 2])), 5);
    // The program: one state waiting for object 0, not extended.
    QCOMPARE(block.mid(kBlockProgram, ClauseArea::kProgramSize), ClauseArea::PackClauseProgram(r, false));
    QVERIFY(block.mid(kBlockProgram, ClauseArea::kProgramSize) != QByteArray(ClauseArea::kProgramSize, '\0'));
    // Object 0: any command from the host.
    QCOMPARE(int(quint8(block[kBlockEntries + kEntryValue])), 0x40);
    // In an SD command frame the first bit is a 0 start bit and the second is 1 when the host
    // sends. Value 0x40 under mask 0xC0 tests just those two bits, so the command number does not
    // matter.
    QCOMPARE(int(quint8(block[kBlockEntries + kEntryMask])), 0xC0);
    QCOMPARE(int(quint8(block[kBlockEntries + kEntryCare])) & 0x1F, 1);

    SDTriggerRecord::MakeDefaultRecord(r, {}, 0, SDTriggerRecord::Unset);
    QCOMPARE(int(Bytes(r)[kErrorByte]), 0);
}

void TestSDTriggerRecord::blockChannelsMapped_data()
{
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("byte");
    // Some inputs have no place in the device's numbering and become 255, and higher ones move
    // down by four: 40 to 36 at the high rate, 36 to 32 at the normal one. Which are dropped
    // depends on highRate.
    QTest::newRow("high rate 2 off") << true << 2 << 255;
    QTest::newRow("high rate 40 down") << true << 40 << 36;
    QTest::newRow("normal 33 off") << false << 33 << 255;
    QTest::newRow("normal 36 down") << false << 36 << 32;
    QTest::newRow("normal 20 stays") << false << 20 << 20;
    QTest::newRow("outside 0-127") << false << 300 << 255;
}

void TestSDTriggerRecord::blockChannelsMapped()
{
    QFETCH(bool, highRate);
    QFETCH(int, channel);
    QFETCH(int, byte);
    TrigRecord r;
    SDTriggerRecord::MakeDefaultRecord(r, {channel}, 1, SDTriggerRecord::SD);
    QCOMPARE(int(quint8(SDTriggerRecord::BuildDeviceBlock(r, highRate)[8])), byte);
}

void TestSDTriggerRecord::blockCountsAtTheRecordsRate()
{
    SDTrigOptions o;
    o.gap = {10.0, 3};
    o.idleAfterCrc = true;
    o.idleCrc = {5.0, 2};
    o.hostOdlyPs = 7500;
    o.dataWidth = 8;
    TrigRecord saved = Saved(o, 100000000ull);
    // 10 ms at 100 MHz is 1,000,000 periods. The word in the record keeps this value when
    // SampleRate changes; only the block is counted again, from the times stored with the options.
    QCOMPARE(Word(saved, kGapWord) & kTicks28, 1000000u);
    // The capture's rate changed after the save: the block counts at the
    // new one.
    saved.SampleRate = 200000000ull;
    const QByteArray block = SDTriggerRecord::BuildDeviceBlock(saved, false);
    const auto at = [](int recordOffset) { return kBlockSdPart + (recordOffset - kSdPart); };
    QCOMPARE(Word(block, at(kGapWord)) & kTicks28, 2000000u);
    QCOMPARE(Word(block, at(kIdleCrcWord)), 0x80000000u | 999u);
    // The same 7500 ps is three quarters of a period at 100 MHz but one and a half at 200 MHz, so
    // this byte has to be derived anew as well.
    QCOMPARE(int(quint8(block[at(kHostOdly)])) & 0x77, 0x41);
    QCOMPARE(int(quint8(block[at(kModeByte)])) & 3, 2);

    // A converted record keeps the fill's counts.
    TrigRecord converted;
    SDTriggerRecord::FillFromProtocolSetting(
        converted, ProtocolTriggerRecord::Setup::FromBlock(ParamBlock(false, true), {}), false);
    // Changing the rate must have no effect here. The converted record's SD part goes into the
    // block byte for byte, since its counts came from the module and not from times entered in the
    // dialog.
    converted.SampleRate = 100000000ull;
    const QByteArray kept = SDTriggerRecord::BuildDeviceBlock(converted, false);
    QCOMPARE(Word(kept, at(kGapWord)), kConvertedGap | 1u << 29);
    QCOMPARE(kept.mid(kBlockSdPart, kSdPartSize),
             QByteArray(reinterpret_cast<const char *>(Bytes(converted)) + kSdPart, kSdPartSize));
}

void TestSDTriggerRecord::objectEntries()
{
    TrigRecord r;
    std::memset(&r, 0, sizeof r);
    // Bit 5 belongs to no field of SDTrigObjEntry, so WriteObject has to merge into this byte
    // instead of replacing it.
    ClauseArea::Bytes(r)[Entry(3) + kEntryCare] = 0x20; // kept
    SDTrigObjEntry e;
    e.value[0] = 0x51;
    e.care[0] = 0xFF;
    e.care[5] = 0x01;
    // The count runs up to the last nonzero care byte, not over the nonzero ones: bytes 0 and 5
    // are set, so the result is 6 and not 2.
    e.careBytes = SDTrigObjEntry::CountCareBytes(e.care);
    QCOMPARE(e.careBytes, 6);
    e.data0Used = true;
    e.typeIndex = 17;
    e.sdNibble = false;
    e.command = true;
    e.enabled = true;
    SDTriggerRecord::WriteObject(r, 3, e);
    // This points into the record itself, so the checks after the second WriteObject see the
    // updated bytes.
    const quint8 *b = Bytes(r);
    QCOMPARE(int(b[Entry(3) + kEntryCare]), 0x20 | 0x80 | 6);
    QCOMPARE(int(b[kObjectType + 3]), 17);
    QCOMPARE(int(b[kObjectKind + 3]), 0x01);
    // One bit per object: object 3 is 1 << 3 = 0x08. Writing it again with enabled false must
    // clear that bit.
    QCOMPARE(int(b[ClauseArea::kEventEnable]), 0x08);
    const SDTrigObjEntry back = SDTriggerRecord::ReadObject(r, 3);
    QCOMPARE(back.careBytes, 6);
    QVERIFY(back.data0Used && !back.data0High && back.command && !back.sdNibble && back.enabled);
    QCOMPARE(int(back.value[0]), 0x51);
    QCOMPARE(int(back.care[5]), 1);
    e.enabled = false;
    SDTriggerRecord::WriteObject(r, 3, e);
    QCOMPARE(int(b[ClauseArea::kEventEnable]), 0);
    // A damaged count reads at most 17; indexes outside 0-7 do nothing.
    ClauseArea::Bytes(r)[Entry(1) + kEntryCare] = 0x1F;
    QCOMPARE(SDTriggerRecord::ReadObject(r, 1).careBytes, 17);
    SDTriggerRecord::WriteObject(r, 8, e);
    SDTriggerRecord::WriteObject(r, -1, e);
    QCOMPARE(SDTriggerRecord::ReadObject(r, 9).careBytes, 0);
}

void TestSDTriggerRecord::fill_data()
{
    QTest::addColumn<bool>("emmc");
    QTest::newRow("SD 3.0") << false;
    QTest::newRow("eMMC") << true;
}

void TestSDTriggerRecord::fill()
{
    QFETCH(bool, emmc);
    TrigRecord r;
    std::memset(&r, 0x77, sizeof r);
    ProtocolTriggerRecord::Setup setup = ProtocolTriggerRecord::Setup::FromBlock(ParamBlock(emmc, true), {});
    // IsEmmcSetup decides by the protocol id. The fill does not look at it here but is told the
    // module by its last argument, which must match the column the block was built with.
    setup.protocolId = emmc ? 1310 : 1340;
    QCOMPARE(SDTriggerRecord::IsEmmcSetup(setup), emmc);
    SDTriggerRecord::FillFromProtocolSetting(r, setup, emmc);
    const quint8 *b = Bytes(r);
    QCOMPARE(Word(r, 0), kHeadWord);
    QCOMPARE(r.Flags, kFromProtocol);
    QCOMPARE(r.SampleRate, 200000000ull);
    QCOMPARE(ClauseArea::ReadU64(b + ClauseArea::kSecondRate), 200000000ull);
    QCOMPARE(Word(r, kGapWord), kConvertedGap | 1u << 29);
    QCOMPARE(Word(r, kIdleCmdWord) & 0x7FFFFFFFu, kIdleCmdOff);
    QCOMPARE(Word(r, kIdleCrcWord), 0x00001234u);
    QCOMPARE(int(b[kModeByte]), 0x40 | 2);
    // Five eighths go in the upper half and three whole samples in the lower half, the same
    // packing WriteOptions uses for tODLY.
    QCOMPARE(int(b[kHostOdly]), 0x53);
    QCOMPARE(int(b[kErrorByte]), 0xC0 | kCrc16 | kEndBit | (emmc ? kEmmc : 0));
    QCOMPARE(int(b[kLengthByte]), kDdr | kCmd13 | 32);
    // ParamBlock leaves no command lists in the block, so these bytes are set by the fill itself.
    // They are hexadecimal: 1b1b1b2a is commands 27, 27, 27 and 42.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kWriteList, 4), QByteArray::fromHex("1b1b1b2a"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kReadList, 4), QByteArray::fromHex("0606131e"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kIdleList, 4), QByteArray::fromHex("11121819"));
    QCOMPARE(ClauseArea::ReadU16(b + kWord564) & 0x7FFF, 0x7FFF);
    QCOMPARE(Word(r, kWord552), kFixedWord);
    QCOMPARE(Word(r, kWord558), kFixedWord);
    QCOMPARE(int(b[kObjectType]), 13);
    QCOMPARE(Word(r, ClauseArea::kLayoutWords), 0x80000001u);
    QCOMPARE(int(b[ClauseArea::kArea + ClauseArea::FullState(0) + ClauseArea::kMaskA]), 1);
}

void TestSDTriggerRecord::fillSwitchedOffOrShort_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("switch off") << ParamBlock(false, false);
    // kParamNeeded is the smallest usable size. One byte less has to be treated as if the command
    // trigger were off, rather than filling part of the record.
    QTest::newRow("cut before object 0's type") << ParamBlock(false, true).left(kParamNeeded - 1);
    QTest::newRow("header only") << ParamBlock(false, true).left(64);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray(900, char(0xEE));
}

void TestSDTriggerRecord::fillSwitchedOffOrShort()
{
    QFETCH(QByteArray, block);
    TrigRecord r;
    std::memset(&r, 0x77, sizeof r);
    SDTriggerRecord::FillFromProtocolSetting(r, ProtocolTriggerRecord::Setup::FromBlock(block, {4, 5}), false);
    // Without a usable command trigger the record is zero apart from the channels, in both forms,
    // and the second rate. SampleRate itself stays 0 even when the block holds a rate.
    TrigRecord expected;
    std::memset(&expected, 0, sizeof expected);
    ClauseArea::WriteU32(ClauseArea::Bytes(expected) + kChannelWords, 4);
    ClauseArea::WriteU32(ClauseArea::Bytes(expected) + kChannelWords + 4, 5);
    ClauseArea::Bytes(expected)[kStoredChannels] = 4;
    ClauseArea::Bytes(expected)[kStoredChannels + 1] = 5;
    // For blocks of 24 bytes or more the rate is taken from the result, so the comparison pins the
    // other bytes but not this value. Shorter blocks must leave it 0.
    const quint64 rate = block.size() >= 24 ? ClauseArea::ReadU64(Bytes(r) + ClauseArea::kSecondRate) : 0;
    ClauseArea::WriteU64(ClauseArea::Bytes(expected) + ClauseArea::kSecondRate, rate);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&r), sizeof r),
             QByteArray(reinterpret_cast<const char *>(&expected), sizeof expected));
}

void TestSDTriggerRecord::fillChannels()
{
    QByteArray block = ParamBlock(true, true);
    block[kEmmcColumn.probe] = 1;
    TrigRecord r;
    SDTriggerRecord::FillFromProtocolSetting(
        r, ProtocolTriggerRecord::Setup::FromBlock(block, {255, 33, 7, 300, 31, 64}), true);
    // With the probe field set, numbers from 32 up drop by 32: 33 becomes 1 and 64 becomes 32,
    // while 31 stays. An unassigned 255 becomes 0, as do channels beyond the list.
    const int words[] = {0, 1, 7, 300 - 32, 31, 32, 0, 0, 0, 0};
    // The byte form keeps the low eight bits: 300 - 32 is 268 in the word and 12 in the byte.
    const int bytes[] = {0, 1, 7, quint8(300) - 32, 31, 32, 0, 0, 0, 0};
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(int(Word(r, kChannelWords + 4 * k)), words[k]);
        QCOMPARE(int(Bytes(r)[kStoredChannels + k]), bytes[k]);
    }
}

void TestSDTriggerRecord::usesCmdTrigger()
{
    QByteArray block(15816, '\0');
    QVERIFY(SDTriggerRecord::UsesCmdTrigger(block, true));
    block[kSd30Column.dataSwitch] = 1;
    // The second argument chooses the SD 3.0 or the eMMC column. The two data switches lie at
    // different offsets, so setting one leaves the answer for the other module unchanged. An empty
    // block counts as a command trigger.
    QVERIFY(!SDTriggerRecord::UsesCmdTrigger(block, true));
    QVERIFY(SDTriggerRecord::UsesCmdTrigger(block, false));
    block[kEmmcColumn.dataSwitch] = 1;
    QVERIFY(!SDTriggerRecord::UsesCmdTrigger(block, false));
    QVERIFY(SDTriggerRecord::UsesCmdTrigger(QByteArray(), true));
}

void TestSDTriggerRecord::tuningBlock()
{
    quint8 channels[21];
    for (int j = 0; j < 21; ++j)
        channels[j] = quint8(j);
    channels[4] = 255;
    quint8 part[kSdPartSize];
    // Consecutive values make a shifted or shortened copy of the SD part fail the comparison,
    // which a constant fill would not.
    for (int i = 0; i < kSdPartSize; ++i)
        part[i] = quint8(0x80 + i);
    quint8 entry[kEntrySize];
    std::memset(entry, 0x3C, sizeof entry);
    const QByteArray block = SDTriggerRecord::BuildTuningTrigBlock(channels, 21, part, entry, false);
    QCOMPARE(block.size(), kBlockSize);
    QCOMPARE(int(quint8(block[8 + 3])), 3);
    QCOMPARE(int(quint8(block[8 + 4])), 255);
    // Slots past the given count of 21 read 255, meaning not connected, rather than 0, which is a
    // real channel.
    QCOMPARE(int(quint8(block[8 + 21])), 255);
    QCOMPARE(block.mid(kBlockSdPart, kSdPartSize), QByteArray(reinterpret_cast<const char *>(part), kSdPartSize));
    QCOMPARE(block.mid(kBlockEntries, kEntrySize), QByteArray(kEntrySize, char(0x3C)));
    // Only object 0 receives the entry. The object entries end the block, so taking the rest of it
    // covers exactly the seven unused ones.
    QCOMPARE(block.mid(kBlockEntries + kEntrySize), QByteArray(7 * kEntrySize, '\0'));
    TrigRecord def;
    SDTriggerRecord::MakeDefaultRecord(def, {}, 0, SDTriggerRecord::SD);
    QCOMPARE(block.mid(kBlockProgram, ClauseArea::kProgramSize), ClauseArea::PackClauseProgram(def, false));
}

void TestSDTriggerRecord::damagedRecordsReadInRange_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero") << QByteArray(TrigRecord::kSize, '\0');
    QTest::newRow("all ones") << QByteArray(TrigRecord::kSize, char(0xFF));
    // The fixed seed yields the same four records on each run, so a failing row can be reproduced.
    QRandomGenerator random(58);
    for (int n = 0; n < 4; ++n) {
        QByteArray b(TrigRecord::kSize, '\0');
        for (char &c : b)
            c = char(random.bounded(256));
        QTest::newRow(qPrintable(QString("random %1").arg(n))) << b;
    }
    // Non-finite times and units out of range.
    QByteArray nan(TrigRecord::kSize, '\0');
    // The copy goes through memcpy because the field's offset need not be aligned for a double.
    // NaN matters since it fails ordinary range comparisons and could slip through a plain clamp.
    const double bad = std::nan("");
    std::memcpy(nan.data() + kGapValue, &bad, sizeof bad);
    nan[kGapUnit] = 9;
    nan[kIdleCrcUnit] = char(200);
    QTest::newRow("NaN and units") << nan;
}

void TestSDTriggerRecord::damagedRecordsReadInRange()
{
    QFETCH(QByteArray, bytes);
    TrigRecord r;
    std::memcpy(&r, bytes.constData(), sizeof r);
    const SDTrigOptions o = SDTriggerRecord::ReadOptions(r);
    // The upper bound is the largest six-bit code, 63 * 16 = 1008. The lower bound is 16 because a
    // stored 0 reads as 512.
    QVERIFY(o.dataLength >= 16 && o.dataLength <= 1008);
    QVERIFY(o.dataWidth == 0 || o.dataWidth == 1 || o.dataWidth == 4 || o.dataWidth == 8);
    for (int i = 0; i < 4; ++i) {
        for (qint32 v : {o.writeList[i], o.readList[i], o.idleList[i]})
            QVERIFY((v >= 0 && v < 64) || v == 255);
    }
    for (const SDTrigOptions::Time &t : {o.gap, o.idleCrc, o.idleCommands}) {
        QVERIFY(std::isfinite(t.value) && t.value >= 0);
        QVERIFY(t.unit >= 0 && t.unit <= 4);
    }
    for (int i = 0; i < 8; ++i)
        QVERIFY(SDTriggerRecord::ReadObject(r, i).careBytes <= 17);
    // Saving what was read and building the block stay in bounds.
    TrigRecord again = r;
    // Marking the copy as saved sends it through the path that recounts from the times, while the
    // untouched r keeps whatever kind its bytes claim. Both must give a block of full size.
    again.CodeWord = kCodeWord;
    SDTriggerRecord::WriteOptions(again, o);
    QCOMPARE(SDTriggerRecord::BuildDeviceBlock(again, true).size(), kBlockSize);
    QCOMPARE(SDTriggerRecord::BuildDeviceBlock(r, false).size(), kBlockSize);
}

LUMIDEX_TEST_APPLESS_MAIN(TestSDTriggerRecord)
#include "TestSDTriggerRecord.moc"
