// The eSPI trigger: the time bytes at the instrument's effective rates, the
// default and converted records, the entries as the event stores them, the
// packet rows the editor builds from its lists (labels, cells, where typed
// patterns go, which cells take input), the dialog's controls and stored
// records, and records no dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "protocol/espi/core/ESPITiming.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/espi/core/ESPIPacketFields.h"
#include "trigger/protocol/espi/core/ESPITriggerEvent.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"
#include "trigger/protocol/espi/core/ESPITriggerRecord.h"
#include "trigger/protocol/espi/ui/eSPI_ClauseStruct.h"
#include "trigger/protocol/espi/ui/eSPI_PacketEditor.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObj.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObjWidget.h"
#include "trigger/protocol/espi/ui/eSPI_Trigger.h"
#include "app/kit/VxSpinBox.h"
#include "protocol/ui/SingleTrigHostDlg.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include <memory>

#include <cstring>

using namespace ClauseArea;
namespace L = ESPITriggerLayout;
namespace F = ESPIPacketFields;

namespace {

// One period at this rate is 5 ns, which is the unit behind most of the time bytes below: 15 ns is
// 3 periods.
constexpr quint64 kRate = 200000000;

TrigRecord FreshRecord(quint64 rate = kRate)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::RecordBytes;

QStringList Labels(const QVector<F::Piece> &pieces)
{
    QStringList labels;
    for (const F::Piece &piece : pieces)
        labels << piece.label;
    return labels;
}

// The eSPI settings block as far as a conversion reads it.
QByteArray SettingsBlock(quint64 rate, quint8 timing, bool packet = false)
{
    // Everything not written below stays zero, so a test that cuts the block short can tell a
    // missing byte from a written one only where the written value is not zero.
    QByteArray block(544, '\0');
    for (int k = 0; k < 8; ++k)
        block[L::kSettingsRate + k] = char(rate >> (8 * k));
    // 0x80 asks for automatic timing. Other values are whole nanoseconds in seven signed bits, so
    // 15 means 15 ns and 0x7F means -1 ns.
    block[L::kSettingsTiming] = char(timing);
    if (packet) {
        // The four choice bytes are in the order command cycle, command, response, response cycle;
        // the conversion has to spread them over separate arrays in the record.
        block[L::kSettingsFlags] = char(L::kSettingsPacketTrigger);
        block[L::kSettingsChoices] = 0;
        block[L::kSettingsChoices + 1] = 15; // GET_STATUS
        block[L::kSettingsChoices + 2] = 1;  // ACCEPT
        block[L::kSettingsChoices + 3] = 0;
        // Each entry byte has a different value, 0x40 up to 0x76, so a shifted or truncated copy
        // shows at the exact byte where it goes wrong.
        for (int k = 0; k < L::kEntrySize; ++k)
            block[L::kSettingsEntry + k] = char(0x40 + k);
    }
    return block;
}

std::unique_ptr<eSPI_Trigger> Dialog(TrigRecord &record, int channels = 16)
{
    return std::make_unique<eSPI_Trigger>(&record, 0, channels, nullptr);
}

eSPI_TrigObjWidget *Editor(const eSPI_Trigger &dialog, int i = 0)
{
    // The editor is reached through the dialog's clause and only borrowed, so a test keeps the
    // dialog alive for as long as it uses the pointer.
    return dialog.ESPIClause()->Event(i)->Editor();
}

QStringList LabelTexts(const eSPI_TrigObjWidget *editor, int side)
{
    QStringList texts;
    for (const QLabel *label : editor->Labels(side))
        texts << label->text();
    return texts;
}

// Types into a cell and leaves it, as the user does.
void TypeInto(eSPI_TrigObjWidget *editor, int side, int cell, const QString &text)
{
    cInputEdit *edit = editor->Cells(side).at(cell);
    edit->setText(text);
    // setText moves no focus, so the signal of a cell being left is emitted by hand; it is what
    // hands the finished text to the editor. Setting the text alone would not imitate a user's
    // entry.
    emit edit->sig_KillFocus();
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. QFETCH finds a
// column by name and type, so a renamed or retyped column has to change in both slots.
class TestESPITrigger : public QObject
{
    Q_OBJECT

private slots:
    void timeByteCountsAtTheEffectiveRate_data();
    void timeByteCountsAtTheEffectiveRate();
    void autoTimingByteHoldsAtItsTop_data();
    void autoTimingByteHoldsAtItsTop();
    void defaultRecordTakesTheChannelList_data();
    void defaultRecordTakesTheChannelList();
    void convertedRecordTakesTimingAndCondition_data();
    void convertedRecordTakesTimingAndCondition();
    void convertedRecordSwapsSclkAndCs_data();
    void convertedRecordSwapsSclkAndCs();
    void blockCarriesTheRecordAtItsRate_data();
    void blockCarriesTheRecordAtItsRate();
    void entryCountsFollowTheMasks_data();
    void entryCountsFollowTheMasks();
    void storedChoicesOutsideTheListsReadZero_data();
    void storedChoicesOutsideTheListsReadZero();
    void packetRowsOfTheChosenEntries_data();
    void packetRowsOfTheChosenEntries();
    void typedCellsGoWhereTheFieldLies_data();
    void typedCellsGoWhereTheFieldLies();
    void cellsShowTheStoredBits_data();
    void cellsShowTheStoredBits();
    void enablingRulesOfTheCells_data();
    void enablingRulesOfTheCells();
    void listTextsAndColours();
    void tclqvTitle_data();
    void tclqvTitle();
    void unfilledRecordOpensWithTheDefaults();
    void okStoresTheProtocolBytes();
    void vwireRowsFollowTheOffset();
    void putPcCycleTypesAndMemWriteRows();
    void tagCellStoresItsNibble();
    void responseChoiceKeepsPatternsItsCycleClears();
    void userDefinedCommandTakesTheTypedOpcode();
    void anyCommandAndResetLockTheResponse_data();
    void anyCommandAndResetLockTheResponse();
    void damagedRecordsOpen_data();
    void damagedRecordsOpen();
    void packetEditorOnTheSingleTriggerHost();
};

// The low nibble counts whole periods and the bits above it count eighths, both rounded down. At
// 300 MHz, 15 ns is 4.5 periods, giving 4 and 4 eighths, 0x44; at 250 MHz it is 3.75, giving 3 and
// 6 eighths, 0x63.
void TestESPITrigger::timeByteCountsAtTheEffectiveRate_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<qint64>("ps");
    QTest::addColumn<int>("byte");
    QTest::newRow("15 ns at 200 MHz") << quint64(200000000) << qint64(15000) << 0x03;
    QTest::newRow("15 ns at 400 MHz: counted at 300") << quint64(400000000) << qint64(15000) << 0x44;
    QTest::newRow("15 ns at 500 MHz: counted at 250") << quint64(500000000) << qint64(15000) << 0x63;
    // Negative times round down as well: -1,000 ps is -0.2 periods, stored as -1 (low nibble F)
    // plus 6 eighths, 0x6F. Rounding towards zero would lose the sign.
    QTest::newRow("-1,000 ps") << quint64(200000000) << qint64(-1000) << 0x6F;
    QTest::newRow("-5,000 ps: a whole period") << quint64(200000000) << qint64(-5000) << 0x0F;
    // The nibble wraps instead of holding at its top: 30 is 0x1E, so only E remains. The full time
    // therefore has to be kept elsewhere, in the record's word at kTclqvWord.
    QTest::newRow("150 ns: the low four bits of 30") << quint64(200000000) << qint64(150000) << 0x0E;
    QTest::newRow("rate 0") << quint64(0) << qint64(15000) << 0x00;
}

void TestESPITrigger::timeByteCountsAtTheEffectiveRate()
{
    QFETCH(quint64, rate);
    QFETCH(qint64, ps);
    QFETCH(int, byte);
    QCOMPARE(int(ESPITriggerRecord::TimeByte(rate, ps)), byte);
}

// The rows fit 20,000 divided by the rate in MHz, rounded down: 20,000 / 300 gives 66 and 20,000 /
// 78.5 gives 254. The rate passed in is already the effective one.
void TestESPITrigger::autoTimingByteHoldsAtItsTop_data()
{
    QTest::addColumn<quint64>("effectiveRate");
    QTest::addColumn<int>("byte");
    QTest::newRow("300 MHz") << quint64(300000000) << 66;
    QTest::newRow("200 MHz") << quint64(200000000) << 100;
    QTest::newRow("78.5 MHz") << quint64(78500000) << 254;
    // Here the quotient is 400, which would wrap to 144 in a byte and pass for a much higher rate,
    // so the result is held at 255. Rate 0 gives the same 255 without a division.
    QTest::newRow("50 MHz would wrap") << quint64(50000000) << 255;
    QTest::newRow("rate 0") << quint64(0) << 255;
}

void TestESPITrigger::autoTimingByteHoldsAtItsTop()
{
    QFETCH(quint64, effectiveRate);
    QFETCH(int, byte);
    QCOMPARE(int(ESPITiming::AutoTimingByte(effectiveRate)), byte);
}

// The default record takes the channels in list order, unlike the converted record, which swaps
// the first two. Entries after the seventh are ignored and missing ones read 0.
void TestESPITrigger::defaultRecordTakesTheChannelList_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QVector<int>>("words");
    QTest::newRow("seven") << QVector<int>{9, 8, 7, 6, 5, 4, 3} << QVector<int>{9, 8, 7, 6, 5, 4, 3};
    QTest::newRow("more than seven") << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8} << QVector<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("two") << QVector<int>{12, 13} << QVector<int>{12, 13, 0, 0, 0, 0, 0};
    QTest::newRow("none") << QVector<int>{} << QVector<int>{0, 0, 0, 0, 0, 0, 0};
}

void TestESPITrigger::defaultRecordTakesTheChannelList()
{
    QFETCH(QVector<int>, channels);
    QFETCH(QVector<int>, words);
    TrigRecord record = FreshRecord();
    // Dirty bytes are laid down first, so the zeros expected in the protocol bytes prove that
    // MakeDefaultRecord writes them and does not rely on a cleared record.
    std::memset(Bytes(record) + 300, 0xA5, 500);
    ESPITriggerRecord::MakeDefaultRecord(record, channels);
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    // The default record drops the rate it was created with, so a caller that needs one sets
    // SampleRate afterwards, as okStoresTheProtocolBytes does.
    QCOMPARE(record.SampleRate, quint64(0));
    for (int c = 0; c < L::kSignals; ++c)
        QCOMPARE(int(ReadU32(b + L::kFirstChannelWord + 4 * c)), words[c]);
    QCOMPARE(RecordBytes(record, L::kProtocolBytes, 7), QByteArray(7, '\0'));
    QCOMPARE(RecordBytes(record, L::kEntries, 440), QByteArray(440, '\0'));
    QCOMPARE(RecordBytes(record, 243, 8), Hex("01 01 00 02 00 00 00 01"));
    QCOMPARE(ReadU32(b + kLayoutWords), quint32(0x80000001));
    QCOMPARE(ReadU32(b + kLayoutWords + 4), quint32(0xFFFFFFFF));
    QCOMPARE(ReadU32(b + kLayoutWords + 60), quint32(0xFFFFFFFF));
}

void TestESPITrigger::convertedRecordTakesTimingAndCondition_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("timing"); // record 357-363
    QTest::addColumn<int>("tclqv");
    QTest::addColumn<bool>("condition");
    QTest::addColumn<quint64>("rate");
    // 200 MHz: 8 ns is one period and four eighths, 20 ns four periods.
    QTest::newRow("automatic at 200 MHz") << SettingsBlock(200000000, 0x80) << Hex("41 00 00 00 64 04 00") << 8
                                          << false << quint64(200000000);
    // At 50 MHz a period is 20 ns: 8 ns is 0.4 of it, which gives no whole period and 3 eighths,
    // 0x30, and 20 ns is exactly one period, 0x01.
    QTest::newRow("automatic at 50 MHz: 361 held at 255")
        << SettingsBlock(50000000, 0x80) << Hex("30 00 00 00 FF 01 00") << 8 << false << quint64(50000000);
    // With manual timing the first and the sixth byte both hold the chosen time, and the fifth is
    // FF whatever the rate; only automatic timing computes the fifth from the rate.
    QTest::newRow("manual 15 ns") << SettingsBlock(200000000, 15) << Hex("03 00 00 00 FF 03 00") << 15 << false
                                  << quint64(200000000);
    QTest::newRow("manual -1 ns") << SettingsBlock(200000000, 0x7F) << Hex("6F 00 00 00 FF 6F 00") << -1 << false
                                  << quint64(200000000);
    QTest::newRow("automatic with the packet trigger")
        << SettingsBlock(200000000, 0x80, true) << Hex("41 00 00 00 64 04 00") << 8 << true << quint64(200000000);
    // The first 400 bytes still contain the rate but not the timing byte at 475 or the packet
    // flag. The missing timing reads as manual 0, not as automatic.
    QTest::newRow("block ending before the timing: manual 0, no condition")
        << SettingsBlock(200000000, 0x80, true).left(400) << Hex("00 00 00 00 FF 00 00") << 0 << false
        << quint64(200000000);
    // The timing, flag and choices lie before the cut at 500, so the condition is taken over, and
    // the entry bytes beyond the cut become 0 instead of being read past the end.
    QTest::newRow("block ending inside the entry: the rest 0")
        << SettingsBlock(200000000, 0x80, true).left(500) << Hex("41 00 00 00 64 04 00") << 8 << true
        << quint64(200000000);
    QTest::newRow("empty block") << QByteArray() << Hex("00 00 00 00 FF 00 00") << 0 << false << quint64(0);
}

void TestESPITrigger::convertedRecordTakesTimingAndCondition()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, timing);
    QFETCH(int, tclqv);
    QFETCH(bool, condition);
    QFETCH(quint64, rate);
    // The odd starting rate of 123 shows that the conversion replaces the rate, even with 0 for an
    // empty block.
    TrigRecord record = FreshRecord(123);
    ESPITriggerRecord::FillFromProtocolSetting(record, ProtocolTriggerRecord::Setup::FromBlock(settings, {}));
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.SampleRate, rate);
    QCOMPARE(ReadU64(b + kSecondRate), rate);
    QCOMPARE(RecordBytes(record, L::kProtocolBytes, 7), timing);
    QCOMPARE(qint32(ReadU32(b + L::kTclqvWord)), tclqv);
    QCOMPARE(RecordBytes(record, 243, 8), Hex("01 01 00 02 00 00 00 01"));
    QCOMPARE(ReadU32(b + kLayoutWords), quint32(0x80000001));
    // The whole byte is compared, not one bit, so a conversion that enabled any event besides the
    // first would fail here.
    QCOMPARE(int(b[kEventEnable]), condition ? 1 : 0);
    QCOMPARE(int(b[L::kCommandChoices]), condition ? 15 : 0);
    QCOMPARE(int(b[L::kResponseChoices]), condition ? 1 : 0);
    QByteArray entry(L::kEntrySize, '\0');
    // The expected entry repeats the pattern of SettingsBlock up to the end of the settings given
    // and is 0 after that; without a condition it is 0 throughout.
    if (condition) {
        for (int k = 0; k < L::kEntrySize; ++k)
            entry[k] = L::kSettingsEntry + k < settings.size() ? char(0x40 + k) : '\0';
    }
    QCOMPARE(RecordBytes(record, L::kEntries, L::kEntrySize), entry);
    // The settings block describes a single packet, so the other seven entries must stay empty.
    QCOMPARE(RecordBytes(record, L::Entry(1), 7 * L::kEntrySize), QByteArray(7 * L::kEntrySize, '\0'));
}

// The protocol settings list CS# before SCLK, while the record puts SCLK first, so the first two
// channels change places: 9, 8 becomes 8, 9. The I/O and Alert channels keep their order.
void TestESPITrigger::convertedRecordSwapsSclkAndCs_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QVector<int>>("words"); // SCLK, CS#, I/O 0-3, Alert
    QTest::newRow("0-6") << QVector<int>{0, 1, 2, 3, 4, 5, 6} << QVector<int>{1, 0, 2, 3, 4, 5, 6};
    QTest::newRow("CS# 9, SCLK 8") << QVector<int>{9, 8, 10, 11, 12, 13, 14}
                                   << QVector<int>{8, 9, 10, 11, 12, 13, 14};
    QTest::newRow("three channels") << QVector<int>{4, 5, 6} << QVector<int>{5, 4, 6, 0, 0, 0, 0};
    // A single channel is CS#, so it lands in the second word, and SCLK reads 0 because the list
    // has no second item.
    QTest::newRow("one channel") << QVector<int>{7} << QVector<int>{0, 7, 0, 0, 0, 0, 0};
}

void TestESPITrigger::convertedRecordSwapsSclkAndCs()
{
    QFETCH(QVector<int>, channels);
    QFETCH(QVector<int>, words);
    TrigRecord record = FreshRecord();
    ESPITriggerRecord::FillFromProtocolSetting(
        record, ProtocolTriggerRecord::Setup::FromBlock(SettingsBlock(kRate, 15), channels));
    for (int c = 0; c < L::kSignals; ++c)
        QCOMPARE(int(ReadU32(Bytes(record) + L::kFirstChannelWord + 4 * c)), words[c]);
}

// The records are converted at 200 MHz and sent at another rate, so these rows show that the block
// counts its time bytes anew at the sending rate and does not copy the record's own.
void TestESPITrigger::blockCarriesTheRecordAtItsRate_data()
{
    QTest::addColumn<int>("timing"); // settings byte 475, -1 a default record
    QTest::addColumn<quint64>("sentAt");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<QByteArray>("protocol"); // block 137-143
    QTest::addColumn<QByteArray>("channels"); // block 8-14
    QTest::newRow("default record: zeros stay") << -1 << quint64(400000000) << false << QByteArray(7, '\0')
                                                << Hex("00 01 02 03 04 05 06");
    // The record stores 03 for 15 ns at 200 MHz. The block must carry 63 instead, because 500 MHz
    // is counted at 250 MHz, where 15 ns is 3.75 periods.
    QTest::newRow("manual 15 ns sent at 500 MHz") << 15 << quint64(500000000) << false << Hex("63 00 00 00 FF 63 00")
                                                  << Hex("01 00 02 03 04 05 06");
    // At 300 MHz, 8 ns is 2.4 periods, giving 2 and 3 eighths, 32; the fifth byte is 66, 42 in
    // hex; 20 ns is 6 periods.
    QTest::newRow("automatic sent at 400 MHz: counted at 300")
        << 0x80 << quint64(400000000) << false << Hex("32 00 00 00 42 06 00") << Hex("01 00 02 03 04 05 06");
    // The time bytes are those of 250 MHz: 8 ns is 2 periods, the fifth byte is 80 and 20 ns is 5
    // periods. In high rate, channels 4, 5 and 6 are sent as 0, 1 and 2, and the four lower
    // channels become FF.
    QTest::newRow("automatic at 2 GHz, high rate: channels 0-3 gone")
        << 0x80 << quint64(2000000000) << true << Hex("02 00 00 00 50 05 00") << Hex("FF FF FF FF 00 01 02");
}

void TestESPITrigger::blockCarriesTheRecordAtItsRate()
{
    QFETCH(int, timing);
    QFETCH(quint64, sentAt);
    QFETCH(bool, highRate);
    QFETCH(QByteArray, protocol);
    QFETCH(QByteArray, channels);
    TrigRecord record = FreshRecord();
    if (timing < 0)
        ESPITriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3, 4, 5, 6});
    else
        ESPITriggerRecord::FillFromProtocolSetting(
            record, ProtocolTriggerRecord::Setup::FromBlock(SettingsBlock(kRate, quint8(timing)), {0, 1, 2, 3, 4, 5, 6}));
    quint8 *b = Bytes(record);
    // The pattern differs from byte to byte, so a block that copied the entries from the wrong
    // place or in the wrong order would not match.
    for (int k = 0; k < 440; ++k)
        b[L::kEntries + k] = quint8(k * 7);
    // The sending rate is set only after the record is filled, because both ways of filling it
    // write SampleRate themselves.
    record.SampleRate = sentAt;
    const QByteArray before = ProtocolTriggerFixture::Image(record);
    const QByteArray block = ESPITriggerRecord::BuildDeviceBlock(record, highRate);
    QCOMPARE(block.size(), L::kBlockSize);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(block.mid(8, 7), channels);
    QCOMPARE(block.mid(15, 33), QByteArray(33, '\0'));
    QCOMPARE(block.mid(48, kProgramSize), PackClauseProgram(record));
    QCOMPARE(block.mid(L::kBlockProtocol, 7), protocol);
    // No length is given, so this also checks that the entries run right up to the end of the
    // block.
    QCOMPARE(block.mid(L::kBlockEntries), RecordBytes(record, L::kEntries, 440));
    // Building leaves the record as it was.
    QCOMPARE(ProtocolTriggerFixture::Image(record), before);
}

// The counts are derived from the masks: each is the index of the last byte with a mask bit set,
// plus one, and gaps before that byte still count.
void TestESPITrigger::entryCountsFollowTheMasks_data()
{
    QTest::addColumn<int>("lastHeader"); // mask byte set, -1 none
    QTest::addColumn<int>("lastRespHeader");
    QTest::addColumn<int>("lastData");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("counts"); // entry byte 5
    QTest::addColumn<int>("dataFlags"); // entry byte 38
    QTest::newRow("all masks zero") << -1 << -1 << -1 << 0 << 0x00 << 0x00;
    QTest::newRow("header 0, data 3") << 0 << -1 << 3 << 0 << 0x01 << 0x04;
    // Header index 10 gives 11, B in the low nibble, and response header index 1 gives 2 in the
    // bits above it, so the byte is 0x2B.
    QTest::newRow("header 10, response header 1") << 10 << 1 << -1 << 0 << 0x2B << 0x00;
    // Eight data bytes give 8 in the low nibble of byte 38, and the response direction adds 0x10,
    // which makes 0x18.
    QTest::newRow("response data 7") << -1 << 0 << 7 << 1 << 0x10 << 0x18;
}

void TestESPITrigger::entryCountsFollowTheMasks()
{
    QFETCH(int, lastHeader);
    QFETCH(int, lastRespHeader);
    QFETCH(int, lastData);
    QFETCH(int, direction);
    QFETCH(int, counts);
    QFETCH(int, dataFlags);
    ESPITriggerEvent event;
    event.anyOffset = true;
    event.direction = quint8(direction);
    // Counts read from a record are never trusted.
    event.headerCount = 9;
    // With the header count above it, this is a deliberately wrong value; Store must replace both
    // with counts taken from the masks.
    event.dataCount = 15;
    if (lastHeader >= 0)
        event.headerMask[lastHeader] = 0x01;
    if (lastRespHeader >= 0)
        event.respHeaderMask[lastRespHeader] = 0x80;
    if (lastData >= 0)
        (direction ? event.respDataMask : event.cmdDataMask)[lastData] = 0x10;
    // The two sides get different value ranges, so the first stored data byte, 0x10 or 0x20, tells
    // which side Store has written.
    for (int k = 0; k < 8; ++k) {
        event.cmdData[k] = quint8(0x10 + k);
        event.respData[k] = quint8(0x20 + k);
    }
    TrigRecord record = FreshRecord();
    quint8 *e = Bytes(record) + L::Entry(3);
    // Store shares these bytes with bits that are not its own. Preset bits must survive: 0x0A
    // becomes 0x8A once option 1 is set, and offset 0xABC under a kept F reads back as 0xFABC.
    e[0] = 0x0A;   // bits 0-3 kept
    e[37] = 0xF0;  // offset bits 12-15 kept
    e[38] = 0xC0;  // bits 6-7 kept
    event.offset = 0xABC;
    event.options[1] = true;
    event.Store(record, 3);
    QCOMPARE(int(e[L::kEntryCounts]), counts);
    QCOMPARE(int(e[L::kEntryDataFlags]), 0xC0 | dataFlags);
    QCOMPARE(int(e[0]), 0x8A);
    QCOMPARE(int(ReadU16(e + L::kEntryOffset)), 0xFABC);
    // The value bytes go in as they stand, of the direction's side.
    QCOMPARE(int(e[L::kEntryData]), direction ? 0x20 : 0x10);
    // Loading into a new event checks the way back. An entry has room for the data of one
    // direction only, so the other side must come back empty.
    ESPITriggerEvent back;
    back.Load(record, 3);
    QCOMPARE(int(back.direction), direction);
    QCOMPARE(back.offset, quint32(0xABC));
    QVERIFY(back.options[1]);
    QVERIFY(back.anyOffset);
    QCOMPARE(int((direction ? back.cmdData : back.respData)[0]), 0);
}

// The first row uses the last valid cycle of both lists, 5 for PUT_PC and 10 for ACCEPT With
// Header; the rows below go one past an end or name a cycle where the command has no list.
void TestESPITrigger::storedChoicesOutsideTheListsReadZero_data()
{
    QTest::addColumn<QByteArray>("choices"); // command cycle, command, response, response cycle
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("in the lists") << Hex("05 01 02 0A") << Hex("05 01 02 0A");
    QTest::newRow("command 34") << Hex("00 22 01 00") << Hex("00 00 01 00");
    QTest::newRow("response 12") << Hex("00 05 0C 00") << Hex("00 05 00 00");
    QTest::newRow("PUT_PC cycle 6") << Hex("06 01 00 00") << Hex("00 01 00 00");
    // A cycle is judged by the list of its own command: 3 would be valid for PUT_PC, but command 5
    // has no cycle list, so it reads 0. Load therefore needs the checked command before it can
    // check the cycle.
    QTest::newRow("cycle of a command without a list") << Hex("03 05 00 00") << Hex("00 05 00 00");
    QTest::newRow("flash cycle 11") << Hex("00 00 02 0B") << Hex("00 00 02 00");
    QTest::newRow("all 255") << Hex("FF FF FF FF") << Hex("00 00 00 00");
}

void TestESPITrigger::storedChoicesOutsideTheListsReadZero()
{
    QFETCH(QByteArray, choices);
    QFETCH(QByteArray, read);
    TrigRecord record = FreshRecord();
    quint8 *b = Bytes(record);
    // Each kind of choice is an array with one byte per event, so adding 6 selects event 6. The
    // order here must match the byte order of the `choices` column.
    const int at[4] = {L::kCmdCycleChoices, L::kCommandChoices, L::kResponseChoices, L::kRespCycleChoices};
    for (int k = 0; k < 4; ++k)
        b[at[k] + 6] = quint8(choices[k]);
    ESPITriggerEvent event;
    event.Load(record, 6);
    const char got[4] = {char(event.cmdCycle), char(event.command), char(event.response), char(event.respCycle)};
    QCOMPARE(QByteArray(got, 4), read);
    // Rows of the choices read are built without reading past a list.
    QVERIFY(!F::Pieces(0, event).isEmpty() || event.command == F::kResetCommand);
    // The result is not used; the call itself is the check, since the response rows must also
    // build from whatever choices were read.
    F::Pieces(1, event);
}

void TestESPITrigger::packetRowsOfTheChosenEntries_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("cycle");
    QTest::addColumn<int>("offset"); // -1 any offset 0
    QTest::addColumn<bool>("anyOffset");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("bytes"); // packet byte of each piece
    // Four Index and Data pairs are numbered upwards from the offset. At any offset the numbers
    // are only relative, which the plus sign shows: first = 5 gives D5+ to D12+.
    const auto d = [](int first, bool any) {
        QStringList l;
        for (int k = 0; k < 4; ++k) {
            l << QStringLiteral("Index (D%1%2)").arg(first + 2 * k).arg(any ? "+" : "");
            l << QStringLiteral("Data (D%1%2)").arg(first + 2 * k + 1).arg(any ? "+" : "");
        }
        return l;
    };
    QTest::newRow("PUT_VWIRE") << 0 << 5 << 0 << 0 << false
                               << (QStringList{"Count"} + d(0, false) + QStringList{"CRC"})
                               << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("PUT_VWIRE at any offset 5") << 0 << 5 << 0 << 5 << true
                                               << (QStringList{"Count"} + d(5, true) + QStringList{"CRC"})
                                               << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Length appears twice because its twelve bits are cut at the byte border: the upper four
    // share byte 1 with Tag and the lower eight fill byte 2. Hence 17 pieces cover only 16 packet
    // bytes.
    QStringList memWrite{"Cycle Type", "Tag", "Length", "Length"};
    memWrite << "Address" << "Address" << "Address" << "Address";
    for (int k = 0; k < 8; ++k)
        memWrite << QStringLiteral("Data (D%1)").arg(k);
    memWrite << "CRC";
    QTest::newRow("PUT_PC Mem Write 32") << 0 << 1 << 1 << 0 << false << memWrite
                                         << QList<int>{0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // A user-defined command has no CRC row: the opcode is typed by the user, and eleven header
    // bytes are all that an entry can hold.
    QStringList user{"OPCode"};
    for (int k = 0; k < 11; ++k)
        user << "Header";
    QTest::newRow("User-Defined command") << 0 << 33 << 0 << 0 << false << user
                                          << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("RESET: no fields") << 0 << 32 << 0 << 0 << false << QStringList{} << QList<int>{};
    QTest::newRow("ACCEPT (x2 Data)") << 1 << 4 << 0 << 0 << false
                                      << QStringList{"Data (D0)", "Data (D1)", "Status", "Status", "CRC"}
                                      << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("User-Defined response") << 1 << 11 << 0 << 0 << false
                                           << QStringList{"Response", "Header", "Header"} << QList<int>{0, 1, 2};
    QTest::newRow("NO_RESPONSE: no fields") << 1 << 10 << 0 << 0 << false << QStringList{} << QList<int>{};
}

void TestESPITrigger::packetRowsOfTheChosenEntries()
{
    QFETCH(int, side);
    QFETCH(int, choice);
    QFETCH(int, cycle);
    QFETCH(int, offset);
    QFETCH(bool, anyOffset);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, bytes);
    ESPITriggerEvent event;
    (side ? event.response : event.command) = quint8(choice);
    (side ? event.respCycle : event.cmdCycle) = quint8(cycle);
    event.offset = quint32(offset);
    event.anyOffset = anyOffset;
    const QVector<F::Piece> pieces = F::Pieces(side, event);
    QCOMPARE(Labels(pieces), labels);
    QList<int> at;
    for (const F::Piece &piece : pieces) {
        at << piece.byte;
        // A piece never crosses a byte border. The code that moves typed bits into an entry can
        // then work with one value byte and one mask byte per piece.
        QVERIFY(piece.width >= 1 && piece.width <= 8);
        QVERIFY(piece.bitInByte + piece.width <= 8);
    }
    QCOMPARE(at, bytes);
}

// The expected bytes show how an entry is laid out: opcode and mask at 1, response and mask at 3,
// counts at 5, headers at 6 with masks at 17, status at 32 with masks at 34, flags at 38, data at
// 39 with masks at 47.
void TestESPITrigger::typedCellsGoWhereTheFieldLies_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("cycle");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("entry"); // the stored entry, 55 bytes
    QByteArray empty(55, '\0');
    // Choosing a command is a condition in itself: its opcode 25h is stored with a full mask,
    // while cells left empty add neither masks nor counts.
    QTest::newRow("GET_STATUS, cells empty: only the opcode") << 0 << 15 << 0 << 0 << QStringList{}
                                                             << empty.left(1) + Hex("25 FF") + empty.mid(3);
    // Mem Write 32: cycle type 01 into header 0, Tag 1XXXb in the upper
    // nibble of header 1 beside Length's upper nibble.
    QByteArray tag = empty;
    // The opcode value of PUT_PC is 0, so only its mask shows that a command was chosen. The two
    // nibbles typed into header 1 join as 1000b and 2h: value 0x82, mask 0x8F.
    tag[2] = char(0xFF);
    tag[5] = 0x02;
    tag[6] = 0x01;
    tag[7] = char(0x82);
    tag[17] = char(0xFF);
    tag[18] = char(0x8F);
    QTest::newRow("Mem Write 32 Tag 1XXXb") << 0 << 1 << 1 << 0 << QStringList{"", "1XXXb", "2h"} << tag;
    QByteArray wire = empty;
    wire[1] = 0x04;
    wire[2] = char(0xFF);
    wire[5] = 0x01;
    wire[6] = 0x03;  // Count
    wire[17] = char(0xFF);
    // The cell between the two patterns is empty but still counts, because the count runs to the
    // last byte that has a mask: data 0 and 2 are set, so it is 3, with mask 00 at byte 48.
    wire[38] = 0x03; // three data bytes
    wire[39] = 0x11;
    wire[41] = 0x5A;
    wire[47] = char(0xFF);
    wire[48] = 0x00;
    wire[49] = char(0xFF);
    QTest::newRow("PUT_VWIRE Count, Index, -, Data") << 0 << 5 << 0 << 0
                                                     << QStringList{"3", "11h", "", "5Ah"} << wire;
    // In the opcode cell, AXh sets only the upper nibble: value A0, mask F0. The 7 in the last
    // cell fills header 10, so all eleven headers are counted although ten of them are empty.
    QByteArray user = empty;
    user[1] = char(0xA0);
    user[2] = char(0xF0);
    user[5] = 0x0B;
    user[16] = 0x07;
    user[27] = char(0xFF);
    QStringList userTexts{"AXh"};
    for (int k = 0; k < 10; ++k)
        userTexts << "";
    userTexts << "7";
    QTest::newRow("User-Defined: the typed opcode") << 0 << 33 << 0 << 0 << userTexts << user;
    // The response is compared in its low four bits only, value 08 with mask 0F. The second status
    // cell is empty, so byte 35 stays 0 and that status byte matches anything.
    QByteArray accept = empty;
    accept[3] = 0x08;
    accept[4] = 0x0F;
    accept[32] = 0x0F;
    accept[34] = char(0xFF);
    accept[35] = 0x00;
    QTest::newRow("ACCEPT status: the first byte low") << 1 << 1 << 0 << 0 << QStringList{"0Fh", ""} << accept;
    // With direction 1 the data bytes belong to the response. Byte 38 is 0x11: the direction bit
    // 0x10 and one data byte.
    QByteArray x1 = empty;
    x1[3] = 0x08;
    x1[4] = 0x0F;
    x1[38] = 0x11;
    x1[39] = 0x42;
    x1[47] = char(0xFF);
    QTest::newRow("ACCEPT (x1 Data) on the response side") << 1 << 3 << 0 << 1 << QStringList{"42h"} << x1;
}

void TestESPITrigger::typedCellsGoWhereTheFieldLies()
{
    QFETCH(int, side);
    QFETCH(int, choice);
    QFETCH(int, cycle);
    QFETCH(int, direction);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, entry);
    ESPITriggerEvent event;
    (side ? event.response : event.command) = quint8(choice);
    (side ? event.respCycle : event.cmdCycle) = quint8(cycle);
    event.direction = quint8(direction);
    // Any offset keeps the exact-offset bit out of byte 38, so the expected rows need to list only
    // the direction and the data count there.
    event.anyOffset = true;
    // The other side collects its own empty cells too.
    F::Collect(side, F::Pieces(side, event), texts, event);
    F::Collect(1 - side, F::Pieces(1 - side, event), {}, event);
    TrigRecord record = FreshRecord();
    event.Store(record, 0);
    // Both sides are compared as spaced hex, so a failure prints readable bytes and the one that
    // differs can be found by counting.
    QCOMPARE(RecordBytes(record, L::kEntries, L::kEntrySize).toHex(' '), entry.toHex(' '));
}

void TestESPITrigger::cellsShowTheStoredBits_data()
{
    QTest::addColumn<int>("headerValue");
    QTest::addColumn<int>("headerMask");
    QTest::addColumn<QStringList>("shown"); // Tag, Length's first piece
    QTest::newRow("all don't care") << 0x00 << 0x00 << QStringList{"Xh", "Xh"};
    // A nibble whose mask is only partly set cannot be one hex digit, so it is shown in binary:
    // 1XXXb. A full mask gives a digit, and an empty one gives X.
    QTest::newRow("Tag 1XXX") << 0x80 << 0x80 << QStringList{"1XXXb", "Xh"};
    QTest::newRow("Tag 5, Length A") << 0x5A << 0xFF << QStringList{"5h", "Ah"};
}

void TestESPITrigger::cellsShowTheStoredBits()
{
    QFETCH(int, headerValue);
    QFETCH(int, headerMask);
    QFETCH(QStringList, shown);
    ESPITriggerEvent event;
    // The cycle is left at 0, the first of the PUT_PC list. Pieces 1 and 2 are then Tag and the
    // upper part of Length, which share header byte 1.
    event.command = 1; // PUT_PC
    event.header[1] = quint8(headerValue);
    event.headerMask[1] = quint8(headerMask);
    const QVector<F::Piece> pieces = F::Pieces(0, event);
    QCOMPARE(F::CellText(0, pieces[1], event), shown[0]);
    QCOMPARE(F::CellText(0, pieces[2], event), shown[1]);
    // The CRC shows nothing of the event.
    QCOMPARE(F::CellText(0, pieces.last(), event), QStringLiteral("XXh"));
}

// The texts have one digit per piece, so their length also checks the number of pieces. In each of
// them the CRC digit at the end is 0, since the CRC is shown but cannot be typed.
void TestESPITrigger::enablingRulesOfTheCells_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("response");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("commandCells");  // 1 enabled, 0 disabled, by piece
    QTest::addColumn<QString>("responseCells");
    QTest::addColumn<bool>("locked");
    // Two rules are kept apart here: Any Command disables the response cells, yet ResponseLocked
    // is false, so the controls around them stay open. Only RESET gives true in these rows.
    QTest::newRow("Any Command: every response cell off") << 0 << 3 << 1 << "0" << "0000" << false;
    QTest::newRow("GET_VWIRE answered ACCEPT (x1 Data), data on the response") << 6 << 3 << 1 << "0" << "1110"
                                                                               << false;
    QTest::newRow("SET_CONFIGURATION, command data") << 14 << 1 << 0 << "1111110" << "110" << false;
    // Data belongs to one direction at a time. With direction 1 the four data cells of the command
    // close, while its two address cells stay open.
    QTest::newRow("SET_CONFIGURATION, response data") << 14 << 1 << 1 << "1100000" << "110" << false;
    // The write before RESET keeps its data and response.
    QTest::newRow("PUT_MEMWR32_SHORT (4Byte)") << 31 << 1 << 0 << "111111110" << "110" << false;
    QTest::newRow("RESET locks the response") << 32 << 1 << 0 << "" << "000" << true;
}

void TestESPITrigger::enablingRulesOfTheCells()
{
    QFETCH(int, command);
    QFETCH(int, response);
    QFETCH(int, direction);
    QFETCH(QString, commandCells);
    QFETCH(QString, responseCells);
    QFETCH(bool, locked);
    ESPITriggerEvent event;
    event.command = quint8(command);
    event.response = quint8(response);
    event.direction = quint8(direction);
    // The lambda captures the event by reference, so both sides are judged with the same command,
    // response and direction; the rules of one side depend on the choices of the other.
    const auto rule = [&](int side) {
        QString text;
        for (const F::Piece &piece : F::Pieces(side, event))
            text += F::CellEnabled(side, piece, event) ? '1' : '0';
        return text;
    };
    QCOMPARE(rule(0), commandCells);
    QCOMPARE(rule(1), responseCells);
    QCOMPARE(F::ResponseLocked(command), locked);
}

void TestESPITrigger::listTextsAndColours()
{
    QCOMPARE(F::CommandText(5), QStringLiteral("PUT_VWIRE (04h)"));
    QCOMPARE(F::CommandText(33), QStringLiteral("User-Defined"));
    // Index 34 is one past the last command, and it must give an empty text rather than read
    // beyond the list.
    QCOMPARE(F::CommandText(34), QString());
    QCOMPARE(F::ResponseText(7), QStringLiteral("DEFER (01h)"));
    QCOMPARE(F::ResponseText(11), QStringLiteral("User-Defined"));
    QCOMPARE(F::CommandCycleTexts(1),
             (QStringList{"Mem Read 32 (00h)", "Mem Write 32 (01h)", "Mem Read 64 (02h)", "Mem Write 64 (03h)",
                          "Message (10h)", "Msg with Data (11h)"}));
    QCOMPARE(F::CommandCycleTexts(7), QStringList{"OOB (SMBus) (21h)"});
    // Eleven entries make 10 the highest valid response cycle, which is the limit that
    // storedChoicesOutsideTheListsReadZero relies on.
    QCOMPARE(F::ResponseCycleTexts(2).size(), 11);
    QCOMPARE(F::ResponseCycleTexts(2).last(), QStringLiteral("OOB (SMBus) (21h)"));
    QCOMPARE(F::CommandCycleTexts(5), QStringList{});
    // Colour by kind, one further for the repeated data field.
    ESPITriggerEvent event;
    event.command = 5;
    const QVector<F::Piece> wire = F::Pieces(0, event);
    QCOMPARE(F::LabelColour(wire[0].colour), QColor(255, 174, 201)); // Count, header
    QCOMPARE(F::LabelColour(wire[1].colour), QColor(255, 127, 39));  // Index, data
    QCOMPARE(F::LabelColour(wire[2].colour), QColor(255, 201, 14));  // Data, repeated
    QCOMPARE(F::LabelColour(wire.last().colour), QColor(255, 201, 14)); // CRC, fixed
    event.command = 1;
    QCOMPARE(F::LabelColour(F::Pieces(0, event)[0].colour), QColor(216, 180, 160));
    QCOMPARE(F::LabelColour(F::Pieces(0, event)[1].colour), QColor(112, 146, 190));
    QCOMPARE(F::LabelColour(F::Pieces(0, event)[2].colour), QColor(200, 191, 231));
    QCOMPARE(F::LabelColour(8), QColor(216, 180, 160));
}

// One slider step is 5 ns whatever the sample rate, so 3 reads 15ns and the top value tested, 30,
// reads 150ns.
void TestESPITrigger::tclqvTitle_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("title");
    QTest::newRow("3") << 3 << "tCLQV  15ns";
    QTest::newRow("2") << 2 << "tCLQV  10ns";
    QTest::newRow("0") << 0 << "tCLQV  0ns";
    QTest::newRow("30") << 30 << "tCLQV  150ns";
}

void TestESPITrigger::tclqvTitle()
{
    QFETCH(int, slider);
    QFETCH(QString, title);
    QCOMPARE(eSPI_Trigger::TclqvText(slider), title);
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    // A slider reports a change only when its value really changes. An unfilled record opens at 15
    // ns, so in the first row setting 3 does nothing, and the title must have been right since the
    // dialog opened.
    dialog->Tclqv()->setValue(slider);
    QCOMPARE(dialog->TclqvGroup()->title(), title);
}

void TestESPITrigger::unfilledRecordOpensWithTheDefaults()
{
    TrigRecord record = FreshRecord();
    // The error byte and the first channel get values that the dialog must ignore, since the
    // record is not marked as filled. Channel 9 would otherwise show in the first box, where 1 is
    // expected.
    Bytes(record)[L::kErrorByte] = 0xFF;
    WriteU32(Bytes(record) + L::kFirstChannelWord, 9);
    const QByteArray before = ProtocolTriggerFixture::Image(record);
    auto dialog = Dialog(record);
    // Opening must not write to the record, or a dialog that is then cancelled would already have
    // changed it.
    QCOMPARE(ProtocolTriggerFixture::Image(record), before);
    const int expected[7] = {1, 0, 2, 3, 4, 5, 6}; // SCLK, CS#, I/O 0-3, Alert
    for (int c = 0; c < 7; ++c)
        QCOMPARE(dialog->ChannelBox(c)->value(), expected[c]);
    for (QCheckBox *box : {dialog->FormatError(), dialog->OpcodeError(), dialog->ResponseError(),
                           dialog->StatusError(), dialog->CrcError()})
        QVERIFY(!box->isChecked());
    QCOMPARE(dialog->IoMode()->currentText(), QStringLiteral("Single Mode"));
    QCOMPARE(dialog->AlertMode()->currentText(), QStringLiteral("Alert From I/O[1]"));
    QCOMPARE(dialog->CrcMode()->currentText(), QStringLiteral("CRC Check Enable"));
    QCOMPARE(dialog->TclqvGroup()->title(), QStringLiteral("tCLQV  15ns"));
    QCOMPARE(dialog->GetDeviceBlockSize(), L::kBlockSize);
    QCOMPARE(dialog->GetTrigChannel(), 0);
    QVERIFY(!dialog->UsesExtPin());
}

void TestESPITrigger::okStoresTheProtocolBytes()
{
    TrigRecord record = FreshRecord();
    ESPITriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3, 4, 5, 6});
    // MakeDefaultRecord has just set the rate to 0. Without a rate the time byte would be 0 as
    // well, so 200 MHz is put back before the dialog reads the record.
    record.SampleRate = kRate;
    auto dialog = Dialog(record);
    dialog->ChannelBox(6)->setValue(11);
    dialog->FormatError()->setChecked(true);
    dialog->StatusError()->setChecked(true);
    dialog->CrcError()->setChecked(true);
    dialog->IoMode()->setCurrentIndex(2);
    dialog->AlertMode()->setCurrentIndex(1);
    dialog->CrcMode()->setCurrentIndex(1);
    dialog->Tclqv()->setValue(30);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, quint16(100));
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(int(ReadU32(b + L::kFirstChannelWord + 4 * L::Alert)), 11);
    // The word keeps the full time in nanoseconds. The time byte alone would turn 30 periods into
    // 14, and the reopened dialog could not return to slider position 30.
    QCOMPARE(qint32(ReadU32(b + L::kTclqvWord)), 150);
    // 150 ns at 200 MHz is 30 periods: 0Eh; quad, Alert pin, CRC off.
    QCOMPARE(RecordBytes(record, L::kProtocolBytes, 7), Hex("0E B0 25 10 00 00 00"));
    QCOMPARE(ReadU64(b + kSecondRate), kRate);
    const QByteArray block = dialog->BuildDeviceBlock();
    // The record is sent at the rate it was stored at, so the block's protocol bytes equal the
    // record's.
    QCOMPARE(block.mid(L::kBlockProtocol, 7), Hex("0E B0 25 10 00 00 00"));
    QCOMPARE(int(quint8(block[8 + L::Alert])), 11);
    // Reopened, the dialog shows what was stored.
    auto again = Dialog(record);
    QCOMPARE(again->Tclqv()->value(), 30);
    QCOMPARE(again->IoMode()->currentIndex(), 2);
    // One box that was ticked and one that was not are both checked, so a mix-up between the error
    // bits would show.
    QVERIFY(again->StatusError()->isChecked() && !again->OpcodeError()->isChecked());
    QCOMPARE(again->ChannelBox(6)->value(), 11);
}

void TestESPITrigger::vwireRowsFollowTheOffset()
{
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    eSPI_TrigObjWidget *editor = Editor(*dialog);
    // The data is moved to the response side first; that makes the check after the command choice
    // meaningful, because choosing PUT_VWIRE has to bring it back to the command side.
    editor->ResponseData()->click();
    // A reset object takes data at any offset.
    QVERIFY(editor->AnyOffset()->isChecked());
    editor->AnyOffset()->click();
    editor->CommandBox()->setCurrentIndex(5);
    QVERIFY(editor->CommandData()->isChecked());
    QStringList labels{"Count"};
    for (int k = 0; k < 8; ++k)
        labels << QStringLiteral("%1 (D%2)").arg(k % 2 ? "Data" : "Index").arg(k);
    labels << "CRC";
    QCOMPARE(LabelTexts(editor, 0), labels);
    // The slider is moved while the offset is exact, and only then is any offset switched on. The
    // labels must follow both changes: the numbers start at 5 and gain the plus sign, up to D12+.
    editor->OffsetSlider()->setValue(5);
    editor->AnyOffset()->click();
    QCOMPARE(editor->OffsetText()->text(), QStringLiteral("5+"));
    for (int k = 0; k < 8; ++k)
        labels[1 + k] = QStringLiteral("%1 (D%2+)").arg(k % 2 ? "Data" : "Index").arg(k + 5);
    QCOMPARE(LabelTexts(editor, 0), labels);
    QCOMPARE(editor->Labels(0)[0]->styleSheet(), QStringLiteral("background-color: #ffaec9;"));
    // Going back to an exact offset keeps the 5 on the slider, and it is this state that OK
    // stores, with the exact-offset bit set.
    editor->AnyOffset()->click();
    QCOMPARE(editor->OffsetText()->text(), QStringLiteral("5"));
    dialog->OkButton()->click();
    const quint8 *e = Bytes(record) + L::Entry(0);
    QCOMPARE(int(ReadU16(e + L::kEntryOffset)), 5);
    QCOMPARE(int(e[L::kEntryDataFlags] & L::kExactOffsetBit), int(L::kExactOffsetBit));
    QCOMPARE(int(Bytes(record)[L::kCommandChoices]), 5);
}

void TestESPITrigger::putPcCycleTypesAndMemWriteRows()
{
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    eSPI_TrigObjWidget *editor = Editor(*dialog);
    // isHidden is asked instead of isVisible, because the dialog is never shown and isVisible
    // would be false for every widget in it.
    QVERIFY(editor->CommandCycleBox()->isHidden());
    editor->CommandBox()->setCurrentIndex(1);
    QVERIFY(!editor->CommandCycleBox()->isHidden());
    QCOMPARE(editor->CommandCycleBox()->count(), 6);
    QCOMPARE(editor->CommandCycleBox()->itemText(0), QStringLiteral("Mem Read 32 (00h)"));
    QCOMPARE(editor->CommandCycleBox()->itemText(5), QStringLiteral("Msg with Data (11h)"));
    editor->CommandCycleBox()->setCurrentIndex(1);
    const QStringList labels = LabelTexts(editor, 0);
    // Seventeen rows are cycle type, Tag, two Length pieces, four address bytes, eight data bytes
    // and the CRC. The cells checked by index below depend on this count.
    QCOMPARE(labels.size(), 17);
    QCOMPARE(labels.mid(0, 4), (QStringList{"Cycle Type", "Tag", "Length", "Length"}));
    QCOMPARE(labels.mid(4, 4), (QStringList{"Address", "Address", "Address", "Address"}));
    QCOMPARE(labels[8], QStringLiteral("Data (D0+)"));
    QCOMPARE(labels[15], QStringLiteral("Data (D7+)"));
    // The cycle type has no cell of its own; the CRC cell is for show.
    QVERIFY(editor->Cells(0)[0]->isHidden());
    QVERIFY(!editor->Cells(0)[16]->isEnabled());
    // An editor back on a command without cycle types hides the box again.
    editor->CommandBox()->setCurrentIndex(15);
    QVERIFY(editor->CommandCycleBox()->isHidden());
}

void TestESPITrigger::tagCellStoresItsNibble()
{
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    eSPI_TrigObjWidget *editor = Editor(*dialog);
    editor->CommandBox()->setCurrentIndex(1);
    editor->CommandCycleBox()->setCurrentIndex(1);
    // Length is typed before Tag on purpose. Both lie in header byte 1, so typing the second must
    // leave the first in place: 1000b and 3h together give 0x83 with mask 0x8F.
    TypeInto(editor, 0, 2, "3h");
    TypeInto(editor, 0, 1, "1XXXb");
    dialog->OkButton()->click();
    const quint8 *e = Bytes(record) + L::Entry(0);
    QCOMPARE(int(e[L::kEntryCmdHeader + 1]), 0x83);
    QCOMPARE(int(e[L::kEntryCmdHeader + L::kCmdHeaderBytes + 1]), 0x8F);
    QCOMPARE(int(e[L::kEntryCmdHeader]), 0x01); // the cycle type
    QCOMPARE(int(Bytes(record)[L::kCmdCycleChoices]), 1);
    // The user never enabled the event explicitly; storing a chosen command is enough to set the
    // enable bit of event 0.
    QCOMPARE(int(Bytes(record)[kEventEnable] & 1), 1);
    auto again = Dialog(record);
    QCOMPARE(Editor(*again)->Cells(0)[1]->text(), QStringLiteral("1XXXb"));
    QCOMPARE(Editor(*again)->Cells(0)[2]->text(), QStringLiteral("3h"));
}

void TestESPITrigger::responseChoiceKeepsPatternsItsCycleClears()
{
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    eSPI_TrigObjWidget *editor = Editor(*dialog);
    editor->CommandBox()->setCurrentIndex(9); // PUT_FLASH_C
    editor->ResponseBox()->setCurrentIndex(1); // ACCEPT: Status, Status, CRC
    TypeInto(editor, 1, 0, "0Fh");
    // ACCEPT and DEFER have the same fields, so the pattern typed for one still has a place in the
    // other and must survive the change.
    editor->ResponseBox()->setCurrentIndex(7); // DEFER: the same fields
    QCOMPARE(editor->Cells(1)[0]->text(), QStringLiteral("0Fh"));
    editor->ResponseBox()->setCurrentIndex(2); // ACCEPT With Header
    editor->ResponseCycleBox()->setCurrentIndex(3); // S.Completion: STATUS 16
    QCOMPARE(editor->Cells(1)[3]->text(), QStringLiteral("XXh"));
    dialog->OkButton()->click();
    const quint8 *e = Bytes(record) + L::Entry(0);
    // The status mask has to be cleared, not just hidden: a leftover pattern from the earlier
    // choice would narrow the trigger without appearing in any cell.
    QCOMPARE(int(ReadU16(e + L::kEntryStatus + 2)), 0);
    QCOMPARE(int(e[L::kEntryRespHeader]), 0x06); // the response's cycle type
    QCOMPARE(int(e[L::kEntryResponse]), 0x08);
}

void TestESPITrigger::userDefinedCommandTakesTheTypedOpcode()
{
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    eSPI_TrigObjWidget *editor = Editor(*dialog);
    editor->CommandBox()->setCurrentIndex(33);
    QCOMPARE(editor->CommandBox()->currentText(), QStringLiteral("User-Defined"));
    QCOMPARE(editor->Cells(0).size(), 12);
    // The CRC cell of the other commands is read-only, but a user-defined packet has none, so all
    // twelve cells take input.
    for (cInputEdit *cell : editor->Cells(0))
        QVERIFY(cell->isEnabled());
    TypeInto(editor, 0, 0, "9Ah");
    // An unknown upper nibble stores 0 in both value and mask: 0F and 0F. The byte still has mask
    // bits, so it counts as the eleventh header.
    TypeInto(editor, 0, 11, "XFh");
    dialog->OkButton()->click();
    const quint8 *e = Bytes(record) + L::Entry(0);
    QCOMPARE(RecordBytes(record, L::Entry(0) + L::kEntryOpcode, 2), Hex("9A FF"));
    QCOMPARE(int(e[L::kEntryCmdHeader + 10]), 0x0F);
    QCOMPARE(int(e[L::kEntryCmdHeader + L::kCmdHeaderBytes + 10]), 0x0F);
    QCOMPARE(int(e[L::kEntryCounts] & 0x0F), 11);
}

void TestESPITrigger::anyCommandAndResetLockTheResponse_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("controlsOpen");
    QTest::newRow("Any Command") << 0 << true;
    QTest::newRow("PUT_MEMWR32_SHORT (4Byte)") << 31 << true;
    QTest::newRow("RESET") << 32 << false;
}

void TestESPITrigger::anyCommandAndResetLockTheResponse()
{
    QFETCH(int, command);
    QFETCH(bool, controlsOpen);
    TrigRecord record = FreshRecord();
    auto dialog = Dialog(record);
    eSPI_TrigObjWidget *editor = Editor(*dialog);
    // The box is moved to 5 first so that choosing 0 is a real change; a combo box already at that
    // index would report nothing and the rules would not run.
    editor->CommandBox()->setCurrentIndex(5);
    editor->CommandBox()->setCurrentIndex(command);
    editor->ResponseBox()->setCurrentIndex(1);
    // Any Command closes only the cells, while RESET closes the cells and the controls around
    // them, so the two cases need separate expectations.
    const bool responseCells = command != 0 && controlsOpen;
    QCOMPARE(editor->Cells(1)[0]->isEnabled(), responseCells);
    // The casts give all the pointers one type, which the initializer list needs to be deduced.
    for (QWidget *w : {static_cast<QWidget *>(editor->ResponseBox()), static_cast<QWidget *>(editor->CommandData()),
                       static_cast<QWidget *>(editor->ResponseData()), static_cast<QWidget *>(editor->AnyOffset()),
                       static_cast<QWidget *>(editor->OffsetSlider()), static_cast<QWidget *>(editor->OffsetText())})
        QCOMPARE(w->isEnabled(), controlsOpen);
    // Command 31 stands directly before RESET in the list, so an off-by-one in the lock would show
    // here. Cells 0 to 3 are address bytes and cell 4 is the first data byte.
    if (command == 31) {
        // The write's data stays open.
        QVERIFY(editor->CommandData()->isChecked());
        QVERIFY(editor->Cells(0)[4]->isEnabled());
    }
}

void TestESPITrigger::damagedRecordsOpen_data()
{
    ProtocolTriggerFixture::AddDamagedRecordRows();
}

void TestESPITrigger::damagedRecordsOpen()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, kRate, fill, cut, 57);
    const QByteArray before = ProtocolTriggerFixture::Image(record);
    auto dialog = Dialog(record);
    // Out-of-range values are corrected in the dialog's controls only; the record keeps its
    // damaged bytes until OK is clicked.
    QCOMPARE(ProtocolTriggerFixture::Image(record), before);
    for (int c = 0; c < 7; ++c)
        QVERIFY(dialog->ChannelBox(c)->value() >= 0 && dialog->ChannelBox(c)->value() <= 15);
    QVERIFY(dialog->IoMode()->currentIndex() >= 0);
    for (int i = 0; i < 8; ++i) {
        eSPI_TrigObjWidget *editor = Editor(*dialog, i);
        // The lists have 34 commands and 12 responses. A stored index outside them must not leave
        // the box at -1, which would mean no selection.
        QVERIFY(editor->CommandBox()->currentIndex() >= 0 && editor->CommandBox()->currentIndex() < 34);
        QVERIFY(editor->ResponseBox()->currentIndex() >= 0 && editor->ResponseBox()->currentIndex() < 12);
    }
    // The block is built before OK, so its size must be right even while the record still holds
    // damaged bytes.
    QCOMPARE(dialog->BuildDeviceBlock().size(), L::kBlockSize);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(b[L::kCommandChoices + i] < 34);
        QVERIFY(b[L::kResponseChoices + i] < 12);
        // After OK the counts must fit the arrays of an entry, eleven header bytes and eight data
        // bytes, whatever counts the damaged record contained.
        QVERIFY((b[L::Entry(i) + L::kEntryCounts] & 0x0F) <= 11);
        QVERIFY((b[L::Entry(i) + L::kEntryDataFlags] & 0x0F) <= 8);
    }
    QVERIFY(ReadU32(b + L::kFirstChannelWord) <= 15);
}

void TestESPITrigger::packetEditorOnTheSingleTriggerHost()
{
    // The host finds its editor by trigger type, so the editor has to be registered before the
    // first host is built; HasEditor below depends on it.
    eSPI_PacketEditor::Register();
    quint8 selections[SingleTrigHostDlg::kSelectionBytes] = {};
    quint8 entry[L::kEntrySize] = {};
    QByteArray storedEntry;
    QByteArray storedSelections;
    {
        SingleTrigHostDlg host({L::kTriggerType, L::kEntries, L::kEntrySize}, entry, selections);
        QVERIFY(host.HasEditor());
        auto *editor = host.findChild<eSPI_TrigObjWidget *>();
        QVERIFY(editor);
        QVERIFY(editor->isVisible() || !host.isVisible());
        QCOMPARE(editor->CommandBox()->currentIndex(), 0);
        editor->CommandBox()->setCurrentIndex(15); // GET_STATUS
        editor->ResponseBox()->setCurrentIndex(1); // ACCEPT
        TypeInto(editor, 1, 0, "0Fh");
        // The slot is called directly, as a click on OK would do. The entry and selections are
        // then copied out, because the host is destroyed at the end of this block.
        host.on_bnOK_clicked();
        storedEntry = host.Entry();
        storedSelections = host.Selections();
    }
    QCOMPARE(storedEntry.size(), L::kEntrySize);
    // GET_STATUS gives 25 with a full mask and ACCEPT gives 08 with mask 0F, the same bytes that
    // the trigger dialog's entries use.
    QCOMPARE(storedEntry.mid(L::kEntryOpcode, 4), Hex("25 FF 08 0F"));
    QCOMPARE(int(quint8(storedEntry[L::kEntryStatus])), 0x0F);
    // The selections are a slice of the record that begins at record byte 112, so 112 is taken off
    // each record offset to index them.
    QCOMPARE(int(quint8(storedSelections[L::kCommandChoices - 112])), 15);
    QCOMPARE(int(quint8(storedSelections[L::kResponseChoices - 112])), 1);
    QCOMPARE(int(quint8(storedSelections[kEventEnable - 112])), 1);
    {
        // The second host receives only the stored bytes, so what it shows proves that the entry
        // and selections are enough to restore the editor.
        SingleTrigHostDlg host({L::kTriggerType, L::kEntries, L::kEntrySize},
                               reinterpret_cast<const quint8 *>(storedEntry.constData()),
                               reinterpret_cast<const quint8 *>(storedSelections.constData()));
        auto *editor = host.findChild<eSPI_TrigObjWidget *>();
        QCOMPARE(editor->CommandBox()->currentIndex(), 15);
        QCOMPARE(editor->Cells(1)[0]->text(), QStringLiteral("0Fh"));
        host.on_bnDefault_clicked();
        QCOMPARE(editor->CommandBox()->currentIndex(), 0);
    }
    // Registering null for the type replaces the editor registered at the top, so that the
    // registration does not stay behind after this test.
    SingleTrigEditors::Register(L::kTriggerType, nullptr);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
LUMIDEX_TEST_MAIN(TestESPITrigger)
#include "TestESPITrigger.moc"
